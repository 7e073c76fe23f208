#pragma once
// The game's part of a scene dump: the navigation's top state and stack (bottom first) and the
// path of the paint engine's tattooObject (null when it has none).
#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"

namespace inkvale::app {

void AddGameDumpTop(const ink::Scene& scene, nlohmann::json& dump);

}  // namespace inkvale::app
