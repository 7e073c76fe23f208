#pragma once
// The ad manager's enumerations and the configuration record each adapter carries.
#include <cstdint>

namespace inkvale {

enum class eAdsLoop : int32_t {
  DEFAULT = 0,
  MAINMENU = 1,
  GAMEPLAY = 2,
  GAMEOVER = 3,
  INCENTIVIZED = 4
};
enum class eAdsNetwork : int32_t {
  DEFAULT = 0,
  ADMOB = 1,
  CHARTBOOST = 2,
  ENGINEADS = 3,
  VUNGLE = 4
};
enum class eAdsCategory : int32_t { MONETIZATION = 0, CROSSPROMO = 1, VIDEO = 2 };
enum class eAdsType : int32_t { BANNER = 0, INTERSTITIAL = 1, VIDEO = 2, REWARDEDVIDEO = 3 };
enum class eBannerAdPosition : int32_t { TOP = 0, BOTTOM = 1 };

struct AdNetworkConfiguration {
  eAdsLoop showAdAt = eAdsLoop::DEFAULT;
  // VIDEO adapters are asked whether they are ready when an ad is wanted; the others report
  // readiness in advance.
  eAdsCategory adCategory = eAdsCategory::MONETIZATION;
  eAdsType adType = eAdsType::BANNER;  // not read by the manager
  int32_t adPriority = 0;              // lower values are tried first
  bool adReady = false;                // a loaded interstitial; not configured
  bool adFailedToLoad = false;         // a failed banner; not configured

  bool AdReady() const { return adReady; }
  void AdReady(bool v) { adReady = v; }
  bool AdFailedToLoad() const { return adFailedToLoad; }
  void AdFailedToLoad(bool v) { adFailedToLoad = v; }
};

}  // namespace inkvale
