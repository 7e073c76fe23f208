#pragma once
// Event<Args...>: handlers subscribe and get a Subscription handle. Dropping the handle (or
// calling Disconnect) unsubscribes; if the event goes away first the handle is simply inert.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace ink {

class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> disconnect) : disconnect_(std::move(disconnect)) {}
  Subscription(Subscription&& o) noexcept : disconnect_(std::exchange(o.disconnect_, {})) {}
  Subscription& operator=(Subscription&& o) noexcept {
    if (this != &o) {
      Disconnect();
      disconnect_ = std::exchange(o.disconnect_, {});
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Disconnect(); }
  void Disconnect() {
    if (auto d = std::exchange(disconnect_, {})) d();
  }

 private:
  std::function<void()> disconnect_;
};

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  [[nodiscard]] Subscription Subscribe(Handler h) {
    uint64_t id = state_->next++;
    state_->handlers.push_back({id, std::move(h)});
    std::weak_ptr<State> weak = state_;
    return Subscription([weak, id] {
      if (auto s = weak.lock())
        std::erase_if(s->handlers, [id](const Entry& e) { return e.id == id; });
    });
  }
  // Handlers added or removed while raising take effect from the next raise.
  void Raise(Args... args) const {
    auto copy = state_->handlers;
    for (auto& e : copy) e.handler(args...);
  }
  size_t handlerCount() const { return state_->handlers.size(); }

 private:
  struct Entry {
    uint64_t id;
    Handler handler;
  };
  struct State {
    std::vector<Entry> handlers;
    uint64_t next = 1;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace ink
