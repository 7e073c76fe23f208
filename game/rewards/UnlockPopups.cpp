/*
 * Handles the buttons and timers of the popups around a rewarded unlock. WatchVideoPopup shows the
 * offer and either asks for an ad or withdraws the offer, TryLaterVideoPopup just closes, and
 * CongratzPopup shows the result and leaves by itself. The popups do not call one another: they
 * share UnlockOffer for content and the navigation stack for order.
 */
#include "game/rewards/UnlockPopups.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Tween.h"
#include "game/ads/AdvertisementManager.h"
#include "game/common/Messages.h"
#include "game/rewards/UnlockOffer.h"
#include "game/shell/GameManager.h"
#include "game/shell/GameNavigationController.h"
#include "game/shell/SoundManager.h"

namespace inkvale {

namespace {

void PopTop() {
  if (auto* nav = GameNavigationController::Instance()) nav->PopMenu();
}

// Sizes the widget by one factor so that size times scale fills room as far as its shape allows:
// a small thumbnail grows, a big picture shrinks.
void FitInto(ink::TextureWidget& w, ink::Vec2 room, float scale) {
  if (room.x <= 0 || room.y <= 0 || w.width <= 0 || w.height <= 0) return;
  // The smaller ratio keeps both sides within the room. The scale is part of the divisor because
  // the transform enlarges the widget afterwards; without it the picture would overshoot by that
  // factor.
  float f = std::min(room.x / (w.width * scale), room.y / (w.height * scale));
  w.width *= f;
  w.height *= f;
}

}  // namespace

void WatchVideoPopup::Start() {
  UnlockOffer* offer = UnlockOffer::Instance();
  // With no offer holder the popup keeps the text and picture set in the scene.
  if (!offer) return;
  if (auto* picture = itemToUnlockTexture.get()) {
    picture->mainTexture = offer->itemToUnlockTexture;
    // The frame the scene gave it is the room: the picture fills it as far as its shape allows.
    if (const ink::Texture* t = picture->mainTexture.get();
        t && t->width() > 0 && t->height() > 0) {
      // The room must be read first, because MakePixelPerfect overwrites the widget's width and
      // height.
      ink::Vec2 room{picture->width, picture->height};
      picture->MakePixelPerfect();
      // One factor for both sides keeps the shape: a 100 x 400 picture in a 200 x 200 frame gets
      // min(2, 0.5) = 0.5 and ends as 50 x 200.
      float grow = std::min(room.x / picture->width, room.y / picture->height);
      picture->width *= grow;
      picture->height *= grow;
    }
  }
  if (auto* text = itemToUnloclText.get()) text->text = offer->itemToUnlockText;
}

void WatchVideoPopup::OnWatchVideoButtonClicked() {
  PlayButtonClick();
  PopTop();
  // The offer closes first, so a try-later answer opens over the screen beneath it.
  if (auto* ads = AdvertisementManager::Instance()) ads->ShowAd(eAdsLoop::INCENTIVIZED);
}

void WatchVideoPopup::OnCancelButtonClicked() {
  // The broadcast runs other objects' code, which may destroy this popup; the Ref shows whether it
  // still exists, and only then is the top panel popped.
  ink::Ref<WatchVideoPopup> self(this);
  PlayButtonClick();
  scene().BroadcastMessage(messages::kToggleSurprizeBoxClicked);
  if (self) PopTop();
}

void TryLaterVideoPopup::OnOKButtonClicked() {
  PlayButtonClick();
  PopTop();
}

void CongratzPopup::OnCreate() {
  ink::RegisterOperations(
      *this, {{"HidePopup", &CongratzPopup::HidePopup}, {"PopPanel", &CongratzPopup::PopPanel}});
}

void CongratzPopup::Start() {
  UnlockOffer* offer = UnlockOffer::Instance();
  if (auto* name = imageName.get()) name->text = offer ? offer->itemToUnlockText : "";
  if (auto* picture = imageHolder.get()) {
    picture->mainTexture = offer ? offer->itemToUnlockTexture : nullptr;
    // The picture's own pixel size is the starting point for FitInto, so it has to be set first.
    // Without a texture both steps are skipped.
    if (picture->mainTexture) picture->MakePixelPerfect();
    auto& scale = picture->transform().localScale;
    scale = {1.5f, 1.5f, scale.z};
    if (picture->mainTexture) FitInto(*picture, largestPicture, 1.5f);
  }
  Invoke("HidePopup", kShowSeconds);
}

void CongratzPopup::HidePopup() {
  if (auto* fade = object().GetComponent<ink::TweenAlpha>()) fade->PlayForward();
  // The pop follows a fixed delay, not the end of the tween, so a longer fade in the scene needs a
  // longer kFadeSeconds.
  Invoke("PopPanel", kFadeSeconds);
}

void CongratzPopup::PopPanel() {
  GameManager* gm = GameManager::Instance();
  auto* nav = GameNavigationController::Instance();
  if (!nav) return;
  // The size and null checks let a short or partly filled character list count as still locked,
  // which leads to the plain pop below.
  bool thirdGirlUnlocked = gm && gm->characterList.size() > 2 && gm->characterList[2] &&
                           !gm->characterList[2]->isLocked();
  auto* name = imageName.get();
  if (thirdGirlUnlocked && name && name->text == kThirdGirlName) {
    // Set before the navigation call, so that the flag already holds when the selection screen
    // comes back on top.
    gm->cameFromCharacterUnlock = true;
    nav->PopMenuToState(GameState::SelectionPanel);
    return;
  }
  nav->PopMenu();
}

}  // namespace inkvale
