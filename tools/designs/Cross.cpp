// Cross family: Latin, Celtic, Maltese, Orthodox and ornate crosses.
#include <cmath>
#include <vector>

#include "game/common/Catalogue.h"
#include "tools/designs/Designs.h"
#include "tools/designs/Ink.h"

namespace inkgen {
using namespace ink;
namespace {

// A Latin cross as a path: arms of width w, crossing at y = cy.
void LatinPath(cairo_t* cr, double cx, double top, double bottom, double cy, double span,
               double w) {
  // span runs from cx to the tip of an arm, so the crossbar is 2 * span long, while w is the full
  // thickness of both bars. With cy = 82 and w = 38, as in Simple, the bar covers y 63 to 101.
  // Nothing is painted here; the caller fills or strokes the path.
  double h = w / 2;
  PolyPath(cr, {{cx - h, top},
                {cx + h, top},
                {cx + h, cy - h},
                {cx + span, cy - h},
                {cx + span, cy + h},
                {cx + h, cy + h},
                {cx + h, bottom},
                {cx - h, bottom},
                {cx - h, cy + h},
                {cx - span, cy + h},
                {cx - span, cy - h},
                {cx - h, cy - h}});
}

void Simple(cairo_t* cr) {
  Ink(cr);
  LatinPath(cr, C, 12, 244, 82, 76, 38);
  cairo_fill(cr);
  // The second cross lies 12 inside the ends and 11 inside the sides of the first (38 / 2 - 16 /
  // 2). Stroking it, not filling it, leaves ink on both sides of a thin groove.
  Cut(cr);
  LatinPath(cr, C, 24, 232, 82, 64, 16);
  Stroke(cr, 3);
}

void Outline(cairo_t* cr) {
  Ink(cr);
  LatinPath(cr, C, 10, 246, 84, 80, 44);
  Stroke(cr, 6);
  LatinPath(cr, C, 26, 230, 84, 64, 14);
  cairo_fill(cr);
  for (Vec p : std::vector<Vec>{{C, 10}, {C - 80, 84}, {C + 80, 84}, {C, 246}})
    Dot(cr, p.x, p.y, 0);
}

void Celtic(cairo_t* cr) {
  Ink(cr);
  const double cy = 92;
  LatinPath(cr, C, 10, 248, cy, 88, 34);
  cairo_fill(cr);
  Ring(cr, C, cy, 50, 14);
  // Cut after both the cross and the wide ring are down, so the groove runs across the arms as
  // well.
  Cut(cr);
  Ring(cr, C, cy, 50, 4);
  // Knotwork: interlaced diagonal cuts in the arms.
  for (int arm = 0; arm < 4; ++arm) {
    double a = arm * kPi / 2;
    Vec d = Polar(1, a - kPi / 2), n = Perp(d);
    // Arm 0 points up and arm 2 down, where the upright is longer: there t goes from 24 to 122 for
    // eight cuts, on the other arms from 24 to 66 for four.
    double len = arm == 2 ? 140 : 76;
    for (double t = 24; t < len - 8; t += 14) {
      Vec p = Vec{C, cy} + d * t;
      Line(cr, p.x - n.x * 11, p.y - n.y * 11, p.x + n.x * 11 + d.x * 7, p.y + n.y * 11 + d.y * 7,
           2.6);
    }
  }
  Dot(cr, C, cy, 9);
  Ink(cr);
  Dot(cr, C, cy, 4);
}

void Maltese(cairo_t* cr) {
  Ink(cr);
  for (int i = 0; i < 4; ++i) {
    double a = -kPi / 2 + i * kPi / 2;
    Vec c{C, C};
    // The line between the tips l and r crosses the axis at 118 * cos(0.33), about 112, so m at 88
    // makes a notch about 24 deep.
    Vec l = c + Polar(118, a - 0.33), r = c + Polar(118, a + 0.33), m = c + Polar(88, a);
    PolyPath(cr, {c + Polar(8, a), l, m, r});
    cairo_fill(cr);
  }
  Cut(cr);
  for (int i = 0; i < 4; ++i) {
    double a = -kPi / 2 + i * kPi / 2;
    Vec c{C, C};
    PolyPath(cr, {c + Polar(26, a), c + Polar(104, a - 0.27), c + Polar(80, a),
                  c + Polar(104, a + 0.27)});
    Stroke(cr, 2.6);
  }
  // The arms start as points 8 from the centre, so this disc is what joins them.
  Ink(cr);
  Dot(cr, C, C, 18);
  Cut(cr);
  Dot(cr, C, C, 8);
}

void Orthodox(cairo_t* cr) {
  Ink(cr);
  const double w = 26;
  // The three bars share one fill and wind the same way, so under cairo's default winding rule
  // their crossings stay solid.
  cairo_rectangle(cr, C - w / 2, 8, w, 240);
  cairo_rectangle(cr, C - 44, 40, 88, 18);
  cairo_rectangle(cr, C - 84, 82, 168, w);
  cairo_fill(cr);
  // The slanted foot bar.
  PolyPath(cr, {{C - 56, 196}, {C + 56, 168}, {C + 56, 186}, {C - 56, 214}});
  cairo_fill(cr);
  Cut(cr);
  Dot(cr, C, 95, 6);
}

void Ankh(cairo_t* cr) {
  Ink(cr);
  // Only the loop is squeezed sideways; the restore keeps the bar and stem unscaled. Translating
  // before scaling keeps the loop centred on y = 70.
  cairo_save(cr);
  cairo_translate(cr, C, 70);
  cairo_scale(cr, 0.78, 1);
  Ring(cr, 0, 0, 56, 26);
  cairo_restore(cr);
  PolyPath(cr, {{C - 100, 118}, {C + 100, 118}, {C + 100, 150}, {C - 100, 150}});
  cairo_fill(cr);
  PolyPath(cr, {{C - 12, 130}, {C + 12, 130}, {C + 24, 248}, {C - 24, 248}});
  cairo_fill(cr);
  Cut(cr);
  Line(cr, C - 88, 134, C + 88, 134, 3);
}

void Rays(cairo_t* cr) {
  Ink(cr);
  const double cy = 96;
  for (int i = 0; i < 24; ++i) {
    double a = i * kPi / 12;
    Vec p = Vec{C, cy} + Polar(54, a), q = Vec{C, cy} + Polar(i % 2 ? 86 : 110, a);
    Line(cr, p.x, p.y, q.x, q.y, i % 2 ? 2 : 3.5);
  }
  // A larger cross is cleared before the inked one, leaving a gap of 6 between the arms and the
  // inner ends of the rays (44 / 2 - 32 / 2, and 74 - 68).
  Cut(cr);
  LatinPath(cr, C, 10, 248, cy, 74, 44);
  cairo_fill(cr);
  Ink(cr);
  LatinPath(cr, C, 16, 244, cy, 68, 32);
  cairo_fill(cr);
}

void Rosary(cairo_t* cr) {
  Ink(cr);
  // A loop of beads meeting at a small cross below.
  for (int i = 0; i < 30; ++i) {
    double t = kPi * 0.62 + 2 * kPi * 0.76 * i / 29;
    Vec p{C + 84 * std::cos(t), 100 + 80 * std::sin(t)};
    // Beads 0, 10 and 20 are the large ones.
    Dot(cr, p.x, p.y, i % 10 == 0 ? 7 : 4.6);
  }
  Line(cr, C, 180, C, 196, 2.5);
  Dot(cr, C, 178, 6);
  LatinPath(cr, C, 196, 252, 214, 22, 12);
  cairo_fill(cr);
}

void HeartCross(cairo_t* cr) {
  Ink(cr);
  LatinPath(cr, C, 8, 248, 92, 84, 34);
  cairo_fill(cr);
  // The cleared heart is larger than the inked one on the same centre, which keeps the two from
  // merging with the cross behind.
  Cut(cr);
  HeartPath(cr, C, 96, 84);
  cairo_fill(cr);
  Ink(cr);
  HeartPath(cr, C, 96, 66);
  cairo_fill(cr);
  Cut(cr);
  LatinPath(cr, C, 140, 236, 92, 0, 10);
  cairo_fill(cr);
}

void Budded(cairo_t* cr) {
  Ink(cr);
  const double cy = 96;
  LatinPath(cr, C, 40, 214, cy, 60, 30);
  cairo_fill(cr);
  // Trefoil ends on every arm.
  for (int i = 0; i < 4; ++i) {
    double a = -kPi / 2 + i * kPi / 2;
    // Direction 2 is down, where the upright is longer: 96 + 122 = 218, just past its end at 214,
    // as 64 is just past the side arms' 60.
    double len = i == 2 ? 122 : 64;
    Vec e = Vec{C, cy} + Polar(len, a);
    Vec n = Polar(1, a + kPi / 2), d = Polar(1, a);
    Dot(cr, e.x + d.x * 14, e.y + d.y * 14, 15);
    Dot(cr, e.x + n.x * 18, e.y + n.y * 18, 13);
    Dot(cr, e.x - n.x * 18, e.y - n.y * 18, 13);
  }
  Cut(cr);
  Dot(cr, C, cy, 8);
  LatinPath(cr, C, 56, 200, cy, 46, 6);
  cairo_fill(cr);
}

void Vine(cairo_t* cr) {
  Ink(cr);
  LatinPath(cr, C, 8, 248, 84, 80, 30);
  Stroke(cr, 5);
  // A vine climbing round the upright, with leaves.
  cairo_move_to(cr, C + 30, 244);
  for (int k = 0; k <= 60; ++k) {
    double y = 244 - k * 3.4;
    double x = C + 30 * std::cos(k * 0.26);
    cairo_line_to(cr, x, y);
  }
  Stroke(cr, 3);
  for (int k = 4; k < 60; k += 6) {
    double y = 244 - k * 3.4, x = C + 30 * std::cos(k * 0.26);
    // The sign of the cosine tells which side of the upright the vine is on, so each leaf points
    // outwards and slightly up. At k = 4 it is about 0.51, to the right; at k = 10 about -0.86, to
    // the left.
    double side = std::cos(k * 0.26) > 0 ? 1 : -1;
    Petal(cr, x, y, side > 0 ? -0.4 : kPi + 0.4, 0, 22, 11);
    cairo_fill(cr);
  }
}

void Winged(cairo_t* cr) {
  Ink(cr);
  LatinPath(cr, C, 20, 244, 88, 40, 26);
  cairo_fill(cr);
  // Three swept feathers on each side of the crossing.
  for (int s = -1; s <= 1; s += 2) {
    for (int k = 0; k < 4; ++k) {
      Vec a{C + s * 22.0, 86.0 + k * 10};
      // Each lower feather is 18 shorter in reach and its tip 26 lower: the first ends 122 out at
      // y 46, the last 68 out at y 124.
      Vec b{C + s * (122.0 - k * 18), 46.0 + k * 26};
      Blade(cr, a, Lerp(a, b, 0.3) + Vec{0, -12}, Lerp(a, b, 0.7) + Vec{0, -8}, b, 16 - k * 2, 8,
            0.3);
    }
  }
  Cut(cr);
  LatinPath(cr, C, 32, 232, 88, 28, 8);
  cairo_fill(cr);
}

}  // namespace

bool DrawCross(cairo_t* cr, int n) {
  using Fn = void (*)(cairo_t*);
  // A function's place here is its design number, so reordering the table changes what a number
  // draws, the badge's design included.
  static const Fn fns[] = {Simple, Outline, Celtic,     Maltese, Orthodox, Ankh,
                           Rays,   Rosary,  HeartCross, Budded,  Vine,     Winged};
  if (n < 1 || n > 12) return false;
  fns[n - 1](cr);
  return true;
}

// Its badge: the UI's teal, with design 3 on it.
const RegisterFamily kFamily({inkvale::categories::kCross, DrawCross, 0x2EC4B6, 0x169488, 3});

}  // namespace inkgen
