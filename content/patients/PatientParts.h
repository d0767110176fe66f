#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "content/patients/PatientDescriptor.h"
#include "engine/animation/Animator.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Renderer.h"

namespace content {

class SurfaceProjector;

// One cut the scalpel makes: blend shape `blendShapeIndex` of the body opens it from 0 to 100.
struct PatientCut {
  int blendShapeIndex = 0;
  engine::Ref<engine::SceneObject> object;  // Model/Cuts/Cut<i>
  engine::Ref<engine::SceneObject> start;   // on the skin where the blade first touches
  engine::Ref<engine::SceneObject> end;
  engine::Ref<engine::MeshRenderer> guideLine;  // a strip along the cut; material floats "_Opacity" and "_fade"
  ECutAxis axis = ECutAxis::X;
  float speedFactor = 1.0f;
};

// One wound to stitch: the body's blend shape `blendShapeIndex` (that of the cut it closes) at 100
// is open, at 0 closed. The thread's blend shape 0 runs from 0 (no thread) to 100 (finished).
struct PatientWound {
  int blendShapeIndex = 0;
  engine::Ref<engine::SceneObject> object;  // Model/Wounds/Wound<i>
  engine::Ref<engine::SceneObject> start;
  engine::Ref<engine::SceneObject> end;
  engine::Ref<engine::SkinnedMeshRenderer> thread;  // material float "_Opacity"
  std::vector<engine::Vec3> path;  // the thread's anchor points on the skin, end to start, in the wound's space
  ECutAxis axis = ECutAxis::X;
  float speedFactor = 1.0f;
};

// What the builder made, for the game's components to use.
struct PatientParts {
  engine::Ref<engine::SceneObject> root;
  engine::Ref<engine::SceneObject> model;  // the root of every visible mesh
  engine::Ref<engine::SceneObject> body;
  engine::Ref<engine::SkinnedMeshRenderer> bodyRenderer;
  engine::Ref<engine::MeshCollider> bodyCollider;

  engine::Ref<engine::SceneObject> face;
  engine::Ref<engine::Animator> faceAnimator;
  engine::Ref<engine::SceneObject> leftEye, rightEye;      // the open eyes, hidden to close them
  engine::Ref<engine::SceneObject> leftWhite, rightWhite;  // eye whites
  engine::Ref<engine::SceneObject> leftPupil, rightPupil;  // pupils
  engine::Ref<engine::SkinnedMeshRenderer> mouth;          // blend shapes 0..2: Sad, Happy, Surprised
  engine::Ref<engine::SkinnedMeshRenderer> mouthInside;    // the same three, for tongue and teeth

  engine::Ref<engine::SceneObject> leftArm, rightArm;
  engine::Ref<engine::Animator> leftArmAnimator, rightArmAnimator;

  std::vector<PatientCut> cuts;
  std::vector<PatientWound> wounds;
  std::vector<MouthExpression> faceExpressions;
  std::shared_ptr<const engine::JsonReader> stageData;  // the descriptor's "stages", for the binders

  // The ray-cast tree over the body's mesh, made once for all the stages that lay props on it
  // (StageSurface::Of), and made again only if the body's mesh changes.
  struct BodySurface {
    std::weak_ptr<const engine::Mesh> mesh;
    std::uint64_t version = 0;
    std::shared_ptr<const SurfaceProjector> skin;
  };
  mutable BodySurface bodySurface;
};

}  // namespace content
