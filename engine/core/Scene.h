#pragma once
// Scene: owns every object, runs the frame loop and holds the per-scene modules and services.
//
// Frame order (Step):
//   1. clock advances; modules' ReadInput (queued backend events become this frame's input)
//   2. modules' DispatchPointer (the UI's press, release, click, drag)
//   3. Start of components that have not started
//   4. Update
//   5. modules' StepPhysics (triggers)
//   6. due delayed calls, then routines whose wait is over
//   7. LateUpdate
//   8. modules' Draw
//   9. end-of-frame routines, then modules' EndOfFrame (screen reads)
//  10. deferred destruction
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneModule.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace ink {

class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // The one global: the scene the game runs. A new Scene becomes current; its destructor clears it.
  static Scene* Current();
  static void SetCurrent(Scene* s);
  // Unique for the process's lifetime, unlike the scene's address.
  uint64_t id() const { return id_; }

  // --- objects
  SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
  const std::vector<SceneObject*>& roots() const { return roots_; }
  // At the end of the frame.
  void Destroy(SceneObject* obj);
  void Destroy(Component* c);
  // At once, with the whole subtree.
  void DestroyImmediate(SceneObject* obj);
  void DestroyImmediate(Component* c);

  // Builds a fresh copy of the prefab under parent (a root when null) and creates it.
  SceneObject* Instantiate(const Prefab& prefab, SceneObject* parent = nullptr);
  SceneObject* Instantiate(std::shared_ptr<const Prefab> prefab, SceneObject* parent = nullptr);
  // Instantiates the prefab a template object was built from.
  SceneObject* Instantiate(const SceneObject& templateObject, SceneObject* parent = nullptr);
  // A never-started, inactive copy outside the live scene: its fields can be read, it never runs.
  SceneObject* CreateTemplate(const Prefab& prefab);

  // While a build is open, new components are not created (OnCreate) yet; closing the outermost
  // build creates every waiting component in hierarchy order, so creation sees the whole tree,
  // as when a saved scene is loaded. Use BuildScope.
  void BeginBuild();
  void EndBuild();

  // --- queries over the live scene: active objects, templates excluded, and nothing on its way
  // out (an object marked for destruction, with everything under it, no longer counts).
  template <class T>
  T* FindComponent() const {
    for (auto* c : components_)
      if (auto* t = dynamic_cast<T*>(c); t && Findable(*c)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindComponents() const {
    std::vector<T*> out;
    ForEachComponent<T>([&](T& t) { out.push_back(&t); });
    return out;
  }
  // Calls f(T&) for each such component of type T, in creation order, without allocating.
  // f must not create or destroy components.
  template <class T, class F>
  void ForEachComponent(F&& f) const {
    for (auto* c : components_)
      if (auto* t = dynamic_cast<T*>(c); t && Findable(*c)) f(*t);
  }
  std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag) const;
  SceneObject* FindWithTag(std::string_view tag) const;
  // "UI Root/MainMenu/PlayButton": names from a root down; inactive objects included.
  SceneObject* FindByPath(std::string_view path) const;
  int ObjectCount() const;

  // --- messages, delayed calls, routines
  // Runs the named operation on every component of every active object that registered it.
  // Returns how many ran.
  int BroadcastMessage(const std::string& name);
  void ScheduleInvoke(Component& owner, const std::string& name, float seconds);
  void CancelInvokes(const Component& owner, const std::string* name);
  bool IsInvoking(const Component& owner, const std::string& name) const;
  void StartRoutine(Component& owner, Routine r);
  void StopRoutines(const Component& owner);
  int RoutineCount(const Component& owner) const;

  // --- frame loop
  void Step(float dt);
  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }

  // Quitting: the app loop ends after the current frame; Shutdown tells every component
  // (OnQuit), the modules, and destroys everything.
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  void Shutdown();

  // --- modules and services
  template <class T, class... Args>
  T& AddModule(Args&&... args) {
    auto m = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *m;
    modules_.push_back(std::move(m));
    return ref;
  }
  // The first module that is a T (a derived implementation serves an interface).
  template <class T>
  T* GetModule() const {
    for (auto& m : modules_)
      if (auto* t = dynamic_cast<T*>(m.get())) return t;
    return nullptr;
  }

 private:
  friend class SceneObject;
  friend class Component;
  struct Invocation;
  struct RoutineEntry;

  void Register(Component* c);
  static bool Findable(const Component& c);
  void Activate(SceneObject& obj);
  void Deactivate(SceneObject& obj);
  void RunStarts();
  // The frame's timed work: due delayed calls, then the routines whose wait ended, after
  // Update; the routines waiting for the end of the frame, after drawing.
  void RunDueInvokes();
  void WakeRoutinesAfterUpdate();
  void WakeRoutinesAtEndOfFrame();
  template <class Ready>
  void WakeRoutines(Ready ready);
  void Resume(RoutineEntry& e);
  void FlushDestroys();
  void Teardown();
  void KillRoutine(RoutineEntry& e);
  void Collect(SceneObject* obj, std::vector<SceneObject*>& out);
  void ReleaseObject(SceneObject* obj);
  void CompactComponents();

  std::unordered_map<const SceneObject*, std::unique_ptr<SceneObject>> objects_;
  std::vector<SceneObject*> roots_;
  std::vector<SceneObject*> templateRoots_;
  std::vector<Ref<SceneObject>> buildPending_;  // objects waiting for the build to close
  std::vector<Component*> components_;          // creation order; null where destroyed
  std::vector<Ref<SceneObject>> destroyQueue_;
  std::vector<Ref<Component>> componentDestroyQueue_;
  std::vector<Invocation> invocations_;
  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  std::vector<std::unique_ptr<SceneModule>> modules_;
  Clock clock_;
  int buildDepth_ = 0;
  bool quitRequested_ = false;
  bool shutDown_ = false;
  bool tornDown_ = false;
  uint64_t invokeSeq_ = 0;
  long endOfFramePass_ = 0;
  uint64_t id_;
};

// Opens a build for its lifetime (see Scene::BeginBuild).
class BuildScope {
 public:
  explicit BuildScope(Scene& s) : s_(s) { s_.BeginBuild(); }
  ~BuildScope() { s_.EndBuild(); }
  BuildScope(const BuildScope&) = delete;
  BuildScope& operator=(const BuildScope&) = delete;

 private:
  Scene& s_;
};

}  // namespace ink
