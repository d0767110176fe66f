#pragma once
#include <string>

#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"

namespace engine {

// Tween shortcuts for materials and blend shapes. Material tweens act on the renderer's own material
// (copied on first access) and die with the renderer; KillTweensOf(renderer.GetMaterial()) stops them.
ValueTweenHandle<float> DoFloat(Renderer& renderer, const std::string& property, float end, float duration);
ValueTweenHandle<Color> DoColor(Renderer& renderer, const std::string& property, Color end, float duration);
ValueTweenHandle<Vec2> DoTextureOffset(Renderer& renderer, const std::string& property, Vec2 end, float duration);
ValueTweenHandle<float> DoBlendShapeWeight(SkinnedMeshRenderer& renderer, int index, float end, float duration);

}  // namespace engine
