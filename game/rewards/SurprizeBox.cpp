/*
 * Offers locked categories one at a time and remembers how far it has come in a stored index.
 * Start collects the prizes, then follows the navigation state, which opens the gate and once per
 * run sets off the timed chain TurnOnIcon, TurnOffIcon, TurnOffSurprizeBox. A click fills
 * UnlockOffer and opens the video offer; the index moves past that prize in RewardUser, when the
 * reward message arrives. surprizeBoxClick links the two, telling a reward for the box from one
 * for another screen's offer.
 */
#include "game/rewards/SurprizeBox.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Tween.h"
#include "game/common/Messages.h"
#include "game/common/PrefKeys.h"
#include "game/common/Prefs.h"
#include "game/rewards/EmitShineParticles.h"
#include "game/rewards/UnlockOffer.h"
#include "game/shell/GameManager.h"
#include "game/shell/GameNavigationController.h"
#include "game/shell/SoundManager.h"

namespace inkvale {

void SurprizeBox::OnCreate() {
  ink::RegisterOperations(
      *this, {{messages::kRewardUser, &SurprizeBox::RewardUser},
              {messages::kToggleSurprizeBoxClicked, &SurprizeBox::ToggleSurprizeBoxClicked},
              {"TurnOnIcon", &SurprizeBox::TurnOnIcon},
              {"TurnOffIcon", &SurprizeBox::TurnOffIcon},
              {"TurnOffSurprizeBox", &SurprizeBox::TurnOffSurprizeBox}});
}

void SurprizeBox::Start() {
  itemsToUnlock.clear();
  if (GameManager* gm = GameManager::Instance()) {
    const ItemList& categories = gm->tattooCategoriesList;
    // Takes at most kPrizeCount categories, in list order; a shorter list gives fewer prizes. Null
    // entries are kept, so positions still match the texts and pictures.
    for (size_t i = 0; i < categories.size() && i < size_t(kPrizeCount); ++i)
      itemsToUnlock.push_back(categories[i]);
  }
  itemsToUnlockCount = static_cast<int>(itemsToUnlock.size());
  // The prizes must be collected and counted before this call and before OnStateChanged below,
  // since both clamp the stored index to itemsToUnlockCount.
  AdvancePastUnlocked();
  TurnOffSurprizeBox();

  if (auto* nav = GameNavigationController::Instance()) {
    // The callback holds a Ref and checks it, so a state change arriving after the box is gone
    // does nothing.
    ink::Ref<SurprizeBox> self(this);
    stateChanged_ = nav->GameStateChanged.Subscribe([self](GameState top) {
      if (SurprizeBox* me = self.get()) me->OnStateChanged(top);
    });
    // If a panel is already on the stack, its state is applied at once instead of waiting for the
    // next change.
    if (nav->NavigationStackCount() > 0) OnStateChanged(nav->navigationStack.back());
  }
}

int SurprizeBox::AdvancePastUnlocked() {
  auto& store = Prefs();
  // A negative or oversized entry (a broken file) is clamped; one of the wrong kind reads 0.
  int index = std::clamp(store.GetInt(prefkeys::kSurpriseBoxItems, 0), 0, itemsToUnlockCount);
  // Stops at the first locked prize and passes over null ones. With index 1 stored, prize 1
  // unlocked and prize 2 locked, it stores 2; with nothing locked it stores itemsToUnlockCount,
  // meaning none left.
  while (index < itemsToUnlockCount &&
         !(itemsToUnlock[size_t(index)] && itemsToUnlock[size_t(index)]->isLocked()))
    ++index;
  store.SetInt(prefkeys::kSurpriseBoxItems, index);
  store.Save();
  return index;
}

void SurprizeBox::OnStateChanged(GameState top) {
  bool onMenu = top == GameState::MainMenu;
  if (auto* g = gate.get()) g->SetActive(onMenu);
  if (!onMenu || shownThisRun_) return;
  int index = std::clamp(Prefs().GetInt(prefkeys::kSurpriseBoxItems, 0), 0, itemsToUnlockCount);
  bool prizeLeft = false;
  // Looks at the whole rest of the list, as prizes can be unlocked elsewhere and the stored index
  // may point at one of those. Unlike AdvancePastUnlocked it writes nothing.
  for (int i = index; i < itemsToUnlockCount; ++i)
    if (itemsToUnlock[size_t(i)] && itemsToUnlock[size_t(i)]->isLocked()) prizeLeft = true;
  if (!prizeLeft) return;
  // Set when the showing is scheduled, not when the box appears, so leaving and re-entering the
  // menu within the delay does not schedule it twice.
  shownThisRun_ = true;
  Invoke("TurnOnIcon", kAppearDelay);
}

void SurprizeBox::TurnOnIcon() {
  if (auto* sparkles = EmitShineParticles::Instance()) sparkles->EmitTheParticles();
  if (auto* b = box.get()) {
    b->SetActive(true);
    if (auto* grow = b->GetComponent<ink::TweenScale>()) grow->PlayForward();
  }
  Invoke("TurnOffIcon", kShowSeconds);
}

void SurprizeBox::TurnOffIcon() {
  if (auto* b = box.get())
    if (auto* shrink = b->GetComponent<ink::TweenScale>()) shrink->PlayReverse();
  Invoke("TurnOffSurprizeBox", kShrinkSeconds);
}

void SurprizeBox::TurnOffSurprizeBox() {
  if (auto* b = box.get()) b->SetActive(false);
}

void SurprizeBox::OnSurprizeBoxClicked() {
  PlayButtonClick();
  surprizeBoxClick = true;
  // Searched again on each click, because the prize may have been unlocked since Start.
  int index = AdvancePastUnlocked();
  if (index >= itemsToUnlockCount) return;
  UnlockOffer* offer = UnlockOffer::Instance();
  if (!offer) return;
  offer->itemToUnlock = itemsToUnlock[size_t(index)];
  // The scene's arrays may be shorter than the prize list; the offer then gets an empty text or no
  // picture.
  offer->itemToUnlockText =
      size_t(index) < categoriesText.size() ? categoriesText[size_t(index)] : std::string();
  offer->itemToUnlockTexture = size_t(index) < categoriesTextures.size()
                                   ? categoriesTextures[size_t(index)].Load()
                                   : nullptr;
  // Kept in memory only, so a cancelled offer leaves the stored index on this prize.
  surprizeBoxItemIndex = index + 1;
  if (auto* nav = GameNavigationController::Instance()) nav->PushPanel(GameState::WatchVideoPopUp);
}

void SurprizeBox::RewardUser() {
  // UnlockOffer answers the same message for every offer, so a reward that did not begin with a
  // click on the box must not move its index.
  if (!surprizeBoxClick) return;
  Prefs().SetInt(prefkeys::kSurpriseBoxItems, surprizeBoxItemIndex);
  TurnOffSurprizeBox();
}

void SurprizeBox::ToggleSurprizeBoxClicked() {
  // The cancel button of the video offer broadcasts this message, ending the link between the
  // click and a later reward.
  if (surprizeBoxClick) surprizeBoxClick = false;
}

}  // namespace inkvale
