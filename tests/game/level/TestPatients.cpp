/*
 * Builds the hidden patient templates that the level tests instantiate, and fills the table
 * through which a Fruit finds its stages. A patient's root carries the Fruit and two tap
 * operations that differ only in kind, while a child probe listens to the Fruit's face, arm and
 * eye events.
 */
#include "tests/game/level/TestPatients.h"

#include <string>

#include "game/level/Fruit.h"
#include "tests/game/level/FaceProbe.h"
#include "tests/game/level/TestTapOperation.h"

using Orvanta::EOperationType;
using Orvanta::Fruit;

namespace {

engine::SceneObject& BuildPatient(engine::World& world, const std::string& name, bool wearsGlasses) {
  engine::SceneObject& root = world.CreateObject(name);
  // Switched off before the components are added, so that the template is put together while
  // inactive.
  root.SetActive(false);
  Fruit& fruit = root.AddComponent<Fruit>();
  fruit.initialAngle = engine::Vec3(0.0f, 90.0f, 0.0f);
  fruit.positionOffset = engine::Vec3(0.0f, 0.5f, 0.0f);
  // Slice has to stay first: OperationTest takes the first TestTapOperation as its Slice stage.
  root.AddComponent<TestTapOperation>().kind = EOperationType::Slice;
  root.AddComponent<TestTapOperation>().kind = EOperationType::Stitch;

  FaceProbe& face = world.CreateObject("Face", &root).AddComponent<FaceProbe>();
  fruit.onSetFaceAnimation.Add(&face, &FaceProbe::SetAnimation);
  fruit.onSetArmAnimation.Add(&face, &FaceProbe::SetArmAnimation);
  fruit.onOpenEyes.Add(&face, &FaceProbe::OpenEyes);
  fruit.onCloseEyes.Add(&face, &FaceProbe::CloseEyes);
  if (wearsGlasses) {
    engine::SceneObject& glasses = world.CreateObject("Glasses", &root);
    glasses.SetActive(false);
    fruit.glasses = glasses;
  }
  return root;
}

// Both stages share one class, so a lookup by type alone could not tell them apart; the kind
// decides. A patient without that kind gives null.
template <EOperationType Kind>
Orvanta::Operation* FindTapOperation(const engine::SceneObject& object) {
  for (TestTapOperation* operation : object.GetComponents<TestTapOperation>())
    if (operation->kind == Kind) return operation;
  return nullptr;
}

}  // namespace

void RegisterTestPatients(engine::World& world) {
  world.RegisterPrefab("Fruits/TestBerry",
                       [](engine::World& w) -> engine::SceneObject& { return BuildPatient(w, "TestBerry", false); });
  world.RegisterPrefab("Fruits/TestPlum",
                       [](engine::World& w) -> engine::SceneObject& { return BuildPatient(w, "TestPlum", false); });
  world.RegisterPrefab("Fruits/TestSpecs",
                       [](engine::World& w) -> engine::SceneObject& { return BuildPatient(w, "TestSpecs", true); });
}

void RegisterTestOperations() {
  Fruit::RegisterOperation(EOperationType::Slice, &FindTapOperation<EOperationType::Slice>);
  Fruit::RegisterOperation(EOperationType::Stitch, &FindTapOperation<EOperationType::Stitch>);
}
