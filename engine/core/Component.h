#pragma once
// Component: behaviour attached to a scene object. The scene calls the hooks in its frame order:
// OnCreate at creation (once the object is active), OnEnable/OnDisable as it turns on and off,
// Start before the first Update, Update, LateUpdate, the trigger hooks from physics, OnDestroy.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace ink {

class SceneObject;
class Scene;
class Transform;
class Collider;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  SceneObject& object() const { return *object_; }
  Transform& transform() const;
  Scene& scene() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool isActiveAndEnabled() const;

  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnQuit() {}

  // Operations by name, for delayed calls and by-name messages.
  void RegisterOperation(const std::string& name, std::function<void()> op);
  bool HasOperation(const std::string& name) const { return operations_.count(name) > 0; }
  bool RunOperation(const std::string& name);

  // Calls the operation registered under name after the given seconds of game time. Cancelled
  // when this component is destroyed.
  void Invoke(const std::string& name, float seconds);
  void CancelInvoke();
  void CancelInvoke(const std::string& name);
  bool IsInvoking(const std::string& name) const;

  // Runs the routine at once up to its first wait; it then resumes in the frame loop.
  void StartRoutine(Routine r);
  void StopAllRoutines();
  int RunningRoutines() const;

 private:
  friend class SceneObject;
  friend class Scene;
  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;          // OnCreate has run
  bool started_ = false;          // Start has run
  bool enabledCalled_ = false;    // OnEnable ran without a matching OnDisable
  size_t sceneIndex_ = SIZE_MAX;  // position in the scene's component list
  std::unordered_map<std::string, std::function<void()>> operations_;
};

// Registers member functions of a component as its operations, for delayed calls and by-name
// messages: RegisterOperations(*this, {{"Zoom", &Studio::Zoom}, {"Hint", &Studio::Hint}}).
// The operations die with the component, so they may hold it directly.
template <class T>
void RegisterOperations(T& self, std::initializer_list<std::pair<const char*, void (T::*)()>> ops) {
  for (const auto& op : ops) {
    auto fn = op.second;  // a named copy: a structured binding cannot be captured everywhere
    self.RegisterOperation(op.first, [&self, fn] { (self.*fn)(); });
  }
}

}  // namespace ink
