/*
 * Assembles the stitching needle from its JSON description. A tube is swept along a half circle, a
 * ring is set at its upper end, and an empty child marks the spot there for the component. One arc
 * function places both the wire and the eye, so a changed radius moves them together. The object
 * stays inactive until the component has its transforms and working rotation.
 */
#include "content/tools/NeedleTool.h"

#include <cmath>
#include <vector>

#include "content/meshes/MeshFactory.h"
#include "content/meshes/SceneParts.h"
#include "engine/resources/JsonReader.h"
#include "engine/resources/Resources.h"
#include "game/operations/cutting/StitchNeedle.h"

namespace content {

namespace {

using engine::Vec3;

constexpr float HALF_TURN = 3.14159265f;
constexpr float POINT_RADIUS = 0.0012f;

struct NeedleLook {
  engine::Color color{1.0f};
  float metallic = 0.0f;
};

NeedleLook ReadLook(const engine::JsonReader& parts, const std::string& part) {
  const engine::JsonReader look = parts.Object(part);
  return {look.Color("color"), look.OptionalFloat("metallic", 0.0f)};
}

// From the point at the bottom, round the right, to the eye at the top.
Vec3 ArcPoint(float radius, float u) {
  // The angle runs from -90 to +90 degrees, and the added radius lifts the circle so that u = 0
  // lands on the origin. Halfway gives (radius, radius) and u = 1 gives (0, 2 * radius).
  const float angle = -0.5f * HALF_TURN + u * HALF_TURN;
  return Vec3(radius * std::cos(angle), radius + radius * std::sin(angle), 0.0f);
}

}  // namespace

engine::Mesh NeedleTool::NeedleMesh(float radius, float thickness, engine::Color color) {
  std::vector<Vec3> path;
  std::vector<float> radii;
  for (int i = 0; i < ARC_POINTS; ++i) {
    // Dividing by one less than the count makes the last point exactly u = 1. With 16 points, full
    // thickness is reached at i = 3, where u = 0.2.
    const float u = static_cast<float>(i) / static_cast<float>(ARC_POINTS - 1);
    path.push_back(ArcPoint(radius, u));
    // Sharp over its first fifth, then the full round wire.
    radii.push_back(glm::mix(POINT_RADIUS, thickness * 0.5f, std::min(1.0f, u * 5.0f)));
  }
  engine::Mesh mesh = MeshFactory::Tube(path, radii, 10, color);
  mesh.name = "Needle";
  return mesh;
}

engine::SceneObject& NeedleTool::Build(engine::World& world, engine::SceneObject* tray) {
  const engine::JsonReader reader = engine::Resources::Read("Tools/Needle");
  if (reader.String("kind") != "Needle") reader.Fail("kind", "expected \"Needle\"");
  const engine::JsonReader rest = reader.Object("tray");
  const float radius = static_cast<float>(reader.NumberIn("radius", 0.01, 0.5));
  const float thickness = static_cast<float>(reader.NumberIn("thickness", 0.001, 0.05));
  const engine::JsonReader parts = reader.Object("parts");
  const NeedleLook wire = ReadLook(parts, "needle");
  const NeedleLook eye = ReadLook(parts, "eye");

  engine::SceneObject& root = world.CreateObject("Needle", tray);
  // Inactive while it is assembled, so the component does not go live before its fields are filled
  // in.
  root.SetActive(false);
  // In the room's frame, as the other tools' rest poses are (the tray has moved to the table since).
  root.transform.SetPositionAndRotation(rest.Vec3("position"),
                                        engine::Euler(rest.OptionalVec3("rotation", Vec3(0.0f))));
  engine::SceneObject& model = SceneParts::Child(root, "Model");
  SceneParts::AddMesh(model, NeedleMesh(radius, thickness, wire.color), SceneParts::Toon("NeedleWire", wire.metallic),
                      true);
  const Vec3 top = ArcPoint(radius, 1.0f);
  engine::Mesh ring = MeshFactory::Torus(thickness * 0.9f, thickness * 0.3f, 16, 6, eye.color);
  // The wire is heading towards -x when it reaches the top, so this small shift carries the ring
  // onward past the wire's end.
  MeshFactory::BakeTransform(
      ring, MeshFactory::Trs(top + Vec3(-thickness * 0.4f, 0.0f, 0.0f), engine::Euler(0.0f, 0.0f, 90.0f)));
  SceneParts::AddMesh(SceneParts::Child(model, "EyeRing"), std::move(ring),
                      SceneParts::Toon("NeedleEye", eye.metallic));
  // Sits at the wire's end itself, without the ring's shift, and under the model so that it
  // follows the model's movement.
  engine::SceneObject& threadEye = SceneParts::Child(model, "Eye", top);

  Orvanta::StitchNeedle& needle = root.AddComponent<Orvanta::StitchNeedle>();
  needle.model = model.transform;
  needle.eye = threadEye.transform;
  const engine::JsonReader work = reader.Object("work");
  needle.workRotation = engine::Euler(work.OptionalVec3("rotation", Vec3(0.0f)));
  root.SetActive(true);
  return root;
}

}  // namespace content
