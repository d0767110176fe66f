#pragma once
#include <memory>

namespace engine {

// Base of everything a Ref can point at: a liveness token that expires with the object.
class Tracked {
 public:
  Tracked() = default;
  Tracked(const Tracked&) : alive_(std::make_shared<char>()) {}
  Tracked& operator=(const Tracked&) { return *this; }
  virtual ~Tracked() = default;
  std::weak_ptr<char> LivenessToken() const { return alive_; }

 private:
  std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace engine
