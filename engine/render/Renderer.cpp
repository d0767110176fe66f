/*
 * Keeps material slots that turn from shared to own on first write access, and blends shape
 * weights into cached positions and normals when they are asked for. Setters only mark the cache
 * dirty and raise a version; DrawnPositions and DrawnNormals run the blend if it is out of date.
 * The bindings at the end let animation clips drive the same setters by name.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/animation/AnimationBindingRegistry.h"
#include "engine/core/SceneObject.h"

namespace engine {

// SharedMaterial returns a reference, so a slot out of range needs a null pointer that outlives
// the call.
static const std::shared_ptr<Material> kNoMaterial;

const std::shared_ptr<Material>& Renderer::SharedMaterial(int slot) const {
  return slot >= 0 && slot < MaterialCount() ? slots_[static_cast<size_t>(slot)].shared : kNoMaterial;
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material, int slot) {
  if (slot < 0) return;
  if (slot >= MaterialCount()) slots_.resize(static_cast<size_t>(slot) + 1);
  // Replacing the slot clears own, so the next GetMaterial copies again and leaves the new shared
  // material untouched.
  slots_[static_cast<size_t>(slot)] = Slot{std::move(material), false};
}

Material& Renderer::GetMaterial(int slot) {
  if (slot >= MaterialCount()) SetSharedMaterial(std::make_shared<Material>(), slot);
  // Taken only after SetSharedMaterial, whose resize may move the slots.
  Slot& s = slots_[static_cast<size_t>(slot)];
  if (!s.own) {
    s.shared = s.shared ? std::make_shared<Material>(*s.shared) : std::make_shared<Material>();
    s.own = true;
  }
  return *s.shared;
}

bool Renderer::HasOwnMaterial(int slot) const {
  return slot >= 0 && slot < MaterialCount() && slots_[static_cast<size_t>(slot)].own;
}

std::uint64_t Renderer::DrawnVersion() const {
  const Mesh* m = DrawnMesh();
  return m ? m->version : 0;
}

Bounds Renderer::WorldBounds() const {
  const Mesh* m = DrawnMesh();
  if (!m) return Bounds{transform.Position(), Vec3(0.0f)};
  return m->bounds.Transformed(transform.LocalToWorldMatrix());
}

void SkinnedMeshRenderer::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
  mesh_ = std::move(mesh);
  weights_.assign(static_cast<size_t>(BlendShapeCount()), 0.0f);
  // The version rises too, so DrawnVersion changes even if the new mesh carries the same version
  // number as the old.
  dirty_ = true;
  ++weightVersion_;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
  if (index < 0 || index >= BlendShapeCount()) return;
  // The mesh may have gained shapes since it was set; growing keeps the weights already there.
  if (weights_.size() < static_cast<size_t>(BlendShapeCount()))
    weights_.resize(static_cast<size_t>(BlendShapeCount()), 0.0f);
  float& w = weights_[static_cast<size_t>(index)];
  // Writing the same value again, as a held animation does, costs no new blend.
  if (w == weight) return;
  w = weight;
  dirty_ = true;
  ++weightVersion_;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
  return index >= 0 && static_cast<size_t>(index) < weights_.size() ? weights_[static_cast<size_t>(index)] : 0.0f;
}

bool SkinnedMeshRenderer::SetBlendShapeWeight(std::string_view name, float weight) {
  const int index = mesh_ ? mesh_->BlendShapeIndex(name) : -1;
  SetBlendShapeWeight(index, weight);
  return index >= 0;
}

void SkinnedMeshRenderer::BlendIfNeeded() const {
  if (!mesh_) return;
  // The version check catches edits to the mesh itself, which never set dirty_.
  if (!dirty_ && blendedMeshVersion_ == mesh_->version) return;
  mesh_->Blend(weights_, positions_, normals_);
  dirty_ = false;
  blendedMeshVersion_ = mesh_->version;
  ++blendCount_;
}

const std::vector<Vec3>* SkinnedMeshRenderer::DrawnPositions() const {
  // With every weight at 0, or no weights at all, the mesh's own data is drawn and no blend runs.
  if (!mesh_ || std::all_of(weights_.begin(), weights_.end(), [](float w) { return w == 0.0f; })) return nullptr;
  BlendIfNeeded();
  return &positions_;
}

// The call to DrawnPositions also brings normals_ up to date.
const std::vector<Vec3>* SkinnedMeshRenderer::DrawnNormals() const { return DrawnPositions() ? &normals_ : nullptr; }

std::uint64_t SkinnedMeshRenderer::DrawnVersion() const {
  // Mesh version 2 with weight version 5 gives 2000011; a change to either one changes the sum.
  return (mesh_ ? mesh_->version : 0) * 1000003u + weightVersion_;
}

}  // namespace engine

namespace engine {
namespace {

// Animation clips reach blend-shape weights and material values of renderers through these.
const AnimationBindingRegistry::Id kRendererBindings = AnimationBindingRegistry::Add<Renderer>(
    [](Renderer& r, EAnimatedProperty property, const std::string& name) -> AnimationSetter {
      switch (property) {
        case EAnimatedProperty::BlendShape: {
          auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(&r);
          // The name is looked up once, at binding; the setter then uses the index.
          const int index = skinned && skinned->SharedMesh() ? skinned->SharedMesh()->BlendShapeIndex(name) : -1;
          if (index < 0) return {};
          return [skinned, index](const Vec4& v) { skinned->SetBlendShapeWeight(index, v.x); };
        }
        case EAnimatedProperty::MaterialFloat:
          // GetMaterial runs at each write, so the copy is made on the first animated value, not
          // at binding.
          return [&r, name](const Vec4& v) { r.GetMaterial().SetFloat(name, v.x); };
        case EAnimatedProperty::MaterialColor: return [&r, name](const Vec4& v) { r.GetMaterial().SetColor(name, v); };
        default: return {};
      }
    });

}  // namespace
}  // namespace engine
