#pragma once
// The camera button of the final screen: hides the screen's buttons, flashes, saves the picture
// to the gallery with the buttons still hidden, then brings them back.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace inkvale {

class CaptureScreenShot : public ink::Component {
 public:
  static constexpr float kFlashSeconds = 0.2f;
  static constexpr float kButtonsBackSeconds = 0.3f;

  ink::Ref<ink::SceneObject> cameraFlashObject;     // a white page that fades
  std::vector<ink::Ref<ink::SceneObject>> buttons;  // hidden while the shot is taken

  void OnClick();
  void SetCameraFlashOff();
  void SetButtonsOn();

  void OnCreate() override;
};

}  // namespace inkvale
