#pragma once
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/resources/JsonReader.h"

// What the face and arm tests share: the animator controllers, a readable parameter journal and a
// mouth mesh.
namespace CharacterRig {

// The project's controller "animations/<name>" when the file exists, else null.
inline std::shared_ptr<const engine::AnimatorController> LoadAsset(const std::string& name) {
  const std::filesystem::path path =
      std::filesystem::path(ORCHARD_SOURCE_DIR) / "assets" / "animations" / (name + ".json");
  if (!std::filesystem::exists(path)) return nullptr;
  std::ifstream in(path);
  return engine::AnimatorController::FromJson(engine::JsonReader(nlohmann::json::parse(in), path.string()));
}

// The face's parameters as the game names them, in one state without a clip.
inline std::shared_ptr<const engine::AnimatorController> BuiltFaceController() {
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->AddParameter("ChangeState", engine::EAnimatorParameterKind::Trigger);
  for (const char* name : {"Idle", "Fear", "Pain", "Unconscious", "Sleeping", "Angry", "Reckless", "Fever", "Tearful",
                           "Scream", "Relaxed", "HearthEye"}) {
    controller->AddParameter(name, engine::EAnimatorParameterKind::Trigger);
    controller->AddParameter(std::string(name) + "Number", engine::EAnimatorParameterKind::Float);
  }
  controller->AddState("Face");
  return controller;
}

inline std::shared_ptr<const engine::AnimatorController> BuiltArmController() {
  auto controller = std::make_shared<engine::AnimatorController>();
  for (const char* name : {"Idle", "Dance", "Fear"}) {
    controller->AddParameter(name, engine::EAnimatorParameterKind::Trigger);
    controller->AddParameter(std::string(name) + "Number", engine::EAnimatorParameterKind::Float);
  }
  controller->AddState("Arm");
  return controller;
}

inline std::shared_ptr<const engine::AnimatorController> FaceController() {
  static const std::shared_ptr<const engine::AnimatorController> controller = [] {
    auto asset = LoadAsset("face");
    return asset ? asset : BuiltFaceController();
  }();
  return controller;
}

inline std::shared_ptr<const engine::AnimatorController> ArmController() {
  static const std::shared_ptr<const engine::AnimatorController> controller = [] {
    auto asset = LoadAsset("arms");
    return asset ? asset : BuiltArmController();
  }();
  return controller;
}

// The animator's parameter journal as lines: "trigger ChangeState=1", "float IdleNumber=2".
inline std::vector<std::string> Writes(const engine::Animator& animator) {
  static constexpr const char* KINDS[] = {"float", "int", "bool", "trigger"};
  std::vector<std::string> lines;
  for (const engine::AnimatorParameterWrite& w : animator.ParameterLog()) {
    std::string value = std::to_string(w.value);
    value.erase(value.find_last_not_of('0') + 1);
    if (value.back() == '.') value.pop_back();
    lines.push_back(std::string(KINDS[static_cast<int>(w.kind)]) + " " + w.name + "=" + value);
  }
  return lines;
}

// One triangle with a mouth's blend shapes in the patient builder's order: the expressions' shapes
// 0..2, then those of the face animations.
inline std::shared_ptr<engine::Mesh> MouthMesh() {
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->positions = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
  mesh->normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
  mesh->indices = {0, 1, 2};
  float lift = 0.05f;
  for (const char* name : {"Sad", "Happy", "Surprised", "Wide", "Wavy", "Small"}) {
    const std::vector<engine::Vec3> delta = {{0, lift, 0}, {0, 0, 0}, {0, 0, 0}};
    mesh->AddBlendShape(name, delta);
    lift += 0.05f;
  }
  mesh->RecalculateBounds();
  return mesh;
}

// Adds below `root` every object the controller's clips animate and a mouth mesh wherever they
// animate blend shapes, so that the clips bind without warnings.
inline void FurnishAnimatedTree(engine::SceneObject& root, const engine::AnimatorController& controller) {
  for (const engine::AnimatorState& state : controller.States()) {
    if (!state.clip) continue;
    for (const engine::AnimationTrack& track : state.clip->tracks) {
      engine::SceneObject* object = &root;
      for (size_t begin = 0; begin < track.path.size();) {
        const size_t end = std::min(track.path.find('/', begin), track.path.size());
        const std::string name = track.path.substr(begin, end - begin);
        engine::SceneObject* child = object->FindChild(name);
        object = child ? child : &root.GetWorld().CreateObject(name, object);
        begin = end + 1;
      }
      if (track.property == engine::EAnimatedProperty::BlendShape &&
          !object->GetComponent<engine::SkinnedMeshRenderer>())
        object->AddComponent<engine::SkinnedMeshRenderer>().SetSharedMesh(MouthMesh());
    }
  }
}

}  // namespace CharacterRig
