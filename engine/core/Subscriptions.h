#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

// The handlers one object added to other objects' events, taken back together: a stage listens
// to its tool while it plays and stops with one call. An event whose owner is already gone is
// skipped, since it went with its owner.
class Subscriptions {
 public:
  template <class Owner, class C, class... Args>
  void Listen(const Owner& owner, Event<Args...>& event, C* object, void (C::*method)(Args...)) {
    event.Add(object, method);
    removals_.push_back([alive = owner.LivenessToken(), &event, object, method] {
      if (!alive.expired()) event.Remove(object, method);
    });
  }

  bool Empty() const { return removals_.empty(); }

  void Clear() {
    const std::vector<std::function<void()>> removals = std::move(removals_);
    removals_.clear();
    for (const std::function<void()>& remove : removals) remove();
  }

  // A copy (a cloned component) has listened to nothing yet.
  Subscriptions() = default;
  Subscriptions(const Subscriptions&) {}
  Subscriptions& operator=(const Subscriptions&) { return *this; }

 private:
  std::vector<std::function<void()>> removals_;
};

}  // namespace engine
