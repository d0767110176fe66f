#pragma once
#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace content {

// Materials and renderers of a patient's parts. Colours come from the meshes' vertex colours, so
// one toon material serves every part of the same gloss.
class PatientMaterials {
 public:
  static std::shared_ptr<engine::Material> Toon(std::string name, float metallic);
  static std::shared_ptr<engine::Material> Unlit(std::string name);
  static std::shared_ptr<engine::Material> Transparent(std::string name, engine::Color color);

  static engine::MeshRenderer& AddMesh(engine::SceneObject& object, engine::Mesh mesh,
                                       std::shared_ptr<engine::Material> material, bool castShadows = false);
  static engine::SkinnedMeshRenderer& AddSkinnedMesh(engine::SceneObject& object, engine::Mesh mesh,
                                                     std::shared_ptr<engine::Material> material,
                                                     bool castShadows = false);
};

}  // namespace content
