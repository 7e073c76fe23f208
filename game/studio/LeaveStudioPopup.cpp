#include "game/studio/LeaveStudioPopup.h"

#include "engine/core/Scene.h"
#include "game/common/Messages.h"
#include "game/shell/GameNavigationController.h"
#include "game/shell/SoundManager.h"

namespace inkvale {

void LeaveStudioPopup::OnKeepWorkingClicked() {
  PlayButtonClick();
  PopState();
}

void LeaveStudioPopup::OnLeaveClicked() {
  PlayButtonClick();
  // The pop takes this popup away: the scene is held before it.
  ink::Scene& s = scene();
  PopState();
  s.BroadcastMessage(messages::kOnLeaveStudioConfirmed);
}

}  // namespace inkvale
