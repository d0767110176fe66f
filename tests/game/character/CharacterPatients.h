#pragma once
#include <string>

#include "engine/core/World.h"
#include "game/character/FruitFace.h"

// Test patients with a real face, registered as the prefabs "Fruits/TestBerry" and "Fruits/TestPlum"
// (in place of the level tests' own) and "Fruits/TestGlasses", which wears glasses. Each
// has the level tests' Slice and Stitch tap operations and the child tree the patient builder
// offers, reduced to what the face and arms drive:
//   Model                  FruitFace's skinnedMeshesRoot
//   Model/Face             Animator (the face controller), FaceExpressionHandler, FruitFace
//   Model/Face/EyeL/Open   the open eyes, with EyeL/Open/Ball/White/Pupil (and the same for EyeR)
//                          and whatever else the face clips animate (brows, tears, hearts)
//   Model/Face/Mouth       SkinnedMeshRenderer: the expressions' blend shapes 0..2, then the animations'
//   Model/Face/Mouth/Inside
//   Model/ArmL, Model/ArmR Animators (the arm controller); ArmHandler on the root
// Built hidden, as patient templates are.
void RegisterCharacterPatients(engine::World& world);
engine::SceneObject& BuildCharacterPatient(engine::World& world, const std::string& name, bool wearsGlasses);

// The test patients' mouth shapes: each expression with weights of its own.
namespace TestExpressions {
using Expression = Orvanta::FruitFace::EFaceExpression;
inline const Orvanta::FruitFace::SFaceExpression SAD{Expression::Sad, 0, 80.0f, 0, 60.0f};
inline const Orvanta::FruitFace::SFaceExpression HAPPY{Expression::Happy, 1, 100.0f, 1, 90.0f};
inline const Orvanta::FruitFace::SFaceExpression SURPRISED{Expression::Surprised, 2, 100.0f, 2, 70.0f};
inline const Orvanta::FruitFace::SFaceExpression CONFUSED{Expression::Confused, 2, 40.0f, 2, 30.0f};
}  // namespace TestExpressions
