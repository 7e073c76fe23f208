#include "engine/render/DrawContext.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/internal/Resample.h"
#include "engine/render/internal/SurfaceCache.h"

namespace ink {

namespace {

bool Untinted(Color tint) {
  const Color32 t = TextureSurfaceCache::TintBytes(tint);
  return t.r == 255 && t.g == 255 && t.b == 255;
}

// The premultiplied picture to draw: the cache's copy, or for a tint the texels the draw
// reads with the tint multiplied in (the whole picture, or the part region asks for). Without
// a cache, a copy made for this one draw.
class Source {
 public:
  Source(TextureSurfaceCache* cache, const Texture& tex, Color tint, const int* region = nullptr) {
    TextureSurfaceCache::Entry* e = cache ? cache->Get(tex) : nullptr;
    if (!cache) {
      if (tex.width() == 0 || tex.height() == 0) return;
      MakeOwn(tex);
      e = &own_;
      if (!e->surface) return;
    }
    if (!e) return;
    if (Untinted(tint)) {
      pattern_ = e->pattern;
      image_ = e->image;
      return;
    }
    const int whole[4] = {0, 0, e->width, e->height};
    if (!TextureSurfaceCache::Tint(tex, *e, TextureSurfaceCache::TintBytes(tint),
                                   region ? region : whole, tinted_))
      return;
    pattern_ = tinted_.part.pattern;
    image_ = tinted_.part.image;
  }
  ~Source() { TextureSurfaceCache::Release(own_); }
  Source(const Source&) = delete;
  Source& operator=(const Source&) = delete;
  cairo_pattern_t* pattern() const { return pattern_; }
  pixman_image_t* image() const { return image_; }

 private:
  void MakeOwn(const Texture& tex) {
    own_.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, tex.width(), tex.height());
    if (cairo_surface_status(own_.surface) != CAIRO_STATUS_SUCCESS) {
      TextureSurfaceCache::Release(own_);
      return;
    }
    cairo_surface_flush(own_.surface);
    uint8_t* dst = cairo_image_surface_get_data(own_.surface);
    const int stride = cairo_image_surface_get_stride(own_.surface);
    if (tex.form() == PixelForm::Premultiplied) {
      for (int y = 0; y < tex.height(); ++y)
        std::memcpy(dst + size_t(y) * stride, tex.data().data() + size_t(y) * tex.width() * 4,
                    size_t(tex.width()) * 4);
    } else {
      TextureSurfaceCache::Convert(tex.data().data(), tex.width(), tex.height(), dst, stride,
                                   {255, 255, 255, 255});
    }
    cairo_surface_mark_dirty(own_.surface);
    own_.pattern = cairo_pattern_create_for_surface(own_.surface);
    own_.image = resample::ImageOf(own_.surface);
    own_.width = tex.width();
    own_.height = tex.height();
  }

  cairo_pattern_t* pattern_ = nullptr;
  pixman_image_t* image_ = nullptr;
  TextureSurfaceCache::Entry own_;
  TextureSurfaceCache::Tinted tinted_;
};

cairo_filter_t FilterOf(const Texture& tex) {
  return tex.filterMode == FilterMode::Point ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR;
}

bool Finite(const Rect& r) {
  return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) &&
         std::isfinite(r.height);
}

bool Invertible(const cairo_matrix_t& m) {
  double det = m.xx * m.yy - m.xy * m.yx;
  return std::isfinite(det) && det != 0 && std::isfinite(m.x0) && std::isfinite(m.y0);
}

// Local units -> pixels of the cached picture (row 0 at its top) through texture space.
bool LocalToPattern(const Texture& tex, const cairo_matrix_t& uvToLocal, cairo_matrix_t& out) {
  if (!Invertible(uvToLocal)) return false;
  cairo_matrix_t localToUv = uvToLocal;
  cairo_matrix_invert(&localToUv);
  cairo_matrix_t uvToPattern;
  cairo_matrix_init(&uvToPattern, tex.width(), 0, 0, -tex.height(), 0, tex.height());
  cairo_matrix_multiply(&out, &localToUv, &uvToPattern);
  return true;
}

// Draws the whole of a clamped picture through userToPattern (user space -> the picture's
// pixels, row 0 at its top) with the compositor's own sampling (internal/Resample.h), within
// area; false leaves the draw to cairo. Whether it can depends on the transform and on cairo's
// state (OVER onto a plain ARGB32 image, clipped by whole-pixel rectangles at most), never on
// the area, so a part redrawn later takes the same way as the whole did.
bool PaintWhole(cairo_t* cr, TextureSurfaceCache* cache, const Texture& tex, Color tint,
                pixman_image_t* picture, const cairo_matrix_t& userToPattern, float alpha,
                const int area[4], const int* part = nullptr) {
  if (!picture || cairo_get_operator(cr) != CAIRO_OPERATOR_OVER) return false;
  cairo_surface_t* target = cairo_get_group_target(cr);
  if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
      cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32)
    return false;
  double ox, oy, sx, sy;
  cairo_surface_get_device_offset(target, &ox, &oy);
  cairo_surface_get_device_scale(target, &sx, &sy);
  if (ox != 0 || oy != 0 || sx != 1 || sy != 1) return false;

  cairo_matrix_t ctm, toPicture;
  cairo_get_matrix(cr, &ctm);
  cairo_matrix_t deviceToUser = ctm;
  if (cairo_matrix_invert(&deviceToUser) != CAIRO_STATUS_SUCCESS) return false;
  cairo_matrix_multiply(&toPicture, &deviceToUser, &userToPattern);
  resample::Placement p;
  if (!resample::Place(toPicture, pixman_image_get_width(picture), pixman_image_get_height(picture),
                       FilterOf(tex) == CAIRO_FILTER_BILINEAR, p))
    return false;

  // The clip in pixels: only whole-pixel rectangles can be honoured here.
  cairo_identity_matrix(cr);
  cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(cr);
  cairo_set_matrix(cr, &ctm);
  bool ok = clip->status == CAIRO_STATUS_SUCCESS;
  for (int i = 0; ok && i < clip->num_rectangles; ++i) {
    const cairo_rectangle_t& r = clip->rectangles[i];
    ok = r.x == std::floor(r.x) && r.y == std::floor(r.y) && r.width == std::floor(r.width) &&
         r.height == std::floor(r.height);
  }
  pixman_image_t* dst = ok ? resample::ImageOf(target) : nullptr;
  if (!dst) {
    cairo_rectangle_list_destroy(clip);
    return false;
  }
  const int tw = cairo_image_surface_get_width(target), th = cairo_image_surface_get_height(target);
  const uint8_t a8 = resample::AlphaByte(alpha);
  TextureSurfaceCache::Placed* placed =
      cache && a8 ? cache->GetPlaced(tex, tint, picture, p, false, tw, th, area, part) : nullptr;
  cairo_surface_flush(target);
  for (int i = 0; i < clip->num_rectangles; ++i) {
    const cairo_rectangle_t& r = clip->rectangles[i];
    const int box[4] = {std::max({p.foot[0], int(r.x), area[0], 0}),
                        std::max({p.foot[1], int(r.y), area[1], 0}),
                        std::min({p.foot[2], int(r.x + r.width), area[2], tw}),
                        std::min({p.foot[3], int(r.y + r.height), area[3], th})};
    if (box[0] >= box[2] || box[1] >= box[3]) continue;
    if (placed)
      resample::OverCopy(dst, box, placed->image, placed->x, placed->y, a8);
    else
      resample::Over(dst, box, picture, p, a8);
    cairo_surface_mark_dirty_rectangle(target, box[0], box[1], box[2] - box[0], box[3] - box[1]);
  }
  cairo_rectangle_list_destroy(clip);
  pixman_image_unref(dst);
  return true;
}

// Whether every texel of a picture within kx columns and ky rows of a part's edges, inside or
// outside it, is clear. part: x, y, width, height (rows from the top).
bool ClearAround(pixman_image_t* picture, const int part[4], int kx, int ky) {
  const int x0 = part[0], y0 = part[1], x1 = part[0] + part[2], y1 = part[1] + part[3];
  if (2 * kx >= part[2] || 2 * ky >= part[3]) return false;
  const int w = pixman_image_get_width(picture), h = pixman_image_get_height(picture);
  const uint8_t* base = reinterpret_cast<const uint8_t*>(pixman_image_get_data(picture));
  const int stride = pixman_image_get_stride(picture);
  auto clear = [&](const uint32_t* row, int from, int to) {
    for (int x = std::max(from, 0); x < std::min(to, w); ++x)
      if (row[x]) return false;
    return true;
  };
  for (int y = std::max(y0 - ky, 0); y < std::min(y1 + ky, h); ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(base + size_t(y) * stride);
    const bool band = y < y0 + ky || y >= y1 - ky;
    if (band ? !clear(row, x0 - kx, x1 + kx)
             : !clear(row, x0 - kx, x0 + kx) || !clear(row, x1 - kx, x1 + kx))
      return false;
  }
  return true;
}

// A part of a picture (a sprite of the atlas) drawn filtered, sampled by the compositor's own
// way from a view of the part, as a whole picture is; false leaves it to cairo, which cuts the
// atlas to the destination rectangle. Turned, the part's edges fade as a whole picture's do.
// Only scaled, it takes this way only when the atlas is clear about the part's edges, inside
// and out, for as far as the samples of a pixel cut by that rectangle reach: then cutting and
// fading leave the same pixels (within a level or two of rounding), and a part that stays put
// is blitted from a copy placed once (cairo's clipped path resamples it on every draw,
// several times slower).
bool PaintPart(cairo_t* cr, TextureSurfaceCache* cache, pixman_image_t* picture, const Texture& tex,
               Color tint, const Rect& s, const cairo_matrix_t& m, float alpha, const int area[4]) {
  if (!picture || FilterOf(tex) != CAIRO_FILTER_BILINEAR) return false;
  cairo_matrix_t ctm;
  cairo_get_matrix(cr, &ctm);
  const bool turned = ctm.xy != 0 || ctm.yx != 0;
  // The part's texels, rows from the top, on whole texels only (a sprite's are).
  const double top = double(tex.height()) - s.y - s.height;
  if (s.x != std::floor(s.x) || top != std::floor(top) || s.width != std::floor(s.width) ||
      s.height != std::floor(s.height) || s.x < 0 || top < 0 || s.x + s.width > tex.width() ||
      top + s.height > tex.height() || s.width < 1 || s.height < 1)
    return false;
  // A view of the part as a picture of its own.
  const int stride = pixman_image_get_stride(picture);
  uint8_t* first = reinterpret_cast<uint8_t*>(pixman_image_get_data(picture)) +
                   size_t(top) * size_t(stride) + size_t(s.x) * 4;
  pixman_image_t* view = pixman_image_create_bits(PIXMAN_a8r8g8b8, int(s.width), int(s.height),
                                                  reinterpret_cast<uint32_t*>(first), stride);
  if (!view) return false;
  cairo_matrix_t toPart = m;
  toPart.x0 -= s.x;
  toPart.y0 -= top;
  bool drawn = false;
  if (turned) {
    // No placed copies: a part that turns moves anyway.
    drawn = PaintWhole(cr, nullptr, tex, tint, view, toPart, alpha, area);
  } else {
    // Texels a pixel spans, t: a pixel the rectangle cuts has its centre less than t / 2
    // inside the part's edge, and its samples reach the texels whose centres lie within one
    // of it, floor(t / 2 + 1 / 2) + 1 texels deep (a hair more for rounding).
    const double tx = std::fabs(toPart.xx / ctm.xx), ty = std::fabs(toPart.yy / ctm.yy);
    const bool reach = std::isfinite(tx) && std::isfinite(ty) && tx < 64 && ty < 64;
    auto deep = [](double t) { return int(std::floor(t / 2 + 0.5 + 1e-3)) + 1; };
    const int part[4] = {int(s.x), int(top), int(s.width), int(s.height)};
    drawn = reach && ClearAround(picture, part, deep(tx), deep(ty)) &&
            PaintWhole(cr, cache, tex, tint, view, toPart, alpha, area, part);
  }
  pixman_image_unref(view);
  return drawn;
}

}  // namespace

void DrawContext::DrawTexture(const Texture& tex, const Rect& dest, Color tint, const Rect& src) {
  const float alpha = Clamp01(opacity_) * Clamp01(tint.a);
  if (!(alpha > 0) || dest.width == 0 || dest.height == 0 || !Finite(dest) || !Finite(src)) return;
  const bool whole = src.width <= 0 || src.height <= 0;
  const Rect s = whole ? Rect{0, 0, float(tex.width()), float(tex.height())} : src;
  const bool repeat = tex.wrapMode == WrapMode::Repeat;

  // User space (local units, y up) -> picture pixels (y down from the picture's top row).
  const double sx = double(s.width) / dest.width, sy = double(s.height) / dest.height;
  cairo_matrix_t m;
  cairo_matrix_init(&m, sx, 0, 0, -sy, s.x - dest.x * sx,
                    (double(tex.height()) - s.y - s.height) + (double(dest.y) + dest.height) * sy);

  // A tinted part of a picture (a sprite of the atlas) tints only the texels its draw can
  // read: the part, and as far past its edges as one pixel of the clip's soft edge reaches.
  int region[4];
  const int* part = nullptr;
  if (!whole && !repeat && !Untinted(tint)) {
    cairo_matrix_t ctm, toPicture;
    cairo_get_matrix(cr_, &ctm);
    if (Invertible(ctm)) {
      cairo_matrix_invert(&ctm);
      cairo_matrix_multiply(&toPicture, &ctm, &m);
      const double reach = std::max(std::fabs(toPicture.xx) + std::fabs(toPicture.xy),
                                    std::fabs(toPicture.yx) + std::fabs(toPicture.yy));
      if (std::isfinite(reach) && reach < 4096) {
        const int margin = int(std::ceil(reach)) + 2;
        const double top = double(tex.height()) - s.y - s.height;
        region[0] = int(std::floor(s.x)) - margin;
        region[1] = int(std::floor(top)) - margin;
        region[2] = int(std::ceil(double(s.x) + s.width)) + margin;
        region[3] = int(std::ceil(top + s.height)) + margin;
        part = region;
      }
    }
  }
  Source source(cache_, tex, tint, part);
  cairo_pattern_t* pat = source.pattern();
  if (!pat) return;
  if (!whole && !repeat && PaintPart(cr_, cache_, source.image(), tex, tint, s, m, alpha, area_))
    return;
  cairo_pattern_set_matrix(pat, &m);
  cairo_pattern_set_filter(pat, FilterOf(tex));
  // A whole clamped picture bounds itself: no clip needed, which keeps pixman on its fast
  // paths. A part of one, or a repeating one, is cut to the destination rectangle.
  if (whole && !repeat) {
    if (PaintWhole(cr_, cache_, tex, tint, source.image(), m, alpha, area_)) return;
    cairo_pattern_set_extend(pat, CAIRO_EXTEND_NONE);
    cairo_set_source(cr_, pat);
    cairo_paint_with_alpha(cr_, alpha);
  } else {
    const cairo_extend_t extend = repeat ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD;
    cairo_pattern_set_extend(pat, extend);
    cairo_save(cr_);
    cairo_new_path(cr_);
    cairo_rectangle(cr_, dest.x, dest.y, dest.width, dest.height);
    cairo_clip(cr_);
    cairo_set_source(cr_, pat);
    cairo_paint_with_alpha(cr_, alpha);
    cairo_restore(cr_);
  }
  // Do not leave the cached pattern as the source: its matrix changes with the next draw.
  cairo_set_source_rgba(cr_, 0, 0, 0, 0);
}

void DrawContext::FillRect(const Rect& dest, Color color) {
  const float alpha = Clamp01(opacity_) * Clamp01(color.a);
  if (!(alpha > 0) || dest.width == 0 || dest.height == 0 || !Finite(dest)) return;
  cairo_save(cr_);
  cairo_new_path(cr_);
  cairo_rectangle(cr_, dest.x, dest.y, dest.width, dest.height);
  cairo_set_source_rgba(cr_, Clamp01(color.r), Clamp01(color.g), Clamp01(color.b), alpha);
  cairo_fill(cr_);
  cairo_restore(cr_);
}

void DrawContext::FillPathWithTexture(const Texture& tex, const cairo_matrix_t& uvToLocal,
                                      Color tint) {
  const float alpha = Clamp01(opacity_) * Clamp01(tint.a);
  cairo_matrix_t m;
  if (!(alpha > 0) || !LocalToPattern(tex, uvToLocal, m)) {
    cairo_new_path(cr_);
    return;
  }
  Source source(cache_, tex, tint);
  cairo_pattern_t* pat = source.pattern();
  if (!pat) {
    cairo_new_path(cr_);
    return;
  }
  cairo_pattern_set_matrix(pat, &m);
  cairo_pattern_set_filter(pat, FilterOf(tex));
  cairo_pattern_set_extend(
      pat, tex.wrapMode == WrapMode::Repeat ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
  cairo_save(cr_);
  cairo_set_source(cr_, pat);
  if (alpha >= 1) {
    cairo_fill(cr_);
  } else {
    cairo_clip(cr_);
    cairo_paint_with_alpha(cr_, alpha);
  }
  cairo_restore(cr_);
  cairo_new_path(cr_);
}

void DrawContext::DrawTextureMapped(const Texture& tex, const cairo_matrix_t& uvToLocal,
                                    Color tint) {
  if (tex.wrapMode == WrapMode::Repeat) {
    // Repeating edges blend with the opposite side, so cut to the quad instead.
    cairo_new_path(cr_);
    double pts[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
      cairo_matrix_transform_point(&uvToLocal, &pts[i][0], &pts[i][1]);
      if (i == 0)
        cairo_move_to(cr_, pts[i][0], pts[i][1]);
      else
        cairo_line_to(cr_, pts[i][0], pts[i][1]);
    }
    cairo_close_path(cr_);
    FillPathWithTexture(tex, uvToLocal, tint);
    return;
  }
  const float alpha = Clamp01(opacity_) * Clamp01(tint.a);
  cairo_matrix_t m;
  if (!(alpha > 0) || !LocalToPattern(tex, uvToLocal, m)) return;
  Source source(cache_, tex, tint);
  cairo_pattern_t* pat = source.pattern();
  if (!pat) return;
  if (PaintWhole(cr_, cache_, tex, tint, source.image(), m, alpha, area_)) return;
  cairo_pattern_set_matrix(pat, &m);
  cairo_pattern_set_filter(pat, FilterOf(tex));
  cairo_pattern_set_extend(pat, CAIRO_EXTEND_NONE);
  cairo_set_source(cr_, pat);
  cairo_paint_with_alpha(cr_, alpha);
  cairo_set_source_rgba(cr_, 0, 0, 0, 0);
}

}  // namespace ink
