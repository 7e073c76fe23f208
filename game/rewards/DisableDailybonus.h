#pragma once
// On the daily bonus popup's frame: shrinks it away (its scale tween backwards), then pops after
// 1 s.
#include "game/shell/BasePanel.h"

namespace inkvale {

class DisableDailybonus : public BasePanel {
 public:
  static constexpr float kCloseSeconds = 1;
  void DailyBonusCrossButtonClicked();
  void HideDailyBonusPopup();
  void OnCreate() override;
};

}  // namespace inkvale
