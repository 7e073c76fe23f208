/*
 * Forwards static time calls to the current scene's clock; with no scene, they share one fallback
 * Clock that no frame advances, and a time scale set there does not reach a scene.
 */
#include "engine/core/Time.h"

#include "engine/core/Scene.h"

namespace ink {

namespace {
Clock& Current() {
  static Clock none;
  Scene* s = Scene::Current();
  return s ? s->clock() : none;
}
}  // namespace

float Time::time() {
  return Current().time;
}
float Time::deltaTime() {
  return Current().deltaTime;
}
float Time::unscaledTime() {
  return Current().unscaledTime;
}
float Time::unscaledDeltaTime() {
  return Current().unscaledDeltaTime;
}
float Time::timeScale() {
  return Current().timeScale;
}
void Time::SetTimeScale(float s) {
  Current().timeScale = s;
}
long Time::frameCount() {
  return Current().frameCount;
}

}  // namespace ink
