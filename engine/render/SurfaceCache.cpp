#include "engine/render/internal/SurfaceCache.h"

#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/internal/Bounds.h"

namespace ink {

namespace {
// Copies not drawn for this many frames are dropped; a screen shown again rebuilds them.
constexpr long kKeepFrames = 120;
// Placed copies go sooner: a picture that moved leaves its old copy behind.
constexpr long kKeepPlacedFrames = 30;

// round(a * b / 255) for bytes, exact.
inline uint32_t Mul255(uint32_t a, uint32_t b) {
  uint32_t t = a * b + 128;
  return (t + (t >> 8)) >> 8;
}

inline uint8_t TintByte(float v) {
  float s = v * 255.0f + 0.5f;
  if (!(s > 0.0f)) return 0;
  if (s >= 255.0f) return 255;
  return static_cast<uint8_t>(s);
}
}  // namespace

TextureSurfaceCache::~TextureSurfaceCache() {
  for (auto& [k, p] : placed_) Release(p);
  for (auto& [k, e] : entries_) Release(e);
}

void TextureSurfaceCache::Release(Placed& p) {
  if (p.pattern) cairo_pattern_destroy(p.pattern);
  if (p.surface) cairo_surface_destroy(p.surface);
  p.pattern = nullptr;
  p.surface = nullptr;
}

size_t TextureSurfaceCache::PlacedKeyHash::operator()(const PlacedKey& k) const {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
  mix(k.id);
  mix(k.version);
  mix(k.tint);
  mix(uint64_t(k.filter) << 1 | k.alphaOnly);
  for (int b : k.box) mix(uint32_t(b));
  for (double d : k.m) {
    uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    mix(bits);
  }
  return size_t(h);
}

TextureSurfaceCache::Placed* TextureSurfaceCache::GetPlaced(const Texture& tex, Color tint,
                                                            const cairo_matrix_t& toDevice,
                                                            cairo_filter_t filter, bool alphaOnly,
                                                            int targetWidth, int targetHeight,
                                                            const Window* window) {
  if (!placing_) return nullptr;
  // Already on whole pixels at scale 1: the direct draw is a blit anyway.
  if (toDevice.xx == 1 && toDevice.yy == 1 && toDevice.xy == 0 && toDevice.yx == 0 &&
      toDevice.x0 == std::floor(toDevice.x0) && toDevice.y0 == std::floor(toDevice.y0))
    return nullptr;
  cairo_matrix_t toPicture = toDevice;
  if (cairo_matrix_invert(&toPicture) != CAIRO_STATUS_SUCCESS) return nullptr;

  const Window whole{0, 0, double(tex.width()), double(tex.height()), CAIRO_EXTEND_NONE};
  const Window& win = window ? *window : whole;
  // The drawn part's footprint on the target, a pixel wider all round for filter bleed.
  const auto [x0, y0, x1, y1] = TransformedBounds(toDevice, win.x0, win.y0, win.x1, win.y1);
  if (!(x1 > x0) || !(y1 > y0) || !std::isfinite(x0 + x1 + y0 + y1)) return nullptr;
  int box[4] = {int(std::max(0.0, std::floor(x0) - 1)), int(std::max(0.0, std::floor(y0) - 1)),
                int(std::min(double(targetWidth), std::ceil(x1) + 1)),
                int(std::min(double(targetHeight), std::ceil(y1) + 1))};
  if (box[0] >= box[2] || box[1] >= box[3]) return nullptr;

  Color32 t{TintByte(tint.r), TintByte(tint.g), TintByte(tint.b), 255};
  PlacedKey key{
      tex.id(),
      tex.version(),
      uint32_t(t.r) << 16 | uint32_t(t.g) << 8 | t.b,
      int(filter),
      alphaOnly,
      {box[0], box[1], box[2], box[3]},
      {toPicture.xx, toPicture.yx, toPicture.xy, toPicture.yy, toPicture.x0, toPicture.y0},
      {window ? win.x0 : 0, window ? win.y0 : 0, window ? win.x1 : 0, window ? win.y1 : 0},
      window ? int(win.extend) : -1};
  if (auto it = placed_.find(key); it != placed_.end()) {
    it->second.lastUsed = frame_;
    return &it->second;
  }
  auto cand = candidates_.find(key);
  if (cand == candidates_.end() || cand->second < frame_ - 1) {
    candidates_[key] = frame_;
    return nullptr;
  }
  if (cand->second == frame_) return nullptr;  // asked twice in one frame: still not stable
  candidates_.erase(cand);

  Entry* e = Get(tex, tint);
  if (!e) return nullptr;
  const int w = box[2] - box[0], h = box[3] - box[1];
  Placed p;
  p.surface = cairo_image_surface_create(alphaOnly ? CAIRO_FORMAT_A8 : CAIRO_FORMAT_ARGB32, w, h);
  if (cairo_surface_status(p.surface) != CAIRO_STATUS_SUCCESS) {
    Release(p);
    return nullptr;
  }
  // Resample exactly as the direct draw would: the same matrix, filter and edges, shifted to
  // the copy's corner, written with SOURCE so the copy holds the sampled picture itself.
  cairo_t* cr = cairo_create(p.surface);
  cairo_matrix_t shifted = toPicture;
  cairo_matrix_t offset;
  cairo_matrix_init_translate(&offset, box[0], box[1]);
  cairo_matrix_multiply(&shifted, &offset, &toPicture);
  cairo_pattern_set_matrix(e->pattern, &shifted);
  cairo_pattern_set_filter(e->pattern, filter);
  cairo_pattern_set_extend(e->pattern, win.extend);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source(cr, e->pattern);
  if (window) {
    // The cut edge, antialiased as the clip of the direct draw; SOURCE through a shape on a
    // clear copy leaves picture times coverage.
    cairo_matrix_t toCopy = toDevice;
    cairo_matrix_t back;
    cairo_matrix_init_translate(&back, -box[0], -box[1]);
    cairo_matrix_multiply(&toCopy, &toDevice, &back);
    cairo_set_matrix(cr, &toCopy);
    cairo_rectangle(cr, win.x0, win.y0, win.x1 - win.x0, win.y1 - win.y0);
    cairo_identity_matrix(cr);
    cairo_fill(cr);
  } else {
    cairo_paint(cr);
  }
  cairo_destroy(cr);
  cairo_surface_flush(p.surface);

  p.pattern = cairo_pattern_create_for_surface(p.surface);
  cairo_matrix_t place;
  cairo_matrix_init_translate(&place, -box[0], -box[1]);
  cairo_pattern_set_matrix(p.pattern, &place);
  cairo_pattern_set_filter(p.pattern, CAIRO_FILTER_NEAREST);
  cairo_pattern_set_extend(p.pattern, CAIRO_EXTEND_NONE);
  p.x = box[0];
  p.y = box[1];
  p.lastUsed = frame_;
  return &placed_.emplace(key, p).first->second;
}

void TextureSurfaceCache::Release(Entry& e) {
  if (e.pattern) cairo_pattern_destroy(e.pattern);
  if (e.surface) cairo_surface_destroy(e.surface);
  e.pattern = nullptr;
  e.surface = nullptr;
}

void TextureSurfaceCache::Convert(const uint8_t* rgba, int width, int height, uint8_t* dst,
                                  int dstStride, Color32 tint) {
  const bool tinted = tint.r != 255 || tint.g != 255 || tint.b != 255;
  for (int y = 0; y < height; ++y) {
    // Texture row 0 is the bottom; cairo's row 0 is the top.
    const uint8_t* s = rgba + size_t(height - 1 - y) * width * 4;
    uint32_t* d = reinterpret_cast<uint32_t*>(dst + size_t(y) * dstStride);
    for (int x = 0; x < width; ++x, s += 4) {
      uint32_t a = s[3];
      uint32_t r = s[0], g = s[1], b = s[2];
      if (tinted) {
        r = Mul255(r, tint.r);
        g = Mul255(g, tint.g);
        b = Mul255(b, tint.b);
      }
      if (a == 0) {
        d[x] = 0;
      } else if (a == 255) {
        d[x] = 0xff000000u | (r << 16) | (g << 8) | b;
      } else {
        d[x] = (a << 24) | (Mul255(r, a) << 16) | (Mul255(g, a) << 8) | Mul255(b, a);
      }
    }
  }
}

TextureSurfaceCache::Entry* TextureSurfaceCache::Get(const Texture& tex, Color tint) {
  if (tex.width() == 0 || tex.height() == 0) return nullptr;
  Color32 t{TintByte(tint.r), TintByte(tint.g), TintByte(tint.b), 255};
  Key key{tex.id(), uint32_t(t.r) << 16 | uint32_t(t.g) << 8 | t.b};
  Entry& e = entries_[key];
  e.lastUsed = frame_;
  if (e.surface && e.version == tex.version() && e.width == tex.width() && e.height == tex.height())
    return &e;

  if (!e.surface || e.width != tex.width() || e.height != tex.height()) {
    Release(e);
    e.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, tex.width(), tex.height());
    if (cairo_surface_status(e.surface) != CAIRO_STATUS_SUCCESS) {
      Log::Error("Could not make a " + std::to_string(tex.width()) + " x " +
                 std::to_string(tex.height()) + " drawing copy of texture '" + tex.name + "'");
      Release(e);
      entries_.erase(key);
      return nullptr;
    }
    e.pattern = cairo_pattern_create_for_surface(e.surface);
    e.width = tex.width();
    e.height = tex.height();
  }
  cairo_surface_flush(e.surface);
  Convert(tex.data().data(), tex.width(), tex.height(), cairo_image_surface_get_data(e.surface),
          cairo_image_surface_get_stride(e.surface), t);
  cairo_surface_mark_dirty(e.surface);
  e.version = tex.version();
  e.owner = tex.weak_from_this();
  ++builds_;
  return &e;
}

void TextureSurfaceCache::BeginFrame() {
  ++frame_;
  for (auto it = placed_.begin(); it != placed_.end();) {
    if (it->second.lastUsed < frame_ - kKeepPlacedFrames) {
      Release(it->second);
      it = placed_.erase(it);
    } else {
      ++it;
    }
  }
  std::erase_if(candidates_, [this](const auto& kv) { return kv.second < frame_ - 1; });
  for (auto it = entries_.begin(); it != entries_.end();) {
    Entry& e = it->second;
    bool gone = e.owner.expired() && e.lastUsed < frame_ - 1;
    if (gone || e.lastUsed < frame_ - kKeepFrames) {
      Release(e);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace ink
