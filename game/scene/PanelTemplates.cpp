#include "game/scene/Panels.h"

namespace inkvale {

std::vector<ink::Prefab> PanelTemplates(const kit::Art&) {
  // Each screen's scene file adds its template here as it is built.
  return {};
}

}  // namespace inkvale
