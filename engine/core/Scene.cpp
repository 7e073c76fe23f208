/*
 * Owns a tree of objects with their components and drives them frame by frame. Step is one frame:
 * clock, input, starts, updates, physics, timed calls, routines, late updates, drawing,
 * end-of-frame routines and last the queued destructions. Hooks may create or destroy things while
 * a loop runs, so loops go through weak Refs, or through component slots that are set to null and
 * squeezed out later. Shutdown runs the quit hooks before it tears the tree down; the destructor
 * alone tears down without them.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <atomic>

#include "engine/core/Log.h"

namespace ink {

namespace {
Scene* g_current = nullptr;
std::atomic<uint64_t> g_nextSceneId{1};
}  // namespace

// A call by name, due at a game time. Cancelling compares ownerId, which needs no live owner; seq
// breaks ties and also identifies the entry while due calls are run.
struct Scene::Invocation {
  Ref<Component> owner;
  uint64_t ownerId;
  std::string name;
  double due;
  uint64_t seq;
};

// One started routine, owning its coroutine handle. An empty handle marks a finished entry, which
// WakeRoutines removes later. Entries sit behind unique_ptr, so a reference to one stays good when
// a resumed routine starts others and routines_ grows.
struct Scene::RoutineEntry {
  Ref<Component> owner;
  uint64_t ownerId;
  Routine::Handle handle;
  WaitKind wait = WaitKind::None;
  double wakeAt = 0;
  long frame = 0;  // frame in which the wait began
  long pass = 0;   // end-of-frame pass in which the wait began
  bool running = false;
  bool killed = false;
};

Scene::Scene() : id_(g_nextSceneId++) {
  g_current = this;
}

Scene::~Scene() {
  Teardown();
  // Modules go after the objects, so hooks run by Teardown can still reach them.
  modules_.clear();
  // A scene made later may have become the current one; leave that alone.
  if (g_current == this) g_current = nullptr;
}

Scene* Scene::Current() {
  return g_current;
}
void Scene::SetCurrent(Scene* s) {
  g_current = s;
}

// ---------------------------------------------------------------- objects

SceneObject* Scene::CreateObject(std::string name, SceneObject* parent) {
  auto obj = std::make_unique<SceneObject>(*this, std::move(name));
  SceneObject* raw = obj.get();
  objects_.emplace(raw, std::move(obj));
  raw->parent_ = parent;
  if (parent) {
    // A child made under a template joins the template and starts inactive, whatever its parent's
    // state.
    raw->isTemplate_ = parent->isTemplate_;
    parent->children_.push_back(raw);
    raw->activeInHierarchy_ = parent->activeInHierarchy_ && !raw->isTemplate_;
  } else {
    roots_.push_back(raw);
    raw->activeInHierarchy_ = true;
  }
  return raw;
}

int Scene::ObjectCount() const {
  return static_cast<int>(objects_.size());
}

void Scene::Register(Component* c) {
  // The component remembers its slot, so removal can null it without a search. CompactComponents
  // must update the index whenever it moves an entry.
  c->sceneIndex_ = components_.size();
  components_.push_back(c);
}

void Scene::Activate(SceneObject& obj) {
  // During a build the object is only queued; EndBuild activates it once the whole tree stands.
  if (buildDepth_ > 0) {
    buildPending_.emplace_back(&obj);
    return;
  }
  // A hook may destroy components or switch the object off, so walk weak copies and check again
  // before each call.
  std::vector<Ref<Component>> list;
  for (auto& c : obj.components_) list.emplace_back(c.get());
  for (auto& r : list) {
    Component* c = r.get();
    if (!c || !obj.activeInHierarchy_) continue;
    if (!c->created_) {
      // Set before the hook, so a nested activation does not run OnCreate a second time.
      c->created_ = true;
      c->OnCreate();
    }
    if (r && obj.activeInHierarchy_ && c->enabled_ && !c->enabledCalled_) {
      c->enabledCalled_ = true;
      c->OnEnable();
    }
  }
}

void Scene::Deactivate(SceneObject& obj) {
  std::vector<Ref<Component>> list;
  for (auto& c : obj.components_) list.emplace_back(c.get());
  for (auto& r : list) {
    Component* c = r.get();
    if (!c) continue;
    // Only a component that was given OnEnable gets OnDisable, which keeps the two paired.
    if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      c->OnDisable();
    }
    // Routines end here, but calls made by ScheduleInvoke stay pending while the object is
    // inactive.
    if (r) StopRoutines(*c);
  }
}

void Scene::BeginBuild() {
  ++buildDepth_;
}

void Scene::EndBuild() {
  // Builds nest: only the outermost close activates what was queued.
  if (--buildDepth_ > 0) return;
  // Taken out first, because a hook below may open a build of its own and fill the queue again.
  auto pending = std::move(buildPending_);
  buildPending_.clear();
  for (auto& r : pending)
    if (SceneObject* o = r.get(); o && o->activeInHierarchy_) Activate(*o);
}

SceneObject* Scene::Instantiate(std::shared_ptr<const Prefab> prefab, SceneObject* parent) {
  if (!prefab) return nullptr;
  Ref<SceneObject> root;
  {
    BuildScope build(*this);
    SceneObject* obj = CreateObject(prefab->name(), parent);
    root = Ref<SceneObject>(obj);
    // Remembered so that this copy can later serve as the source of another Instantiate.
    obj->prefab_ = prefab;
    // Components attached while their object is active queue it for creation at the
    // close of the build; the builder may switch parts off, which then wait for activation.
    try {
      prefab->Build(*obj);
    } catch (...) {
      // Nothing of the half-built copy has been created yet: remove it without running it.
      if (root) DestroyImmediate(obj);
      throw;
    }
  }
  // Null when the builder or a creation hook destroyed the copy at once.
  return root.get();
}

SceneObject* Scene::Instantiate(const Prefab& prefab, SceneObject* parent) {
  return Instantiate(std::make_shared<const Prefab>(prefab), parent);
}

SceneObject* Scene::Instantiate(const SceneObject& templateObject, SceneObject* parent) {
  // Runs the builder again instead of copying the object's present state. An object without a
  // prefab gives null.
  return Instantiate(templateObject.prefab_, parent);
}

SceneObject* Scene::CreateTemplate(const Prefab& prefab) {
  auto obj = std::make_unique<SceneObject>(*this, prefab.name());
  SceneObject* root = obj.get();
  objects_.emplace(root, std::move(obj));
  // Set before the build, because CreateObject derives each child's state from its parent. The
  // root goes into templateRoots_ rather than roots_, so searches by tag or path do not meet it.
  root->isTemplate_ = true;
  root->activeInHierarchy_ = false;
  root->prefab_ = std::make_shared<const Prefab>(prefab);
  templateRoots_.push_back(root);
  prefab.Build(*root);
  return root;
}

bool Scene::Findable(const Component& c) {
  if (!c.alive() || !c.object_ || !c.object_->activeInHierarchy_) return false;
  // Destroy marks only the object it is given, so the ancestors have to be checked as well.
  for (const SceneObject* o = c.object_; o; o = o->parent_)
    if (o->pendingDestroy_) return false;
  return true;
}

std::vector<SceneObject*> Scene::FindObjectsWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  // Roots and children are pushed in reverse, so they pop in tree order: for children A and B, A
  // and everything under it come before B.
  std::vector<SceneObject*> stack(roots_.rbegin(), roots_.rend());
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    // A copy marked for destruction no longer counts, nor does anything under it.
    if (!o->activeInHierarchy_ || o->pendingDestroy_) continue;
    if (o->tag_ == tag) out.push_back(o);
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
  }
  return out;
}

SceneObject* Scene::FindWithTag(std::string_view tag) const {
  auto all = FindObjectsWithTag(tag);
  return all.empty() ? nullptr : all.front();
}

SceneObject* Scene::FindByPath(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (auto* r : roots_) {
    // Roots may share a name, so a failed search below one goes on to the next. "A/B/C" picks a
    // root A and asks it for "B/C".
    if (r->name_ != first || r->pendingDestroy_) continue;
    if (slash == std::string_view::npos) return r;
    if (auto* found = r->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

void Scene::Destroy(SceneObject* obj) {
  if (!obj || !obj->alive() || obj->pendingDestroy_) return;
  // The object stays in memory until FlushDestroys, but searches skip it from now on and a second
  // call does nothing.
  obj->pendingDestroy_ = true;
  destroyQueue_.emplace_back(obj);
}

void Scene::Destroy(Component* c) {
  if (!c || !c->alive()) return;
  // A component may be queued twice: once the first entry has destroyed it, the second Ref reads
  // empty and is passed over.
  componentDestroyQueue_.emplace_back(c);
}

void Scene::Collect(SceneObject* obj, std::vector<SceneObject*>& out) {
  out.push_back(obj);
  // Makes a nested DestroyImmediate on any part of this tree return at once, so the collected
  // pointers stay good while hooks run.
  obj->destroying_ = true;
  for (auto* c : obj->children_) Collect(c, out);
}

// Cuts the ties to an object about to be freed, without calling hooks. Component slots are nulled,
// not erased, since a frame loop may be walking them by index.
void Scene::ReleaseObject(SceneObject* o) {
  for (auto& c : o->components_) {
    StopRoutines(*c);
    CancelInvokes(*c, nullptr);
    if (c->sceneIndex_ < components_.size() && components_[c->sceneIndex_] == c.get())
      components_[c->sceneIndex_] = nullptr;
    c->MarkDead();
  }
  o->MarkDead();
}

void Scene::DestroyImmediate(SceneObject* obj) {
  if (!obj || !obj->alive() || obj->destroying_) return;
  std::vector<SceneObject*> list;
  Collect(obj, list);
  std::vector<Ref<Component>> comps;
  for (auto* o : list)
    for (auto& c : o->components_) comps.emplace_back(c.get());
  // The whole tree is disabled before the first OnDestroy below, so no component is torn down
  // while a collected sibling still counts as enabled.
  for (auto& r : comps)
    if (Component* c = r.get(); c && c->enabledCalled_) {
      c->enabledCalled_ = false;
      c->OnDisable();
    }
  for (auto& r : comps)
    if (Component* c = r.get(); c && c->created_) c->OnDestroy();
  // Callbacks may have hung new children under the dying tree: take them along.
  list.clear();
  Collect(obj, list);

  auto& siblings = obj->parent_ ? obj->parent_->children_ : roots_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), obj), siblings.end());
  templateRoots_.erase(std::remove(templateRoots_.begin(), templateRoots_.end(), obj),
                       templateRoots_.end());
  // All objects are marked dead before the first is freed. The list has parents first, so walking
  // it backwards frees children before their parents.
  for (auto* o : list) ReleaseObject(o);
  for (auto it = list.rbegin(); it != list.rend(); ++it) objects_.erase(*it);
}

void Scene::DestroyImmediate(Component* c) {
  if (!c || !c->alive()) return;
  Ref<Component> r(c);
  if (c->enabledCalled_) {
    c->enabledCalled_ = false;
    c->OnDisable();
  }
  if (r && c->created_) c->OnDestroy();
  // A hook may already have destroyed this component; c would then point to freed memory.
  if (!r) return;
  StopRoutines(*c);
  CancelInvokes(*c, nullptr);
  if (c->sceneIndex_ < components_.size() && components_[c->sceneIndex_] == c)
    components_[c->sceneIndex_] = nullptr;
  c->MarkDead();
  auto& list = c->object_->components_;
  list.erase(std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }),
             list.end());
}

void Scene::FlushDestroys() {
  // Moved out first: a component queued by a hook from here on waits for the next flush, while an
  // object queued during this loop is still taken below.
  auto comps = std::move(componentDestroyQueue_);
  componentDestroyQueue_.clear();
  for (auto& r : comps) DestroyImmediate(r.get());
  auto objs = std::move(destroyQueue_);
  destroyQueue_.clear();
  for (auto& r : objs) DestroyImmediate(r.get());
  CompactComponents();
}

void Scene::CompactComponents() {
  // Slides live entries down in order: [A, null, B] becomes [A, B], and B's index goes from 2 to
  // 1.
  size_t w = 0;
  for (size_t i = 0; i < components_.size(); ++i) {
    if (!components_[i]) continue;
    components_[i]->sceneIndex_ = w;
    components_[w++] = components_[i];
  }
  components_.resize(w);
}

// ---------------------------------------------------------------- messages

int Scene::BroadcastMessage(const std::string& name) {
  // Targets are gathered before any operation runs, so components added by one do not receive this
  // message. Each is checked again in case an earlier operation destroyed or deactivated it.
  std::vector<Ref<Component>> targets;
  for (auto* c : components_)
    if (c && c->alive() && c->object().activeInHierarchy() && c->HasOperation(name))
      targets.emplace_back(c);
  int n = 0;
  for (auto& r : targets)
    if (Component* c = r.get(); c && c->object().activeInHierarchy()) n += c->RunOperation(name);
  return n;
}

void Scene::ScheduleInvoke(Component& owner, const std::string& name, float seconds) {
  // Due in game time, so a time scale of 0 holds the call back.
  invocations_.push_back({Ref<Component>(&owner), owner.instanceId(), name,
                          clock_.time + static_cast<double>(seconds), invokeSeq_++});
}

void Scene::CancelInvokes(const Component& owner, const std::string* name) {
  // A null name cancels all pending calls of this owner; otherwise only those with that name go.
  uint64_t id = owner.instanceId();
  std::erase_if(invocations_,
                [&](const Invocation& i) { return i.ownerId == id && (!name || i.name == *name); });
}

bool Scene::IsInvoking(const Component& owner, const std::string& name) const {
  uint64_t id = owner.instanceId();
  return std::any_of(invocations_.begin(), invocations_.end(),
                     [&](const Invocation& i) { return i.ownerId == id && i.name == name; });
}

void Scene::StartRoutine(Component& owner, Routine r) {
  // Ownership of the coroutine passes from the Routine to the entry; without this, both would
  // destroy it.
  Routine::Handle h = r.Release();
  if (!h) return;
  auto e = std::make_unique<RoutineEntry>();
  e->owner = Ref<Component>(&owner);
  e->ownerId = owner.instanceId();
  e->handle = h;
  RoutineEntry& ref = *e;
  routines_.push_back(std::move(e));
  Resume(ref);
}

void Scene::KillRoutine(RoutineEntry& e) {
  if (!e.handle) return;
  // A routine can end itself, for instance by deactivating its own object. A coroutine must not be
  // destroyed while it runs, so Resume does it after the suspension.
  if (e.running) {
    e.killed = true;  // destroyed once it suspends
    return;
  }
  e.handle.destroy();
  e.handle = {};
}

void Scene::StopRoutines(const Component& owner) {
  uint64_t id = owner.instanceId();
  for (auto& e : routines_)
    if (e->ownerId == id) KillRoutine(*e);
}

int Scene::RoutineCount(const Component& owner) const {
  uint64_t id = owner.instanceId();
  int n = 0;
  // A routine killed while running no longer counts, though its handle still exists.
  for (auto& e : routines_) n += (e->ownerId == id && e->handle && !e->killed);
  return n;
}

void Scene::Resume(RoutineEntry& e) {
  e.running = true;
  e.handle.resume();
  e.running = false;
  if (e.killed || e.handle.done()) {
    e.handle.destroy();
    e.handle = {};
    return;
  }
  auto& p = e.handle.promise();
  e.wait = p.wait;
  // Cleared so that an old wait is not read again at the next suspension.
  p.wait = WaitKind::None;
  e.frame = clock_.frameCount;
  e.pass = endOfFramePass_;
  // Measured from the current frame's clock: a wait of 0.25 begun at time 10 ends in the first
  // frame whose time is at least 10.25.
  if (e.wait == WaitKind::Seconds) e.wakeAt = clock_.time + p.seconds;
  if (e.wait == WaitKind::SecondsRealtime) e.wakeAt = clock_.unscaledTime + p.seconds;
}

void Scene::RunDueInvokes() {
  // Earliest first, ties in the order they were made.
  std::vector<Invocation> due;
  for (auto& i : invocations_)
    if (i.due <= clock_.time) due.push_back(i);
  if (due.empty()) return;
  std::stable_sort(due.begin(), due.end(), [](const Invocation& a, const Invocation& b) {
    return a.due != b.due ? a.due < b.due : a.seq < b.seq;
  });
  for (auto& i : due) {
    // An earlier call of this frame may have cancelled this one.
    auto it = std::find_if(invocations_.begin(), invocations_.end(),
                           [&](const Invocation& p) { return p.seq == i.seq; });
    if (it == invocations_.end()) continue;
    // Removed before the call, so the operation may schedule itself again without losing the new
    // entry.
    invocations_.erase(it);
    // Only the owner's life is checked: an inactive owner still gets its call.
    if (Component* c = i.owner.get()) c->RunOperation(i.name);
  }
}

void Scene::WakeRoutinesAfterUpdate() {
  WakeRoutines([this](const RoutineEntry& e) {
    switch (e.wait) {
      case WaitKind::Seconds:
        return clock_.time >= e.wakeAt;
      case WaitKind::SecondsRealtime:
        return clock_.unscaledTime >= e.wakeAt;
      case WaitKind::EndOfFrame:
        return false;
      case WaitKind::NextFrame:
      case WaitKind::None:
        // A wait begun in frame 7 is passed over by that frame's wake and resumes in frame 8.
        return clock_.frameCount > e.frame;
    }
    return false;
  });
}

void Scene::WakeRoutinesAtEndOfFrame() {
  // A wait begun during Update with pass 4 is ready once this makes it 5; one begun while waking
  // carries 5 and is not.
  ++endOfFramePass_;
  // Only waits that began before this pass: one that began in it waits for the next frame's.
  WakeRoutines([this](const RoutineEntry& e) {
    return e.wait == WaitKind::EndOfFrame && e.pass < endOfFramePass_;
  });
}

template <class Ready>
void Scene::WakeRoutines(Ready ready) {
  // Routines started while waking wait for the next pass.
  size_t n = routines_.size();
  for (size_t k = 0; k < n; ++k) {
    RoutineEntry& e = *routines_[k];
    if (!e.handle) continue;
    Component* owner = e.owner.get();
    // Catches routines whose owner died or went inactive without an explicit stop.
    if (!owner || !owner->object().activeInHierarchy()) {
      KillRoutine(e);
      continue;
    }
    if (ready(e)) Resume(e);
  }
  std::erase_if(routines_, [](const std::unique_ptr<RoutineEntry>& e) { return !e->handle; });
}

// ---------------------------------------------------------------- frame loop

void Scene::RunStarts() {
  // The size is read each time round, so components added by a Start are reached in the same pass.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (!c || c->started_ || !c->created_ || !c->isActiveAndEnabled()) continue;
    // A copy that destroyed itself at creation never starts.
    if (c->object().pendingDestroy()) continue;
    c->started_ = true;
    c->Start();
  }
}

void Scene::Step(float dt) {
  // The clock moves before any hook runs, so the whole frame sees one time. With a timeScale of 0,
  // time stands still while unscaledTime goes on.
  clock_.unscaledDeltaTime = dt;
  clock_.unscaledTime += dt;
  clock_.deltaTime = dt * clock_.timeScale;
  clock_.time += clock_.deltaTime;
  ++clock_.frameCount;

  for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->ReadInput(*this);
  for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->DispatchPointer(*this);
  RunStarts();
  // Fixed before the loop: components added by an Update have had no Start yet and wait for the
  // next frame.
  size_t n = components_.size();
  for (size_t i = 0; i < n; ++i)
    if (Component* c = components_[i]; c && c->started_ && c->isActiveAndEnabled()) c->Update();
  for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->StepPhysics(*this);
  // Timed calls come before routines, so an operation can stop a routine that would have woken in
  // this frame.
  RunDueInvokes();
  WakeRoutinesAfterUpdate();
  n = components_.size();
  for (size_t i = 0; i < n; ++i)
    if (Component* c = components_[i]; c && c->started_ && c->isActiveAndEnabled()) c->LateUpdate();
  for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->Draw(*this);
  WakeRoutinesAtEndOfFrame();
  for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->EndOfFrame(*this);
  // Comes last, so objects queued during the frame keep their memory through drawing and the
  // end-of-frame hooks.
  FlushDestroys();
}

void Scene::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  // Quit hooks run while the tree still stands. Modules then get Shutdown before the objects go
  // and Closed after.
  std::vector<Ref<Component>> all;
  for (auto* c : components_)
    if (c && c->created_ && c->object().activeInHierarchy()) all.emplace_back(c);
  for (auto& r : all)
    if (Component* c = r.get()) c->OnQuit();
  for (auto& m : modules_) m->Shutdown(*this);
  Teardown();
  for (auto& m : modules_) m->Closed(*this);
}

void Scene::Teardown() {
  if (tornDown_) return;
  // Set first, so a destruction hook that leads back here returns at once.
  tornDown_ = true;
  while (!roots_.empty()) DestroyImmediate(roots_.front());
  while (!templateRoots_.empty()) DestroyImmediate(templateRoots_.front());
  for (auto& e : routines_)
    if (e->handle) {
      e->handle.destroy();
      e->handle = {};
    }
  routines_.clear();
  invocations_.clear();
  objects_.clear();
  components_.clear();
}

}  // namespace ink
