#pragma once
// A bilinear, transformed OVER of one premultiplied ARGB32 picture onto another, for pictures
// drawn turned (pixman's own fast paths only cover scaled pictures; a turned one goes through
// its general per-texel fetch, several times slower). It samples as pixman does: at pixel
// centres, 7-bit weights, nothing outside the picture (extend none), and composites with the
// same rounding; positions are held more exactly (32.32 fixed point, stepped from column 0 of
// each row), so a channel lands at most a weight step (2 levels) from pixman's. A pixel's value
// depends only on its place on the target, never on the box drawn, so a frame redrawn in parts
// matches one drawn whole. It walks only the part of each row the picture can reach.
#include <cstdint>

namespace ink::blit {

struct Picture {
  const uint32_t* pixels;
  int width, height;
  int stride;  // bytes
};

struct Target {
  uint32_t* pixels;
  int width, height;
  int stride;  // bytes
  // The target pixel that pixels[0] holds: a copy of part of a larger target samples as that
  // target would.
  int originX = 0, originY = 0;
};

// toSource maps target pixel coordinates to picture pixel coordinates (x' = xx x + xy y + x0,
// y' = yx x + yy y + y0). Only target pixels inside box (x0, y0, x1, y1) change (coordinates
// of the larger target when the origin is not 0). alpha scales
// the picture (255 = as is). False when the transform does not fit fixed point, leaving the
// target untouched for another path to draw. wide takes eight pixels a step where the processor
// has AVX2 (the bytes are the same; false keeps to one pixel a step, to compare against).
bool BilinearOver(const Target& dst, const int box[4], const Picture& src, double xx, double yx,
                  double xy, double yy, double x0, double y0, uint8_t alpha, bool wide = true);

}  // namespace ink::blit

namespace ink::blit {

// A picture only scaled (not turned), bilinear OVER the target within box, with pixman's own
// positions and arithmetic, so the very bytes pixman's scaled fast path lays down: a row of the
// picture is first blended with the next by the row's weight, once for every target pixel of
// the row, then each pixel blends its two neighbours of that blend. vx and vy: the 16.16 sample
// position of box's top-left pixel less half a texel, as pixman finds it; ux, uy: the 16.16
// steps per target pixel (positive). alpha scales the picture (255 = as is). False when the
// steps are not positive or the box is too wide, leaving the target untouched.
bool ScaledOver(const Target& dst, const int box[4], const Picture& src, int64_t vx, int64_t vy,
                int32_t ux, int32_t uy, uint8_t alpha);

}  // namespace ink::blit
