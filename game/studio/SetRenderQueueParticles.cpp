/*
 * Gives the renderer a private copy of its material at Start and sets the queue position on that
 * copy.
 */
#include "game/studio/SetRenderQueueParticles.h"

#include "engine/core/SceneObject.h"
#include "engine/render/ParticleEmitter.h"

namespace inkvale {

void SetRenderQueueParticles::Start() {
  ink::Renderer* found = object().GetComponent<ink::Renderer>();
  if (!found) found = object().GetComponent<ink::ParticleEmitter>();
  ren = ink::Ref<ink::Renderer>(found);
  if (!found) return;
  // A renderer without a material gets a default one, so the queue position still has something to
  // sit on.
  mMat = found->material ? std::make_shared<ink::Material>(*found->material)
                         : std::make_shared<ink::Material>();
  mMat->renderQueue = renderQueue;
  found->material = mMat;
}

void SetRenderQueueParticles::OnDestroy() {
  mMat.reset();
}

}  // namespace inkvale
