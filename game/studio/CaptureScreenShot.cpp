/*
 * Takes the final screen's photo in three timed steps. The tap hides the buttons and raises the
 * white page, kFlashSeconds later the page goes and the gallery save is requested, and
 * kButtonsBackSeconds after that the buttons return. Invoke finds the later steps by the names
 * registered in OnCreate, so renaming one means changing the table and its Invoke call together.
 */
#include "game/studio/CaptureScreenShot.h"

#include "engine/ui/Tween.h"
#include "game/shell/SoundManager.h"
#include "game/studio/CaptureGalleryScreenshot.h"

namespace inkvale {

namespace {
void ShowAll(const std::vector<ink::Ref<ink::SceneObject>>& objects, bool on) {
  for (const auto& o : objects)
    if (o) o->SetActive(on);
}
}  // namespace

void CaptureScreenShot::OnCreate() {
  ink::RegisterOperations(*this, {{"SetCameraFlashOff", &CaptureScreenShot::SetCameraFlashOff},
                                  {"SetButtonsOn", &CaptureScreenShot::SetButtonsOn}});
}

void CaptureScreenShot::OnClick() {
  ShowAll(buttons, false);
  if (auto* sm = SoundManager::Instance()) sm->PlayCameraSound();
  if (cameraFlashObject) {
    cameraFlashObject->SetActive(true);
    // Each shot fades from a full white page again.
    if (auto* fade = cameraFlashObject->GetComponent<ink::TweenAlpha>()) {
      // Rewound first, since a fade that has already run to its end would otherwise have nothing
      // left to play.
      fade->ResetToBeginning();
      fade->PlayForward();
    }
  }
  Invoke("SetCameraFlashOff", kFlashSeconds);
}

void CaptureScreenShot::SetCameraFlashOff() {
  if (cameraFlashObject) cameraFlashObject->SetActive(false);
  // The save reads the frame drawn next: no flash, buttons still hidden.
  if (auto* gallery = CaptureGalleryScreenshot::Instance()) gallery->TakeScreenshot();
  Invoke("SetButtonsOn", kButtonsBackSeconds);
}

void CaptureScreenShot::SetButtonsOn() {
  ShowAll(buttons, true);
}

}  // namespace inkvale
