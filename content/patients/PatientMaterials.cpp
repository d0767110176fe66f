/*
 * Creates the materials and renderers that a patient's parts are drawn with. The first three
 * functions each make a new material on every call, so parts share one only when the caller passes
 * the same pointer on. The two Add functions attach a renderer to a scene object and give it its
 * mesh and material.
 */
#include "content/patients/PatientMaterials.h"

namespace content {

using engine::EShader;
using engine::Material;

std::shared_ptr<Material> PatientMaterials::Toon(std::string name, float metallic) {
  auto material = std::make_shared<Material>(EShader::Toon, std::move(name));
  material->SetFloat("_Metallic", metallic);
  return material;
}

std::shared_ptr<Material> PatientMaterials::Unlit(std::string name) {
  return std::make_shared<Material>(EShader::Unlit, std::move(name));
}

std::shared_ptr<Material> PatientMaterials::Transparent(std::string name, engine::Color color) {
  auto material = std::make_shared<Material>(EShader::Transparent, std::move(name));
  material->SetColor(Material::COLOR, color);
  return material;
}

// The mesh is taken by value and moved into a new shared mesh, so callers can hand over a
// temporary without a copy. The returned reference is to the component just added to the object.
engine::MeshRenderer& PatientMaterials::AddMesh(engine::SceneObject& object, engine::Mesh mesh,
                                                std::shared_ptr<Material> material, bool castShadows) {
  engine::MeshRenderer& renderer = object.AddComponent<engine::MeshRenderer>();
  renderer.mesh = std::make_shared<engine::Mesh>(std::move(mesh));
  renderer.SetSharedMaterial(std::move(material));
  renderer.castShadows = castShadows;
  return renderer;
}

engine::SkinnedMeshRenderer& PatientMaterials::AddSkinnedMesh(engine::SceneObject& object, engine::Mesh mesh,
                                                              std::shared_ptr<Material> material, bool castShadows) {
  engine::SkinnedMeshRenderer& renderer = object.AddComponent<engine::SkinnedMeshRenderer>();
  renderer.SetSharedMesh(std::make_shared<engine::Mesh>(std::move(mesh)));
  renderer.SetSharedMaterial(std::move(material));
  renderer.castShadows = castShadows;
  return renderer;
}

}  // namespace content
