/*
 * Runs the house banner, interstitial and rewarded video by switching scene-built objects on and
 * off. The two full-page adapters go round a cycle: Load schedules a named operation, that
 * operation makes the ad ready, ShowAd puts the page up, and closing it starts Load again. The
 * interstitial's readiness is kept by the manager in its configuration, the video's in its own
 * loaded_ flag. The video also advances itself in Update, which brings up its layers and finally
 * its close button.
 */
#include "game/ads/HouseAds.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Assets.h"
#include "engine/core/Scene.h"
#include "engine/services/Links.h"
#include "engine/ui/PicturesOnShow.h"
#include "engine/ui/Tween.h"
#include "game/ads/AdvertisementManager.h"
#include "game/common/Identity.h"
#include "game/common/Messages.h"
#include "game/shell/SoundManager.h"

namespace inkvale {

namespace {

bool Shown(const ink::Ref<ink::SceneObject>& o) {
  return o && o->activeSelf();
}
// An ad is loaded once its pictures are there: on a page still downloading its later files
// (the ads' pictures among them) it tries again a load's time later.
bool PicturesArriving() {
  // With no asset store there is nothing to wait for, and the ad counts as loadable.
  auto* store = ink::Assets::Current();
  return store && store->StillArriving();
}

void SetShown(const ink::Ref<ink::SceneObject>& o, bool on) {
  if (o) o->SetActive(on);
}

void OpenCompanionStorePage() {
  if (auto* scene = ink::Scene::Current())
    if (auto* links = scene->GetModule<ink::Links>())
      links->OpenURL(identity::StorePage(identity::kCompanionPackageId));
}

}  // namespace

// --- banner

void HouseBannerAd::InitNetwork() {
  // With no ads to be had the banner fails to load, as a network's would.
  if (mode == AdsMode::None)
    if (auto* ads = AdvertisementManager::Instance())
      ads->SetBannerAdFailed(configuration.showAdAt, GetAdNetworkInfo());
}

void HouseBannerAd::ShowAd() {
  if (mode != AdsMode::None) SetShown(strip, true);
}

// Hides in any mode, so the manager can call it without knowing whether the strip is up.
void HouseBannerAd::HideAd() {
  SetShown(strip, false);
}

void HouseBannerAd::OnBannerClicked() {
  OpenCompanionStorePage();
}

// --- interstitial

void HouseInterstitialAd::OnCreate() {
  // Load passes this same name to Invoke, so the two strings must stay equal.
  ink::RegisterOperations(*this, {{"AdLoaded", &HouseInterstitialAd::AdLoaded}});
}

bool HouseInterstitialAd::showing() const {
  return Shown(page);
}

void HouseInterstitialAd::Load() {
  if (mode == AdsMode::None) return;
  Invoke("AdLoaded", mode == AdsMode::Instant ? 0.0f : kLoadSeconds);
}

void HouseInterstitialAd::AdLoaded() {
  if (PicturesArriving()) {
    // The check repeats every kLoadSeconds: pictures that finish arriving 4 seconds after Load are
    // noticed at the second try, at 6 seconds.
    Invoke("AdLoaded", kLoadSeconds);
    return;
  }
  if (auto* ads = AdvertisementManager::Instance())
    ads->SetInterstitialAdReady(configuration.showAdAt, GetAdNetworkInfo());
}

void HouseInterstitialAd::LoadAhead() {
  auto* assets = ink::Assets::Current();
  auto* pictures = page ? page->GetComponent<ink::PicturesOnShow>() : nullptr;
  if (mode != AdsMode::None && assets && pictures) pictures->LoadAhead(*assets);
}

void HouseInterstitialAd::InitNetwork() {
  Load();
}

void HouseInterstitialAd::ShowAd() {
  // A repeated request while the page is up is dropped, so the popup sound isn't played again.
  if (showing()) return;
  SetShown(page, true);
  if (auto* sm = SoundManager::Instance()) sm->PlayPopUpSound();
}

void HouseInterstitialAd::OnCloseClicked() {
  // A second close on a hidden page would otherwise click again and schedule another load.
  if (!showing()) return;
  PlayButtonClick();
  SetShown(page, false);
  Load();
}

void HouseInterstitialAd::OnInstallClicked() {
  OpenCompanionStorePage();
}

// --- rewarded video

void HouseRewardedVideoAd::OnCreate() {
  ink::RegisterOperations(*this, {{"VideoLoaded", &HouseRewardedVideoAd::VideoLoaded}});
}

bool HouseRewardedVideoAd::showing() const {
  return Shown(page);
}

void HouseRewardedVideoAd::Load() {
  if (mode == AdsMode::None) return;
  // Instant mode sets the flag directly, without Invoke or the wait for pictures, so isAdReady is
  // true as soon as InitNetwork returns.
  if (mode == AdsMode::Instant) {
    loaded_ = true;
    return;
  }
  Invoke("VideoLoaded", kLoadSeconds);
}

void HouseRewardedVideoAd::VideoLoaded() {
  if (PicturesArriving()) {
    Invoke("VideoLoaded", kLoadSeconds);
    return;
  }
  loaded_ = true;
}

void HouseRewardedVideoAd::InitNetwork() {
  Load();
}

void HouseRewardedVideoAd::ShowAd() {
  if (!loaded_ || showing()) return;
  // The loaded video is spent when it starts; isAdReady stays false until the Load made by Close
  // completes.
  loaded_ = false;
  ended_ = false;
  played_ = 0;
  SetShown(page, true);
  SetShown(closeButton, false);
  SetShown(countdown, true);
  if (auto* s = secondsLeft.get()) s->text = std::to_string(int(kVideoSeconds));
  // The flags are cleared and the layers hidden together, so that a second showing starts like the
  // first. Layers timed at 0 come up at once through the call below.
  layerShown_.assign(layers.size(), false);
  for (auto& layer : layers) SetShown(layer.object, false);
  ShowLayersUpTo(0);
}

void HouseRewardedVideoAd::ShowLayersUpTo(float seconds) {
  for (size_t i = 0; i < layers.size() && i < layerShown_.size(); ++i) {
    // Each layer is started once per showing; without the flag its entrance would restart on every
    // frame after its time.
    if (layerShown_[i] || layers[i].at > seconds) continue;
    layerShown_[i] = true;
    ink::SceneObject* o = layers[i].object.get();
    if (!o) continue;
    o->SetActive(true);
    for (auto* entrance : o->GetComponents<ink::Tween>()) {
      // An earlier showing may have left the tween at its end, so it is rewound before playing.
      entrance->ResetToBeginning();
      entrance->PlayForward();
    }
  }
}

void HouseRewardedVideoAd::Update() {
  if (!showing() || ended_) return;
  // The video plays on whatever the game's time scale: a paused game still shows the ad.
  played_ += scene().clock().unscaledDeltaTime;
  // In Instant mode the length is 0, so the first Update after ShowAd already ends the video.
  float length = mode == AdsMode::Instant ? 0.0f : kVideoSeconds;
  if (played_ >= length) {
    ended_ = true;
    // The end card: every picture is up, whatever the video's length was.
    ShowLayersUpTo(kVideoSeconds);
    SetShown(closeButton, true);
    SetShown(countdown, false);
    return;
  }
  ShowLayersUpTo(played_);
  // Rounded up, so after 1.2 of 5 seconds the ring reads 4, and it never reads 0 because the end
  // is handled above.
  if (auto* s = secondsLeft.get()) s->text = std::to_string(int(std::ceil(length - played_)));
}

void HouseRewardedVideoAd::OnInstallClicked() {
  OpenCompanionStorePage();
}

void HouseRewardedVideoAd::OnCloseClicked() {
  // The close button counts only after the end, so it always grants the reward; the back key goes
  // to Close directly.
  if (showing() && ended_) Close(true);
}

void HouseRewardedVideoAd::Close(bool reward) {
  ink::Ref<HouseRewardedVideoAd> self(this);
  PlayButtonClick();
  SetShown(page, false);
  Load();
  // Sent last, so receivers find the page hidden and the next load already started, and no member
  // is touched after they have run.
  if (reward) scene().BroadcastMessage(messages::kRewardUser);
}

}  // namespace inkvale
