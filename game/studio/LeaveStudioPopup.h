#pragma once
// Asks before the studio is left with work on her: "Keep working" closes the popup, "Leave"
// closes it and tells the studio (live beneath it) to go where the player asked.
#include "game/shell/BasePanel.h"

namespace inkvale {

class LeaveStudioPopup : public BasePanel {
 public:
  void OnKeepWorkingClicked();
  void OnLeaveClicked();
};

}  // namespace inkvale
