/*
 * Gives the popup's two buttons their effect: agreeing withdraws the consent and leaves through a
 * timed routine, while the cross just pops the popup and leaves the stored flag as it was.
 */
#include "game/screens/GDPRConsentWithdrawal.h"

#include "game/shell/BannerAds.h"
#include "game/shell/GameManager.h"
#include "game/shell/GameNavigationController.h"

namespace inkvale {

void GDPRConsentWithdrawal::OnAgree() {
  if (GameManager* gm = GameManager::Instance()) gm->Ads_Enabled(false);
  HideBannerAd();
  if (tick) tick->SetActive(true);
  StartRoutine(BackToConsentAfterASecond());
}

void GDPRConsentWithdrawal::OnCross() {
  PopState();
}

ink::Routine GDPRConsentWithdrawal::BackToConsentAfterASecond() {
  // The wait keeps the tick in view for a second before the navigation moves on.
  co_await ink::WaitForSeconds{1};
  if (auto* nav = GameNavigationController::Instance())
    nav->PopMenuToState(GameState::GDPRConsentPopup);
}

}  // namespace inkvale
