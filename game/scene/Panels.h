#pragma once
// Every panel template of the game, one scene file each (game/scene/<Class>Scene.cpp). The
// assembly registers them all with the navigation; a screen's handlers live in its class under
// game/screens, game/studio, game/rewards or game/ads.
#include <vector>

#include "engine/core/Prefab.h"
#include "game/scene/PanelKit.h"

namespace inkvale {

// The templates, one per state (ExitPopUp has none).
std::vector<ink::Prefab> PanelTemplates(const kit::Art& art);

ink::Prefab GDPRConsentScene(const kit::Art& art);
ink::Prefab GDPRConsentWithdrawalScene(const kit::Art& art);
ink::Prefab MainMenuScene(const kit::Art& art);
ink::Prefab PrivacyPolicyScene(const kit::Art& art);
ink::Prefab RateScriptScene(const kit::Art& art);
ink::Prefab SelectionScreenScene(const kit::Art& art);
ink::Prefab WatchVideoPopupScene(const kit::Art& art);
ink::Prefab TryLaterVideoPopupScene(const kit::Art& art);
ink::Prefab CongratzPopupScene(const kit::Art& art);
ink::Prefab DailyBonusPopupScene(const kit::Art& art);
ink::Prefab TattooMakingPanelScene(const kit::Art& art);
ink::Prefab LeaveStudioPopupScene(const kit::Art& art);
ink::Prefab TimelapsePopupScene(const kit::Art& art);

// Corner bars: not panels of their own, screens put them on their templates.
kit::Node SettingsBar(ink::SceneObject& root, const kit::Art& art);  // sound, consent, camera
// The expandable bar: a menu button sliding home, replay and sound out below it. The screen binds
// its own actions to home and replay as well.
struct ExpandableBarButtons {
  kit::Node bar, menu, home, replay, sound;
};
ExpandableBarButtons ExpandableBar(ink::SceneObject& root, const kit::Art& art, ink::Vec2 at);

}  // namespace inkvale
