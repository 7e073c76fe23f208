#pragma once
// The base of every ad-network adapter. The manager expects: an interstitial adapter reports a
// loaded ad through SetInterstitialAdReady, a banner adapter a failed banner through
// SetBannerAdFailed, a video adapter answers isAdReady truthfully at any time, and the end of a
// rewarded video is announced as the by-name message "RewardUser".
#include "engine/core/Component.h"
#include "game/ads/AdTypes.h"

namespace inkvale {

class BasicAdNetwork : public ink::Component {
 public:
  AdNetworkConfiguration configuration;

  virtual void InitNetwork() {}
  virtual void ShowAd() {}
  virtual void HideAd() {}
  virtual bool isAdReady() { return false; }
  virtual eAdsNetwork GetAdNetworkInfo() { return eAdsNetwork::DEFAULT; }
  // Has what a show puts up decoded ahead, for a show that is likely soon; nothing by default.
  virtual void LoadAhead() {}
};

}  // namespace inkvale
