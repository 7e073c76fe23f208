#pragma once
// Premultiplied cairo copies of textures, the form cairo and pixman draw from: one per texture.
// A copy is made on first use and rebuilt only when its texture has been applied again (a new
// version), so a frame of unchanged pictures costs no conversion. A texture held premultiplied
// (PixelForm::Premultiplied) is its own copy: the cache wraps its bytes instead of converting.
// Tints are not baked in: a tinted draw tints the texels it reads as it draws (Tint below),
// so a picture drawn in three tints is still held once.
#include <cairo.h>
#include <pixman.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "engine/render/internal/Resample.h"

namespace ink {

class Worker;

class TextureSurfaceCache {
 public:
  struct Entry {
    std::weak_ptr<const Texture> owner;  // empty for textures not held by a TexturePtr
    // A premultiplied texture's own bytes, which the surface shows (null: the cache's copy).
    std::shared_ptr<const std::vector<uint8_t>> wrapped;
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

  // The copy of tex; never null for a texture with pixels, null for an empty one.
  Entry* Get(const Texture& tex);

  // A drawing copy with a tint's red, green and blue multiplied into the texels of a region,
  // as a copy of the straight texels tinted and then premultiplied would hold, byte for byte:
  // what a tinted draw samples. Made for one draw and let go after it. It has the whole
  // picture's size, so that cairo samples it exactly as it would the whole copy (cairo splits
  // a pattern's offset by its matrix: a smaller picture at a moved matrix rounds otherwise),
  // but only the region is ever written: the rest is address space, never memory.
  struct Tinted {
    Entry part;
    void* bytes = nullptr;
    size_t size = 0;
    Tinted() = default;
    Tinted(const Tinted&) = delete;
    Tinted& operator=(const Tinted&) = delete;
    ~Tinted();
  };
  // region: copy pixels (x0, y0, x1, y1, rows from the top), clamped to the picture; false
  // when nothing is left or no memory. tex is e's texture (a straight one is tinted from its
  // own texels).
  static bool Tint(const Texture& tex, const Entry& e, Color32 tint, const int region[4],
                   Tinted& out);
  // A tint's colour bytes, as a copy takes them (255 = unchanged).
  static Color32 TintBytes(Color tint);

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
  // picture: what the draw samples (the copy, or its tinted form for a tint); drawn: the
  // target's part being drawn now (x0, y0, x1, y1): a copy is made only of a picture drawn
  // over a good part of its footprint; part: when picture is a view of a part of that (x, y,
  // width, height in the copy's pixels, rows from the top).
  //
  // With a worker (SetWorker), the copy of an untinted picture held premultiplied
  // (whose bytes nothing changes in place), or of its alpha for a mask, is resampled there,
  // off the frame that first blits it: until it comes (the headless worker's lockstep fixes the
  // frame) the placement is drawn directly, which lays down the same bytes.
  Placed* GetPlaced(const Texture& tex, Color tint, pixman_image_t* picture,
                    const resample::Placement& p, bool alphaOnly, int targetWidth, int targetHeight,
                    const int drawn[4], const int* part = nullptr);

  // The worker placed copies are resampled on (the scene's, set each frame); null: in the frame.
  void SetWorker(Worker* worker) { worker_ = worker; }

  // Off, GetPlaced gives no copies (every picture is resampled where it is drawn). On by
  // default.
  void SetPlacing(bool on) { placing_ = on; }
  // Off, GetPlaced gives the copies there are but starts no new one: for what a frame draws
  // under the backdrop it takes, which later frames start from instead of drawing it.
  void SetNewCopies(bool on) { newCopies_ = on; }

  // Starts a frame: drops copies of textures that are gone or were not drawn for a while, and
  // every placed copy of a picture but the ones drawn last (a zoom leaves no trail of steps).
  void BeginFrame();
  // After a frame drawn whole: every copy it did not draw is of a picture no longer on screen
  // (a screen left, a popup closed), so it goes now rather than after its frames run out. A
  // picture shown again is converted and placed afresh.
  void DropUndrawn();
  size_t size() const { return entries_.size(); }
  size_t placedCount() const { return placed_.size(); }
  // Placed copies resampled on the worker so far, and being resampled there now.
  uint64_t placedOffFrame() const { return placedOffFrame_; }
  size_t placedOnTheirWay() const { return making_.size(); }
  // Number of conversions done so far (for tests of the caching rule).
  uint64_t builds() const { return builds_; }

  // Fills an ARGB32 surface's pixels from straight RGBA8 rows (row 0 = bottom), flipping rows,
  // premultiplying and multiplying colour by tint (bytes, 255 = unchanged). With changed, the
  // box of destination pixels whose value differs from what they held (x0, y0, x1, y1).
  static void Convert(const uint8_t* rgba, int width, int height, uint8_t* dst, int dstStride,
                      Color32 tint, int* changed = nullptr);
  static void Release(Entry& e);

 private:
  struct PlacedKey {
    uint64_t id, version;
    uint32_t tint;
    bool bilinear, alphaOnly;
    int part[4];  // the part of the picture sampled (all 0: the whole)
    int box[4];
    pixman_fixed_t fixed[6];  // target -> picture pixels as sampled
    double m[6];              // and as the blitter steps it
    bool operator==(const PlacedKey&) const = default;
  };
  struct PlacedKeyHash {
    size_t operator()(const PlacedKey& k) const;
  };
  static void Release(Placed& p);

  std::unordered_map<uint64_t, Entry> entries_;  // by texture id
  std::unordered_map<PlacedKey, Placed, PlacedKeyHash> placed_;
  // Placements asked for recently without a copy yet, and the frame they were last asked for.
  std::unordered_map<PlacedKey, long, PlacedKeyHash> candidates_;
  // Copies being resampled on the worker, and the frame their placement was last asked for.
  std::unordered_map<PlacedKey, long, PlacedKeyHash> making_;
  uint64_t placedOffFrame_ = 0;
  Worker* worker_ = nullptr;
  // The worker's results come back only while the cache lives.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  long frame_ = 0;
  uint64_t builds_ = 0;
  bool placing_ = true;
  bool newCopies_ = true;
};

}  // namespace ink
