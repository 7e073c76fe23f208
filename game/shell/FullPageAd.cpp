/*
 * Searches the current scene's full-page ads and returns the first one that reports itself
 * showing.
 */
#include "game/shell/FullPageAd.h"

#include "engine/core/Scene.h"

namespace inkvale {

FullPageAd* FullPageAdOnScreen() {
  ink::Scene* scene = ink::Scene::Current();
  if (!scene) return nullptr;
  for (auto* ad : scene->FindComponents<FullPageAd>())
    if (ad->showing()) return ad;
  return nullptr;
}

}  // namespace inkvale
