#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

// Base of the components that draw a mesh. Reading a renderer's own material (GetMaterial) copies
// the shared one the first time, so changes stay on this renderer.
class Renderer : public Component {
 public:
  bool castShadows = true;
  bool receiveShadows = true;
  int sortingOrder = 0;

  int MaterialCount() const { return static_cast<int>(slots_.size()); }
  const std::shared_ptr<Material>& SharedMaterial(int slot = 0) const;
  void SetSharedMaterial(std::shared_ptr<Material> material, int slot = 0);
  Material& GetMaterial(int slot = 0);
  bool HasOwnMaterial(int slot = 0) const;

  // The mesh as drawn this frame (blend shapes applied) and its version for upload.
  virtual const Mesh* DrawnMesh() const = 0;
  virtual const std::vector<Vec3>* DrawnPositions() const { return nullptr; }  // null: the mesh's own
  virtual const std::vector<Vec3>* DrawnNormals() const { return nullptr; }
  virtual std::uint64_t DrawnVersion() const;
  Bounds WorldBounds() const;

 private:
  struct Slot {
    std::shared_ptr<Material> shared;
    bool own = false;
  };
  std::vector<Slot> slots_;
};

class MeshRenderer : public Renderer {
 public:
  std::shared_ptr<Mesh> mesh;
  const Mesh* DrawnMesh() const override { return mesh.get(); }
};

// A renderer whose mesh carries blend shapes, blended on the CPU only when a weight changes.
class SkinnedMeshRenderer : public Renderer {
 public:
  void SetSharedMesh(std::shared_ptr<Mesh> mesh);
  const std::shared_ptr<Mesh>& SharedMesh() const { return mesh_; }
  int BlendShapeCount() const { return mesh_ ? mesh_->BlendShapeCount() : 0; }
  void SetBlendShapeWeight(int index, float weight);  // 0..100
  float GetBlendShapeWeight(int index) const;
  bool SetBlendShapeWeight(std::string_view name, float weight);  // false when the mesh lacks it

  const Mesh* DrawnMesh() const override { return mesh_.get(); }
  const std::vector<Vec3>* DrawnPositions() const override;
  const std::vector<Vec3>* DrawnNormals() const override;
  std::uint64_t DrawnVersion() const override;
  long BlendCount() const { return blendCount_; }  // how many times the CPU blend actually ran

 private:
  void BlendIfNeeded() const;
  std::shared_ptr<Mesh> mesh_;
  std::vector<float> weights_;
  mutable std::vector<Vec3> positions_;
  mutable std::vector<Vec3> normals_;
  mutable bool dirty_ = true;
  mutable std::uint64_t blendedMeshVersion_ = 0;
  mutable long blendCount_ = 0;
  std::uint64_t weightVersion_ = 1;
};

}  // namespace engine
