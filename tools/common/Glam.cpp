/*
 * Draws a cartoon portrait, a two-part logo and four small salon items as vector shapes on a cairo
 * context the caller supplies. Shapes are painted back to front, so the order of the blocks
 * decides what covers what. The usual step is to build a path, fill it while keeping it, then
 * stroke it in dark ink through Outline, which uses the path up. The public functions bracket
 * their work with cairo_save and cairo_restore, so their moves, clips, colours and line settings
 * do not reach the caller.
 */
#include "tools/common/Glam.h"

#include <cmath>

#include "tools/common/Gen.h"

namespace inkgen {

namespace {

// These are filled in at start-up by calls to Hex, so nothing here may be drawn from another
// file's static initialiser, which could run first and find the colours still zero.
const Rgb kSkin = Hex(0xFFDCC8), kSkinShade = Hex(0xF4B9A1);
const Rgb kHair = Hex(0x7A3FC8), kHairDark = Hex(0x4E2390), kHairLight = Hex(0xB07CFF);
const Rgb kHairTip = Hex(0xFF6FA5);
const Rgb kInkLine = Hex(0x3B2346);
const Rgb kPink = Hex(0xFF5C93), kPinkDark = Hex(0xD8336F);
const Rgb kTeal = Hex(0x2EC4B6), kTealDark = Hex(0x169488);
const Rgb kGold = Hex(0xFFC93C), kGoldDark = Hex(0xE09A12);

// Strokes whatever path the caller has built and empties it, so the next shape starts fresh. The
// width is in user units and scales with the context. Colour, width, round joins and round caps
// stay set afterwards.
void Outline(cairo_t* cr, double w) {
  SetColor(cr, kInkLine);
  cairo_set_line_width(cr, w);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

// The fill must keep the path, or Outline would have nothing to stroke. Half the line lies inside
// the shape and covers the fill's edge. The pattern stays the caller's to destroy.
void FillOutlined(cairo_t* cr, cairo_pattern_t* fill, double w) {
  cairo_set_source(cr, fill);
  cairo_fill_preserve(cr);
  Outline(cr, w);
}

// Returns a new pattern that the caller must destroy. Two equal stops hold the violet flat before
// the fade to the tip colour: from 40 to 470 the fade begins at 40 + 0.6 * 430 = 298.
cairo_pattern_t* HairGradient(double y0, double y1) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  AddStop(p, 0, kHair);
  AddStop(p, 0.6, kHair);
  AddStop(p, 1, kHairTip);
  return p;
}

// Draws one eye with its lashes and brow. side is -1 for the eye on the left of the picture and 1
// for the right; multiplying x offsets by it makes outward the positive direction, so one set of
// numbers serves both.
void Eye(cairo_t* cr, double cx, double cy, int side) {
  // Almond of white, a big violet iris with two highlights, a thick upper lash line.
  cairo_save(cr);
  cairo_move_to(cr, cx - 28, cy + 2);
  cairo_curve_to(cr, cx - 18, cy - 22, cx + 18, cy - 22, cx + 28, cy + 2);
  cairo_curve_to(cr, cx + 16, cy + 18, cx - 16, cy + 18, cx - 28, cy + 2);
  cairo_close_path(cr);
  SetColor(cr, Hex(0xFFFFFF));
  cairo_fill_preserve(cr);
  // The iris is taller than the almond, which at its middle runs from cy - 16 to cy + 14, so the
  // clip trims the radius of 17 at top and bottom as eyelids would. The restore below lifts the
  // clip before the lid and lashes, which reach outside the almond.
  cairo_clip(cr);
  cairo_pattern_t* iris = cairo_pattern_create_radial(cx, cy - 4, 2, cx, cy, 17);
  AddStop(iris, 0, Hex(0x2A1840));
  AddStop(iris, 0.45, Hex(0x6B3FD6));
  AddStop(iris, 1, Hex(0x3A1F7A));
  cairo_set_source(cr, iris);
  cairo_arc(cr, cx, cy, 17, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(iris);
  cairo_arc(cr, cx, cy, 7, 0, 2 * kPi);
  SetColor(cr, Hex(0x1C0F2C));
  cairo_fill(cr);
  cairo_restore(cr);
  SetColor(cr, Hex(0xFFFFFF));
  cairo_arc(cr, cx + 6 * side, cy - 7, 5.5, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_arc(cr, cx - 6 * side, cy + 6, 2.5, 0, 2 * kPi);
  cairo_fill(cr);
  // Upper lid with a flick at the outer corner.
  double ox = cx + 28 * side;
  cairo_move_to(cr, cx - 30 * side, cy + 3);
  cairo_curve_to(cr, cx - 18 * side, cy - 22, cx + 18 * side, cy - 22, ox, cy + 1);
  cairo_line_to(cr, ox + 10 * side, cy - 9);
  Outline(cr, 6);
  for (int k = 0; k < 2; ++k) {
    // The angle picks a place on the upper lid: k = 0 starts about 18 units out and 10 up, k = 1
    // nearer the middle and higher. Both lashes gather in one path and are stroked together after
    // the loop.
    double a = 0.55 + k * 0.3;
    cairo_move_to(cr, cx + side * 24 * std::cos(a) * 0.9, cy - 15 * std::sin(a) - 2);
    cairo_line_to(cr, cx + side * (24 * std::cos(a) + 8), cy - 15 * std::sin(a) - 10);
  }
  Outline(cr, 3.5);
  // Brow.
  cairo_move_to(cr, cx - 24 * side, cy - 34);
  cairo_curve_to(cr, cx - 8 * side, cy - 46, cx + 14 * side, cy - 46, cx + 28 * side, cy - 36);
  SetColor(cr, kHairDark);
  cairo_set_line_width(cr, 6);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

}  // namespace

// Paints from the mane forward: top, neck, pendant, ears, face, features, fringe and bow. Moving a
// block changes what hides what. Coordinates are fixed in the 400 x 480 box, and the clip cuts off
// whatever runs past it.
void GlamGirl(cairo_t* cr) {
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, 400, 480);
  cairo_clip(cr);
  // Back hair: a full wavy mane falling past the shoulders.
  cairo_move_to(cr, 200, 40);
  cairo_curve_to(cr, 70, 40, 40, 170, 64, 270);
  cairo_curve_to(cr, 80, 340, 30, 380, 52, 440);
  cairo_curve_to(cr, 70, 480, 120, 470, 130, 440);
  cairo_line_to(cr, 270, 440);
  cairo_curve_to(cr, 280, 470, 330, 480, 348, 440);
  cairo_curve_to(cr, 370, 380, 320, 340, 336, 270);
  cairo_curve_to(cr, 360, 170, 330, 40, 200, 40);
  cairo_close_path(cr);
  cairo_pattern_t* hair = HairGradient(40, 470);
  FillOutlined(cr, hair, 6);
  // Shoulders and a pink top with a white collar.
  cairo_move_to(cr, 20, 490);
  // The shape reaches down to y = 490, ten units below the clip, so its bottom outline falls
  // outside the picture and the body seems to go on.
  cairo_curve_to(cr, 30, 400, 90, 372, 150, 366);
  cairo_line_to(cr, 250, 366);
  cairo_curve_to(cr, 310, 372, 370, 400, 380, 490);
  cairo_close_path(cr);
  cairo_pattern_t* top = cairo_pattern_create_linear(0, 360, 0, 480);
  AddStop(top, 0, Hex(0xFF85AE));
  AddStop(top, 1, kPinkDark);
  FillOutlined(cr, top, 6);
  cairo_pattern_destroy(top);
  // Neck and neckline skin.
  cairo_move_to(cr, 172, 290);
  cairo_line_to(cr, 172, 360);
  cairo_curve_to(cr, 150, 366, 140, 372, 136, 378);
  cairo_curve_to(cr, 170, 420, 230, 420, 264, 378);
  cairo_curve_to(cr, 260, 372, 250, 366, 228, 360);
  cairo_line_to(cr, 228, 290);
  cairo_close_path(cr);
  cairo_pattern_t* skin = cairo_pattern_create_linear(0, 290, 0, 420);
  // The darker skin at y = 290 fades out by about 335. The face, painted later, reaches down to
  // 314, so what remains visible reads as the chin's shadow.
  AddStop(skin, 0, kSkinShade);
  AddStop(skin, 0.35, kSkin);
  AddStop(skin, 1, kSkin);
  FillOutlined(cr, skin, 5);
  cairo_pattern_destroy(skin);
  // A gold pendant.
  cairo_move_to(cr, 150, 378);
  cairo_curve_to(cr, 175, 400, 225, 400, 250, 378);
  SetColor(cr, kGoldDark);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  HeartPath(cr, 200, 400, 22);
  SetColor(cr, kGold);
  cairo_fill_preserve(cr);
  Outline(cr, 3);
  // Ears with gold hoops.
  for (int s = -1; s <= 1; s += 2) {
    cairo_save(cr);
    cairo_translate(cr, 200 + s * 92, 212);
    // The stretch makes a circle into an ear 1.4 times as tall as wide. It is undone before
    // stroking because cairo keeps the path already transformed but applies the current scale to
    // the pen; otherwise the outline would be uneven.
    cairo_scale(cr, 1, 1.4);
    cairo_arc(cr, 0, 0, 14, 0, 2 * kPi);
    cairo_restore(cr);
    SetColor(cr, kSkin);
    cairo_fill_preserve(cr);
    Outline(cr, 5);
    cairo_arc(cr, 200 + s * 94, 250, 13, 0, 2 * kPi);
    SetColor(cr, kGoldDark);
    cairo_set_line_width(cr, 7);
    // Keeping the path lets the same circle be stroked again: 4 units of gold over 7 of dark gold
    // leave a 1.5 unit edge on both sides.
    cairo_stroke_preserve(cr);
    SetColor(cr, kGold);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
  }
  // Face: a soft egg with a rounded chin.
  cairo_move_to(cr, 200, 92);
  cairo_curve_to(cr, 262, 92, 296, 140, 294, 200);
  cairo_curve_to(cr, 292, 262, 250, 312, 200, 314);
  cairo_curve_to(cr, 150, 312, 108, 262, 106, 200);
  cairo_curve_to(cr, 104, 140, 138, 92, 200, 92);
  cairo_close_path(cr);
  cairo_pattern_t* face = cairo_pattern_create_radial(200, 200, 40, 200, 210, 130);
  AddStop(face, 0, Hex(0xFFE6D6));
  AddStop(face, 0.8, kSkin);
  AddStop(face, 1, kSkinShade);
  FillOutlined(cr, face, 6);
  cairo_pattern_destroy(face);
  // Blush.
  for (int s = -1; s <= 1; s += 2) {
    cairo_pattern_t* b = cairo_pattern_create_radial(200 + s * 56, 252, 0, 200 + s * 56, 252, 26);
    AddStop(b, 0, kPink, 0.45);
    // Fading to the same pink at zero alpha, at the radius where the disc ends, leaves no visible
    // rim on the cheek.
    AddStop(b, 1, kPink, 0);
    cairo_set_source(cr, b);
    cairo_arc(cr, 200 + s * 56, 252, 26, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(b);
  }
  Eye(cr, 158, 218, -1);
  Eye(cr, 242, 218, 1);
  // Nose and a smile with glossy lips.
  cairo_move_to(cr, 202, 240);
  cairo_curve_to(cr, 206, 252, 204, 258, 196, 260);
  SetColor(cr, kSkinShade);
  cairo_set_line_width(cr, 4);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  cairo_move_to(cr, 172, 278);
  cairo_curve_to(cr, 185, 272, 195, 274, 200, 277);
  cairo_curve_to(cr, 205, 274, 215, 272, 228, 278);
  cairo_curve_to(cr, 218, 298, 182, 298, 172, 278);
  cairo_close_path(cr);
  SetColor(cr, Hex(0xE23A6E));
  cairo_fill_preserve(cr);
  Outline(cr, 3.5);
  cairo_move_to(cr, 190, 288);
  cairo_curve_to(cr, 196, 291, 204, 291, 210, 288);
  SetColor(cr, Hex(0xFFFFFF), 0.7);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  // Fringe: one big side-swept wave from the left parting over the forehead.
  cairo_move_to(cr, 150, 56);
  // This comes after the face and eyes so that the hair lies over the forehead and whatever else
  // it crosses.
  cairo_curve_to(cr, 250, 30, 330, 90, 318, 200);
  cairo_curve_to(cr, 312, 240, 300, 260, 294, 280);
  cairo_curve_to(cr, 300, 220, 290, 170, 262, 146);
  cairo_curve_to(cr, 220, 182, 150, 168, 102, 192);
  cairo_curve_to(cr, 96, 120, 110, 70, 150, 56);
  cairo_close_path(cr);
  cairo_pattern_t* fringe = cairo_pattern_create_linear(100, 40, 320, 260);
  AddStop(fringe, 0, kHair);
  AddStop(fringe, 1, kHairDark);
  FillOutlined(cr, fringe, 6);
  cairo_pattern_destroy(fringe);
  // Shine strands on the fringe and the mane.
  SetColor(cr, kHairLight, 0.9);
  // Stroking uses up the path but not the colour, width or cap, so these settings serve the four
  // strands that follow.
  cairo_set_line_width(cr, 7);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, 170, 70);
  cairo_curve_to(cr, 230, 60, 280, 90, 296, 140);
  cairo_stroke(cr);
  cairo_move_to(cr, 120, 120);
  cairo_curve_to(cr, 130, 100, 145, 88, 160, 82);
  cairo_stroke(cr);
  cairo_move_to(cr, 80, 250);
  cairo_curve_to(cr, 84, 290, 76, 330, 80, 360);
  cairo_stroke(cr);
  cairo_move_to(cr, 320, 290);
  cairo_curve_to(cr, 316, 320, 322, 345, 318, 365);
  cairo_stroke(cr);
  cairo_pattern_destroy(hair);
  // A pink bow on the parting.
  for (int s = -1; s <= 1; s += 2) {
    cairo_move_to(cr, 140, 70);
    cairo_curve_to(cr, 140 + s * 10, 30, 140 + s * 50, 40, 140 + s * 40, 70);
    cairo_curve_to(cr, 140 + s * 46, 96, 140 + s * 10, 100, 140, 70);
    cairo_close_path(cr);
    SetColor(cr, kPink);
    cairo_fill_preserve(cr);
    Outline(cr, 4.5);
  }
  // The knot goes on last to hide the point at (140, 70) where both loops meet.
  cairo_arc(cr, 140, 70, 10, 0, 2 * kPi);
  SetColor(cr, kPinkDark);
  cairo_fill_preserve(cr);
  Outline(cr, 4);
  cairo_restore(cr);
}

// size is the unit for the whole logo: font, line widths, tag and sparkle are multiples of it, so
// they keep their proportions at any scale.
void GlamLogo(cairo_t* cr, double cx, double cy, double size) {
  cairo_save(cr);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_OBLIQUE, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, size * 1.6);
  cairo_text_extents_t e;
  cairo_text_extents(cr, "Glamvale", &e);
  // Centres the visible letters rather than the advance box: the bearing is the gap between the
  // pen position and the first ink, so it is taken off as well.
  double x = cx - e.width / 2 - e.x_bearing, y = cy + size * 0.2;
  auto path = [&](double dy) {
    // Clearing the path first keeps the lowered shadow copy of the word from mixing with the main
    // one.
    cairo_new_path(cr);
    cairo_move_to(cr, x, y + dy);
    cairo_text_path(cr, "Glamvale");
  };
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Layers go from widest to narrowest. At size 50 the ink line is 11 wide and shows 5.5 outside
  // the letters, the white is 5 wide and covers 2.5 of that, and the final fill hides the inner
  // half of the white. The first copy, lowered by 3.5, gives a drop shadow.
  path(size * 0.07);
  SetColor(cr, kInkLine);
  cairo_set_line_width(cr, size * 0.22);
  cairo_stroke(cr);
  path(0);
  SetColor(cr, kInkLine);
  cairo_set_line_width(cr, size * 0.22);
  cairo_stroke_preserve(cr);
  SetColor(cr, Hex(0xFFFFFF));
  cairo_set_line_width(cr, size * 0.1);
  cairo_stroke_preserve(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y - size * 1.2, 0, y);
  AddStop(p, 0, kHairLight);
  AddStop(p, 0.55, Hex(0x9B6BFF));
  AddStop(p, 1, kPink);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // "SALON" on a teal tag below.
  double tagW = size * 3.6, tagH = size * 0.8, ty = y + size * 0.3;
  // The dark tag sits 0.06 * size lower than the teal one, so a thin lip shows beneath it. A
  // radius of half the height makes the ends round.
  RoundedRect(cr, cx - tagW / 2, ty, tagW, tagH, tagH / 2);
  SetColor(cr, kTealDark);
  cairo_fill(cr);
  RoundedRect(cr, cx - tagW / 2, ty - size * 0.06, tagW, tagH, tagH / 2);
  SetColor(cr, kTeal);
  cairo_fill(cr);
  SetColor(cr, Hex(0xFFFFFF));
  CenteredText(cr, "SALON", cx, ty + tagH * 0.72, size * 0.58);
  cairo_fill(cr);
  // A sparkle on the last letter.
  StarPath(cr, x + e.x_advance + size * 0.05, y - size * 1.1, size * 0.3, size * 0.09, 4);
  SetColor(cr, kGold);
  cairo_fill_preserve(cr);
  Outline(cr, size * 0.05);
  cairo_restore(cr);
}

void GlamLipstick(cairo_t* cr) {
  cairo_save(cr);
  // Moving the origin to the middle of the 100 x 100 box makes the tilt of 0.35 radians, about 20
  // degrees clockwise, turn the item about its centre.
  cairo_translate(cr, 50, 50);
  cairo_rotate(cr, 0.35);
  cairo_move_to(cr, -13, -14);
  cairo_line_to(cr, -13, -30);
  // The left shoulder starts at -30 and the right ends at -40, which gives the slanted tip. The
  // band drawn next covers the flat base.
  cairo_curve_to(cr, -13, -40, 13, -48, 13, -40);
  cairo_line_to(cr, 13, -14);
  cairo_close_path(cr);
  SetColor(cr, Hex(0xE23A6E));
  cairo_fill_preserve(cr);
  Outline(cr, 4);
  RoundedRect(cr, -17, -16, 34, 14, 3);
  SetColor(cr, kGold);
  cairo_fill_preserve(cr);
  Outline(cr, 4);
  RoundedRect(cr, -19, -2, 38, 44, 6);
  cairo_pattern_t* p = cairo_pattern_create_linear(-19, 0, 19, 0);
  AddStop(p, 0, Hex(0x6B3FD6));
  AddStop(p, 0.4, Hex(0xB07CFF));
  AddStop(p, 1, Hex(0x6B3FD6));
  FillOutlined(cr, p, 4);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
}

void GlamVarnish(cairo_t* cr) {
  cairo_save(cr);
  cairo_translate(cr, 50, 50);
  RoundedRect(cr, -10, -44, 20, 34, 5);
  SetColor(cr, kInkLine);
  cairo_fill(cr);
  // The bottle starts at y = -12, two units above the end of the cap, and is painted over it so no
  // gap shows.
  cairo_move_to(cr, -16, -12);
  cairo_line_to(cr, 16, -12);
  cairo_curve_to(cr, 34, -4, 36, 40, 20, 42);
  cairo_line_to(cr, -20, 42);
  cairo_curve_to(cr, -36, 40, -34, -4, -16, -12);
  cairo_close_path(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, -12, 0, 42);
  AddStop(p, 0, Hex(0xFF85AE));
  AddStop(p, 1, kPinkDark);
  FillOutlined(cr, p, 4);
  cairo_pattern_destroy(p);
  cairo_move_to(cr, -18, 0);
  cairo_curve_to(cr, -24, 10, -24, 22, -20, 30);
  SetColor(cr, Hex(0xFFFFFF), 0.75);
  cairo_set_line_width(cr, 5);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void GlamDryer(cairo_t* cr) {
  cairo_save(cr);
  cairo_translate(cr, 50, 50);
  // Handle, then the body with its nozzle to the right.
  cairo_move_to(cr, -14, 0);
  cairo_line_to(cr, -22, 42);
  cairo_line_to(cr, -6, 44);
  cairo_line_to(cr, 2, 4);
  cairo_close_path(cr);
  SetColor(cr, kTealDark);
  cairo_fill_preserve(cr);
  Outline(cr, 4);
  cairo_move_to(cr, -10, -36);
  cairo_line_to(cr, 34, -22);
  cairo_line_to(cr, 34, 2);
  cairo_line_to(cr, -10, 14);
  cairo_arc_negative(cr, -10, -11, 25, kPi / 2, -kPi / 2);
  cairo_close_path(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, -36, 0, 14);
  AddStop(p, 0, Hex(0x6FE0D4));
  AddStop(p, 1, kTeal);
  FillOutlined(cr, p, 4);
  cairo_pattern_destroy(p);
  cairo_arc(cr, -12, -11, 11, 0, 2 * kPi);
  SetColor(cr, Hex(0xFFFFFF));
  cairo_fill_preserve(cr);
  Outline(cr, 3.5);
  for (int k = 0; k < 3; ++k) {
    // Starts are 8 apart and ends 10 apart, so the three lines of air spread as they leave the
    // nozzle.
    cairo_move_to(cr, 40, -18 + k * 8);
    cairo_line_to(cr, 48, -20 + k * 10);
  }
  Outline(cr, 3);
  cairo_restore(cr);
}

void GlamComb(cairo_t* cr) {
  cairo_save(cr);
  cairo_translate(cr, 50, 50);
  cairo_rotate(cr, -0.5);
  RoundedRect(cr, -40, -18, 80, 16, 6);
  // Teeth 5 wide at a pitch of 8.6 end at x = 37.8, within the back's 40. They overlap the back by
  // 4 units, and since the rectangles wind the same way the shared area stays filled.
  for (int k = 0; k < 9; ++k) RoundedRect(cr, -36 + k * 8.6, -6, 5, 24, 2.5);
  SetColor(cr, kGold);
  cairo_fill_preserve(cr);
  Outline(cr, 3.5);
  cairo_restore(cr);
}

}  // namespace inkgen
