/*
 * Shows an injection either by widening a sphere painter or by scaling and sliding the point's own
 * mesh, as isPaintable chooses. Capture reads the starting values once, from Awake or from an
 * Inject that comes earlier, and each step is computed from them and the ratio, not from the step
 * before. In mesh mode the start of an injection operation sets off an endless colour pulse; the
 * first Inject stops it and puts the colour back before it changes the mesh.
 */
#include "game/operations/grasping/InjectionPointPainter.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/paint/PaintableSurface.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"
#include "game/level/LevelManager.h"

namespace Orvanta {

namespace {
constexpr const char* COLOR_MULTIPLY = "_ColorMultiply";
}

void InjectionPointPainter::Awake() {
  Capture();
  if (!isPaintable) LevelManager::OnOperationStart.Add(this, &InjectionPointPainter::OnOperationStart);
}

void InjectionPointPainter::OnDestroy() {
  LevelManager::OnOperationStart.Remove(this, &InjectionPointPainter::OnOperationStart);
  colorChangeSequence.Kill();
}

void InjectionPointPainter::Capture() {
  if (captured) return;
  captured = true;
  paintSphere = gameObject.GetComponent<engine::SpherePainter>();
  if (engine::SpherePainter* painter = paintSphere.Get(); painter && isPaintable) painter->radius = 0.0f;
  myRenderer = gameObject.GetComponent<engine::Renderer>();
  startScale = transform.LocalScale();
  // Only x is compared, and the one difference is later added to all three axes: from 1 to 1.5, a
  // ratio of 0.5 adds 0.25 to each.
  scaleDiff = scale.x - startScale.x;
  if (engine::Renderer* renderer = myRenderer.Get(); renderer && !isPaintable) {
    engine::Material& own = renderer->GetMaterial();  // its own copy: the other points keep theirs
    startOffset = own.GetTextureOffset(engine::Material::MAIN_TEX);
    startColor = own.GetColor(COLOR_MULTIPLY, engine::Color(1.0f));
  }
}

void InjectionPointPainter::OnOperationStart(EOperationType type) {
  engine::Renderer* renderer = myRenderer.Get();
  // A finished point doesn't pulse, so one already treated keeps its colour when the operation
  // starts.
  if (type != EOperationType::Injection || !renderer || IsFinished()) return;
  engine::Material& own = renderer->GetMaterial();
  startColor = own.GetColor(COLOR_MULTIPLY, engine::Color(1.0f));
  colorChangeSequence.Kill();
  auto tint = [&own, renderer](engine::Color to) {
    return engine::TweenTo<engine::Color>(
        engine::TweenTarget(own, *renderer), [&own] { return own.GetColor(COLOR_MULTIPLY, engine::Color(1.0f)); },
        [&own](engine::Color c) { own.SetColor(COLOR_MULTIPLY, c); }, to, PULSE_TIME);
  };
  // White and back take 0.8 s each, so one pulse lasts 1.6 s; -1 repeats it without end, and the
  // link ties it to this component.
  colorChangeSequence =
      engine::NewSequence().Append(tint(engine::Color(1.0f))).Append(tint(startColor)).SetLoops(-1).SetLink(*this);
}

void InjectionPointPainter::StopSwap() {
  // With no pulse running the colour is left alone; startColor is written back only to undo a
  // pulse cut short.
  if (!colorChangeSequence.IsActive()) return;
  colorChangeSequence.Kill();
  if (engine::Renderer* renderer = myRenderer.Get()) renderer->GetMaterial().SetColor(COLOR_MULTIPLY, startColor);
}

void InjectionPointPainter::Inject(float injectionRatio) {
  Capture();
  const float r = std::clamp(injectionRatio, 0.0f, 1.0f);
  if (isPaintable) {
    if (engine::SpherePainter* painter = paintSphere.Get()) painter->radius = std::min(maxRadius * r, maxRadius);
  } else {
    StopSwap();
    transform.SetLocalScale(startScale + engine::Vec3(1.0f) * r * scaleDiff);
    if (engine::Renderer* renderer = myRenderer.Get())
      renderer->GetMaterial().SetTextureOffset(engine::Material::MAIN_TEX,
                                               startOffset + engine::Vec2(0.0f, yOffset * r));
  }
  Report(r);
}

}  // namespace Orvanta
