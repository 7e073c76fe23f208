#pragma once
// A full-page ad on screen takes the back key: it closes the ad (a video closed early grants
// nothing) and nothing beneath it reacts. The ad adapters (game/ads) implement this, so the
// navigation's back key reaches them without knowing them.
namespace inkvale {

class FullPageAd {
 public:
  virtual ~FullPageAd() = default;
  virtual bool showing() const = 0;
  virtual void OnBackKey() = 0;
};

// The full-page ad of the current scene that is on screen, or null.
FullPageAd* FullPageAdOnScreen();

}  // namespace inkvale
