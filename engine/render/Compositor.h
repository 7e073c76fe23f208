#pragma once
// Compositor: draws the active scene into one premultiplied ARGB32 framebuffer with cairo, in
// the scene's Draw step. The SDL backend streams the framebuffer to the window; headless runs
// read it back or write it as PNG.
//
// Order, back to front: render queue, then depth, then hierarchy pre-order (parents before
// children, children in order). A ClipGroup's subtree is one entry of the order around it, at
// the group's own queue, depth and place, and is ordered the same way inside.
//
// Speed: each texture is premultiplied once per version; a picture drawn at the same place as
// on the frame before is blitted from a copy already resampled there
// (internal/SurfaceCache.h), so a frame where little moves costs little more than copying its
// pixels. Pictures that move are resampled by pixman when only scaled (its scaled fast paths
// are quick); turned ones by the engine's own blitter (internal/AffineBlit.h), which pixman
// would serve only per texel.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/SceneModule.h"

// cairo's own handles, declared as cairo.h does, so that users of the framebuffer size and
// pixels do not take in cairo.
typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace ink {

class Graphic;
class ClipGroup;
class Scene;
class SceneObject;
class TextureSurfaceCache;

// The draw order of the active scene, without drawing: what the UI's event system walks (from
// the back) to find the topmost widget under the pointer.
std::vector<Graphic*> ComputeDrawOrder(const Scene& scene);

class Compositor : public SceneModule {
 public:
  Compositor(int width, int height);
  ~Compositor() override;
  Compositor(const Compositor&) = delete;
  Compositor& operator=(const Compositor&) = delete;

  // The compositor of the current scene, or null.
  static Compositor* Current();

  // Reallocates the framebuffer (contents cleared). Sizes below 1 are raised to 1.
  void Resize(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }

  void Draw(Scene& scene) override { Render(scene); }
  // Draws a frame now.
  void Render(Scene& scene);
  long framesRendered() const { return frames_; }

  // --- the framebuffer: premultiplied ARGB32 in native byte order, row 0 at the TOP
  cairo_surface_t* surface() const { return surface_; }
  const uint8_t* pixels() const;
  int stride() const;

  // One screen pixel (origin lower-left), straight alpha; outside the framebuffer: clear.
  Color32 GetPixel(int x, int y) const;
  // A rectangle of screen pixels (origin lower-left), straight alpha, rows from the bottom up,
  // w * h entries. Parts outside the framebuffer read as clear.
  void ReadPixels(int x, int y, int w, int h, std::vector<Color32>& out) const;
  // The framebuffer as PNG (24-bit RGB when withAlpha is false), written atomically.
  bool SavePng(const std::filesystem::path& path, bool withAlpha = true) const;

  // Premultiplied copies of the textures drawn (shared with every DrawContext of a frame).
  TextureSurfaceCache& surfaces() { return *cache_; }

 private:
  struct Group;
  struct Frame;
  // box: the framebuffer area (x0, y0, x1, y1) that can still change, for clip layers.
  void DrawUnit(int unit, cairo_t* cr, int level, const int box[4]);
  void DrawClipUnit(int unit, cairo_t* cr, int level, const int box[4]);
  Group& GroupAt(int level);

  int width_ = 0, height_ = 0;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  std::unique_ptr<TextureSurfaceCache> cache_;
  std::unique_ptr<Frame> frame_;  // draw lists, kept between frames so they do not reallocate
  std::vector<std::unique_ptr<Group>> groups_;  // one layer per clip nesting level
  long frames_ = 0;
  bool rendering_ = false;
  bool warnedBroken_ = false;
};

}  // namespace ink
