#pragma once
// The privacy notice: a text to read, and OK.
#include "game/shell/BasePanel.h"

namespace inkvale {

class PrivacyPolicyPanel : public BasePanel {
 public:
  void OnOkButtonClicked();
};

}  // namespace inkvale
