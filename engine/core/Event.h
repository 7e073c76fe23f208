#pragma once
// Event<Args...>: handlers subscribe and get a Subscription handle. Dropping the handle (or
// calling Disconnect) unsubscribes; if the event goes away first the handle is simply inert.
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
    auto entry = std::make_shared<Entry>(Entry{std::move(h)});
    state_->handlers.push_back(entry);
    std::weak_ptr<State> weak = state_;
    std::weak_ptr<Entry> weakEntry = entry;
    return Subscription([weak, weakEntry] {
      auto e = weakEntry.lock();
      if (!e) return;
      e->connected = false;
      if (auto s = weak.lock())
        std::erase_if(s->handlers, [&](const std::shared_ptr<Entry>& p) { return p == e; });
    });
  }
  // Handlers added while raising are called from the next raise; a handler disconnected while
  // raising (by an earlier handler) is not called any more, not even in this raise.
  void Raise(Args... args) const {
    auto copy = state_->handlers;
    for (auto& e : copy)
      if (e->connected) e->handler(args...);
  }
  size_t handlerCount() const { return state_->handlers.size(); }

 private:
  struct Entry {
    Handler handler;
    bool connected = true;
  };
  struct State {
    std::vector<std::shared_ptr<Entry>> handlers;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace ink
