#pragma once
// The consent withdrawal popup: agreeing clears Ads_Enabled, takes the banner away and, a second
// later, goes back to the consent popup at the bottom of the stack, which then asks anew.
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "game/shell/BasePanel.h"

namespace inkvale {

class GDPRConsentWithdrawal : public BasePanel {
 public:
  ink::Ref<ink::SceneObject> tick;  // the check mark shown after agreeing

  void OnAgree();
  void OnCross();

 private:
  ink::Routine BackToConsentAfterASecond();
};

}  // namespace inkvale
