#pragma once
// The screens and popups of the game, one panel each.
#include <string>

namespace inkvale {

enum class GameState {
  MainMenu,
  SelectionPanel,
  InkvalePanel,
  PrivacyPolicy,
  ExitPopUp,
  RateUs,
  TryLaterVideoPopup,
  WatchVideoPopUp,
  Congratulations,
  DailyBonusPopup,
  GDPRConsentPopup,
  GDPRConsentWithdrawalPopup,
  LeaveStudioPopup,  // asks before the studio is left with work on her
};

const char* GameStateName(GameState s);

}  // namespace inkvale
