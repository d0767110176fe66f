#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/hospital/UpgradeType.h"

namespace engine {
class SceneObject;
class VirtualCamera;
}  // namespace engine

namespace Orvanta::Hospital {

// One bought level of a kind, shown in the hospital by its objects. Id -1 marks a piece that is
// never used. Each object comes in by its own UpgradeAnimationBase (a drop or a scale), all of them
// started together, while the piece's close-up camera looks on.
class UpgradeBaseComponent : public engine::Component {
 public:
  static constexpr int LIVE_PRIORITY = 11;  // above the hospital view while the piece comes in
  static constexpr int REST_PRIORITY = 1;
  static constexpr float SETTLE_SECONDS = 1.2f;  // the close-up lingers before handing back

  int Id = 0;
  engine::Ref<engine::VirtualCamera> virtualCamera;  // may be unset
  std::vector<engine::Ref<engine::SceneObject>> activeObjects;
  Hospital::UpgradeType UpgradeType = Hospital::UpgradeType::None;

  // Hides every object of the piece that exists.
  void Disable();
  // Shows the hidden objects. Animated, the close-up camera goes live and onAnimCompleted is
  // called 1.2 s after the last entrance ends; an instant activation calls nothing back. An object
  // without an entrance is logged and shown at once: a bought piece never stays invisible.
  virtual void Activate(bool playAnim, std::function<void()> onAnimCompleted);
};

}  // namespace Orvanta::Hospital
