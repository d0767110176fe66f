/*
 * Builds a worm as a row of separate spheres under one body object, with a face on the first, and
 * animates it by moving each sphere. The position and size helpers turn the look into a shape, and
 * both the built segments and the swaying clips take their heights from the same helper. The clips
 * write whole local positions to segments found by path, so a controller fits only a worm of the
 * same length and the same object names.
 */
#include "content/operations/BigWormBuilder.h"

#include <cmath>
#include <string>

#include "content/meshes/MeshFactory.h"
#include "content/meshes/SceneParts.h"
#include "engine/animation/Animator.h"
#include "game/level/HoldData.h"
#include "game/operations/grasping/BigWormController.h"

namespace content {

namespace {

using engine::Vec3;

constexpr float TAU = 6.2831853f;
// Steps in one wave; each track gets one more key, whose phase is a full turn past the first, so
// the loop closes without a jump.
constexpr int KEYS = 12;
const engine::Color EYE_WHITE(1.0f, 1.0f, 1.0f, 1.0f), PUPIL(0.08f, 0.06f, 0.1f, 1.0f), MOUTH(0.55f, 0.1f, 0.2f, 1.0f);

std::string SegmentName(int i) { return "Segment" + std::to_string(i); }

// The head is at 0 and the tail at minus the full length, so the worm's origin is its head and it
// hangs down its own y axis.
float SegmentY(const BigWormBuilder::Look& look, int i) {
  return -look.length * static_cast<float>(i) / (BigWormBuilder::SEGMENTS - 1);
}

// The square keeps the front thick and tapers mostly near the tail: the full radius at the head,
// 0.9 of it halfway and 0.6 at the end.
float SegmentRadius(const BigWormBuilder::Look& look, int i) {
  const float t = static_cast<float>(i) / (BigWormBuilder::SEGMENTS - 1);
  return look.radius * (1.0f - 0.4f * t * t);
}

// Each segment sways across its axis, the wave running from the head to the tail.
engine::AnimationClip Sway(const BigWormBuilder::Look& look, const char* name, float seconds, float amplitude) {
  engine::AnimationClip clip;
  clip.name = name;
  clip.length = seconds;
  clip.wrapMode = engine::EWrapMode::Loop;
  for (int i = 0; i < BigWormBuilder::SEGMENTS; ++i) {
    // The path starts at the worm, where Build puts the animator, so "Body" and the segment names
    // must stay as Build gives them.
    engine::AnimationTrack track{"Body/" + SegmentName(i), engine::EAnimatedProperty::LocalPosition, "", {}};
    for (int k = 0; k <= KEYS; ++k) {
      // Each segment is 0.7 radians behind the one before it, which makes the wave travel.
      const float phase = TAU * static_cast<float>(k) / KEYS - 0.7f * static_cast<float>(i);
      // Varies the swing from segment to segment, between 0.4 and 1 times the amplitude; the head
      // gets about 0.83.
      const float reach = amplitude * (0.4f + 0.6f * std::abs(std::sin(0.5f * static_cast<float>(i) + 0.8f)));
      track.keys.push_back(
          {seconds * static_cast<float>(k) / KEYS,
           engine::Vec4(reach * std::sin(phase), SegmentY(look, i), 0.5f * reach * std::cos(phase), 0.0f)});
    }
    clip.tracks.push_back(std::move(track));
  }
  return clip;
}

// Every offset is a share of the head's radius, so the face scales with the worm. It looks along
// negative z.
void AddFace(engine::SceneObject& head, float radius) {
  for (const float side : {-1.0f, 1.0f}) {
    engine::SceneObject& eye = SceneParts::Child(head, side < 0 ? "LeftEye" : "RightEye",
                                                 Vec3(side * radius * 0.42f, radius * 0.72f, -radius * 0.35f));
    SceneParts::AddMesh(eye, MeshFactory::Sphere(radius * 0.36f, 16, 8, EYE_WHITE),
                        SceneParts::Toon("BigWormEye", 0.1f));
    // Set about 0.25 of the head's radius from the eye's middle, so with its own 0.2 it stands out
    // past the eye's 0.36 and stays visible.
    engine::SceneObject& pupil = SceneParts::Child(eye, "Pupil", Vec3(0.0f, radius * 0.12f, -radius * 0.22f));
    SceneParts::AddMesh(pupil, MeshFactory::Sphere(radius * 0.2f, 12, 6, PUPIL),
                        SceneParts::Toon("BigWormPupil", 0.3f));
  }
  engine::SceneObject& mouth = SceneParts::Child(head, "Mouth", Vec3(0.0f, radius * 0.3f, -radius * 0.92f));
  SceneParts::AddMesh(mouth,
                      MeshFactory::SquashedSphere(Vec3(radius * 0.3f, radius * 0.12f, radius * 0.15f), 12, 6, MOUTH),
                      SceneParts::Toon("BigWormMouth", 0.1f));
}

}  // namespace

std::shared_ptr<const engine::AnimatorController> BigWormBuilder::Controller(const Look& look) {
  auto c = std::make_shared<engine::AnimatorController>();
  c->AddParameter(Orvanta::OperationTools::BigWormController::WAITING, engine::EAnimatorParameterKind::Trigger);
  c->AddParameter(Orvanta::OperationTools::BigWormController::HOLD, engine::EAnimatorParameterKind::Trigger);
  // Idle and Waiting share this slow, small sway; Hold below is over three times as fast and 3.6
  // times as wide, so the worm thrashes when gripped.
  const auto idle = std::make_shared<const engine::AnimationClip>(Sway(look, "Idle", 2.0f, look.radius * 0.25f));
  c->AddState("Idle", idle);
  c->AddState("Waiting", idle);
  c->AddState("Hold", std::make_shared<const engine::AnimationClip>(Sway(look, "Hold", 0.6f, look.radius * 0.9f)));
  c->AddTransition("", "Waiting")
      .conditions.push_back({Orvanta::OperationTools::BigWormController::WAITING, engine::EConditionMode::Trigger, 0});
  c->AddTransition("", "Hold")
      .conditions.push_back({Orvanta::OperationTools::BigWormController::HOLD, engine::EConditionMode::Trigger, 0});
  return c;
}

// The position and rotation are in the parent's space and place the head; the rest of the body
// trails from it.
engine::SceneObject& BigWormBuilder::Build(engine::SceneObject& parent, Vec3 position, engine::Quat rotation,
                                           const Look& look) {
  engine::SceneObject& worm = SceneParts::Child(parent, "BigWorm", position, rotation);
  engine::SceneObject& body = SceneParts::Child(worm, "Body");
  // Green is lowered most, so the stripe shifts in hue as well as getting darker.
  const engine::Color stripe(look.color.r * 0.9f, look.color.g * 0.78f, look.color.b * 0.8f, 1.0f);
  for (int i = 0; i < SEGMENTS; ++i) {
    const float radius = SegmentRadius(look, i);
    engine::SceneObject& segment = SceneParts::Child(body, SegmentName(i), Vec3(0.0f, SegmentY(look, i), 0.0f));
    SceneParts::AddMesh(segment, MeshFactory::Sphere(radius, 18, 10, i % 2 ? stripe : look.color),
                        SceneParts::Toon("BigWorm", 0.35f));
    // The face hangs on the first segment itself, so it sways along with the head.
    if (i == 0) AddFace(segment, radius);
  }
  worm.AddComponent<Orvanta::HoldData>().tweezerAngle = look.tweezerAngle;
  // Must get the same look as the segments above, or the first frame of a clip would move them to
  // other heights.
  worm.AddComponent<engine::Animator>().SetController(Controller(look));
  worm.AddComponent<Orvanta::OperationTools::BigWormController>();
  return worm;
}

}  // namespace content
