#include "engine/render/SurfaceCache.h"

#include <cstring>

#include "engine/core/Log.h"

namespace ink {

namespace {
// Copies not drawn for this many frames are dropped; a screen shown again rebuilds them.
constexpr long kKeepFrames = 120;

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
  for (auto& [k, e] : entries_) Release(e);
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
