/*
 * Finds the current scene's banner through its interface and passes the request on; without a
 * current scene it does nothing.
 */
#include "game/shell/BannerAds.h"

#include "engine/core/Scene.h"

namespace inkvale {

void HideBannerAd() {
  ink::Scene* scene = ink::Scene::Current();
  if (!scene) return;
  if (auto* ads = scene->FindComponent<BannerAds>()) ads->HideBannerAd();
}

}  // namespace inkvale
