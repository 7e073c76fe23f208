// Floral family: roses, lotus, tulips, vines, blossoms and leaves.
#include <cmath>
#include <vector>

#include "game/common/Catalogue.h"
#include "tools/designs/Designs.h"
#include "tools/designs/Ink.h"

namespace inkgen {
using namespace ink;
namespace {

// A rose seen from above: rings of round petals laid from the outside in, each one's rim cut
// as a fine line so the inner petals overlap the outer ones; a spiral bud in the middle.
void Rose(cairo_t* cr, double cx, double cy, double R, double rot = 0) {
  struct Layer {
    double at, size;  // petal centre radius and petal radius, in units of R
    int n;
  };
  // The outer ring reaches 0.56 + 0.44 = 1.0, so R is the radius of the whole rose; the inner
  // rings reach 0.72 and 0.46.
  const Layer layers[] = {{0.56, 0.44, 6}, {0.36, 0.36, 5}, {0.18, 0.28, 4}};
  // The floor of 1.5 keeps the cuts from getting too fine on small roses; it takes over below R =
  // 30.
  double w = std::max(1.5, R * 0.05);
  for (int k = 0; k < 3; ++k) {
    const Layer& l = layers[k];
    for (int i = 0; i < l.n; ++i) {
      // The extra 0.6 per ring turns the petals so that they don't line up with those of the ring
      // outside.
      double a = rot + k * 0.6 + i * 2 * kPi / l.n;
      Vec p = Vec{cx, cy} + Polar(R * l.at, a);
      Ink(cr);
      Dot(cr, p.x, p.y, R * l.size);
      // Each rim is cut before the next petal is inked, so that petal covers the part of the cut
      // it overlaps. The order of the loop is what makes the layers.
      Cut(cr);
      // Without a new sub-path, cairo would join the current point to the start of the arc with a
      // line.
      cairo_new_sub_path(cr);
      cairo_arc(cr, p.x, p.y, R * l.size - w * 1.6, a - 1.25, a + 1.25);
      Stroke(cr, w);
    }
  }
  Ink(cr);
  Dot(cr, cx, cy, R * 0.2);
  Cut(cr);
  cairo_move_to(cr, cx, cy);
  for (int k = 0; k <= 40; ++k) {
    double t = k / 40.0;
    // One and a half turns out to 0.17 R, which stays inside the bud's 0.2 R.
    Vec p = Vec{cx, cy} + Polar(R * 0.17 * t, rot + t * 3.0 * kPi);
    cairo_line_to(cr, p.x, p.y);
  }
  Stroke(cr, w);
  Ink(cr);
}

void RoseBloom(cairo_t* cr) {
  // Leaves go down first so that the rose lies over their inner ends.
  Leaf(cr, 60, 190, kPi * 0.85, 70, 36);
  Leaf(cr, 196, 190, kPi * 0.15, 70, 36);
  Leaf(cr, 200, 70, -kPi * 0.2, 56, 30);
  Rose(cr, C, 118, 100);
}

void RoseStem(cairo_t* cr) {
  Ink(cr);
  // The stem ends about 38 from the rose's centre, well within its radius of 78, so the bloom
  // drawn last hides the join.
  Tapered(cr, {{60, 248}, {80, 200}, {110, 160}, {130, 128}}, 6, 9);
  for (Vec t : std::vector<Vec>{{88, 196}, {104, 170}, {74, 226}}) {
    PolyPath(cr, {{t.x - 4, t.y}, {t.x - 14, t.y - 6}, {t.x + 2, t.y - 6}});
    cairo_fill(cr);
  }
  Leaf(cr, 94, 184, kPi * 0.95, 60, 30);
  Leaf(cr, 112, 162, -kPi * 0.05, 56, 28);
  Rose(cr, 150, 96, 78, 0.4);
}

void Lotus(cairo_t* cr) {
  Ink(cr);
  const double by = 196;
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < 7; ++i) {
      double off = i - 3;
      // Pass 0 keeps offsets -3, -2, 2 and 3; pass 1 keeps -1, 0 and 1, so the middle petals lie
      // on top.
      if ((pass == 0) != (std::abs(off) >= 2)) continue;  // outer petals first
      double a = -kPi / 2 + off * 0.36;
      double len = 150 - std::abs(off) * 18;
      double wd = 62 - std::abs(off) * 4;
      // Clearing a slightly larger petal first cuts a thin edge into those already drawn; without
      // it the overlapping petals would merge into one black shape.
      Cut(cr);
      Petal(cr, C, by, a, 0, len + 4, wd + 8);
      cairo_fill(cr);
      Ink(cr);
      Petal(cr, C, by, a, 0, len, wd);
      cairo_fill(cr);
      Cut(cr);
      Petal(cr, C, by, a, 20, len - 20, wd * 0.45);
      Stroke(cr, 2);
      Ink(cr);
    }
  }
  // The water the flower floats on.
  for (int i = 0; i < 3; ++i) {
    double y = 214 + i * 12;
    // The half-widths are 100, 74 and 48, so the ripples narrow downwards. The sine repeats every
    // 5 steps, giving four waves per line, and is 0 at k = 0, where the line starts.
    double half = 100 - i * 26;
    cairo_move_to(cr, C - half, y);
    for (int k = 0; k <= 20; ++k) {
      double x = C - half + 2 * half * k / 20;
      cairo_line_to(cr, x, y + 3 * std::sin(k * kPi / 2.5));
    }
    Stroke(cr, 3);
  }
}

void TulipStem(cairo_t* cr) {
  Ink(cr);
  // Narrow: one tall stem with its bloom on top.
  Tapered(cr, {{C, 250}, {C + 4, 180}, {C - 2, 110}, {C, 80}}, 7, 5);
  cairo_new_sub_path(cr);
  cairo_move_to(cr, C - 30, 20);
  cairo_curve_to(cr, C - 40, 60, C - 30, 88, C, 92);
  cairo_curve_to(cr, C + 30, 88, C + 40, 60, C + 30, 20);
  cairo_line_to(cr, C + 16, 40);
  cairo_line_to(cr, C, 14);
  cairo_line_to(cr, C - 16, 40);
  cairo_close_path(cr);
  cairo_fill(cr);
  Cut(cr);
  // The creases start at the two dips of the bloom's top edge. The second move_to begins a
  // separate sub-path, so one stroke draws both without joining them.
  cairo_move_to(cr, C - 16, 40);
  cairo_curve_to(cr, C - 14, 64, C - 6, 80, C + 2, 86);
  cairo_move_to(cr, C + 16, 40);
  cairo_curve_to(cr, C + 14, 60, C + 10, 74, C + 8, 80);
  Stroke(cr, 2.4);
  Ink(cr);
  // Two long leaves hugging the stem.
  Tapered(cr, {{C, 240}, {C - 22, 200}, {C - 30, 150}, {C - 20, 110}}, 18, 1);
  Tapered(cr, {{C + 2, 228}, {C + 22, 196}, {C + 26, 160}, {C + 16, 130}}, 16, 1);
  Cut(cr);
  SmoothOpen(cr, {{C - 4, 232}, {C - 20, 196}, {C - 26, 150}});
  SmoothOpen(cr, {{C + 4, 222}, {C + 18, 194}, {C + 22, 164}});
  Stroke(cr, 1.6);
}

void Vine(cairo_t* cr) {
  Ink(cr);
  std::vector<Vec> path{{6, 170}, {50, 120}, {100, 150}, {150, 110}, {200, 130}, {250, 80}};
  Tapered(cr, path, 4, 7);
  std::vector<Vec> c = SampleSmooth(path, 10);
  // The bound is written as i + 2 < size because size() - 2 would wrap round on a very short list;
  // it also keeps c[i + 1] valid.
  for (size_t i = 4; i + 2 < c.size(); i += 6) {
    Vec d = Normalized(c[i + 1] - c[i]);
    // i / 6 goes up by one per leaf, so the leaves alternate between the two sides of the
    // direction of travel.
    double a = std::atan2(d.y, d.x) + ((i / 6) % 2 ? 0.9 : -0.9);
    Leaf(cr, c[i].x, c[i].y, a, 42, 22);
  }
  // Curling tendrils.
  for (size_t i = 10; i + 2 < c.size(); i += 18) {
    Vec p = c[i];
    cairo_move_to(cr, p.x, p.y);
    for (int k = 0; k <= 30; ++k) {
      double t = k / 30.0;
      // The circle's radius shrinks from 10 to 0 while its centre sinks by 22, over one and a half
      // turns. The first point is 10 to the right of p, so a short stub ties the curl to the vine.
      Vec q = p + Vec{0, 22 * t} + Polar(10 * (1 - t), t * 3 * kPi);
      cairo_line_to(cr, q.x, q.y);
    }
    Stroke(cr, 1.8);
  }
  Rose(cr, 150, 112, 38, 1.0);
  Rose(cr, 56, 124, 30, 0.3);
}

void Sunflower(cairo_t* cr) {
  Ink(cr);
  for (int i = 0; i < 20; ++i) {
    // The back row is turned by half a step, kPi / 20, and reaches 122 against the front row's
    // 100, so its tips show between the front petals.
    Petal(cr, C, C, i * kPi / 10 + kPi / 20, 40, 122, 24);
    cairo_fill(cr);
  }
  Cut(cr);
  // Clears room for the front row, whose petals are then only outlined; without this the back row
  // would show through them.
  for (int i = 0; i < 20; ++i) {
    Petal(cr, C, C, i * kPi / 10, 40, 104, 20);
    cairo_fill(cr);
  }
  Ink(cr);
  for (int i = 0; i < 20; ++i) {
    Petal(cr, C, C, i * kPi / 10, 44, 100, 14);
    Stroke(cr, 2);
  }
  Dot(cr, C, C, 44);
  Cut(cr);
  // Seeds in a golden-angle spiral.
  for (int i = 0; i < 90; ++i) {
    // The square root spreads the seeds evenly by area: seed 45 lies at about 28, not 20. The last
    // is at about 39.8, so with its radius of 1.6 it stays within the inked disc of 44.
    double r = 40 * std::sqrt(i / 90.0), a = i * 2.39996;
    Dot(cr, C + r * std::cos(a), C + r * std::sin(a), 1.6);
  }
}

void Blossom(cairo_t* cr, double x, double y, double r, double rot) {
  Ink(cr);
  for (int i = 0; i < 5; ++i) {
    double a = rot + i * 2 * kPi / 5;
    RoundPetal(cr, x, y, a, 0, r, r * 0.9);
    cairo_fill(cr);
  }
  Cut(cr);
  for (int i = 0; i < 5; ++i) {
    double a = rot + i * 2 * kPi / 5;
    Vec p = Vec{x, y} + Polar(r * 0.98, a);
    Dot(cr, p.x, p.y, r * 0.12);  // the notch at each petal's end
    Vec q = Vec{x, y} + Polar(r * 0.55, a);
    Line(cr, x, y, q.x, q.y, 1.2);
  }
  // Clears the inner ends of the five veins, so that the dot inked next stands alone in a ring.
  Dot(cr, x, y, r * 0.22);
  // Ink stays selected on return, and CherryBranch relies on that for the buds it fills after its
  // last blossom.
  Ink(cr);
  Dot(cr, x, y, r * 0.1);
}

void CherryBranch(cairo_t* cr) {
  Ink(cr);
  // The branch thins from 14 to 4, and each twig starts close to its line. The two largest
  // blossoms sit at the twigs' tips.
  Tapered(cr, {{250, 40}, {190, 80}, {130, 110}, {60, 180}, {10, 220}}, 14, 4);
  Tapered(cr, {{170, 92}, {150, 140}, {160, 190}}, 7, 3);
  Tapered(cr, {{110, 128}, {90, 90}, {70, 60}}, 6, 2);
  Blossom(cr, 168, 190, 26, 0.2);
  Blossom(cr, 72, 58, 24, 0.7);
  Blossom(cr, 214, 100, 20, 0.4);
  Blossom(cr, 110, 168, 18, 1.1);
  Blossom(cr, 30, 200, 14, 0.1);
  for (Vec b : std::vector<Vec>{{128, 84}, {200, 40}, {60, 140}}) {
    Ellipse(cr, b.x, b.y, 5, 8, 0.5);
    cairo_fill(cr);
  }
}

void Hibiscus(cairo_t* cr) {
  // Five broad overlapping petals with fine veins, and the long stamen.
  for (int i = 0; i < 5; ++i) {
    double a = -kPi / 2 + i * 2 * kPi / 5;
    Vec p = Vec{C, C} + Polar(58, a);
    Cut(cr);
    // The cleared disc is 3 larger than the inked one, so each petal is edged where it overlaps
    // the ones before it.
    Dot(cr, p.x, p.y, 60);
    Ink(cr);
    Dot(cr, p.x, p.y, 57);
    Cut(cr);
    for (int v = -2; v <= 2; ++v) {
      Vec e = p + Polar(44, a + v * 0.32);
      cairo_move_to(cr, C, C);
      cairo_curve_to(cr, Lerp({C, C}, e, 0.5).x, Lerp({C, C}, e, 0.5).y, e.x, e.y, e.x, e.y);
      Stroke(cr, v == 0 ? 2.2 : 1.3);
    }
  }
  Dot(cr, C, C, 16);
  Ink(cr);
  Dot(cr, C, C, 9);
  Vec s{C + 66, C - 70};
  // Clearing a line of width 10 under one of 5 leaves 2.5 clear on each side, which keeps the
  // stamen visible across the petal.
  Cut(cr);
  Line(cr, C, C, s.x, s.y, 10);
  Ink(cr);
  Line(cr, C, C, s.x, s.y, 5);
  // Seven steps of 0.9 come to 6.3, almost a full turn, so the dots form an even ring round the
  // tip.
  for (int i = 0; i < 7; ++i)
    Dot(cr, s.x + 9 * std::cos(i * 0.9), s.y + 9 * std::sin(i * 0.9), 3.6);
}

void Chrysanthemum(cairo_t* cr) {
  const int counts[] = {22, 16, 11};
  const double lens[] = {122, 90, 58};
  // Layers run from the longest petals to the shortest, so the inner ones cover the roots of the
  // outer ones. Each petal first clears a shape 3 longer and 4 wider than itself, and the 0.13 per
  // layer staggers the rows.
  for (int layer = 0; layer < 3; ++layer) {
    for (int i = 0; i < counts[layer]; ++i) {
      double a = i * 2 * kPi / counts[layer] + layer * 0.13;
      Cut(cr);
      RoundPetal(cr, C, C, a, 0, lens[layer] + 3, 22);
      cairo_fill(cr);
      Ink(cr);
      RoundPetal(cr, C, C, a, 0, lens[layer], 18);
      cairo_fill(cr);
    }
  }
  Dot(cr, C, C, 16);
  Cut(cr);
  Ring(cr, C, C, 10, 2);
}

void Lavender(cairo_t* cr) {
  Ink(cr);
  // Narrow: two stalks of buds tied at the bottom.
  for (int s = 0; s < 2; ++s) {
    double x = C - 8 + s * 16, lean = s ? 10 : -10;
    Tapered(cr, {{C, 250}, {x, 160}, {x + lean * 0.5, 90}, {x + lean, 20}}, 4, 2.5);
    for (int k = 0; k < 11; ++k) {
      double t = k / 10.0;
      // Buds climb from y 110 to 20 while r falls from 9 to 5, which gives the spike its taper.
      // The Lerp follows the last stretch of the stalk's lean.
      Vec p = Lerp({x + lean * 0.5, 110}, {x + lean, 20}, t);
      double r = 9 - t * 4;
      for (int side = -1; side <= 1; side += 2) {
        Ellipse(cr, p.x + side * r * 0.9, p.y, r * 0.7, r, side * 0.5);
        cairo_fill(cr);
      }
    }
  }
  // Ribbon bow.
  Ellipse(cr, C - 14, 200, 14, 7, 0.3);
  Ellipse(cr, C + 14, 200, 14, 7, -0.3);
  cairo_fill(cr);
  Tapered(cr, {{C, 204}, {C - 14, 226}, {C - 18, 244}}, 5, 2);
  Tapered(cr, {{C, 204}, {C + 12, 228}, {C + 20, 242}}, 5, 2);
}

void Wreath(cairo_t* cr) {
  Ink(cr);
  for (int s = -1; s <= 1; s += 2) {
    cairo_new_sub_path(cr);
    // cairo_arc runs towards increasing angles, so both sides give the smaller angle first. Each
    // covers 0.25 to 2.65 from the bottom, leaving a gap there and another at the top.
    cairo_arc(cr, C, C, 96, kPi / 2 + (s < 0 ? 0.25 : -0.25 - 2.4),
              kPi / 2 + (s < 0 ? 2.65 : -0.25));
    Stroke(cr, 4);
    for (int k = 0; k < 9; ++k) {
      // Leaves sit between 0.35 and 2.51 from the bottom, so none hangs past the end of its stem
      // arc.
      double a = kPi / 2 + s * (0.35 + k * 0.27);
      Vec p = Vec{C, C} + Polar(96, a);
      // This is the direction of growth away from the bottom. The leaves of a pair turn off it to
      // opposite sides, by 0.5 and 0.6.
      double tangent = a + s * kPi / 2;
      Leaf(cr, p.x, p.y, tangent - s * 0.5, 30 - k * 0.6, 15);
      Leaf(cr, p.x, p.y, tangent + s * 0.6, 26 - k * 0.6, 13);
    }
  }
  Dot(cr, C, C + 96, 7);
}

void Monstera(cairo_t* cr) {
  Ink(cr);
  // A split leaf: heart-like blade, slits from the rim towards the midrib, and holes.
  cairo_save(cr);
  // The blade is drawn round its own origin, then stretched, tilted and moved into place; the
  // slits and holes share this transform and so stay lined up with it.
  cairo_translate(cr, C, C + 8);
  cairo_rotate(cr, -0.35);
  cairo_scale(cr, 1.0, 1.1);
  cairo_new_sub_path(cr);
  cairo_move_to(cr, 0, -104);
  cairo_curve_to(cr, -80, -110, -118, -30, -100, 30);
  cairo_curve_to(cr, -88, 80, -30, 100, 0, 96);
  cairo_curve_to(cr, 30, 100, 88, 80, 100, 30);
  cairo_curve_to(cr, 118, -30, 80, -110, 0, -104);
  cairo_close_path(cr);
  cairo_fill(cr);
  Cut(cr);
  Line(cr, 0, -96, 0, 96, 4);
  for (int s = -1; s <= 1; s += 2) {
    for (int k = 0; k < 4; ++k) {
      double y = -62 + k * 40;
      cairo_move_to(cr, s * 12, y);
      // The slit ends at 120, beyond the rim, whose control points reach only 118, so it opens at
      // the edge. It starts 12 from the midrib, which leaves the lobes joined there.
      cairo_curve_to(cr, s * 40, y - 6, s * 80, y - 2, s * 120, y + 18);
      Stroke(cr, 9 - k);
      Ellipse(cr, s * 30, y + 20, 7, 4, s * 0.3);
      cairo_fill(cr);
    }
  }
  // Drops the tilt and stretch, so the stalk below is placed in canvas coordinates.
  cairo_restore(cr);
  Ink(cr);
  Tapered(cr, {{C + 30, 200}, {C + 60, 236}, {C + 70, 252}}, 7, 4);
}

}  // namespace

bool DrawFloral(cairo_t* cr, int n) {
  using Fn = void (*)(cairo_t*);
  // The order sets the design numbers. Rose and Blossom aren't listed because they are helpers
  // that need a position and size.
  static const Fn fns[] = {RoseBloom,    RoseStem, Lotus,         TulipStem, Vine,   Sunflower,
                           CherryBranch, Hibiscus, Chrysanthemum, Lavender,  Wreath, Monstera};
  if (n < 1 || n > 12) return false;
  fns[n - 1](cr);
  return true;
}

// Its badge: the UI's green, with design 1 on it.
const RegisterFamily kFamily({inkvale::categories::kFloral, DrawFloral, 0x5CD16B, 0x2FA043, 1});

}  // namespace inkgen
