/*
 * Stores handlers of three kinds, namely object methods, plain functions and other callables,
 * behind one std::function each, and calls them in order with the raised arguments. Beside the
 * callable, each record keeps the identity needed to remove it again: object and method, function
 * pointer, or token. Raise works on a copy of the list, so handlers may change the event while it
 * runs.
 */
#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace engine {

using EventToken = std::uint64_t;

// Multicast event. Handlers run in the order added, from a snapshot taken when raised: handlers
// added during a raise wait for the next one; handlers removed during it still run unless their
// object is already gone.
template <class... Args>
class Event {
 public:
  template <class C>
  void Add(C* object, void (C::*method)(Args...)) {
    auto h = std::make_shared<Handler>();
    h->object = object;
    h->method = MethodKey(method);
    h->fn = [object, method](Args... args) { (object->*method)(args...); };
    // Objects that offer a liveness token are skipped once it expires. For others the raw pointer
    // is called as it is, so they must remove themselves before they die.
    if constexpr (requires { object->LivenessToken(); }) {
      h->alive = object->LivenessToken();
      h->tracked = true;
    }
    handlers_.push_back(std::move(h));
  }

  template <class C>
  void Remove(C* object, void (C::*method)(Args...)) {
    RemoveLast([&](const Handler& h) { return h.object == object && h.method == MethodKey(method); });
  }

  void Add(void (*function)(Args...)) {
    auto h = std::make_shared<Handler>();
    h->function = function;
    h->fn = function;
    handlers_.push_back(std::move(h));
  }

  void Remove(void (*function)(Args...)) {
    RemoveLast([&](const Handler& h) { return h.function == function && h.object == nullptr; });
  }

  // Any callable (lambdas with or without captures); the token removes it again.
  template <class F>
  requires(std::is_invocable_v<F&, Args...> && !std::is_pointer_v<std::decay_t<F>> &&
           !std::is_same_v<std::decay_t<F>, std::function<void(Args...)>>) EventToken Add(F&& fn) {
    return Add(std::function<void(Args...)>(std::forward<F>(fn)));
  }

  EventToken Add(std::function<void(Args...)> fn) {
    auto h = std::make_shared<Handler>();
    // Tokens start at 1, which leaves 0 to mean "no token".
    const EventToken token = ++nextToken_;
    h->token = token;
    h->fn = std::move(fn);
    handlers_.push_back(std::move(h));
    return token;
  }

  void Remove(EventToken token) {
    // Method and function handlers carry token 0, so without this check a caller's unset token
    // would remove one of them.
    if (token == 0) return;
    RemoveLast([&](const Handler& h) { return h.token == token; });
  }

  void Raise(Args... args) const {
    if (handlers_.empty()) return;
    // The copied shared pointers keep each handler's callable alive even if it is removed, or the
    // event cleared, during its own call.
    const std::vector<std::shared_ptr<Handler>> snapshot = handlers_;
    for (const auto& h : snapshot) {
      if (h->tracked && h->alive.expired()) continue;
      h->fn(args...);
    }
  }
  void operator()(Args... args) const { Raise(args...); }

  size_t HandlerCount() const { return handlers_.size(); }
  bool Empty() const { return handlers_.empty(); }
  void Clear() { handlers_.clear(); }

 private:
  using Key = std::array<unsigned char, 16>;
  struct Handler {
    const void* object = nullptr;
    Key method{};
    void (*function)(Args...) = nullptr;
    EventToken token = 0;
    bool tracked = false;
    std::weak_ptr<char> alive;
    std::function<void(Args...)> fn;
  };

  // Method pointers of different classes have different types, so their bytes are stored in one
  // fixed-size key for comparison. The rest of the key stays zero, which makes equal pointers give
  // equal keys.
  template <class M>
  static Key MethodKey(M method) {
    static_assert(sizeof(M) <= sizeof(Key));
    Key key{};
    std::memcpy(key.data(), &method, sizeof(M));
    return key;
  }

  // Searches from the newest handler and removes one at most. A handler added twice therefore runs
  // twice, and one Remove leaves the earlier registration.
  template <class Pred>
  void RemoveLast(Pred pred) {
    for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
      if (pred(**it)) {
        // A reverse iterator's base() points one past its element, so the step forward is needed
        // to erase the match itself.
        handlers_.erase(std::next(it).base());
        return;
      }
    }
  }

  std::vector<std::shared_ptr<Handler>> handlers_;
  EventToken nextToken_ = 0;
};

}  // namespace engine
