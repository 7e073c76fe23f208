/*
 * Closes the notice on OK, with the click sound first, by popping its state.
 */
#include "game/screens/PrivacyPolicyPanel.h"

#include "game/shell/GameNavigationController.h"
#include "game/shell/SoundManager.h"

namespace inkvale {

void PrivacyPolicyPanel::OnOkButtonClicked() {
  PlayButtonClick();
  PopState();
}

}  // namespace inkvale
