#include "game/ads/BannerPlacement.h"

#include "engine/core/Ref.h"
#include "game/ads/AdvertisementManager.h"
#include "game/shell/GameNavigationController.h"

namespace inkvale {

bool BannerPlacement::WantsBanner(GameState screen) {
  return screen == GameState::MainMenu || screen == GameState::SelectionPanel;
}

void BannerPlacement::Start() {
  auto* nav = GameNavigationController::Instance();
  if (!nav) return;
  ink::Ref<BannerPlacement> self(this);
  stateChanged_ = nav->GameStateChanged.Subscribe([self](GameState top) {
    if (BannerPlacement* me = self.get()) me->OnStateChanged(top);
  });
  if (nav->NavigationStackCount() > 0) OnStateChanged(nav->navigationStack.back());
}

void BannerPlacement::OnStateChanged(GameState top) {
  auto* nav = GameNavigationController::Instance();
  BasePanel* panel = nav ? nav->GetMenuForState(top) : nullptr;
  if (panel && panel->isPopup) return;  // a popup keeps what the screen beneath it has
  auto* ads = AdvertisementManager::Instance();
  if (!ads || !ads->bannerAds) return;  // not started yet: nothing to show with
  if (WantsBanner(top)) {
    // Asked again at every such screen: the player may have agreed to consent meanwhile.
    ads->ShowBannerAd();
    shown_ = true;
  } else if (shown_) {
    ads->HideBannerAd();
    shown_ = false;
  }
}

}  // namespace inkvale
