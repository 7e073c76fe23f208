#pragma once
// Small drawing vocabulary shared by the design families: ink, cut-outs, strokes and dots.
#include <cairo.h>

#include <cmath>
#include <vector>

#include "tools/common/Gen.h"

namespace inkgen::ink {

constexpr double C = 128;  // canvas centre

inline void Ink(cairo_t* cr) {
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_set_source_rgba(cr, 0, 0, 0, 1);
}
// Everything drawn after this erases (negative space inside a filled shape).
inline void Cut(cairo_t* cr) {
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_set_source_rgba(cr, 0, 0, 0, 1);
}
inline void Stroke(cairo_t* cr, double width) {
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}
inline void Circle(cairo_t* cr, double x, double y, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x, y, r, 0, 2 * kPi);
}
inline void Dot(cairo_t* cr, double x, double y, double r) {
  Circle(cr, x, y, r);
  cairo_fill(cr);
}
inline void Ring(cairo_t* cr, double x, double y, double r, double width) {
  Circle(cr, x, y, r);
  Stroke(cr, width);
}
inline void Line(cairo_t* cr, double x0, double y0, double x1, double y1, double width) {
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  Stroke(cr, width);
}
inline void Ellipse(cairo_t* cr, double x, double y, double rx, double ry, double angle = 0) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, angle);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_restore(cr);
}
// A pointed petal (vesica) from the base at radius r0 to the tip at r1 along angle a.
inline void Petal(cairo_t* cr, double cx, double cy, double a, double r0, double r1, double width) {
  Vec b = Vec{cx, cy} + Polar(r0, a), t = Vec{cx, cy} + Polar(r1, a);
  Vec n = Polar(width / 2, a + kPi / 2);
  Vec m1 = Lerp(b, t, 0.35), m2 = Lerp(b, t, 0.75);
  cairo_new_sub_path(cr);
  cairo_move_to(cr, b.x, b.y);
  cairo_curve_to(cr, m1.x + n.x, m1.y + n.y, m2.x + n.x, m2.y + n.y, t.x, t.y);
  cairo_curve_to(cr, m2.x - n.x, m2.y - n.y, m1.x - n.x, m1.y - n.y, b.x, b.y);
  cairo_close_path(cr);
}
// A rounded petal (teardrop with a round outer end).
inline void RoundPetal(cairo_t* cr, double cx, double cy, double a, double r0, double r1,
                       double width) {
  Vec b = Vec{cx, cy} + Polar(r0, a), t = Vec{cx, cy} + Polar(r1, a);
  Vec n = Polar(width / 2, a + kPi / 2);
  Vec m = Lerp(b, t, 0.9);
  Vec o = Polar((r1 - r0) * 0.25, a);
  cairo_new_sub_path(cr);
  cairo_move_to(cr, b.x, b.y);
  cairo_curve_to(cr, b.x + n.x * 0.6, b.y + n.y * 0.6, m.x + n.x, m.y + n.y, t.x + n.x * 0.2,
                 t.y + n.y * 0.2);
  cairo_curve_to(cr, t.x + o.x * 0.3 + n.x * 0.05, t.y + o.y * 0.3, t.x + o.x * 0.3 - n.x * 0.05,
                 t.y + o.y * 0.3, t.x - n.x * 0.2, t.y - n.y * 0.2);
  cairo_curve_to(cr, m.x - n.x, m.y - n.y, b.x - n.x * 0.6, b.y - n.y * 0.6, b.x, b.y);
  cairo_close_path(cr);
}

}  // namespace inkgen::ink

namespace inkgen::ink {

// Points along a Catmull-Rom curve through pts, `per` samples per segment.
inline std::vector<Vec> SampleSmooth(const std::vector<Vec>& pts, int per = 16) {
  std::vector<Vec> out;
  size_t n = pts.size();
  for (size_t i = 0; i + 1 < n; ++i) {
    Vec p0 = i == 0 ? pts[0] : pts[i - 1], p1 = pts[i], p2 = pts[i + 1];
    Vec p3 = i + 2 < n ? pts[i + 2] : pts[n - 1];
    Vec c1 = p1 + (p2 - p0) * (1.0 / 6), c2 = p2 - (p3 - p1) * (1.0 / 6);
    for (int k = 0; k < per; ++k) out.push_back(Bezier(p1, c1, c2, p2, double(k) / per));
  }
  if (n) out.push_back(pts[n - 1]);
  return out;
}

// A body that follows a smooth line through pts, w0 wide at the start and w1 at the end.
inline void Tapered(cairo_t* cr, const std::vector<Vec>& pts, double w0, double w1) {
  std::vector<Vec> c = SampleSmooth(pts);
  std::vector<Vec> left, right;
  for (size_t i = 0; i < c.size(); ++i) {
    Vec d = i + 1 < c.size() ? c[i + 1] - c[i] : c[i] - c[i - 1];
    Vec n = Perp(Normalized(d));
    double t = double(i) / (c.size() - 1);
    double h = 0.5 * (w0 + (w1 - w0) * t);
    left.push_back(c[i] + n * h);
    right.push_back(c[i] - n * h);
  }
  cairo_new_sub_path(cr);
  for (Vec v : left) cairo_line_to(cr, v.x, v.y);
  for (auto it = right.rbegin(); it != right.rend(); ++it) cairo_line_to(cr, it->x, it->y);
  cairo_close_path(cr);
  cairo_fill(cr);
  Circle(cr, c.front().x, c.front().y, w0 / 2);
  cairo_fill(cr);
}

// A leaf: a pointed blade with a cut midrib and veins.
inline void Leaf(cairo_t* cr, double x, double y, double angle, double len, double width) {
  Ink(cr);
  Petal(cr, x, y, angle, 0, len, width);
  cairo_fill(cr);
  Cut(cr);
  Vec b{x, y}, t = b + Polar(len * 0.85, angle);
  Line(cr, b.x, b.y, t.x, t.y, std::max(1.2, width * 0.07));
  for (int i = 1; i <= 3; ++i) {
    Vec m = Lerp(b, t, 0.2 + i * 0.18);
    for (int s = -1; s <= 1; s += 2) {
      Vec e = m + Polar(width * 0.32, angle + s * 0.9);
      Line(cr, m.x, m.y, e.x, e.y, std::max(1.0, width * 0.05));
    }
  }
  Ink(cr);
}

}  // namespace inkgen::ink
