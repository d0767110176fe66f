#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/tween/TweenHandle.h"
#include "game/level/Level.h"
#include "game/vocabulary/EOperationType.h"

namespace engine {
class Transform;
}

namespace Orvanta {

// The dish beside the operating table that takes what the tweezers pull out. It slides next to the
// patient for the stages that need it and back again, and hands out its drop slots: an object
// dropped into the tray becomes a child of a slot, and a slot without a child is empty.
class WasteTray : public engine::Component {
 public:
  // On the operating table beside the patient, who stands at PATIENT_PLACE, and away from it.
  static inline const engine::Vec3 PATIENT_PLACE{0.0f, 0.86f, -1.0f};
  static inline const engine::Vec3 START_POSITION{2.5f, 0.95f, -1.6f};    // away from the patient
  static inline const engine::Vec3 FRUIT_POSITION{0.55f, 0.95f, -1.62f};  // at the patient
  static constexpr float MOVE_DURATION = 1.0f;

  // The tray of the scene, for the operations that drop things into it.
  static inline engine::Ref<WasteTray> instance;

  std::vector<engine::Ref<engine::Transform>> dropPoints;

  void GoToStart();
  void GoToFruit();
  // The first empty slot in list order; null when every slot is taken.
  engine::Transform* GetEmptySlot() const;
  // One of the empty slots, each as likely; null when every slot is taken.
  engine::Transform* GetEmptySlotRandom() const;
  // Destroys whatever lies in the slots.
  void Empty();

  void Awake() override;
  void OnDestroy() override;

 private:
  void MoveTo(engine::Vec3 position);
  std::vector<engine::Transform*> EmptySlots() const;
  void OnLevelLoaded(const Level& level, int levelNumber, bool isVIP);
  void OnOperationStart(EOperationType type);
  void OnOperationComplete(EOperationType type);

  engine::TweenHandle moveTween;
};

}  // namespace Orvanta
