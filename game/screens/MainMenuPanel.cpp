#include "game/screens/MainMenuPanel.h"

#include "engine/services/Links.h"
#include "game/common/Identity.h"
#include "game/shell/GameNavigationController.h"
#include "game/shell/SoundManager.h"

namespace inkvale {

namespace {

void Click() {
  if (auto* sm = SoundManager::Instance()) sm->PlayButtonClickSound();
}

void Push(GameState g) {
  if (auto* nav = GameNavigationController::Instance()) nav->PushPanel(g);
}

}  // namespace

void MainMenuPanel::OnPlayButtonClicked() {
  Click();
  Push(GameState::SelectionPanel);
}

void MainMenuPanel::OnFeedbackButtonClicked() {
  Click();
  Push(GameState::RateUs);
}

void MainMenuPanel::OnPrivacyButtonClicked() {
  Click();
  Push(GameState::PrivacyPolicy);
}

void MainMenuPanel::OnDailybonusButtonClicked() {
  Click();
  Push(GameState::DailyBonusPopup);
}

void MainMenuPanel::OnGirlIconClicked() {
  ink::Links::Open(identity::StorePage(identity::kCompanionPackageId));
}

void MainMenuPanel::OnMoreGamesButtonClicked() {
  Click();
}

}  // namespace inkvale
