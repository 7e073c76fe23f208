// Henna family: fine mandala and paisley line work, built ring by ring.
#include <cmath>
#include <vector>

#include "game/common/Catalogue.h"
#include "tools/designs/Designs.h"
#include "tools/designs/Ink.h"

namespace inkgen {
using namespace ink;
namespace {

// The kind decides how the other RingSpec fields are read. Adding one needs a matching case in
// DrawRing.
enum class RingKind { Line, Petals, PetalsFilled, RoundPetals, Dots, Scallops, Spikes, Drops };

struct RingSpec {
  RingKind kind;
  double r0, r1;  // inner and outer radius (r1 unused by lines and dots)
  // Ignored by Line, whose entries pass 0. A count of 1 at radius 0 gives a single centre dot.
  int count;
  // Scallops and Spikes take this as line width, while the petal kinds and Drops take it as shape
  // width.
  double size;      // petal width, dot radius or line width
  // With 20 elements a step is 18 degrees, so 0.5 turns the ring by 9 degrees and puts its
  // elements between those of an unturned ring of the same count.
  double turn = 0;  // rotation offset in units of one step
};

void DrawRing(cairo_t* cr, double cx, double cy, const RingSpec& s) {
  // The max avoids dividing by zero for Line entries with count 0.
  double step = 2 * kPi / std::max(1, s.count);
  // Element 0 points straight up when turn is 0, and the rest follow clockwise.
  auto angle = [&](int i) { return -kPi / 2 + (i + s.turn) * step; };
  switch (s.kind) {
    case RingKind::Line:
      Ring(cr, cx, cy, s.r0, s.size);
      break;
    case RingKind::Petals:
      for (int i = 0; i < s.count; ++i) {
        Petal(cr, cx, cy, angle(i), s.r0, s.r1, s.size);
        Stroke(cr, 1.3);
        // A vein down the middle of each petal.
        Vec a = Vec{cx, cy} + Polar(s.r0 + (s.r1 - s.r0) * 0.25, angle(i));
        // The vein covers 25 to 70 percent of the petal's length: for radii 20 and 44 it runs from
        // 26 to 36.8, clear of both ends.
        Vec b = Vec{cx, cy} + Polar(s.r0 + (s.r1 - s.r0) * 0.7, angle(i));
        Line(cr, a.x, a.y, b.x, b.y, 1.0);
      }
      break;
    case RingKind::PetalsFilled:
      for (int i = 0; i < s.count; ++i) {
        Petal(cr, cx, cy, angle(i), s.r0, s.r1, s.size);
        cairo_fill(cr);
      }
      break;
    case RingKind::RoundPetals:
      for (int i = 0; i < s.count; ++i) {
        RoundPetal(cr, cx, cy, angle(i), s.r0, s.r1, s.size);
        Stroke(cr, 1.4);
        // The inner petal starts 30 percent in, stops 20 percent short and has 45 percent of the
        // width. From 56 to 86 and width 16 this gives 65 to 80 and width 7.2.
        RoundPetal(cr, cx, cy, angle(i), s.r0 + (s.r1 - s.r0) * 0.3, s.r1 - (s.r1 - s.r0) * 0.2,
                   s.size * 0.45);
        Stroke(cr, 1.0);
      }
      break;
    case RingKind::Dots:
      for (int i = 0; i < s.count; ++i) {
        Vec p = Vec{cx, cy} + Polar(s.r0, angle(i));
        Dot(cr, p.x, p.y, s.size);
      }
      break;
    case RingKind::Scallops: {
      // Half-circle bumps standing on radius r0.
      double br = s.r0 * std::sin(step / 2);
      for (int i = 0; i < s.count; ++i) {
        double a = angle(i) + step / 2;
        // The centre lies on the chord between two neighbouring elements and the radius is half
        // that chord, so bumps meet exactly on r0. For r0 = 88 and 32 bumps the radius is about
        // 8.6 and the top about 96.2, which is what the next ring has to clear.
        Vec p = Vec{cx, cy} + Polar(s.r0 * std::cos(step / 2), a);
        cairo_new_sub_path(cr);
        cairo_arc(cr, p.x, p.y, br, a - kPi / 2, a + kPi / 2);
        Stroke(cr, s.size);
        Vec q = Vec{cx, cy} + Polar(s.r0 * std::cos(step / 2) + br * 0.45, a);
        Dot(cr, q.x, q.y, 1.3);
      }
      break;
    }
    case RingKind::Spikes:
      for (int i = 0; i < s.count; ++i) {
        // Base corners lie half a step to either side, so neighbouring spikes share them. The open
        // path leaves the base undrawn and the ring becomes a zigzag.
        Vec l = Vec{cx, cy} + Polar(s.r0, angle(i) - step / 2);
        Vec r = Vec{cx, cy} + Polar(s.r0, angle(i) + step / 2);
        Vec t = Vec{cx, cy} + Polar(s.r1, angle(i));
        PolyPath(cr, {l, t, r}, false);
        Stroke(cr, s.size);
      }
      break;
    case RingKind::Drops:
      for (int i = 0; i < s.count; ++i) {
        RoundPetal(cr, cx, cy, angle(i), s.r0, s.r1, s.size);
        cairo_fill(cr);
        // The extra dot makes this kind reach 6.6 beyond r1, which the next ring must allow for.
        Vec p = Vec{cx, cy} + Polar(s.r1 + 5, angle(i));
        Dot(cr, p.x, p.y, 1.6);
      }
      break;
  }
}

void Mandala(cairo_t* cr, double cx, double cy, const std::vector<RingSpec>& rings) {
  Ink(cr);
  // Radii are absolute, so changing one ring does not push the others outwards; check its
  // neighbours by hand.
  for (const RingSpec& r : rings) DrawRing(cr, cx, cy, r);
}

using K = RingKind;

// A paisley: a teardrop whose tip curls over, filled with rows of line work.
void Paisley(cairo_t* cr, double cx, double cy, double size, double angle, int variant) {
  cairo_save(cr);
  // The shape is drawn in its own units, where size 100 means scale 1. The outline is 114 units
  // tall, so size 210 gives about 239.
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, angle);
  cairo_scale(cr, size / 100, size / 100);
  auto outline = [&](double k) {
    // Scaling applies while the path is built and is undone before the caller strokes it, so k
    // shapes the outline without affecting the stroke.
    cairo_save(cr);
    cairo_scale(cr, k, k);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 0, 40);
    cairo_curve_to(cr, -42, 40, -48, -8, -22, -30);
    cairo_curve_to(cr, -6, -44, 20, -52, 30, -74);
    cairo_curve_to(cr, 34, -54, 44, -30, 40, 0);
    cairo_curve_to(cr, 38, 24, 22, 40, 0, 40);
    cairo_close_path(cr);
    cairo_restore(cr);
  };
  // The outline runs from y = -74 to 40; moving it by 12 brings it closer to centred on the given
  // point, and on its turning point as well.
  cairo_translate(cr, 0, 12);
  outline(1.0);
  Stroke(cr, 2.6);
  outline(0.82);
  Stroke(cr, 1.2);
  // Scallops round the outer edge.
  for (int i = 0; i < 14; ++i) {
    // The 14 dots cover about 242 degrees, round the bottom and up the left side, leaving the
    // right side open.
    double a = kPi * 0.05 + i * kPi * 1.45 / 14;
    Vec p = Polar(44, a + kPi * 0.32);
    Dot(cr, p.x, p.y + 4, 1.8);
  }
  // Variant 0 gets a flower; any other value gets the nested arcs.
  if (variant == 0) {
    Circle(cr, 0, 6, 20);
    Stroke(cr, 1.6);
    for (int i = 0; i < 8; ++i) {
      Petal(cr, 0, 6, i * kPi / 4, 4, 18, 9);
      Stroke(cr, 1.1);
    }
    Dot(cr, 0, 6, 3);
  } else {
    for (int i = 0; i < 4; ++i) {
      cairo_new_sub_path(cr);
      // Arcs of radius 6, 12, 18 and 24 pass over the top and stay open at the bottom.
      cairo_arc(cr, 0, 8, 6 + i * 6, kPi * 0.9, kPi * 2.1);
      Stroke(cr, i % 2 ? 1.0 : 1.6);
    }
    Dot(cr, 0, 8, 3);
  }
  // Lines towards the curled tip.
  for (int i = 0; i < 3; ++i) {
    cairo_move_to(cr, -6 + i * 8, -24 + i * 2);
    // The three lines start 8 apart but end at the same x, 6 apart in height, so they gather
    // towards the tip.
    cairo_curve_to(cr, 4 + i * 6, -34, 14 + i * 4, -44, 24, -58 + i * 6);
    Stroke(cr, 1.0);
  }
  cairo_restore(cr);
}

void Henna1(cairo_t* cr) {
  // The dots at 104 share the scallops' count and are turned half a step, because a bump peaks
  // half a step past its element's angle. That sets one dot above each bump.
  Mandala(cr, C, C,
          {{K::PetalsFilled, 0, 14, 8, 7},
           {K::Line, 18, 0, 0, 1.6},
           {K::Petals, 20, 44, 12, 13},
           {K::Dots, 49, 0, 24, 1.8},
           {K::Line, 54, 0, 0, 1.2},
           {K::RoundPetals, 56, 86, 16, 16},
           {K::Scallops, 88, 0, 32, 1.3},
           {K::Dots, 104, 0, 32, 2.2, 0.5},
           {K::Drops, 108, 118, 16, 5}});
}

void Henna2(cairo_t* cr) {
  // The longer petals are turned half a step so they alternate with the shorter ones, and the dots
  // at 112 take the same turn to sit beyond the long tips.
  Mandala(cr, C, C,
          {{K::Dots, 0, 0, 1, 5},
           {K::Line, 9, 0, 0, 1.4},
           {K::Spikes, 10, 24, 12, 1.3},
           {K::Line, 26, 0, 0, 1.8},
           {K::RoundPetals, 27, 55, 10, 20},
           {K::Line, 58, 0, 0, 1.2},
           {K::Dots, 63, 0, 40, 1.4},
           {K::Petals, 68, 104, 20, 14, 0.5},
           {K::Petals, 72, 94, 20, 10},
           {K::Dots, 112, 0, 20, 2.6, 0.5},
           {K::Dots, 120, 0, 40, 1.3}});
}

void Henna3(cairo_t* cr) {
  // The outer scallops peak at about 110, leaving room for the dots at 118.
  Mandala(cr, C, C,
          {{K::PetalsFilled, 2, 20, 6, 10},
           {K::Scallops, 24, 0, 12, 1.4},
           {K::Line, 34, 0, 0, 1.2},
           {K::Spikes, 36, 52, 24, 1.1},
           {K::Line, 54, 0, 0, 2},
           {K::Petals, 56, 96, 8, 30},
           {K::Petals, 58, 84, 8, 20, 0.5},
           {K::Scallops, 98, 0, 24, 1.6},
           {K::Dots, 118, 0, 24, 2.4, 0.5}});
}

void Henna4(cairo_t* cr) {
  // Drops ending at 62 carry dots out to 68.6, so the next line waits until 72. The outer petals
  // stand over the scallops and the dots at 92 fall between them.
  Mandala(cr, C, C,
          {{K::RoundPetals, 4, 26, 8, 12},
           {K::Line, 30, 0, 0, 1.6},
           {K::Dots, 35, 0, 24, 1.6},
           {K::Line, 40, 0, 0, 1.2},
           {K::Drops, 42, 62, 12, 8},
           {K::Line, 72, 0, 0, 1.4},
           {K::Scallops, 74, 0, 20, 1.4},
           {K::Petals, 88, 120, 20, 12, 0.5},
           {K::Dots, 92, 0, 20, 2}});
}

void Henna5(cairo_t* cr) {
  // A six-fold flower mandala with a ring of spirals.
  Mandala(cr, C, C,
          {{K::Dots, 0, 0, 1, 4},
           {K::Petals, 6, 30, 6, 14},
           {K::Line, 34, 0, 0, 1.4},
           {K::RoundPetals, 36, 72, 6, 36, 0.5},
           {K::Petals, 38, 66, 6, 16}});
  for (int i = 0; i < 12; ++i) {
    double a = -kPi / 2 + i * kPi / 6;
    Vec p = Vec{C, C} + Polar(92, a);
    for (int k = 0; k < 40; ++k) {
      double t = k / 39.0;
      // The radius grows from 1 to 13 over 2.25 turns, so a spiral stays between 79 and 105 and
      // fits between the line at 78 and the dots at 112. Dividing k by 39 makes the last of the 40
      // points land on the full radius.
      Vec q = p + Polar(1 + 12 * t, a + 4.5 * t * kPi);
      if (k == 0)
        cairo_move_to(cr, q.x, q.y);
      else
        cairo_line_to(cr, q.x, q.y);
    }
    Stroke(cr, 1.5);
  }
  Mandala(cr, C, C,
          {{K::Line, 78, 0, 0, 1.2}, {K::Dots, 112, 0, 24, 2.2}, {K::Line, 118, 0, 0, 1.2}});
}

void Henna6(cairo_t* cr) {
  // Solid and outlined petals start at the same radius and alternate by half a step.
  Mandala(cr, C, C,
          {{K::Line, 8, 0, 0, 2},
           {K::Dots, 14, 0, 10, 1.6},
           {K::PetalsFilled, 18, 40, 10, 8},
           {K::Petals, 18, 46, 10, 14, 0.5},
           {K::Line, 50, 0, 0, 1.4},
           {K::Line, 55, 0, 0, 1.4},
           {K::Spikes, 56, 70, 30, 1.0},
           {K::RoundPetals, 72, 108, 12, 26},
           {K::Scallops, 110, 0, 36, 1.2}});
}

void Henna7(cairo_t* cr) {
  Ink(cr);
  Paisley(cr, C, C, 210, 0.2, 0);
}

void Henna8(cairo_t* cr) {
  Ink(cr);
  Paisley(cr, C - 36, C + 18, 128, -0.5, 1);
  // The second paisley is the first turned by half a turn about the middle: offsets are negated
  // and pi is added. The variant differs, so the fillings do not match.
  Paisley(cr, C + 36, C - 18, 128, kPi - 0.5, 0);
  Dot(cr, C, C, 3);
}

// A vertical strip like a finger design: small mandalas joined by dots and leaves.
void Henna9(cairo_t* cr) {
  Ink(cr);
  Line(cr, C, 10, C, 246, 1.2);
  const double ys[] = {44, 128, 212};
  for (double y : ys) {
    Mandala(cr, C, y,
            {{K::Dots, 0, 0, 1, 3},
             {K::Petals, 4, 20, 8, 9},
             {K::Line, 23, 0, 0, 1.4},
             {K::Scallops, 25, 0, 16, 1.2}});
    Cut(cr);
    // The slot reaches 22 either way from y, so it interrupts the long line but stops short of the
    // ring at 23.
    cairo_rectangle(cr, C - 1, y - 22, 2, 44);
    cairo_fill(cr);
    // Mandala sets Ink for itself, but the leaves and dots after the loop rely on this call.
    Ink(cr);
  }
  for (double y : {86.0, 170.0}) {
    for (int s = -1; s <= 1; s += 2) {
      // The angles -0.2 and pi + 0.2 mirror each other, so both leaves rise slightly. Their
      // heights, 86 and 170, are midway between the mandalas.
      Petal(cr, C, y, s > 0 ? -0.2 : kPi + 0.2, 3, 26, 12);
      Stroke(cr, 1.3);
    }
    Dot(cr, C, y - 10, 2);
    Dot(cr, C, y + 10, 2);
  }
  Dot(cr, C, 8, 2.5);
  Dot(cr, C, 248, 2.5);
}

void Henna10(cairo_t* cr) {
  // A lotus in fine lines over a fan of swirls.
  Ink(cr);
  for (int i = 0; i < 5; ++i) {
    double a = -kPi / 2 + (i - 2) * 0.42;
    // Petals fan out 0.42 radians apart, and the middle one, i = 2, is longer and wider.
    Petal(cr, C, 170, a, 0, i == 2 ? 120 : 100, i == 2 ? 46 : 40);
    Stroke(cr, 1.8);
    Petal(cr, C, 170, a, 14, i == 2 ? 100 : 82, i == 2 ? 26 : 22);
    Stroke(cr, 1.1);
  }
  cairo_new_sub_path(cr);
  cairo_arc(cr, C, 170, 40, 0.1 * kPi, 0.9 * kPi);
  Stroke(cr, 2);
  for (int i = 0; i < 9; ++i) {
    // Nine dots span the same angles as the arc above, 8 units further out, so the first and last
    // line up with its ends.
    Vec p = Vec{C, 170} + Polar(48, 0.1 * kPi + i * 0.1 * kPi);
    Dot(cr, p.x, p.y, 2);
  }
  for (int s = -1; s <= 1; s += 2) {
    cairo_move_to(cr, C + s * 30, 200);
    cairo_curve_to(cr, C + s * 70, 230, C + s * 110, 210, C + s * 104, 180);
    cairo_curve_to(cr, C + s * 100, 164, C + s * 84, 166, C + s * 86, 180);
    Stroke(cr, 1.6);
  }
}

void Henna11(cairo_t* cr) {
  // A half mandala with hanging drops, like a chandelier.
  Ink(cr);
  const double cy = 70;
  cairo_save(cr);
  // The clip keeps what lies below cy - 4, turning full rings into a half mandala. The bar drawn
  // after the restore covers the cut edge.
  cairo_rectangle(cr, 0, cy - 4, 256, 256);
  cairo_clip(cr);
  Mandala(cr, C, cy,
          {{K::PetalsFilled, 0, 16, 12, 6},
           {K::Line, 20, 0, 0, 1.6},
           {K::Petals, 22, 50, 16, 12},
           {K::Line, 54, 0, 0, 1.2},
           {K::Dots, 60, 0, 32, 1.6},
           {K::RoundPetals, 64, 96, 20, 16},
           {K::Scallops, 98, 0, 40, 1.2}});
  cairo_restore(cr);
  Line(cr, C - 118, cy - 2, C + 118, cy - 2, 2);
  for (int i = 0; i <= 8; ++i) {
    double a = kPi * (0.1 + 0.8 * i / 8);
    Vec p = Vec{C, cy} + Polar(112, a);
    // Threads are 14 long at the ends and 40 in the middle. They start at radius 112, beyond the
    // scallops, which peak at about 105.
    double len = 14 + 26 * std::sin(kPi * i / 8);
    Line(cr, p.x, p.y, p.x, p.y + len, 1.2);
    // Starting the drop 2 above the end of its thread makes them overlap, so no gap shows.
    RoundPetal(cr, p.x, p.y + len - 2, kPi / 2, 0, 14, 9);
    cairo_fill(cr);
  }
}

void Henna12(cairo_t* cr) {
  Ink(cr);
  for (int i = 0; i < 6; ++i) {
    double a = -kPi / 2 + i * kPi / 3;
    Vec p = Vec{C, C} + Polar(70, a);
    // Adding a to the angle turns each paisley with its place in the circle, and the extra 0.5
    // tilts them into a pinwheel. The variants alternate.
    Paisley(cr, p.x, p.y, 80, a + kPi / 2 + 0.5, i % 2);
  }
  Mandala(cr, C, C,
          {{K::Dots, 0, 0, 1, 4},
           {K::Petals, 6, 26, 6, 12},
           {K::Line, 29, 0, 0, 1.4},
           {K::Dots, 34, 0, 18, 1.5}});
}

}  // namespace

bool DrawHenna(cairo_t* cr, int n) {
  using Fn = void (*)(cairo_t*);
  // Table order fixes which number selects which design, with Henna1 at n = 1.
  static const Fn fns[] = {Henna1, Henna2, Henna3, Henna4,  Henna5,  Henna6,
                           Henna7, Henna8, Henna9, Henna10, Henna11, Henna12};
  // The result tells the caller whether anything was drawn; 0 and 13 both give false.
  if (n < 1 || n > 12) return false;
  fns[n - 1](cr);
  return true;
}

// Its badge: the UI's gold, with design 1 on it.
const RegisterFamily kFamily({inkvale::categories::kHenna, DrawHenna, 0xFFC93C, 0xE09A12, 1});

}  // namespace inkgen
