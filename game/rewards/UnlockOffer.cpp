/*
 * Turns a finished rewarded video into an unlocked item and announces it. RewardUser is reached by
 * message name, and the popup it pushes reads the text and picture still held here.
 */
#include "game/rewards/UnlockOffer.h"

#include "engine/core/Scene.h"
#include "game/common/Messages.h"
#include "game/common/Prefs.h"
#include "game/rewards/EmitShineParticles.h"
#include "game/shell/GameNavigationController.h"

namespace inkvale {

void UnlockOffer::OnCreate() {
  ink::RegisterOperations(*this, {{messages::kRewardUser, &UnlockOffer::RewardUser}});
}

void UnlockOffer::RewardUser() {
  ink::Ref<UnlockOffer> self(this);
  // Must come before the broadcasts, so that the lists are rebuilt with the item already unlocked.
  if (itemToUnlock) itemToUnlock->isLocked(false);
  for (const char* message :
       {messages::kInitializeTattoosList, messages::kInitializeBackgroundsList,
        messages::kInitializeCharacterList, messages::kInitializeCategoryList}) {
    scene().BroadcastMessage(message);
    if (!self) return;  // a screen rebuilding its lists took the holder with it
  }
  if (auto* sparkles = EmitShineParticles::Instance()) sparkles->EmitTheParticles();
  Prefs().Save();
  if (auto* nav = GameNavigationController::Instance()) nav->PushPanel(GameState::Congratulations);
}

}  // namespace inkvale
