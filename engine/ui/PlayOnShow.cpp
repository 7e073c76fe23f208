/*
 * Rewinds every tween on the object before playing it forward at each enable.
 */
#include "engine/ui/PlayOnShow.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Tween.h"

namespace ink {

void PlayOnShow::OnEnable() {
  for (Tween* t : object().GetComponents<Tween>()) {
    t->ResetToBeginning();
    t->PlayForward();
  }
}

}  // namespace ink
