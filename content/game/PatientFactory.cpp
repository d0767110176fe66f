#include "content/game/PatientFactory.h"

#include "content/operations/OperationBinders.h"
#include "content/patients/PatientBuilder.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/JsonReader.h"
#include "engine/resources/Resources.h"
#include "game/character/ArmHandler.h"
#include "game/character/FaceExpressionHandler.h"
#include "game/character/FruitFace.h"
#include "game/level/Fruit.h"
#include "game/vocabulary/AudioType.h"

namespace content {

namespace {

// The face, the mouth and the arms answer the operations' calls on the patient.
void AttachCharacter(PatientParts& parts, Orvanta::Fruit& fruit) {
  if (parts.face) {
    auto& face = parts.face->AddComponent<Orvanta::FaceExpressionHandler>();
    face.leftEye = parts.leftEye;
    face.rightEye = parts.rightEye;
    face.ListenTo(fruit);
  }
  auto& arms = parts.root->AddComponent<Orvanta::ArmHandler>();
  arms.leftArmAnimator = parts.leftArmAnimator;
  arms.rightArmAnimator = parts.rightArmAnimator;
  arms.ListenTo(fruit);

  auto& mouth = parts.root->AddComponent<Orvanta::FruitFace>();
  mouth.mouthSkinnedMesh = parts.mouth;
  mouth.mouthInsideSkinnedMesh = parts.mouthInside;
  if (parts.model) mouth.skinnedMeshesRoot = parts.model->transform;
  if (parts.leftPupil) mouth.leftBlack = parts.leftPupil->transform;
  if (parts.rightPupil) mouth.rightBlack = parts.rightPupil->transform;
  if (parts.leftWhite) mouth.leftWhite = parts.leftWhite->transform;
  if (parts.rightWhite) mouth.rightWhite = parts.rightWhite->transform;
  for (const MouthExpression& e : parts.faceExpressions) {
    const auto kind = Orvanta::FruitFace::ParseExpression(e.expression);
    if (kind) mouth.faceExpressions.push_back({*kind, e.mouthId, e.mouthValue, e.mouthInsideId, e.mouthInsideValue});
  }
}

engine::SceneObject& BuildPatient(engine::World& world, const PatientDescriptor& descriptor,
                                  const std::vector<Orvanta::EOperationType>& kinds, Orvanta::AudioType sound) {
  PatientParts parts = PatientBuilder::Build(world, descriptor);
  engine::SceneObject& root = *parts.root;
  const bool wasActive = root.ActiveSelf();
  root.SetActive(false);  // components wake with their fields set
  Orvanta::Fruit& fruit = root.AddComponent<Orvanta::Fruit>();
  fruit.AudioType = sound;
  fruit.fruitSkinnedMesh = parts.bodyRenderer;
  AttachCharacter(parts, fruit);
  for (Orvanta::EOperationType kind : kinds) {
    const OperationBinders::Binder bind = OperationBinders::Find(kind);
    if (!bind) {
      engine::Log::Warning("PatientFactory: no operation is built for " + Orvanta::ToString(kind) + " on " +
                           descriptor.name);
      continue;
    }
    bind(parts);
  }
  root.SetActive(wasActive);
  return root;
}
}  // namespace

void PatientFactory::RegisterPrefabs(engine::World& world) {
  for (const auto& [name, reader] : engine::Resources::ReadAll("Fruits")) {
    const std::string& file = reader.File();
    const PatientDescriptor descriptor = PatientDescriptor::FromJson(reader);
    // The descriptor has checked the stage kinds and the sound cue against their names.
    std::vector<Orvanta::EOperationType> kinds;
    for (const std::string& op : descriptor.operations) {
      kinds.push_back(*Orvanta::ParseOperationType(op));
      OperationBinders::CheckPatient(kinds.back(), descriptor, file);
    }
    const auto sound = Orvanta::ParseAudioType(descriptor.cuttingSound);
    world.RegisterPrefab("Fruits/" + name, [descriptor, kinds, sound](engine::World& w) -> engine::SceneObject& {
      return BuildPatient(w, descriptor, kinds, *sound);
    });
  }
}

}  // namespace content
