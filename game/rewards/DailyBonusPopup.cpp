/*
 * Closes the daily bonus popup directly, without a tween or delay.
 */
#include "game/rewards/DailyBonusPopup.h"

#include "game/shell/GameNavigationController.h"

namespace inkvale {

void DailyBonusPopup::OnCloseButtonClicked() {
  PopState();
}

}  // namespace inkvale
