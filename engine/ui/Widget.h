#pragma once
// Widgets: the UI kit's graphics. A Widget is a rectangle of width x height local units placed
// around its pivot (0..1 on each axis; the centre by default), tinted by its colour, whose alpha
// is the widget's opacity.
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Graphic.h"
#include "engine/render/Texture.h"

namespace ink {

class Widget : public Graphic {
 public:
  float width = 100;
  float height = 100;
  Vec2 pivot{0.5f, 0.5f};

  // The widget's rectangle in its object's local units.
  Rect localRect() const { return {-pivot.x * width, -pivot.y * height, width, height}; }
  Vec3 localCenter() const { return {(0.5f - pivot.x) * width, (0.5f - pivot.y) * height, 0}; }
  float alpha() const { return color.a; }
  void alpha(float a) { color.a = a; }

  // Sizes the box collider on this object (if any) to the widget's rectangle, so taps land
  // exactly where the widget shows.
  void FitCollider();

  // A plain widget draws nothing: it gives a group of children a size.
  void Draw(DrawContext&) override {}
  bool Summarize(DrawSummary&) const override { return true; }
};

// Fills its rectangle with its colour (dimmers behind popups, colour chips).
class RectWidget : public Widget {
 public:
  void Draw(DrawContext& ctx) override;
  bool Summarize(DrawSummary& s) const override;
};

// Shows a whole texture (or the part uvRect of it, in texture pixels) stretched over its
// rectangle. Without a texture it draws nothing.
class TextureWidget : public Widget {
 public:
  TexturePtr mainTexture;
  Rect uvRect;  // empty: the whole texture

  // Sizes the widget to the texture's own size in pixels.
  void MakePixelPerfect();
  void Draw(DrawContext& ctx) override;
  bool Summarize(DrawSummary& s) const override;
};

}  // namespace ink
