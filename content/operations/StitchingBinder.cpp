/*
 * Turns each wound of a built patient into one stitch of the stitching stage. Configure walks the
 * wounds in order, takes the running thread's renderer from LineOf and the separate stitch meshes
 * from KnotsOf, which cuts them out of the whole thread mesh with Knot. Line and knot objects are
 * looked up by name before they are made, so configuring the same patient again reuses them. The
 * stage also receives a callback to ThreadLine, which turns a list of points into the tube for the
 * running thread.
 */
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

// Takes the first vertex's colour for the whole thread; a missing thread, mesh or colour list
// gives the default.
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
  // A line that already has a renderer comes back as it stands, with its present mesh, material
  // and enabled state. The setup below is for a new renderer only.
  if (engine::MeshRenderer* renderer = line->GetComponent<engine::MeshRenderer>()) return renderer;
  engine::MeshRenderer& renderer = line->AddComponent<engine::MeshRenderer>();
  auto material = SceneParts::Toon("ThreadLine", 0.3f);
  material->SetFloat("_Opacity", 1.0f);
  renderer.SetSharedMaterial(material);
  renderer.castShadows = false;
  renderer.SetEnabled(false);
  return &renderer;
}

// The wound's stitches one by one, made once: stitch k of the thread's mesh (its vertices in one
// run per stitch, the thread's first stitch nearest the cut's start) becomes its own blended mesh,
// so that each grows on its own when it is made. Knots are in the order of the thread path, which
// runs from the wound's end to its start.
std::vector<engine::Ref<engine::SkinnedMeshRenderer>> KnotsOf(const PatientWound& wound) {
  engine::SkinnedMeshRenderer* thread = wound.thread.Get();
  // The conditional yields a temporary pointer; binding it to this const reference keeps it, and
  // so the mesh, alive to the end of the function.
  const std::shared_ptr<engine::Mesh>& whole = thread ? thread->SharedMesh() : nullptr;
  const size_t count = wound.path.size();
  // Knot splits the vertices by plain division and reads blend shape 0 alone, so a mesh that does
  // not fit gives no knots at all. With 4 path points, 90 vertices leave a remainder of 2 and are
  // refused, while 120 give 30 per stitch.
  if (!whole || count == 0 || whole->BlendShapeCount() != 1 || whole->VertexCount() % count != 0) return {};
  std::vector<engine::Ref<engine::SkinnedMeshRenderer>> knots;
  for (size_t k = 0; k < count; ++k) {
    const std::string name = "Knot" + std::to_string(k);
    if (engine::SceneObject* made = thread->gameObject.FindChild(name)) {
      knots.emplace_back(made->GetComponent<engine::SkinnedMeshRenderer>());
      continue;
    }
    // The index is reversed because path and mesh run in opposite directions: of 4 stitches, Knot0
    // is cut from mesh stitch 3 and Knot3 from mesh stitch 0.
    engine::SkinnedMeshRenderer& knot =
        SceneParts::AddSkinnedMesh(SceneParts::Child(thread->gameObject, name),
                                   StitchingBinder::Knot(*whole, count - 1 - k, count), thread->SharedMaterial());
    knot.SetEnabled(false);
    knots.emplace_back(knot);
  }
  return knots;
}

}  // namespace

engine::Mesh StitchingBinder::Knot(const engine::Mesh& thread, size_t stitch, size_t stitches) {
  // With 120 vertices and 4 stitches each run is 30 long, so stitch 2 covers vertices 60 to 89.
  // The caller must pass a stitch count above zero that divides the vertex count.
  const size_t perStitch = thread.VertexCount() / stitches;
  const size_t first = stitch * perStitch;
  engine::Mesh knot;
  knot.name = thread.name + "Knot" + std::to_string(stitch);
  std::vector<engine::Vec3> deltas(perStitch, engine::Vec3(0.0f));
  for (size_t v = 0; v < perStitch; ++v) {
    const size_t from = first + v;
    MeshFactory::AddVertex(knot, thread.positions[from], thread.normals[from], thread.uvs[from], thread.colors[from]);
  }
  // The blend shape names the vertices it moves, with their deltas in a parallel array. Entries
  // inside this run are renumbered from its start, so vertex 72 in a run from 60 fills delta 12;
  // vertices it does not name keep a zero delta.
  const engine::BlendShape& grow = thread.GetBlendShape(0);
  for (size_t e = 0; e < grow.vertices.size(); ++e)
    if (grow.vertices[e] >= first && grow.vertices[e] < first + perStitch)
      deltas[grow.vertices[e] - first] = grow.deltaPositions[e];
  for (size_t i = 0; i + 2 < thread.indices.size(); i += 3) {
    // The first corner decides for the whole triangle. This relies on no triangle joining two
    // stitches, since the other corners are shifted by the same amount without a test of their
    // own.
    if (thread.indices[i] < first || thread.indices[i] >= first + perStitch) continue;
    for (size_t c = 0; c < 3; ++c) knot.indices.push_back(static_cast<std::uint32_t>(thread.indices[i + c] - first));
  }
  knot.AddBlendShape("Progress", deltas);
  knot.RecalculateBounds();
  return knot;
}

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
    // A wound without a start or end object still gets its stitch, with that point left unset, so
    // stitch i keeps matching wound i.
    if (engine::SceneObject* start = wound.start.Get()) stitch.startPoint = start->transform;
    if (engine::SceneObject* end = wound.end.Get()) stitch.endPoint = end->transform;
    stitch.stitchSkinnedMesh = wound.thread;
    stitch.swipeTutorial = hint;
    stitch.speedFactor = wound.speedFactor;
    stitch.axis = DragAxisOf(wound.axis);
    stitch.isZeroClose = false;  // the builder's threads grow from nothing (0) to finished (100)
    stitch.threadLine = LineOf(wound);
    stitch.threadPath = wound.path;
    stitch.knots = KnotsOf(wound);
    stitching.stitches.push_back(stitch);
  }
  // One callback serves all the wounds, so the first wound's thread sets the colour of every
  // running thread.
  const engine::Color color = parts.wounds.empty() ? DEFAULT_THREAD : ThreadColor(parts.wounds.front());
  // The colour is captured by value because the stage keeps this callback after Configure has
  // returned.
  stitching.threadMeshBuilder = [color](std::span<const engine::Vec3> points) { return ThreadLine(points, color); };
  std::vector<OperationCamera::Segment> segments;
  for (const PatientWound& wound : parts.wounds) segments.push_back({wound.start, wound.end});
  // When no camera can be framed, the stage keeps the one it had.
  if (engine::VirtualCamera* camera = OperationCamera::Frame(parts, segments, "StitchCamera"))
    stitching.opCamera = *camera;
}

}  // namespace content
