#pragma once
// Premultiplied cairo copies of textures, the form cairo and pixman draw from. A copy is made
// on first use and rebuilt only when its texture has been applied again (a new version), so a
// frame of unchanged pictures costs no conversion. Copies carry a tint's colour baked in (the
// tint's alpha is applied at paint time), keyed by texture id and tint.
#include <cairo.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace ink {

class TextureSurfaceCache {
 public:
  struct Entry {
    std::weak_ptr<const Texture> owner;  // empty for textures not held by a TexturePtr
    uint64_t version = 0;
    int width = 0, height = 0;
    cairo_surface_t* surface = nullptr;
    cairo_pattern_t* pattern = nullptr;  // reused for every draw of this copy
    long lastUsed = 0;
  };

  TextureSurfaceCache() = default;
  ~TextureSurfaceCache();
  TextureSurfaceCache(const TextureSurfaceCache&) = delete;
  TextureSurfaceCache& operator=(const TextureSurfaceCache&) = delete;

  // The copy of tex with the tint's red, green and blue multiplied in; never null for a
  // texture with pixels, null for an empty one.
  Entry* Get(const Texture& tex, Color tint = Color::White());

  // Starts a frame: drops copies of textures that are gone or were not drawn for a while.
  void BeginFrame();
  size_t size() const { return entries_.size(); }
  // Number of conversions done so far (for tests of the caching rule).
  uint64_t builds() const { return builds_; }

  // Fills an ARGB32 surface's pixels from straight RGBA8 rows (row 0 = bottom), flipping rows,
  // premultiplying and multiplying colour by tint (bytes, 255 = unchanged).
  static void Convert(const uint8_t* rgba, int width, int height, uint8_t* dst, int dstStride,
                      Color32 tint);
  static void Release(Entry& e);

 private:
  struct Key {
    uint64_t id;
    uint32_t tint;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      return std::hash<uint64_t>()(k.id * 0x1000193u ^ k.tint);
    }
  };
  std::unordered_map<Key, Entry, KeyHash> entries_;
  long frame_ = 0;
  uint64_t builds_ = 0;
};

}  // namespace ink
