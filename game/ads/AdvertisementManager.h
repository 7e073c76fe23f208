#pragma once
// AdvertisementManager: orders the ad adapters by priority and serves the game's requests. One
// banner adapter is active at a time and a failure report moves it on to the next; an
// interstitial or video request for a loop shows the first adapter of that loop with an ad
// ready, and answers with the try-later popup when a video was wanted and none was ready. No
// ad is shown while the player has not agreed to consent (Ads_Enabled).
#include <set>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ads/AdTypes.h"
#include "game/ads/BasicAdNetwork.h"
#include "game/shell/BannerAds.h"

namespace inkvale {

using AdList = std::vector<ink::Ref<BasicAdNetwork>>;

class AdvertisementManager : public ink::Component, public BannerAds {
 public:
  static AdvertisementManager* Instance();

  // Scene configuration.
  eBannerAdPosition bannerAdPosition = eBannerAdPosition::BOTTOM;
  AdList androidBannerAds;
  AdList androidInterstitialAndVideoAds;
  AdList iOSBannerAds;
  AdList iOSInterstitialAndVideoAds;
  AdList windowsBannerAds;
  AdList windowsInterstitialAndVideoAds;

  // The active lists, set at start-up. Every build (the desktop one included) runs the Android
  // lists: these point at them, so sorting the active lists sorts the Android arrays.
  AdList* bannerAds = nullptr;
  AdList* interstitialAndVideoAds = nullptr;

  eAdsLoop adsLoop() const { return adsLoop_; }
  eAdsNetwork activeBannerAd() const { return activeBannerAd_; }

  // Persisted as an integer under "FirstSessionPlayed".
  bool firstSessionPlayed() const;
  void firstSessionPlayed(bool value);

  void ShowAd(eAdsLoop adsLoop);
  // ShowAd, unless an ad was already shown for that loop in this run (the game-over
  // interstitial comes at most once a run). A request that showed nothing does not count.
  void ShowAdOncePerRun(eAdsLoop adsLoop);
  bool AdShownThisRun(eAdsLoop adsLoop) const;
  // The adapters a ShowAdOncePerRun(adsLoop) could show decode their pictures ahead, so that
  // the show does not wait for them; nothing once that loop's ad was shown this run.
  void LoadAheadFor(eAdsLoop adsLoop);
  void ShowBannerAd();
  void HideBannerAd() override;
  void SetInterstitialAdReady(eAdsLoop adsLoop, eAdsNetwork adNetwork);
  void SetBannerAdFailed(eAdsLoop adsLoop, eAdsNetwork adNetwork);

  static const char* GetAdNetworkName(eAdsNetwork network);
  static const char* GetAdTypeName(eAdsType type);
  static const char* GetAdsLoopName(eAdsLoop loop);

  void OnCreate() override;
  void Start() override;
  void OnDestroy() override;
  void OnQuit() override;

 private:
  void SortAdPriorities();
  void InitAdNetworks();
  void ShowInterstitial();
  BasicAdNetwork* ActiveBanner() const;

  eAdsLoop adsLoop_ = eAdsLoop::DEFAULT;
  eAdsNetwork activeBannerAd_ = eAdsNetwork::DEFAULT;
  std::set<eAdsLoop> shownThisRun_;
};

}  // namespace inkvale
