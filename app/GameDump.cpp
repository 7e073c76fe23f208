/*
 * Adds the navigation and canvas entries to a dump; both keys are written even when no controller
 * or manager exists, so readers can rely on them.
 */
#include "app/GameDump.h"

#include "game/paint/TattooPaint.h"
#include "game/shell/GameManager.h"
#include "game/shell/GameNavigationController.h"

namespace inkvale::app {

void AddGameDumpTop(const ink::Scene&, nlohmann::json& dump) {
  nlohmann::json nav = {{"top", nullptr}, {"stack", nlohmann::json::array()}};
  if (auto* n = GameNavigationController::Instance()) {
    for (GameState s : n->navigationStack) nav["stack"].push_back(GameStateName(s));
    if (!n->navigationStack.empty()) nav["top"] = GameStateName(n->navigationStack.back());
  }
  dump["navigation"] = std::move(nav);
  // Set first, so the key stays null when any of the three lookups below finds nothing.
  dump["tattooObject"] = nullptr;
  if (auto* gm = GameManager::Instance())
    if (TattooPaint* paint = gm->tattooPaint.get())
      if (ink::SceneObject* canvas = paint->tattooObject.get())
        dump["tattooObject"] = canvas->Path();
}

}  // namespace inkvale::app
