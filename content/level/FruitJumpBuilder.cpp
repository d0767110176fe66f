/*
 * Samples a two-hop jump into position, scale and rotation keys, and builds the small object pair
 * that plays it. Bump shapes the curves, HopHeight and Stretch turn a hop's phase into height and
 * squash, and JumpClip writes them out as keys. Build puts the animator on the lower object, so
 * the clip moves it relative to the anchor and the anchor can be placed freely.
 */
#include "content/level/FruitJumpBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/core/SceneObject.h"
#include "game/level/FruitJumpHandler.h"

namespace content {

namespace {

using namespace engine;

constexpr float SAMPLE_STEP = 0.05f;
constexpr float CROUCH_END = 0.16f;       // of a hop: the squat before take-off
constexpr float LAND_AT = 0.74f;          // of a hop: touch-down, then a squash that settles
constexpr float BODY_HALF_HEIGHT = 0.5f;  // keeps a squashed patient's bottom on the table
constexpr float WIGGLE_DEGREES = 9.0f;

// Half a sine wave, zero at both ends and 1 in the middle, so the terms in Stretch can overlap
// without a jump.
float Bump(float t, float from, float to) {
  if (t <= from || t >= to) return 0.0f;
  return std::sin((t - from) / (to - from) * 3.14159265f);
}

// Height and vertical stretch at phase t (0..1) of one hop.
float HopHeight(float t) {
  // The parabola 4u(1 - u) peaks halfway through the flight: phase 0.45 gives u = 0.5 and the full
  // HOP_HEIGHT.
  if (t <= CROUCH_END || t >= LAND_AT) return 0.0f;
  const float u = (t - CROUCH_END) / (LAND_AT - CROUCH_END);
  return FruitJumpBuilder::HOP_HEIGHT * 4.0f * u * (1.0f - u);
}
float Stretch(float t) {
  // At phase 0.1 only the squat is active, giving 1 - 0.16 = 0.84. The result is 1 at phases 0 and
  // 1, so hops join smoothly.
  const float squatBefore = -0.16f * Bump(t, 0.0f, CROUCH_END + 0.04f);
  const float stretchUp = 0.12f * Bump(t, CROUCH_END, 0.42f);
  const float squashLanding = -0.18f * Bump(t, LAND_AT - 0.02f, 0.96f);
  return 1.0f + squatBefore + stretchUp + squashLanding;
}

AnimationClip JumpClip() {
  AnimationClip clip;
  clip.name = "FruitJump";
  clip.wrapMode = EWrapMode::Loop;
  clip.length = 2.0f * FruitJumpBuilder::HOP_PERIOD;
  AnimationTrack position{"", EAnimatedProperty::LocalPosition, "", {}};
  AnimationTrack scale{"", EAnimatedProperty::LocalScale, "", {}};
  AnimationTrack rotation{"", EAnimatedProperty::LocalRotation, "", {}};
  // 1.8 s in steps of 0.05 s makes 36 intervals and 37 keys, the last one exactly at the clip's
  // end.
  const int samples = static_cast<int>(std::round(clip.length / SAMPLE_STEP));
  for (int i = 0; i <= samples; ++i) {
    const float time = clip.length * static_cast<float>(i) / static_cast<float>(samples);
    const float hop = std::fmod(time / FruitJumpBuilder::HOP_PERIOD, 1.0f);
    const bool second = time >= FruitJumpBuilder::HOP_PERIOD && i != samples;
    // At the end fmod wraps back to 0, so the closing key is given the end phase of a hop.
    const float phase = i == samples ? 1.0f : hop;
    const float sy = Stretch(phase);
    const float sxz = 1.0f / std::sqrt(sy);  // keeps the volume
    // Scaling works about the centre, so a squash to 0.84 lifts the bottom by 0.08; the same
    // amount is taken off the height.
    const float lift = HopHeight(phase) - BODY_HALF_HEIGHT * (1.0f - sy);
    const float wiggle = (second ? -1.0f : 1.0f) * WIGGLE_DEGREES * Bump(phase, CROUCH_END, LAND_AT);
    position.keys.push_back({time, Vec4(0.0f, lift, 0.0f, 0.0f)});
    scale.keys.push_back({time, Vec4(sxz, sy, sxz, 0.0f)});
    rotation.keys.push_back({time, Vec4(0.0f, 0.0f, wiggle, 0.0f)});
  }
  clip.tracks = {position, scale, rotation};
  return clip;
}

}  // namespace

std::shared_ptr<const AnimatorController> FruitJumpBuilder::JumpController() {
  // Built on the first call and shared by all jump objects, hence const.
  static const std::shared_ptr<const AnimatorController> controller = [] {
    auto built = std::make_shared<AnimatorController>();
    built->AddState(JUMP_STATE, std::make_shared<const AnimationClip>(JumpClip()));
    return built;
  }();
  return controller;
}

SceneObject& FruitJumpBuilder::Build(World& world) {
  SceneObject& anchor = world.CreateObject("LevelEndJump");
  SceneObject& carrier = world.CreateObject("FruitJumpHandler", &anchor);
  Animator& animator = carrier.AddComponent<Animator>();
  animator.SetController(JumpController());
  carrier.AddComponent<Orvanta::FruitJumpHandler>();
  return anchor;
}

void FruitJumpBuilder::Register(World& world) {
  world.RegisterPrefab(PREFAB, [](World& w) -> SceneObject& { return Build(w); });
}

}  // namespace content
