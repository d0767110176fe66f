/*
 * Supplies ray-castable skins for placing props, from two sources with separate caches. For a
 * built patient the projector is kept in that patient's own parts and remade when the body mesh
 * changes. For a patient file it is built from the body shape, and shared through one static shelf
 * while that shelf is open. The shelf's lock covers only finding the entry; the slow build runs
 * under the entry's own once flag, so different patients can be built at the same time.
 */
#include "content/operations/StageSurface.h"

#include <map>
#include <memory>
#include <mutex>

#include "engine/render/Renderer.h"

namespace content {

std::shared_ptr<const SurfaceProjector> StageSurface::Of(const PatientParts& parts) {
  const engine::SkinnedMeshRenderer* body = parts.bodyRenderer.Get();
  if (!body || !body->SharedMesh()) return nullptr;
  const std::shared_ptr<engine::Mesh>& mesh = body->SharedMesh();
  PatientParts::BodySurface& made = parts.bodySurface;
  // The mesh is remembered weakly, so a new mesh at a reused address cannot pass for the old one;
  // the version catches a change within the same mesh.
  if (!made.skin || made.mesh.lock() != mesh || made.version != mesh->version)
    made = {mesh, mesh->version, std::make_shared<const SurfaceProjector>(*mesh)};
  return made.skin;
}

namespace {

std::shared_ptr<const SurfaceProjector> MakeSkin(const PatientDescriptor& patient) {
  return std::make_shared<const SurfaceProjector>(
      patient.body.shape.Build(StageSurface::BODY_DETAIL, patient.body.color));
}

struct SharedSkin {
  std::once_flag made;
  std::shared_ptr<const SurfaceProjector> skin;
};

struct SkinShelf {
  std::mutex mutex;
  bool open = false;
  std::map<const PatientDescriptor*, std::shared_ptr<SharedSkin>> skins;
};

SkinShelf& Shelf() {
  static SkinShelf shelf;
  return shelf;
}

// The patient's entry on the open shelf, or nothing when no SharedSkins lives.
std::shared_ptr<SharedSkin> EntryFor(const PatientDescriptor& patient) {
  SkinShelf& shelf = Shelf();
  const std::lock_guard lock(shelf.mutex);
  if (!shelf.open) return nullptr;
  std::shared_ptr<SharedSkin>& entry = shelf.skins[&patient];
  if (!entry) entry = std::make_shared<SharedSkin>();
  return entry;
}

}  // namespace

std::shared_ptr<const SurfaceProjector> StageSurface::Of(const PatientDescriptor& patient) {
  const std::shared_ptr<SharedSkin> entry = EntryFor(patient);
  if (!entry) return MakeSkin(patient);
  // Threads asking for the same patient wait here until the first has built the skin. If the build
  // throws, the flag stays unset and the next caller tries again.
  std::call_once(entry->made, [&] { entry->skin = MakeSkin(patient); });
  return entry->skin;
}

StageSurface::SharedSkins::SharedSkins() {
  const std::lock_guard lock(Shelf().mutex);
  Shelf().open = true;
}

StageSurface::SharedSkins::~SharedSkins() {
  const std::lock_guard lock(Shelf().mutex);
  Shelf().open = false;
  // Callers hold shared pointers, so an entry or skin still in use outlives this clearing.
  Shelf().skins.clear();
}

std::optional<SurfaceHit> StageSurface::FromAbove(const SurfaceProjector& skin, engine::Vec2 xz) {
  // Starting 1 above the highest point keeps the ray's origin outside the skin: a top at 0.8 gives
  // a start at 1.8.
  const float above = skin.Max().y + 1.0f;
  return skin.Raycast(engine::Vec3(xz.x, above, xz.y), engine::Vec3(0.0f, -1.0f, 0.0f));
}

}  // namespace content
