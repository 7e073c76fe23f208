#pragma once
// Every panel template of the game, one scene file each (game/scene/<Class>Scene.cpp). The
// assembly registers them all with the navigation; a screen's handlers live in its class under
// game/screens, game/studio, game/rewards or game/ads.
#include <vector>

#include "engine/core/Prefab.h"
#include "game/scene/PanelKit.h"
#include "game/shell/GameState.h"

namespace inkvale {

// The templates, one per state of the state list that names one (ExitPopUp has none).
std::vector<ink::Prefab> PanelTemplates(const kit::Art& art);

// Each state's template function, as the state list names it.
#define INKVALE_TEMPLATE_DECLARATION(state, ...) \
  __VA_OPT__(ink::Prefab __VA_ARGS__(const kit::Art& art);)
INKVALE_GAME_STATES(INKVALE_TEMPLATE_DECLARATION)
#undef INKVALE_TEMPLATE_DECLARATION

// Corner bars: not panels of their own, screens put them on their templates.
kit::Node SettingsBar(ink::SceneObject& root, const kit::Art& art);  // sound, consent, camera
// The expandable bar: a menu button sliding home, replay and sound out below it. The screen binds
// its own actions to home and replay as well.
struct ExpandableBarButtons {
  kit::Node bar, menu, home, replay, sound;
};
ExpandableBarButtons ExpandableBar(ink::SceneObject& root, const kit::Art& art, ink::Vec2 at);

}  // namespace inkvale
