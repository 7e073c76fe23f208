// Tribal family: bold black blades that swell and taper to sharp points, mostly mirrored.
#include <cmath>
#include <vector>

#include "game/common/Catalogue.h"
#include "tools/designs/Designs.h"
#include "tools/designs/Ink.h"

namespace inkgen {
using namespace ink;
namespace {

// Passes its arguments on to Blade with the value between w and bias fixed at 0, so callers here
// give a single width.
void B(cairo_t* cr, Vec a, Vec b, Vec c, Vec d, double w, double bias = 0.45) {
  Blade(cr, a, b, c, d, w, 0, bias);
}

// A hook: a blade that curls back on itself at its end.
void Hook(cairo_t* cr, Vec base, double len, double angle, double curl, double w) {
  // d runs along the hook and n across it, so the sign of curl picks the side it bends to.
  Vec d = Polar(1, angle), n = Perp(d);
  Vec p1 = base + d * (len * 0.45);
  // The third control point goes the full length and the end falls back to 0.8 of it, which makes
  // the curl. With len 40 and curl 12 the points lie at (18, 0), (40, 7.2) and (32, 12) along d
  // and n.
  Vec p2 = base + d * len + n * (curl * 0.6);
  Vec p3 = base + d * (len * 0.8) + n * curl;
  B(cr, base, p1, p2, p3, w, 0.35);
}

void Sun(cairo_t* cr) {
  Ink(cr);
  Ring(cr, C, C, 34, 12);
  Dot(cr, C, C, 14);
  for (int i = 0; i < 12; ++i) {
    double a = i * kPi / 6;
    // The ring's outer edge is at 34 + 6 = 40, so rays starting at 44 leave a thin gap around it.
    Vec base = Vec{C, C} + Polar(44, a);
    double len = i % 2 ? 56 : 78;
    // Tips are turned 0.38 radians past their base, so the rays all lean the same way; they end at
    // radius 122 or 100 by turns.
    Vec tip = Vec{C, C} + Polar(44 + len, a + 0.38);
    B(cr, base, Vec{C, C} + Polar(44 + len * 0.45, a - 0.1),
      Vec{C, C} + Polar(44 + len * 0.8, a + 0.1), tip, i % 2 ? 16 : 22);
  }
}

void Wide(cairo_t* cr) {
  Ink(cr);
  // The coordinates describe the left half only, and Mirrored supplies the other side about x = C.
  Mirrored(cr, C, [&] {
    B(cr, {C - 4, 150}, {90, 96}, {40, 120}, {8, 90}, 26);
    B(cr, {C - 10, 156}, {92, 176}, {50, 188}, {18, 164}, 18);
    B(cr, {C - 20, 128}, {100, 100}, {92, 74}, {108, 46}, 14);
    Hook(cr, {64, 120}, 38, -kPi / 2 - 0.6, -18, 10);
  });
  // Shapes on the axis are drawn once, outside the mirror. This dot covers the roots of the two
  // side blades, which start within 14 of its centre.
  Dot(cr, C, 150, 14);
  PolyPath(cr, {{C, 90}, {C + 10, 130}, {C, 210}, {C - 10, 130}});
  cairo_fill(cr);
}

void Spine(cairo_t* cr) {
  Ink(cr);
  // A narrow vertical flame of stacked blades.
  PolyPath(cr, {{C, 4}, {C + 9, 60}, {C, 252}, {C - 9, 60}});
  cairo_fill(cr);
  Mirrored(cr, C, [&] {
    for (int i = 0; i < 5; ++i) {
      double y = 50 + i * 40;
      // Blades narrow from 12 at the top to 8 at the bottom.
      double w = 12 - i;
      B(cr, {C - 4, y + 20}, {C - 30, y + 8}, {C - 40, y - 14}, {C - 24, y - 34 + i * 2}, w);
    }
  });
}

void Dagger(cairo_t* cr) {
  Ink(cr);
  Mirrored(cr, C, [&] {
    // The blade starts and ends on x = C, so the two mirrored halves meet at both points.
    B(cr, {C, 250}, {C - 14, 180}, {C - 26, 80}, {C, 6}, 30, 0.4);
    B(cr, {C - 6, 120}, {C - 40, 110}, {C - 52, 80}, {C - 36, 52}, 14);
    B(cr, {C - 6, 180}, {C - 36, 176}, {C - 52, 150}, {C - 44, 124}, 12);
  });
  // The slot is cut after both halves are inked, because later ink would fill it again.
  Cut(cr);
  PolyPath(cr, {{C, 30}, {C + 4, 120}, {C, 220}, {C - 4, 120}});
  cairo_fill(cr);
}

void Chain(cairo_t* cr) {
  Ink(cr);
  Mirrored(cr, C, [&] {
    for (int i = 0; i < 4; ++i) {
      double y = 22 + i * 56;
      B(cr, {C, y}, {C - 46, y + 4}, {C - 44, y + 40}, {C - 10, y + 50}, 14, 0.5);
      B(cr, {C - 30, y + 22}, {C - 36, y + 36}, {C - 22, y + 44}, {C - 12, y + 30}, 6, 0.5);
    }
  });
  for (int i = 0; i < 4; ++i) {
    double y = 22 + i * 56;
    // Each diamond ends at y + 50 while the next begins at y + 42, so they overlap by 8 and hold
    // the chain together.
    PolyPath(cr, {{C, y - 14}, {C + 7, y + 10}, {C, y + 50}, {C - 7, y + 10}});
    cairo_fill(cr);
  }
}

void Feather(cairo_t* cr) {
  Ink(cr);
  // A tribal feather: a central quill with blades sweeping up on both sides.
  B(cr, {C + 6, 252}, {C + 2, 180}, {C - 4, 80}, {C + 6, 4}, 10, 0.2);
  for (int i = 0; i < 6; ++i) {
    double y = 200 - i * 30;
    // Length peaks in the middle of the feather: 25 for the first and last pair, 37 for the two
    // central ones.
    double len = 40 - std::abs(i - 2.5) * 6;
    B(cr, {C, y}, {C - len * 0.5, y - 6}, {C - len, y - 22}, {C - len * 0.9, y - 44}, 12);
    // The right side starts 10 higher than the left, which is why the pair is written out rather
    // than mirrored.
    B(cr, {C + 4, y - 10}, {C + 4 + len * 0.5, y - 16}, {C + 4 + len, y - 32},
      {C + len * 0.9, y - 54}, 12);
  }
}

void Heart(cairo_t* cr) {
  Ink(cr);
  Mirrored(cr, C, [&] {
    // The control point at x = -4 is off the canvas but only pulls the curve outwards; the
    // midpoint of the centre line is at about x = 41.
    B(cr, {C, 236}, {30, 160}, {-4, 60}, {C - 4, 70}, 30, 0.55);
    B(cr, {C - 22, 96}, {90, 70}, {60, 56}, {40, 66}, 10);
    Hook(cr, {C - 30, 200}, 40, kPi + 0.5, 16, 10);
  });
  HeartPath(cr, C, 140, 56);
  cairo_fill(cr);
}

void Pinwheel(cairo_t* cr) {
  Ink(cr);
  for (int i = 0; i < 5; ++i) {
    double a = -kPi / 2 + i * 2 * kPi / 5;
    Vec c{C, C + 6};
    B(cr, c + Polar(18, a - 1.2), c + Polar(70, a - 0.6), c + Polar(110, a - 0.15),
      c + Polar(122, a), 36, 0.4);
    Hook(cr, c + Polar(60, a + 0.45), 36, a + 0.6, -14, 9);
  }
  // Clearing radius 12 and inking radius 6 leaves an open ring around the hub, over the blade
  // roots.
  Cut(cr);
  Dot(cr, C, C + 6, 12);
  Ink(cr);
  Dot(cr, C, C + 6, 6);
}

void FlameRing(cairo_t* cr) {
  Ink(cr);
  Ring(cr, C, C, 54, 10);
  for (int i = 0; i < 10; ++i) {
    double a = i * kPi / 5;
    Vec c{C, C};
    // The ring covers radii 49 to 59, so outer blades starting at 58 and inner ones at 50 both
    // grow out of its band.
    B(cr, c + Polar(58, a - 0.18), c + Polar(90, a - 0.3), c + Polar(110, a + 0.1),
      c + Polar(124, a + 0.35), 24);
    B(cr, c + Polar(50, a + 0.3), c + Polar(30, a + 0.5), c + Polar(24, a + 0.9),
      c + Polar(32, a + 1.1), 8);
  }
}

void Butterfly(cairo_t* cr) {
  Ink(cr);
  Mirrored(cr, C, [&] {
    B(cr, {C - 6, 118}, {90, 56}, {30, 74}, {18, 22}, 50, 0.5);
    B(cr, {C - 8, 134}, {84, 196}, {44, 176}, {42, 226}, 34, 0.5);
    B(cr, {C - 4, 76}, {C - 12, 54}, {C - 26, 40}, {C - 42, 38}, 6);
  });
  PolyPath(cr, {{C, 70}, {C + 9, 120}, {C, 206}, {C - 9, 120}});
  cairo_fill(cr);
  Cut(cr);
  // The wing slots start 22 from the axis, clear of the body, which is at most 9 wide on each
  // side.
  Mirrored(cr, C, [&] {
    B(cr, {C - 22, 112}, {82, 80}, {52, 82}, {36, 46}, 9);
    B(cr, {C - 22, 144}, {86, 176}, {62, 176}, {54, 206}, 7);
  });
}

void Triskelion(cairo_t* cr) {
  Ink(cr);
  for (int i = 0; i < 3; ++i) {
    double a = -kPi / 2 + i * 2 * kPi / 3;
    Vec c{C, C + 6};
    // Each arm spirals outwards and curls into a point.
    B(cr, c + Polar(6, a), c + Polar(80, a + 0.3), c + Polar(120, a + 1.4), c + Polar(70, a + 2.0),
      30, 0.45);
    B(cr, c + Polar(80, a + 1.7), c + Polar(62, a + 1.2), c + Polar(40, a + 1.3),
      c + Polar(46, a + 1.7), 8);
  }
  // The hub covers the starts of the three arms, which lie 6 from the centre.
  Dot(cr, C, C + 6, 12);
}

void Crescent(cairo_t* cr) {
  Ink(cr);
  // A tribal moon: one great curved blade with spikes along its inner edge.
  B(cr, {150, 10}, {20, 40}, {20, 220}, {160, 246}, 70, 0.5);
  Cut(cr);
  // A narrower blade set further right hollows out the first one, leaving the moon's curve on the
  // left.
  B(cr, {150, 24}, {66, 60}, {66, 200}, {156, 232}, 40, 0.5);
  Ink(cr);
  for (int i = 0; i < 4; ++i) {
    double t = 0.2 + i * 0.2;
    // The control points repeat those of the moon's blade, so the hooks follow its centre line;
    // change them together.
    Vec p = Bezier({150, 10}, {20, 40}, {20, 220}, {160, 246}, t);
    // The unit vector across the curve at t both shifts the hook's root and sets its direction.
    Vec d = Normalized(Perp(BezierTangent({150, 10}, {20, 40}, {20, 220}, {160, 246}, t)));
    Hook(cr, p + d * 4, 40, std::atan2(d.y, d.x) - 0.5, 12, 11);
  }
  StarPath(cr, 176, 120, 30, 10, 4, 0);
  cairo_fill(cr);
}

}  // namespace

bool DrawTribal(cairo_t* cr, int n) {
  using Fn = void (*)(cairo_t*);
  static const Fn fns[] = {Sun,   Wide,     Spine,     Dagger,    Chain,      Feather,
                           Heart, Pinwheel, FlameRing, Butterfly, Triskelion, Crescent};
  // The table's order fixes the design numbers, for example 7 is Heart, so inserting an entry
  // renumbers those after it. Numbers outside 1 to 12 draw nothing.
  if (n < 1 || n > 12) return false;
  fns[n - 1](cr);
  return true;
}

// Its badge: the UI's teal, with design 1 on it.
const RegisterFamily kFamily({inkvale::categories::kTribal, DrawTribal, 0x2EC4B6, 0x169488, 1});

}  // namespace inkgen
