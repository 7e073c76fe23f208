#pragma once
// A short note to the player, over every screen: a word that the camera saved the picture, or
// that it could not, or where a share left it. One at a time: a new note takes the place of the
// one shown. It grows in, stays kSeconds and goes, or goes with its screen when another screen or
// popup comes on top; it never takes a tap. The flash is the white
// page of a camera, fading out in CaptureScreenShot::kFlashSeconds.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Widget.h"

namespace inkvale {

class ShortNote : public ink::Component {
 public:
  static constexpr float kSeconds = 2.5f;
  static constexpr float kWidestText = 600;  // layout units: longer notes wrap

  ink::Ref<ink::SceneObject> note;  // the backing, hidden between notes
  ink::Ref<ink::Widget> backing;
  ink::Ref<ink::Label> label;
  ink::Ref<ink::SceneObject> flash;  // the white page, hidden between flashes

  // The note of the scene, or null.
  static ShortNote* Find(const ink::Scene& scene);
  // Shows text (on any screen of the scene that has a note; nothing where it has none).
  static void Tell(const ink::Scene& scene, const std::string& text);

  void Show(const std::string& text);
  void Flash();
  void HideNote();
  void HideFlash();
  // The text shown, empty while no note is up.
  std::string shown() const;

  void OnCreate() override;
  void Start() override;

 private:
  ink::Subscription stateChanged_;
};

}  // namespace inkvale
