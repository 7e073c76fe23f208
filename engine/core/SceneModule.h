#pragma once
// A SceneModule plugs an engine system into the frame loop (input, the UI's pointer events,
// physics, drawing) or simply serves as a per-scene service (preferences, notifications, audio).
// Modules belong to the scene, so nothing leaks from one scene (or test) into the next.

namespace ink {

class Scene;

class SceneModule {
 public:
  virtual ~SceneModule() = default;
  // Frame order (see Scene::Step): ReadInput, DispatchPointer, (Start, Update), StepPhysics,
  // (delayed calls and routines), (LateUpdate), Draw, (end-of-frame routines), EndOfFrame.
  virtual void ReadInput(Scene&) {}
  virtual void DispatchPointer(Scene&) {}
  virtual void StepPhysics(Scene&) {}
  virtual void Draw(Scene&) {}
  virtual void EndOfFrame(Scene&) {}
  // Called when the scene shuts down, before its objects are destroyed.
  virtual void Shutdown(Scene&) {}
  // Called when the scene has shut down, after its objects were destroyed (and wrote what they
  // write on their way out).
  virtual void Closed(Scene&) {}
};

}  // namespace ink
