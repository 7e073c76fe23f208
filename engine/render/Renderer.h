#pragma once
// Renderer: a graphic drawn with a material, whose render queue position it takes. Mesh
// renderers and particle emitters are renderers; a component that re-queues "the renderer on
// its object" looks for this.
#include "engine/render/Graphic.h"
#include "engine/render/Material.h"

namespace ink {

class Renderer : public Graphic {
 public:
  MaterialPtr material;
  int renderQueue() const override {
    return material ? material->renderQueue : kDefaultRenderQueue;
  }
};

}  // namespace ink
