#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/meshes/MeshFactory.h"
#include "content/meshes/SceneParts.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

namespace content {

// Meshes gathered with their placements, merged into one: the way every hospital prop is built.
struct ModelParts {
  std::vector<engine::Mesh> meshes;
  std::vector<engine::Mat4> placements;

  void Add(engine::Mesh mesh, engine::Vec3 position, engine::Quat rotation = engine::Quat(1.0f, 0.0f, 0.0f, 0.0f),
           engine::Vec3 scale = engine::Vec3(1.0f)) {
    meshes.push_back(std::move(mesh));
    placements.push_back(MeshFactory::Trs(position, rotation, scale));
  }
  // The shapes the props are made of, colours baked in.
  void Block(engine::Vec3 size, engine::Vec3 centre, unsigned color, float round = 0.04f,
             engine::Quat rotation = engine::Quat(1.0f, 0.0f, 0.0f, 0.0f)) {
    Add(MeshFactory::RoundedBox(size, round, 3, engine::Hex(color)), centre, rotation);
  }
  void Post(float radius, float height, engine::Vec3 base, unsigned color, int sides = 16) {
    Add(MeshFactory::Cylinder(radius, height, sides, 1, engine::Hex(color)),
        base + engine::Vec3(0.0f, height * 0.5f, 0.0f));
  }
  void Ball(float radius, engine::Vec3 centre, unsigned color, engine::Vec3 squash = engine::Vec3(1.0f)) {
    Add(MeshFactory::Sphere(radius, 16, 10, engine::Hex(color)), centre, engine::Quat(1.0f, 0.0f, 0.0f, 0.0f), squash);
  }
  engine::Mesh Merge() const { return MeshFactory::Merge(meshes, placements); }

  // One object under `model` carrying the merged mesh with one toon material.
  engine::SceneObject& Into(engine::SceneObject& model, std::string name, float metallic = 0.2f,
                            bool castShadows = true) const {
    engine::SceneObject& part = SceneParts::Child(model, name);
    SceneParts::AddMesh(part, Merge(), SceneParts::Toon("Hospital" + name, metallic), castShadows);
    return part;
  }
};

}  // namespace content
