#pragma once
#include <algorithm>
#include <cassert>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

namespace engine {

// A non-owning handle that reads as null once its target is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : target_(target) {
    if (target) alive_ = target->LivenessToken();
  }
  Ref(T& target) : Ref(&target) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : target_(other.Get()) {
    if (target_) alive_ = other.Token();
  }

  T* Get() const { return alive_.expired() ? nullptr : target_; }
  T* operator->() const {
    T* t = Get();
    assert(t && "Ref to a destroyed or unset object");
    return t;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& other) const { return Get() == other.Get(); }
  bool operator==(const T* other) const { return Get() == other; }
  void Reset() {
    target_ = nullptr;
    alive_.reset();
  }
  const std::weak_ptr<char>& Token() const { return alive_; }

 private:
  T* target_ = nullptr;
  std::weak_ptr<char> alive_;
};

// Lists of live references with each target at most once; references to destroyed targets are
// dropped whenever the list changes.
template <class T>
void AddOnce(std::vector<Ref<T>>& list, T& item) {
  std::erase_if(list, [](const Ref<T>& r) { return !r; });
  if (std::find(list.begin(), list.end(), &item) == list.end()) list.emplace_back(&item);
}

template <class T>
void RemoveItem(std::vector<Ref<T>>& list, T& item) {
  std::erase_if(list, [&](const Ref<T>& r) { return !r || r.Get() == &item; });
}

}  // namespace engine
