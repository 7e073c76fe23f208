#pragma once
// Game time of the current scene. Scaled time drives delayed calls, routines and tweens; a time
// scale of 0 pauses them. Unscaled time always advances with the frame step.

namespace ink {

struct Clock {
  double time = 0;      // scaled seconds since the scene started (double: no drift)
  float deltaTime = 0;  // scaled step of this frame
  double unscaledTime = 0;
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  long frameCount = 0;
};

// Static access to the current scene's clock, for game code.
class Time {
 public:
  static float time();
  static float deltaTime();
  static float unscaledTime();
  static float unscaledDeltaTime();
  static float timeScale();
  static void SetTimeScale(float s);
  static long frameCount();
};

}  // namespace ink
