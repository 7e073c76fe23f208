#pragma once
// The live scene as JSON, for the people who write scripts and for the monkey: one entry per
// object in hierarchy order (templates excluded), with what a script can act on.
//
//   path, name, tag, layer, active   as "tap" names it, and whether it is active in the hierarchy
//   rect {x, y, w, h}                its box on the layout page (720 x 1280, origin at the centre,
//                                    as "drag" takes points), where it has a widget or a collider
//   reachable                        a tap at its centre reaches it (UIEvents::Raycast)
//   components                       the class names of its components
//   buttonEnabled, text, sprite      a button's (enabled and interactable), a label's, a sprite's
//
// The file is one JSON object with sorted keys, written compactly with one object entry a line,
// so two dumps compare with diff.
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace inkvale::app {

// Adds the game's own fields (the navigation, the paint engine) at the top of a dump.
using DumpTop = std::function<void(const ink::Scene&, nlohmann::json&)>;

// The active objects a tap at their centre reaches, in hierarchy order: what a player (or the
// monkey) can tap right now.
std::vector<ink::SceneObject*> ReachableObjects(const ink::Scene& scene);

nlohmann::json DumpScene(const ink::Scene& scene, const DumpTop& top = {});
// The dump as its file holds it.
std::string FormatSceneDump(const nlohmann::json& dump);
// False with error set when the file cannot be written.
bool WriteSceneDump(const ink::Scene& scene, const std::filesystem::path& file, const DumpTop& top,
                    std::string& error);

}  // namespace inkvale::app
