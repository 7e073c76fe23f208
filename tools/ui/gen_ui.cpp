// Draws the UI sprites (buttons, icons, panels, the tattoo machine, the logo...) and packs them
// into one atlas: UI/atlas.png with UI/atlas.json naming each sprite's rectangle.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/common/Gen.h"
#include "tools/common/Glam.h"
#include "tools/designs/Designs.h"

using namespace inkgen;

namespace {

// The palette shared by every sprite.
const Rgb kPink = Hex(0xFF5C93), kPinkDark = Hex(0xD8336F);
// Hues come in pairs: the plain shade goes to the top of a gradient and the Dark one to its bottom
// or to a shadow, as RoundButton and Pill show. A new button colour therefore needs both.
const Rgb kTeal = Hex(0x2EC4B6), kTealDark = Hex(0x169488);
const Rgb kGreen = Hex(0x5CD16B), kGreenDark = Hex(0x2FA043);
const Rgb kRed = Hex(0xFF5A5F), kRedDark = Hex(0xD23338);
const Rgb kPurple = Hex(0x9B6BFF), kPurpleDark = Hex(0x6B3FD6);
const Rgb kGold = Hex(0xFFC93C), kGoldDark = Hex(0xE09A12);
const Rgb kInk = Hex(0x3B2346);
const Rgb kWhite = Hex(0xFFFFFF);

// One atlas entry. AllSprites builds these without drawing anything for the atlas; Run first packs
// them by w and h, then calls draw on an image of exactly that size with the origin at its top
// left. Whatever draw paints beyond w x h is lost. The name is the key for both the packing and
// the JSON, so it must be unique.
struct Sprite {
  std::string name;
  int w, h;
  std::function<void(cairo_t*)> draw;
  // Needle tip in the sprite's own pixels, not the atlas's. A negative needleX means the sprite
  // has no needle, and Run then leaves both needle fields out of its JSON entry.
  double needleX = -1, needleY = -1;
};

using Glyph = std::function<void(cairo_t*)>;  // draws white into a [-50, 50] box

// Filling also empties the path, so the next part of a glyph starts afresh. Where the same outline
// must be stroked as well, the code uses cairo_fill_preserve or cairo_stroke_preserve instead.
void Fill(cairo_t* cr) {
  cairo_fill(cr);
}
// Strokes the path with round ends and corners, and empties it. The width is in the units of the
// current transform, so it scales with the glyph: 16 in a chevron scaled by 0.62 gives about 10
// pixels. Width, cap and join stay set on the context afterwards.
void StrokeW(cairo_t* cr, double w) {
  cairo_set_line_width(cr, w);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// ---- glyphs ---------------------------------------------------------------------------------

void GPlay(cairo_t* cr) {
  // The outline is stroked as well as filled to round the triangle's corners. That grows the shape
  // by half the line width, 5 units: the left edge drawn at -22 ends up at -27.
  cairo_move_to(cr, -22, -32);
  cairo_line_to(cr, 34, 0);
  cairo_line_to(cr, -22, 32);
  cairo_close_path(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, 10);
  cairo_stroke_preserve(cr);
  Fill(cr);
}
// Multiplying x by dir mirrors the shape: the point lies at dir * 18 and the two open ends at -dir
// * 12. Expects dir to be 1 (points right) or -1 (points left).
void GChevron(cairo_t* cr, int dir) {
  cairo_move_to(cr, -dir * 12, -30);
  cairo_line_to(cr, dir * 18, 0);
  cairo_line_to(cr, -dir * 12, 30);
  StrokeW(cr, 16);
}
void GHome(cairo_t* cr) {
  cairo_move_to(cr, -38, -2);
  cairo_line_to(cr, 0, -36);
  cairo_line_to(cr, 38, -2);
  StrokeW(cr, 10);
  RoundedRect(cr, -26, -8, 52, 42, 6);
  Fill(cr);
  // CLEAR erases what is already on the surface, alpha included, so the door becomes a real hole.
  // Glyphs that cut holes like this must go through DrawGlyph, which gives them a layer of their
  // own; drawn straight onto a button they would cut through the button too.
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  RoundedRect(cr, -8, 12, 16, 24, 3);
  Fill(cr);
  // The operator stays set on the context, so each glyph that switches to CLEAR goes back to OVER.
  // Otherwise the parts drawn next would erase instead of paint.
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}
void GArrowArc(cairo_t* cr, int dir, double a0, double a1) {
  // An arc with an arrowhead at its end; dir = +1 turns clockwise.
  cairo_new_sub_path(cr);
  // With y pointing down, rising angles run clockwise. cairo_arc sweeps towards rising angles and
  // cairo_arc_negative towards falling ones, so the call has to match dir or the arc would take
  // the other way round between a0 and a1.
  if (dir > 0)
    cairo_arc(cr, 0, 0, 28, a0, a1);
  else
    cairo_arc_negative(cr, 0, 0, 28, a0, a1);
  StrokeW(cr, 11);
  Vec tip = Polar(28, a1);
  // A quarter turn from the radius gives the tangent; the sign of dir picks the one that points
  // onward along the sweep.
  Vec t = Polar(1, a1 + dir * kPi / 2);  // direction of travel
  Vec n = Polar(1, a1);
  // The head's point lies 14 ahead of the arc's end and its two back corners 14 to either side and
  // 4 behind. That makes it big enough to hide the stroke's round cap, which sticks out 5.5.
  Vec p1 = tip + t * 14, p2 = tip + n * 14 - t * 4, p3 = tip - n * 14 - t * 4;
  cairo_move_to(cr, p1.x, p1.y);
  cairo_line_to(cr, p2.x, p2.y);
  cairo_line_to(cr, p3.x, p3.y);
  cairo_close_path(cr);
  Fill(cr);
}
// Sweeps 1.7 pi, or 306 degrees, from -63 to 243 degrees. The 54 degree opening that remains is
// centred on the top.
void GReplay(cairo_t* cr) {
  GArrowArc(cr, 1, -kPi * 0.35, kPi * 1.35);
}
void GRotate(cairo_t* cr, int dir) {
  if (dir > 0)
    GArrowArc(cr, 1, kPi * 0.75, kPi * 2.05);
  else
    GArrowArc(cr, -1, kPi * 0.25, -kPi * 1.05);
}
void GUndo(cairo_t* cr) {
  // A hooked arrow going back: the last step taken back.
  cairo_move_to(cr, -18, -14);
  // The top bar runs into a half circle of radius 20 around (10, 6), which takes it from y = -14
  // down to y = 26 for the lower bar. The bar's left end, at x = -18, lies under the arrowhead
  // filled last, which hides its round cap.
  cairo_line_to(cr, 10, -14);
  cairo_arc(cr, 10, 6, 20, -kPi / 2, kPi / 2);
  cairo_line_to(cr, -8, 26);
  StrokeW(cr, 11);
  cairo_move_to(cr, -38, -14);
  cairo_line_to(cr, -16, -33);
  cairo_line_to(cr, -16, 5);
  cairo_close_path(cr);
  Fill(cr);
}
void GCategories(cairo_t* cr) {
  // Three by three tiles: the choice of categories.
  for (int r = -1; r <= 1; ++r)
    for (int c = -1; c <= 1; ++c) RoundedRect(cr, c * 26 - 10, r * 26 - 10, 20, 20, 5);
  // One fill paints the nine tiles together. They are 20 wide at a step of 26, which leaves gaps
  // of 6 and spans -36 to 36.
  Fill(cr);
}
void GGirl(cairo_t* cr) {
  // Head and shoulders, with her hair down to them.
  cairo_arc(cr, 0, -12, 24, kPi, 2 * kPi);
  cairo_line_to(cr, 24, 8);
  cairo_line_to(cr, -24, 8);
  cairo_close_path(cr);
  Fill(cr);
  cairo_arc(cr, 0, 38, 32, kPi, 2 * kPi);
  Fill(cr);
  // Cuts a hole of radius 14 out of the hair and then puts a face of radius 12 into it, 2 units
  // lower. The gap around the face is thus 4 wide at the top and closes at the chin, where both
  // circles reach y = 6.
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_arc(cr, 0, -8, 14, 0, 2 * kPi);
  Fill(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_arc(cr, 0, -6, 12, 0, 2 * kPi);
  Fill(cr);
}
// Shared by GSound and GMute. It ends at x = 3, counting half of the rounding stroke, so the space
// to its right is free for the waves or the cross.
void GSpeaker(cairo_t* cr) {
  cairo_move_to(cr, -36, -12);
  cairo_line_to(cr, -20, -12);
  cairo_line_to(cr, 0, -32);
  cairo_line_to(cr, 0, 32);
  cairo_line_to(cr, -20, 12);
  cairo_line_to(cr, -36, 12);
  cairo_close_path(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, 6);
  cairo_stroke_preserve(cr);
  Fill(cr);
}
void GSound(cairo_t* cr) {
  GSpeaker(cr);
  for (int k = 0; k < 2; ++k) {
    // cairo_arc draws a line from the current point, if there is one, to the start of the arc. A
    // new sub-path drops that point. The waves have radii 16 and 30 and open about 46 degrees up
    // and down.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 2, 0, 16 + k * 14, -0.8, 0.8);
    StrokeW(cr, 7);
  }
}
void GMute(cairo_t* cr) {
  GSpeaker(cr);
  cairo_move_to(cr, 14, -14);
  cairo_line_to(cr, 38, 14);
  // A second move_to starts a separate line in the same path, so one stroke draws both arms of the
  // cross.
  cairo_move_to(cr, 38, -14);
  cairo_line_to(cr, 14, 14);
  StrokeW(cr, 8);
}
void GCamera(cairo_t* cr) {
  RoundedRect(cr, -40, -22, 80, 56, 10);
  cairo_move_to(cr, -16, -22);
  cairo_line_to(cr, -10, -34);
  cairo_line_to(cr, 10, -34);
  cairo_line_to(cr, 16, -22);
  cairo_close_path(cr);
  Fill(cr);
  // The lens is a hole of radius 19 with a disc of radius 12 set into it, which leaves a
  // see-through ring 7 wide.
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_arc(cr, 0, 6, 19, 0, 2 * kPi);
  Fill(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_arc(cr, 0, 6, 12, 0, 2 * kPi);
  Fill(cr);
}
void GShare(cairo_t* cr) {
  Vec a{22, -26}, b{-22, 0}, c{22, 26};
  cairo_move_to(cr, a.x, a.y);
  cairo_line_to(cr, b.x, b.y);
  cairo_line_to(cr, c.x, c.y);
  StrokeW(cr, 7);
  // The dots are filled after the lines are stroked, so they cover the line ends and the corner at
  // b.
  for (Vec p : {a, b, c}) {
    cairo_arc(cr, p.x, p.y, 12, 0, 2 * kPi);
    Fill(cr);
  }
}
void GTick(cairo_t* cr) {
  cairo_move_to(cr, -30, 2);
  cairo_line_to(cr, -8, 24);
  cairo_line_to(cr, 32, -22);
  StrokeW(cr, 14);
}
void GFlag(cairo_t* cr) {
  cairo_move_to(cr, -28, 38);
  cairo_line_to(cr, -28, -36);
  StrokeW(cr, 7);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) {
      // Chequered cloth, 4 x 3 squares of 14, which gives the 56 x 42 of the border stroked below.
      // Squares with an even r + c are filled: columns 0 and 2 in the first row, 1 and 3 in the
      // second.
      cairo_rectangle(cr, -24 + c * 14, -34 + r * 14, 14, 14);
      if ((r + c) % 2 == 0) {
        Fill(cr);
      } else {
        // An odd square must be thrown away. Left in the path, it would be painted along with the
        // next even one and the pattern would fill up.
        cairo_new_path(cr);
      }
    }
  cairo_rectangle(cr, -24, -34, 56, 42);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
}
void GLock(cairo_t* cr, bool open) {
  cairo_new_sub_path(cr);
  // The open shackle is moved 16 to the right and has a leg on that side only; its left end stops
  // above the body. The closed one has legs at -17 and 17 that run down to y = 0, under the body's
  // top at -4, so the body drawn next hides their ends.
  if (open) {
    cairo_arc(cr, 16, -12, 17, kPi, 2 * kPi);
    cairo_line_to(cr, 33, -2);
  } else {
    cairo_move_to(cr, -17, 0);
    cairo_arc(cr, 0, -12, 17, kPi, 2 * kPi);
    cairo_line_to(cr, 17, 0);
  }
  StrokeW(cr, 9);
  RoundedRect(cr, -28, -4, 56, 42, 8);
  Fill(cr);
  // The keyhole is a round hole plus a slot below it. They overlap, which does no harm, since
  // clearing the same spot twice changes nothing.
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_arc(cr, 0, 12, 6, 0, 2 * kPi);
  Fill(cr);
  cairo_rectangle(cr, -3, 12, 6, 14);
  Fill(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}
// Draws one diagonal arrow and repeats it at quarter turns. out only swaps head and tail: true
// points the four heads at the corners, false points them at the middle.
void GExpand(cairo_t* cr, bool out) {
  for (int i = 0; i < 4; ++i) {
    // Saving and restoring around each arrow makes every rotation start from the upright position.
    // Without it the angles would add up to 0, 90, 270 and 540 degrees.
    cairo_save(cr);
    cairo_rotate(cr, i * kPi / 2);
    Vec corner{30, -30}, inner{8, -8};
    Vec head = out ? corner : inner, tail = out ? inner : corner;
    cairo_move_to(cr, tail.x, tail.y);
    cairo_line_to(cr, head.x, head.y);
    StrokeW(cr, 8);
    // d points along the arrow and n across it. The head's base lies 14 behind the end of the
    // shaft and is 18 wide, while its point goes 3 beyond that end.
    Vec d = Normalized(head - tail);
    Vec n = Perp(d);
    Vec b = head - d * 14;
    cairo_move_to(cr, head.x + d.x * 3, head.y + d.y * 3);
    cairo_line_to(cr, b.x + n.x * 9, b.y + n.y * 9);
    cairo_line_to(cr, b.x - n.x * 9, b.y - n.y * 9);
    cairo_close_path(cr);
    Fill(cr);
    cairo_restore(cr);
  }
}
void GTrash(cairo_t* cr) {
  RoundedRect(cr, -34, -30, 68, 10, 4);
  RoundedRect(cr, -10, -38, 20, 10, 3);
  Fill(cr);
  cairo_move_to(cr, -26, -16);
  cairo_line_to(cr, 26, -16);
  cairo_line_to(cr, 21, 36);
  cairo_line_to(cr, -21, 36);
  cairo_close_path(cr);
  Fill(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  // The three slots share one path and are cut by one CLEAR stroke. Their lower ends move from k *
  // 11 to k * 10, so the outer two lean inwards like the sides of the bin.
  for (int k = -1; k <= 1; ++k) {
    cairo_move_to(cr, k * 11, -6);
    cairo_line_to(cr, k * 10, 26);
  }
  StrokeW(cr, 4);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}
void GColour(cairo_t* cr) {
  // An ink drop with a shine.
  cairo_move_to(cr, 0, -40);
  cairo_curve_to(cr, 14, -18, 32, 0, 30, 14);
  cairo_curve_to(cr, 28, 32, 14, 40, 0, 40);
  cairo_curve_to(cr, -14, 40, -28, 32, -30, 14);
  cairo_curve_to(cr, -32, 0, -14, -18, 0, -40);
  Fill(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_new_sub_path(cr);
  // The shine follows 108 to 180 degrees; with y pointing down that is the lower left of the drop.
  cairo_arc(cr, 0, 14, 18, kPi * 0.6, kPi * 1.0);
  StrokeW(cr, 5);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}
void GDesign(cairo_t* cr) {
  // A stencil sheet with a heart on it.
  RoundedRect(cr, -34, -36, 68, 72, 8);
  StrokeW(cr, 7);
  HeartPath(cr, 0, 2, 44);
  Fill(cr);
}
void GPicture(cairo_t* cr) {
  RoundedRect(cr, -38, -30, 76, 60, 8);
  StrokeW(cr, 7);
  cairo_move_to(cr, -30, 24);
  cairo_line_to(cr, -8, -4);
  cairo_line_to(cr, 6, 10);
  cairo_line_to(cr, 16, 0);
  cairo_line_to(cr, 32, 24);
  cairo_close_path(cr);
  Fill(cr);
  cairo_arc(cr, 16, -14, 7, 0, 2 * kPi);
  Fill(cr);
}
void GClose(cairo_t* cr) {
  cairo_move_to(cr, -24, -24);
  cairo_line_to(cr, 24, 24);
  cairo_move_to(cr, 24, -24);
  cairo_line_to(cr, -24, 24);
  StrokeW(cr, 14);
}
void GOk(cairo_t* cr) {
  CenteredText(cr, "OK", 0, 16, 46);
  Fill(cr);
}
void GVideo(cairo_t* cr) {
  RoundedRect(cr, -40, -28, 80, 56, 12);
  Fill(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_move_to(cr, -10, -16);
  cairo_line_to(cr, 18, 0);
  cairo_line_to(cr, -10, 16);
  cairo_close_path(cr);
  Fill(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}
void GMail(cairo_t* cr) {
  RoundedRect(cr, -40, -26, 80, 54, 8);
  Fill(cr);
  // The flap is cut out as a line rather than drawn, so the button's colour shows through the
  // envelope.
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_move_to(cr, -36, -20);
  cairo_line_to(cr, 0, 6);
  cairo_line_to(cr, 36, -20);
  StrokeW(cr, 6);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}
void GShield(cairo_t* cr) {
  cairo_move_to(cr, 0, -40);
  cairo_curve_to(cr, 14, -30, 26, -28, 34, -28);
  cairo_curve_to(cr, 34, 6, 24, 28, 0, 40);
  cairo_curve_to(cr, -24, 28, -34, 6, -34, -28);
  cairo_curve_to(cr, -26, -28, -14, -30, 0, -40);
  Fill(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  // The keyhole is cut in two steps, a circle and then a flared slot that starts inside it at y =
  // -2, so the two holes join into one.
  cairo_arc(cr, 0, -4, 8, 0, 2 * kPi);
  Fill(cr);
  cairo_move_to(cr, -5, -2);
  cairo_line_to(cr, 5, -2);
  cairo_line_to(cr, 7, 18);
  cairo_line_to(cr, -7, 18);
  cairo_close_path(cr);
  Fill(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}
void GGift(cairo_t* cr) {
  RoundedRect(cr, -34, -14, 68, 50, 6);
  RoundedRect(cr, -38, -26, 76, 16, 5);
  Fill(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  // Cuts the upright ribbon and a 4 high groove between lid and box. The lid ends at y = -10 and
  // the box starts at -14, so the two overlap; the groove, from -12 to -8, is what sets them
  // apart.
  cairo_rectangle(cr, -5, -26, 10, 62);
  cairo_rectangle(cr, -38, -12, 76, 4);
  Fill(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  // s is -1 and then 1, which mirrors one loop into the left and right halves of the bow. The
  // operator is back at OVER by now, as these strokes must paint.
  for (int s = -1; s <= 1; s += 2) {
    cairo_move_to(cr, 0, -26);
    cairo_curve_to(cr, s * 6, -46, s * 30, -44, s * 20, -30);
    cairo_close_path(cr);
    StrokeW(cr, 6);
  }
}
void GGrid(cairo_t* cr) {
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) RoundedRect(cr, -34 + c * 38, -34 + r * 38, 30, 30, 7);
  Fill(cr);
}
// Walks round the circle in 16 steps of 22.5 degrees, with even steps at radius 38 for the teeth
// and odd ones at 28 for the gaps, so 8 teeth. Each step covers 9 degrees to either side of its
// centre; the 4.5 degrees left between steps become the sloping flanks.
void GGear(cairo_t* cr) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < 16; ++i) {
    double a = i * kPi / 8;
    double r = i % 2 ? 28 : 38;
    double half = kPi / 16;
    // The path has no current point on the first pass, and cairo then treats line_to as move_to,
    // so no separate start is needed.
    cairo_line_to(cr, r * std::cos(a - half * 0.8), r * std::sin(a - half * 0.8));
    cairo_line_to(cr, r * std::cos(a + half * 0.8), r * std::sin(a + half * 0.8));
  }
  cairo_close_path(cr);
  Fill(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_arc(cr, 0, 0, 12, 0, 2 * kPi);
  Fill(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

// Renders a glyph white with a soft drop shadow, centred on (cx, cy) at the given size.
void DrawGlyph(cairo_t* cr, const Glyph& g, double cx, double cy, double size, Rgb color = kWhite) {
  // The layer is 1.3 times the glyph's size so that strokes reaching past the [-50, 50] box are
  // kept. For size 64 it is 84 pixels at a scale of 0.64, which covers about 65 units to each side
  // of the centre.
  int s = int(std::ceil(size * 1.3));
  Image layer(s, s);
  cairo_t* l = layer.cr();
  cairo_translate(l, s / 2.0, s / 2.0);
  // Maps the glyph's 100 unit box to size pixels. The origin was moved to the middle of the layer
  // first, so the scaling works outwards from there.
  cairo_scale(l, size / 100.0, size / 100.0);
  cairo_set_source_rgba(l, 1, 1, 1, 1);
  g(l);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.22);
  // Used as a mask, the layer gives only its alpha; the colour comes from the source set just
  // before. The same drawing therefore serves for both shadow and glyph, and holes cut with CLEAR
  // stay open in both. The shadow goes first, lower by 4% of the size.
  cairo_mask_surface(cr, layer.surface(), cx - s / 2.0, cy - s / 2.0 + size * 0.04);
  SetColor(cr, color);
  cairo_mask_surface(cr, layer.surface(), cx - s / 2.0, cy - s / 2.0);
}

// A round glossy button.
void RoundButton(cairo_t* cr, int size, Rgb top, Rgb bottom, const Glyph& g) {
  // For size 128 the radius is 56.3. The shadow sits 4.5 lower and ends at about 124.8, still
  // inside the sprite; a larger radius or offset would soon be cut off at the bottom edge.
  double c = size / 2.0, r = size * 0.44;
  // Shadow below.
  cairo_arc(cr, c, c + size * 0.035, r, 0, 2 * kPi);
  SetColor(cr, Shade(bottom, 0.55), 0.7);
  cairo_fill(cr);
  cairo_arc(cr, c, c, r, 0, 2 * kPi);
  SetColor(cr, kWhite);
  cairo_fill(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, c - r, 0, c + r);
  AddStop(p, 0, Shade(top, 1.15));
  AddStop(p, 0.55, top);
  AddStop(p, 1, bottom);
  cairo_set_source(cr, p);
  // The coloured disc takes 86% of the radius, so the white one under it shows as a rim, about 8
  // pixels wide at size 128.
  cairo_arc(cr, c, c, r * 0.86, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // Gloss.
  cairo_save(cr);
  cairo_translate(cr, c, c - r * 0.42);
  // The unit circle becomes a flat ellipse through this uneven scaling. The path keeps the shape
  // it was built with, so the transform can be restored before the fill.
  cairo_scale(cr, r * 0.62, r * 0.3);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_restore(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.22);
  cairo_fill(cr);
  DrawGlyph(cr, g, c, c, size * 0.5);
}

// Puts a gloss strip on the upper part of PillBody's shape. The strip scales with h - 20: at 320 x
// 110 it is 280 wide and 31.5 high, and its radius of 15.3 makes the ends almost round.
void Pill(cairo_t* cr, int w, int h, Rgb top, Rgb bottom) {
  PillBody(cr, w, h, top, bottom, 8);
  RoundedRect(cr, 20, 12, w - 40, (h - 20) * 0.35, (h - 20) * 0.17);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.22);
  cairo_fill(cr);
}

// Stacks a shadow, a frame in the accent colour, a pale sheet and a stitched line, each of the
// last two inset 14 from the shape before it. The heights subtracted (18, 46, 74) grow by 28 a
// step to keep that inset equal at top and bottom, so change them together with the offsets.
void Panel(cairo_t* cr, int w, int h, Rgb accent) {
  RoundedRect(cr, 6, 14, w - 12, h - 18, 44);
  cairo_set_source_rgba(cr, 0.1, 0.02, 0.12, 0.3);
  cairo_fill(cr);
  RoundedRect(cr, 6, 6, w - 12, h - 18, 44);
  SetColor(cr, accent);
  cairo_fill(cr);
  RoundedRect(cr, 20, 20, w - 40, h - 46, 32);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 20, 0, h);
  AddStop(p, 0, Hex(0xFFF8FB));
  AddStop(p, 1, Hex(0xFCE7EF));
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // Dotted inner border, like stitching.
  RoundedRect(cr, 34, 34, w - 68, h - 74, 22);
  SetColor(cr, Shade(accent, 1.3), 0.8);
  // Round caps add half the line width to both ends of a dash, so a dash of 2 with a width of 5
  // shows as a 7 long bead, and 7 of the gap of 12 stays empty. cairo copies the array, so the
  // temporary may end with this statement.
  cairo_set_dash(cr, (const double[]){2, 12}, 2, 0);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 5);
  cairo_stroke(cr);
  // The dash pattern stays on the context until replaced, so it is reset here for later strokes on
  // the same context.
  cairo_set_dash(cr, nullptr, 0, 0);
}

void StarShape(cairo_t* cr, int size, bool full) {
  double c = size / 2.0;
  // The backing star is grown by half its stroke, from 0.46 to 0.5 of the size, and so uses the
  // full half width of the sprite. It sits 4% lower than the front star and shows as a rim that is
  // thicker below.
  StarPath(cr, c, c + size * 0.04, size * 0.46, size * 0.22, 5);
  SetColor(cr, full ? kGoldDark : Hex(0xB9A7C2));
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, size * 0.08);
  cairo_stroke_preserve(cr);
  cairo_fill(cr);
  StarPath(cr, c, c, size * 0.4, size * 0.19, 5);
  if (full) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, size);
    AddStop(p, 0, Hex(0xFFE680));
    AddStop(p, 1, kGold);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  } else {
    SetColor(cr, Hex(0xE6DCEB));
    cairo_fill(cr);
  }
}

// The coil tattoo machine, needle pointing down; returns the needle tip.
Vec Machine(cairo_t* cr, int w, int h) {
  double cx = w / 2.0;
  Rgb steel = Hex(0xC9CED6), steelDark = Hex(0x7C8594);
  // Grip tube and tip.
  cairo_pattern_t* g = cairo_pattern_create_linear(cx - 22, 0, cx + 22, 0);
  AddStop(g, 0, steelDark);
  AddStop(g, 0.45, Hex(0xF2F4F7));
  AddStop(g, 1, steelDark);
  cairo_set_source(cr, g);
  RoundedRect(cr, cx - 20, h * 0.5, 40, h * 0.34, 10);
  cairo_fill(cr);
  // Knurled grip rings.
  SetColor(cr, steelDark, 0.7);
  // The rings step down by a fixed 12 pixels and do not scale with h. At h = 320 they run from 179
  // to 255 and end above the tube's end at 269; a much shorter machine would push them past it.
  for (int k = 0; k < 7; ++k) {
    cairo_rectangle(cr, cx - 20, h * 0.56 + k * 12, 40, 4);
  }
  cairo_fill(cr);
  cairo_move_to(cr, cx - 14, h * 0.84);
  cairo_line_to(cr, cx + 14, h * 0.84);
  cairo_line_to(cr, cx + 3, h * 0.95);
  cairo_line_to(cr, cx - 3, h * 0.95);
  cairo_close_path(cr);
  // The steel gradient has to be set again because SetColor replaced it for the rings. That is why
  // g is destroyed only after this second use.
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  // This is the point the function returns and Run publishes: (100, 315.2) for a 200 x 320 sprite.
  // The needle is stroked exactly to it, so moving one moves the other.
  Vec tip{cx, h * 0.985};
  cairo_move_to(cr, cx, h * 0.94);
  cairo_line_to(cr, tip.x, tip.y);
  SetColor(cr, Hex(0x4A4F5A));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  // Frame and the two coils.
  RoundedRect(cr, cx - 60, h * 0.08, 120, h * 0.44, 18);
  cairo_pattern_t* f = cairo_pattern_create_linear(0, 0, w, 0);
  AddStop(f, 0, kPurpleDark);
  AddStop(f, 0.5, kPurple);
  AddStop(f, 1, kPurpleDark);
  cairo_set_source(cr, f);
  cairo_fill(cr);
  cairo_pattern_destroy(f);
  // The coils stand 30 to either side of the centre and are 44 wide, which leaves 16 between them.
  // Their end plates are 2 wider on each side and are drawn last to cover the coil ends.
  for (int s = -1; s <= 1; s += 2) {
    double x = cx + s * 30;
    cairo_pattern_t* c = cairo_pattern_create_linear(x - 22, 0, x + 22, 0);
    AddStop(c, 0, Hex(0xB5562F));
    AddStop(c, 0.5, Hex(0xF0A24E));
    AddStop(c, 1, Hex(0xB5562F));
    cairo_set_source(cr, c);
    RoundedRect(cr, x - 22, h * 0.15, 44, h * 0.26, 8);
    cairo_fill(cr);
    cairo_pattern_destroy(c);
    SetColor(cr, steel);
    RoundedRect(cr, x - 24, h * 0.13, 48, 10, 4);
    RoundedRect(cr, x - 24, h * 0.4, 48, 10, 4);
    cairo_fill(cr);
  }
  // Armature bar and spring on top, and the ink cap slot.
  SetColor(cr, steel);
  RoundedRect(cr, cx - 58, h * 0.03, 116, 14, 6);
  cairo_fill(cr);
  SetColor(cr, kPink);
  cairo_arc(cr, cx, h * 0.47, 12, 0, 2 * kPi);
  cairo_fill(cr);
  return tip;
}

void HandShape(cairo_t* cr, double s) {
  // A pointing hand, index finger up, in white with an ink outline.
  cairo_save(cr);
  // The scale applies only while the path is built. It is undone before stroking, and so the line
  // width below is multiplied by s by hand.
  cairo_scale(cr, s, s);
  cairo_new_path(cr);
  RoundedRect(cr, 40, 8, 26, 80, 13);
  RoundedRect(cr, 64, 50, 24, 44, 12);
  RoundedRect(cr, 86, 56, 22, 40, 11);
  RoundedRect(cr, 104, 64, 20, 36, 10);
  cairo_move_to(cr, 40, 70);
  cairo_curve_to(cr, 20, 60, 8, 70, 14, 84);
  cairo_curve_to(cr, 24, 104, 36, 120, 50, 132);
  cairo_line_to(cr, 112, 132);
  cairo_curve_to(cr, 122, 116, 124, 100, 124, 84);
  cairo_line_to(cr, 40, 84);
  cairo_close_path(cr);
  cairo_restore(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  // Stroking empties the path, so a copy is kept for the fill. The copy is in user coordinates and
  // must be appended under the same transform, which is why both happen after the restore.
  cairo_path_t* path = cairo_copy_path(cr);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, 10 * s);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  // The white goes over the inner half of the 10 * s outline, so along the hand's edge 5 * s of
  // ink remains visible.
  cairo_append_path(cr, path);
  SetColor(cr, kWhite);
  cairo_fill(cr);
  cairo_path_destroy(path);
  // Cuff.
  cairo_save(cr);
  cairo_scale(cr, s, s);
  // Drawn last: the cuff starts at y = 128, above the hand's lower edge at 132, and hides the ink
  // line there.
  RoundedRect(cr, 46, 128, 72, 22, 6);
  cairo_restore(cr);
  SetColor(cr, kPink);
  cairo_fill(cr);
}

void DesignBadge(cairo_t* cr, int size, Rgb top, Rgb bottom, const std::string& cat, int n) {
  RoundedRect(cr, 4, 8, size - 8, size - 8, size * 0.22);
  SetColor(cr, Shade(bottom, 0.55), 0.7);
  cairo_fill(cr);
  RoundedRect(cr, 4, 4, size - 8, size - 8, size * 0.22);
  SetColor(cr, kWhite);
  cairo_fill(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, size);
  AddStop(p, 0, top);
  AddStop(p, 1, bottom);
  cairo_set_source(cr, p);
  RoundedRect(cr, 12, 12, size - 24, size - 24, size * 0.17);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // An empty category gives the bare plate. category_locked relies on this and puts its own
  // padlock on top.
  if (cat.empty()) return;
  Image d(kDesignSize, kDesignSize);
  DrawDesign(d.cr(), cat, n);
  // Scales the design to 66% of the badge and centres it: at size 160 it takes 105.6 pixels with
  // 27.2 around it. It is used as a mask below, so its alpha alone counts and it comes out white
  // whatever colours DrawDesign used.
  double k = size * 0.66 / kDesignSize;
  cairo_save(cr);
  cairo_translate(cr, (size - kDesignSize * k) / 2, (size - kDesignSize * k) / 2);
  cairo_scale(cr, k, k);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.2);
  // The offset of 6 is in design pixels and shrinks with k, so the shadow keeps its proportion to
  // the design at other badge sizes.
  cairo_mask_surface(cr, d.surface(), 0, 6);
  SetColor(cr, kWhite);
  cairo_mask_surface(cr, d.surface(), 0, 0);
  cairo_restore(cr);
}

void GMenu(cairo_t* cr) {
  for (int k = -1; k <= 1; ++k) {
    cairo_move_to(cr, -26, k * 20);
    cairo_line_to(cr, 26, k * 20);
  }
  StrokeW(cr, 11);
}
void GHourglass(cairo_t* cr) {
  // The neck is 12 wide between the lines; the stroke of 7 takes half its width from each side and
  // leaves an opening of 5.
  cairo_move_to(cr, -24, -36);
  cairo_line_to(cr, 24, -36);
  cairo_curve_to(cr, 24, -10, 6, -6, 6, 0);
  cairo_curve_to(cr, 6, 6, 24, 10, 24, 36);
  cairo_line_to(cr, -24, 36);
  cairo_curve_to(cr, -24, 10, -6, 6, -6, 0);
  cairo_curve_to(cr, -6, -6, -24, -10, -24, -36);
  cairo_close_path(cr);
  StrokeW(cr, 7);
  // Sand: a little left on top, a heap below.
  cairo_move_to(cr, -14, -22);
  cairo_line_to(cr, 14, -22);
  cairo_line_to(cr, 0, -6);
  cairo_close_path(cr);
  cairo_move_to(cr, -18, 32);
  cairo_curve_to(cr, -14, 18, 14, 18, 18, 32);
  cairo_close_path(cr);
  Fill(cr);
  cairo_move_to(cr, -32, -38);
  cairo_line_to(cr, 32, -38);
  cairo_move_to(cr, -32, 38);
  cairo_line_to(cr, 32, 38);
  StrokeW(cr, 9);
}

// The bonus wheel: six segments in the atlas colours, each with a white slot for a thumbnail;
// segment i is centred i x 60 degrees clockwise from the top.
void Wheel(cairo_t* cr, int size) {
  const Rgb top[] = {kPink, kTeal, kGold, kPurple, kGreen, kRed};
  const Rgb bottom[] = {kPinkDark, kTealDark, kGoldDark, kPurpleDark, kGreenDark, kRedDark};
  // At size 560 the rim has radius 268.8 and the segments 235.2, which leaves a band of 33.6 for
  // the bulbs. The shadow, 8.4 lower, ends at 557, just inside the sprite.
  double c = size / 2.0, rim = size * 0.48, r = size * 0.42;
  cairo_arc(cr, c, c + size * 0.015, rim, 0, 2 * kPi);
  SetColor(cr, Shade(kPurpleDark, 0.5), 0.6);
  cairo_fill(cr);
  cairo_arc(cr, c, c, rim, 0, 2 * kPi);
  cairo_pattern_t* rp = cairo_pattern_create_linear(0, c - rim, 0, c + rim);
  AddStop(rp, 0, kPurple);
  AddStop(rp, 1, kPurpleDark);
  cairo_set_source(cr, rp);
  cairo_fill(cr);
  cairo_pattern_destroy(rp);
  for (int i = 0; i < 6; ++i) {
    // -pi / 2 points up and each step adds 60 degrees clockwise, so segment 1 is centred at the
    // upper right. The order of the colour arrays is therefore the order round the wheel.
    double mid = -kPi / 2 + i * kPi / 3;
    cairo_move_to(cr, c, c);
    cairo_arc(cr, c, c, r, mid - kPi / 6, mid + kPi / 6);
    cairo_close_path(cr);
    Vec far = Vec{c, c} + Polar(r, mid);
    cairo_pattern_t* p = cairo_pattern_create_radial(c, c, r * 0.2, far.x, far.y, r * 0.9);
    AddStop(p, 0, Shade(top[i], 1.25));
    AddStop(p, 0.7, top[i]);
    AddStop(p, 1, Mix(top[i], bottom[i], 0.5));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // White dividers.
    Vec edge = Vec{c, c} + Polar(r, mid - kPi / 6);
    cairo_move_to(cr, c, c);
    cairo_line_to(cr, edge.x, edge.y);
    SetColor(cr, kWhite);
    cairo_set_line_width(cr, size * 0.012);
    cairo_stroke(cr);
    // A slot for the bonus's thumbnail.
    Vec slot = Vec{c, c} + Polar(r * 0.62, mid);
    // The slot's centre lies 145.8 from the hub at size 560, which is 72.9 from the nearest
    // divider line. With a radius of 58.8 it clears the divider by about 14; a bigger slot or one
    // nearer the hub uses that up quickly.
    cairo_arc(cr, slot.x, slot.y + size * 0.008, size * 0.105, 0, 2 * kPi);
    SetColor(cr, Shade(bottom[i], 0.6), 0.5);
    cairo_fill(cr);
    cairo_arc(cr, slot.x, slot.y, size * 0.105, 0, 2 * kPi);
    SetColor(cr, kWhite, 0.95);
    cairo_fill(cr);
  }
  // A white line parts the segments from the rim (the violet one would merge with it).
  cairo_arc(cr, c, c, r, 0, 2 * kPi);
  SetColor(cr, kWhite);
  cairo_set_line_width(cr, size * 0.012);
  cairo_stroke(cr);
  // Gold bulbs round the rim, one on each divider and one in each segment's middle.
  for (int i = 0; i < 12; ++i) {
    // Halfway between the two radii keeps the bulbs in the middle of the rim. The first is at the
    // top, so an even i falls on a segment's middle and is yellow, an odd i falls on a divider and
    // is white.
    Vec b = Vec{c, c} + Polar((rim + r) / 2, -kPi / 2 + i * kPi / 6);
    cairo_arc(cr, b.x, b.y, size * 0.018, 0, 2 * kPi);
    SetColor(cr, i % 2 ? kWhite : Hex(0xFFE680));
    cairo_fill(cr);
  }
  // Hub.
  cairo_arc(cr, c, c + size * 0.008, size * 0.085, 0, 2 * kPi);
  SetColor(cr, kGoldDark);
  cairo_fill(cr);
  cairo_arc(cr, c, c, size * 0.085, 0, 2 * kPi);
  cairo_pattern_t* hp = cairo_pattern_create_linear(0, c - size * 0.085, 0, c + size * 0.085);
  AddStop(hp, 0, Hex(0xFFE680));
  AddStop(hp, 1, kGold);
  cairo_set_source(cr, hp);
  cairo_fill(cr);
  cairo_pattern_destroy(hp);
  StarPath(cr, c, c, size * 0.05, size * 0.022, 5);
  SetColor(cr, kWhite);
  cairo_fill(cr);
}

// A burst of rays fading out from the centre, for the congratulations popup to turn slowly.
void Glow(cairo_t* cr, int size) {
  double c = size / 2.0;
  // Reaches zero alpha exactly at the edge of the inscribed circle. The rays thus fade out before
  // the sprite's border, and turning the sprite shows no cut edges or corners.
  cairo_pattern_t* halo = cairo_pattern_create_radial(c, c, 0, c, c, c);
  AddStop(halo, 0, Hex(0xFFF6C8), 0.95);
  AddStop(halo, 0.35, Hex(0xFFD86B), 0.45);
  AddStop(halo, 1, Hex(0xFFD86B), 0);
  cairo_save(cr);
  for (int i = 0; i < 14; ++i) {
    double a = i * 2 * kPi / 14;
    cairo_move_to(cr, c, c);
    // Each ray is 0.18 radians wide, about 10 degrees, at a step of 25.7 degrees, so the gaps are
    // wider than the rays.
    cairo_arc(cr, c, c, c, a - 0.09, a + 0.09);
    cairo_close_path(cr);
  }
  cairo_set_source(cr, halo);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_pattern_t* core = cairo_pattern_create_radial(c, c, 0, c, c, c * 0.5);
  AddStop(core, 0, kWhite, 0.9);
  AddStop(core, 1, Hex(0xFFE9A0), 0);
  cairo_set_source(cr, core);
  // Painting the whole surface is enough here: past its outer circle the gradient keeps its last
  // stop, which has alpha 0.
  cairo_paint(cr);
  cairo_pattern_destroy(core);
  cairo_pattern_destroy(halo);
}

// The companion game's app icon: its girl in a rounded square.
void CompanionIcon(cairo_t* cr, int size) {
  double m = size * 0.04, r = size * 0.22;
  RoundedRect(cr, m, m + size * 0.03, size - 2 * m, size - 2 * m, r);
  SetColor(cr, Shade(kPurpleDark, 0.55), 0.6);
  cairo_fill(cr);
  RoundedRect(cr, m, m, size - 2 * m, size - 2 * m, r);
  SetColor(cr, kWhite);
  cairo_fill(cr);
  double in = m + size * 0.045;
  RoundedRect(cr, in, in, size - 2 * in, size - 2 * in, r * 0.8);
  cairo_save(cr);
  // The clip keeps the girl inside the rounded square, and keeping the path lets the background
  // fill use it as well. The clip ends with the restore below, so the star drawn afterwards may
  // reach over the square's edge.
  cairo_clip_preserve(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, in, 0, size - in);
  AddStop(p, 0, Hex(0xF1E4FF));
  AddStop(p, 1, Hex(0xFFC9DD));
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  double k = size * 0.0021;
  // Puts x = 200 of the girl's drawing on the icon's centre line. At size 160, k is 0.336 and the
  // shift is 80 - 67.2 = 12.8.
  cairo_translate(cr, size / 2.0 - 200 * k, size * 0.02);
  cairo_scale(cr, k, k);
  GlamGirl(cr);
  cairo_restore(cr);
  StarPath(cr, size * 0.8, size * 0.2, size * 0.1, size * 0.035, 4);
  SetColor(cr, kGold);
  cairo_fill_preserve(cr);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, size * 0.015);
  cairo_stroke(cr);
}

// Builds the list in a fixed order, which also decides how sprites of equal height are packed. The
// draw functions run after this function has returned, so they may hold copies but no references
// to its locals.
std::vector<Sprite> AllSprites() {
  std::vector<Sprite> v;
  struct B {
    std::string name;
    Rgb top, bottom;
    Glyph g;
  };
  const std::vector<B> buttons{
      {"button_play", kGreen, kGreenDark, GPlay},
      {"button_next", kPink, kPinkDark, [](cairo_t* c) { GChevron(c, 1); }},
      {"button_previous", kPink, kPinkDark, [](cairo_t* c) { GChevron(c, -1); }},
      {"button_home", kPink, kPinkDark, GHome},
      {"button_replay", kPink, kPinkDark, GReplay},
      {"button_sound", kPink, kPinkDark, GSound},
      {"button_mute", kPink, kPinkDark, GMute},
      {"button_camera", kTeal, kTealDark, GCamera},
      {"button_share", kTeal, kTealDark, GShare},
      {"button_done", kGreen, kGreenDark, GTick},
      {"button_finish", kGreen, kGreenDark, GFlag},
      {"button_lock_open", kGold, kGoldDark, [](cairo_t* c) { GLock(c, true); }},
      {"button_lock_closed", kGold, kGoldDark, [](cairo_t* c) { GLock(c, false); }},
      {"button_rotate_left", kPurple, kPurpleDark, [](cairo_t* c) { GRotate(c, -1); }},
      {"button_rotate_right", kPurple, kPurpleDark, [](cairo_t* c) { GRotate(c, 1); }},
      {"button_grow", kPurple, kPurpleDark, [](cairo_t* c) { GExpand(c, true); }},
      {"button_shrink", kPurple, kPurpleDark, [](cairo_t* c) { GExpand(c, false); }},
      {"button_delete", kRed, kRedDark, GTrash},
      {"button_undo", kPurple, kPurpleDark, GUndo},
      {"button_categories", kPink, kPinkDark, GCategories},
      {"button_girls", kPink, kPinkDark, GGirl},
      {"button_colour", kPurple, kPurpleDark, GColour},
      {"button_design", kPink, kPinkDark, GDesign},
      {"button_backgrounds", kTeal, kTealDark, GPicture},
      {"button_close", kRed, kRedDark, GClose},
      {"button_ok", kGreen, kGreenDark, GOk},
      {"button_watch_video", kGold, kGoldDark, GVideo},
      {"button_feedback", kTeal, kTealDark, GMail},
      {"button_privacy", kTeal, kTealDark, GShield},
      {"button_daily_bonus", kGold, kGoldDark, GGift},
      {"button_more_games", kPurple, kPurpleDark, GGrid},
      {"button_settings", kPink, kPinkDark, GGear},
      {"button_menu", kPink, kPinkDark, GMenu},
  };
  for (const B& b : buttons) {
    // b is captured by value because the buttons table is gone by the time Run calls draw. The 128
    // passed to RoundButton has to match the sprite's size.
    v.push_back({b.name, 128, 128, [b](cairo_t* c) { RoundButton(c, 128, b.top, b.bottom, b.g); }});
  }
  // The size appears twice, once for packing and once for drawing. Change both together: a larger
  // drawing would be cut off at the sprite's edge, a smaller one would leave an empty margin.
  v.push_back({"button_wide", 320, 110, [](cairo_t* c) { Pill(c, 320, 110, kPink, kPinkDark); }});
  v.push_back(
      {"button_wide_green", 320, 110, [](cairo_t* c) { Pill(c, 320, 110, kGreen, kGreenDark); }});
  v.push_back(
      {"button_wide_teal", 320, 110, [](cairo_t* c) { Pill(c, 320, 110, kTeal, kTealDark); }});
  v.push_back({"button_wide_purple", 320, 110,
               [](cairo_t* c) { Pill(c, 320, 110, kPurple, kPurpleDark); }});
  v.push_back(
      {"button_wide_gold", 320, 110, [](cairo_t* c) { Pill(c, 320, 110, kGold, kGoldDark); }});
  v.push_back({"button_wide_video", 320, 110, [](cairo_t* c) {
                 // A gold pill with the video sign on its left; the label goes right of it.
                 Pill(c, 320, 110, kGold, kGoldDark);
                 // At size 60 the camera body covers x = 48 to 96, so a label has the space from
                 // about 100 onwards.
                 DrawGlyph(c, GVideo, 72, 50, 60);
               }});
  v.push_back({"wheel", 560, 560, [](cairo_t* c) { Wheel(c, 560); }});
  v.push_back({"wheel_pointer", 96, 128, [](cairo_t* c) {
                 // A gold drop pointing down at the segment under it.
                 auto drop = [c](double dy) {
                   // Starts from an empty path, as the function is called once for the shadow and
                   // once for the drop. The shadow's dy of 4 puts its tip at 126 of the sprite's
                   // 128 pixels.
                   cairo_new_path(c);
                   cairo_move_to(c, 48, 122 + dy);
                   cairo_curve_to(c, 30, 96 + dy, 8, 70 + dy, 8, 46 + dy);
                   cairo_arc(c, 48, 46 + dy, 40, kPi, 2 * kPi);
                   cairo_curve_to(c, 88, 70 + dy, 66, 96 + dy, 48, 122 + dy);
                   cairo_close_path(c);
                 };
                 drop(4);
                 SetColor(c, Shade(kGoldDark, 0.55), 0.6);
                 cairo_fill(c);
                 drop(0);
                 cairo_pattern_t* p = cairo_pattern_create_linear(0, 6, 0, 122);
                 AddStop(p, 0, Hex(0xFFE680));
                 AddStop(p, 1, kGoldDark);
                 cairo_set_source(c, p);
                 cairo_fill_preserve(c);
                 // The context holds its own reference to the pattern, so this gives up only the
                 // one held here.
                 cairo_pattern_destroy(p);
                 SetColor(c, kWhite);
                 cairo_set_line_width(c, 5);
                 cairo_stroke(c);
                 cairo_arc(c, 48, 46, 16, 0, 2 * kPi);
                 SetColor(c, kPink);
                 cairo_fill_preserve(c);
                 SetColor(c, kWhite);
                 cairo_set_line_width(c, 4);
                 cairo_stroke(c);
               }});
  v.push_back({"glow", 480, 480, [](cairo_t* c) { Glow(c, 480); }});
  v.push_back({"companion_icon", 160, 160, [](cairo_t* c) { CompanionIcon(c, 160); }});
  v.push_back({"checkbox", 96, 96, [](cairo_t* c) {
                 RoundedRect(c, 10, 14, 76, 76, 18);
                 SetColor(c, kPurpleDark, 0.35);
                 cairo_fill(c);
                 RoundedRect(c, 10, 10, 76, 76, 18);
                 SetColor(c, kWhite);
                 cairo_fill_preserve(c);
                 SetColor(c, kPurple);
                 cairo_set_line_width(c, 6);
                 cairo_stroke(c);
               }});
  v.push_back({"check_mark", 96, 96, [](cairo_t* c) {
                 // Laid over the checkbox: a bold tick spilling over its corner.
                 cairo_move_to(c, 22, 48);
                 cairo_line_to(c, 42, 68);
                 cairo_line_to(c, 84, 18);
                 cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
                 cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
                 // The same path is stroked twice: white at 22, then green at 12, which leaves a
                 // white edge of 5 all round. The tip at x = 84 reaches 95 of 96 pixels with it,
                 // so the mark cannot grow to the right.
                 SetColor(c, kWhite);
                 cairo_set_line_width(c, 22);
                 cairo_stroke_preserve(c);
                 SetColor(c, kGreen);
                 cairo_set_line_width(c, 12);
                 cairo_stroke(c);
               }});
  v.push_back({"countdown", 128, 128, [](cairo_t* c) {
                 // The ring behind the seconds left of a rewarded video.
                 cairo_arc(c, 64, 67, 56, 0, 2 * kPi);
                 cairo_set_source_rgba(c, 0, 0, 0, 0.25);
                 cairo_fill(c);
                 cairo_arc(c, 64, 64, 56, 0, 2 * kPi);
                 SetColor(c, kInk, 0.85);
                 cairo_fill(c);
                 cairo_arc(c, 64, 64, 46, 0, 2 * kPi);
                 SetColor(c, kWhite, 0.3);
                 cairo_set_line_width(c, 8);
                 cairo_stroke(c);
                 cairo_new_sub_path(c);
                 // A fixed arc from the top clockwise through 1.6 pi, or 288 degrees, which is 80%
                 // of the ring. It takes its width of 8 from the pale ring stroked before it.
                 cairo_arc(c, 64, 64, 46, -kPi / 2, kPi * 1.1);
                 SetColor(c, kGold);
                 cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
                 cairo_stroke(c);
               }});
  for (int dir : {-1, 1}) {
    v.push_back({dir < 0 ? "arrow_left" : "arrow_right", 96, 96, [dir](cairo_t* c) {
                   // A scroll view's page arrow: lighter than the round buttons.
                   cairo_arc(c, 48, 51, 38, 0, 2 * kPi);
                   SetColor(c, kPinkDark, 0.35);
                   cairo_fill(c);
                   cairo_arc(c, 48, 48, 38, 0, 2 * kPi);
                   SetColor(c, kWhite);
                   cairo_fill_preserve(c);
                   SetColor(c, kPink);
                   cairo_set_line_width(c, 5);
                   cairo_stroke(c);
                   cairo_translate(c, 48 + dir * 3, 48);
                   cairo_scale(c, 0.62, 0.62);
                   SetColor(c, kPink);
                   // Called directly instead of through DrawGlyph, so it takes the pink set above
                   // and gets no shadow. That works because this glyph cuts no holes.
                   GChevron(c, dir);
                 }});
  }
  v.push_back({"icon_try_later", 160, 160, [](cairo_t* c) {
                 cairo_arc(c, 80, 84, 72, 0, 2 * kPi);
                 SetColor(c, kGoldDark);
                 cairo_fill(c);
                 cairo_arc(c, 80, 80, 72, 0, 2 * kPi);
                 SetColor(c, kGold);
                 cairo_fill(c);
                 DrawGlyph(c, GHourglass, 80, 80, 96);
               }});
  v.push_back({"corner_tray", 140, 460, [](cairo_t* c) {
                 // Backs the corner bar's buttons while they are slid out.
                 RoundedRect(c, 4, 10, 132, 446, 66);
                 cairo_set_source_rgba(c, 0.23, 0.14, 0.27, 0.22);
                 cairo_fill(c);
                 RoundedRect(c, 4, 4, 132, 446, 66);
                 SetColor(c, Hex(0xFFF3F8), 0.92);
                 cairo_fill_preserve(c);
                 SetColor(c, Hex(0xF6C6D8));
                 cairo_set_line_width(c, 4);
                 cairo_stroke(c);
               }});
  v.push_back({"star_empty", 96, 96, [](cairo_t* c) { StarShape(c, 96, false); }});
  v.push_back({"star_full", 96, 96, [](cairo_t* c) { StarShape(c, 96, true); }});
  v.push_back({"tick", 96, 96, [](cairo_t* c) {
                 cairo_arc(c, 48, 50, 42, 0, 2 * kPi);
                 SetColor(c, kGreenDark);
                 cairo_fill(c);
                 cairo_arc(c, 48, 47, 40, 0, 2 * kPi);
                 SetColor(c, kGreen);
                 cairo_fill(c);
                 DrawGlyph(c, GTick, 48, 48, 52);
               }});
  Sprite machine{"machine", 200, 320, nullptr};
  machine.draw = [](cairo_t* c) { Machine(c, 200, 320); };
  {
    // Draws the machine once on a scratch image just to learn where its needle ends. The size must
    // equal the sprite's, or the published tip would not match the picture.
    Image probe(200, 320);
    Vec tip = Machine(probe.cr(), 200, 320);
    machine.needleX = tip.x;
    machine.needleY = tip.y;
  }
  v.push_back(machine);
  v.push_back({"machine_dot", 40, 40, [](cairo_t* c) {
                 cairo_pattern_t* p = cairo_pattern_create_radial(20, 20, 2, 20, 20, 20);
                 AddStop(p, 0, kWhite);
                 AddStop(p, 0.4, kPink);
                 AddStop(p, 1, kPink, 0);
                 cairo_set_source(c, p);
                 // The gradient is fully transparent from radius 20 outwards, so the corners of
                 // the square stay empty.
                 cairo_paint(c);
                 cairo_pattern_destroy(p);
               }});
  v.push_back({"hand_gesture", 170, 200, [](cairo_t* c) {
                 cairo_translate(c, 10, 16);
                 HandShape(c, 1.15);
               }});
  v.push_back({"tap_guide", 180, 180, [](cairo_t* c) {
                 for (int k = 0; k < 3; ++k) {
                   // The rings get fainter and thinner outwards: radii 30, 56 and 82, alpha 0.9,
                   // 0.62 and 0.34, widths 8, 6 and 4. The outermost ends at 84 of the 90
                   // available, so a fourth ring would not fit.
                   cairo_arc(c, 90, 90, 30 + k * 26, 0, 2 * kPi);
                   SetColor(c, kWhite, 0.9 - k * 0.28);
                   cairo_set_line_width(c, 8 - k * 2);
                   cairo_stroke(c);
                 }
                 cairo_arc(c, 90, 90, 18, 0, 2 * kPi);
                 SetColor(c, kPink, 0.9);
                 cairo_fill(c);
               }});
  v.push_back({"lock_overlay", 160, 160, [](cairo_t* c) {
                 RoundedRect(c, 0, 0, 160, 160, 28);
                 cairo_set_source_rgba(c, 0.16, 0.08, 0.2, 0.6);
                 cairo_fill(c);
                 // The keyhole is cut out of DrawGlyph's layer and not out of this sprite, so the
                 // dark tint shows through it.
                 DrawGlyph(
                     c, [](cairo_t* g) { GLock(g, false); }, 80, 80, 84);
               }});
  v.push_back({"drag_hint", 220, 220, [](cairo_t* c) {
                 cairo_translate(c, 110, 110);
                 for (int i = 0; i < 4; ++i) {
                   cairo_save(c);
                   cairo_rotate(c, i * kPi / 2);
                   cairo_move_to(c, 0, -100);
                   cairo_line_to(c, 22, -70);
                   cairo_line_to(c, -22, -70);
                   cairo_close_path(c);
                   SetColor(c, kWhite);
                   cairo_fill_preserve(c);
                   SetColor(c, kInk);
                   cairo_set_line_width(c, 4);
                   cairo_stroke(c);
                   cairo_restore(c);
                 }
                 // The origin is at the centre from here on, so this moves back by about half the
                 // size of the hand at 0.9 to place it between the four arrows.
                 cairo_translate(c, -62, -66);
                 HandShape(c, 0.9);
               }});
  v.push_back({"sparkle", 72, 72, [](cairo_t* c) {
                 cairo_pattern_t* p = cairo_pattern_create_radial(36, 36, 0, 36, 36, 34);
                 AddStop(p, 0, Hex(0xFFF6C8), 0.9);
                 AddStop(p, 1, Hex(0xFFD86B), 0);
                 cairo_set_source(c, p);
                 cairo_paint(c);
                 cairo_pattern_destroy(p);
                 cairo_new_sub_path(c);
                 for (int i = 0; i < 4; ++i) {
                   double a = -kPi / 2 + i * kPi / 2;
                   Vec t = Vec{36, 36} + Polar(34, a), n = Vec{36, 36} + Polar(34, a + kPi / 2);
                   if (i == 0) cairo_move_to(c, t.x, t.y);
                   // Both control points are pulled 80% of the way to the centre, which bends the
                   // sides inwards into thin points. The first side runs from (36, 2) to (70, 36)
                   // by way of (36, 29.2) and (42.8, 36). Every side ends where the next begins,
                   // so one move_to is enough.
                   Vec c1 = Lerp(t, {36, 36}, 0.8), c2 = Lerp(n, {36, 36}, 0.8);
                   cairo_curve_to(c, c1.x, c1.y, c2.x, c2.y, n.x, n.y);
                 }
                 cairo_close_path(c);
                 SetColor(c, kWhite);
                 cairo_fill(c);
               }});
  v.push_back({"surprise_box", 220, 220, [](cairo_t* c) {
                 // A gift box with a question mark and a big bow.
                 RoundedRect(c, 24, 96, 172, 116, 14);
                 SetColor(c, kPurpleDark);
                 cairo_fill(c);
                 RoundedRect(c, 24, 92, 172, 112, 14);
                 SetColor(c, kPurple);
                 cairo_fill(c);
                 RoundedRect(c, 12, 66, 196, 40, 12);
                 SetColor(c, Shade(kPurple, 1.15));
                 cairo_fill(c);
                 SetColor(c, kGold);
                 cairo_rectangle(c, 96, 66, 28, 146);
                 cairo_fill(c);
                 // s mirrors the loop about x = 110, the middle of the ribbon. The question marks
                 // below sit at 60 and 160, the centres of the box's two halves beside the ribbon.
                 for (int s = -1; s <= 1; s += 2) {
                   cairo_move_to(c, 110, 66);
                   cairo_curve_to(c, 110 + s * 10, 10, 110 + s * 80, 10, 110 + s * 50, 60);
                   cairo_close_path(c);
                   SetColor(c, kGold);
                   cairo_fill_preserve(c);
                   SetColor(c, kGoldDark);
                   cairo_set_line_width(c, 4);
                   cairo_stroke(c);
                 }
                 SetColor(c, kWhite);
                 CenteredText(c, "?", 60, 176, 64);
                 cairo_fill(c);
                 CenteredText(c, "?", 160, 176, 64);
                 cairo_fill(c);
               }});
  // One badge per category, in its family's colours.
  for (const auto& cat : DesignCategories()) {
    const DesignFamily* family = FindFamily(cat.id);
    // Every category needs a family for its colours and badge design. Run builds the list before
    // it writes anything, so a missing family stops the work with no new atlas on disk.
    if (!family) throw std::runtime_error("no design family draws " + cat.id);
    std::string id = cat.id;
    Rgb t = Hex(family->badgeTop), b = Hex(family->badgeBottom);
    int n = family->badgeDesign;
    // Copies the id, the colours and the design number into the function, so it does not depend on
    // cat or family after the loop.
    v.push_back(
        {"category_" + id, 160, 160, [=](cairo_t* c) { DesignBadge(c, 160, t, b, id, n); }});
  }
  v.push_back({"category_locked", 160, 160, [](cairo_t* c) {
                 DesignBadge(c, 160, Hex(0xB9B3C2), Hex(0x8A8296), "", 0);
                 DrawGlyph(
                     c, [](cairo_t* g) { GLock(g, false); }, 80, 80, 90);
               }});
  v.push_back({"logo", 640, 240, [](cairo_t* c) {
                 cairo_select_font_face(c, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                                        CAIRO_FONT_WEIGHT_BOLD);
                 cairo_set_font_size(c, 150);
                 cairo_text_extents_t e;
                 cairo_text_extents(c, "Inkvale", &e);
                 // Centres the visible ink rather than the text's advance: x_bearing is the
                 // distance from the drawing position to where the ink starts, so it is taken off.
                 double x = (640 - e.width) / 2 - e.x_bearing, y = 170;
                 auto text = [&](double dy) {
                   cairo_new_path(c);
                   cairo_move_to(c, x, y + dy);
                   cairo_text_path(c, "Inkvale");
                 };
                 cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
                 text(10);
                 SetColor(c, kInk);
                 cairo_set_line_width(c, 26);
                 cairo_stroke(c);
                 text(0);
                 SetColor(c, kInk);
                 // The outline is built from nested strokes on one path. 26 reaches 13 outside the
                 // letters and the white 14 reaches 7, which leaves 6 of ink around the white. The
                 // gradient fill comes last and covers the inner halves of both.
                 cairo_set_line_width(c, 26);
                 cairo_stroke_preserve(c);
                 SetColor(c, kWhite);
                 cairo_set_line_width(c, 14);
                 cairo_stroke_preserve(c);
                 cairo_pattern_t* p = cairo_pattern_create_linear(0, 40, 0, 180);
                 AddStop(p, 0, Hex(0xFF8DB5));
                 AddStop(p, 0.5, kPink);
                 AddStop(p, 1, kPurple);
                 cairo_set_source(c, p);
                 cairo_fill(c);
                 cairo_pattern_destroy(p);
                 // Ink drips and a star.
                 SetColor(c, kPurple);
                 for (int k = 0; k < 3; ++k) {
                   // The drips are placed 120, 270 and 420 from the start of the text, and their
                   // drops hang 4 lower each time. The last one ends at 225 of 240. These offsets
                   // are not tied to the letters, so a different text or font size needs new ones.
                   double dx = x + 120 + k * 150;
                   cairo_move_to(c, dx - 8, 186);
                   cairo_curve_to(c, dx - 8, 204, dx + 8, 204, dx + 8, 186);
                   cairo_fill(c);
                   cairo_arc(c, dx, 210 + k * 4, 7, 0, 2 * kPi);
                   cairo_fill(c);
                 }
                 StarPath(c, 600, 40, 30, 12, 5);
                 SetColor(c, kGold);
                 cairo_fill_preserve(c);
                 SetColor(c, kInk);
                 cairo_set_line_width(c, 5);
                 cairo_stroke(c);
               }});
  v.push_back({"panel", 600, 760, [](cairo_t* c) { Panel(c, 600, 760, kPink); }});
  v.push_back({"panel_small", 540, 400, [](cairo_t* c) { Panel(c, 540, 400, kPurple); }});
  v.push_back({"panel_title", 440, 110, [](cairo_t* c) {
                 // A ribbon banner with folded ends.
                 for (int s = -1; s <= 1; s += 2) {
                   // x is the outer end of the ribbon tail and s points outwards, so -s leads
                   // inwards. On the left the tail runs from 10 to 70 with its notch at 34. The
                   // banner drawn afterwards starts at 40 and covers the inner end.
                   double x = s < 0 ? 10 : 430;
                   cairo_move_to(c, x, 30);
                   cairo_line_to(c, x + s * -60, 30);
                   cairo_line_to(c, x + s * -60, 96);
                   cairo_line_to(c, x, 96);
                   cairo_line_to(c, x + s * -24, 63);
                   cairo_close_path(c);
                   SetColor(c, kPinkDark);
                   cairo_fill(c);
                 }
                 RoundedRect(c, 40, 12, 360, 74, 14);
                 cairo_pattern_t* p = cairo_pattern_create_linear(0, 12, 0, 86);
                 AddStop(p, 0, Hex(0xFF85AE));
                 AddStop(p, 1, kPink);
                 cairo_set_source(c, p);
                 cairo_fill(c);
                 cairo_pattern_destroy(p);
               }});
  v.push_back({"swatch", 96, 96, [](cairo_t* c) {
                 cairo_arc(c, 48, 50, 42, 0, 2 * kPi);
                 cairo_set_source_rgba(c, 0, 0, 0, 0.2);
                 cairo_fill(c);
                 cairo_arc(c, 48, 47, 42, 0, 2 * kPi);
                 SetColor(c, kWhite);
                 cairo_fill(c);
               }});
  v.push_back({"swatch_ring", 110, 110, [](cairo_t* c) {
                 // With a width of 8 the ring's inner edge has radius 45, so it leaves 3 around a
                 // swatch of radius 42 at the same scale and centre.
                 cairo_arc(c, 55, 55, 49, 0, 2 * kPi);
                 SetColor(c, kWhite);
                 cairo_set_line_width(c, 8);
                 cairo_stroke(c);
               }});
  v.push_back({"grid_item", 180, 180, [](cairo_t* c) {
                 RoundedRect(c, 4, 10, 172, 166, 26);
                 cairo_set_source_rgba(c, 0.2, 0.05, 0.2, 0.25);
                 cairo_fill(c);
                 RoundedRect(c, 4, 4, 172, 166, 26);
                 SetColor(c, kWhite);
                 cairo_fill_preserve(c);
                 SetColor(c, Hex(0xF6C6D8));
                 cairo_set_line_width(c, 5);
                 cairo_stroke(c);
               }});
  v.push_back({"bar", 720, 150, [](cairo_t* c) {
                 // The shape is 160 high in a sprite of 150, so its lower edge falls outside the
                 // image and the bar shows no bottom border.
                 RoundedRect(c, 0, 10, 720, 160, 40);
                 cairo_set_source_rgba(c, 0.23, 0.14, 0.27, 0.25);
                 cairo_fill(c);
                 RoundedRect(c, 0, 0, 720, 160, 40);
                 SetColor(c, Hex(0xFFF3F8), 0.95);
                 cairo_fill(c);
               }});
  return v;
}

// The menus' full page: a light warm wash with soft blobs and faint flash-sheet doodles, calm
// enough for white panels and the bright buttons in front of it.
void MenuBackground(cairo_t* cr, int w, int h) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
  AddStop(p, 0, Hex(0xFFF5EC));
  AddStop(p, 0.6, Hex(0xFFECEF));
  AddStop(p, 1, Hex(0xFFDDE8));
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_pattern_destroy(p);
  const Rgb tints[] = {kPink, kTeal, kPurple, kGold};
  struct Blob {
    double x, y, r;
  };
  // The positions are pixels of the 720 x 1280 page and do not scale with w and h; another page
  // size needs other blobs.
  const Blob blobs[] = {{80, 140, 220},   {650, 330, 260},  {120, 760, 240},
                        {640, 1010, 280}, {360, 1260, 200}, {380, 560, 160}};
  for (size_t i = 0; i < std::size(blobs); ++i) {
    const Blob& b = blobs[i];
    cairo_pattern_t* g = cairo_pattern_create_radial(b.x, b.y, 0, b.x, b.y, b.r);
    // Blobs 1 and 5 get the teal tint and so the weaker alpha of 0.09.
    AddStop(g, 0, tints[i % 4], i % 4 == 1 ? 0.09 : 0.16);  // teal turns murky on pink
    AddStop(g, 1, tints[i % 4], 0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
  }
  // Doodles on a loose grid, each nudged and turned a little.
  Rng rng(11);
  for (int row = 0; row < 11; ++row)
    for (int col = 0; col < 5; ++col) {
      // Odd rows are shifted by half a column. The numbers are drawn in the order x, y, turn,
      // size, so adding or moving a Range call changes the doodles that follow.
      double x = 72 + col * 144 + (row % 2) * 72 + rng.Range(-22, 22);
      double y = 60 + row * 118 + rng.Range(-20, 20);
      // On the 720 wide page the furthest x is 72 + 576 + 72 + 22 = 742, within the limit of 750,
      // so no doodle is dropped there. Skipping happens before the turn and size are drawn, so on
      // a narrower page the later doodles would change as well.
      if (x > w + 30) continue;
      Rgb tint = tints[(row * 5 + col) % 4];
      cairo_save(cr);
      cairo_translate(cr, x, y);
      cairo_rotate(cr, rng.Range(-0.4, 0.4));
      double s = rng.Range(0.8, 1.15);
      cairo_scale(cr, s, s);
      SetColor(cr, tint, 0.2);
      cairo_set_line_width(cr, 4);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      // Shape and tint cycle with different lengths, 5 and 4. The five doodles of a row have five
      // different shapes, and the next row starts three shapes further on, so equal ones do not
      // line up in columns.
      switch ((row * 3 + col) % 5) {
        case 0:
          HeartPath(cr, 0, 0, 40);
          cairo_stroke(cr);
          break;
        case 1:
          StarPath(cr, 0, 0, 22, 9, 5);
          cairo_stroke(cr);
          break;
        case 2:
          StarPath(cr, 0, 0, 16, 4, 4);
          cairo_fill(cr);
          break;
        case 3:
          cairo_arc(cr, 0, 0, 6, 0, 2 * kPi);
          cairo_fill(cr);
          cairo_arc(cr, 22, 12, 4, 0, 2 * kPi);
          cairo_fill(cr);
          break;
        default:
          cairo_move_to(cr, -22, 0);
          cairo_curve_to(cr, -12, -16, -4, 16, 6, 0);
          cairo_curve_to(cr, 12, -10, 18, -6, 22, 0);
          cairo_stroke(cr);
          break;
      }
      cairo_restore(cr);
    }
}

}  // namespace

// Builds the sprites, places them, draws them into the atlas, and writes the atlas, the menu page
// and the JSON below OUT_DIR/UI. Returns 2 on a wrong argument count, before any work is done.
static int Run(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
    return 2;
  }
  std::vector<Sprite> sprites = AllSprites();
  // Shelf packing, tallest first, with a gap so filtering never bleeds between sprites.
  std::vector<size_t> order(sprites.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Sorts indices, so sprites itself keeps its order. The stable sort leaves sprites of equal
  // height in the order they were listed, which keeps the layout repeatable.
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return sprites[a].h > sprites[b].h; });
  const int atlasW = 2048, pad = 4;
  std::map<std::string, std::pair<int, int>> at;
  int x = pad, y = pad, shelf = 0;
  for (size_t i : order) {
    const Sprite& s = sprites[i];
    // Starts a new shelf when the sprite and its gap do not fit. The first shelf takes panel at x
    // = 4, wheel at 608, glow at 1172 and corner_tray at 1656; panel_small would then need 1800 +
    // 540 + 4 = 2344, so it opens a shelf at y = 4 + 760 + 4 = 768. A sprite must be at most 2040
    // wide, as nothing here splits or shrinks one.
    if (x + s.w + pad > atlasW) {
      x = pad;
      y += shelf + pad;
      shelf = 0;
    }
    at[s.name] = {x, y};
    x += s.w + pad;
    shelf = std::max(shelf, s.h);
  }
  // The last shelf is still open after the loop, so its height is added here. Placing everything
  // before creating the image lets the atlas be exactly as high as needed.
  int atlasH = y + shelf + pad;
  Image atlas(atlasW, atlasH);
  nlohmann::json j;
  j["sprites"] = nlohmann::json::object();
  for (const Sprite& s : sprites) {
    // A separate image per sprite lets each draw start with default settings and its own origin,
    // and cuts off anything that goes over the edge before it can reach a neighbour.
    Image img(s.w, s.h);
    s.draw(img.cr());
    auto [sx, sy] = at[s.name];
    // Whole-number offsets copy the pixels one to one without smoothing. Outside the sprite's
    // image the source is transparent, so painting the whole atlas leaves the other sprites as
    // they are.
    cairo_set_source_surface(atlas.cr(), img.surface(), sx, sy);
    cairo_paint(atlas.cr());
    nlohmann::json r{{"x", sx}, {"y", sy}, {"w", s.w}, {"h", s.h}};
    // The machine sets these; the others keep the default of -1. The tip (100, 315.2) is rounded
    // to 100 and 315 and counts from the sprite's own corner, so a reader adds x and y to find it
    // in the atlas.
    if (s.needleX >= 0) {
      r["needleX"] = std::lround(s.needleX);
      r["needleY"] = std::lround(s.needleY);
    }
    j["sprites"][s.name] = r;
  }
  WritePng(atlas.surface(), std::string(argv[1]) + "/UI/atlas.png");
  // The menu page goes into a file of its own and has no entry in the JSON.
  Image menu(720, 1280);
  MenuBackground(menu.cr(), 720, 1280);
  WritePng(menu.surface(), std::string(argv[1]) + "/UI/menu_background.png");
  WriteJson(j, std::string(argv[1]) + "/UI/atlas.json");
  return 0;
}

int main(int argc, char** argv) {
  return GeneratorMain(argc, argv, Run);
}
