#include "game/scene/Panels.h"

namespace inkvale {

std::vector<ink::Prefab> PanelTemplates(const kit::Art& art) {
  // In the state list's order: a state that names its template function is all it takes.
#define INKVALE_TEMPLATE_CALL(state, ...) __VA_OPT__(__VA_ARGS__(art), )
  return {INKVALE_GAME_STATES(INKVALE_TEMPLATE_CALL)};
#undef INKVALE_TEMPLATE_CALL
}

}  // namespace inkvale
