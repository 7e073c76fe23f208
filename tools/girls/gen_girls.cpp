// Draws the three girls of the studio, seen from behind from head to knees, and writes beside
// each picture the geometry the studio needs (see tools/README.md).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "tools/common/Gen.h"
#include "tools/common/Outline.h"

using namespace inkgen;

namespace {

// Every coordinate below is in pixels of this picture. Both sizes divide evenly by kMaskScale, so
// the shading masks come out at exactly 275 by 525 and line up when scaled back.
constexpr int kW = 1100, kH = 2100;
// The vertical axis the figure is mirrored about: a left-side x becomes 2 * CX - x, so 490 pairs
// with 610.
constexpr double CX = kW / 2.0;

// The value also seeds the random strands in DrawHair, so reordering these names changes the drawn
// hair. DrawHair tests Bun and Puff and draws anything else as a bob.
enum class Hair { Bun, Puff, Bob };
enum class Outfit { BandeauShorts, LowBackDress, CropLeggings };

// The colours and choices that set one girl apart from the others; the body itself is shared.
// LookOf has to assign every field in each branch, since garmentTop and the two enums have no
// default value.
struct Look {
  Rgb skin, skinShade, skinLight;
  Rgb hair, hairLight, hairDark;
  Hair hairStyle;
  Outfit outfit;
  // The accessories borrow these too: the scrunchie and hair clip take cloth, the dress's bow and
  // the puff's headband take cloth2.
  Rgb cloth, clothDark, cloth2, cloth2Dark;
  double garmentTop;  // where the bare back ends (picture pixels)
};

using PathFn = std::function<void(cairo_t*)>;

// ---- body parts as paths (left half mirrored where the body is symmetric) ------------------

std::vector<Vec> MirrorJoin(const std::vector<Vec>& left) {
  // The mirrored points are appended in reverse order, so the list carries on round the figure
  // instead of jumping back to its start. A left side running from (490, 330) to (540, 1492)
  // continues at (560, 1492) and ends at (610, 330).
  std::vector<Vec> out = left;
  for (auto it = left.rbegin(); it != left.rend(); ++it) out.push_back({2 * CX - it->x, it->y});
  return out;
}

void TorsoPath(cairo_t* cr) {
  // From the left side of the neck round the left shoulder and hip to the crotch, mirrored.
  std::vector<Vec> left{{490, 330},  {486, 400},  {476, 452},  {436, 484},  {360, 510},
                        {290, 536},  {258, 570},  {266, 660},  {284, 740},  {304, 830},
                        {346, 950},  {364, 1030}, {340, 1120}, {306, 1220}, {302, 1320},
                        {326, 1420}, {400, 1470}, {500, 1490}, {540, 1492}};
  SmoothClosed(cr, MirrorJoin(left), 0.9);
}

// Side -1 takes the points as written and side 1 mirrors them, so 316 becomes 784. The leg runs to
// y 2110, ten pixels below the canvas, which keeps its closing edge out of the picture.
void LegPath(cairo_t* cr, int side) {
  double s = side;
  auto X = [&](double x) { return side < 0 ? x : 2 * CX - x; };
  (void)s;
  std::vector<Vec> pts{{X(316), 1300}, {X(322), 1480}, {X(344), 1700}, {X(372), 1900},
                       {X(392), 2110}, {X(506), 2110}, {X(508), 1900}, {X(520), 1700},
                       {X(538), 1520}, {X(548), 1440}, {X(480), 1380}};
  SmoothClosed(cr, pts, 0.9);
}

// Takes the same side convention as LegPath. The points go over the shoulder, down the outer edge,
// round the hand and back up the inner edge.
void ArmPath(cairo_t* cr, int side) {
  auto X = [&](double x) { return side < 0 ? x : 2 * CX - x; };
  std::vector<Vec> pts{{X(300), 584},  {X(254), 556},  {X(210), 578},  {X(184), 640},
                       {X(176), 710},  {X(172), 820},  {X(180), 990},  {X(194), 1160},
                       {X(210), 1310}, {X(198), 1380}, {X(204), 1460}, {X(236), 1500},
                       {X(274), 1488}, {X(296), 1420}, {X(290), 1330}, {X(272), 1170},
                       {X(262), 1000}, {X(266), 860},  {X(276), 720},  {X(296), 640}};
  SmoothClosed(cr, pts, 0.9);
}

void EarPath(cairo_t* cr, int side) {
  double x = side < 0 ? 420 : 680;
  cairo_save(cr);
  // The unit circle becomes an ellipse with radii 20 and 40. The centres 420 and 680 both lie 130
  // from CX.
  cairo_translate(cr, x, 268);
  cairo_scale(cr, 20, 40);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  // Cairo keeps path points as already transformed, so dropping the scale here leaves the ellipse
  // intact while a later stroke gets an even line width instead of a stretched one.
  cairo_restore(cr);
}

// Only gathers the five outlines into one path; the caller decides how to paint them. DrawBody
// strokes them together before any skin is filled.
void SkinPath(cairo_t* cr) {
  TorsoPath(cr);
  ArmPath(cr, -1);
  ArmPath(cr, 1);
  LegPath(cr, -1);
  LegPath(cr, 1);
}

// ---- soft shading ---------------------------------------------------------------------------

// Soft shading is drawn into a quarter-size mask, blurred there and scaled back up: it is all
// smooth gradients, and the small mask keeps the build quick.
constexpr int kMaskScale = 4;

// With fillShape set, shape only has to lay down a path and the fill happens here; otherwise shape
// must do its own stroking or filling. The caller owns the returned surface and has to destroy it.
cairo_surface_t* SoftMask(const PathFn& shape, int blur, bool fillShape) {
  cairo_surface_t* m =
      cairo_image_surface_create(CAIRO_FORMAT_A8, kW / kMaskScale, kH / kMaskScale);
  cairo_t* mc = cairo_create(m);
  // Lets shapes keep using picture coordinates. Line widths shrink as well: a 14 pixel stroke is
  // 3.5 pixels wide in the mask.
  cairo_scale(mc, 1.0 / kMaskScale, 1.0 / kMaskScale);
  cairo_set_source_rgba(mc, 0, 0, 0, 1);
  shape(mc);
  if (fillShape) cairo_fill(mc);
  cairo_destroy(mc);
  // The blur is given in picture pixels and divided down, so 36 becomes 9. Integer division would
  // turn anything below 4 into 0, hence the floor of 1.
  Blur(m, std::max(1, blur / kMaskScale));
  return m;
}

void PaintMask(cairo_t* cr, cairo_surface_t* m) {
  cairo_pattern_t* p = cairo_pattern_create_for_surface(m);
  cairo_matrix_t mat;
  // A pattern matrix maps from the picture to the pattern, so a scale of 1/4 enlarges the mask:
  // picture x 400 reads mask x 100.
  cairo_matrix_init_scale(&mat, 1.0 / kMaskScale, 1.0 / kMaskScale);
  cairo_pattern_set_matrix(p, &mat);
  cairo_pattern_set_filter(p, CAIRO_FILTER_BILINEAR);
  // Lays down the current source colour wherever the mask has coverage, so callers set the colour
  // and the clip first.
  cairo_mask(cr, p);
  cairo_pattern_destroy(p);
}

// Paints colour through a blurred copy of shape, clipped to clip.
void Soft(cairo_t* cr, const PathFn& clip, const PathFn& shape, int blur, Rgb color, double alpha) {
  // No fill is requested here, so shape has to paint itself. A lambda that only builds a path
  // would leave the mask empty and the call would show nothing.
  cairo_surface_t* m = SoftMask(shape, blur, false);
  cairo_save(cr);
  clip(cr);
  // The blurred mask spreads past the shape, and the clip stops it at the body part or garment.
  // Clipping also uses up the path, which matters because cairo_save does not store the current
  // path.
  cairo_clip(cr);
  SetColor(cr, color, alpha);
  PaintMask(cr, m);
  cairo_restore(cr);
  cairo_surface_destroy(m);
}

// Darkens the inside of a shape near its edge, so it reads round.
void RimShade(cairo_t* cr, const PathFn& path, int blur, Rgb color, double alpha) {
  // Here the path is filled by SoftMask, so path must only build the outline. The same function
  // serves as the clip further down.
  cairo_surface_t* m = SoftMask(path, blur, true);
  // Invert the blurred coverage: edges become strong, the middle clear.
  cairo_surface_flush(m);
  // The bytes are edited directly, which is why the surface is flushed before and marked dirty
  // after; otherwise cairo could work from stale content.
  uint8_t* d = cairo_image_surface_get_data(m);
  // Rows have to be stepped by the stride, because cairo pads them: 275 one-byte pixels do not
  // fill a whole number of four-byte words.
  int stride = cairo_image_surface_get_stride(m);
  int w = cairo_image_surface_get_width(m), h = cairo_image_surface_get_height(m);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) d[y * stride + x] = uint8_t(255 - d[y * stride + x]);
  // Deep inside the shape coverage 255 has become 0, and along a straight edge about 128 has
  // become 127, so the rim gets roughly half of alpha. Outside it is 255, which the clip below
  // must cut away.
  cairo_surface_mark_dirty(m);
  cairo_save(cr);
  path(cr);
  cairo_clip(cr);
  SetColor(cr, color, alpha);
  PaintMask(cr, m);
  cairo_restore(cr);
  cairo_surface_destroy(m);
}

// The line is centred on the outline, so half its width falls outside the fill. Line width and
// round joins stay set on the context afterwards.
void FillStroke(cairo_t* cr, const PathFn& path, Rgb fill, Rgb line, double width) {
  path(cr);
  SetColor(cr, fill);
  // Keeps the path alive so the stroke can reuse it; a plain fill would clear it.
  cairo_fill_preserve(cr);
  SetColor(cr, line);
  cairo_set_line_width(cr, width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// ---- the body ---------------------------------------------------------------------------------

void DrawBody(cairo_t* cr, const Look& L) {
  Rgb line = Shade(L.skinShade, 0.8);
  // The outline of the whole skin first, so overlapping parts leave no seams inside.
  SkinPath(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  SetColor(cr, line);
  // Half of these 6 pixels lie inside the skin and are covered by the fills that follow, leaving a
  // 3 pixel contour. Lines where limbs cross the torso are covered the same way.
  cairo_set_line_width(cr, 6);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  // In these loops s is -1 for the left side and 1 for the right. The legs go down before the
  // torso so that its fill hides their upper ends.
  for (int s = -1; s <= 1; s += 2) {
    LegPath(cr, s);
    SetColor(cr, L.skin);
    cairo_fill(cr);
    RimShade(
        cr, [&](cairo_t* c) { LegPath(c, s); }, 26, L.skinShade, 0.85);
  }
  TorsoPath(cr);
  SetColor(cr, L.skin);
  cairo_fill(cr);
  // The rim has to follow the fill, which would otherwise paint over it, and precede the relief,
  // which is laid on top of the shaded skin.
  RimShade(cr, TorsoPath, 36, L.skinShade, 0.9);

  // The back's relief: spine groove, shoulder blades, the small of the back.
  Soft(
      cr, TorsoPath,
      [](cairo_t* c) {
        c = c;
        cairo_move_to(c, CX, 500);
        cairo_curve_to(c, CX, 700, CX - 2, 900, CX, 1160);
        cairo_set_line_width(c, 14);
        cairo_stroke(c);
      },
      12, L.skinShade, 0.55);
  for (int s = -1; s <= 1; s += 2) {
    Soft(
        cr, TorsoPath,
        [s](cairo_t* c) {
          // Gives the same mirroring as the side test in LegPath, in one formula: x 330 stays 330
          // for s = -1 and becomes 770 for s = 1.
          auto X = [s](double x) { return CX + s * (CX - x); };
          cairo_move_to(c, X(330), 600);
          cairo_curve_to(c, X(360), 720, X(420), 800, X(468), 820);
          cairo_set_line_width(c, 12);
          cairo_stroke(c);
        },
        16, L.skinShade, 0.5);
    Soft(
        cr, TorsoPath,
        [s](cairo_t* c) {
          auto X = [s](double x) { return CX + s * (CX - x); };
          cairo_save(c);
          cairo_translate(c, X(400), 640);
          cairo_scale(c, 70, 90);
          cairo_arc(c, 0, 0, 1, 0, 2 * kPi);
          cairo_restore(c);
          cairo_fill(c);
        },
        40, L.skinLight, 0.45);
    // Dimples above the hips.
    Soft(
        cr, TorsoPath,
        [s](cairo_t* c) {
          cairo_arc(c, CX + s * 60, 1150, 9, 0, 2 * kPi);
          cairo_fill(c);
        },
        8, L.skinShade, 0.5);
  }
  // Arms in front of the torso's sides.
  for (int s = -1; s <= 1; s += 2) {
    PathFn arm = [s](cairo_t* c) { ArmPath(c, s); };
    arm(cr);
    SetColor(cr, L.skin);
    cairo_fill(cr);
    // Shaded one arm at a time, after its own fill, so the arm's dark rim stands out where it
    // overlaps the torso.
    RimShade(cr, arm, 22, L.skinShade, 0.9);
    // The deltoid's lower edge and the arm's inside line against the back.
    Soft(
        cr, arm,
        [s](cairo_t* c) {
          auto X = [s](double x) { return CX + s * (CX - x); };
          cairo_move_to(c, X(296), 600);
          cairo_curve_to(c, X(282), 700, X(270), 820, X(266), 900);
          cairo_set_line_width(c, 8);
          cairo_stroke(c);
        },
        6, Shade(L.skinShade, 0.9), 0.7);
    Soft(
        cr, arm,
        [s](cairo_t* c) {
          auto X = [s](double x) { return CX + s * (CX - x); };
          cairo_save(c);
          cairo_translate(c, X(222), 640);
          cairo_scale(c, 34, 60);
          cairo_arc(c, 0, 0, 1, 0, 2 * kPi);
          cairo_restore(c);
          cairo_fill(c);
        },
        24, L.skinLight, 0.6);
    // Elbow crease and the fingers' separations.
    Soft(
        cr, arm,
        [s](cairo_t* c) {
          auto X = [s](double x) { return CX + s * (CX - x); };
          cairo_move_to(c, X(196), 1000);
          cairo_curve_to(c, X(214), 1010, X(236), 1008, X(250), 996);
          cairo_set_line_width(c, 6);
          cairo_stroke(c);
        },
        6, L.skinShade, 0.6);
    for (int k = 0; k < 3; ++k) {
      // The three lines start at x 228, 246 and 264 on the left hand, mirrored to 872, 854 and 836
      // on the right. They are stroked directly on the picture, without a mask, so they stay
      // crisp.
      double x = CX + s * (CX - (228 + k * 18));
      cairo_move_to(cr, x, 1420);
      // The sign of s makes each line lean two pixels towards the middle of the picture on its way
      // down, on both hands.
      cairo_line_to(cr, x + s * -2, 1490);
      SetColor(cr, L.skinShade, 0.8);
      cairo_set_line_width(cr, 2.5);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_stroke(cr);
    }
  }
  // Where the arms meet the shoulders a soft shadow sits on the back.
  for (int s = -1; s <= 1; s += 2) {
    // Clipped to the torso but painted after the arms, so it also darkens the part of each arm
    // that lies over the torso.
    Soft(
        cr, TorsoPath,
        [s](cairo_t* c) {
          auto X = [s](double x) { return CX + s * (CX - x); };
          cairo_move_to(c, X(280), 600);
          cairo_curve_to(c, X(290), 680, X(296), 760, X(306), 860);
          cairo_set_line_width(c, 22);
          cairo_stroke(c);
        },
        16, L.skinShade, 0.6);
  }
}

// ---- clothes ---------------------------------------------------------------------------------

void DrawOutfit(cairo_t* cr, const Look& L) {
  PathFn body = [](cairo_t* c) { TorsoPath(c); };
  // The same value cuts the back outline in DrawGirl, so moving a garment through LookOf moves
  // both the drawing and the exported boundary.
  double top = L.garmentTop;
  if (L.outfit == Outfit::BandeauShorts) {
    // A bandeau across the back below the shoulder blades.
    PathFn band = [top](cairo_t* c) {
      cairo_move_to(c, 0, top);
      // The control points sit 12 lower than the ends, which makes the edge sag by three quarters
      // of that: 9 pixels at the middle, so a top of 890 reaches 899.
      cairo_curve_to(c, 300, top + 12, 800, top + 12, kW, top);
      cairo_line_to(c, kW, top + 110);
      cairo_curve_to(c, 800, top + 124, 300, top + 124, 0, top + 110);
      cairo_close_path(c);
    };
    cairo_save(cr);
    TorsoPath(cr);
    // The band is drawn right across the canvas and this clip trims it to the torso, so its ends
    // follow the sides of the body without any matching points.
    cairo_clip(cr);
    FillStroke(cr, band, L.cloth, L.clothDark, 3);
    Soft(
        cr, band, [](cairo_t* c) { TorsoPath(c); }, 1, L.cloth, 0);
    RimShade(cr, band, 18, L.clothDark, 0.5);
    // Gathered folds.
    for (int k = -5; k <= 5; ++k) {
      // Eleven folds, 42 pixels apart, from x 340 to x 760 and centred on the spine.
      double x = CX + k * 42;
      cairo_move_to(cr, x, top + 16);
      cairo_curve_to(cr, x + 6, top + 50, x - 6, top + 80, x, top + 104);
      SetColor(cr, L.clothDark, 0.35);
      cairo_set_line_width(cr, 3);
      cairo_stroke(cr);
    }
    cairo_restore(cr);
    // Denim shorts: waistband, back pockets, seams.
    PathFn shorts = [](cairo_t* c) {
      std::vector<Vec> left{{350, 1090}, {330, 1200}, {312, 1320}, {316, 1420},
                            {330, 1500}, {520, 1540}, {546, 1470}, {550, 1466}};
      SmoothClosed(c, MirrorJoin(left), 0.6);
    };
    FillStroke(cr, shorts, L.cloth2, L.cloth2Dark, 3);
    RimShade(cr, shorts, 24, L.cloth2Dark, 0.7);
    cairo_save(cr);
    shorts(cr);
    // Everything up to the matching restore is trimmed to the shorts, including the waist seam,
    // pockets and hem threads.
    cairo_clip(cr);
    SetColor(cr, L.cloth2Dark);
    cairo_move_to(cr, 300, 1130);
    cairo_curve_to(cr, 450, 1150, 650, 1150, 800, 1130);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    for (int s = -1; s <= 1; s += 2) {
      // The pockets are centred at x 440 and 660 and are 140 wide, so they cover 370 to 510 and
      // 590 to 730.
      double px = CX + s * 110;
      RoundedRect(cr, px - 70, 1200, 140, 150, 24);
      SetColor(cr, Shade(L.cloth2, 0.9));
      cairo_fill_preserve(cr);
      SetColor(cr, L.cloth2Dark);
      cairo_set_dash(cr, (const double[]){10, 7}, 2, 0);
      cairo_set_line_width(cr, 3);
      cairo_stroke(cr);
      // The dash stays on the context until it is reset; without this the middle seam and the hem
      // would come out dashed as well.
      cairo_set_dash(cr, nullptr, 0, 0);
      cairo_rectangle(cr, CX + s * 200 - 8, 1098, 16, 48);
      SetColor(cr, Shade(L.cloth2, 1.1));
      cairo_fill(cr);
    }
    cairo_move_to(cr, CX, 1150);
    cairo_line_to(cr, CX, 1480);
    SetColor(cr, L.cloth2Dark);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // Frayed hem.
    for (int k = 0; k < 60; ++k) {
      double x = 320 + k * 7.8;
      // Leaves the middle seam free: the threads at 546.2 and 554 are both closer than 6 to CX and
      // are skipped.
      if (std::abs(x - CX) < 6) continue;
      // The hem line is an arch turned downwards: y is 1510 at the middle and rises to 1480 at x
      // 320, which is 230 away from CX.
      double y = 1490 + 30 * std::pow(std::abs(x - CX) / 230.0, 2) * -1 + 20;
      cairo_move_to(cr, x, y - 10);
      // The remainder by 3 gives lower ends of 6, 9 and 12 below y, so the fringe looks uneven
      // without random numbers. All threads collect in one path that is stroked once after the
      // loop.
      cairo_line_to(cr, x + 1, y + 6 + (k % 3) * 3);
    }
    SetColor(cr, Shade(L.cloth2, 1.35));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_restore(cr);
  } else if (L.outfit == Outfit::LowBackDress) {
    // The neckline dips to top + 60 at the spine and climbs to top - 40 at the sides: 1050 and 950
    // for a top of 990. The skirt is not clipped to the body, so it can flare wider than the legs.
    PathFn dress = [top](cairo_t* c) {
      std::vector<Vec> left{{CX, top + 60}, {420, top + 10}, {340, top - 40},
                            {348, 1030},    {330, 1140},     {300, 1300},
                            {250, 1700},    {200, 2110},     {CX, 2110}};
      cairo_new_sub_path(c);
      std::vector<Vec> pts = left;
      // The first and last of the nine points lie on the axis, so only the seven between them are
      // mirrored. That gives 16 points with neither axis point doubled, which MirrorJoin would not
      // avoid.
      for (int i = int(left.size()) - 2; i >= 1; --i)
        pts.push_back({2 * CX - left[i].x, left[i].y});
      SmoothClosed(c, pts, 0.7);
    };
    FillStroke(cr, dress, L.cloth, L.clothDark, 3);
    RimShade(cr, dress, 40, L.clothDark, 0.8);
    // Soft folds falling from the hips.
    for (int k = -4; k <= 4; ++k) {
      // Folds start 50 apart at the hips and end 80 apart at the hem, so they fan out with the
      // skirt. The outermost run from x 350 to 230 and from 750 to 870.
      double x0 = CX + k * 50, x1 = CX + k * 80;
      Soft(
          cr, dress,
          [=](cairo_t* c) {
            // Outer folds begin lower: 1180 at the middle, 1340 for k = 4 or -4.
            cairo_move_to(c, x0, 1180 + std::abs(k) * 40);
            cairo_curve_to(c, x0, 1500, x1, 1800, x1, 2110);
            // Odd folds are narrow and dark, even ones wide and light. A negative odd k leaves a
            // remainder of -1, which still counts as true, so both sides match.
            cairo_set_line_width(c, k % 2 ? 16 : 26);
            cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(c);
          },
          14, k % 2 ? L.clothDark : Shade(L.cloth, 1.25), 0.5);
    }
    // A bow at the small of the back.
    cairo_save(cr);
    // Moves the origin to the knot, so one set of numbers, multiplied by s, draws the loop and
    // ribbon on either side.
    cairo_translate(cr, CX, top + 80);
    SetColor(cr, L.cloth2);
    for (int s = -1; s <= 1; s += 2) {
      cairo_move_to(cr, 0, 0);
      cairo_curve_to(cr, s * 40, -50, s * 90, -40, s * 80, 0);
      cairo_curve_to(cr, s * 90, 40, s * 40, 50, 0, 0);
      cairo_fill(cr);
      cairo_move_to(cr, s * 6, 10);
      cairo_curve_to(cr, s * 20, 60, s * 30, 110, s * 50, 160);
      cairo_line_to(cr, s * 24, 160);
      cairo_curve_to(cr, s * 14, 110, s * 4, 60, s * 0, 14);
      cairo_fill(cr);
    }
    // The knot goes on last to cover the point where both loops and ribbons meet.
    SetColor(cr, L.cloth2Dark);
    cairo_arc(cr, 0, 0, 18, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_restore(cr);
  } else {
    // Crop top band and leggings.
    PathFn band = [top](cairo_t* c) { cairo_rectangle(c, 0, top, kW, 100); };
    cairo_save(cr);
    TorsoPath(cr);
    cairo_clip(cr);
    FillStroke(cr, band, L.cloth, L.clothDark, 3);
    RimShade(cr, band, 14, L.clothDark, 0.4);
    SetColor(cr, Shade(L.cloth, 1.3));
    cairo_rectangle(cr, 0, top + 72, kW, 8);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_save(cr);
    // The leggings reuse the torso and leg outlines, and this clip keeps them below the waist at y
    // 1080. Its height runs past the canvas, which does no harm.
    cairo_rectangle(cr, 0, 1080, kW, kH);
    cairo_clip(cr);
    // All three parts are filled before any shading starts; shading inside this loop would be
    // covered by the next fill.
    for (PathFn part : {PathFn(TorsoPath), PathFn([](cairo_t* c) { LegPath(c, -1); }),
                        PathFn([](cairo_t* c) { LegPath(c, 1); })}) {
      part(cr);
      SetColor(cr, L.cloth2);
      cairo_fill(cr);
    }
    for (int s = -1; s <= 1; s += 2) {
      RimShade(
          cr, [s](cairo_t* c) { LegPath(c, s); }, 30, L.cloth2Dark, 0.9);
      Soft(
          cr, [s](cairo_t* c) { LegPath(c, s); },
          [s](cairo_t* c) {
            double x = CX + s * 110;
            cairo_move_to(c, x, 1360);
            cairo_curve_to(c, x, 1600, x + s * 10, 1900, x + s * 14, 2110);
            cairo_set_line_width(c, 24);
            cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(c);
          },
          22, Shade(L.cloth2, 1.5), 0.45);
    }
    RimShade(cr, TorsoPath, 30, L.cloth2Dark, 0.6);
    // Waistband.
    cairo_new_path(cr);
    // A second clip can only narrow the first, so from here painting is limited to the torso below
    // y 1080 and the waistband follows the hips.
    TorsoPath(cr);
    cairo_clip(cr);
    cairo_rectangle(cr, 0, 1080, kW, 40);
    SetColor(cr, L.cloth);
    cairo_fill(cr);
    // Overlaps the last 4 pixels of the band, which ends at 1120, and goes one pixel past it, so
    // no gap shows between the band and its dark edge.
    cairo_rectangle(cr, 0, 1116, kW, 5);
    SetColor(cr, L.clothDark);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  (void)body;
}

// ---- head and hair ---------------------------------------------------------------------------

// Fine strands following a field of curves from (x0, y0) towards a focus point.
void Strands(cairo_t* cr, const PathFn& clip, Vec focus0, const std::vector<Vec>& starts, Rgb color,
             double alpha, double width, double spread = 0.3) {
  cairo_save(cr);
  clip(cr);
  cairo_clip(cr);
  SetColor(cr, color, alpha);
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (Vec s : starts) {
    // Each strand ends near the focus, spread by its distance from the middle.
    Vec focus{focus0.x + (s.x - focus0.x) * spread, focus0.y};
    // Pushes the midpoint outwards so the strand bows. With a start at x 400, a focus0 at 550 and
    // a spread of 0.25, the strand ends at 512.5 and its midpoint moves from 456.25 to about
    // 439.4.
    Vec mid = Lerp(s, focus, 0.5) + Vec{(s.x - focus.x) * 0.15, 0};
    cairo_move_to(cr, s.x, s.y);
    cairo_curve_to(cr, mid.x, mid.y, Lerp(mid, focus, 0.6).x, Lerp(mid, focus, 0.6).y, focus.x,
                   focus.y);
  }
  // The strands form one path and are stroked together, so where they cross the colour does not
  // build up as it would with separate translucent strokes.
  cairo_stroke(cr);
  cairo_restore(cr);
}

void DrawHair(cairo_t* cr, const Look& L) {
  Rgb line = Shade(L.hairDark, 0.8);
  // A fixed seed per style, 17, 18 or 19, keeps the hair the same from run to run. Adding or
  // removing a draw shifts the numbers that later draws receive.
  Rng rng(uint64_t(L.hairStyle) + 17);
  if (L.hairStyle == Hair::Bun) {
    PathFn head = [](cairo_t* c) {
      SmoothClosed(c, {{CX, 76},
                       {664, 108},
                       {690, 230},
                       {676, 320},
                       {630, 380},
                       {CX, 398},
                       {470, 380},
                       {424, 320},
                       {410, 230},
                       {436, 108}});
    };
    FillStroke(cr, head, L.hair, line, 3);
    std::vector<Vec> starts;
    for (int i = 0; i < 70; ++i) {
      // Dividing by 69 rather than 70 makes the last strand land exactly on t = 1, so the row runs
      // evenly from about x 402 through 550 to 698.
      double t = i / 69.0;
      // Along the hairline: up the left side, across the nape, up the right side.
      double a = kPi * (0.05 + 0.9 * t);
      starts.push_back({CX - 150 * std::cos(a), 250 + 150 * std::sin(a) + rng.Range(-6, 6)});
    }
    Strands(cr, head, {CX, 140}, starts, L.hairDark, 0.35, 2.4, 0.25);
    // Picks strands 30 to 59, from near the middle to the right, on the same side as the highlight
    // below. The offsets need at least 40 starts, so keep them in step with the loop count.
    Strands(cr, head, {CX + 10, 140}, std::vector<Vec>(starts.begin() + 30, starts.end() - 10),
            L.hairLight, 0.35, 1.8, 0.25);
    RimShade(cr, head, 24, L.hairDark, 0.6);
    Soft(
        cr, head,
        [](cairo_t* c) {
          cairo_arc(c, 600, 170, 50, 0, 2 * kPi);
          cairo_fill(c);
        },
        30, L.hairLight, 0.5);
    // The bun on top, wound in a spiral.
    PathFn bun = [](cairo_t* c) { cairo_arc(c, CX, 86, 72, 0, 2 * kPi); };
    FillStroke(cr, bun, L.hair, line, 3);
    cairo_save(cr);
    bun(cr);
    cairo_clip(cr);
    for (int k = 0; k < 9; ++k) {
      cairo_new_sub_path(cr);
      // Each arc is 3 radians long, starts 0.7 further round and lies 7.8 further out than the one
      // before, which reads as a winding. The last radius, 72.4, and the shifted centre overrun
      // the bun, so the clip is needed.
      cairo_arc(cr, CX + 6, 82, 10 + k * 7.8, -0.4 + k * 0.7, 2.6 + k * 0.7);
      SetColor(cr, k % 2 ? L.hairLight : L.hairDark, 0.6);
      cairo_set_line_width(cr, 3);
      cairo_stroke(cr);
    }
    cairo_restore(cr);
    RimShade(cr, bun, 16, L.hairDark, 0.6);
    // Scrunchie.
    cairo_save(cr);
    // Sits over the lower edge of the bun, which ends at y 158, and hides where it meets the head.
    cairo_translate(cr, CX, 148);
    cairo_scale(cr, 58, 16);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    SetColor(cr, L.cloth);
    cairo_fill(cr);
    // A few loose wisps at the nape.
    for (int k = 0; k < 3; ++k) {
      // The wisps start at y 392, just inside the lower edge of the hair, and hang to 424. They
      // are drawn after the clip is gone, or their free ends would be cut off.
      double x = 510 + k * 40;
      cairo_move_to(cr, x, 392);
      cairo_curve_to(cr, x - 6, 406, x + 6, 414, x - 2, 424);
    }
    SetColor(cr, L.hair, 0.8);
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
  } else if (L.hairStyle == Hair::Puff) {
    PathFn head = [](cairo_t* c) {
      SmoothClosed(c, {{CX, 84},
                       {676, 116},
                       {696, 240},
                       {656, 350},
                       {604, 388},
                       {CX, 396},
                       {496, 388},
                       {444, 350},
                       {404, 240},
                       {424, 116}});
    };
    FillStroke(cr, head, L.hair, line, 3);
    // Tight curls: small arcs scattered over the hair.
    auto curls = [&](const PathFn& clip, double cx, double cy, double rx, double ry, int n) {
      cairo_save(cr);
      clip(cr);
      cairo_clip(cr);
      cairo_set_line_width(cr, 2.4);
      for (int i = 0; i < n; ++i) {
        // The square root spreads the curls evenly over the area; a plain uniform radius would
        // crowd the centre. A draw of 0.25 gives half the radius, and that inner half holds a
        // quarter of the area.
        double a = rng.Range(0, 2 * kPi), r = std::sqrt(rng.Uniform());
        double x = cx + std::cos(a) * rx * r, y = cy + std::sin(a) * ry * r;
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y, rng.Range(5, 10), rng.Range(0, kPi), rng.Range(kPi, 2.4 * kPi));
        // Every third curl is light, which makes 234 of the 700 on the head.
        SetColor(cr, i % 3 ? L.hairDark : L.hairLight, 0.55);
        cairo_stroke(cr);
      }
      cairo_restore(cr);
    };
    curls(head, CX, 240, 150, 160, 700);
    // Comes before the puff is filled, so the puff covers this shading where it overlaps the head.
    RimShade(cr, head, 20, L.hairDark, 0.5);
    // The puff: a big round cloud of curls with a bumpy edge.
    PathFn puff = [](cairo_t* c) {
      std::vector<Vec> pts;
      for (int i = 0; i < 28; ++i) {
        // Radii alternate between 108 and 100 to make the bumps. The number of points has to stay
        // even, or two equal radii would meet where the loop closes.
        double a = 2 * kPi * i / 28;
        double r = (i % 2 ? 100 : 108);
        pts.push_back({CX + r * std::cos(a), 100 + r * 0.86 * std::sin(a)});
      }
      SmoothClosed(c, pts);
    };
    FillStroke(cr, puff, L.hair, line, 3);
    curls(puff, CX, 100, 106, 92, 600);
    RimShade(cr, puff, 22, L.hairDark, 0.55);
    Soft(
        cr, puff,
        [](cairo_t* c) {
          cairo_arc(c, 590, 60, 50, 0, 2 * kPi);
          cairo_fill(c);
        },
        36, L.hairLight, 0.45);
    // Headband tying the puff.
    cairo_save(cr);
    cairo_translate(cr, CX, 168);
    cairo_scale(cr, 104, 22);
    // With y pointing down, angles between 0 and pi are the lower half of the ellipse, so the band
    // curves under the puff. The scale is undone before the stroke to keep the band 22 wide all
    // along.
    cairo_arc(cr, 0, 0, 1, kPi * 0.05, kPi * 0.95);
    cairo_restore(cr);
    SetColor(cr, L.cloth2);
    cairo_set_line_width(cr, 22);
    cairo_stroke(cr);
  } else {
    // A sleek bob cut just below the ears.
    PathFn bob = [](cairo_t* c) {
      SmoothClosed(c,
                   {{CX, 70},
                    {650, 92},
                    {700, 170},
                    {712, 300},
                    {716, 410},
                    {690, 444},
                    {CX, 456},
                    {410, 444},
                    {384, 410},
                    {388, 300},
                    {400, 170},
                    {450, 92}},
                   1.0);
    };
    FillStroke(cr, bob, L.hair, line, 3);
    std::vector<Vec> starts;
    // The strands start along the cut edge, from x 392 to about 711, and run up to the crown; the
    // small random shift keeps the ends from forming a ruler line.
    for (int i = 0; i < 60; ++i) starts.push_back({392 + i * 5.4, 446 + rng.Range(-4, 4)});
    Strands(cr, bob, {CX, 70}, starts, L.hairDark, 0.4, 2.4, 0.45);
    // Takes strands 24 to 49, about x 522 to 657, so the loop above must make at least 50.
    Strands(cr, bob, {CX - 20, 70}, std::vector<Vec>(starts.begin() + 24, starts.begin() + 50),
            L.hairLight, 0.5, 2.0, 0.45);
    RimShade(cr, bob, 26, L.hairDark, 0.65);
    Soft(
        cr, bob,
        [](cairo_t* c) {
          cairo_new_sub_path(c);
          // With y pointing down, these angles trace the upper part of the circle: a band of gloss
          // across the head that peaks at y 160.
          cairo_arc(c, CX, 330, 170, kPi * 1.15, kPi * 1.85);
          cairo_set_line_width(c, 26);
          cairo_stroke(c);
        },
        18, L.hairLight, 0.55);
    // Hair clip.
    cairo_save(cr);
    cairo_translate(cr, 640, 200);
    cairo_rotate(cr, 0.5);
    // Centred on the origin, so the rotation tilts the clip about its own middle at (640, 200).
    RoundedRect(cr, -40, -10, 80, 20, 10);
    cairo_restore(cr);
    SetColor(cr, L.cloth);
    cairo_fill(cr);
  }
}

// Any index other than 0 or 1 gets the third look, so a further girl needs a branch here as well
// as a wider check and loop in Run.
Look LookOf(int i) {
  Look L;
  if (i == 0) {
    L.skin = Hex(0xF7D5C0), L.skinShade = Hex(0xE0A88E), L.skinLight = Hex(0xFFEDE2);
    L.hair = Hex(0x5A3422), L.hairLight = Hex(0x8C5A3C), L.hairDark = Hex(0x3A2016);
    L.hairStyle = Hair::Bun;
    L.outfit = Outfit::BandeauShorts;
    L.cloth = Hex(0xF05A78), L.clothDark = Hex(0xB8304F);
    L.cloth2 = Hex(0x4F78B0), L.cloth2Dark = Hex(0x2F4E7E);
    L.garmentTop = 890;
  } else if (i == 1) {
    L.skin = Hex(0x9A6444), L.skinShade = Hex(0x6E432B), L.skinLight = Hex(0xC08A66);
    L.hair = Hex(0x231A1C), L.hairLight = Hex(0x5A4540), L.hairDark = Hex(0x100B0C);
    L.hairStyle = Hair::Puff;
    L.outfit = Outfit::LowBackDress;
    L.cloth = Hex(0x1FA38C), L.clothDark = Hex(0x0E6A5A);
    L.cloth2 = Hex(0xF3C44F), L.cloth2Dark = Hex(0xC4932A);
    L.garmentTop = 990;
  } else {
    L.skin = Hex(0xE2B08A), L.skinShade = Hex(0xC08460), L.skinLight = Hex(0xF5D2B4);
    L.hair = Hex(0xE6BE6E), L.hairLight = Hex(0xFBE3A6), L.hairDark = Hex(0xB88A3E);
    L.hairStyle = Hair::Bob;
    L.outfit = Outfit::CropLeggings;
    L.cloth = Hex(0x9B74D6), L.clothDark = Hex(0x6B47A8);
    L.cloth2 = Hex(0x2E3047), L.cloth2Dark = Hex(0x171826);
    L.garmentTop = 880;
  }
  return L;
}

nlohmann::json PolygonJson(const std::vector<Vec>& poly) {
  nlohmann::json a = nlohmann::json::array();
  // Each point becomes a two-element array of whole pixels. An empty outline is written as an
  // empty array.
  for (Vec p : poly) a.push_back({std::lround(p.x), std::lround(p.y)});
  return a;
}

std::vector<Vec> TraceScaled(cairo_surface_t* s, int step, double tol) {
  // Tracing works on a coarser grid, one cell for each step pixels, to keep the contour cheap to
  // follow. The tolerance is given in picture pixels and converted to match: 6 with a step of 4 is
  // 1.5 cells.
  Mask m = MaskFromAlpha(s, 127, step);
  std::vector<Vec> poly = Simplify(TraceOuter(m), tol / step);
  for (Vec& p : poly)
    p = {std::clamp(p.x * step, 0.0, double(kW)), std::clamp(p.y * step, 0.0, double(kH))};
  // The points are back in picture pixels and held within the canvas, so rounding to the grid
  // cannot put a corner outside the picture.
  return poly;
}

// Paints from back to front on one picture, writes it, then exports the regions for the same pose.
// The numbers of the JSON regions are tied to the body and hair outlines above, so a change there
// has to be carried over here.
void DrawGirl(int index, const std::string& out) {
  Look L = LookOf(index);
  Image img(kW, kH);
  cairo_t* cr = img.cr();
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
  // The ears come first so that the hair, painted last, covers whatever part of them lies beneath
  // it.
  for (int s = -1; s <= 1; s += 2) {
    FillStroke(
        cr, [s](cairo_t* c) { EarPath(c, s); }, L.skin, Shade(L.skinShade, 0.8), 3);
  }
  DrawBody(cr, L);
  DrawOutfit(cr, L);
  // Soft shadow of the hair on the neck.
  Soft(
      cr, TorsoPath,
      [](cairo_t* c) {
        cairo_rectangle(c, 420, 330, 260, 90);
        cairo_fill(c);
      },
      20, L.skinShade, 0.7);
  DrawHair(cr, L);

  // The legs fade out below the knees.
  cairo_save(cr);
  cairo_pattern_t* fade = cairo_pattern_create_linear(0, kH - 190, 0, kH);
  cairo_pattern_add_color_stop_rgba(fade, 0, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(fade, 1, 0, 0, 0, 1);
  // This operator removes what is already drawn in proportion to the fade's alpha: nothing at y
  // 1910, half at 2005, everything at 2100. The restore below brings back normal painting.
  cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
  cairo_set_source(cr, fade);
  cairo_rectangle(cr, 0, kH - 190, kW, 190);
  cairo_fill(cr);
  cairo_pattern_destroy(fade);
  cairo_restore(cr);

  std::string base = out + "/TatooGirls/Girl-" + std::to_string(index);
  WritePng(img.surface(), base + ".png");

  // The bare back: torso minus the garment and the hair, for the stencil's boundary.
  Image back(kW, kH);
  cairo_t* bc = back.cr();
  cairo_set_source_rgba(bc, 0, 0, 0, 1);
  TorsoPath(bc);
  cairo_fill(bc);
  // Filling with this operator erases. The two rectangles remove everything from the garment down
  // and everything above y 470, leaving only the torso between them.
  cairo_set_operator(bc, CAIRO_OPERATOR_CLEAR);
  cairo_rectangle(bc, 0, L.garmentTop, kW, kH);
  cairo_rectangle(bc, 0, 0, kW, 470);
  cairo_fill(bc);

  // The bob hangs to about y 456, so its neck region starts at 452 and is 24 high. The other
  // styles leave the nape bare and get 76.
  const double neckTop = L.hairStyle == Hair::Bob ? 452 : 400;
  const double neckBottom = 476;
  // The shoulder-blade region: below it the torso narrows to the waist.
  const double backTop = 580, backBottom = std::min(L.garmentTop - 30, 850.0);
  nlohmann::json j;
  j["width"] = kW;
  j["height"] = kH;
  // The region is 460 wide and centred on the spine. The 850 limit decides its lower edge for all
  // three looks, giving a height of 270; a garmentTop below 880 would start to shorten it.
  j["upperBack"] = {
      {"x", 320}, {"y", int(backTop)}, {"w", kW - 640}, {"h", int(backBottom - backTop)}};
  j["neck"] = {{"x", 478}, {"y", int(neckTop)}, {"w", 144}, {"h", int(neckBottom - neckTop)}};
  // Traced from the finished picture, hair, clothes and fade included. The alpha cut of 127 ends
  // the outline about halfway down the fade, near y 2005. The back below uses a tighter tolerance
  // of 4.
  j["outline"] = PolygonJson(TraceScaled(img.surface(), 4, 6));
  j["backOutline"] = PolygonJson(TraceScaled(back.surface(), 4, 4));
  WriteJson(j, base + ".json");
}

}  // namespace

static int Run(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: %s OUT_DIR [INDEX]\n", argv[0]);
    return 2;
  }
  // An empty string stands for all three girls, whether the argument is left out or given as
  // empty. Bad arguments return 2 before anything is drawn.
  std::string only = argc == 3 ? argv[2] : "";
  if (!only.empty() && only != "0" && only != "1" && only != "2") {
    std::fprintf(stderr, "unknown girl: %s (0, 1 or 2)\n", only.c_str());
    return 2;
  }
  for (int i = 0; i < 3; ++i) {
    if (!only.empty() && std::to_string(i) != only) continue;
    DrawGirl(i, argv[1]);
  }
  return 0;
}

int main(int argc, char** argv) {
  return GeneratorMain(argc, argv, Run);
}
