#pragma once
// The game's scene: every object, panel template, field value and button binding, the way an
// editor would have saved it. The scene must already hold the engine's modules.
#include "engine/core/Scene.h"

namespace inkvale {

void BuildGameScene(ink::Scene& scene);

}  // namespace inkvale
