// Wings family: feathered wings in pairs and alone, with halos, hearts and crosses.
#include <cmath>
#include <vector>

#include "game/common/Catalogue.h"
#include "tools/designs/Designs.h"
#include "tools/designs/Ink.h"

namespace inkgen {
using namespace ink;
namespace {

// One feather from base to tip: narrow at the quill, widest past the middle, round at the end.
void FeatherPath(cairo_t* cr, Vec base, Vec tip, double w) {
  Vec d = tip - base;
  double len = std::hypot(d.x, d.y);
  Vec u = Normalized(d), v = Perp(u);
  auto P = [&](double a, double b) { return base + u * a + v * b; };
  Vec p0 = P(0, -w * 0.25), p1 = P(len * 0.55, -w * 0.5), p2 = P(len * 0.92, -w * 0.42);
  Vec q0 = P(0, w * 0.25), q1 = P(len * 0.55, w * 0.5), q2 = P(len * 0.92, w * 0.42);
  Vec t = P(len, 0);
  cairo_new_sub_path(cr);
  cairo_move_to(cr, p0.x, p0.y);
  cairo_curve_to(cr, p1.x, p1.y, p2.x, p2.y, t.x, t.y);
  cairo_curve_to(cr, q2.x, q2.y, q1.x, q1.y, q0.x, q0.y);
  cairo_close_path(cr);
}

struct WingStyle {
  double lift = 0.0;     // turns the wing up about its root (radians)
  int rows = 3;          // rows of feathers
  bool outline = false;  // line art instead of solid
  double scale = 1.0;
};

// A left wing whose root is at (rx, ry); mirror it for the right one. The leading edge L runs
// from the root up to the wrist, the trailing edge T from below the root out to the wing tip,
// and each feather spans from L to T.
void Wing(cairo_t* cr, double rx, double ry, const WingStyle& s) {
  cairo_save(cr);
  cairo_translate(cr, rx, ry);
  cairo_rotate(cr, s.lift);
  cairo_scale(cr, s.scale, s.scale);
  const Vec L0{0, 0}, L1{-26, -52}, L2{-60, -92}, L3{-82, -96};
  const Vec T0{-8, 38}, T1{-40, 84}, T2{-100, 70}, T3{-118, 4};
  auto L = [&](double t) { return Bezier(L0, L1, L2, L3, t); };
  auto T = [&](double t) { return Bezier(T0, T1, T2, T3, t); };
  const double reach[] = {1.0, 0.64, 0.36};
  const double width[] = {22, 21, 19};
  const int count = 11;
  for (int row = 0; row < std::min(s.rows, 3); ++row) {
    for (int i = 0; i < count; ++i) {
      double t = (i + (row % 2) * 0.5) / (count - 0.5);
      Vec base = L(t * 0.97) + Vec{4, 10};
      Vec tip = Lerp(base, T(t), reach[row]);
      double w = width[row] * (0.8 + 0.3 * t);
      FeatherPath(cr, base, tip, w + 4);
      Cut(cr);
      cairo_fill(cr);
      Ink(cr);
      FeatherPath(cr, base, tip, w);
      if (s.outline) {
        Stroke(cr, 1.8);
        Line(cr, base.x, base.y, Lerp(base, tip, 0.7).x, Lerp(base, tip, 0.7).y, 1.0);
      } else {
        cairo_fill(cr);
      }
    }
  }
  // The bone of the wing: a solid band along the leading edge covering the feather roots.
  cairo_new_sub_path(cr);
  cairo_move_to(cr, L0.x + 6, L0.y + 16);
  cairo_curve_to(cr, L1.x + 8, L1.y + 22, L2.x + 6, L2.y + 20, L3.x + 4, L3.y + 14);
  cairo_line_to(cr, L3.x, L3.y);
  cairo_curve_to(cr, L2.x, L2.y, L1.x, L1.y, L0.x, L0.y);
  cairo_close_path(cr);
  if (s.outline) {
    Cut(cr);
    cairo_fill_preserve(cr);
    Ink(cr);
    Stroke(cr, 2.4);
  } else {
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

void Pair(cairo_t* cr, double cx, double cy, const WingStyle& s) {
  Mirrored(cr, cx, [&] { Wing(cr, cx - 6, cy, s); });
}

void AngelOpen(cairo_t* cr) {
  Ink(cr);
  Pair(cr, C, 136, {});
}

void AngelLine(cairo_t* cr) {
  Ink(cr);
  WingStyle s;
  s.outline = true;
  Pair(cr, C, 136, s);
}

void WithHeart(cairo_t* cr) {
  Ink(cr);
  WingStyle s;
  s.scale = 0.95;
  Pair(cr, C, 126, s);
  Cut(cr);
  HeartPath(cr, C, 150, 86);
  cairo_fill(cr);
  Ink(cr);
  HeartPath(cr, C, 150, 74);
  cairo_fill(cr);
}

void WithHalo(cairo_t* cr) {
  Ink(cr);
  WingStyle s;
  s.lift = 0.12;
  Pair(cr, C, 146, s);
  cairo_save(cr);
  cairo_translate(cr, C, 40);
  cairo_scale(cr, 1, 0.32);
  Ring(cr, 0, 0, 44, 24);
  cairo_restore(cr);
}

void Single(cairo_t* cr) {
  Ink(cr);
  cairo_save(cr);
  WingStyle s;
  s.scale = 1.45;
  Wing(cr, 210, 150, s);
  cairo_restore(cr);
}

void Raised(cairo_t* cr) {
  Ink(cr);
  WingStyle s;
  s.lift = 0.45;
  s.scale = 0.95;
  Pair(cr, C, 170, s);
}

void Bat(cairo_t* cr) {
  Ink(cr);
  Mirrored(cr, C, [&] {
    // A membrane between finger bones, scalloped along its lower edge.
    std::vector<Vec> fingers{{14, 40}, {8, 110}, {40, 170}, {90, 184}};
    Vec root{C - 14, 120};
    cairo_new_sub_path(cr);
    cairo_move_to(cr, root.x, root.y - 12);
    cairo_curve_to(cr, 90, 60, 50, 40, fingers[0].x, fingers[0].y);
    for (size_t i = 1; i < fingers.size(); ++i) {
      Vec a = fingers[i - 1], b = fingers[i];
      Vec mid = Lerp(a, b, 0.5) + Normalized(Perp(b - a)) * (-14);
      cairo_curve_to(cr, mid.x, mid.y, mid.x, mid.y, b.x, b.y);
    }
    cairo_curve_to(cr, 100, 160, 106, 140, root.x, root.y + 14);
    cairo_close_path(cr);
    cairo_fill(cr);
    Cut(cr);
    for (size_t i = 1; i < fingers.size(); ++i) {
      Vec f = fingers[i];
      Line(cr, 78, 74, Lerp(Vec{78, 74}, f, 0.8).x, Lerp(Vec{78, 74}, f, 0.8).y, 2.2);
    }
    Ink(cr);
  });
  Ellipse(cr, C, 120, 16, 30);
  cairo_fill(cr);
  PolyPath(cr, {{C - 14, 96}, {C - 12, 78}, {C - 4, 92}, {C + 4, 92}, {C + 12, 78}, {C + 14, 96}});
  cairo_fill(cr);
}

void WingedDisc(cairo_t* cr) {
  Ink(cr);
  // A sun disc with long, straight-edged wings, in the old style.
  Mirrored(cr, C, [&] {
    for (int row = 0; row < 4; ++row) {
      double y = 110 + row * 14;
      double len = 112 - row * 18;
      PolyPath(cr, {{C - 30, y},
                    {C - 30 - len, y - 20 + row * 6},
                    {C - 30 - len, y - 8 + row * 6},
                    {C - 30, y + 12}});
      cairo_fill(cr);
    }
  });
  Dot(cr, C, 124, 34);
  Cut(cr);
  Ring(cr, C, 124, 26, 3);
  Ink(cr);
  Mirrored(cr, C, [&] {
    cairo_move_to(cr, C - 12, 158);
    cairo_curve_to(cr, C - 30, 190, C - 10, 210, C - 20, 236);
    Stroke(cr, 6);
  });
}

void WithCross(cairo_t* cr) {
  Ink(cr);
  WingStyle s;
  s.rows = 2;
  s.scale = 0.95;
  Pair(cr, C, 118, s);
  Cut(cr);
  cairo_rectangle(cr, C - 18, 20, 36, 232);
  cairo_rectangle(cr, C - 52, 62, 104, 36);
  cairo_fill(cr);
  Ink(cr);
  cairo_rectangle(cr, C - 12, 26, 24, 222);
  cairo_rectangle(cr, C - 46, 68, 92, 24);
  cairo_fill(cr);
}

void BigFeather(cairo_t* cr) {
  Ink(cr);
  // A single quill feather lying diagonally, with notches in its vane.
  Vec base{40, 236}, tip{220, 20};
  Vec d = Normalized(tip - base), n = Perp(d);
  BladePath(cr, base + d * 30, base + d * 90 + n * 40, tip - d * 40 + n * 30, tip, 70, 6, 0.45);
  cairo_fill(cr);
  Cut(cr);
  Line(cr, base.x + d.x * 30, base.y + d.y * 30, tip.x - d.x * 10, tip.y - d.y * 10, 3);
  for (int i = 0; i < 7; ++i) {
    Vec p = base + d * (70 + i * 22) + n * 0;
    Vec side = (i % 2 ? n : n * -1.0);
    Line(cr, p.x + side.x * 12, p.y + side.y * 12, p.x + side.x * 40 + d.x * 14,
         p.y + side.y * 40 + d.y * 14, 2.2);
  }
  Ink(cr);
  Line(cr, base.x, base.y, base.x + d.x * 34, base.y + d.y * 34, 4);
}

void WithStar(cairo_t* cr) {
  Ink(cr);
  WingStyle s;
  s.outline = true;
  s.lift = 0.25;
  s.scale = 0.95;
  Pair(cr, C, 150, s);
  StarPath(cr, C, 112, 40, 16, 5);
  cairo_fill(cr);
}

void Sword(cairo_t* cr) {
  Ink(cr);
  WingStyle s;
  s.lift = 0.1;
  s.scale = 0.92;
  Pair(cr, C, 100, s);
  Cut(cr);
  PolyPath(cr, {{C - 14, 100}, {C + 14, 100}, {C + 14, 214}, {C, 252}, {C - 14, 214}});
  cairo_fill(cr);
  Ink(cr);
  PolyPath(cr, {{C - 9, 104}, {C + 9, 104}, {C + 9, 214}, {C, 246}, {C - 9, 214}});
  cairo_fill(cr);
  cairo_rectangle(cr, C - 40, 86, 80, 12);
  cairo_rectangle(cr, C - 6, 40, 12, 48);
  cairo_fill(cr);
  Dot(cr, C, 36, 10);
}

}  // namespace

bool DrawWings(cairo_t* cr, int n) {
  using Fn = void (*)(cairo_t*);
  static const Fn fns[] = {AngelOpen, AngelLine,  WithHeart, WithHalo,   Single,   Raised,
                           Bat,       WingedDisc, WithCross, BigFeather, WithStar, Sword};
  if (n < 1 || n > 12) return false;
  fns[n - 1](cr);
  return true;
}

// Its badge: the UI's pink, with design 1 on it.
const RegisterFamily kFamily({inkvale::categories::kWings, DrawWings, 0xFF5C93, 0xD8336F, 1});

}  // namespace inkgen
