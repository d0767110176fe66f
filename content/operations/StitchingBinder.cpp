#include "content/operations/StitchingBinder.h"

#include <vector>

#include "content/meshes/MeshFactory.h"
#include "content/meshes/SceneParts.h"
#include "content/operations/OperationCamera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "game/ui/SwipeTutorial.h"

namespace content {

namespace {

constexpr const char* LINE = "Line";
const engine::Color DEFAULT_THREAD(0.16f, 0.2f, 0.42f, 1.0f);

engine::Color ThreadColor(const PatientWound& wound) {
  const engine::SkinnedMeshRenderer* thread = wound.thread.Get();
  const engine::Mesh* mesh = thread ? thread->SharedMesh().get() : nullptr;
  return mesh && !mesh->colors.empty() ? mesh->colors.front() : DEFAULT_THREAD;
}

// The wound's running thread, made once; the stage gives it its mesh as the stitch progresses.
engine::MeshRenderer* LineOf(const PatientWound& wound) {
  engine::SceneObject* object = wound.object.Get();
  if (!object) return nullptr;
  engine::SceneObject* line = object->FindChild(LINE);
  if (!line) line = &object->GetWorld().CreateObject(LINE, object);
  if (engine::MeshRenderer* renderer = line->GetComponent<engine::MeshRenderer>()) return renderer;
  engine::MeshRenderer& renderer = line->AddComponent<engine::MeshRenderer>();
  auto material = SceneParts::Toon("ThreadLine", 0.3f);
  material->SetFloat("_Opacity", 1.0f);
  renderer.SetSharedMaterial(material);
  renderer.castShadows = false;
  renderer.SetEnabled(false);
  return &renderer;
}

}  // namespace

engine::Mesh StitchingBinder::ThreadLine(std::span<const engine::Vec3> points, engine::Color color) {
  engine::Mesh mesh = MeshFactory::Tube(points, THREAD_RADIUS, THREAD_SIDES, color);
  mesh.name = "ThreadLine";
  return mesh;
}

void StitchingBinder::Configure(Orvanta::Stitching& stitching, const PatientParts& parts) {
  stitching.stitches.clear();
  // The scene's one hand hint, on the tutorial screen, which may be hidden.
  Orvanta::UI::SwipeTutorial* hint =
      parts.root ? parts.root->GetWorld().FindObjectOfType<Orvanta::UI::SwipeTutorial>(true) : nullptr;
  for (const PatientWound& wound : parts.wounds) {
    Orvanta::Stitching::Stitch stitch;
    stitch.blendShapeIndex = wound.blendShapeIndex;
    if (engine::SceneObject* start = wound.start.Get()) stitch.startPoint = start->transform;
    if (engine::SceneObject* end = wound.end.Get()) stitch.endPoint = end->transform;
    stitch.stitchSkinnedMesh = wound.thread;
    stitch.swipeTutorial = hint;
    stitch.speedFactor = wound.speedFactor;
    stitch.axis = DragAxisOf(wound.axis);
    stitch.isZeroClose = false;  // the builder's threads grow from nothing (0) to finished (100)
    stitch.threadLine = LineOf(wound);
    stitch.threadPath = wound.path;
    stitching.stitches.push_back(stitch);
  }
  const engine::Color color = parts.wounds.empty() ? DEFAULT_THREAD : ThreadColor(parts.wounds.front());
  stitching.threadMeshBuilder = [color](std::span<const engine::Vec3> points) { return ThreadLine(points, color); };
  std::vector<OperationCamera::Segment> segments;
  for (const PatientWound& wound : parts.wounds) segments.push_back({wound.start, wound.end});
  if (engine::VirtualCamera* camera = OperationCamera::Frame(parts, segments, "StitchCamera"))
    stitching.opCamera = *camera;
}

}  // namespace content
