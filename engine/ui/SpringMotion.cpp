/*
 * Eases a local position toward its target each update; Begin reuses an existing component, so its
 * handlers and threshold carry over.
 */
#include "engine/ui/SpringMotion.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace ink {

SpringMotion* SpringMotion::Begin(SceneObject& obj, Vec3 target, float strength) {
  auto* sm = obj.GetComponent<SpringMotion>();
  if (!sm) sm = obj.AddComponent<SpringMotion>();
  sm->target = target;
  sm->strength = strength;
  sm->SetEnabled(true);
  return sm;
}

void SpringMotion::Advance(float dt) {
  Vec3& pos = transform().localPosition;
  if (dt > 0 && strength > 0) {
    // At strength 10, 0.1 s covers 1 - e^-1, about 63%; two steps of 0.05 s cover the same.
    float k = 1 - std::exp(-strength * dt);
    pos = pos + (target - pos) * k;
  }
  if ((target - pos).Magnitude() < threshold) {
    pos = target;
    // Disabled before the handlers run, so one that calls Begin again keeps the spring enabled.
    SetEnabled(false);
    // Copied so that a handler may change onFinished during the loop.
    auto handlers = onFinished;
    for (auto& h : handlers)
      if (h) h();
  }
}

void SpringMotion::Update() {
  Advance(scene().clock().deltaTime);
}

}  // namespace ink
