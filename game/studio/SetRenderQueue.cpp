/*
 * Points a UI widget at the texture a renderer's material uses now, and leaves the widget as it
 * was when the widget, the renderer or its material is missing.
 */
#include "game/studio/SetRenderQueue.h"

#include "engine/core/SceneObject.h"

namespace inkvale {

void SetRenderQueue::AssignTattooTexture() {
  ink::TextureWidget* widget = tattooTexture.get();
  ink::Renderer* renderer = ren.get();
  if (!widget || !renderer || !renderer->material) return;
  widget->mainTexture = renderer->material->mainTexture();
}

}  // namespace inkvale
