#pragma once
// Graphic: a component the compositor draws. Widgets, mesh renderers and particle emitters
// derive from it. The compositor draws the active scene back to front: render queue, then
// depth, then hierarchy order (parents before children, children in order).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderQueue.h"

namespace ink {

class DrawContext;  // engine/render/DrawContext.h

class Graphic : public Component {
 public:
  Color color = Color::White();  // tint; its alpha multiplies the picture's
  int depth = 0;

  virtual int renderQueue() const { return kDefaultRenderQueue; }
  // Draws in the object's local space: the context's transform maps local units to pixels.
  virtual void Draw(DrawContext& ctx) = 0;
};

}  // namespace ink
