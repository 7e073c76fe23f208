// Stars family: solid and nautical stars, shooting stars, constellations and moons.
#include <cmath>
#include <vector>

#include "game/common/Catalogue.h"
#include "tools/designs/Designs.h"
#include "tools/designs/Ink.h"

namespace inkgen {
using namespace ink;
namespace {

// A five-point star whose facets alternate solid and open, like the sailor's star.
void NauticalStar(cairo_t* cr, double cx, double cy, double R, int points = 5) {
  // The valleys sit at 0.42 of the tip radius, so R = 118 puts them about 49.6 from the centre.
  double r = R * 0.42;
  for (int i = 0; i < points; ++i) {
    // Cairo's y axis points down, so -kPi / 2 is straight up and the first tip stands at the top.
    double a = -kPi / 2 + i * 2 * kPi / points;
    Vec tip = Vec{cx, cy} + Polar(R, a);
    // The two valleys lie half a step either side of the tip. The right valley of one point is the
    // left valley of the next, so neighbouring facets share an edge.
    Vec l = Vec{cx, cy} + Polar(r, a - kPi / points);
    Vec rr = Vec{cx, cy} + Polar(r, a + kPi / points);
    PolyPath(cr, {{cx, cy}, l, tip});
    cairo_fill(cr);
    PolyPath(cr, {{cx, cy}, tip, rr});
    // The line width grows with the star but keeps a floor of 1: R = 118 gives about 5.1, R = 40
    // gives 2.4.
    Stroke(cr, R * 0.035 + 1);
  }
  // The outline comes last and reuses R and r, so it runs over the outer edges of both kinds of
  // facet.
  StarPath(cr, cx, cy, R, r, points);
  Stroke(cr, R * 0.05 + 1.2);
}

void SolidStar(cairo_t* cr) {
  Ink(cr);
  StarPath(cr, C, C + 8, 120, 48, 5);
  cairo_fill(cr);
  Cut(cr);
  // The cut line follows a slightly smaller star, 102 against 120, so a solid rim stays outside
  // it.
  StarPath(cr, C, C + 8, 102, 41, 5);
  Stroke(cr, 3.5);
}

void Nautical(cairo_t* cr) {
  Ink(cr);
  NauticalStar(cr, C, C + 8, 118);
}

void ShootingStar(cairo_t* cr) {
  Ink(cr);
  // Trails sweep from the lower left towards the star.
  for (int i = 0; i < 3; ++i) {
    // The offsets are -18, 0 and 18; the width below falls with their size, so the middle trail is
    // 14 wide and the outer two 8.6.
    double off = (i - 1) * 18;
    Vec a{20 + off * 0.3, 230 - off}, b{150 + off * 0.2, 110 - off * 0.8};
    Blade(cr, a, Lerp(a, b, 0.3) + Vec{0, -10}, Lerp(a, b, 0.7), b, 14 - std::abs(off) * 0.3, 0,
          0.9);
  }
  StarPath(cr, 176, 82, 66, 28, 5, -kPi / 2 + 0.25);
  cairo_fill(cr);
  Cut(cr);
  // It uses the same centre and 0.25 tilt as the solid star, which keeps the cut line parallel to
  // its edges.
  StarPath(cr, 176, 82, 52, 22, 5, -kPi / 2 + 0.25);
  Stroke(cr, 3);
  // Without this switch back from Cut, the four small sparkles would erase instead of draw.
  Ink(cr);
  for (Vec p : std::vector<Vec>{{60, 120}, {100, 206}, {220, 170}, {40, 60}}) {
    StarPath(cr, p.x, p.y, 9, 3, 4, 0);
    cairo_fill(cr);
  }
}

void Constellation(cairo_t* cr) {
  Ink(cr);
  // The Plough: seven stars joined by a thin line.
  std::vector<Vec> s{{24, 92}, {66, 82}, {104, 96}, {140, 120}, {150, 172}, {218, 184}, {228, 128}};
  // The path returns to s[3] at its end, which closes the bowl s[3] to s[6] and leaves the handle
  // s[0] to s[3] an open line.
  PolyPath(cr, {s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[3]}, false);
  Stroke(cr, 1.6);
  for (size_t i = 0; i < s.size(); ++i) {
    // Stars 0, 3 and 6 get the larger radius.
    double r = i % 3 == 0 ? 13 : 10;
    StarPath(cr, s[i].x, s[i].y, r, r * 0.3, 4, 0);
    cairo_fill(cr);
    Ring(cr, s[i].x, s[i].y, r * 0.55, 1.2);
  }
  // Each pass draws x, y and then the radius from one generator, so adding or reordering draws
  // moves the dots that follow.
  Rng rng(7);
  for (int i = 0; i < 26; ++i) {
    double x = rng.Range(10, 246), y = rng.Range(20, 236);
    Dot(cr, x, y, rng.Range(0.9, 2.2));
  }
}

void StarTrio(cairo_t* cr) {
  Ink(cr);
  StarPath(cr, 92, 150, 78, 32, 5, -kPi / 2 - 0.15);
  cairo_fill(cr);
  StarPath(cr, 186, 86, 48, 19, 5, -kPi / 2 + 0.2);
  Stroke(cr, 5);
  NauticalStar(cr, 192, 196, 40);
}

void MoonAndStar(cairo_t* cr) {
  Ink(cr);
  Dot(cr, 118, 134, 104);
  Cut(cr);
  // The centres are about 48 apart, so this disc reaches past the edge of the first and opens a
  // crescent, about 60 thick at its widest.
  Dot(cr, 160, 110, 92);
  Ink(cr);
  StarPath(cr, 184, 112, 42, 17, 5, -kPi / 2 + 0.2);
  cairo_fill(cr);
  for (Vec p : std::vector<Vec>{{214, 190}, {150, 40}, {230, 60}}) {
    StarPath(cr, p.x, p.y, 10, 3, 4, 0);
    cairo_fill(cr);
  }
}

void NorthStar(cairo_t* cr) {
  Ink(cr);
  for (int i = 0; i < 8; ++i) {
    double a = -kPi / 2 + i * kPi / 4;
    // Even steps give the four long points and odd steps the four short diagonal ones.
    double R = i % 2 == 0 ? 124 : 64;
    Vec tip = Vec{C, C} + Polar(R, a);
    Vec l = Vec{C, C} + Polar(R * 0.14 + 6, a - kPi / 4);
    PolyPath(cr, {{C, C}, l, tip});
    cairo_fill(cr);
    Vec r = Vec{C, C} + Polar(R * 0.14 + 6, a + kPi / 4);
    PolyPath(cr, {{C, C}, tip, r});
    Stroke(cr, 1.6);
  }
  Ring(cr, C, C, 44, 2.2);
  Cut(cr);
  Dot(cr, C, C, 6);
}

void Sparkles(cairo_t* cr) {
  Ink(cr);
  auto sparkle = [&](double x, double y, double r) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < 4; ++i) {
      double a = -kPi / 2 + i * kPi / 2;
      Vec t = Vec{x, y} + Polar(r, a);
      Vec n = Vec{x, y} + Polar(r, a + kPi / 2);
      // Only the first pass moves the pen; each later one starts where the last curve ended, since
      // its t equals the previous n.
      if (i == 0) cairo_move_to(cr, t.x, t.y);
      // Concave sides: control points pulled to the centre.
      Vec c1 = Lerp(t, {x, y}, 0.78), c2 = Lerp(n, {x, y}, 0.78);
      cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, n.x, n.y);
    }
    cairo_close_path(cr);
    cairo_fill(cr);
  };
  sparkle(110, 140, 96);
  sparkle(196, 62, 44);
  sparkle(200, 200, 26);
  sparkle(40, 40, 16);
}

void DoubleOutline(cairo_t* cr) {
  Ink(cr);
  StarPath(cr, C, C + 10, 122, 50, 5);
  Stroke(cr, 6);
  StarPath(cr, C, C + 10, 92, 38, 5);
  Stroke(cr, 2.2);
  StarPath(cr, C, C + 10, 44, 18, 5);
  cairo_fill(cr);
  for (int i = 0; i < 5; ++i) {
    // The extra kPi / 5 turns the dots halfway between the tips, and radius 62 clears the outer
    // star's inner radius of 50, so they sit in its notches.
    Vec p = Vec{C, C + 10} + Polar(62, -kPi / 2 + kPi / 5 + i * 2 * kPi / 5);
    Dot(cr, p.x, p.y, 3.5);
  }
}

void DotStar(cairo_t* cr) {
  Ink(cr);
  // A star drawn in dotwork that grows denser towards its centre.
  Rng rng(12);
  // The clip must be undone before the outline is stroked, or the outer half of that line would be
  // lost. Clipping also consumes the path, so the star is built again afterwards.
  cairo_save(cr);
  StarPath(cr, C, C + 8, 122, 50, 5);
  cairo_clip(cr);
  for (int i = 0; i < 1400; ++i) {
    double x = rng.Range(0, 256), y = rng.Range(0, 256);
    double d = std::hypot(x - C, y - C - 8) / 122;
    if (rng.Uniform() > 1.15 - d) Dot(cr, x, y, 1.4 + 1.2 * (1 - d));
  }
  cairo_restore(cr);
  StarPath(cr, C, C + 8, 122, 50, 5);
  Stroke(cr, 3);
  StarPath(cr, C, C + 8, 34, 14, 5);
  cairo_fill(cr);
}

void StarInCircle(cairo_t* cr) {
  Ink(cr);
  Dot(cr, C, C, 118);
  Cut(cr);
  // Clearing radius 108 out of 118 leaves a band 10 wide.
  Dot(cr, C, C, 108);
  Ink(cr);
  NauticalStar(cr, C, C + 4, 98);
  for (int i = 0; i < 5; ++i) {
    Vec p = Vec{C, C} + Polar(86, -kPi / 2 + kPi / 5 + i * 2 * kPi / 5);
    StarPath(cr, p.x, p.y, 9, 3.5, 5);
    cairo_fill(cr);
  }
}

void StarString(cairo_t* cr) {
  Ink(cr);
  // Stars falling along a curve, growing as they come.
  cairo_move_to(cr, 20, 20);
  cairo_curve_to(cr, 60, 120, 160, 110, 236, 236);
  Stroke(cr, 1.4);
  for (int i = 0; i < 7; ++i) {
    double t = 0.08 + i * 0.14;
    // These control points repeat those of the stroked curve; change both together or the stars
    // leave the line.
    Vec p = Bezier({20, 20}, {60, 120}, {160, 110}, {236, 236}, t);
    // t runs from 0.08 to 0.92, so the radius grows from 10.4 to 35.6.
    double r = 8 + t * 30;
    StarPath(cr, p.x, p.y, r, r * 0.42, 5, -kPi / 2 + i * 0.3);
    if (i % 2 == 0) {
      cairo_fill(cr);
    } else {
      Cut(cr);
      // The clear fill removes the curve behind the open star, and preserving the path lets the
      // same outline be stroked next.
      cairo_fill_preserve(cr);
      Ink(cr);
      Stroke(cr, 2.4);
    }
  }
}

}  // namespace

bool DrawStars(cairo_t* cr, int n) {
  using Fn = void (*)(cairo_t*);
  static const Fn fns[] = {SolidStar,     Nautical,    ShootingStar, Constellation,
                           StarTrio,      MoonAndStar, NorthStar,    Sparkles,
                           DoubleOutline, DotStar,     StarInCircle, StarString};
  // Designs count from 1, and any other number draws nothing and returns false. The 12 must follow
  // the length of the table.
  if (n < 1 || n > 12) return false;
  fns[n - 1](cr);
  return true;
}

// Its badge: the UI's purple, with design 2 on it.
const RegisterFamily kFamily({inkvale::categories::kStars, DrawStars, 0x9B6BFF, 0x6B3FD6, 2});

}  // namespace inkgen
