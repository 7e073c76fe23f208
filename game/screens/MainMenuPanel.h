#pragma once
// The main menu: play, the daily bonus, feedback (the rating popup), the privacy notice, more
// games and the companion game's icon. At start-up it has the pictures Play leads to decoded
// ahead.
#include "game/shell/BasePanel.h"

namespace inkvale {

class MainMenuPanel : public BasePanel {
 public:
  void Start() override;
  void OnPlayButtonClicked();
  void OnFeedbackButtonClicked();
  void OnPrivacyButtonClicked();
  void OnDailybonusButtonClicked();
  // Opens the companion game's store page; the only handler here without the click sound.
  void OnGirlIconClicked();
  void OnMoreGamesButtonClicked();
};

}  // namespace inkvale
