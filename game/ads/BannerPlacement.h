#pragma once
// Where the banner shows: on the main menu and the selection screen (popups over them keep it),
// never while the player works on the body. It follows the navigation and asks the ad manager,
// whose consent check decides whether anything shows at all.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/shell/GameState.h"

namespace inkvale {

class BannerPlacement : public ink::Component {
 public:
  static bool WantsBanner(GameState screen);

  void Start() override;

 private:
  void OnStateChanged(GameState top);
  ink::Subscription stateChanged_;
  bool shown_ = false;
};

}  // namespace inkvale
