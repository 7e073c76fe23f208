#pragma once
// Ref<T>: a weak handle to a scene object or component. It reads empty once its target has been
// destroyed, so code can keep it across frames and test it, the way the game tests for
// "empty or destroyed" references.
#include <cassert>
#include <concepts>
#include <cstddef>
#include <memory>

#include "engine/core/Object.h"

namespace ink {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p), token_(p ? p->lifeToken() : nullptr) {}
  template <class U>
  requires std::convertible_to<U*, T*> Ref(const Ref<U>& o)
      : ptr_(o.get()), token_(o.get() ? o.get()->lifeToken() : nullptr) {}

  T* get() const { return (token_ && token_->alive) ? ptr_ : nullptr; }
  T* operator->() const {
    T* p = get();
    assert(p && "dereferencing an empty or destroyed Ref");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }
  bool empty() const { return get() == nullptr; }
  void reset() {
    ptr_ = nullptr;
    token_.reset();
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<const LifeToken> token_;
};

}  // namespace ink
