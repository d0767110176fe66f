/*
 * Runs the pimple's idle pulse and its pop as tweens. Two independent loops, one on scale and one
 * on the material's shine, keep going because each leg's completion callback starts the next.
 * StopWaitingAnimation ends both and puts the resting look back, while PopIt shows the burst and
 * shrinks body and base. The callbacks hold engine::Ref handles and test them, so a leg that
 * outlives its object does nothing.
 */
#include "game/operations/grasping/Acne.h"

#include "engine/render/Material.h"
#include "engine/render/RenderTweens.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"

namespace Orvanta {

void Acne::Start() {
  if (engine::SceneObject* burst = popParticle.Get()) burst->SetActive(false);
  TakeRenderer();
}

void Acne::OnEnable() { TakeRenderer(); }

void Acne::OnDestroy() {
  acneScaleAnim.Kill();
  acneMetallicAnim.Kill();
}

void Acne::TakeRenderer() {
  if (engine::SceneObject* body = acne.Get()) acneMeshRenderer = body->GetComponent<engine::MeshRenderer>();
}

void Acne::PlayWaitingAnimation() {
  isWaitingAnimPlaying = true;
  AcneScaleAnim(PULSE);
  AcneColorAnim();
}

// The sign flips on each leg: from a resting 0.4 and PULSE 0.05 the targets run 0.45, 0.35, 0.45.
void Acne::AcneScaleAnim(float scale) {
  acneScaleAnim.Kill();
  acneScaleAnim = engine::DoScale(transform, acneStartScale + scale, PULSE_TIME)
                      .OnComplete([self = engine::Ref<Acne>(this), scale] {
                        if (self) self->AcneScaleAnim(-scale);
                      });
}

void Acne::AcneColorAnim() { FadeMetallic(0.0f, true); }

// thenBack marks the outgoing leg: to 0 first, then to 1 with it false, which hands back to
// AcneColorAnim.
void Acne::FadeMetallic(float to, bool thenBack) {
  acneMetallicAnim.Kill();
  engine::MeshRenderer* renderer = acneMeshRenderer.Get();
  if (!renderer) return;
  acneMetallicAnim =
      engine::DoFloat(*renderer, METALLIC, to, PULSE_TIME).OnComplete([self = engine::Ref<Acne>(this), thenBack] {
        if (!self) return;
        if (thenBack) self->FadeMetallic(1.0f, false);
        else self->AcneColorAnim();
      });
}

void Acne::StopWaitingAnimation() {
  // Both tweens are killed before the values are written, or a running one would overwrite them on
  // its next step.
  acneScaleAnim.Kill();
  acneMetallicAnim.Kill();
  transform.SetLocalScale(engine::Vec3(acneStartScale));
  if (engine::MeshRenderer* renderer = acneMeshRenderer.Get()) renderer->GetMaterial().SetFloat(METALLIC, 0.0f);
}

bool Acne::IsPulsing() const { return acneScaleAnim.IsActive(); }

float Acne::Metallic() const {
  const engine::MeshRenderer* renderer = acneMeshRenderer.Get();
  const engine::Material* material = renderer ? renderer->SharedMaterial().get() : nullptr;
  return material ? material->GetFloat(METALLIC) : 0.0f;
}

void Acne::PopIt() {
  if (engine::SceneObject* burst = popParticle.Get()) burst->SetActive(true);
  ShrinkAway(acne.Get());
  ShrinkAway(acneGround.Get());
}

void Acne::ShrinkAway(engine::SceneObject* part) {
  if (!part) return;
  engine::DoScale(part->transform, POP_SCALE, POP_TIME).OnComplete([gone = engine::Ref<engine::SceneObject>(part)] {
    if (engine::SceneObject* object = gone.Get()) object->SetActive(false);
  });
}

}  // namespace Orvanta
