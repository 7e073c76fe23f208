#pragma once
// The expandable corner bar: a menu button that slides the home, replay and sound buttons out
// and back in, optional back and next buttons, and a sound button whose icon follows the game's
// sound-paused flag. It only animates and keeps the icon; the actions are the screen's own or a
// Setting's, bound to the same buttons.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace inkvale {

class BaseButtonsMenu : public ink::Component {
 public:
  bool isMenuExpanded = false;
  bool isEnable = true;
  bool isNextButtonVisible = false;  // scene configuration
  bool isBackButtonVisible = false;  // scene configuration
  ink::Ref<ink::SceneObject> MenuButton, HomeButton, ReplayButton, SoundButton, backButton,
      nextButton;

  void OnMenuButtonClicked();
  void OnHomeButtonClicked();
  void OnReplayButtonClicked();
  void OnSoundButtonClicked();
  void toogleEnable();
  void showNextButton();
  // Silences the game, or lets it play again, as the sound-paused flag now says: bound after
  // OnSoundButtonClicked, which only changes the flag and the icon.
  void FollowSoundPaused();

  void Start() override;
  void OnDisable() override;

 private:
  void SetSoundSprite(const char* sprite);
};

}  // namespace inkvale
