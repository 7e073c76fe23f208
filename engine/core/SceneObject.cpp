/*
 * Links scene objects into a tree and keeps each one's effective active state in step with it.
 * SetActive and SetParent both end in RefreshActive, which walks down the subtree and tells the
 * scene when an object switches on or off. Those scene calls may run hooks that change the tree,
 * so the walk holds Refs instead of raw pointers. Objects without a parent are listed in the
 * scene's roots_ instead of a child list.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace ink {

SceneObject::SceneObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

SceneObject* SceneObject::child(int i) const {
  return (i >= 0 && i < childCount()) ? children_[i] : nullptr;
}

int SceneObject::siblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void SceneObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void SceneObject::RefreshActive(bool parentActive) {
  bool now = activeSelf_ && parentActive && !isTemplate_;
  if (now != activeInHierarchy_) {
    // Set before the scene is told, so code run from there sees the new state.
    activeInHierarchy_ = now;
    Ref<SceneObject> self(this);
    if (now)
      scene_->Activate(*this);
    else
      scene_->Deactivate(*this);
    if (!self) return;  // a hook destroyed this object at once
  }
  // Callbacks may re-parent or destroy children: walk a checked copy.
  std::vector<Ref<SceneObject>> kids(children_.begin(), children_.end());
  // A child moved elsewhere meanwhile is skipped; SetParent has refreshed it already.
  for (auto& k : kids)
    if (auto* c = k.get(); c && c->parent_ == this) c->RefreshActive(activeInHierarchy_);
}

void SceneObject::SetParent(SceneObject* newParent, bool keepWorld) {
  if (newParent == parent_) return;
  for (SceneObject* p = newParent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // Read before relinking, since these values go through the current chain of parents.
  Vec3 worldPos = transform_.position();
  float worldRot = transform_.rotationZ();
  Vec3 worldScale = transform_.lossyScale();

  auto& oldList = parent_ ? parent_->children_ : scene_->roots_;
  oldList.erase(std::remove(oldList.begin(), oldList.end(), this), oldList.end());
  parent_ = newParent;
  (parent_ ? parent_->children_ : scene_->roots_).push_back(this);

  if (keepWorld) {
    float pr = parent_ ? parent_->transform_.rotationZ() : 0;
    Vec3 ps = parent_ ? parent_->transform_.lossyScale() : Vec3::One();
    transform_.localRotationZ = worldRot - pr;
    // World scale 2 under a parent scaled 4 becomes 0.5; a zero parent axis gives 0 instead of a
    // division by zero.
    transform_.localScale = {ps.x != 0 ? worldScale.x / ps.x : 0,
                             ps.y != 0 ? worldScale.y / ps.y : 0,
                             ps.z != 0 ? worldScale.z / ps.z : 0};
    // Converts through parent_, so it has to follow the relinking.
    transform_.SetPosition(worldPos);
  }
  RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

SceneObject* SceneObject::FindChild(std::string_view n) const {
  for (auto* c : children_)
    if (c->name_ == n && !c->pendingDestroy_) return c;
  return nullptr;
}

// Resolves one name per pass; an empty path gives this object and a missing name gives null.
SceneObject* SceneObject::Find(std::string_view path) const {
  const SceneObject* cur = this;
  while (!path.empty() && cur) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    cur = cur->FindChild(part);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<SceneObject*>(cur);
}

std::string SceneObject::Path() const {
  std::string p = name_;
  for (const SceneObject* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
  return p;
}

void SceneObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->object_ = this;
  components_.push_back(std::move(c));
  if (isTemplate_) return;  // templates never run
  scene_->Register(raw);
  if (activeInHierarchy_) scene_->Activate(*this);
}

}  // namespace ink
