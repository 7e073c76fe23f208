#include "game/rewards/UnlockPopups.h"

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

void ClickSound() {
  if (auto* sm = SoundManager::Instance()) sm->PlayButtonClickSound();
}

void PopTop() {
  if (auto* nav = GameNavigationController::Instance()) nav->PopMenu();
}

}  // namespace

void WatchVideoPopup::Start() {
  UnlockOffer* offer = UnlockOffer::Instance();
  if (!offer) return;
  if (auto* picture = itemToUnlockTexture.get()) picture->mainTexture = offer->itemToUnlockTexture;
  if (auto* text = itemToUnloclText.get()) text->text = offer->itemToUnlockText;
}

void WatchVideoPopup::OnWatchVideoButtonClicked() {
  ClickSound();
  PopTop();
  // The offer closes first, so a try-later answer opens over the screen beneath it.
  if (auto* ads = AdvertisementManager::Instance()) ads->ShowAd(eAdsLoop::INCENTIVIZED);
}

void WatchVideoPopup::OnCancelButtonClicked() {
  ink::Ref<WatchVideoPopup> self(this);
  ClickSound();
  scene().BroadcastMessage(messages::kToggleSurprizeBoxClicked);
  if (self) PopTop();
}

void TryLaterVideoPopup::OnOKButtonClicked() {
  ClickSound();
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
    if (picture->mainTexture) picture->MakePixelPerfect();
    auto& scale = picture->transform().localScale;
    scale = {1.5f, 1.5f, scale.z};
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
  if (thirdGirlUnlocked && name && name->text == kThirdGirlName) {
    gm->cameFromCharacterUnlock = true;
    nav->PopMenuToState(GameState::SelectionPanel);
    return;
  }
  nav->PopMenu();
}

}  // namespace inkvale
