#pragma once
// Stepping a scene the way the headless game does: whole frames at the fixed rate.
#include "engine/core/Scene.h"

namespace ink::test {

inline constexpr float kStep = 1.0f / 60.0f;  // one frame of the headless run

inline void StepFrames(Scene& scene, int frames) {
  for (int i = 0; i < frames; ++i) scene.Step(kStep);
}

}  // namespace ink::test
