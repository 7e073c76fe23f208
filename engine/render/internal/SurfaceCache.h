#pragma once
// Premultiplied cairo copies of textures, the form cairo and pixman draw from. A copy is made
// on first use and rebuilt only when its texture has been applied again (a new version), so a
// frame of unchanged pictures costs no conversion. Copies carry a tint's colour baked in (the
// tint's alpha is applied at paint time), keyed by texture id and tint.
#include <cairo.h>
#include <pixman.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "engine/render/internal/Resample.h"

namespace ink {

class TextureSurfaceCache {
 public:
  struct Entry {
    std::weak_ptr<const Texture> owner;  // empty for textures not held by a TexturePtr
    uint64_t version = 0;
    int width = 0, height = 0;
    cairo_surface_t* surface = nullptr;
    cairo_pattern_t* pattern = nullptr;  // reused for every draw of this copy
    pixman_image_t* image = nullptr;     // the same pixels, for the compositor's own sampling
    long lastUsed = 0;
    // What the last rebuild changed: the version it replaced (0: none, a first build or a new
    // size) and the copy's pixels that differ from it (x0, y0, x1, y1, rows from the top;
    // empty when none did).
    uint64_t changedFrom = 0;
    int changed[4] = {};
  };

  TextureSurfaceCache() = default;
  ~TextureSurfaceCache();
  TextureSurfaceCache(const TextureSurfaceCache&) = delete;
  TextureSurfaceCache& operator=(const TextureSurfaceCache&) = delete;

  // The copy of tex with the tint's red, green and blue multiplied in; never null for a
  // texture with pixels, null for an empty one.
  Entry* Get(const Texture& tex, Color tint = Color::White());

  // A picture already resampled into place on the target: what resample::Over of entry e
  // under placement p lays down, as a copy aligned to the target's pixels, so that the draw
  // becomes a plain blit with the same bytes. Only pictures that stay put get one: null the
  // first time a placement is asked for (a picture that moves every frame never gets one),
  // and for placements that need no resampling. alphaOnly keeps just the alpha (for clip
  // masks). The copy covers the part of the footprint inside the target's size.
  struct Placed {
    pixman_image_t* image = nullptr;
    int x = 0, y = 0;  // the copy's top-left corner on the target
    long lastUsed = 0;
  };
  Placed* GetPlaced(const Texture& tex, Color tint, const resample::Placement& p, bool alphaOnly,
                    int targetWidth, int targetHeight);

  // Off, GetPlaced gives no copies (every picture is resampled where it is drawn). On by
  // default.
  void SetPlacing(bool on) { placing_ = on; }

  // Starts a frame: drops copies of textures that are gone or were not drawn for a while.
  void BeginFrame();
  size_t size() const { return entries_.size(); }
  size_t placedCount() const { return placed_.size(); }
  // Number of conversions done so far (for tests of the caching rule).
  uint64_t builds() const { return builds_; }

  // Fills an ARGB32 surface's pixels from straight RGBA8 rows (row 0 = bottom), flipping rows,
  // premultiplying and multiplying colour by tint (bytes, 255 = unchanged). With changed, the
  // box of destination pixels whose value differs from what they held (x0, y0, x1, y1).
  static void Convert(const uint8_t* rgba, int width, int height, uint8_t* dst, int dstStride,
                      Color32 tint, int* changed = nullptr);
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
  struct PlacedKey {
    uint64_t id, version;
    uint32_t tint;
    bool bilinear, alphaOnly;
    int box[4];
    pixman_fixed_t fixed[6];  // target -> picture pixels as sampled
    double m[6];              // and as the blitter steps it
    bool operator==(const PlacedKey&) const = default;
  };
  struct PlacedKeyHash {
    size_t operator()(const PlacedKey& k) const;
  };
  static void Release(Placed& p);

  std::unordered_map<Key, Entry, KeyHash> entries_;
  std::unordered_map<PlacedKey, Placed, PlacedKeyHash> placed_;
  // Placements asked for recently without a copy yet, and the frame they were last asked for.
  std::unordered_map<PlacedKey, long, PlacedKeyHash> candidates_;
  long frame_ = 0;
  uint64_t builds_ = 0;
  bool placing_ = true;
};

}  // namespace ink
