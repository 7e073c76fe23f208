#pragma once
// The actions of a settings bar: slide its buttons out and in, go home, restart the current
// screen, switch all sound on or off, take a picture for the gallery, and open the consent
// withdrawal popup.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace inkvale {

class Setting : public ink::Component {
 public:
  std::vector<ink::Ref<ink::SceneObject>> buttons;  // slide out; each has a tap area
  bool flag = false;                                // the buttons are out
  ink::Ref<ink::SceneObject> musicOn, musicOff;

  void OnClick();
  void HomeBtnCallBack();
  void OnRefreshButtonclicked();
  void SoundOnBtnCallBack();
  void OnCameraButtonClicked();
  void OnPopupBtnClicked();

  void Start() override;

 private:
  void ShowMusic(bool on);
};

}  // namespace inkvale
