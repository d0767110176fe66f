#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

namespace content {

// Glowing specks drifting up out of a box, looping: what the table, the hospital's purchases and
// the toolbox's reveal have round them.
struct SparkleLook {
  float rate = 30.0f;  // specks per second
  float duration = 1.0f;
  engine::Vec3 box{1.0f};
  engine::Vec2 lifetime{1.0f}, speed{0.5f}, size{0.05f};
  float gravity = -0.05f;  // a little lift
  float endSizeScale = 0.2f;
  std::vector<engine::Color> colors;
  engine::ColorGradient fade;  // over each speck's life
};

// The steps every scene builder takes: a child object at a local pose, a mesh shown on an object,
// and the game's materials. Colours live in the meshes' vertex colours, so one toon material serves
// every part of the same gloss.
class SceneParts {
 public:
  static engine::SceneObject& Child(engine::SceneObject& parent, std::string name,
                                    engine::Vec3 position = engine::Vec3(0.0f),
                                    engine::Quat rotation = engine::Quat(1.0f, 0.0f, 0.0f, 0.0f),
                                    engine::Vec3 scale = engine::Vec3(1.0f));

  static engine::MeshRenderer& AddMesh(engine::SceneObject& object, engine::Mesh mesh,
                                       std::shared_ptr<engine::Material> material, bool castShadows = false);
  static engine::MeshRenderer& AddMesh(engine::SceneObject& object, std::shared_ptr<engine::Mesh> mesh,
                                       std::shared_ptr<engine::Material> material, bool castShadows = false);
  static engine::SkinnedMeshRenderer& AddSkinnedMesh(engine::SceneObject& object, engine::Mesh mesh,
                                                     std::shared_ptr<engine::Material> material,
                                                     bool castShadows = false);

  static engine::ParticleSystem& Sparkles(engine::SceneObject& object, const SparkleLook& look);

  static std::shared_ptr<engine::Material> Toon(std::string name, float metallic);
  static std::shared_ptr<engine::Material> Unlit(std::string name);
  static std::shared_ptr<engine::Material> Transparent(std::string name, engine::Color color);
};

}  // namespace content
