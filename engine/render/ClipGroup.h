#pragma once
// ClipGroup: its object's subtree (the object's own graphics included) is drawn into a layer
// that is then cut by the alpha of clipTexture laid over clipRect: a child shows only where
// the clip picture is opaque. Without a clip texture a non-empty clipRect clips to that
// rectangle; with neither, the subtree is only grouped for ordering. The UI's ClipPanel
// derives from it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Texture.h"

namespace ink {

class ClipGroup : public Component {
 public:
  TexturePtr clipTexture;
  // In the object's local units; empty means centred on the object, the size of the clip
  // texture in pixels.
  Rect clipRect;
  // Where the whole group sits among the graphics around it (see Compositor.h).
  int renderQueue = kDefaultRenderQueue;
  int depth = 0;

  // The rectangle the clip texture covers (or the clip rectangle), in local units.
  Rect EffectiveRect() const {
    if (clipRect.width > 0 && clipRect.height > 0) return clipRect;
    if (!clipTexture) return {};
    float w = float(clipTexture->width()), h = float(clipTexture->height());
    return {-w / 2, -h / 2, w, h};
  }
};

}  // namespace ink
