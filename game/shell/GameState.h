#pragma once
// The screens and popups of the game, one panel each.
#include <array>

namespace inkvale {

// Every state once, in order: the enum, the names and the list that tests walk are all made from
// this one list, so a new state is one line here (and its screen's three files).
#define INKVALE_GAME_STATES(X)                                              \
  X(MainMenu)                                                               \
  X(SelectionPanel)                                                         \
  X(InkvalePanel)                                                           \
  X(PrivacyPolicy)                                                          \
  X(ExitPopUp)                                                              \
  X(RateUs)                                                                 \
  X(TryLaterVideoPopup)                                                     \
  X(WatchVideoPopUp)                                                        \
  X(Congratulations)                                                        \
  X(DailyBonusPopup)                                                        \
  X(GDPRConsentPopup)                                                       \
  X(GDPRConsentWithdrawalPopup)                                             \
  X(LeaveStudioPopup) /* asks before the studio is left with work on her */ \
  X(TimelapsePopup)   /* the final screen's time-lapse */

enum class GameState {
#define INKVALE_STATE_ENUMERATOR(name) name,
  INKVALE_GAME_STATES(INKVALE_STATE_ENUMERATOR)
#undef INKVALE_STATE_ENUMERATOR
};

// All states in the enum's order.
inline constexpr std::array kGameStates = {
#define INKVALE_STATE_ENTRY(name) GameState::name,
    INKVALE_GAME_STATES(INKVALE_STATE_ENTRY)
#undef INKVALE_STATE_ENTRY
};

// The state's name as written in the enum ("MainMenu").
const char* GameStateName(GameState s);

}  // namespace inkvale
