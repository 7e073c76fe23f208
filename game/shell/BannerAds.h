#pragma once
// The banner ad as the shell and the screens ask it away: the back key on the second screen and
// the consent withdrawal hide it. The ad manager (game/ads) is the one that shows banners; it
// implements this interface, so the shell reaches it without knowing it.
namespace inkvale {

class BannerAds {
 public:
  virtual ~BannerAds() = default;
  virtual void HideBannerAd() = 0;
};

// Asks the ad manager of the current scene to hide its banner. A scene without one shows no
// banner, so there is nothing to hide.
void HideBannerAd();

}  // namespace inkvale
