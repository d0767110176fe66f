#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/physics/RaycastHit.h"
#include "engine/tween/SequenceHandle.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace Orvanta {
class StitchController;
}

namespace Orvanta::OperationTools {

// The tweezers: the grasping tool of the removal, placement, birth and big-worm stages. A mode
// machine: the stage in charge picks a mode through one of the Init forms, the tweezers fly to
// their ready spot and the finger steers them on the horizontal plane through them. Each mode
// watches for one thing (an object under the tweezers, the tray, a free spot, the worm) and then
// runs a fixed sequence that closes the jaws and carries, drops or sets the object down. While a
// sequence runs the mode is Disable: the finger is ignored and no touch is reported.
//
// Lists handed over by the stages are shared, not copied: the tweezers take each dropped object
// out of the removal list and each used spot out of the spot list.
class TweezersController : public engine::Component {
 public:
  enum class EUseType {
    Disable = 0,
    Baby = 1,
    RemoveObject = 2,
    DropObject = 3,
    PlaceObjectGet = 4,
    PlaceObjectDrop = 5,
    BigWormHold = 6,
    BigWormPullOut = 7,
    BigWormDrop = 8,
  };

  using TransformList = std::vector<engine::Ref<engine::Transform>>;
  using SharedList = std::shared_ptr<TransformList>;

  // Where the stages' sequences take the tweezers, around the patient's place on the table
  // (TABLE_SPOT): the positions are laid out round it and move with it.
  static inline const engine::Vec3 TABLE_SPOT{0.0f, 0.86f, -1.0f};
  static inline const engine::Vec3 READY_SPOT{0.0f, 1.3f, -1.5f};
  static inline const engine::Vec3 PLACEMENT_READY_SPOT{0.25f, 1.3f, -1.5f};
  static inline const engine::Vec3 WORM_READY_SPOT{-0.2f, 1.3f, -2.2f};
  static constexpr float CARRY_HEIGHT = 1.2f;  // world height an object is lifted to after a grab
  static constexpr float LIFT_HEIGHT = 1.3f;
  static constexpr float MOVE_TIME = 0.5f;
  static constexpr float HOME_TIME = 0.8f;
  static constexpr float JAW_TIME = 0.5f;
  static constexpr float READY_JAWS = 2.0f;       // half-opening at the ready spot
  static constexpr float WORM_JAWS = 4.0f;        // half-opening going for the worm
  static constexpr float BABY_ANGLE = 6.0f;       // for a baby without HoldData
  static constexpr float WORM_ANGLE = 2.0f;       // for a worm without HoldData
  static constexpr float SPOT_REACH = 0.1f;       // a free spot this close (across) takes the object
  static constexpr float WORM_REACH = 0.25f;      // the worm this close (across) is grabbed
  static constexpr float PULL_OUT_LENGTH = 0.5f;  // the worm is out once this far from its start
  static constexpr float RAY_LENGTH = 1000.0f;
  static inline const engine::Vec3 READY_EULER{45.0f, 0.0f, 0.0f};
  static inline const engine::Vec3 WORM_EULER{15.0f, 45.0f, 0.0f};
  static inline const engine::Vec3 WORM_DROP_EULER{60.0f, 30.0f, 90.0f};
  static inline const engine::Vec3 WORM_PULL_DIRECTION{0.0f, 1.0f, 0.58f};  // in the worm's own space

  engine::Event<> onHoldBaby;
  engine::Event<> onRemoveComplete;     // the last object lies in the tray; the big worm is out
  engine::Event<> onPlacementComplete;  // an object is set down; the big worm lies in the tray
  engine::Event<> onTouchBegin;
  engine::Event<> onTouchEnded;
  engine::Event<engine::Vec3> onDrag;  // the finger's step during the worm's pull-out

  // Authored: the two jaws, turned about their local y axis, and the tip.
  engine::Ref<engine::Transform> left;
  engine::Ref<engine::Transform> right;
  engine::Ref<engine::Transform> rayPoint;

  static inline const engine::Vec3 FINGER_OFFSET{0.0f, 0.0f, 0.35f};  // the tweezers run this far ahead of the finger
  engine::Vec3 fingerOffset = FINGER_OFFSET;
  float movementSpeed = 5.0f;  // world units per second while steered

  // Removal (RemoveObject, or Baby: found straight under the tip): `removables`, when given, becomes
  // the list, and the tweezers come back to `type` after each drop until the list is empty. The
  // birth stage's Baby with a cord gives no list and keeps the current one.
  void Init(EUseType type, bool hasCord, SharedList removables);
  // Placement (PlaceObjectGet): fetch `placementObject` and set it on one of `placementPosition`.
  void Init(EUseType type, engine::Transform& placementObject, SharedList placementPosition);
  // BigWormHold: go for the worm. PlaceObjectGet: fetch the next object for the spots already held.
  void Init(EUseType type, engine::Transform& placementObject);
  // Back to the tool tray; the plain form also empties the spot list.
  void GoToStart();
  void GoToStart(std::function<void()> callback);

  EUseType GetUseType() const { return useType; }
  bool HasCord() const { return hasCord; }
  engine::Transform* HoldingObject() const { return holdingObject.Get(); }
  engine::Transform* PlacementObject() const { return placementObject.Get(); }
  const SharedList& RemovableObjects() const { return removableObjects; }
  const SharedList& PlacementPositions() const { return placementPosition; }
  engine::Vec3 StartPos() const { return startPos; }
  // The ready spots in this scene: the layout round TABLE_SPOT moved to where the patient stands.
  engine::Vec3 ReadySpot() const { return Scene(READY_SPOT); }
  engine::Vec3 PlacementReadySpot() const { return Scene(PLACEMENT_READY_SPOT); }
  // The jaws' half-opening now, in degrees.
  float JawOpening() const;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Vec3 Scene(engine::Vec3 layoutPoint) const;
  float SceneHeight(float layoutHeight) const { return Scene(engine::Vec3(0.0f, layoutHeight, 0.0f)).y; }
  void FlyTo(engine::Vec3 layoutPoint, engine::Vec3 euler, std::function<void()> then);
  // The jaws' tweens to half-opening `a`, to join a sequence.
  void AppendJaws(engine::SequenceHandle& sequence, float a, bool linear, bool join);
  static float AngleOf(const engine::Transform& object, float fallback);

  bool PointerOnPlane(engine::Vec3& point) const;
  bool CastThroughTweezers(int mask, engine::RaycastHit& hit) const;
  bool CastThroughPointer(int mask, engine::RaycastHit& hit) const;
  void Steer(float deltaTime);
  void PullWorm();
  void Act();

  void HoldBaby();
  void HoldObject(engine::Transform& object);
  void DropObject(engine::Transform& wasteTray);
  void PlaceObjectGet();
  void PlaceObjectDrop();
  void HoldWorm();
  void DropWorm(engine::Transform& wasteTray);
  void Run(engine::SequenceHandle sequence);
  static void Pulse();
  void ShowDragHint() const;
  void HideDragHint() const;

  EUseType useType = EUseType::Disable;
  engine::Ref<engine::Camera> mainCamera;
  engine::Vec3 moveTargetPos{0.0f};
  engine::Ref<engine::Transform> targetObject;
  engine::Ref<engine::Transform> holdingObject;
  SharedList removableObjects = std::make_shared<TransformList>();
  EUseType removalMode = EUseType::RemoveObject;  // what a drop that leaves objects returns to
  bool hasCord = false;
  engine::Ref<engine::Transform> placementObject;
  SharedList placementPosition = std::make_shared<TransformList>();
  engine::Ref<engine::Transform> currentPlacementPosition;
  engine::Vec3 startPos{0.0f};
  engine::Quat startRot{1.0f, 0.0f, 0.0f, 0.0f};
  engine::Vec3 lastPos{0.0f};
  engine::Vec3 lastHitPoint{0.0f};
  engine::Vec3 wormStart{0.0f};
  engine::Ref<StitchController> _stitchController;
  engine::SequenceHandle sequence;  // the one sequence or fly-in under way
};

}  // namespace Orvanta::OperationTools
