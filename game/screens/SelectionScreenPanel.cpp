/*
 * Steps through three girls in a ring and decides what a tap on one opens. The arrows go through
 * Show, which keeps one girl active and has the next in the same direction loaded ahead. A tap
 * stores the choice in GameManager, then leads to the unlock offer, to the studio, or to a wait
 * that Update ends once the files have arrived. Lock overlays are refreshed at the start and again
 * whenever the registered operation is called.
 */
#include "game/screens/SelectionScreenPanel.h"

#include "engine/ui/Widget.h"

#include "engine/assets/Assets.h"
#include "engine/ui/PicturesOnShow.h"
#include "game/common/Messages.h"
#include "game/rewards/UnlockOffer.h"
#include "game/shell/GameManager.h"
#include "game/shell/GameNavigationController.h"
#include "game/shell/ShortNote.h"
#include "game/shell/SoundManager.h"

namespace inkvale {

void SelectionScreenPanel::OnCreate() {
  ink::RegisterOperations(*this, {{messages::kInitializeCharacterList,
                                   &SelectionScreenPanel::InitializeCharacterList}});
}

void SelectionScreenPanel::Start() {
  InitializeCharacterList();
  GameManager* gm = GameManager::Instance();
  // The flag is cleared as it is used, so a later visit opens on the first girl. The steps go
  // through the normal button handler and so also play its click and load ahead.
  if (gm && gm->cameFromCharacterUnlock) {
    // The third girl was just unlocked: from position 0 two steps show her.
    gm->cameFromCharacterUnlock = false;
    OnNextButtonClicked();
    OnNextButtonClicked();
  }
  if (auto* store = ink::Assets::Current()) store->UnloadUnusedAssets();
  // The studio's first pictures, for the tap on her.
  if (auto* nav = GameNavigationController::Instance()) nav->LoadAheadFor(GameState::InkvalePanel);
  LoadNextAhead();
}

void SelectionScreenPanel::LoadNextAhead() {
  auto* assets = ink::Assets::Current();
  if (!assets) return;
  const int n = static_cast<int>(girls.size());
  // Adding n before the remainder keeps the position from going negative: from index 0 after
  // Previous, (0 - 1 + 3) % 3 = 2, and from 2 after Next, (2 + 1 + 3) % 3 = 0.
  if (ink::SceneObject* girl = girls[size_t((index + lastStep_ + n) % n)].get())
    if (auto* pictures = girl->GetComponent<ink::PicturesOnShow>()) pictures->LoadAhead(*assets);
}

void SelectionScreenPanel::InitializeCharacterList() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  // Both bounds are needed, as the catalogue list can differ in length from the three scene slots.
  for (size_t i = 0; i < gm->characterList.size() && i < girls.size(); ++i) {
    ink::SceneObject* girl = girls[i].get();
    if (!girl || girl->children().empty() || !gm->characterList[i]) continue;
    if (!gm->characterList[i]->isLocked()) girl->children().front()->SetActive(false);
  }
}

void SelectionScreenPanel::Show(int position) {
  // Hiding every girl first means Show need not know which was visible. The position must be 0 to
  // 2, which both arrow handlers ensure by wrapping.
  for (auto& g : girls)
    if (g) g->SetActive(false);
  index = position;
  if (girls[index]) girls[index]->SetActive(true);
  LoadNextAhead();
}

void SelectionScreenPanel::OnNextButtonClicked() {
  PlayButtonClick();
  lastStep_ = 1;
  Show(index + 1 > 2 ? 0 : index + 1);
}

void SelectionScreenPanel::OnPreviousButtonClicked() {
  PlayButtonClick();
  lastStep_ = -1;
  Show(index - 1 < 0 ? 2 : index - 1);
}

namespace {
// The picture a girl's widget shows, or nothing.
ink::TexturePtr PictureOf(const ink::Ref<ink::SceneObject>& girl) {
  auto* w = girl ? girl->GetComponent<ink::TextureWidget>() : nullptr;
  return w ? w->mainTexture : nullptr;
}
}  // namespace

void SelectionScreenPanel::OnCharacterClicked(ink::SceneObject* selectedCharacter) {
  PlayButtonClick();
  // The scene names the girls "0", "1" and "2"; any other object is not a girl to choose.
  if (!selectedCharacter) return;
  const std::string& name = selectedCharacter->name();
  // Accepting just these one-character names also keeps chosen within the bounds of girls, where
  // it is used as an index below.
  if (name.size() != 1 || name[0] < '0' || name[0] > '2') return;
  const int chosen = name[0] - '0';
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  // The choice is stored before the lock is tested, so it is set for a locked girl as well.
  gm->selectedCharacterIndex = chosen;
  const BaseItemPtr girl =
      chosen < static_cast<int>(gm->characterList.size()) ? gm->characterList[chosen] : nullptr;
  // A girl with no catalogue entry is null here and goes on as unlocked.
  if (girl && girl->isLocked()) {
    if (UnlockOffer* offer = UnlockOffer::Instance()) {
      // The offer is filled in before its popup is pushed, so the popup finds the item, name and
      // picture in place.
      offer->itemToUnlock = girl;
      offer->itemToUnlockText = "Emelda";
      offer->itemToUnlockTexture = girlIcon ? girlIcon : PictureOf(girls[chosen]);
    }
    PushState(GameState::WatchVideoPopUp);
    return;
  }
  auto* store = ink::Assets::Current();
  // Without an asset store there is nothing to wait for, and the studio opens at once.
  if (store && store->StillArriving()) {
    waitingForFiles_ = true;
    ShortNote::Tell(scene(), kLoadingNote);
    return;
  }
  PushState(GameState::InkvalePanel);
}

void SelectionScreenPanel::Update() {
  if (!waitingForFiles_) return;
  auto* store = ink::Assets::Current();
  if (store && store->StillArriving()) {
    // The note stays up for as long as the wait lasts.
    ShortNote* note = ShortNote::Find(scene());
    // Shown again only when the note is blank, so another message on display is not overwritten.
    if (note && note->shown().empty()) note->Show(kLoadingNote);
    return;
  }
  // Clearing the flag before the push makes one tap open the studio once, not on every later
  // frame.
  waitingForFiles_ = false;
  PushState(GameState::InkvalePanel);
}

}  // namespace inkvale
