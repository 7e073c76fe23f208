#pragma once
// SetRenderQueueParticles: draws the renderer on its object (a particle emitter, say) at a render
// queue position of its own, through a copy of its material, so the other users of the shared
// material keep their place.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace inkvale {

class SetRenderQueueParticles : public ink::Component {
 public:
  int32_t renderQueue = ink::kDefaultRenderQueue;
  ink::MaterialPtr mMat;  // the copy this component owns
  ink::Ref<ink::Renderer> ren;

  void Start() override;
  void OnDestroy() override;
};

}  // namespace inkvale
