#pragma once
// The answer when no video is ready: try later, OK closes it.
#include "game/shell/BasePanel.h"

namespace inkvale {

class TryLaterVideoPopup : public BasePanel {
 public:
  void OnOKButtonClicked();
};

}  // namespace inkvale
