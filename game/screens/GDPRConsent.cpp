#include "game/screens/GDPRConsent.h"

#include "engine/ui/Tween.h"
#include "game/shell/GameManager.h"
#include "game/shell/GameNavigationController.h"

namespace inkvale {

void GDPRConsent::Start() {
  GameManager* gm = GameManager::Instance();
  if (gm && gm->Ads_Enabled()) {
    // Consent is stored: this popup is hidden by the push before the player sees it grow.
    if (auto* nav = GameNavigationController::Instance()) nav->PushPanel(GameState::MainMenu);
    return;
  }
  if (!panelContainer) return;
  if (auto* grow = panelContainer->GetComponent<ink::TweenScale>()) {
    grow->ResetToBeginning();
    grow->PlayForward();
  }
}

void GDPRConsent::OnAgree(ink::SceneObject* Obj) {
  if (GameManager* gm = GameManager::Instance()) gm->Ads_Enabled(true);
  if (Obj)
    if (auto* anim = Obj->GetComponent<ink::TweenScale>()) anim->SetEnabled(false);
  if (tick) tick->SetActive(true);
  StartRoutine(ShowMainMenuAfterASecond());
}

ink::Routine GDPRConsent::ShowMainMenuAfterASecond() {
  co_await ink::WaitForSeconds{1};
  // The push hides this popup; the routine ends with it.
  if (auto* nav = GameNavigationController::Instance()) nav->PushPanel(GameState::MainMenu);
}

}  // namespace inkvale
