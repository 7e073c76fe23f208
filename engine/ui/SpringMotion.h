#pragma once
// SpringMotion: pulls its object's local position toward a target, covering the same share of
// the remaining distance in every equal slice of game time (an exponential approach, so the
// motion is the same at any frame rate). Once within `threshold` it lands exactly on the target,
// disables itself and runs onFinished. Scroll views page with it.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace ink {

class SceneObject;

class SpringMotion : public Component {
 public:
  Vec3 target{0, 0, 0};
  float strength = 10;      // per second: higher is faster
  float threshold = 0.01f;  // local units: closer than this counts as arrived
  std::vector<std::function<void()>> onFinished;

  // Starts (or retargets) the spring on obj, adding the component when it has none.
  static SpringMotion* Begin(SceneObject& obj, Vec3 target, float strength);

  // Moves by dt seconds toward the target.
  void Advance(float dt);
  void Update() override;
};

}  // namespace ink
