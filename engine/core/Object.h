#pragma once
// Base of everything that lives in a scene and can be destroyed: scene objects and components.
// Each carries a life token that weak handles (Ref<T>) check, so a handle to a destroyed thing
// reads empty instead of dangling.
#include <cstdint>
#include <memory>

namespace ink {

struct LifeToken {
  bool alive = true;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  uint64_t instanceId() const { return id_; }
  bool alive() const { return token_->alive; }
  const std::shared_ptr<const LifeToken> lifeToken() const { return token_; }

 protected:
  // Called by the scene just before the memory goes away; every Ref reads empty from here on.
  void MarkDead() { token_->alive = false; }
  friend class Scene;

 private:
  uint64_t id_;
  std::shared_ptr<LifeToken> token_;
};

}  // namespace ink
