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

  // A picture already resampled into place on the target: what a draw of entry e through
  // patternToDevice (pixels of the copy -> target pixels) with filter leaves, as a copy
  // aligned to the target's pixels, so the draw becomes a plain blit. Only pictures that stay
  // put get one: null until the same placement is asked for on two frames in a row (moving
  // pictures are drawn directly), and for placements that need no resampling. alphaOnly keeps
  // just the alpha (for clip masks). The copy covers the part inside the target's size.
  struct Placed {
    cairo_surface_t* surface = nullptr;
    cairo_pattern_t* pattern = nullptr;  // identity-filtered, matrix set to the offset
    int x = 0, y = 0;                    // the copy's top-left corner on the target
    long lastUsed = 0;
  };
  // window: the part of the picture drawn, in the copy's pixels (x0, y0, x1, y1), cut with
  // an antialiased edge as a clipped draw would be, and the extend mode outside the picture;
  // null for the whole picture with nothing outside it.
  struct Window {
    double x0, y0, x1, y1;
    cairo_extend_t extend;
  };
  Placed* GetPlaced(const Texture& tex, Color tint, const cairo_matrix_t& patternToDevice,
                    cairo_filter_t filter, bool alphaOnly, int targetWidth, int targetHeight,
                    const Window* window = nullptr);

  // Placed copies are a level off a direct draw in places, so a picture drawn from one is not
  // the same to the bit as a fresh draw: off, GetPlaced gives none and the picture on screen
  // depends only on the scene (what redrawing part of a frame needs). On by default.
  void SetPlacing(bool on) { placing_ = on; }

  // Starts a frame: drops copies of textures that are gone or were not drawn for a while.
  void BeginFrame();
  size_t size() const { return entries_.size(); }
  size_t placedCount() const { return placed_.size(); }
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
  struct PlacedKey {
    uint64_t id, version;
    uint32_t tint;
    int filter;
    bool alphaOnly;
    int box[4];
    double m[6];  // target -> picture pixels
    double window[4];
    int extend;
    bool operator==(const PlacedKey&) const = default;
  };
  struct PlacedKeyHash {
    size_t operator()(const PlacedKey& k) const;
  };
  static void Release(Placed& p);

  std::unordered_map<Key, Entry, KeyHash> entries_;
  std::unordered_map<PlacedKey, Placed, PlacedKeyHash> placed_;
  // Placements asked for this frame and the last one without a copy yet.
  std::unordered_map<PlacedKey, long, PlacedKeyHash> candidates_;
  long frame_ = 0;
  uint64_t builds_ = 0;
  bool placing_ = true;
};

}  // namespace ink
