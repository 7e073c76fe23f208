#pragma once
// SceneInstance<T>: the held instance behind every manager's static Instance(). When the held
// reference is empty or its object has been destroyed, it holds the one T found in the live
// scene (none: empty). The Ref reads empty once its object is gone, so a new scene (a new run,
// or the next test) never sees the last one's instance; there is nothing to reset by hand.
//
// Keep it a private static of the manager: only the manager itself may Set it.
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace inkvale {

template <class T>
class SceneInstance {
 public:
  T* Get() {
    return Get([](T* found) { return found; });
  }
  // As Get(); when it has to look, onFound(T* found) decides what to hold (Singleton<T> logs
  // what it found, or makes one).
  template <class OnFound>
  T* Get(OnFound&& onFound) {
    if (!held_) {
      ink::Scene* scene = ink::Scene::Current();
      held_ = ink::Ref<T>(onFound(scene ? scene->FindComponent<T>() : nullptr));
    }
    return held_.get();
  }
  void Set(T* t) { held_ = ink::Ref<T>(t); }

 private:
  ink::Ref<T> held_;
};

}  // namespace inkvale
