/*
 * Sets up the small pieces that scenes are put together from: a posed child object, a renderer
 * with its mesh and material, a new material or a looping particle emitter. Nothing is kept
 * between calls. A typical chain makes a child, then passes it on with a mesh and a material, and
 * the returned reference lets the caller go on changing the result.
 */
#include "content/meshes/SceneParts.h"

#include <utility>

#include "engine/core/World.h"

namespace content {

using engine::EShader;
using engine::Material;

// The new object joins the parent's own world, and the pose is in the parent's space, so moving or
// scaling the parent later carries the child along.
engine::SceneObject& SceneParts::Child(engine::SceneObject& parent, std::string name, engine::Vec3 position,
                                       engine::Quat rotation, engine::Vec3 scale) {
  engine::SceneObject& object = parent.GetWorld().CreateObject(std::move(name), &parent);
  object.transform.SetLocalPosition(position);
  object.transform.SetLocalRotation(rotation);
  object.transform.SetLocalScale(scale);
  return object;
}

// Moves the mesh into a shared pointer, which selects the overload below. A caller that passes a
// shared pointer itself can show one mesh on several objects.
engine::MeshRenderer& SceneParts::AddMesh(engine::SceneObject& object, engine::Mesh mesh,
                                          std::shared_ptr<Material> material, bool castShadows) {
  return AddMesh(object, std::make_shared<engine::Mesh>(std::move(mesh)), std::move(material), castShadows);
}

engine::MeshRenderer& SceneParts::AddMesh(engine::SceneObject& object, std::shared_ptr<engine::Mesh> mesh,
                                          std::shared_ptr<Material> material, bool castShadows) {
  engine::MeshRenderer& renderer = object.AddComponent<engine::MeshRenderer>();
  renderer.mesh = std::move(mesh);
  renderer.SetSharedMaterial(std::move(material));
  renderer.castShadows = castShadows;
  return renderer;
}

engine::SkinnedMeshRenderer& SceneParts::AddSkinnedMesh(engine::SceneObject& object, engine::Mesh mesh,
                                                        std::shared_ptr<Material> material, bool castShadows) {
  engine::SkinnedMeshRenderer& renderer = object.AddComponent<engine::SkinnedMeshRenderer>();
  renderer.SetSharedMesh(std::make_shared<engine::Mesh>(std::move(mesh)));
  renderer.SetSharedMaterial(std::move(material));
  renderer.castShadows = castShadows;
  return renderer;
}

// Each call makes a separate material, even for a name used before, so parts share one only if the
// caller keeps the pointer and passes it on.
std::shared_ptr<Material> SceneParts::Toon(std::string name, float metallic) {
  auto material = std::make_shared<Material>(EShader::Toon, std::move(name));
  material->SetFloat("_Metallic", metallic);
  return material;
}

std::shared_ptr<Material> SceneParts::Unlit(std::string name) {
  return std::make_shared<Material>(EShader::Unlit, std::move(name));
}

std::shared_ptr<Material> SceneParts::Transparent(std::string name, engine::Color color) {
  auto material = std::make_shared<Material>(EShader::Transparent, std::move(name));
  material->SetColor(Material::COLOR, color);
  return material;
}

// The loop, the box shape and the additive blend are fixed here; the rest comes from the look,
// which is only read and can serve several objects.
engine::ParticleSystem& SceneParts::Sparkles(engine::SceneObject& object, const SparkleLook& look) {
  engine::ParticleSystem& sparkles = object.AddComponent<engine::ParticleSystem>();
  sparkles.loop = true;
  sparkles.duration = look.duration;
  sparkles.rateOverTime = look.rate;
  sparkles.shape = engine::EParticleShape::Box;
  sparkles.boxSize = look.box;
  sparkles.lifetime = look.lifetime;
  sparkles.speed = look.speed;
  sparkles.size = look.size;
  sparkles.gravity = look.gravity;
  sparkles.endSizeScale = look.endSizeScale;
  sparkles.blend = engine::EParticleBlend::Additive;
  sparkles.startColors = look.colors;
  sparkles.colorOverLifetime = look.fade;
  return sparkles;
}

}  // namespace content
