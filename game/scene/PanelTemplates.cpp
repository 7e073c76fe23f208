#include "game/scene/Panels.h"

namespace inkvale {

std::vector<ink::Prefab> PanelTemplates(const kit::Art& art) {
  // Each screen's scene file adds its template here as it is built.
  return {
      GDPRConsentScene(art),        GDPRConsentWithdrawalScene(art),
      MainMenuScene(art),           PrivacyPolicyScene(art),
      RateScriptScene(art),         SelectionScreenScene(art),
      TattooMakingPanelScene(art),  WatchVideoPopupScene(art),
      TryLaterVideoPopupScene(art), CongratzPopupScene(art),
      DailyBonusPopupScene(art),    LeaveStudioPopupScene(art),
      TimelapsePopupScene(art),
  };
}

}  // namespace inkvale
