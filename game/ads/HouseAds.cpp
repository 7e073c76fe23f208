#include "game/ads/HouseAds.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/services/Links.h"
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

void HouseBannerAd::HideAd() {
  SetShown(strip, false);
}

void HouseBannerAd::OnBannerClicked() {
  OpenCompanionStorePage();
}

// --- interstitial

void HouseInterstitialAd::OnCreate() {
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
  if (auto* ads = AdvertisementManager::Instance())
    ads->SetInterstitialAdReady(configuration.showAdAt, GetAdNetworkInfo());
}

void HouseInterstitialAd::InitNetwork() {
  Load();
}

void HouseInterstitialAd::ShowAd() {
  if (showing()) return;
  SetShown(page, true);
  if (auto* sm = SoundManager::Instance()) sm->PlayPopUpSound();
}

void HouseInterstitialAd::OnCloseClicked() {
  if (!showing()) return;
  if (auto* sm = SoundManager::Instance()) sm->PlayButtonClickSound();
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
  if (mode == AdsMode::Instant) {
    loaded_ = true;
    return;
  }
  Invoke("VideoLoaded", kLoadSeconds);
}

void HouseRewardedVideoAd::InitNetwork() {
  Load();
}

void HouseRewardedVideoAd::ShowAd() {
  if (!loaded_ || showing()) return;
  loaded_ = false;
  ended_ = false;
  played_ = 0;
  SetShown(page, true);
  SetShown(closeButton, false);
  SetShown(ink::Ref<ink::SceneObject>(countdown ? &countdown->object() : nullptr), true);
  if (auto* c = countdown.get()) c->text = std::to_string(int(kVideoSeconds));
  frame_ = -1;
  ShowFrame(0);
}

void HouseRewardedVideoAd::ShowFrame(int index) {
  if (index == frame_ || frames.empty()) return;
  frame_ = index;
  for (size_t i = 0; i < frames.size(); ++i) SetShown(frames[i], int(i) == index);
  if (auto* f = frames[size_t(index)].get())
    if (auto* grow = f->GetComponent<ink::TweenScale>()) {
      grow->ResetToBeginning();
      grow->PlayForward();
    }
}

void HouseRewardedVideoAd::Update() {
  if (!showing() || ended_) return;
  // The video plays on whatever the game's time scale: a paused game still shows the ad.
  played_ += scene().clock().unscaledDeltaTime;
  float length = mode == AdsMode::Instant ? 0.0f : kVideoSeconds;
  if (played_ >= length) {
    ended_ = true;
    SetShown(closeButton, true);
    if (auto* c = countdown.get()) c->object().SetActive(false);
    return;
  }
  if (auto* c = countdown.get()) c->text = std::to_string(int(std::ceil(length - played_)));
  if (!frames.empty())
    ShowFrame(std::min(int(frames.size()) - 1, int(played_ / length * float(frames.size()))));
}

void HouseRewardedVideoAd::OnCloseClicked() {
  if (showing() && ended_) Close(true);
}

void HouseRewardedVideoAd::Close(bool reward) {
  ink::Ref<HouseRewardedVideoAd> self(this);
  if (auto* sm = SoundManager::Instance()) sm->PlayButtonClickSound();
  SetShown(page, false);
  Load();
  if (reward) scene().BroadcastMessage(messages::kRewardUser);
}

}  // namespace inkvale
