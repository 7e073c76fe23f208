#pragma once
// The screens and popups of the game, one panel each.
#include <array>

namespace inkvale {

// Every state once, in order, with the function in game/scene that builds its panel's template:
// the enum, the names, the list that tests walk and the templates the game registers are all made
// from this one list, so a new state is one line here (and its screen's three files).
#define INKVALE_GAME_STATES(X)                                                                     \
  X(MainMenu, MainMenuScene)                                                                       \
  X(SelectionPanel, SelectionScreenScene)                                                          \
  X(InkvalePanel, TattooMakingPanelScene)                                                          \
  X(PrivacyPolicy, PrivacyPolicyScene)                                                             \
  X(ExitPopUp) /* the one state with no panel */                                                   \
  X(RateUs, RateScriptScene)                                                                       \
  X(TryLaterVideoPopup, TryLaterVideoPopupScene)                                                   \
  X(WatchVideoPopUp, WatchVideoPopupScene)                                                         \
  X(Congratulations, CongratzPopupScene)                                                           \
  X(DailyBonusPopup, DailyBonusPopupScene)                                                         \
  X(GDPRConsentPopup, GDPRConsentScene)                                                            \
  X(GDPRConsentWithdrawalPopup, GDPRConsentWithdrawalScene)                                        \
  X(LeaveStudioPopup, LeaveStudioPopupScene) /* asks before the studio is left with work on her */ \
  X(TimelapsePopup, TimelapsePopupScene)     /* the final screen's time-lapse */

enum class GameState {
#define INKVALE_STATE_ENUMERATOR(name, ...) name,
  INKVALE_GAME_STATES(INKVALE_STATE_ENUMERATOR)
#undef INKVALE_STATE_ENUMERATOR
};

// All states in the enum's order.
inline constexpr std::array kGameStates = {
#define INKVALE_STATE_ENTRY(name, ...) GameState::name,
    INKVALE_GAME_STATES(INKVALE_STATE_ENTRY)
#undef INKVALE_STATE_ENTRY
};

// The state's name as written in the enum ("MainMenu").
const char* GameStateName(GameState s);

}  // namespace inkvale
