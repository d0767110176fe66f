#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class MeshRenderer;
}

namespace Orvanta {

// One hair group of the shaving stage: its tuft's renderer shows the hair still standing. When the
// shaver takes it the tuft drops off the skin, tumbling and shrinking, with a puff of hair bits
// from the group's particle system when it has one.
class HairHandler : public engine::Component {
 public:
  static constexpr float FALL_DROP = 0.35f;  // world units the cut tuft falls
  static constexpr float FALL_TIME = 0.6f;
  static constexpr float FALL_SCALE = 0.25f;  // of its size as it lands
  static constexpr int BURST = 10;            // hair bits thrown when it is cut

  engine::Ref<engine::MeshRenderer> meshRenderer;  // taken when created

  // The group is shaved: hidden, its cut tuft falling away.
  void Disable();
  // The group is gone without a show (a level that does not shave).
  void Hide();
  bool IsShown() const;

  void Awake() override;

 private:
  void DropTuft();
};

}  // namespace Orvanta
