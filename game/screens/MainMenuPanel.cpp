/*
 * Turns the menu's taps into navigation: the handlers for play, feedback, privacy and the daily
 * bonus sound the click and push the state they lead to. The companion icon leaves the game
 * through a link instead. Start has no visible effect; it only asks the navigation to load ahead.
 */
#include "game/screens/MainMenuPanel.h"

#include "engine/services/Links.h"
#include "game/common/Identity.h"
#include "game/shell/GameNavigationController.h"
#include "game/shell/SoundManager.h"

namespace inkvale {

void MainMenuPanel::Start() {
  // The selection screen's girl, so that Play does not wait for her picture.
  if (auto* nav = GameNavigationController::Instance())
    nav->LoadAheadFor(GameState::SelectionPanel);
}

void MainMenuPanel::OnPlayButtonClicked() {
  PlayButtonClick();
  PushState(GameState::SelectionPanel);
}

void MainMenuPanel::OnFeedbackButtonClicked() {
  PlayButtonClick();
  PushState(GameState::RateUs);
}

void MainMenuPanel::OnPrivacyButtonClicked() {
  PlayButtonClick();
  PushState(GameState::PrivacyPolicy);
}

void MainMenuPanel::OnDailybonusButtonClicked() {
  PlayButtonClick();
  PushState(GameState::DailyBonusPopup);
}

void MainMenuPanel::OnGirlIconClicked() {
  // The address is built from the package id at each tap, and no state is pushed, so the menu is
  // still on top when the player returns.
  ink::Links::Open(identity::StorePage(identity::kCompanionPackageId));
}

void MainMenuPanel::OnMoreGamesButtonClicked() {
  PlayButtonClick();
}

}  // namespace inkvale
