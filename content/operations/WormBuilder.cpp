/*
 * Builds a worm out of a row of spheres and makes it wriggle by animating those spheres one by
 * one. The clip finds them by path, "Body/Segment0" and so on, so the child names given in Build
 * and the paths in WriggleClip have to change together. SegmentX and SegmentRadius supply both the
 * resting pose and the base of the animated one, which keeps the two in step. One controller with
 * one clip serves all worms, and two parameters named by the Worm component vary its speed and
 * side.
 */
#include "content/operations/WormBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/meshes/MeshFactory.h"
#include "content/meshes/SceneParts.h"
#include "engine/animation/Animator.h"
#include "engine/core/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/operations/grasping/VacuumController.h"
#include "game/operations/grasping/Worm.h"

namespace content {

namespace {

using engine::Vec3;

constexpr float TAU = 6.2831853f;
constexpr float WRIGGLE_SECONDS = 0.9f;
constexpr int WRIGGLE_KEYS = 12;
constexpr float SWAY = 0.011f;      // sideways, at the tail
constexpr float BOB = 0.006f;       // up and down
constexpr float PHASE_STEP = 0.9f;  // radians between neighbouring segments
constexpr float HEAD_TURN = 18.0f;  // degrees the head swings
const engine::Color EYE_WHITE(1.0f, 1.0f, 1.0f, 1.0f), PUPIL(0.08f, 0.06f, 0.1f, 1.0f), CHEEK(1.0f, 0.55f, 0.65f, 1.0f);

// Segment 0, the head, lies at x = 0.085 and segment 5, the tail, at -0.085, with 0.034 between
// neighbours.
float SegmentX(int i) { return WormBuilder::LENGTH * (0.5f - static_cast<float>(i) / (WormBuilder::SEGMENTS - 1)); }
// The square of t keeps the front plump and thins the tail: the last segment has 55% of RADIUS,
// 0.0132. The head is 12% over RADIUS, about 0.0269.
float SegmentRadius(int i) {
  const float t = static_cast<float>(i) / (WormBuilder::SEGMENTS - 1);
  return WormBuilder::RADIUS * (1.0f - 0.45f * t * t) * (i == 0 ? 1.12f : 1.0f);
}
std::string SegmentName(int i) { return "Segment" + std::to_string(i); }

// Keys run from 0 to WRIGGLE_KEYS inclusive, 13 in each track. The last one is a full turn after
// the first and so holds the same pose, which lets the loop close without a jump.
engine::AnimationClip WriggleClip() {
  engine::AnimationClip clip;
  clip.name = "Wriggle";
  clip.length = WRIGGLE_SECONDS;
  clip.wrapMode = engine::EWrapMode::Loop;
  for (int i = 0; i < WormBuilder::SEGMENTS; ++i) {
    engine::AnimationTrack position{"Body/" + SegmentName(i), engine::EAnimatedProperty::LocalPosition, "", {}};
    // The sway grows along the body, from 35% of SWAY at the head to all of it at the tail.
    const float reach = 0.35f + 0.65f * static_cast<float>(i) / (WormBuilder::SEGMENTS - 1);
    for (int k = 0; k <= WRIGGLE_KEYS; ++k) {
      const float t = WRIGGLE_SECONDS * static_cast<float>(k) / WRIGGLE_KEYS;
      // Each segment trails the one before it by PHASE_STEP, about 0.13 of the 0.9 seconds, and
      // this delay is what makes the wave travel towards the tail.
      const float phase = TAU * static_cast<float>(k) / WRIGGLE_KEYS - PHASE_STEP * static_cast<float>(i);
      // Cutting off the lower half of the sine lets a segment lift but not sink below its resting
      // height. That height is 0.6 of its radius, the same as in Build, so the sphere is pressed a
      // little into the skin.
      position.keys.push_back(
          {t, engine::Vec4(SegmentX(i), SegmentRadius(i) * 0.6f + BOB * std::max(0.0f, std::sin(phase)),
                           SWAY * reach * std::sin(phase), 0.0f)});
    }
    clip.tracks.push_back(std::move(position));
  }
  engine::AnimationTrack head{"Body/" + SegmentName(0), engine::EAnimatedProperty::LocalRotation, "", {}};
  for (int k = 0; k <= WRIGGLE_KEYS; ++k) {
    const float t = WRIGGLE_SECONDS * static_cast<float>(k) / WRIGGLE_KEYS;
    // The turn is about y, in degrees. The 1.2 radians make the head turn ahead of its own
    // sideways sway by about 0.17 seconds.
    head.keys.push_back(
        {t, engine::Vec4(0.0f, HEAD_TURN * std::sin(TAU * static_cast<float>(k) / WRIGGLE_KEYS + 1.2f), 0.0f, 0.0f)});
  }
  clip.tracks.push_back(std::move(head));
  return clip;
}

// All sizes and offsets are shares of the head's radius, so the face keeps its proportions if the
// head changes. The face looks along +x.
void AddEyes(engine::SceneObject& head, float radius) {
  for (const float side : {-1.0f, 1.0f}) {
    const Vec3 at(radius * 0.55f, radius * 0.55f, side * radius * 0.45f);
    engine::SceneObject& eye = SceneParts::Child(head, side < 0 ? "LeftEye" : "RightEye", at);
    SceneParts::AddMesh(eye, MeshFactory::Sphere(radius * 0.42f, 14, 8, EYE_WHITE), SceneParts::Toon("WormEye", 0.1f));
    // The offset is from the eye's centre. It puts the pupil's far side about 0.49 radius out,
    // beyond the eye's 0.42, so the pupil shows as a dark cap on the white.
    engine::SceneObject& pupil = SceneParts::Child(eye, "Pupil", Vec3(radius * 0.22f, radius * 0.12f, 0.0f));
    SceneParts::AddMesh(pupil, MeshFactory::Sphere(radius * 0.24f, 12, 6, PUPIL), SceneParts::Toon("WormPupil", 0.3f));
  }
  engine::SceneObject& cheeks = SceneParts::Child(head, "Smile", Vec3(radius * 0.92f, -radius * 0.1f, 0.0f));
  SceneParts::AddMesh(cheeks,
                      MeshFactory::SquashedSphere(Vec3(radius * 0.12f, radius * 0.1f, radius * 0.4f), 12, 6, CHEEK),
                      SceneParts::Toon("WormSmile", 0.1f));
}

}  // namespace

std::shared_ptr<const engine::AnimatorController> WormBuilder::Wriggle() {
  // Built on the first call and handed out again on later ones. As worms share it, anything that
  // differs between them has to go through their Animator's parameters.
  static const std::shared_ptr<const engine::AnimatorController> controller = [] {
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddParameter(Orvanta::OperationTools::Worm::ANIM_SPEED, engine::EAnimatorParameterKind::Float, 1.0f);
    c->AddParameter(Orvanta::OperationTools::Worm::MIRROR, engine::EAnimatorParameterKind::Bool);
    engine::AnimatorState& state = c->AddState("Wriggle", std::make_shared<const engine::AnimationClip>(WriggleClip()));
    state.speedParameter = Orvanta::OperationTools::Worm::ANIM_SPEED;
    state.mirrorParameter = Orvanta::OperationTools::Worm::MIRROR;
    return c;
  }();
  return controller;
}

// Neither direction needs unit length, nor do they have to be at right angles. They must not be
// zero or parallel, because the cross product would then have no direction to normalize.
engine::SceneObject& WormBuilder::Build(engine::SceneObject& parent, const char* name, Vec3 position, Vec3 up,
                                        Vec3 along, engine::Color color) {
  const Vec3 normal = glm::normalize(up);
  // The part of the direction that runs into or out of the skin drops out in this cross product,
  // so the worm lies flat even when the cut climbs along the body.
  const Vec3 forward = glm::normalize(glm::cross(glm::normalize(along), normal));  // local +z
  engine::SceneObject& worm = SceneParts::Child(parent, name, position, engine::LookRotation(forward, normal));
  worm.tag = Orvanta::OperationTools::VacuumController::VACUUM_TAG;
  engine::SceneObject& body = SceneParts::Child(worm, "Body");
  // Less red and blue and slightly more green: the default (0.55, 0.9, 0.3) gives stripes of
  // (0.44, 0.945, 0.18). The cap keeps a full green at 1.
  const engine::Color stripe = engine::Color(color.r * 0.8f, std::min(1.0f, color.g * 1.05f), color.b * 0.6f, 1.0f);
  for (int i = 0; i < SEGMENTS; ++i) {
    const float radius = SegmentRadius(i);
    engine::SceneObject& segment = SceneParts::Child(body, SegmentName(i), Vec3(SegmentX(i), radius * 0.6f, 0.0f));
    SceneParts::AddMesh(segment, MeshFactory::Sphere(radius, 16, 10, i % 2 ? stripe : color),
                        SceneParts::Toon("Worm", 0.2f));
    if (i == 0) AddEyes(segment, radius);
  }
  engine::CapsuleCollider& collider = worm.AddComponent<engine::CapsuleCollider>();
  // Direction 0 is the local x axis, along which the segments lie.
  collider.SetDirection(0);
  collider.SetRadius(RADIUS);
  // LENGTH reaches only from the head's centre to the tail's, so a RADIUS is added at each end for
  // the round caps: 0.17 + 0.048 = 0.218.
  collider.SetHeight(LENGTH + 2.0f * RADIUS);
  collider.SetCenter(Vec3(0.0f, RADIUS * 0.6f, 0.0f));
  worm.AddComponent<engine::Animator>().SetController(Wriggle());
  worm.AddComponent<Orvanta::OperationTools::Worm>();
  return worm;
}

}  // namespace content
