/*
 * Cuts a tuft of hair by switching off its renderer and letting a temporary copy fall in its
 * place. Whether the hair is still there is read from the renderer's enabled state, so a second
 * Disable does nothing.
 */
#include "game/operations/cutting/HairHandler.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"

namespace Orvanta {

void HairHandler::Awake() {
  if (!meshRenderer) meshRenderer = gameObject.GetComponent<engine::MeshRenderer>();
}

bool HairHandler::IsShown() const {
  const engine::MeshRenderer* renderer = meshRenderer.Get();
  return renderer && renderer->Enabled();
}

void HairHandler::Hide() {
  if (engine::MeshRenderer* renderer = meshRenderer.Get()) renderer->SetEnabled(false);
}

void HairHandler::Disable() {
  if (!IsShown()) return;
  // Only the renderer goes off; the object stays active, which DropTuft checks for and the
  // particle burst on it relies on.
  Hide();
  DropTuft();
  if (engine::ParticleSystem* burst = gameObject.GetComponent<engine::ParticleSystem>()) burst->Emit(BURST);
}

void HairHandler::DropTuft() {
  const engine::MeshRenderer* renderer = meshRenderer.Get();
  if (!renderer || !renderer->mesh || !IsActiveAndEnabled()) return;
  // A loose copy in the world: the patient may move on while it falls.
  engine::SceneObject& tuft = GetWorld().CreateObject(gameObject.name + " (cut)");
  tuft.transform.SetPositionAndRotation(transform.Position(), transform.Rotation());
  // The copy has no parent, so the world scale becomes its local scale.
  tuft.transform.SetLocalScale(transform.LossyScale());
  engine::MeshRenderer& copy = tuft.AddComponent<engine::MeshRenderer>();
  copy.mesh = renderer->mesh;
  copy.SetSharedMaterial(renderer->SharedMaterial());
  copy.castShadows = false;
  const engine::Vec3 landing = transform.Position() - engine::Vec3(0.0f, FALL_DROP, 0.0f);
  engine::DoMove(tuft.transform, landing, FALL_TIME).SetEase(engine::EEase::InQuad);
  engine::DoScale(tuft.transform, transform.LossyScale() * FALL_SCALE, FALL_TIME).SetEase(engine::EEase::InQuad);
  // The copy lives exactly as long as its two tweens.
  GetWorld().Destroy(tuft, FALL_TIME);
}

}  // namespace Orvanta
