/*
 * Builds small patients whose faces and arms are driven by the game's own handlers, and registers
 * them as prefabs. BuildCharacterPatient assembles the tree under a hidden root: first the Fruit
 * that raises the requests, then the face with its meshes and handlers, then the arms and last the
 * optional glasses. The face's and the arms' handlers listen to the same Fruit, so one patient
 * drives both. The registered factories build a new tree at each call and share only the
 * controllers.
 */
#include "tests/game/character/CharacterPatients.h"

#include "engine/animation/Animator.h"
#include "engine/render/Renderer.h"
#include "game/character/ArmHandler.h"
#include "game/character/FaceExpressionHandler.h"
#include "game/level/Fruit.h"
#include "tests/game/character/CharacterRig.h"
#include "tests/game/level/TestTapOperation.h"

using namespace Orvanta;

namespace {

engine::SceneObject& Child(engine::SceneObject& parent, const std::string& name) {
  return parent.GetWorld().CreateObject(name, &parent);
}

// Returns the "Open" object rather than the eye, because that is what the handler hides: ball,
// white and pupil vanish with it while the eye object itself stays active.
engine::SceneObject& Eye(engine::SceneObject& face, const std::string& name) {
  engine::SceneObject& open = Child(Child(face, name), "Open");
  Child(Child(Child(open, "Ball"), "White"), "Pupil");
  return open;
}

engine::SkinnedMeshRenderer& Mouth(engine::SceneObject& object) {
  engine::SkinnedMeshRenderer& mesh = object.AddComponent<engine::SkinnedMeshRenderer>();
  mesh.SetSharedMesh(CharacterRig::MouthMesh());
  return mesh;
}

engine::Animator& Arm(engine::SceneObject& model, const std::string& name) {
  engine::SceneObject& arm = Child(model, name);
  // The tree is filled before the animator gets its controller, so the clips find their objects
  // whenever they bind.
  CharacterRig::FurnishAnimatedTree(arm, *CharacterRig::ArmController());
  engine::Animator& animator = arm.AddComponent<engine::Animator>();
  animator.SetController(CharacterRig::ArmController());
  return animator;
}

}  // namespace

engine::SceneObject& BuildCharacterPatient(engine::World& world, const std::string& name, bool wearsGlasses) {
  engine::SceneObject& root = world.CreateObject(name);
  // Hidden before the first component is added, so that none is enabled until its references below
  // are set.
  root.SetActive(false);
  Fruit& fruit = root.AddComponent<Fruit>();
  root.AddComponent<TestTapOperation>().kind = EOperationType::Slice;
  root.AddComponent<TestTapOperation>().kind = EOperationType::Stitch;

  engine::SceneObject& model = Child(root, "Model");
  engine::SceneObject& face = Child(model, "Face");
  engine::SceneObject& leftEye = Eye(face, "EyeL");
  engine::SceneObject& rightEye = Eye(face, "EyeR");
  engine::SceneObject& mouth = Child(face, "Mouth");
  engine::SkinnedMeshRenderer& mouthMesh = Mouth(mouth);
  engine::SkinnedMeshRenderer& insideMesh = Mouth(Child(mouth, "Inside"));

  // Comes after the eyes and the mouth, since it reuses children it finds by name and adds a mouth
  // mesh only where no renderer exists yet.
  CharacterRig::FurnishAnimatedTree(face, *CharacterRig::FaceController());  // brows, tears, hearts
  face.AddComponent<engine::Animator>().SetController(CharacterRig::FaceController());
  FaceExpressionHandler& expressions = face.AddComponent<FaceExpressionHandler>();
  expressions.leftEye = leftEye;
  expressions.rightEye = rightEye;
  expressions.ListenTo(fruit);

  FruitFace& fruitFace = face.AddComponent<FruitFace>();
  fruitFace.mouthSkinnedMesh = mouthMesh;
  fruitFace.mouthInsideSkinnedMesh = insideMesh;
  fruitFace.skinnedMeshesRoot = model.transform;
  // The search starts at each eye's own "Open" object, which keeps the equally named pupils of the
  // two eyes apart.
  fruitFace.leftBlack = leftEye.FindDeep("Pupil")->transform;
  fruitFace.leftWhite = leftEye.FindDeep("White")->transform;
  fruitFace.rightBlack = rightEye.FindDeep("Pupil")->transform;
  fruitFace.rightWhite = rightEye.FindDeep("White")->transform;
  fruitFace.faceExpressions = {TestExpressions::SAD, TestExpressions::HAPPY, TestExpressions::SURPRISED,
                               TestExpressions::CONFUSED};

  ArmHandler& arms = root.AddComponent<ArmHandler>();
  arms.leftArmAnimator = Arm(model, "ArmL");
  arms.rightArmAnimator = Arm(model, "ArmR");
  arms.ListenTo(fruit);

  if (wearsGlasses) {
    engine::SceneObject& glasses = Child(root, "Glasses");
    glasses.SetActive(false);
    fruit.glasses = glasses;
  }
  return root;
}

void RegisterCharacterPatients(engine::World& world) {
  // The lambda copies the pointer, not the loop variable; the string literal it points to outlives
  // the loop, so the factory can run later.
  for (const char* name : {"TestBerry", "TestPlum"})
    world.RegisterPrefab(std::string("Fruits/") + name, [name](engine::World& w) -> engine::SceneObject& {
      return BuildCharacterPatient(w, name, false);
    });
  world.RegisterPrefab("Fruits/TestGlasses", [](engine::World& w) -> engine::SceneObject& {
    return BuildCharacterPatient(w, "TestGlasses", true);
  });
}
