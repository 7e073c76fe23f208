/*
 * Holds a component's enabled state and its named operations, and hands delayed calls and routines
 * to the scene, with the component itself as their owner. The accessors that go through the object
 * need it attached first.
 */
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace ink {

Component::~Component() = default;

Transform& Component::transform() const {
  return object_->transform();
}
Scene& Component::scene() const {
  return object_->scene();
}
const std::string& Component::name() const {
  return object_->name();
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && object_ && object_->activeInHierarchy();
}

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Here only the flag changes; no hook runs before creation or under an inactive object.
  if (!object_ || !created_ || !object_->activeInHierarchy()) return;
  if (on && !enabledCalled_) {
    // Set before the hook runs, so an OnEnable that disables its own component still gets the
    // matching OnDisable.
    enabledCalled_ = true;
    OnEnable();
  } else if (!on && enabledCalled_) {
    enabledCalled_ = false;
    OnDisable();
  }
}

void Component::RegisterOperation(const std::string& name, std::function<void()> op) {
  // Registering a name again replaces its earlier operation.
  operations_[name] = std::move(op);
}

bool Component::RunOperation(const std::string& name) {
  auto it = operations_.find(name);
  if (it == operations_.end()) return false;
  auto op = it->second;  // the operation may register others while it runs
  op();
  return true;
}

void Component::Invoke(const std::string& name, float seconds) {
  // An unknown name is reported now, at the call, instead of being scheduled.
  if (!HasOperation(name)) {
    Log::Error("Trying to Invoke method: " + object_->name() + "." + name + " couldn't be called.");
    return;
  }
  scene().ScheduleInvoke(*this, name, seconds);
}

void Component::CancelInvoke() {
  scene().CancelInvokes(*this, nullptr);
}
void Component::CancelInvoke(const std::string& name) {
  scene().CancelInvokes(*this, &name);
}
bool Component::IsInvoking(const std::string& name) const {
  return scene().IsInvoking(*this, name);
}

void Component::StartRoutine(Routine r) {
  scene().StartRoutine(*this, std::move(r));
}
void Component::StopAllRoutines() {
  scene().StopRoutines(*this);
}
int Component::RunningRoutines() const {
  return scene().RoutineCount(*this);
}

}  // namespace ink
