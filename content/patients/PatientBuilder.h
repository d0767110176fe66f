#pragma once
#include <string>

#include "content/patients/PatientDescriptor.h"
#include "content/patients/PatientParts.h"
#include "engine/core/World.h"

namespace content {

// Builds a patient's visual tree from its descriptor `fruits/<Name>.json` (see PatientDescriptor
// for the format). The game's components (the patient, its operations, its face) are attached to
// this tree afterwards; the builder only offers the parts.
//
// The root, named after the patient, stands where the body touches the ground (its lowest point).
// Children, by path from the root:
//   Model                         the root of every visible mesh (scaled up when a level is won)
//   Model/Body                    SkinnedMeshRenderer on layer BODY_LAYER with a MeshCollider of its
//                                 base shape; blend shape i opens cut i
//   Model/Parts/<name>            the descriptor's extra parts (calyx, stalk, leaf...)
//   Model/Face                    the face Animator (animations/face.json); see FaceBuilder for
//                                 everything below it: EyeL, EyeR, BrowL, BrowR, Mouth, Mouth/Inside...
//   Model/ArmL, Model/ArmR        arm Animators (animations/arms.json); see ArmBuilder
//   Model/Cuts/Cut<i>             Start, End (on the skin) and GuideLine (a MeshRenderer) of cut i
//   Model/Wounds/Wound<i>         Start, End and Thread (a SkinnedMeshRenderer) of wound i
// "L" is the patient's own left, on +x; the face looks towards -z.
class PatientBuilder {
 public:
  static constexpr int BODY_LAYER = 17;
  static constexpr const char* MODEL = "Model";
  static constexpr const char* BODY = "Model/Body";
  static constexpr const char* PARTS = "Model/Parts";
  static constexpr const char* FACE = "Model/Face";
  static constexpr const char* LEFT_EYE = "Model/Face/EyeL/Open";
  static constexpr const char* RIGHT_EYE = "Model/Face/EyeR/Open";
  static constexpr const char* MOUTH = "Model/Face/Mouth";
  static constexpr const char* MOUTH_INSIDE = "Model/Face/Mouth/Inside";
  static constexpr const char* LEFT_ARM = "Model/ArmL";
  static constexpr const char* RIGHT_ARM = "Model/ArmR";
  static constexpr const char* CUTS = "Model/Cuts";
  static constexpr const char* WOUNDS = "Model/Wounds";
  static constexpr const char* FACE_CONTROLLER = "animations/face";
  static constexpr const char* ARM_CONTROLLER = "animations/arms";

  // Reads "Fruits/<name>"; throws engine::ContentError naming the file and the field.
  static PatientDescriptor Load(const std::string& name);
  static PatientParts Build(engine::World& world, const std::string& name, engine::SceneObject* parent = nullptr);
  static PatientParts Build(engine::World& world, const PatientDescriptor& descriptor,
                            engine::SceneObject* parent = nullptr);
  // One prefab per descriptor in the fruits folder, named "Fruits/<Name>".
  static void RegisterPrefabs(engine::World& world);
};

}  // namespace content
