#pragma once
// Physics: ray casts over the scene's colliders and trigger notices between overlapping boxes.
#include <limits>

#include "engine/core/SceneModule.h"
#include "engine/physics/Collider.h"

namespace ink {

constexpr int kAllLayers = ~0;

class Physics : public SceneModule {
 public:
  // The nearest hit among active, enabled colliders whose layer is in layerMask (bit 1 << layer).
  static bool Raycast(const Ray& ray, RaycastHit& hit,
                      float maxDistance = std::numeric_limits<float>::infinity(),
                      int layerMask = kAllLayers);

  // Trigger enter / stay / exit between overlapping boxes, once per physics step.
  void StepPhysics(Scene& scene) override;
};

}  // namespace ink
