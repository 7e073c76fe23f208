#include "game/common/Prefs.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace inkvale {

ink::PreferenceStore& Prefs() {
  ink::Scene* scene = ink::Scene::Current();
  if (!scene) {
    // Only reachable from code running outside any scene (a misuse); keep it harmless.
    static ink::PreferenceStore detached;
    return detached;
  }
  if (auto* store = scene->GetModule<ink::PreferenceStore>()) return *store;
  ink::Log::Warning("No preference store in the scene; using one in memory");
  return scene->AddModule<ink::PreferenceStore>();
}

}  // namespace inkvale
