/*
 * Turns a picture's alpha into a simplified polygon in stages, each fed by the result of the one
 * before. Alpha is sampled into a coarse mask, the border of the first blob met is walked cell by
 * cell, and points that barely bend the line are dropped. Traced points are in mask cells, so they
 * must be multiplied by the sampling step to get picture pixels.
 */
#include "tools/common/Outline.h"

#include <algorithm>
#include <cmath>

namespace inkgen {

Mask MaskFromAlpha(cairo_surface_t* s, int threshold, int step) {
  cairo_surface_flush(s);
  int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  int stride = cairo_image_surface_get_stride(s);
  const uint8_t* d = cairo_image_surface_get_data(s);
  Mask m;
  m.width = (w + step - 1) / step;
  m.height = (h + step - 1) / step;
  m.on.assign(size_t(m.width) * m.height, 0);
  for (int y = 0; y < m.height; ++y) {
    for (int x = 0; x < m.width; ++x) {
      // Samples the middle of each block; the clamp serves a partial last one. With w = 10 and
      // step = 4 there are 3 columns, and the last reads pixel 9 instead of 10.
      int px = std::min(w - 1, x * step + step / 2), py = std::min(h - 1, y * step + step / 2);
      // Assumes four bytes per pixel, as in ARGB32, whose alpha is the top byte of a native 32-bit
      // word.
      uint32_t argb = *reinterpret_cast<const uint32_t*>(d + size_t(py) * stride + px * 4);
      m.on[size_t(y) * m.width + x] = int(argb >> 24) > threshold;
    }
  }
  return m;
}

std::vector<Vec> TraceOuter(const Mask& m) {
  // Moore-neighbour tracing, clockwise with y down, starting at the first covered cell.
  int sx = -1, sy = -1;
  for (int y = 0; y < m.height && sx < 0; ++y)
    for (int x = 0; x < m.width; ++x)
      if (m.at(x, y)) {
        sx = x, sy = y;
        break;
      }
  std::vector<Vec> out;
  if (sx < 0) return out;
  // Directions run clockwise on screen from right.
  static const int dx[8] = {1, 1, 0, -1, -1, -1, 0, 1};
  static const int dy[8] = {0, 1, 1, 1, 0, -1, -1, -1};
  int cx = sx, cy = sy;
  int dir = 7;  // we arrived moving "up-right", so start looking from there
  // Bounds the walk if it does not come back to its first cell.
  const size_t limit = size_t(m.width) * m.height * 4;
  do {
    out.push_back({cx + 0.5, cy + 0.5});
    int start = (dir + 6) % 8;  // back-track: begin beside the cell we came from
    bool moved = false;
    for (int k = 0; k < 8; ++k) {
      int d = (start + k) % 8;
      int nx = cx + dx[d], ny = cy + dy[d];
      if (m.at(nx, ny)) {
        cx = nx, cy = ny, dir = d;
        moved = true;
        break;
      }
    }
    if (!moved) break;  // a single isolated cell
  } while ((cx != sx || cy != sy) && out.size() < limit);
  return out;
}

static double DistToSegment(Vec p, Vec a, Vec b) {
  Vec ab = b - a;
  double len2 = ab.x * ab.x + ab.y * ab.y;
  // A segment of zero length gives t = 0, the distance to a.
  double t = len2 > 0 ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  Vec q = a + ab * t;
  return std::hypot(p.x - q.x, p.y - q.y);
}

static void Dp(const std::vector<Vec>& pts, size_t i0, size_t i1, double tol,
               std::vector<bool>& keep) {
  if (i1 <= i0 + 1) return;
  double best = -1;
  size_t bi = i0;
  for (size_t i = i0 + 1; i < i1; ++i) {
    double d = DistToSegment(pts[i], pts[i0], pts[i1]);
    if (d > best) best = d, bi = i;
  }
  if (best > tol) {
    // The ends must already be marked by the caller; only the farthest point between them is added
    // here.
    keep[bi] = true;
    Dp(pts, i0, bi, tol, keep);
    Dp(pts, bi, i1, tol, keep);
  }
}

std::vector<Vec> Simplify(const std::vector<Vec>& closed, double tol) {
  if (closed.size() < 4) return closed;
  // Split the ring at the point farthest from the first one, simplify both halves.
  size_t far = 0;
  double best = -1;
  for (size_t i = 1; i < closed.size(); ++i) {
    double d = std::hypot(closed[i].x - closed[0].x, closed[i].y - closed[0].y);
    if (d > best) best = d, far = i;
  }
  std::vector<Vec> ring = closed;
  // Repeating the first point makes the second half an ordinary open run; the output loop stops
  // before the copy.
  ring.push_back(closed[0]);
  std::vector<bool> keep(ring.size(), false);
  keep[0] = keep[far] = keep[ring.size() - 1] = true;
  Dp(ring, 0, far, tol, keep);
  Dp(ring, far, ring.size() - 1, tol, keep);
  std::vector<Vec> out;
  for (size_t i = 0; i + 1 < ring.size(); ++i)
    if (keep[i]) out.push_back(ring[i]);
  return out;
}

double SignedArea2(const std::vector<Vec>& p) {
  double a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const Vec& u = p[i];
    // The index wraps to close the polygon.
    const Vec& v = p[(i + 1) % p.size()];
    a += u.x * v.y - v.x * u.y;
  }
  return a;
}

}  // namespace inkgen
