/*
 * Finds the options module of the current scene, or falls back to one shared default object, and
 * matches lock keys by exact text.
 */
#include "game/common/RunOptions.h"

#include <algorithm>

#include "engine/core/Scene.h"

namespace inkvale {

const RunOptions& RunOptions::Current() {
  static const RunOptions shipped;
  ink::Scene* scene = ink::Scene::Current();
  const RunOptions* mine = scene ? scene->GetModule<RunOptions>() : nullptr;
  return mine ? *mine : shipped;
}

bool RunOptions::StartsLocked(const std::string& lockKey) const {
  return std::find(lockKeys.begin(), lockKeys.end(), lockKey) != lockKeys.end();
}

}  // namespace inkvale
