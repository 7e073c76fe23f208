#pragma once
// What a Graphic draws with. The compositor sets the cairo transform to map the graphic's local
// units (its object's space, y up) to framebuffer pixels, and the opacity inherited from alpha
// groups above it, before it calls Graphic::Draw.
#include <cairo.h>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace ink {

class TextureSurfaceCache;

class DrawContext {
 public:
  // Without a cache every texture draw converts the picture afresh: fine for a one-off draw,
  // the compositor passes its cache.
  DrawContext(cairo_t* cr, float opacity) : cr_(cr), opacity_(opacity) {}
  DrawContext(cairo_t* cr, float opacity, TextureSurfaceCache* cache)
      : cr_(cr), opacity_(opacity), cache_(cache) {}

  // The compositor redrawing part of a frame: framebuffer pixels outside this area (x0, y0,
  // x1, y1 from the top-left corner) may be left as they are. What cairo draws still draws
  // whole (cairo rounds a level differently when cut to an area); pictures stay inside it.
  void SetArea(int x0, int y0, int x1, int y1) {
    area_[0] = x0;
    area_[1] = y0;
    area_[2] = x1;
    area_[3] = y1;
  }

  // Raw cairo, already transformed to local units (y up). Restore what you change.
  cairo_t* cairo() const { return cr_; }
  float opacity() const { return opacity_; }

  // Draws the part src (texture pixels, origin lower-left; empty = whole texture) of tex into
  // dest (local units), tinted (the tint multiplies colour and alpha), filtered by the
  // texture's filter mode.
  void DrawTexture(const Texture& tex, const Rect& dest, Color tint, const Rect& src = {});
  void FillRect(const Rect& dest, Color color);
  // Fills the current cairo path with tex, mapped by uvToLocal (texture coordinates 0..1,
  // v up, to local units); the wrap mode decides what lies outside 0..1. Clears the path.
  void FillPathWithTexture(const Texture& tex, const cairo_matrix_t& uvToLocal, Color tint);
  // Draws the whole of tex over the parallelogram that uvToLocal maps the unit square to.
  void DrawTextureMapped(const Texture& tex, const cairo_matrix_t& uvToLocal, Color tint);

 private:
  cairo_t* cr_;
  float opacity_;
  TextureSurfaceCache* cache_ = nullptr;
  int area_[4] = {-(1 << 30), -(1 << 30), 1 << 30, 1 << 30};
};

}  // namespace ink
