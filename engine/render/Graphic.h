#pragma once
// Graphic: a component the compositor draws. Widgets, mesh renderers and particle emitters
// derive from it. The compositor draws the active scene back to front: render queue, then
// depth, then hierarchy order (parents before children, children in order).
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderQueue.h"

namespace ink {

class DrawContext;  // engine/render/DrawContext.h
class Texture;

// What a graphic tells the compositor so that a frame redraws only what changed: a fingerprint
// of every field its Draw reads (the transform, the inherited opacity and the place in the draw
// order are the compositor's own business) and the local rectangle its Draw stays inside.
class DrawSummary {
 public:
  template <class T>
  requires std::is_trivially_copyable_v<T>
  void Add(const T& v) {
    unsigned char b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    Bytes(b, sizeof(T));
  }
  void Add(const std::string& s) {
    Add(s.size());
    Bytes(s.data(), s.size());
  }
  // The picture as drawn: which texture, which version of its pixels, its size and sampling.
  void AddTexture(const Texture* tex);
  // Draw may touch this local rectangle (antialiased edges a pixel past it included).
  void Include(const Rect& r);
  // A DrawContext::DrawTexture of tex (part src of it) over dest with tint: the texture and
  // the area, with the filter's bleed past the edges of a whole clamped picture.
  void IncludePicture(const Texture& tex, const Rect& dest, const Rect& src = {},
                      Color tint = Color::White());

  // An affine map of texture coordinates (0..1, v up) to local units, laid out as cairo's
  // matrix: x = xx * u + xy * v + x0, y = yx * u + yy * v + y0.
  struct UvMap {
    double xx = 1, yx = 0, xy = 0, yy = 1, x0 = 0, y0 = 0;
  };
  // A DrawContext::DrawTextureMapped of tex with tint: the texture, the map and the
  // parallelogram it covers, with the bilinear bleed past its edges.
  void IncludeMappedPicture(const Texture& tex, const UvMap& uvToLocal,
                            Color tint = Color::White());

  // For a graphic drawing many small things far apart (particles): from here on each Include
  // is also kept as a part of its own, so that a change redraws those parts, not the box
  // around them all.
  void KeepPartsApart() { apart_ = true; }
  const std::vector<Rect>& parts() const { return parts_; }  // local units

  // The one whole clamped picture a graphic draws, when it draws exactly one and nothing
  // else: when only its pixels change (an upload), the compositor redraws just the texels
  // that changed.
  struct Picture {
    const Texture* tex = nullptr;
    UvMap map;  // where it lies
    Color tint;
  };
  const Picture* picture() const { return pictures_ == 1 && !others_ ? &picture_ : nullptr; }

  // The one thing a graphic draws when it draws a single picture (whole or a part) or a fill
  // and nothing else: where its pixels are opaque, nothing drawn before it shows, so the
  // compositor can leave changes under it undrawn.
  struct Cover {
    const Texture* tex = nullptr;  // null: a fill of tint over dest
    Rect dest, src;                // src: as DrawContext::DrawTexture takes it
    Color tint;
  };
  // A DrawContext::FillRect of r with color.
  void IncludeFill(const Rect& r, Color color);
  const Cover* cover() const { return covers_ == 1 && includes_ == 1 ? &cover_ : nullptr; }
  // The fingerprint without the textures' versions: equal when only pixels were uploaded.
  uint64_t hashWithoutVersions() const { return still_; }

  uint64_t hash() const { return hash_; }
  bool hasBounds() const { return hasBounds_; }
  const Rect& bounds() const { return bounds_; }  // local units; meaningful with hasBounds()
  void Reset() {
    hash_ = still_ = kSeed;
    hasBounds_ = false;
    bounds_ = {};
    pictures_ = 0;
    others_ = false;
    apart_ = false;
    parts_.clear();
    covers_ = includes_ = 0;
  }

 private:
  static constexpr uint64_t kSeed = 1469598103934665603ull;
  void Bytes(const void* p, size_t n, bool version = false) {
    const unsigned char* c = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) hash_ = (hash_ ^ c[i]) * 1099511628211ull;
    if (!version)
      for (size_t i = 0; i < n; ++i) still_ = (still_ ^ c[i]) * 1099511628211ull;
  }
  uint64_t hash_ = kSeed, still_ = kSeed;
  int pictures_ = 0;
  bool others_ = false;  // textures drawn otherwise than as one whole picture
  Picture picture_;
  bool apart_ = false;
  std::vector<Rect> parts_;
  int covers_ = 0, includes_ = 0;
  Cover cover_;
  bool hasBounds_ = false;
  Rect bounds_;
};

class Graphic : public Component {
 public:
  Color color = Color::White();  // tint; its alpha multiplies the picture's
  int depth = 0;

  virtual int renderQueue() const { return kDefaultRenderQueue; }
  // Draws in the object's local space: the context's transform maps local units to pixels.
  virtual void Draw(DrawContext& ctx) = 0;
  // Fills s for the compositor's changed-area tracking. False (the default) means "cannot
  // say": every frame that shows this graphic is then redrawn whole.
  virtual bool Summarize(DrawSummary& s) const {
    (void)s;
    return false;
  }
};

}  // namespace ink
