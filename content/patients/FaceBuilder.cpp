/*
 * Lays a cartoon face on a patient's skin by probing the body from the front at the descriptor's x
 * and y positions and hanging meshes on the points found. The probed points are used unchanged as
 * local positions, so the face object has to share the skin mesh's space. Eyes and brows hang from
 * anchors turned to the skin and scaled by the eye size, while mouth and cheeks are moulded in
 * skin units around an unrotated object. What is to be driven later is recorded in PatientParts.
 */
#include "content/patients/FaceBuilder.h"

#include <cmath>
#include <vector>

#include "content/meshes/MeshFactory.h"
#include "content/meshes/MeshTypes.h"
#include "content/meshes/SceneParts.h"
#include "content/patients/MouthMesh.h"
#include "content/patients/SurfaceDecal.h"
#include "engine/core/World.h"

namespace content {

using engine::SceneObject;

namespace {

// Eye units: the white is 1 wide and 1.18 tall (half sizes) and bulges 0.5 out of its anchor.
const Vec3 WHITE_RADII(1.0f, 1.18f, 0.5f);
constexpr float EYE_SINK = 0.1f;  // how far the eye's anchor sits under the skin
const Color WHITE(0.99f, 0.99f, 0.98f, 1.0f);
const Color TEAR(0.62f, 0.86f, 1.0f, 0.85f);
const Color HEART(0.96f, 0.16f, 0.32f, 1.0f);
const Color TEETH(0.99f, 0.98f, 0.95f, 1.0f);

// A puffy heart facing -z, about 2 units wide.
Mesh HeartMesh(Color color) {
  Mesh mesh = MeshFactory::Sphere(1.0f, 40, 20, color);
  MeshFactory::BakeTransform(mesh, MeshFactory::Trs(Vec3(0.0f), engine::Euler(90.0f, 0.0f, 0.0f)));
  for (Vec3& p : mesh.positions) {
    // Each sphere point keeps its angle t about z, measured from +y, while its distance rho from
    // that axis scales a heart outline. At rho 1, t = 0 gives y = 5/16 + 0.2 = 0.51, the notch;
    // 180 degrees gives -17/16 + 0.2 = -0.86, the tip; 90 degrees gives x = 1, half the width.
    const float rho = std::sqrt(p.x * p.x + p.y * p.y);
    const float t = std::atan2(p.x, p.y);
    const float s = std::sin(t);
    const Vec2 heart(16.0f * s * s * s,
                     13.0f * std::cos(t) - 5.0f * std::cos(2.0f * t) - 2.0f * std::cos(3.0f * t) - std::cos(4.0f * t));
    const Vec2 xy = heart / 16.0f * rho + Vec2(0.0f, 0.2f);
    p = Vec3(xy.x, xy.y, p.z * 0.32f);
  }
  // The points moved unevenly, so the sphere's normals and bounds no longer fit.
  mesh.RecalculateNormals();
  mesh.RecalculateBounds();
  return mesh;
}

// Made once per face and shared by both eyes; the line material also serves the brows.
struct EyeMaterials {
  std::shared_ptr<engine::Material> white, pupil, highlight, line, heart, tear;
};

void BuildEye(SceneObject& face, const std::string& name, const SurfaceHit& hit, const PatientDescriptor::Face& d,
              const EyeMaterials& m, PatientParts& parts, bool left) {
  const float size = d.eyeSize;
  // Local +z points into the body, so a negative z in the meshes below stands out from the face.
  const Quat facing = engine::LookRotation(-hit.normal, Vec3(0.0f, 1.0f, 0.0f));
  // The sink is multiplied by the size because the position is in the face's space, outside the
  // anchor's own scale.
  SceneObject& anchor = SceneParts::Child(face, name, hit.point - hit.normal * (EYE_SINK * size), facing, Vec3(size));
  SceneObject& open = SceneParts::Child(anchor, "Open");
  // The two offsets of 1.18 cancel, so the white stays centred on the anchor while scaling Ball
  // squashes it towards its bottom edge.
  SceneObject& ball = SceneParts::Child(open, "Ball", Vec3(0.0f, -WHITE_RADII.y, 0.0f));
  SceneObject& white = SceneParts::Child(ball, "White", Vec3(0.0f, WHITE_RADII.y, 0.0f));
  SceneParts::AddMesh(white, MeshFactory::SquashedSphere(WHITE_RADII, 40, 24, WHITE), m.white, true);

  SceneObject& pupil = SceneParts::Child(white, "Pupil");
  Mesh pupilMesh = MeshFactory::SquashedSphere(Vec3(0.56f, 0.64f, 0.26f), 32, 16, d.pupilColor);
  // The offset is baked into the mesh so that the Pupil object itself rests at zero. Its front
  // reaches z = -0.36 - 0.26 = -0.62, past the white's -0.5.
  MeshFactory::BakeTransform(pupilMesh, MeshFactory::Trs(Vec3(0.0f, -0.06f, -0.36f)));
  SceneParts::AddMesh(pupil, std::move(pupilMesh), m.pupil);
  const Mesh shines[2] = {MeshFactory::SquashedSphere(Vec3(0.2f, 0.2f, 0.08f), 16, 8, WHITE),
                          MeshFactory::SquashedSphere(Vec3(0.09f, 0.09f, 0.05f), 12, 6, WHITE)};
  const engine::Mat4 shinePlaces[2] = {MeshFactory::Trs(Vec3(-0.2f, 0.16f, -0.6f)),
                                       MeshFactory::Trs(Vec3(0.2f, -0.26f, -0.6f))};
  SceneParts::AddMesh(SceneParts::Child(pupil, "Highlight"), MeshFactory::Merge(shines, shinePlaces), m.highlight);

  SceneObject& heart = SceneParts::Child(white, "Heart");
  Mesh heartMesh = HeartMesh(HEART);
  // Its front lies near -0.5 - 0.32 * 0.76 = -0.74, so it also covers the pupil at -0.62.
  MeshFactory::BakeTransform(heartMesh, MeshFactory::Trs(Vec3(0.0f, 0.0f, -0.5f), Quat(1, 0, 0, 0), Vec3(0.76f)));
  SceneParts::AddMesh(heart, std::move(heartMesh), m.heart);
  heart.SetActive(false);

  // The shut-eye line sits behind the white, so it shows whenever the eye is squashed or hidden.
  std::vector<Vec3> line;
  // Eleven points sag from y = -0.1 at the ends to -0.32 in the middle. With the anchor 0.1 under
  // the skin, z = -0.16 leaves the line's centre 0.06 above it.
  for (int k = 0; k <= 10; ++k) {
    const float x = static_cast<float>(k) / 5.0f - 1.0f;
    line.emplace_back(0.75f * x, -0.1f - 0.22f * (1.0f - x * x), -EYE_SINK - 0.06f);
  }
  SceneParts::AddMesh(SceneParts::Child(anchor, "Closed"), MeshFactory::Tube(line, 0.1f, 8, d.browColor), m.line);

  // The sign puts the tear at the outer side of either eye. It hangs from the anchor, not from
  // Open, so closing the eye neither hides nor squashes it.
  SceneObject& tear = SceneParts::Child(anchor, "Tear", Vec3(left ? 0.5f : -0.5f, -0.95f, -0.3f));
  SceneObject& drop = SceneParts::Child(tear, "Drop");
  SceneParts::AddMesh(drop, MeshFactory::Teardrop(0.2f, 0.55f, 1.2f, 16, 10, Color(1.0f)), m.tear);
  tear.SetActive(false);

  if (left) {
    parts.leftEye = open;
    parts.leftWhite = white;
    parts.leftPupil = pupil;
  } else {
    parts.rightEye = open;
    parts.rightWhite = white;
    parts.rightPupil = pupil;
  }
}

void BuildBrow(SceneObject& face, const std::string& name, const SurfaceProjector& projector, const SurfaceHit& hit,
               const PatientDescriptor::Face& d, const std::shared_ptr<engine::Material>& material) {
  const float size = d.eyeSize;
  const Quat facing = engine::LookRotation(-hit.normal, Vec3(0.0f, 1.0f, 0.0f));
  SceneObject& anchor = SceneParts::Child(face, name, hit.point, facing, Vec3(size));
  SceneObject& brow = SceneParts::Child(anchor, "Brow");
  // The arch follows the skin: each point is laid on the body, then brought back to eye units.
  const SurfaceDecal decal(projector, hit, size);
  const Quat inverse = glm::inverse(facing);
  std::vector<Vec3> path;
  std::vector<float> radii;
  for (int k = 0; k <= 10; ++k) {
    const float x = static_cast<float>(k) / 5.0f - 1.0f;
    const SurfaceDecal::Placed placed = decal.Place(Vec2(0.78f * x, 0.14f * (1.0f - x * x)), 0.11f * size);
    // Undoes the anchor's transform in reverse order: position, then rotation, then scale. Without
    // this the anchor would apply them a second time.
    path.push_back(inverse * (placed.point - hit.point) / size);
    // Thickest in the middle, 0.145 against 0.085 at the ends.
    radii.push_back(0.085f + 0.06f * (1.0f - x * x));
  }
  SceneParts::AddMesh(brow, MeshFactory::Tube(path, radii, 10, d.browColor), material);
}

void BuildCheek(SceneObject& face, const std::string& name, const SurfaceProjector& projector, const SurfaceHit& hit,
                const PatientDescriptor::Face& d, const std::shared_ptr<engine::Material>& material) {
  const SurfaceDecal decal(projector, hit, d.cheekSize);
  Mesh mesh;
  constexpr int SEGMENTS = 24, RINGS = 3;
  for (int j = 0; j <= RINGS; ++j)
    for (int i = 0; i <= SEGMENTS; ++i) {
      // The modulo puts the last column exactly on the first, closing the ring, while its u stays
      // 1 instead of 0.
      const float angle = 2.0f * engine::PI * static_cast<float>(i % SEGMENTS) / SEGMENTS;
      const float r = static_cast<float>(j) / RINGS;
      // Radius 0 puts a whole row of vertices on the centre; the outer ring is an oval of 1.25 by
      // 0.8 cheek sizes.
      const SurfaceDecal::Placed placed =
          decal.Place(Vec2(1.25f * r * std::cos(angle), 0.8f * r * std::sin(angle)), 0.002f);
      MeshFactory::AddVertex(mesh, placed.point - hit.point, placed.normal, Vec2(static_cast<float>(i) / SEGMENTS, r),
                             Color(Vec3(d.cheekColor), 1.0f));
    }
  // Angle runs where a grid's v would and radius where its u would: wound the other way round.
  const std::uint32_t stride = SEGMENTS + 1;
  for (std::uint32_t j = 0; j < RINGS; ++j)
    for (std::uint32_t i = 0; i < SEGMENTS; ++i) {
      // For i = j = 0 this gives a = 0, b = 25, c = 1 and e = 26. In the innermost ring a and c
      // coincide, so the first triangle of each pair has no area.
      const std::uint32_t a = j * stride + i, b = a + stride, c = a + 1, e = b + 1;
      mesh.indices.insert(mesh.indices.end(), {a, c, b, c, e, b});
    }
  mesh.RecalculateBounds();
  SceneParts::AddMesh(SceneParts::Child(face, name, hit.point), std::move(mesh), material);
}

}  // namespace

void FaceBuilder::Build(SceneObject& face, const SurfaceProjector& projector, const PatientDescriptor::Face& d,
                        PatientParts& parts) {
  const auto front = [&](Vec2 xy) {
    // The hit is optional, and the callers below rely on getting a usable point and normal either
    // way.
    if (auto hit = projector.Front(xy)) return *hit;
    SurfaceHit miss;  // off the body: a flat spot in front of it, so a bad layout still shows
    miss.point = Vec3(xy, projector.Min().z);
    miss.normal = Vec3(0.0f, 0.0f, -1.0f);
    return miss;
  };

  EyeMaterials m;
  m.white = SceneParts::Toon("EyeWhite", 0.35f);
  m.pupil = SceneParts::Toon("Pupil", 0.7f);
  m.highlight = SceneParts::Unlit("EyeHighlight");
  m.line = SceneParts::Toon("FaceLine", 0.1f);
  m.heart = SceneParts::Toon("HeartEye", 0.6f);
  m.tear = SceneParts::Transparent("Tear", TEAR);
  m.tear->SetFloat("_Metallic", 0.8f);

  BuildEye(face, "EyeL", front(Vec2(d.eyeX, d.eyeY)), d, m, parts, true);
  BuildEye(face, "EyeR", front(Vec2(-d.eyeX, d.eyeY)), d, m, parts, false);
  // The raise is counted in eye sizes, so brows keep their place relative to larger or smaller
  // eyes.
  const float browY = d.eyeY + d.browRaise * d.eyeSize;
  BuildBrow(face, "BrowL", projector, front(Vec2(d.eyeX, browY)), d, m.line);
  BuildBrow(face, "BrowR", projector, front(Vec2(-d.eyeX, browY)), d, m.line);

  const SurfaceHit mouthHit = front(Vec2(0.0f, d.mouthY));
  // Half the width is the unit MouthMesh draws its outlines in, so x = 1 lands half a mouth width
  // from the centre.
  const SurfaceDecal mouthDecal(projector, mouthHit, 0.5f * d.mouthWidth);
  MouthMesh::Meshes mouthMeshes = MouthMesh::Build(mouthDecal, mouthHit.point, {d.mouthColor, d.tongueColor, TEETH});
  SceneObject& mouth = SceneParts::Child(face, "Mouth", mouthHit.point);
  parts.mouth = SceneParts::AddSkinnedMesh(mouth, std::move(mouthMeshes.mouth), SceneParts::Toon("Mouth", 0.2f));
  // Inside has no offset of its own because its vertices are relative to the same origin as the
  // mouth's.
  parts.mouthInside = SceneParts::AddSkinnedMesh(SceneParts::Child(mouth, "Inside"), std::move(mouthMeshes.inside),
                                                 SceneParts::Toon("MouthInside", 0.4f));

  // Alpha serves only as a switch here: BuildCheek gives its vertices alpha 1 whatever the value.
  if (d.cheekColor.a > 0.0f) {
    const auto material = SceneParts::Toon("Cheek", 0.0f);
    // With eyeX 0.3, eyeY 1 and eyeSize 0.2 the cheeks sit at x = 0.45 and -0.45, y = 0.71:
    // outwards from the eyes and below them.
    const float cheekX = d.eyeX + 0.75f * d.eyeSize, cheekY = d.eyeY - 1.45f * d.eyeSize;
    BuildCheek(face, "CheekL", projector, front(Vec2(cheekX, cheekY)), d, material);
    BuildCheek(face, "CheekR", projector, front(Vec2(-cheekX, cheekY)), d, material);
  }
}

}  // namespace content
