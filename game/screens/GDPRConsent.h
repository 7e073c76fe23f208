#pragma once
// The consent popup: the first state of every run. It asks once for consent to advertising and
// keeps the answer in GameManager's Ads_Enabled; with consent stored it goes straight on to the
// main menu. There is no way to decline: the game goes on only through agreeing.
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "game/shell/BasePanel.h"

namespace inkvale {

class GDPRConsent : public BasePanel {
 public:
  ink::Ref<ink::SceneObject> tick;            // the check mark shown after agreeing
  ink::Ref<ink::SceneObject> panelContainer;  // the popup's frame, with its scale animation

  // Obj: the agree button, whose own animation stops.
  void OnAgree(ink::SceneObject* Obj);

  void Start() override;

 private:
  ink::Routine ShowMainMenuAfterASecond();
};

}  // namespace inkvale
