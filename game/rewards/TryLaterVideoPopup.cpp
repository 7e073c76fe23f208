/*
 * Answers the OK button with the click sound and closes the popup.
 */
#include "game/rewards/TryLaterVideoPopup.h"

#include "game/shell/GameNavigationController.h"
#include "game/shell/SoundManager.h"

namespace inkvale {

void TryLaterVideoPopup::OnOKButtonClicked() {
  PlayButtonClick();
  PopState();
}

}  // namespace inkvale
