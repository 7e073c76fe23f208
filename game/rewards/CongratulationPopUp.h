#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Label.h"
#include "engine/ui/Tween.h"
#include "game/common/PrefKeys.h"
#include "game/shell/BasePanel.h"

namespace inkvale {

// The wheel. Each time it is shown it turns to segment count - 1, the bonus given last, and
// names it. Before the first bonus (count 0) it does not turn past its configured end and names
// nothing.
class CongratulationPopUp : public BasePanel {
 public:
  static constexpr float kCloseSeconds = 1;
  std::string Daily_Bonus_Index = prefkeys::kDailyBonusIndex;
  ink::Ref<ink::TweenRotation> circle;  // scene configuration
  ink::Ref<ink::Label> label;           // scene configuration
  ink::Ref<ink::Label> itemTag;         // scene configuration
  int32_t numberOfItems = 1;            // scene configuration
  std::vector<std::string> itemNames;   // scene configuration
  // Scene configuration: the caption instead of label's own while no bonus was given yet (there
  // is no name to show under it); empty keeps label's text.
  std::string labelBeforeFirstBonus;

  void ShowLabelTag();
  void CongratulationCrossButtonClicked();
  void CongratulationsPopup();
  void OnCreate() override;
  void Start() override;
};

}  // namespace inkvale
