#pragma once
// The axis-aligned box that a rectangle covers once transformed: what every draw that works in
// device pixels (placed copies, the turned blitter, clip layers, redraw areas) asks of a
// picture's footprint. Held in doubles: the boxes decide which whole pixels a draw may touch.
#include <cairo.h>

#include <algorithm>

namespace ink {

struct Box {
  double x0, y0, x1, y1;
};

// The bounds of the rectangle (x0, y0) .. (x1, y1) under m.
inline Box TransformedBounds(const cairo_matrix_t& m, double x0, double y0, double x1, double y1) {
  double xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
  Box b{1e30, 1e30, -1e30, -1e30};
  for (int i = 0; i < 4; ++i) {
    cairo_matrix_transform_point(&m, &xs[i], &ys[i]);
    b.x0 = std::min(b.x0, xs[i]);
    b.y0 = std::min(b.y0, ys[i]);
    b.x1 = std::max(b.x1, xs[i]);
    b.y1 = std::max(b.y1, ys[i]);
  }
  return b;
}

}  // namespace ink
