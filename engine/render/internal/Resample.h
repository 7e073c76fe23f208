#pragma once
// Whole pictures laid on a target by a transform, sampled one way only, so that a pixel's value
// depends on the picture, the transform and the pixel's place, and on nothing else. cairo fixes
// pixman's 16.16 transform around the centre of each draw's clipped extents, so the same
// picture drawn into a smaller box or through a clip comes out a level apart in places; here
// the fixed-point transform comes from the matrix alone. Redrawing part of a frame, and
// blitting a still picture from a copy resampled once (SurfaceCache's placed copies), then
// give the very bytes of a whole draw.
//
// Scaled pictures go to pixman (its scaled fast paths are quick); turned bilinear ones to the
// engine's blitter (AffineBlit.h), which pixman would serve only per texel.
#include <cairo.h>
#include <pixman.h>

#include <cstdint>

namespace ink::resample {

struct Placement {
  cairo_matrix_t toPicture;  // target pixels -> picture pixels
  pixman_transform_t fixed;  // the same as pixman samples it
  bool bilinear = true;
  bool turned = false;  // bilinear and turned: the blitter's
  int foot[4] = {};     // target pixels the picture can reach, filter bleed included
};

// False when the transform is degenerate or does not fit fixed point: cairo draws the picture
// then (the same way on every frame, since this depends on the matrix only).
bool Place(const cairo_matrix_t& toPicture, int pictureWidth, int pictureHeight, bool bilinear,
           Placement& out);

// The picture OVER the target within area (target pixels x0, y0, x1, y1), scaled by alpha
// (255 = as is).
void Over(pixman_image_t* target, const int area[4], pixman_image_t* picture, const Placement& p,
          uint8_t alpha);
// The picture resampled into copy, whose pixel (0, 0) is target pixel (x, y): an ARGB32 copy
// holds what Over would lay down, an A8 one its alpha. The copy must start clear.
void Sample(pixman_image_t* copy, int x, int y, pixman_image_t* picture, const Placement& p);
// A copy made by Sample, OVER the target within area, scaled by alpha.
void OverCopy(pixman_image_t* target, const int area[4], pixman_image_t* copy, int x, int y,
              uint8_t alpha);
// source (aligned with the target) OVER the target through the picture's alpha as a mask.
void OverMasked(pixman_image_t* target, const int area[4], pixman_image_t* source,
                pixman_image_t* mask, const Placement& p);
// The same through an A8 copy of the mask made by Sample.
void OverMaskedCopy(pixman_image_t* target, const int area[4], pixman_image_t* source,
                    pixman_image_t* maskCopy, int x, int y);

// A pixman view of an ARGB32 or A8 cairo image surface's pixels (unref when done); null for
// other surfaces.
pixman_image_t* ImageOf(cairo_surface_t* surface);

// Alpha as cairo hands an opacity to pixman: 16 bits, of which pixman keeps the top 8.
inline uint8_t AlphaByte(float alpha) {
  const float a = alpha > 0 ? (alpha < 1 ? alpha : 1) : 0;
  return uint8_t(unsigned(a * 65535.0f + 0.5f) >> 8);
}

}  // namespace ink::resample
