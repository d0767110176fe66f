/*
 * Reads the patient files, checks their stages on several threads, and registers one prefab
 * builder per patient. ReadPatients gives the templates, RegisterPrefabs copies what a build needs
 * into a lambda, and BuildPatient runs later, when that prefab is made. The checks hold references
 * into the template list, so they are queued only after the list has stopped growing. A fault in
 * reading or checking leaves ReadPatients as an exception, while a stage kind without a binder
 * only costs the built patient that operation.
 */
#include "content/game/PatientFactory.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "content/operations/OperationBinders.h"
#include "content/operations/StageSurface.h"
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
  // A patient may come without a face; it then gets no expression handler but still gets its arms
  // and mouth.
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
  // The null checks from here on are needed because transform is read through the pointer; the
  // parts above are handed over as they are.
  if (parts.model) mouth.skinnedMeshesRoot = parts.model->transform;
  if (parts.leftPupil) mouth.leftBlack = parts.leftPupil->transform;
  if (parts.rightPupil) mouth.rightBlack = parts.rightPupil->transform;
  if (parts.leftWhite) mouth.leftWhite = parts.leftWhite->transform;
  if (parts.rightWhite) mouth.rightWhite = parts.rightWhite->transform;
  for (const MouthExpression& e : parts.faceExpressions) {
    // An expression name that does not parse is left out without a message, and the rest of the
    // list still goes in.
    const auto kind = Orvanta::FruitFace::ParseExpression(e.expression);
    if (kind) mouth.faceExpressions.push_back({*kind, e.mouthId, e.mouthValue, e.mouthInsideId, e.mouthInsideValue});
  }
}

using PatientTemplate = PatientFactory::PatientTemplate;

// The stage checks lay props on a skin made from the patient file, the dearest part of start-up.
// A few workers share them out (each skin in the making is a few megabytes); the first fault in
// file order is the one that stops start-up.
constexpr unsigned CHECK_WORKERS = 4;

// Runs all the checks even when one fails, then throws the fault with the lowest index, so the
// outcome does not depend on thread timing.
void RunChecks(const std::vector<std::function<void()>>& checks) {
  // One slot per check: each index is taken by one worker, so the slots need no lock.
  std::vector<std::exception_ptr> faults(checks.size());
  std::atomic<size_t> next = 0;
  const auto work = [&] {
    // The atomic increment hands out the next index. An exception must not leave a helper thread,
    // as that would end the program, so it is stored instead.
    for (size_t i = next++; i < checks.size(); i = next++) {
      try {
        checks[i]();
      } catch (...) {
        faults[i] = std::current_exception();
      }
    }
  };
  {
    // hardware_concurrency may return 0, which the clamp raises to 1. The calling thread is a
    // worker too: with 8 cores the count is 4, so three helpers start.
    const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, CHECK_WORKERS);
    std::vector<std::jthread> helpers;
    // The helpers join when this block closes. The faults may be read only after that.
    for (unsigned w = 1; w < workers; ++w) helpers.emplace_back(work);
    work();
  }
  for (const std::exception_ptr& fault : faults)
    if (fault) std::rethrow_exception(fault);
}

// Each stage of the patient checked against the patient's data, in file order.
void AddChecks(const PatientTemplate& patient, std::vector<std::function<void()>>& checks) {
  // The lambda keeps a reference to the patient, so the template must neither move nor die before
  // the checks have run.
  for (const Orvanta::EOperationType kind : patient.kinds)
    checks.emplace_back([&patient, kind] { OperationBinders::CheckPatient(kind, patient.descriptor, patient.file); });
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
    // A kind without a binder is logged and skipped; the patient is still built with its other
    // operations.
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

PatientFactory::PatientTemplates PatientFactory::ReadPatients() {
  PatientTemplates patients;
  // Held until the function returns, so it outlives the checks on both the normal and the failing
  // path.
  const StageSurface::SharedSkins skins;
  std::vector<std::function<void()>> checks;
  try {
    for (const auto& [name, reader] : engine::Resources::ReadAll("Fruits")) {
      PatientTemplate& patient =
          patients.emplace_back(PatientTemplate{name, reader.File(), PatientDescriptor::FromJson(reader)});
      // The descriptor has checked the stage kinds and the sound cue against their names.
      for (const std::string& op : patient.descriptor.operations)
        patient.kinds.push_back(*Orvanta::ParseOperationType(op));
    }
  } catch (...) {
    // The patients read before the failing file are still checked. If one has a fault, RunChecks
    // throws it in place of the reading fault; otherwise the bare throw passes the reading fault
    // on.
    for (const PatientTemplate& patient : patients) AddChecks(patient, checks);
    RunChecks(checks);  // a fault of an earlier file comes first
    throw;
  }
  for (const PatientTemplate& patient : patients) AddChecks(patient, checks);
  RunChecks(checks);
  return patients;
}

void PatientFactory::RegisterPrefabs(engine::World& world, const PatientTemplates& patients) {
  for (const PatientTemplate& patient : patients) {
    const auto sound = Orvanta::ParseAudioType(patient.descriptor.cuttingSound);
    // The lambda owns copies of the descriptor and the kinds, so the templates may be gone by the
    // time it runs, as with the temporary list in the overload below. It reads the sound without a
    // test and relies on the cue having parsed.
    world.RegisterPrefab(
        "Fruits/" + patient.name,
        [descriptor = patient.descriptor, kinds = patient.kinds, sound](engine::World& w) -> engine::SceneObject& {
          return BuildPatient(w, descriptor, kinds, *sound);
        });
  }
}

void PatientFactory::RegisterPrefabs(engine::World& world) { RegisterPrefabs(world, ReadPatients()); }

}  // namespace content
