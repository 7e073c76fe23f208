#include "engine/render/DrawContext.h"

#include <cmath>

#include "engine/render/SurfaceCache.h"

namespace ink {

namespace {

// The premultiplied picture to draw: from the cache, or made for this one draw.
class Source {
 public:
  Source(TextureSurfaceCache* cache, const Texture& tex, Color tint) {
    if (cache) {
      if (auto* e = cache->Get(tex, tint)) pattern_ = e->pattern;
      return;
    }
    if (tex.width() == 0 || tex.height() == 0) return;
    temp_.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, tex.width(), tex.height());
    if (cairo_surface_status(temp_.surface) != CAIRO_STATUS_SUCCESS) return;
    auto byte = [](float v) { return uint8_t(std::lround(Clamp01(v) * 255.0f)); };
    cairo_surface_flush(temp_.surface);
    TextureSurfaceCache::Convert(tex.data().data(), tex.width(), tex.height(),
                                 cairo_image_surface_get_data(temp_.surface),
                                 cairo_image_surface_get_stride(temp_.surface),
                                 {byte(tint.r), byte(tint.g), byte(tint.b), 255});
    cairo_surface_mark_dirty(temp_.surface);
    temp_.pattern = cairo_pattern_create_for_surface(temp_.surface);
    pattern_ = temp_.pattern;
  }
  ~Source() { TextureSurfaceCache::Release(temp_); }
  Source(const Source&) = delete;
  Source& operator=(const Source&) = delete;
  cairo_pattern_t* pattern() const { return pattern_; }

 private:
  cairo_pattern_t* pattern_ = nullptr;
  TextureSurfaceCache::Entry temp_;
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

// When the picture has sat at this very place before, blits its placed copy instead of
// resampling it; false when there is none (yet).
bool PaintPlaced(cairo_t* cr, TextureSurfaceCache* cache, const Texture& tex, Color tint,
                 const cairo_matrix_t& userToPattern, float alpha,
                 const TextureSurfaceCache::Window* window = nullptr) {
  if (!cache) return false;
  cairo_surface_t* target = cairo_get_group_target(cr);
  if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) return false;
  cairo_matrix_t toDevice = userToPattern, ctm;
  if (cairo_matrix_invert(&toDevice) != CAIRO_STATUS_SUCCESS) return false;
  cairo_get_matrix(cr, &ctm);
  cairo_matrix_multiply(&toDevice, &toDevice, &ctm);
  TextureSurfaceCache::Placed* p = cache->GetPlaced(tex, tint, toDevice, FilterOf(tex), false,
                                                    cairo_image_surface_get_width(target),
                                                    cairo_image_surface_get_height(target), window);
  if (!p) return false;
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_set_source(cr, p->pattern);
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
  return true;
}

}  // namespace

void DrawContext::DrawTexture(const Texture& tex, const Rect& dest, Color tint, const Rect& src) {
  const float alpha = Clamp01(opacity_) * Clamp01(tint.a);
  if (!(alpha > 0) || dest.width == 0 || dest.height == 0 || !Finite(dest) || !Finite(src)) return;
  const bool whole = src.width <= 0 || src.height <= 0;
  const Rect s = whole ? Rect{0, 0, float(tex.width()), float(tex.height())} : src;
  Source source(cache_, tex, tint);
  cairo_pattern_t* pat = source.pattern();
  if (!pat) return;

  // User space (local units, y up) -> picture pixels (y down from the picture's top row).
  const double sx = double(s.width) / dest.width, sy = double(s.height) / dest.height;
  cairo_matrix_t m;
  cairo_matrix_init(&m, sx, 0, 0, -sy, s.x - dest.x * sx,
                    (double(tex.height()) - s.y - s.height) + (double(dest.y) + dest.height) * sy);
  cairo_pattern_set_matrix(pat, &m);
  cairo_pattern_set_filter(pat, FilterOf(tex));
  const bool repeat = tex.wrapMode == WrapMode::Repeat;
  // A whole clamped picture bounds itself: no clip needed, which keeps pixman on its fast
  // paths. A part of one, or a repeating one, is cut to the destination rectangle.
  if (whole && !repeat) {
    if (PaintPlaced(cr_, cache_, tex, tint, m, alpha)) return;
    cairo_pattern_set_extend(pat, CAIRO_EXTEND_NONE);
    cairo_set_source(cr_, pat);
    cairo_paint_with_alpha(cr_, alpha);
  } else {
    const cairo_extend_t extend = repeat ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD;
    // The destination rectangle in the picture's pixels (row 0 at its top).
    const TextureSurfaceCache::Window window{s.x, double(tex.height()) - s.y - s.height,
                                             double(s.x) + s.width, double(tex.height()) - s.y,
                                             extend};
    if (PaintPlaced(cr_, cache_, tex, tint, m, alpha, &window)) return;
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
  if (PaintPlaced(cr_, cache_, tex, tint, m, alpha)) return;
  Source source(cache_, tex, tint);
  cairo_pattern_t* pat = source.pattern();
  if (!pat) return;
  cairo_pattern_set_matrix(pat, &m);
  cairo_pattern_set_filter(pat, FilterOf(tex));
  cairo_pattern_set_extend(pat, CAIRO_EXTEND_NONE);
  cairo_set_source(cr_, pat);
  cairo_paint_with_alpha(cr_, alpha);
  cairo_set_source_rgba(cr_, 0, 0, 0, 0);
}

}  // namespace ink
