/*
 * Routes the game's ad requests to adapters held in two lists, one for banners and one for
 * interstitials and videos. Start chooses the lists, sorts them and initialises adapters; requests
 * made before that find null lists and do nothing. Adapters answer later through
 * SetInterstitialAdReady and SetBannerAdFailed, which update their configuration or move the
 * active banner on. A show request then walks its list in priority order, using those flags or
 * asking a video adapter directly. Loops that have had an ad are remembered for as long as this
 * component lives.
 */
#include "game/ads/AdvertisementManager.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "game/common/Messages.h"
#include "game/common/PrefKeys.h"
#include "game/common/Prefs.h"
#include "game/shell/GameManager.h"
#include "game/shell/GameNavigationController.h"
#include "game/shell/SceneInstance.h"

namespace inkvale {

namespace {
SceneInstance<AdvertisementManager> instance_;
}  // namespace

namespace {

// A missing game manager counts as ads switched off, so callers need no check of their own.
bool AdsEnabled() {
  GameManager* gm = GameManager::Instance();
  return gm && gm->Ads_Enabled();
}

}  // namespace

AdvertisementManager* AdvertisementManager::Instance() {
  return instance_.Get();
}

void AdvertisementManager::OnCreate() {
  instance_.Set(this);
}

void AdvertisementManager::Start() {
  bannerAds = &androidBannerAds;
  interstitialAndVideoAds = &androidInterstitialAndVideoAds;
  // Sorting has to come first: InitAdNetworks takes the front banner as the active one.
  SortAdPriorities();
  InitAdNetworks();
}

void AdvertisementManager::OnDestroy() {
  firstSessionPlayed(true);
}

void AdvertisementManager::OnQuit() {
  firstSessionPlayed(true);
}

bool AdvertisementManager::firstSessionPlayed() const {
  // A key that was never written reads as 0, so this is false until a value is stored; the manager
  // stores true when it is destroyed or the game quits.
  return Prefs().GetInt(prefkeys::kFirstSessionPlayed, 0) != 0;
}

void AdvertisementManager::firstSessionPlayed(bool value) {
  Prefs().SetInt(prefkeys::kFirstSessionPlayed, value ? 1 : 0);
}

void AdvertisementManager::SortAdPriorities() {
  auto byPriority = [](const ink::Ref<BasicAdNetwork>& a, const ink::Ref<BasicAdNetwork>& b) {
    // An adapter destroyed since the scene was configured sorts last.
    int pa = a ? a->configuration.adPriority : INT32_MAX;
    int pb = b ? b->configuration.adPriority : INT32_MAX;
    return pa < pb;
  };
  // The sort is stable, so adapters of equal priority keep their configured order: priorities 2,
  // 1, 1 become the second, third and first adapter.
  for (AdList* list : {bannerAds, interstitialAndVideoAds})
    if (list && list->size() >= 2) std::stable_sort(list->begin(), list->end(), byPriority);
}

// Only the front banner is initialised here; each later one waits until the banner before it
// fails. Interstitial and video adapters are all initialised at once, because any of them may be
// asked for its loop.
void AdvertisementManager::InitAdNetworks() {
  if (bannerAds && !bannerAds->empty()) {
    if (BasicAdNetwork* first = bannerAds->front().get()) {
      first->InitNetwork();
      activeBannerAd_ = first->GetAdNetworkInfo();
    }
  }
  if (interstitialAndVideoAds)
    for (auto& ad : *interstitialAndVideoAds)
      if (ad) ad->InitNetwork();
}

void AdvertisementManager::ShowAd(eAdsLoop loop) {
  adsLoop_ = loop;
  ShowInterstitial();
}

void AdvertisementManager::ShowAdOncePerRun(eAdsLoop loop) {
  if (!AdShownThisRun(loop)) ShowAd(loop);
}

void AdvertisementManager::LoadAheadFor(eAdsLoop loop) {
  if (!AdsEnabled() || !interstitialAndVideoAds || AdShownThisRun(loop)) return;
  for (auto& ref : *interstitialAndVideoAds)
    if (BasicAdNetwork* ad = ref.get(); ad && ad->configuration.showAdAt == loop) ad->LoadAhead();
}

bool AdvertisementManager::AdShownThisRun(eAdsLoop loop) const {
  return shownThisRun_.count(loop) > 0;
}

// Serves the loop last stored by ShowAd and stops at the first adapter that can show.
void AdvertisementManager::ShowInterstitial() {
  if (!AdsEnabled() || !interstitialAndVideoAds) return;
  bool videoMissing = false;
  // A copy: an adapter's ShowAd may reach back into the manager.
  AdList list = *interstitialAndVideoAds;
  for (auto& ref : list) {
    BasicAdNetwork* ad = ref.get();
    if (!ad || ad->configuration.showAdAt != adsLoop_) continue;
    if (ad->configuration.adCategory == eAdsCategory::VIDEO) {
      if (ad->isAdReady()) {
        // Recorded before the adapter runs, so that if its ShowAd calls back into ShowAdOncePerRun
        // for the same loop, the request is turned down.
        shownThisRun_.insert(adsLoop_);
        ad->ShowAd();
        return;
      }
      // A video that isn't ready doesn't end the search: an adapter further down the list may
      // still serve this loop.
      videoMissing = true;
      continue;
    }
    if (ad->configuration.adReady) {
      shownThisRun_.insert(adsLoop_);
      ad->ShowAd();
      // The loaded ad is used up by this show. The adapter is passed over until it reports again
      // through SetInterstitialAdReady.
      ad->configuration.adReady = false;
      break;
    }
  }
  if (videoMissing) {
    // A receiver of the broadcast may destroy this manager. The reference is then null, and the
    // method leaves without opening the popup.
    ink::Ref<AdvertisementManager> self(this);
    scene().BroadcastMessage(messages::kToggleSurprizeBoxClicked);
    if (!self) return;
    if (auto* nav = GameNavigationController::Instance())
      nav->PushPanel(GameState::TryLaterVideoPopup);
  }
}

// Adapters are matched by network alone, so if two share a network the earlier in priority order
// is returned. Null means there is no list or no living adapter of the active network.
BasicAdNetwork* AdvertisementManager::ActiveBanner() const {
  if (!bannerAds) return nullptr;
  for (auto& ad : *bannerAds)
    if (ad && ad->GetAdNetworkInfo() == activeBannerAd_) return ad.get();
  return nullptr;
}

void AdvertisementManager::ShowBannerAd() {
  if (!AdsEnabled()) return;
  HideBannerAd();
  if (BasicAdNetwork* ad = ActiveBanner()) ad->ShowAd();
}

// Unlike showing, hiding doesn't ask whether ads are enabled, so a banner already up can still be
// taken down after they are switched off.
void AdvertisementManager::HideBannerAd() {
  if (BasicAdNetwork* ad = ActiveBanner()) ad->HideAd();
}

// Only the first living adapter with this loop and network is marked; a report that matches none
// is ignored.
void AdvertisementManager::SetInterstitialAdReady(eAdsLoop loop, eAdsNetwork network) {
  if (!interstitialAndVideoAds) return;
  for (auto& ad : *interstitialAndVideoAds)
    if (ad && ad->configuration.showAdAt == loop && ad->GetAdNetworkInfo() == network) {
      ad->configuration.adReady = true;
      return;
    }
}

// With three banners, a failure of the first initialises the second and makes it active, while a
// failure of the third leaves the active banner as it was. Nothing is shown from here; the next
// ShowBannerAd puts up the new one.
void AdvertisementManager::SetBannerAdFailed(eAdsLoop loop, eAdsNetwork network) {
  if (!bannerAds) return;
  for (size_t i = 0; i < bannerAds->size(); ++i) {
    BasicAdNetwork* ad = (*bannerAds)[i].get();
    if (!ad || ad->configuration.showAdAt != loop || ad->GetAdNetworkInfo() != network) continue;
    ad->configuration.adFailedToLoad = true;
    // Banners fall back along the priority order and never wrap around.
    if (i + 1 < bannerAds->size())
      if (BasicAdNetwork* next = (*bannerAds)[i + 1].get()) {
        next->InitNetwork();
        activeBannerAd_ = next->GetAdNetworkInfo();
      }
    return;
  }
}

const char* AdvertisementManager::GetAdNetworkName(eAdsNetwork n) {
  switch (n) {
    case eAdsNetwork::ADMOB:
      return "AdMob";
    case eAdsNetwork::CHARTBOOST:
      return "Chartboost";
    case eAdsNetwork::ENGINEADS:
      return "Engine Ads";
    case eAdsNetwork::VUNGLE:
      return "Vungle";
    // DEFAULT and values without a case end here, so callers always get a printable name.
    default:
      return "Default";
  }
}

const char* AdvertisementManager::GetAdTypeName(eAdsType t) {
  switch (t) {
    case eAdsType::BANNER:
      return "Banner";
    case eAdsType::INTERSTITIAL:
      return "Interstitial";
    case eAdsType::VIDEO:
      return "Video";
    case eAdsType::REWARDEDVIDEO:
      return "RewardedVideo";
    default:
      return "Default";
  }
}

const char* AdvertisementManager::GetAdsLoopName(eAdsLoop l) {
  switch (l) {
    case eAdsLoop::MAINMENU:
      return "Main Menu";
    case eAdsLoop::GAMEPLAY:
      return "Game Play";
    case eAdsLoop::GAMEOVER:
      return "Game Over";
    case eAdsLoop::INCENTIVIZED:
      return "Incentive";
    default:
      return "Default";
  }
}

}  // namespace inkvale
