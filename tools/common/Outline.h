#pragma once
// Turns the opaque part of a picture into a polygon: trace the outer boundary of the largest
// blob of a coverage mask, then drop points that do not change the shape by more than a
// tolerance (Douglas-Peucker).
#include <cstdint>
#include <vector>

#include "tools/common/Gen.h"

namespace inkgen {

struct Mask {
  int width = 0, height = 0;
  std::vector<uint8_t> on;  // 1 where covered, row by row from the top
  bool at(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height && on[size_t(y) * width + x];
  }
};

// Coverage of a picture's alpha above the threshold, sampled every `step` pixels.
Mask MaskFromAlpha(cairo_surface_t* surface, int threshold, int step);

// The outer boundary of the blob that holds the first covered cell (top-down scan), in mask
// cells, clockwise on screen.
std::vector<Vec> TraceOuter(const Mask& m);

std::vector<Vec> Simplify(const std::vector<Vec>& closed, double tolerance);

// Twice the signed area; > 0 for clockwise order with y pointing down.
double SignedArea2(const std::vector<Vec>& poly);

}  // namespace inkgen
