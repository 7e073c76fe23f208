#include "engine/render/internal/Resample.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/internal/AffineBlit.h"
#include "engine/render/internal/Bounds.h"

namespace ink::resample {

namespace {

// Width and height of a pixel area, or 0 when it is empty.
bool Size(const int area[4], int& w, int& h) {
  w = area[2] - area[0];
  h = area[3] - area[1];
  return w > 0 && h > 0;
}

void SetSampling(pixman_image_t* picture, const Placement& p) {
  pixman_image_set_transform(picture, &p.fixed);
  pixman_image_set_filter(picture, p.bilinear ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST,
                          nullptr, 0);
  pixman_image_set_repeat(picture, PIXMAN_REPEAT_NONE);
}

void ClearSampling(pixman_image_t* picture) {
  pixman_image_set_transform(picture, nullptr);
  pixman_image_set_filter(picture, PIXMAN_FILTER_NEAREST, nullptr, 0);
}

// A solid mask of alpha, or null for 255 (no mask needed).
pixman_image_t* AlphaMask(uint8_t alpha) {
  if (alpha == 255) return nullptr;
  const pixman_color_t c{0, 0, 0, uint16_t(alpha * 257)};
  return pixman_image_create_solid_fill(&c);
}

// Rows of a masking picture sampled at a time, as whole ARGB pixels, before their alpha is
// used: pixman samples a scaled ARGB picture into ARGB through its fast paths, but into an A8
// image or as a transformed mask only through its general one, at twice the time or more. The
// alpha of a bilinear ARGB sample is the alpha sample itself, so the bytes are the same; a
// band this high stays in the cache between being written and read.
constexpr int kBandRows = 16;

// The picture sampled under p into a band of ARGB pixels, covering target rows y to y + h and
// columns x to x + band's width.
void SampleBand(pixman_image_t* band, int x, int y, int h, pixman_image_t* picture,
                const Placement& p);

blit::Picture PictureOf(pixman_image_t* img) {
  return {pixman_image_get_data(img), pixman_image_get_width(img), pixman_image_get_height(img),
          pixman_image_get_stride(img)};
}

// A picture only scaled, OVER dst within box: pixman's positions and arithmetic through the
// engine's blitter, which blends each row pair once for the whole row (pixman blends the four
// texels of every pixel afresh). False when pixman must draw it.
bool ScaledOver(const blit::Target& dst, const int box[4], pixman_image_t* picture,
                const Placement& p, uint8_t alpha) {
  const pixman_transform_t& f = p.fixed;
  if (!p.bilinear || p.turned || f.matrix[0][1] != 0 || f.matrix[1][0] != 0 ||
      f.matrix[0][0] <= 0 || f.matrix[1][1] <= 0 || f.matrix[2][0] != 0 || f.matrix[2][1] != 0 ||
      f.matrix[2][2] != pixman_fixed_1 || pixman_image_get_format(picture) != PIXMAN_a8r8g8b8)
    return false;
  // Where pixman's scaled path starts: the box's top-left pixel centre, transformed, less half
  // a texel.
  pixman_vector_t v{{pixman_int_to_fixed(box[0]) + pixman_fixed_1 / 2,
                     pixman_int_to_fixed(box[1]) + pixman_fixed_1 / 2, pixman_fixed_1}};
  if (!pixman_transform_point_3d(&f, &v)) return false;
  return blit::ScaledOver(dst, box, PictureOf(picture), int64_t(v.vector[0]) - pixman_fixed_1 / 2,
                          int64_t(v.vector[1]) - pixman_fixed_1 / 2, f.matrix[0][0], f.matrix[1][1],
                          alpha);
}
bool ScaledOver(pixman_image_t* target, const int area[4], pixman_image_t* picture,
                const Placement& p, uint8_t alpha) {
  if (pixman_image_get_format(target) != PIXMAN_a8r8g8b8) return false;
  const blit::Target dst{pixman_image_get_data(target), pixman_image_get_width(target),
                         pixman_image_get_height(target), pixman_image_get_stride(target)};
  return ScaledOver(dst, area, picture, p, alpha);
}

void SampleBand(pixman_image_t* band, int x, int y, int h, pixman_image_t* picture,
                const Placement& p) {
  // A scaled picture OVER a clear band is the sample itself, byte for byte.
  const int w = pixman_image_get_width(band), stride = pixman_image_get_stride(band);
  uint32_t* px = pixman_image_get_data(band);
  std::memset(px, 0, size_t(stride) * h);
  const blit::Target dst{px, w, h, stride, x, y};
  const int box[4] = {x, y, x + w, y + h};
  if (ScaledOver(dst, box, picture, p, 255)) return;
  pixman_image_composite32(PIXMAN_OP_SRC, picture, nullptr, band, x, y, 0, 0, 0, 0, w, h);
}

}  // namespace

bool Place(const cairo_matrix_t& m, int pw, int ph, bool bilinear, Placement& out) {
  if (pw <= 0 || ph <= 0) return false;
  const double det = m.xx * m.yy - m.xy * m.yx;
  if (!std::isfinite(det) || std::fabs(det) < 1e-12) return false;
  // Entries in 16.16 with room to spare; the translation is the picture position seen from
  // target pixel (0, 0), which must fit as well.
  const double lim = 16384.0, tlim = 30000.0;
  if (!(std::fabs(m.xx) < lim && std::fabs(m.yx) < lim && std::fabs(m.xy) < lim &&
        std::fabs(m.yy) < lim && std::fabs(m.x0) < tlim && std::fabs(m.y0) < tlim))
    return false;
  cairo_matrix_t toTarget = m;
  if (cairo_matrix_invert(&toTarget) != CAIRO_STATUS_SUCCESS) return false;
  // Bilinear sampling reaches half a texel past the picture's edge.
  const double e = bilinear ? 0.5 : 0.0;
  const auto [x0, y0, x1, y1] = TransformedBounds(toTarget, -e, -e, pw + e, ph + e);
  if (!std::isfinite(x0 + y0 + x1 + y1)) return false;
  const double lo = -1e6, hi = 1e6;
  out.foot[0] = int(std::floor(std::clamp(x0, lo, hi))) - 1;
  out.foot[1] = int(std::floor(std::clamp(y0, lo, hi))) - 1;
  out.foot[2] = int(std::ceil(std::clamp(x1, lo, hi))) + 1;
  out.foot[3] = int(std::ceil(std::clamp(y1, lo, hi))) + 1;
  out.toPicture = m;
  out.bilinear = bilinear;
  out.turned = bilinear && (m.xy != 0 || m.yx != 0);

  // 16.16 entries, and the translation set so that the pixel at the footprint's centre
  // samples where the exact matrix says; nothing here depends on the part later drawn.
  auto fix = [](double v) { return pixman_fixed_t(std::llround(v * 65536.0)); };
  const double cx = std::floor(std::clamp((x0 + x1) / 2, -20000.0, 20000.0)) + 0.5;
  const double cy = std::floor(std::clamp((y0 + y1) / 2, -20000.0, 20000.0)) + 0.5;
  const pixman_fixed_t fxx = fix(m.xx), fxy = fix(m.xy), fyx = fix(m.yx), fyy = fix(m.yy);
  const double u = m.xx * cx + m.xy * cy + m.x0, v = m.yx * cx + m.yy * cy + m.y0;
  const double tx = u - (double(fxx) * cx + double(fxy) * cy) / 65536.0;
  const double ty = v - (double(fyx) * cx + double(fyy) * cy) / 65536.0;
  if (!(std::fabs(tx) < 32000 && std::fabs(ty) < 32000)) return false;
  out.fixed = {{{fxx, fxy, fix(tx)}, {fyx, fyy, fix(ty)}, {0, 0, pixman_fixed_1}}};
  return true;
}

void Over(pixman_image_t* target, const int area[4], pixman_image_t* picture, const Placement& p,
          uint8_t alpha) {
  int w, h;
  if (!Size(area, w, h) || alpha == 0) return;
  if (p.turned) {
    const blit::Target dst{pixman_image_get_data(target), pixman_image_get_width(target),
                           pixman_image_get_height(target), pixman_image_get_stride(target)};
    const cairo_matrix_t& m = p.toPicture;
    blit::BilinearOver(dst, area, PictureOf(picture), m.xx, m.yx, m.xy, m.yy, m.x0, m.y0, alpha);
    return;
  }
  if (ScaledOver(target, area, picture, p, alpha)) return;
  SetSampling(picture, p);
  pixman_image_t* mask = AlphaMask(alpha);
  pixman_image_composite32(PIXMAN_OP_OVER, picture, mask, target, area[0], area[1], 0, 0, area[0],
                           area[1], w, h);
  if (mask) pixman_image_unref(mask);
  ClearSampling(picture);
}

void Sample(pixman_image_t* copy, int x, int y, pixman_image_t* picture, const Placement& p) {
  const int w = pixman_image_get_width(copy), h = pixman_image_get_height(copy);
  if (p.turned && pixman_image_get_format(copy) == PIXMAN_a8r8g8b8) {
    // Over a clear copy leaves the sampled picture itself.
    const blit::Target dst{pixman_image_get_data(copy), w, h, pixman_image_get_stride(copy), x, y};
    const int area[4] = {x, y, x + w, y + h};
    const cairo_matrix_t& m = p.toPicture;
    blit::BilinearOver(dst, area, PictureOf(picture), m.xx, m.yx, m.xy, m.yy, m.x0, m.y0, 255);
    return;
  }
  SetSampling(picture, p);
  pixman_image_t* band = nullptr;
  if (!p.turned && pixman_image_get_format(copy) == PIXMAN_a8 && w > 0 && h > 0)
    band = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, std::min(h, kBandRows), nullptr, 0);
  if (band) {
    // A mask's copy: only the alpha of each sample is kept.
    const uint32_t* from = pixman_image_get_data(band);
    const int fromStride = pixman_image_get_stride(band) / 4;
    uint8_t* to = reinterpret_cast<uint8_t*>(pixman_image_get_data(copy));
    const int toStride = pixman_image_get_stride(copy);
    for (int top = 0; top < h; top += kBandRows) {
      const int rows = std::min(kBandRows, h - top);
      SampleBand(band, x, y + top, rows, picture, p);
      for (int r = 0; r < rows; ++r) {
        const uint32_t* s = from + size_t(r) * fromStride;
        uint8_t* d = to + size_t(top + r) * toStride;
        for (int i = 0; i < w; ++i) d[i] = uint8_t(s[i] >> 24);
      }
    }
    pixman_image_unref(band);
  } else {
    pixman_image_composite32(PIXMAN_OP_SRC, picture, nullptr, copy, x, y, 0, 0, 0, 0, w, h);
  }
  ClearSampling(picture);
}

void OverCopy(pixman_image_t* target, const int area[4], pixman_image_t* copy, int x, int y,
              uint8_t alpha) {
  int w, h;
  if (!Size(area, w, h) || alpha == 0) return;
  pixman_image_t* mask = AlphaMask(alpha);
  pixman_image_composite32(PIXMAN_OP_OVER, copy, mask, target, area[0] - x, area[1] - y, 0, 0,
                           area[0], area[1], w, h);
  if (mask) pixman_image_unref(mask);
}

void OverMasked(pixman_image_t* target, const int area[4], pixman_image_t* source,
                pixman_image_t* mask, const Placement& p) {
  int w, h;
  if (!Size(area, w, h)) return;
  SetSampling(mask, p);
  pixman_image_t* band =
      p.turned ? nullptr
               : pixman_image_create_bits(PIXMAN_a8r8g8b8, w, std::min(h, kBandRows), nullptr, 0);
  if (band) {
    for (int top = area[1]; top < area[3]; top += kBandRows) {
      const int rows = std::min(kBandRows, area[3] - top);
      SampleBand(band, area[0], top, rows, mask, p);
      pixman_image_composite32(PIXMAN_OP_OVER, source, band, target, area[0], top, 0, 0, area[0],
                               top, w, rows);
    }
    pixman_image_unref(band);
  } else {
    pixman_image_composite32(PIXMAN_OP_OVER, source, mask, target, area[0], area[1], area[0],
                             area[1], area[0], area[1], w, h);
  }
  ClearSampling(mask);
}

void OverMaskedCopy(pixman_image_t* target, const int area[4], pixman_image_t* source,
                    pixman_image_t* maskCopy, int x, int y) {
  int w, h;
  if (!Size(area, w, h)) return;
  pixman_image_composite32(PIXMAN_OP_OVER, source, maskCopy, target, area[0], area[1], area[0] - x,
                           area[1] - y, area[0], area[1], w, h);
}

pixman_image_t* ImageOf(cairo_surface_t* s) {
  if (cairo_surface_get_type(s) != CAIRO_SURFACE_TYPE_IMAGE) return nullptr;
  const cairo_format_t f = cairo_image_surface_get_format(s);
  if (f != CAIRO_FORMAT_ARGB32 && f != CAIRO_FORMAT_A8) return nullptr;
  return pixman_image_create_bits(f == CAIRO_FORMAT_A8 ? PIXMAN_a8 : PIXMAN_a8r8g8b8,
                                  cairo_image_surface_get_width(s),
                                  cairo_image_surface_get_height(s),
                                  reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s)),
                                  cairo_image_surface_get_stride(s));
}

}  // namespace ink::resample
