#pragma once
// Helpers for the front screens' tests on the real scene: the click sound's count, the links
// the game opened, and how many live copies a state has under the camera.
#include <string>
#include <vector>

#include "engine/audio/NullAudio.h"
#include "engine/core/SceneObject.h"
#include "engine/services/Links.h"
#include "game/common/Tags.h"
#include "game/shell/BannerAds.h"
#include "game/shell/GameManager.h"
#include "support/GameSceneFixture.h"

namespace gametest {

inline int Clicks(GameScene& g) {
  auto* audio = g.scene.GetModule<ink::NullAudio>();
  return audio ? audio->StartCount("ButtonClick") : -1;
}

inline std::vector<std::string> Opened(GameScene& g) {
  auto* links = g.scene.GetModule<ink::RecordingLinks>();
  return links ? links->opened() : std::vector<std::string>{};
}

// Live copies of a state's panel: active children of the camera carrying its name.
inline int Copies(GameScene& g, inkvale::GameState s) {
  int n = 0;
  for (auto* c : g.scene.FindWithTag(inkvale::tags::kMainCamera)->children())
    if (c->name() == inkvale::GameStateName(s) && c->activeSelf() && !c->pendingDestroy()) ++n;
  return n;
}

inline inkvale::GameManager& Manager() {
  return *inkvale::GameManager::Instance();
}

// Stands in for the ad manager's banner: counts the requests to hide it.
struct BannerProbe : ink::Component, inkvale::BannerAds {
  int hidden = 0;
  void HideBannerAd() override { ++hidden; }
};
inline BannerProbe& AddBannerProbe(GameScene& g) {
  // The probe stands in for the ad manager, which is put aside so the probe takes the calls.
  if (auto* ads = g.scene.FindByPath("AdvertisementManager")) ads->SetActive(false);
  auto* probe = g.scene.CreateObject("BannerProbe")->AddComponent<BannerProbe>();
  g.Step();
  return *probe;
}

// Whether the ad manager's banner shows.
inline bool BannerUp(GameScene& g) {
  auto* strip = g.scene.FindByPath("UI Root/Camera/Ads/HouseBanner");
  EXPECT_NE(strip, nullptr) << "no house banner in the scene";
  return strip && strip->activeInHierarchy();
}

// Consent stored and the menu up, as every start after the first is.
inline void ToMainMenu(GameScene& g) {
  Manager().Ads_Enabled(true);
  g.nav().PopMenuToState(inkvale::GameState::GDPRConsentPopup);
  g.Step();
}

}  // namespace gametest
