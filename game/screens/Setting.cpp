/*
 * Carries out the actions of a settings bar that can sit on different screens. The audio system's
 * master volume is the single record of sound on or off: Start reads it to choose the icon, and
 * the sound button reads it again before switching. The other actions go to the navigation, the
 * banner or the gallery, and each skips its step when that service is absent.
 */
#include "game/screens/Setting.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Tween.h"
#include "game/shell/BannerAds.h"
#include "game/shell/GameNavigationController.h"
#include "game/shell/SoundManager.h"
#include "game/studio/CaptureGalleryScreenshot.h"

namespace inkvale {

void Setting::Start() {
  auto* audio = scene().GetModule<ink::AudioSystem>();
  // With no audio module the icon shows sound as on.
  ShowMusic(!audio || audio->masterVolume() != 0);
}

void Setting::ShowMusic(bool on) {
  if (musicOn) musicOn->SetActive(on);
  if (musicOff) musicOff->SetActive(!on);
}

void Setting::OnClick() {
  PlayButtonClick();
  flag = !flag;
  for (const auto& b : buttons) {
    if (!b) continue;
    if (auto* t = b->GetComponent<ink::TweenPosition>()) t->Play(flag);
    // The tap areas follow the flag, so buttons that have slid in cannot be pressed.
    if (auto* tap = b->GetComponent<ink::Collider>()) tap->SetEnabled(flag);
  }
}

void Setting::HomeBtnCallBack() {
  PlayButtonClick();
  // The banner is hidden explicitly, before the stack is popped down to the main menu.
  HideBannerAd();
  if (auto* nav = GameNavigationController::Instance()) nav->PopMenuToState(GameState::MainMenu);
}

void Setting::OnRefreshButtonclicked() {
  PlayButtonClick();
  // Popping to the state on top hides it and shows it again: a fresh copy of the screen.
  if (auto* nav = GameNavigationController::Instance())
    nav->PopMenuToState(nav->NavigationStackPeek());
}

void Setting::SoundOnBtnCallBack() {
  PlayButtonClick();
  auto* audio = scene().GetModule<ink::AudioSystem>();
  if (!audio) return;
  // The volume decides, not the icon: 0 becomes 1, and any other level, such as 0.4, becomes 0, so
  // the next press brings back full volume.
  bool nowOn = audio->masterVolume() == 0;
  audio->SetMasterVolume(nowOn ? 1.0f : 0.0f);
  ShowMusic(nowOn);
}

void Setting::OnCameraButtonClicked() {
  // The shutter sound takes the place of the usual click.
  if (auto* sm = SoundManager::Instance()) sm->PlayCameraSound();
  // The picture is taken at once; its flash and note follow once it is kept.
  if (auto* gallery = CaptureGalleryScreenshot::Instance()) gallery->TakeScreenshot(true);
}

void Setting::OnPopupBtnClicked() {
  if (auto* nav = GameNavigationController::Instance())
    nav->PushPanel(GameState::GDPRConsentWithdrawalPopup);
}

}  // namespace inkvale
