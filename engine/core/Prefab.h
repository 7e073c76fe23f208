#pragma once
// A template of an object tree: a function that builds a fresh tree under a given root.
// Scene::Instantiate runs it; Scene::CreateTemplate keeps one never-started copy around so that
// configuration (a panel's state, say) can be read before any live copy exists.
#include <functional>
#include <string>

namespace ink {

class SceneObject;

class Prefab {
 public:
  using Builder = std::function<void(SceneObject& root)>;
  Prefab() = default;
  Prefab(std::string name, Builder build) : name_(std::move(name)), build_(std::move(build)) {}

  const std::string& name() const { return name_; }
  explicit operator bool() const { return static_cast<bool>(build_); }
  void Build(SceneObject& root) const {
    if (build_) build_(root);
  }

 private:
  std::string name_;
  Builder build_;
};

}  // namespace ink
