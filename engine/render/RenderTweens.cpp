/*
 * Builds tweens that pair a getter with a setter on a renderer's material or blend-shape weights.
 * The material ones fetch slot 0 when called, so the renderer has its own copy before the first
 * step.
 */
#include "engine/render/RenderTweens.h"

namespace engine {

ValueTweenHandle<float> DoFloat(Renderer& renderer, const std::string& property, float end, float duration) {
  Material& m = renderer.GetMaterial();
  // The lambdas hold property by value, since they run after the caller's string may be gone.
  return TweenTo<float>(
      TweenTarget(m, renderer), [&m, property] { return m.GetFloat(property, 0.0f); },
      [&m, property](float v) { m.SetFloat(property, v); }, end, duration);
}

ValueTweenHandle<Color> DoColor(Renderer& renderer, const std::string& property, Color end, float duration) {
  Material& m = renderer.GetMaterial();
  return TweenTo<Color>(
      TweenTarget(m, renderer), [&m, property] { return m.GetColor(property); },
      [&m, property](Color v) { m.SetColor(property, v); }, end, duration);
}

ValueTweenHandle<Vec2> DoTextureOffset(Renderer& renderer, const std::string& property, Vec2 end, float duration) {
  Material& m = renderer.GetMaterial();
  return TweenTo<Vec2>(
      TweenTarget(m, renderer), [&m, property] { return m.GetTextureOffset(property); },
      [&m, property](Vec2 v) { m.SetTextureOffset(property, v); }, end, duration);
}

ValueTweenHandle<float> DoBlendShapeWeight(SkinnedMeshRenderer& renderer, int index, float end, float duration) {
  // An index outside the mesh's shapes reads as 0 and its writes are ignored, so such a tween
  // changes nothing.
  return TweenTo<float>(
      TweenTarget(renderer), [&renderer, index] { return renderer.GetBlendShapeWeight(index); },
      [&renderer, index](float v) { renderer.SetBlendShapeWeight(index, v); }, end, duration);
}

}  // namespace engine
