/*
 * Runs a corner bar by playing the tweens already attached to its buttons; a missing button or
 * tween is skipped. A menu press flips the expanded state and slides three buttons together, then
 * blocks further presses until toogleEnable is called. Sound goes in two steps: the click flips
 * GameManager's flag and the icon, then FollowSoundPaused passes the flag on to SoundManager.
 */
#include "game/screens/BaseButtonsMenu.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/SpriteWidget.h"
#include "engine/ui/Tween.h"
#include "game/common/Sprites.h"
#include "game/shell/GameManager.h"
#include "game/shell/SoundManager.h"

namespace inkvale {

namespace {

// The pressed button's pop: its scale animation from the beginning.
void Pop(const ink::Ref<ink::SceneObject>& button) {
  if (!button) return;
  if (auto* t = button->GetComponent<ink::TweenScale>()) {
    t->ResetToBeginning();
    t->PlayForward();
  }
}

// Plays the position tween forward to bring the button out and backward to return it.
void Slide(const ink::Ref<ink::SceneObject>& button, bool out) {
  if (!button) return;
  if (auto* t = button->GetComponent<ink::TweenPosition>()) t->Play(out);
}

// With no GameManager the sound counts as playing.
bool SoundPaused() {
  auto* gm = GameManager::Instance();
  return gm && gm->isSoundPaused;
}

}  // namespace

void BaseButtonsMenu::Start() {
  isMenuExpanded = false;
  isEnable = true;
  if (!isBackButtonVisible && backButton) backButton->SetActive(false);
  if (!isNextButtonVisible && nextButton) nextButton->SetActive(false);
  // Only the muted case needs setting; otherwise the icon stays as the scene built it.
  if (SoundPaused()) SetSoundSprite(sprites::kButtonMute);
}

// Sets the name on both the widget and the button, so the two agree on the icon.
void BaseButtonsMenu::SetSoundSprite(const char* sprite) {
  if (!SoundButton) return;
  if (auto* w = SoundButton->GetComponent<ink::SpriteWidget>()) w->spriteName = sprite;
  if (auto* b = SoundButton->GetComponent<ink::Button>()) b->SetSprite(sprite);
}

void BaseButtonsMenu::OnMenuButtonClicked() {
  if (!isEnable) return;
  isEnable = false;
  Pop(MenuButton);
  isMenuExpanded = !isMenuExpanded;
  Slide(HomeButton, isMenuExpanded);
  Slide(ReplayButton, isMenuExpanded);
  Slide(SoundButton, isMenuExpanded);
  ink::Log::Info("Menu Button Clicked");
}

// A flip, not a set: one call after a menu press accepts presses again, a second call blocks them.
void BaseButtonsMenu::toogleEnable() {
  isEnable = !isEnable;
}

void BaseButtonsMenu::OnHomeButtonClicked() {
  Pop(HomeButton);
  ink::Log::Info("Home Button Clicked");
}

void BaseButtonsMenu::OnReplayButtonClicked() {
  Pop(ReplayButton);
  ink::Log::Info("Replay Button Clicked");
}

void BaseButtonsMenu::OnSoundButtonClicked() {
  if (auto* gm = GameManager::Instance()) {
    gm->isSoundPaused = !gm->isSoundPaused;
    SetSoundSprite(gm->isSoundPaused ? sprites::kButtonMute : sprites::kButtonSound);
  }
  Pop(SoundButton);
}

void BaseButtonsMenu::FollowSoundPaused() {
  auto* sm = SoundManager::Instance();
  if (!sm) return;
  if (SoundPaused())
    sm->PlayMuteSound();
  else
    sm->PlayUnMuteSound();
}

// Leaves isNextButtonVisible alone, so a button shown this way is hidden again by OnDisable unless
// the scene configured it visible.
void BaseButtonsMenu::showNextButton() {
  if (nextButton) nextButton->SetActive(true);
}

// The screen is being hidden: fold the bar away (when it takes presses) and put the optional
// buttons back as configured.
void BaseButtonsMenu::OnDisable() {
  if (isMenuExpanded) OnMenuButtonClicked();
  if (!isBackButtonVisible && backButton) backButton->SetActive(false);
  if (!isNextButtonVisible && nextButton) nextButton->SetActive(false);
}

}  // namespace inkvale
