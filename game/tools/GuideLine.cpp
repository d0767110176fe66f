/*
 * Animates a guide strip through its material: Update scrolls the texture offset while an endless
 * tween moves the brightness. Enable and Disable switch the object, the strip's renderer and the
 * marks together, and `isActive` gates the scrolling. The strip's opacity is the one value shared
 * with its marks, which read it back each frame and turn it into fully shown or fully clear.
 */
#include "game/tools/GuideLine.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTweens.h"
#include "engine/render/Renderer.h"

namespace Orvanta {

namespace {
constexpr float PULSE_STEP = 0.5f;  // seconds of each of the pulse's three steps
constexpr float PULSE_LOW = 0.3f;
}  // namespace

engine::MeshRenderer* GuideLine::FindRenderer() {
  if (!meshRenderer) meshRenderer = gameObject.GetComponent<engine::MeshRenderer>();
  return meshRenderer.Get();
}

void GuideLine::Awake() {
  if (engine::MeshRenderer* renderer = FindRenderer()) renderer->SetEnabled(false);
  ShowMarks(false);
}

void GuideLine::ShowMarks(bool shown) {
  for (const engine::Ref<engine::MeshRenderer>& mark : marks)
    if (engine::MeshRenderer* renderer = mark.Get()) renderer->SetEnabled(shown);
}

void GuideLine::MatchMarks() {
  // An opacity of 0.01 still gives the marks 1; at exactly 0 they get 0.
  const float shown = GetOpacity() > 0.0f ? 1.0f : 0.0f;
  for (const engine::Ref<engine::MeshRenderer>& mark : marks)
    if (engine::MeshRenderer* renderer = mark.Get()) renderer->GetMaterial().SetFloat(OPACITY, shown);
}

void GuideLine::Start() {
  engine::MeshRenderer* renderer = FindRenderer();
  if (!renderer) return;
  engine::Material& material = renderer->GetMaterial();
  material.SetTextureScale(engine::Material::MAIN_TEX, tiling);
  // The pulse loops back to its first step, which starts from the value found now: start it bright
  // so that every loop runs on without a jump.
  if (!material.HasFloat(FADE)) material.SetFloat(FADE, 1.0f);
  // From a start value of 1 a loop lasts 1.5 s: 0.5 s held bright, 0.5 s down to 0.3 and 0.5 s
  // back to 1. The link ties the endless sequence to this component's lifetime.
  pulse = engine::NewSequence()
              .Append(engine::DoFloat(*renderer, FADE, 1.0f, PULSE_STEP))
              .Append(engine::DoFloat(*renderer, FADE, PULSE_LOW, PULSE_STEP))
              .Append(engine::DoFloat(*renderer, FADE, 1.0f, PULSE_STEP))
              .SetLoops(-1)
              .SetLink(*this);
}

void GuideLine::Update() {
  // Runs ahead of the `isActive` check so that the marks follow the opacity even while the texture
  // stands still.
  MatchMarks();
  if (!isActive) return;
  offset += offsetDir * speed * GetWorld().time.deltaTime;
  if (engine::MeshRenderer* renderer = FindRenderer())
    renderer->GetMaterial().SetTextureOffset(engine::Material::MAIN_TEX, offset);
}

void GuideLine::Enable(engine::Vec2 direction, float newSpeed) {
  // Activation comes before the renderers are shown: if it sets off Awake, that hides them, and
  // would undo the showing if it came later.
  gameObject.SetActive(true);
  if (engine::MeshRenderer* renderer = FindRenderer()) renderer->SetEnabled(true);
  ShowMarks(true);
  offsetDir = direction;
  // Lowering a texture offset slides the picture forward, so the speed is negated to make the
  // dashes run along `direction`.
  speed = -newSpeed;
  isActive = true;
}

void GuideLine::Disable() {
  isActive = false;
  if (engine::MeshRenderer* renderer = FindRenderer()) renderer->SetEnabled(false);
  ShowMarks(false);
  gameObject.SetActive(false);
}

void GuideLine::SetOpacity(float opacity) {
  if (engine::MeshRenderer* renderer = FindRenderer()) renderer->GetMaterial().SetFloat(OPACITY, opacity);
}

float GuideLine::GetOpacity() const {
  const engine::MeshRenderer* renderer = meshRenderer.Get();
  // Without a renderer or material the line counts as opaque, which keeps the marks visible.
  if (!renderer || !renderer->SharedMaterial()) return 1.0f;
  return renderer->SharedMaterial()->GetFloat(OPACITY, 1.0f);
}

}  // namespace Orvanta
