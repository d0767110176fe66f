/*
 * Turns authored stage entries into small toy meshes and ring marks seated on the patient's skin.
 * The readers make Props, SeatOf casts each onto the skin for a point and a normal, and the two
 * Build methods replace the model's child of that name and dress it. The table in Looks serves
 * both ends: ReadProp checks a kind against it, and BuildObject picks the mesh, colour and shine
 * from it. The patient's parts are held by reference, so they must outlive the GraspingProps.
 */
#include "content/operations/GraspingProps.h"

#include <array>
#include <cmath>
#include <functional>
#include <map>

#include "content/meshes/MeshFactory.h"
#include "content/meshes/SceneParts.h"
#include "content/operations/StageSurface.h"
#include "engine/core/World.h"
#include "engine/physics/SphereCollider.h"
#include "game/level/HoldData.h"
#include "game/vocabulary/Constants.h"

namespace content {

namespace {

using engine::Color;
using engine::Mat4;
using engine::Mesh;
using engine::Vec3;

const engine::Quat IDENTITY(1.0f, 0.0f, 0.0f, 0.0f);
const Color BLACK(0.08f, 0.07f, 0.1f, 1.0f);
const Color WHITE(0.98f, 0.98f, 0.97f, 1.0f);

// How one kind is made: the colour used when the entry names none, the shine of its material, and
// the mesh function, which takes size and colour.
struct Look {
  Color color;
  float metallic;
  Mesh (*build)(float size, Color color);
};

// Each kind of thing, the size of its longest side about 2 * size; local +y points out of the skin.
Mesh Pebble(float s, Color c) {
  Mesh m = MeshFactory::LumpySphere(s, 0.18f, 5u, 2.5f, 18, 10, c);
  MeshFactory::BakeTransform(m, MeshFactory::Trs(Vec3(0.0f), IDENTITY, Vec3(1.1f, 0.75f, 0.9f)));
  return m;
}

Mesh Shard(float s, Color c) {
  const Mesh parts[] = {MeshFactory::Cone(s * 0.55f, s * 2.2f, 3, 1, c),
                        MeshFactory::Cone(s * 0.3f, s * 1.4f, 3, 1, WHITE)};
  const Mat4 places[] = {MeshFactory::Trs(Vec3(0.0f, s * 0.4f, 0.0f), engine::Euler(0.0f, 0.0f, 12.0f)),
                         MeshFactory::Trs(Vec3(s * 0.18f, s * 0.5f, -s * 0.2f), engine::Euler(0.0f, 40.0f, 12.0f))};
  return MeshFactory::Merge(parts, places);
}

Mesh Bug(float s, Color c) {
  std::vector<Mesh> parts;
  std::vector<Mat4> places;
  // Keeps each mesh and its place at the same index, which is how Merge pairs them.
  auto add = [&](Mesh m, Vec3 at) {
    parts.push_back(std::move(m));
    places.push_back(MeshFactory::Trs(at));
  };
  add(MeshFactory::SquashedSphere(Vec3(s * 0.8f, s * 0.55f, s), 20, 10, c), Vec3(0.0f, s * 0.2f, s * 0.15f));
  add(MeshFactory::Sphere(s * 0.45f, 16, 8, BLACK), Vec3(0.0f, s * 0.25f, -s * 0.85f));
  // One eye, pupil and back spot for each side. The pupil reaches to z = -1.4 * s and the eye to
  // -1.35 * s, so the pupil shows in front of the white.
  for (const float side : {-1.0f, 1.0f}) {
    add(MeshFactory::Sphere(s * 0.2f, 12, 6, WHITE), Vec3(side * s * 0.2f, s * 0.45f, -s * 1.15f));
    add(MeshFactory::Sphere(s * 0.1f, 10, 5, BLACK), Vec3(side * s * 0.22f, s * 0.5f, -s * 1.3f));
    add(MeshFactory::Sphere(s * 0.18f, 10, 5, BLACK), Vec3(side * s * 0.38f, s * 0.62f, s * 0.3f));
  }
  add(MeshFactory::Sphere(s * 0.16f, 10, 5, BLACK), Vec3(0.0f, s * 0.72f, s * 0.55f));
  return MeshFactory::Merge(parts, places);
}

Mesh Pit(float s, Color c) {
  Mesh m = MeshFactory::SquashedSphere(Vec3(s, s * 1.15f, s), 24, 12, c);
  return m;
}

Mesh Worm(float s, Color c) {
  const std::array<Vec3, 5> path = {Vec3(-s, 0.0f, 0.0f), Vec3(-s * 0.5f, s * 0.5f, 0.0f), Vec3(0.0f, s * 0.2f, 0.0f),
                                    Vec3(s * 0.5f, s * 0.6f, 0.0f), Vec3(s, s * 0.9f, 0.0f)};
  const Mesh parts[] = {MeshFactory::Tube(path, s * 0.28f, 12, c), MeshFactory::Sphere(s * 0.1f, 10, 5, BLACK),
                        MeshFactory::Sphere(s * 0.1f, 10, 5, BLACK)};
  const Mat4 places[] = {Mat4(1.0f), MeshFactory::Trs(Vec3(s * 1.05f, s * 1.05f, -s * 0.14f)),
                         MeshFactory::Trs(Vec3(s * 1.05f, s * 1.05f, s * 0.14f))};
  return MeshFactory::Merge(parts, places);
}

Mesh Heart(float s, Color c) {
  const Mesh parts[] = {MeshFactory::Sphere(s * 0.55f, 18, 10, c), MeshFactory::Sphere(s * 0.55f, 18, 10, c),
                        MeshFactory::Cone(s * 0.78f, s * 1.1f, 18, 1, c)};
  // The cone is turned over by 180 degrees to make the lower tip, and thinned to 0.7 in depth.
  const Mat4 places[] = {
      MeshFactory::Trs(Vec3(-s * 0.4f, s * 0.35f, 0.0f)), MeshFactory::Trs(Vec3(s * 0.4f, s * 0.35f, 0.0f)),
      MeshFactory::Trs(Vec3(0.0f, -s * 0.35f, 0.0f), engine::Euler(0.0f, 0.0f, 180.0f), Vec3(1.0f, 1.0f, 0.7f))};
  Mesh m = MeshFactory::Merge(parts, places);
  // Upright, facing the camera over the skin: the heart's face looks out along +y.
  MeshFactory::BakeTransform(m, MeshFactory::Trs(Vec3(0.0f, s * 0.4f, 0.0f), engine::Euler(-70.0f, 0.0f, 0.0f)));
  return m;
}

Mesh Capsule(float s, Color c) {
  Mesh m = MeshFactory::Capsule(s * 0.42f, s * 2.0f, 16, 6, c);
  // Must come before the turn below: while the capsule still stands along y, the sign of y tells
  // its halves apart; afterwards they lie along x.
  for (size_t i = 0; i < m.positions.size(); ++i)
    if (m.positions[i].y < 0.0f) m.colors[i] = WHITE;
  MeshFactory::BakeTransform(m, MeshFactory::Trs(Vec3(0.0f, s * 0.4f, 0.0f), engine::Euler(0.0f, 0.0f, 90.0f)));
  return m;
}

Mesh Seed(float s, Color c) {
  const Mesh parts[] = {MeshFactory::SquashedSphere(Vec3(s, s * 1.1f, s), 24, 12, c),
                        MeshFactory::Sphere(s * 0.22f, 12, 6, WHITE)};
  const Mat4 places[] = {Mat4(1.0f), MeshFactory::Trs(Vec3(-s * 0.4f, s * 0.6f, -s * 0.55f))};
  return MeshFactory::Merge(parts, places);
}

const std::map<std::string, Look, std::less<>>& Looks() {
  static const std::map<std::string, Look, std::less<>> looks = {
      {"pebble", {Color(0.62f, 0.6f, 0.58f, 1.0f), 0.1f, Pebble}},
      {"shard", {Color(0.55f, 0.88f, 1.0f, 1.0f), 0.8f, Shard}},
      {"bug", {Color(0.35f, 0.75f, 0.3f, 1.0f), 0.4f, Bug}},
      {"pit", {Color(0.45f, 0.28f, 0.16f, 1.0f), 0.3f, Pit}},
      {"worm", {Color(1.0f, 0.6f, 0.68f, 1.0f), 0.2f, Worm}},
      {"heart", {Color(1.0f, 0.25f, 0.4f, 1.0f), 0.5f, Heart}},
      {"capsule", {Color(0.25f, 0.55f, 1.0f, 1.0f), 0.5f, Capsule}},
      {"seed", {Color(1.0f, 0.78f, 0.25f, 1.0f), 0.9f, Seed}},
  };
  return looks;
}

// With object false only the place and the colour are read, and the other fields keep the defaults
// of Prop.
GraspingProps::Prop ReadProp(const engine::JsonReader& r, bool object) {
  GraspingProps::Prop prop;
  if (object) {
    prop.kind = r.String("kind");
    if (!Looks().contains(prop.kind)) r.Fail("kind", "unknown kind \"" + prop.kind + "\"");
    prop.size = static_cast<float>(r.NumberIn("size", 0.01, 0.3));
    prop.tweezerAngle = static_cast<float>(r.NumberIn("tweezerAngle", 0.0, 45.0));
    prop.sink = static_cast<float>(r.OptionalNumberIn("sink", 0.35, 0.0, 1.0));
  }
  // When an entry has both, "top" wins and "at" is not read.
  prop.fromTop = r.Has("top");
  if (!prop.fromTop && !r.Has("at")) r.Fail("at", "missing (or \"top\")");
  prop.at = prop.fromTop ? r.Vec2("top") : r.Vec2("at");
  if (r.Has("color")) prop.color = r.Color("color");
  return prop;
}

}  // namespace

std::vector<GraspingProps::Prop> GraspingProps::ReadObjects(const engine::JsonReader& stage, const std::string& field) {
  std::vector<Prop> props;
  for (const engine::JsonReader& r : stage.OptionalArray(field)) props.push_back(ReadProp(r, true));
  return props;
}

std::vector<GraspingProps::Prop> GraspingProps::ReadSpots(const engine::JsonReader& stage, const std::string& field) {
  std::vector<Prop> props;
  for (const engine::JsonReader& r : stage.OptionalArray(field)) props.push_back(ReadProp(r, false));
  return props;
}

GraspingProps::GraspingProps(const PatientParts& parts) : parts_(parts), projector_(StageSurface::Of(parts)) {}

// No value means the patient has no skin to ask or the ray missed it; both Build methods then
// return null and leave an older child of that name alone.
std::optional<GraspingProps::Seat> GraspingProps::SeatOf(const Prop& prop) const {
  if (!projector_) return std::nullopt;
  // One unit over the highest skin point, so that the ray starts outside the body. For "top" the
  // second number is z: [0.1, -0.2] is cast down from x 0.1, z -0.2.
  const float above = projector_->Max().y + 1.0f;
  const std::optional<SurfaceHit> hit = prop.fromTop
                                            ? projector_->Raycast(Vec3(prop.at.x, above, prop.at.y), Vec3(0, -1, 0))
                                            : projector_->Front(prop.at);
  if (!hit) return std::nullopt;
  return Seat{hit->point, glm::normalize(hit->normal)};
}

// Uses the model unchecked, so callers test parts_.model first. The old child goes at once, so the
// name is free for the new one.
engine::SceneObject& GraspingProps::FreshChild(const std::string& name) const {
  engine::SceneObject& model = *parts_.model;
  if (engine::SceneObject* old = model.FindChild(name)) model.GetWorld().DestroyImmediate(*old);
  return SceneParts::Child(model, name);
}

engine::SceneObject* GraspingProps::BuildObject(const Prop& prop, const std::string& name, bool removable) const {
  const std::optional<Seat> seat = SeatOf(prop);
  if (!seat || !parts_.model) return nullptr;
  // The result of find is not tested against end: a Prop must carry a kind from the table, which
  // ReadProp checks.
  const Look& look = Looks().find(prop.kind)->second;
  engine::SceneObject& object = FreshChild(name);
  // Sink slides the centre along the normal, from one size above the skin at 0 to one size below
  // at 1. With size 0.06 and sink 0.35 it is 0.06 * 0.3 = 0.018 above; at 0.5 it lies on the skin.
  object.transform.SetLocalPosition(seat->point + seat->normal * (prop.size * (1.0f - 2.0f * prop.sink)));
  object.transform.SetLocalRotation(engine::FromToRotation(Vec3(0, 1, 0), seat->normal));
  SceneParts::AddMesh(object, look.build(prop.size, prop.color.value_or(look.color)),
                      SceneParts::Toon("Grasp" + prop.kind, look.metallic), true);
  object.AddComponent<Orvanta::HoldData>().tweezerAngle = prop.tweezerAngle;
  // A placement object gets neither the layer nor the collider, only the tweezer angle.
  if (removable) {
    object.layer = Orvanta::Constants::REMOVABLE_LAYER;
    // Generous, so that the tweezers find it as soon as they cover it.
    object.AddComponent<engine::SphereCollider>().SetRadius(prop.size * 1.6f);
  }
  return &object;
}

// Reads only the place and the colour of the Prop; the ring has the same size for every spot.
engine::SceneObject* GraspingProps::BuildSpot(const Prop& prop, const std::string& name) const {
  const std::optional<Seat> seat = SeatOf(prop);
  if (!seat || !parts_.model) return nullptr;
  engine::SceneObject& spot = FreshChild(name);
  spot.transform.SetLocalPosition(seat->point);
  spot.transform.SetLocalRotation(engine::FromToRotation(Vec3(0, 1, 0), seat->normal));
  const Color ring = prop.color.value_or(Color(0.45f, 1.0f, 0.65f, 1.0f));
  engine::SceneObject& mark = SceneParts::Child(spot, "Mark");
  SceneParts::AddMesh(mark, MeshFactory::Torus(0.05f, 0.008f, 24, 6, ring), SceneParts::Toon("GraspSpot", 0.2f));
  return &spot;
}

}  // namespace content
