/*
 * Plays the tweezers through a simulated world one fixed frame at a time and checks what a player
 * would see. Input is queued as mouse events, the world is stepped, and the results are read from
 * the tweezers' mode, from the parent of each object and from a journal of raised events. Most
 * actions follow one cycle: fly in with the mode at Disable, take a mode, steer until a target is
 * found, then run a timed sequence that ends in the next mode. The first fixture drives the
 * tweezers directly; the second derives from it and lets the removal and placement stages drive
 * them. The frame budgets matter throughout, because a check made too early still sees the mode at
 * Disable.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/level/WasteTrayBuilder.h"
#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/physics/SphereCollider.h"
#include "game/level/Fruit.h"
#include "game/level/HoldData.h"
#include "game/level/LevelManager.h"
#include "game/level/WasteTray.h"
#include "game/operations/grasping/PlaceObject.h"
#include "game/operations/grasping/RemoveObject.h"
#include "game/operations/grasping/TweezersController.h"
#include "game/tools/ToolManager.h"
#include "game/vocabulary/Constants.h"
#include "tests/game/operations/StageTestParts.h"
#include "tests/support/Near.h"

namespace {

using namespace engine;
using Orvanta::OperationTools::TweezersController;
using EUseType = TweezersController::EUseType;
using support::Near;

// A camera above and in front of the table, the tool manager with the tweezers on their tray (two
// jaws and a tip), the waste tray beside the patient's place and a journal of the tweezers' events.
// The finger is held at the screen point that brings the tweezers over a world point, as a player
// steers them. Frames are 1/50 s, so the tweezers move at most 0.1 a frame.
class TweezersControllerTest : public ::testing::Test {
 protected:
  static constexpr float FRAME = 0.02f;
  // At 0.02 s a frame, 0.5 s is 25 frames, so 27 leaves two over for the frame that starts the
  // move and the one that ends it.
  static constexpr int FLY_IN = 27;    // 0.5 s and two to spare
  static constexpr int SEQUENCE = 52;  // two half-second moves and two to spare

  void SetUp() override {
    world.fixedDelta = FRAME;
    SceneObject& cameraObject = world.CreateObject("Main Camera");
    cameraObject.transform.SetPosition(Vec3(0.0f, 3.0f, -3.0f));
    cameraObject.transform.LookAt(Vec3(0.2f, 1.0f, -1.2f));
    camera = &cameraObject.AddComponent<Camera>();

    stagetest::AddToolManager(world, *camera);

    SceneObject& object = world.CreateObject("Tweezers");
    // The object stays inactive until its position, jaws and tip are set, so nothing runs on
    // half-filled tweezers. The position has to be TRAY before activation too, because a later
    // test expects GoToStart to bring them back to exactly that point.
    object.SetActive(false);
    object.transform.SetPosition(TRAY);
    tweezers = &object.AddComponent<TweezersController>();
    tweezers->left = world.CreateObject("Left", &object).transform;
    tweezers->right = world.CreateObject("Right", &object).transform;
    tweezers->rayPoint = world.CreateObject("Tip", &object).transform;
    object.SetActive(true);

    SceneObject& trayObject = content::WasteTrayBuilder::Build(world);
    trayObject.transform.SetPosition(Orvanta::WasteTray::FRUIT_POSITION);
    tray = trayObject.GetComponent<Orvanta::WasteTray>();

    // The handlers capture the fixture and append one line per event, so a test can check both how
    // often an event came and in which order.
    tweezers->onTouchBegin.Add([this] { journal.push_back("touch begin"); });
    tweezers->onTouchEnded.Add([this] { journal.push_back("touch ended"); });
    tweezers->onRemoveComplete.Add([this] { journal.push_back("remove complete"); });
    tweezers->onPlacementComplete.Add([this] { journal.push_back("placement complete"); });
    tweezers->onHoldBaby.Add([this] { journal.push_back("hold baby"); });
  }

  // Static events outlive the fixture. Handlers that hold its pointer would otherwise still be
  // called in the next test, after this fixture is destroyed.
  void TearDown() override { Orvanta::LevelManager::ClearStaticEvents(); }

  // Makes an object the tweezers can find: a small sphere collider on the given layer, plus the
  // hold data for the jaws. Tests for objects that are to be placed pass layer 0, which keeps them
  // off the layer that removal looks at.
  Transform& Removable(const std::string& name, Vec3 at, int layer = Orvanta::Constants::REMOVABLE_LAYER) {
    SceneObject& object = world.CreateObject(name);
    object.layer = layer;
    object.transform.SetPosition(at);
    object.AddComponent<SphereCollider>().SetRadius(0.06f);
    object.AddComponent<Orvanta::HoldData>().tweezerAngle = 8.0f;
    return object.transform;
  }

  Transform& Spot(const std::string& name, Vec3 at, Vec3 euler = Vec3(0.0f)) {
    SceneObject& spot = world.CreateObject(name);
    spot.transform.SetPosition(at);
    spot.transform.SetRotation(Euler(euler));
    return spot.transform;
  }

  // The list is returned through a shared pointer, so a test that keeps it sees entries vanish as
  // the tweezers use them up. The pointers passed in must not be null, since each is dereferenced.
  static TweezersController::SharedList ListOf(std::vector<Transform*> items) {
    auto list = std::make_shared<TweezersController::TransformList>();
    for (Transform* t : items) list->emplace_back(*t);
    return list;
  }

  Vec2 ScreenOf(Vec3 p) const { return Vec2(camera->WorldToScreenPoint(p)); }
  // The point of the tweezers' plane on the camera's line of sight to `target`.
  Vec3 PlanePointOver(Vec3 target) const {
    const Vec3 eye = camera->transform.Position();
    // The fraction of the way from the eye to the target at which the line crosses the tweezers'
    // height. With the eye at y = 3, the tweezers at 1.0 and a target at (0, 0.95, -1.1), t is -2
    // / -2.05, about 0.976, which gives the point (0, 1, -1.146). The target must not be level
    // with the eye, or this divides by zero.
    const float t = (tweezers->transform.Position().y - eye.y) / (target.y - eye.y);
    return eye + (target - eye) * t;
  }
  // The finger's screen point that steers the tweezers to rest over `goal` on their plane.
  Vec2 FingerFor(Vec3 goal) const { return ScreenOf(goal - tweezers->fingerOffset); }

  // Queues the press and steps one frame, so the tweezers have had a single update with the finger
  // down. It leaves `finger` unchanged.
  void Press(Vec2 at) {
    world.input.PushMouseDown(at);
    world.Step();
  }
  // Lifts at the stored `finger`, not at the point of the last Press. A test that needs both at
  // one place sets `finger` itself, while HoldUntilModeLeaves does so on its own.
  void Release() {
    world.input.PushMouseUp(finger);
    world.Step();
  }
  // Holds the finger at `at` until the tweezers leave `mode` (or `frames` pass).
  void HoldUntilModeLeaves(EUseType mode, Vec2 at, int frames = 200) {
    finger = at;
    world.input.PushMouseDown(at);
    // The mode is tested before each step, so the loop stops on the very frame a grab or drop
    // begins, with the finger still down; the caller has to release it. Running out of frames is
    // not reported, so callers check the mode or the result afterwards. The default 200 frames are
    // 4 s, enough for 20 units of travel at 0.1 a frame.
    for (int i = 0; i < frames && tweezers->GetUseType() == mode; ++i) world.Step();
  }
  void Run(int frames) { world.Run(frames); }
  void StartRemoval(std::vector<Transform*> objects) {
    tweezers->Init(EUseType::RemoveObject, false, ListOf(objects));
    Run(FLY_IN);
  }
  // Grabs `object` and drops it in the tray, as a player does.
  void RemoveOne(Transform& object) {
    // The grab aims along the camera's line of sight, because in this mode the tweezers take what
    // they cover as the camera sees it. The object itself lies a little lower than the tweezers'
    // plane.
    HoldUntilModeLeaves(EUseType::RemoveObject, FingerFor(PlanePointOver(object.Position())));
    Release();
    // Lets the pick-up sequence finish, since the tweezers enter DropObject only after it and the
    // next hold would otherwise end at once.
    Run(SEQUENCE);
    HoldUntilModeLeaves(EUseType::DropObject, ScreenOf(tray->transform.Position()));
    Release();
    // Covers the drop sequence and then the flight back to the ready spot, so that the next object
    // can be grabbed right away. After the last object there is no flight back and the extra
    // frames just pass.
    Run(SEQUENCE + FLY_IN);
  }
  int Count(const std::string& line) const {
    return static_cast<int>(std::count(journal.begin(), journal.end(), line));
  }

  static inline const Vec3 TRAY{1.6f, 1.0f, 0.2f};
  World world;
  Camera* camera = nullptr;
  TweezersController* tweezers = nullptr;
  Orvanta::WasteTray* tray = nullptr;
  std::vector<std::string> journal;
  Vec2 finger{0.0f};
};

TEST_F(TweezersControllerTest, EachInitFliesToItsReadySpotAndTakesItsModeOnlyOnArrival) {
  struct Case {
    const char* name;
    std::function<void()> init;
    Vec3 ready;
    EUseType arrived;
  };
  // The initialisers are lambdas, so nothing is started, and the worm is not created, until the
  // loop reaches that case.
  const Case cases[] = {
      {"removal", [this] { tweezers->Init(EUseType::RemoveObject, false, ListOf({})); }, TweezersController::READY_SPOT,
       EUseType::RemoveObject},
      {"baby", [this] { tweezers->Init(EUseType::Baby, true, nullptr); }, TweezersController::READY_SPOT,
       EUseType::Baby},
      {"big worm", [this] { tweezers->Init(EUseType::BigWormHold, Removable("Worm", Vec3(0.5f, 0.9f, -1.0f))); },
       TweezersController::WORM_READY_SPOT, EUseType::BigWormHold},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tweezers->GoToStart();
    // 60 frames are 1.2 s, enough to be home again, so each case really has a flight to make and
    // cannot pass because the tweezers are still at the spot of the case before.
    Run(60);
    c.init();
    // Five frames are 0.1 s of a 0.5 s flight, well before arrival.
    Run(5);
    EXPECT_EQ(tweezers->GetUseType(), EUseType::Disable) << "still flying in";
    Run(FLY_IN);
    EXPECT_EQ(tweezers->GetUseType(), c.arrived);
    EXPECT_TRUE(Near(tweezers->transform.Position(), c.ready, 1e-3f));
  }
}

TEST_F(TweezersControllerTest, ATouchIsIgnoredCompletelyWhileTheModeIsDisable) {
  tweezers->Init(EUseType::RemoveObject, false, ListOf({}));
  Press(ScreenOf(Vec3(0.0f, 1.0f, -1.0f)));  // during the fly-in
  // Release lifts at `finger`, so it is set to the pressed point to make the lift belong to the
  // same touch.
  finger = ScreenOf(Vec3(0.0f, 1.0f, -1.0f));
  Release();
  EXPECT_TRUE(journal.empty());
  const Vec3 before = tweezers->transform.Position();
  Run(FLY_IN);
  Press(ScreenOf(Vec3(0.0f, 1.0f, -1.0f)));
  Release();
  EXPECT_EQ(journal, (std::vector<std::string>{"touch begin", "touch ended"}));
  EXPECT_FALSE(Near(before, tweezers->transform.Position(), 1e-3f)) << "steered once ready";
}

TEST_F(TweezersControllerTest, TheRemovalGrabsWhatIsUnderTheTweezersNotWhatIsUnderTheFinger) {
  Transform& under = Removable("UnderTheTweezers", Vec3(0.0f, 0.95f, -1.1f));
  Transform& far = Removable("UnderTheFinger", Vec3(0.45f, 0.95f, -0.9f));
  StartRemoval({&under, &far});
  // Move the 'under' object onto the camera's line through the ready tweezers.
  const Vec3 eye = camera->transform.Position();
  const Vec3 tip = tweezers->transform.Position();
  // Stretching the line from the eye to 1.6 times its length puts the object behind the tweezers,
  // still exactly covered by them. In one frame the tweezers move at most 0.1, which shifts the
  // line by up to 0.16 at that distance, so a radius of 0.2 is still hit.
  under.SetPosition(eye + (tip - eye) * 1.6f);
  under.Owner().GetComponent<SphereCollider>()->SetRadius(0.2f);  // still under them after one frame's step
  // One frame with the finger over the far object: the tweezers barely move, so it is the object
  // under them that is taken.
  Press(ScreenOf(far.Position()));
  // The mode drops to Disable as soon as the grab starts, while the held object is already known.
  EXPECT_EQ(tweezers->GetUseType(), EUseType::Disable);
  EXPECT_EQ(tweezers->HoldingObject(), &under);
}

TEST_F(TweezersControllerTest, NoGrabAndNoTouchWhileAGrabSequenceRuns) {
  Transform& first = Removable("First", Vec3(0.0f, 0.95f, -1.1f));
  Transform& second = Removable("Second", Vec3(0.3f, 0.95f, -1.0f));
  StartRemoval({&first, &second});
  HoldUntilModeLeaves(EUseType::RemoveObject, FingerFor(PlanePointOver(first.Position())));
  ASSERT_EQ(tweezers->HoldingObject(), &first);
  // The press that led to the grab has logged its own touch, so the journal is emptied to leave
  // only what happens during the sequence.
  journal.clear();
  // The finger moves over the second object and lifts and presses again mid-sequence.
  world.input.PushMouseMove(FingerFor(PlanePointOver(second.Position())));
  Run(10);
  finger = FingerFor(PlanePointOver(second.Position()));
  Release();
  Press(finger);
  // Two runs of ten frames plus one each for the lift and the press make 22 frames, well inside
  // the 50 the sequence takes, so the journal is checked while it is still running.
  Run(10);
  EXPECT_TRUE(journal.empty());
  Release();
  Run(SEQUENCE);
  EXPECT_EQ(tweezers->HoldingObject(), &first);
  EXPECT_EQ(first.Parent(), &tweezers->transform);
  EXPECT_EQ(second.Parent(), nullptr);
  EXPECT_EQ(tweezers->GetUseType(), EUseType::DropObject);
}

TEST_F(TweezersControllerTest, EachDropLaysTheObjectInASlotAndOnlyTheLastRaisesRemoveCompleteOnce) {
  Transform& first = Removable("First", Vec3(0.0f, 0.95f, -1.1f));
  Transform& second = Removable("Second", Vec3(0.3f, 0.95f, -1.0f));
  StartRemoval({&first, &second});
  // This is the shared list itself, not a copy, so its size shows each drop as it happens.
  const auto list = tweezers->RemovableObjects();

  RemoveOne(first);
  EXPECT_EQ(Count("remove complete"), 0);
  ASSERT_NE(first.Parent(), nullptr);
  EXPECT_TRUE(first.IsChildOf(tray->transform)) << "in a slot of the tray";
  // With its collider off, an object lying in the tray can't be picked up again by a later search.
  EXPECT_FALSE(first.Owner().GetComponent<SphereCollider>()->Enabled());
  EXPECT_EQ(list->size(), 1u) << "the shared list lost the dropped object";
  EXPECT_EQ(tweezers->GetUseType(), EUseType::RemoveObject) << "back at the ready spot for the next";

  RemoveOne(second);
  EXPECT_EQ(Count("remove complete"), 1);
  EXPECT_TRUE(list->empty());
  EXPECT_EQ(tweezers->GetUseType(), EUseType::Disable) << "the jaws stay closed; the stage sends them home";
  // Two more seconds, in which a second completion event would show up.
  Run(100);
  EXPECT_EQ(Count("remove complete"), 1);
}

TEST_F(TweezersControllerTest, AFullTrayTakesNothingAndTheTweezersKeepTheirObject) {
  // Giving each slot a child makes it count as occupied, so no free slot is left for the drop.
  for (const engine::Ref<Transform>& slot : tray->dropPoints) world.CreateObject("Full", &slot->Owner());
  Transform& object = Removable("Object", Vec3(0.0f, 0.95f, -1.1f));
  StartRemoval({&object});
  HoldUntilModeLeaves(EUseType::RemoveObject, FingerFor(PlanePointOver(object.Position())));
  Release();
  Run(SEQUENCE);
  // Here the mode is expected to stay, so the hold would use up its whole limit; 30 frames keep
  // that short.
  HoldUntilModeLeaves(EUseType::DropObject, ScreenOf(tray->transform.Position()), 30);
  EXPECT_EQ(tweezers->GetUseType(), EUseType::DropObject);
  EXPECT_EQ(object.Parent(), &tweezers->transform);
  EXPECT_EQ(Count("remove complete"), 0);
}

TEST_F(TweezersControllerTest, APlacementSpotIsTakenOnlyOnceAndGivesItsRotation) {
  Transform& a = Removable("A", Vec3(0.55f, 1.0f, -1.6f), 0);
  Transform& b = Removable("B", Vec3(0.7f, 1.0f, -1.6f), 0);
  Transform& spotA = Spot("SpotA", Vec3(0.0f, 0.9f, -1.1f), Vec3(0.0f, 30.0f, 0.0f));
  Transform& spotB = Spot("SpotB", Vec3(-0.3f, 0.9f, -1.0f));
  const auto spots = ListOf({&spotA, &spotB});

  tweezers->Init(EUseType::PlaceObjectGet, a, spots);
  EXPECT_EQ(tweezers->GetUseType(), EUseType::Disable);
  // One flight to the object and one pick-up sequence, after which the object hangs on the
  // tweezers and the search for a spot begins.
  Run(FLY_IN + SEQUENCE);
  ASSERT_EQ(tweezers->GetUseType(), EUseType::PlaceObjectDrop);
  EXPECT_EQ(a.Parent(), &tweezers->transform);
  // Spots are approached from straight above, with the spot's x and z at the tweezers' height, not
  // along the camera's line as in a removal.
  const Vec3 overA(spotA.Position().x, tweezers->transform.Position().y, spotA.Position().z);
  HoldUntilModeLeaves(EUseType::PlaceObjectDrop, FingerFor(overA));
  Release();
  Run(SEQUENCE);
  EXPECT_EQ(Count("placement complete"), 1);
  EXPECT_EQ(a.Parent(), &spotA);
  // A quaternion and its negative are the same rotation, hence the absolute value. The dot product
  // is the cosine of half the angle between the two: an object left unturned would give cos 15°,
  // about 0.966, against the spot's 30°, while the tolerance allows only about 1.6°.
  EXPECT_NEAR(std::abs(glm::dot(a.Rotation(), spotA.Rotation())), 1.0f, 1e-4f);
  ASSERT_EQ(spots->size(), 1u);
  EXPECT_EQ((*spots)[0].Get(), &spotB);

  // The next object, steered over the used spot, is not set there; over the free one it is.
  tweezers->Init(EUseType::PlaceObjectGet, b);
  Run(FLY_IN + SEQUENCE);
  ASSERT_EQ(tweezers->GetUseType(), EUseType::PlaceObjectDrop);
  HoldUntilModeLeaves(EUseType::PlaceObjectDrop, FingerFor(Vec3(overA.x, tweezers->transform.Position().y, overA.z)),
                      80);
  EXPECT_EQ(tweezers->GetUseType(), EUseType::PlaceObjectDrop) << "a used spot is not offered again";
  Release();
  const Vec3 overB(spotB.Position().x, tweezers->transform.Position().y, spotB.Position().z);
  HoldUntilModeLeaves(EUseType::PlaceObjectDrop, FingerFor(overB));
  Release();
  Run(SEQUENCE);
  EXPECT_EQ(b.Parent(), &spotB);
  EXPECT_TRUE(spots->empty());
  EXPECT_EQ(Count("placement complete"), 2);

  tweezers->GoToStart();
  Run(50);
  EXPECT_TRUE(Near(tweezers->transform.Position(), TRAY, 1e-3f));
}

TEST_F(TweezersControllerTest, ABabyWithACordIsHeldInPlaceAndOnlyReportsTheHold) {
  Transform& baby = Removable("Baby", Vec3(0.0f, 0.7f, -1.5f), Orvanta::Constants::BABY_LAYER);
  tweezers->Init(EUseType::Baby, true, nullptr);
  Run(FLY_IN);
  // The baby is put straight below the tweezers, because this mode searches down from the tip and
  // not along the camera's line.
  baby.SetPosition(Vec3(tweezers->transform.Position().x, 0.7f, tweezers->transform.Position().z));
  // Aiming at the tweezers' own position less the finger offset steers them to where they already
  // are, so they stay above the baby during the press.
  Press(ScreenOf(tweezers->transform.Position() - tweezers->fingerOffset));
  Release();
  Run(SEQUENCE);
  EXPECT_EQ(Count("hold baby"), 1);
  // A null parent shows that the baby was never attached to the tweezers, unlike an object that is
  // carried off.
  EXPECT_EQ(baby.Parent(), nullptr);
  EXPECT_EQ(tweezers->GetUseType(), EUseType::Disable);
}

// The stages over the same table: a patient carrying a removal (with or without a placement
// phase) or a placement stage, started as the level flow starts them, and a journal of the stage
// events.
class GraspingStageTest : public TweezersControllerTest {
 protected:
  void SetUp() override {
    // The base set-up comes first, because it builds the world in which the patient is created.
    TweezersControllerTest::SetUp();
    // Links an operation type to its stage class in a static table, which is why TearDown has to
    // clear it again.
    Orvanta::Fruit::RegisterOperation<Orvanta::RemoveObject>(Orvanta::EOperationType::RemoveObject);
    Orvanta::Fruit::RegisterOperation<Orvanta::PlaceObject>(Orvanta::EOperationType::PlaceObject);
    Orvanta::LevelManager::OnOperationComplete.Add(
        [this](Orvanta::EOperationType t) { journal.push_back("complete " + ToString(t)); });
    Orvanta::LevelManager::OnOperationStart.Add(
        [this](Orvanta::EOperationType t) { journal.push_back("start " + ToString(t)); });
    NewPatient();
  }
  // The patient starts inactive so that a test can add its stage and fill in the fields before
  // Begin switches it on. Calling this again points the fixture at a new patient and leaves the
  // earlier one in the world.
  void NewPatient() {
    patient = &world.CreateObject("Patient");
    patient->SetActive(false);
    fruit = &patient->AddComponent<Orvanta::Fruit>();
  }
  void TearDown() override {
    Orvanta::Fruit::ClearOperationTable();
    TweezersControllerTest::TearDown();
  }
  // Returns the stage already on the patient, or adds it on first use, so repeated calls don't
  // stack up components.
  template <class TStage>
  TStage& Stage() {
    return patient->GetComponent<TStage>() ? *patient->GetComponent<TStage>() : patient->AddComponent<TStage>();
  }
  // The level starts with this stage first.
  void Begin(Orvanta::EOperationType kind) {
    // The order follows the level flow: the patient wakes with its stage filled in, the fruit
    // receives the list of stages, and only then is the level start raised. The run afterwards
    // brings the tweezers to their ready spot.
    patient->SetActive(true);
    stages = {kind};
    fruit->Init(stages);
    Orvanta::LevelManager::OnLevelStartEvent.Raise();
    Run(FLY_IN);
  }
  // Expects the tweezers to have just flown in to fetch an object, and ends in that same state, so
  // calls can follow one another. The list must not be empty. A failed ASSERT leaves only this
  // helper, and the calling test goes on.
  void PlaceOnFirstFreeSpot(const TweezersController::SharedList& spots) {
    Run(SEQUENCE);
    ASSERT_EQ(tweezers->GetUseType(), EUseType::PlaceObjectDrop);
    // The position is copied before the hold, because the spot is taken off the list once it is
    // used.
    const Vec3 p = (*spots)[0]->Position();
    HoldUntilModeLeaves(EUseType::PlaceObjectDrop, FingerFor(Vec3(p.x, tweezers->transform.Position().y, p.z)));
    Release();
    Run(SEQUENCE + FLY_IN);
  }

  SceneObject* patient = nullptr;
  Orvanta::Fruit* fruit = nullptr;
  std::vector<Orvanta::EOperationType> stages;
};

TEST_F(GraspingStageTest, TheRemovalCompletesOnceWhenTheLastObjectLiesInTheTray) {
  Orvanta::RemoveObject& removal = Stage<Orvanta::RemoveObject>();
  Transform& first = Removable("First", Vec3(0.0f, 0.95f, -1.1f));
  Transform& second = Removable("Second", Vec3(0.3f, 0.95f, -1.0f));
  removal.removableObjects = ListOf({&first, &second});
  Begin(Orvanta::EOperationType::RemoveObject);
  ASSERT_EQ(tweezers->GetUseType(), EUseType::RemoveObject);
  RemoveOne(first);
  EXPECT_EQ(Count("complete RemoveObject"), 0);
  RemoveOne(second);
  EXPECT_EQ(Count("complete RemoveObject"), 1);
  EXPECT_EQ(Count("start RemoveObject"), 1);
  Run(100);
  EXPECT_EQ(Count("complete RemoveObject"), 1);
  EXPECT_TRUE(Near(tweezers->transform.Position(), TRAY, 1e-3f)) << "sent home";
}

// Fresh tweezers hold an empty list, as they do after any finished removal: a removal that finds its
// objects under the tip must still hand its own list over and end only with the last drop.
TEST_F(GraspingStageTest, EitherWayOfFindingTheObjectsTheRemovalEndsOnlyWithTheLastDrop) {
  struct Case {
    const char* name;
    EUseType useType;
    int layer;  // where the tweezers look for the objects
  };
  const Case cases[] = {
      {"under the tweezers as the camera sees it", EUseType::RemoveObject, Orvanta::Constants::REMOVABLE_LAYER},
      {"straight under the tip", EUseType::Baby, Orvanta::Constants::BABY_LAYER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both cases share one world and one journal, so the events of the first are cleared, or its
    // completion would be counted in the second.
    journal.clear();
    NewPatient();
    Orvanta::RemoveObject& removal = Stage<Orvanta::RemoveObject>();
    Transform& first = Removable(std::string("First ") + c.name, Vec3(0.0f, 0.95f, -1.1f));
    Transform& second = Removable(std::string("Second ") + c.name, Vec3(0.3f, 0.95f, -1.0f));
    removal.useType = c.useType;
    removal.removableObjects = ListOf({&first, &second});
    Begin(Orvanta::EOperationType::RemoveObject);
    ASSERT_EQ(tweezers->GetUseType(), c.useType);
    // Both objects were created on the removable layer, so in the second case this shows that the
    // stage itself moved them to the layer its mode searches.
    EXPECT_EQ(first.Owner().layer, c.layer);
    // Compares the shared pointers, not the contents: a copy with the same objects would fail,
    // since drops would then not shorten the stage's list.
    EXPECT_EQ(tweezers->RemovableObjects(), removal.removableObjects) << "the stage's own list";
    for (Transform* object : {&first, &second}) {
      EXPECT_EQ(Count("complete RemoveObject"), 0) << "before " << object->Owner().name;
      ASSERT_EQ(tweezers->GetUseType(), c.useType) << "back to its way of finding the next";
      // The finger is aimed to suit the search: straight above the object when looking down from
      // the tip, on the camera's line otherwise.
      const Vec3 goal = c.useType == EUseType::Baby
                            ? Vec3(object->Position().x, tweezers->transform.Position().y, object->Position().z)
                            : PlanePointOver(object->Position());
      HoldUntilModeLeaves(c.useType, FingerFor(goal));
      Release();
      ASSERT_EQ(tweezers->HoldingObject(), object);
      Run(SEQUENCE);
      HoldUntilModeLeaves(EUseType::DropObject, ScreenOf(tray->transform.Position()));
      Release();
      Run(SEQUENCE + FLY_IN);
      EXPECT_TRUE(object->IsChildOf(tray->transform));
    }
    EXPECT_EQ(Count("complete RemoveObject"), 1);
    Run(100);
    EXPECT_EQ(Count("complete RemoveObject"), 1);
  }
}

TEST_F(GraspingStageTest, ARemovalWithAPlacementPhaseCompletesOnlyAfterTheLastSetDown) {
  Orvanta::RemoveObject& removal = Stage<Orvanta::RemoveObject>();
  Transform& pit = Removable("Pit", Vec3(0.0f, 0.95f, -1.1f));
  // The seed is on layer 0, so the removal search does not take it for another object to remove.
  Transform& seed = Removable("Seed", Vec3(0.5f, 0.9f, -1.0f), 0);
  Transform& spot = Spot("Spot", Vec3(0.0f, 0.9f, -1.1f));
  removal.removableObjects = ListOf({&pit});
  removal.placementObject = {seed};
  removal.placementPosition = ListOf({&spot});
  Begin(Orvanta::EOperationType::RemoveObject);
  EXPECT_TRUE(seed.IsChildOf(tray->transform)) << "waits in the tray before the tweezers arrive";
  RemoveOne(pit);
  EXPECT_EQ(Count("complete RemoveObject"), 0) << "the placement phase follows the last removal";
  PlaceOnFirstFreeSpot(removal.placementPosition);
  EXPECT_EQ(seed.Parent(), &spot);
  EXPECT_EQ(Count("complete RemoveObject"), 1);
}

TEST_F(GraspingStageTest, ThePlacementStageFetchesEachObjectFromTheTrayAndCompletesAfterTheLast) {
  Orvanta::PlaceObject& placement = Stage<Orvanta::PlaceObject>();
  Transform& a = Removable("A", Vec3(0.5f, 0.9f, -1.0f), 0);
  Transform& b = Removable("B", Vec3(0.6f, 0.9f, -1.0f), 0);
  Transform& spotA = Spot("SpotA", Vec3(0.0f, 0.9f, -1.1f));
  Transform& spotB = Spot("SpotB", Vec3(-0.3f, 0.9f, -1.0f));
  placement.placementObject = {a, b};
  placement.placementPosition = ListOf({&spotA, &spotB});
  Begin(Orvanta::EOperationType::PlaceObject);
  EXPECT_TRUE(placement.IsSet());
  EXPECT_TRUE(b.IsChildOf(tray->transform));
  // Each call reads the first entry of the list. The first call uses SpotA, which is then removed,
  // so the second finds SpotB in front; the parents checked below also show that the objects are
  // fetched in list order.
  PlaceOnFirstFreeSpot(placement.placementPosition);
  EXPECT_EQ(Count("complete PlaceObject"), 0);
  PlaceOnFirstFreeSpot(placement.placementPosition);
  EXPECT_EQ(a.Parent(), &spotA);
  EXPECT_EQ(b.Parent(), &spotB);
  EXPECT_EQ(Count("complete PlaceObject"), 1);
}

TEST_F(GraspingStageTest, AStageWithNothingToDoGivesWayRightAfterItsStart) {
  Stage<Orvanta::RemoveObject>();
  Begin(Orvanta::EOperationType::RemoveObject);
  // Comparing the whole journal checks the order as well as the count, and also that the tweezers
  // raised no event of their own.
  EXPECT_EQ(journal, (std::vector<std::string>{"start RemoveObject", "complete RemoveObject"}));
}

}  // namespace
