/*
 * Presents what UnlockOffer holds and then closes itself on a timer. Start copies the text and
 * picture and schedules HidePopup, which starts the fade and schedules PopPanel, where the next
 * screen is chosen. Both timed steps are invoked by name, so the names registered in OnCreate must
 * match those passed to Invoke.
 */
#include "game/rewards/CongratzPopup.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/Tween.h"
#include "game/rewards/UnlockOffer.h"
#include "game/shell/GameManager.h"
#include "game/shell/GameNavigationController.h"

namespace inkvale {

namespace {

// Sizes the widget by one factor so that size times scale fills room as far as its shape allows:
// a small thumbnail grows, a big picture shrinks.
void FitInto(ink::TextureWidget& w, ink::Vec2 room, float scale) {
  if (room.x <= 0 || room.y <= 0 || w.width <= 0 || w.height <= 0) return;
  // The tighter side decides. For a room of 300 x 300 and a 100 x 50 picture at scale 1.5, min(300
  // / 150, 300 / 75) = 2 gives 200 x 100, which covers 300 x 150 once scaled.
  float f = std::min(room.x / (w.width * scale), room.y / (w.height * scale));
  w.width *= f;
  w.height *= f;
}

}  // namespace

void CongratzPopup::OnCreate() {
  ink::RegisterOperations(
      *this, {{"HidePopup", &CongratzPopup::HidePopup}, {"PopPanel", &CongratzPopup::PopPanel}});
}

void CongratzPopup::Start() {
  UnlockOffer* offer = UnlockOffer::Instance();
  if (auto* name = imageName.get()) name->text = offer ? offer->itemToUnlockText : "";
  if (auto* picture = imageHolder.get()) {
    picture->mainTexture = offer ? offer->itemToUnlockTexture : nullptr;
    if (picture->mainTexture) picture->MakePixelPerfect();
    auto& scale = picture->transform().localScale;
    scale = {1.5f, 1.5f, scale.z};
    if (picture->mainTexture) FitInto(*picture, largestPicture, 1.5f);
  }
  Invoke("HidePopup", kShowSeconds);
}

void CongratzPopup::HidePopup() {
  if (auto* fade = object().GetComponent<ink::TweenAlpha>()) fade->PlayForward();
  Invoke("PopPanel", kFadeSeconds);
}

void CongratzPopup::PopPanel() {
  GameManager* gm = GameManager::Instance();
  auto* nav = GameNavigationController::Instance();
  if (!nav) return;
  bool thirdGirlUnlocked = gm && gm->characterList.size() > 2 && gm->characterList[2] &&
                           !gm->characterList[2]->isLocked();
  auto* name = imageName.get();
  // The unlocked state alone stays true for later popups about other items, so the name shown must
  // match as well.
  if (thirdGirlUnlocked && name && name->text == kThirdGirlName) {
    gm->cameFromCharacterUnlock = true;
    nav->PopMenuToState(GameState::SelectionPanel);
    return;
  }
  nav->PopMenu();
}

}  // namespace inkvale
