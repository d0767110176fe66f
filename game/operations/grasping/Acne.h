#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class MeshRenderer;
}

namespace Orvanta {

// The pimple. While it waits it pulses: its scale swings 0.05 either side of its resting scale,
// one second each way, and its shine ("_Metallic") fades out and back in, one second each way.
// Popping it shows the burst and shrinks its body and base away.
class Acne : public engine::Component {
 public:
  static constexpr float PULSE = 0.05f;
  static constexpr float PULSE_TIME = 1.0f;
  static constexpr float POP_SCALE = 0.1f;
  static constexpr float POP_TIME = 0.5f;
  static constexpr const char* METALLIC = "_Metallic";

  engine::Ref<engine::SceneObject> popParticle;
  engine::Ref<engine::SceneObject> acne;        // the visible body
  engine::Ref<engine::SceneObject> acneGround;  // its base on the skin
  float acneStartScale = 0.4f;

  void PlayWaitingAnimation();
  void AcneScaleAnim(float scale);
  void AcneColorAnim();
  void StopWaitingAnimation();
  void PopIt();

  bool IsWaitingAnimPlaying() const { return isWaitingAnimPlaying; }
  bool IsPulsing() const;
  float Metallic() const;

  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void TakeRenderer();
  void FadeMetallic(float to, bool thenBack);
  static void ShrinkAway(engine::SceneObject* part);

  engine::Ref<engine::MeshRenderer> acneMeshRenderer;
  engine::TweenHandle acneScaleAnim;
  engine::TweenHandle acneMetallicAnim;
  bool isWaitingAnimPlaying = false;  // set once the pulse has started, never cleared
};

}  // namespace Orvanta
