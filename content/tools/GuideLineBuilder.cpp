/*
 * Lays a dashed strip along a path and hands back the component that drives it. The chevron
 * texture is painted once and shared by all lines, while each line gets its own mesh and material,
 * so colour, opacity and fade can differ between lines. The path's length decides how often the
 * texture repeats.
 */
#include "content/tools/GuideLineBuilder.h"

#include <algorithm>
#include <cmath>

#include "content/tools/ToolMeshes.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/tools/GuideLine.h"

namespace content {

using namespace engine;

std::shared_ptr<Texture> GuideLineBuilder::DashTexture() {
  // The lambda runs on the first call only; later calls return the same texture object.
  static const std::shared_ptr<Texture> texture = [] {
    constexpr int W = 32, H = 32;
    auto t = std::make_shared<Texture>(W, H, Color(1.0f, 1.0f, 1.0f, 0.0f));
    t->name = "GuideDash";
    t->repeat = true;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const float u = (static_cast<float>(x) + 0.5f) / W, v = (static_cast<float>(y) + 0.5f) / H;
        // A chevron whose point (u = 0.5) lies lowest in v: it reads as an arrow towards v = 0.
        const float across = std::abs(u - 0.5f) * 2.0f;  // 0 centre, 1 rim
        // The centre line climbs from v = 0.3 in the middle to 0.62 at the sides. With a
        // half-width of 0.17 the paint spans v 0.13 to 0.79, which leaves a clear gap between
        // repeats.
        const float centreLine = 0.3f + 0.32f * across;
        const float band = 1.0f - std::abs(v - centreLine) / 0.17f;
        const float rim = std::clamp((1.0f - across) / 0.12f, 0.0f, 1.0f);
        const float alpha = std::clamp(band * 3.0f, 0.0f, 1.0f) * rim;
        // A darker rim round each dash keeps it legible on pale and on bright skin.
        const float core = std::clamp(band * 3.0f - 0.9f, 0.0f, 1.0f) * std::clamp((1.0f - across) / 0.3f, 0.0f, 1.0f);
        // At band 0.3 alpha is already 0.9 while core is still 0, so the outline shows at the dark
        // 0.55 before the middle brightens to 1.
        const float shade = 0.55f + 0.45f * core;
        t->SetPixel(x, y, Color(shade, shade, shade, alpha));
      }
    return t;
  }();
  return texture;
}

Orvanta::GuideLine& GuideLineBuilder::Build(World& world, SceneObject* parent, std::span<const Vec3> path,
                                            std::span<const Vec3> normals, Color color, float width) {
  SceneObject& object = world.CreateObject("GuideLine", parent);
  MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
  Mesh mesh = ToolMeshes::Strip(path, normals, width, LIFT);
  float length = 0.0f;
  for (size_t i = 1; i < path.size(); ++i) length += glm::length(path[i] - path[i - 1]);
  renderer.mesh = std::make_shared<Mesh>(std::move(mesh));
  renderer.castShadows = false;
  renderer.receiveShadows = false;
  auto material = std::make_shared<Material>(EShader::Unlit, "GuideLine");
  material->transparent = true;
  material->doubleSided = true;  // a strip on the skin, seen from whichever side the camera is on
  material->renderQueue = Material::DefaultRenderQueue(EShader::Transparent);
  material->SetColor(Material::COLOR, color);
  material->SetTexture(Material::MAIN_TEX, DashTexture());
  material->SetFloat(Orvanta::GuideLine::OPACITY, 1.0f);
  material->SetFloat(Orvanta::GuideLine::FADE, 1.0f);
  renderer.SetSharedMaterial(material);
  Orvanta::GuideLine& guide = object.AddComponent<Orvanta::GuideLine>();
  // Rounding keeps whole dashes: a length of 0.5 gives 8.33, so 8 repeats, and a very short path
  // still gets one.
  guide.tiling = Vec2(1.0f, std::max(1.0f, std::round(length / DASH_LENGTH)));
  return guide;
}

}  // namespace content
