#pragma once
// The daily bonus popup opened from the main menu.
#include "game/shell/BasePanel.h"

namespace inkvale {

class DailyBonusPopup : public BasePanel {
 public:
  // Pops the top panel at once; no sound.
  void OnCloseButtonClicked();
};

}  // namespace inkvale
