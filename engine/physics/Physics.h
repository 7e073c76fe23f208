#pragma once
// Physics: ray casts over the scene's colliders and trigger notices between overlapping boxes.
#include <limits>
#include <vector>

#include "engine/core/Ref.h"

#include "engine/core/SceneModule.h"
#include "engine/physics/Collider.h"

namespace ink {

constexpr int kAllLayers = ~0;

class Physics : public SceneModule {
 public:
  // The nearest hit among active, enabled colliders whose layer is in layerMask (bit 1 << layer),
  // triggers included, in the current scene.
  static bool Raycast(const Ray& ray, RaycastHit& hit,
                      float maxDistance = std::numeric_limits<float>::infinity(),
                      int layerMask = kAllLayers);
  static bool Raycast(const Scene& scene, const Ray& ray, RaycastHit& hit,
                      float maxDistance = std::numeric_limits<float>::infinity(),
                      int layerMask = kAllLayers);

  // Whether two boxes overlap in the xy plane (touching edges do not).
  static bool Overlap(const BoxCollider& a, const BoxCollider& b);

  // Trigger enter / stay / exit between overlapping boxes, once per physics step: enter on the
  // first step of an overlap, stay on every later step while it lasts, exit on the step it ends
  // or at once when either box is disabled or destroyed. Every component on both objects is told.
  void StepPhysics(Scene& scene) override;
  void Shutdown(Scene& scene) override;

  // Called by a collider that is switched off or destroyed.
  void ColliderGone(Collider& c);
  // Pairs in contact now.
  int ContactCount() const { return static_cast<int>(pairs_.size()); }

 private:
  struct Pair {
    Ref<BoxCollider> a, b;
    const BoxCollider* ka;
    const BoxCollider* kb;
  };
  enum class Notice { Enter, Stay, Exit };
  static void Deliver(Notice n, const Ref<BoxCollider>& a, const Ref<BoxCollider>& b);
  bool InContact(const BoxCollider* a, const BoxCollider* b) const;

  std::vector<Pair> pairs_;
  bool shutDown_ = false;
};

}  // namespace ink
