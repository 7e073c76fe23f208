#pragma once
// The base of every screen and popup: the state it stands for and whether it is drawn over the
// panel beneath (which then stays live).
#include "engine/core/Component.h"
#include "game/shell/GameState.h"

namespace inkvale {

class BasePanel : public ink::Component {
 public:
  GameState state = GameState::MainMenu;
  bool isPopup = false;

  // Bound to close buttons: asks the navigation to pop the top state.
  virtual void BackBtnPressed();
};

}  // namespace inkvale
