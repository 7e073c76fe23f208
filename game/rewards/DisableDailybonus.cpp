/*
 * Closes the daily bonus popup in two steps: the cross button starts the reversed scale tween and
 * schedules HideDailyBonusPopup by name, which pops the panel. Without a tween on the object the
 * pop still follows after the same delay.
 */
#include "game/rewards/DisableDailybonus.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Tween.h"
#include "game/shell/GameNavigationController.h"

namespace inkvale {

void DisableDailybonus::OnCreate() {
  ink::RegisterOperations(*this,
                          {{"HideDailyBonusPopup", &DisableDailybonus::HideDailyBonusPopup}});
}

void DisableDailybonus::DailyBonusCrossButtonClicked() {
  if (IsInvoking("HideDailyBonusPopup")) return;  // a second tap while it closes
  if (auto* tween = object().GetComponent<ink::TweenScale>()) tween->PlayReverse();
  Invoke("HideDailyBonusPopup", kCloseSeconds);
}

void DisableDailybonus::HideDailyBonusPopup() {
  PopState();
}

}  // namespace inkvale
