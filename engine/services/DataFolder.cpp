/*
 * Finds the data folder through the scene's module lookup, turning a null module into an empty
 * path.
 */
#include "engine/services/DataFolder.h"

#include "engine/core/Scene.h"

namespace ink {

std::filesystem::path DataFolder::Of(const Scene& scene) {
  auto* f = scene.GetModule<DataFolder>();
  return f ? f->path() : std::filesystem::path();
}

}  // namespace ink
