#pragma once
// Singleton<T>: the generic single-instance base. Instance() finds the one T in the scene, or
// creates a holder object for it that survives scene loads, and says in the log which it did.
// Once a T has been destroyed (as every one is when the game quits) Instance() returns null.
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "game/shell/SceneInstance.h"

namespace inkvale {

namespace detail {
std::string FullTypeName(const std::type_info& t);   // "inkvale::UnlockOffer"
std::string ShortTypeName(const std::type_info& t);  // "UnlockOffer"
}  // namespace detail

template <class T>
class Singleton : public ink::Component {
 public:
  static T* Instance() {
    ink::Scene* scene = ink::Scene::Current();
    if (!scene) return nullptr;
    if (applicationIsQuitting()) {
      ink::Log::Warning("[Singleton] Instance '" + detail::ShortTypeName(typeid(T)) +
                        "' already destroyed on application quit. Won't create again - returning "
                        "null.");
      return nullptr;
    }
    std::lock_guard guard(lock());
    return instance().Get([scene](T* found) -> T* {
      if (scene->FindComponents<T>().size() > 1) {
        ink::Log::Error(
            "[Singleton] Something went really wrong  - there should never be more than 1 "
            "singleton! Reopenning the scene might fix it.");
        return found;
      }
      if (found) {
        ink::Log::Info("[Singleton] Using instance already created: " + found->object().name());
        return found;
      }
      auto* holder = scene->CreateObject("(singleton) " + detail::FullTypeName(typeid(T)));
      T* made = holder->AddComponent<T>();
      holder->SetSurvivesSceneLoads(true);
      ink::Log::Info("[Singleton] An instance of " + detail::ShortTypeName(typeid(T)) +
                     " is needed in the scene, so '" + holder->name() +
                     "' was created to survive scene loads.");
      return made;
    });
  }

  void OnDestroy() override { quittingScene() = scene().id(); }

  static bool applicationIsQuitting() {
    ink::Scene* scene = ink::Scene::Current();
    return scene && quittingScene() == scene->id();
  }

 private:
  static SceneInstance<T>& instance() {
    static SceneInstance<T> held;
    return held;
  }
  // Recursive: creating the holder runs T's creation hooks, which may ask for Instance() again.
  static std::recursive_mutex& lock() {
    static std::recursive_mutex m;
    return m;
  }
  // The flag belongs to the scene that was quitting, so a new scene (a new run, or the next
  // test) starts with it clear.
  static uint64_t& quittingScene() {
    static uint64_t id = 0;
    return id;
  }
};

}  // namespace inkvale
