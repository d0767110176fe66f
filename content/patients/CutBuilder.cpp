/*
 * Makes the meshes that belong to a patient's cuts: the openable skin with flesh beneath it, the
 * guide marks and the stitches. The constructor samples each cut into a path of points on the
 * skin; the strips and the start disc follow these samples, while stitches ask At for places
 * between them. What has to move is stored as blend shapes, and a slit and its flesh strip carry
 * the same shape name. The surface projector must describe the same mesh that OpenableBody is
 * given, because the triangle corners it reports are used as vertex numbers of that mesh.
 */
#include "content/patients/CutBuilder.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "content/meshes/MeshFactory.h"
#include "content/meshes/MeshShaping.h"
#include "content/meshes/MeshTypes.h"

namespace content {

namespace {

constexpr int SAMPLES = 40;             // steps along a cut
constexpr int STRIP_ACROSS = 9;         // vertices across a flesh strip
constexpr float STRIP_REACH = 0.85f;    // half the strip's width, in slit widths
constexpr float STRIP_UNDER = 0.0015f;  // how far under the skin the strip waits while the cut is shut
constexpr float STRIP_OVER = 0.003f;    // how far over the slit's floor it lies once open
// The heights over the skin stack the marks: the track at 0.0045, the dashed line at 0.005 and the
// start disc on top at 0.0055. Equal heights would make them fight for the same depth.
constexpr float GUIDE_HALF_WIDTH = 0.018f, GUIDE_HEIGHT = 0.005f, GUIDE_DASH = 0.07f;
constexpr float TRACK_HALF_WIDTH = 0.03f, TRACK_HEIGHT = 0.0045f;
constexpr float START_RADIUS = 0.034f, START_RING = 0.012f, START_HEIGHT = 0.0055f;
constexpr int START_SIDES = 28;
const engine::Color INK(0.13f, 0.09f, 0.2f, 1.0f);  // the outline of every guide mark
constexpr float STITCH_SPACING = 0.06f, STITCH_RADIUS = 0.0055f;

}  // namespace

// Paths are stored in the order of the cuts, so one index serves both lists. Each path has SAMPLES
// + 1 points, both ends included.
CutBuilder::CutBuilder(const SurfaceProjector& skin, std::vector<PatientDescriptor::Cut> cuts)
    : skin_(skin), cuts_(std::move(cuts)) {
  for (std::size_t c = 0; c < cuts_.size(); ++c) {
    paths_.emplace_back();
    for (int k = 0; k <= SAMPLES; ++k)
      paths_.back().push_back(At(static_cast<int>(c), static_cast<float>(k) / SAMPLES));
    // This is the straight distance between the two end points, shared out evenly, and not the way
    // over the curved skin. It needs the last sample, hence the second loop. With a length of 0.4,
    // sample 10 gets 0.1.
    const float length = glm::distance(paths_.back().front().point, paths_.back().back().point);
    for (int k = 0; k <= SAMPLES; ++k)
      paths_.back()[static_cast<std::size_t>(k)].distance = length * static_cast<float>(k) / SAMPLES;
  }
}

// The cut is a straight line in x and y that is projected onto the front of the skin. The distance
// is left at zero here, and only the constructor fills it in for the stored samples.
CutBuilder::Sample CutBuilder::At(int cut, float t) const {
  const PatientDescriptor::Cut& c = cuts_[static_cast<std::size_t>(cut)];
  const auto front = [&](float s) {
    const Vec2 xy = glm::mix(c.start, c.end, s);
    if (auto hit = skin_.Front(xy)) return *hit;
    SurfaceHit miss;
    // Where the projection misses, the point goes on the plane of the skin's lowest z, facing -z,
    // so callers still get a usable sample.
    miss.point = Vec3(xy, skin_.Min().z);
    miss.normal = Vec3(0.0f, 0.0f, -1.0f);
    return miss;
  };
  const SurfaceHit hit = front(t);
  // The direction comes from points slightly ahead and behind. The limits make it one-sided at the
  // ends: t = 0 compares 0.02 with 0.
  const Vec3 ahead = front(std::min(t + 0.02f, 1.0f)).point, behind = front(std::max(t - 0.02f, 0.0f)).point;
  // Removing the part along the normal puts the direction in the skin's tangent plane, so normal,
  // along and across stand at right angles. A cut too short to have a direction takes x instead.
  Vec3 along = engine::ProjectOnPlane(ahead - behind, hit.normal);
  along = glm::length(along) > 1e-6f ? glm::normalize(along) : Vec3(1.0f, 0.0f, 0.0f);
  return {hit.point, hit.normal, along, glm::normalize(glm::cross(hit.normal, along)), 0.0f};
}

// Zero or less means that the length decides: 0.31 gives 5 stitches, and 0.1 would give 2 but is
// raised to the minimum of 3. Thread and ThreadPath both count through here, which keeps them in
// agreement.
int CutBuilder::StitchCount(int cut, int requested) const {
  if (requested > 0) return requested;
  const float length = Path(cut).back().distance;
  return std::max(3, static_cast<int>(std::lround(length / STITCH_SPACING)));
}

Mesh CutBuilder::OpenableBody(Mesh skin, Color flesh) const {
  // The slits go in first, as the flesh strips read their movement. A cut's number is then used as
  // its shape number, so the skin has to arrive without blend shapes of its own.
  for (std::size_t c = 0; c < cuts_.size(); ++c)
    MeshShaping::AddSlit(skin, ShapeName(static_cast<int>(c)), Start(static_cast<int>(c)), End(static_cast<int>(c)),
                         cuts_[c].width, cuts_[c].depth);
  std::vector<Mesh> parts;
  parts.push_back(skin);
  for (std::size_t c = 0; c < cuts_.size(); ++c)
    parts.push_back(FleshStrip(static_cast<int>(c), skin, static_cast<int>(c), flesh));
  Mesh body = MeshFactory::Merge(parts);
  body.name = skin.name;
  return body;
}

Mesh CutBuilder::FleshStrip(int cut, const Mesh& skin, int shape, Color flesh) const {
  // The strip rides on the skin: each of its vertices follows the skin triangle under it.
  std::vector<Vec3> skinDeltas(skin.VertexCount(), Vec3(0.0f)), skinNormalDeltas(skin.VertexCount(), Vec3(0.0f));
  // The shape lists only the vertices that it moves. Spreading them over full arrays allows a
  // lookup by vertex number, with zero for those that stay put.
  const engine::BlendShape& slit = skin.GetBlendShape(shape);
  for (std::size_t k = 0; k < slit.vertices.size(); ++k) {
    skinDeltas[slit.vertices[k]] = slit.deltaPositions[k];
    if (!slit.deltaNormals.empty()) skinNormalDeltas[slit.vertices[k]] = slit.deltaNormals[k];
  }

  const PatientDescriptor::Cut& c = cuts_[static_cast<std::size_t>(cut)];
  const std::vector<Sample>& path = Path(cut);
  const float length = path.back().distance;
  Mesh strip;
  strip.name = "Flesh" + std::to_string(cut);
  std::vector<Vec3> deltas, normalDeltas;
  for (const Sample& s : path) {
    // Narrows the strip to a point at both ends over one slit width. With a width of 0.05 the
    // strip has half its breadth 0.025 from the end and all of it from 0.05 on.
    const float ends = engine::SmoothStep(0.0f, 1.0f, std::min(s.distance, length - s.distance) / c.width);
    for (int i = 0; i < STRIP_ACROSS; ++i) {
      // Runs from -1 to 1 across the strip in steps of 0.25, with 0 on the cut itself.
      const float a = 2.0f * static_cast<float>(i) / (STRIP_ACROSS - 1) - 1.0f;
      const Vec3 guess = s.point + s.across * (a * STRIP_REACH * c.width * ends);
      SurfaceHit hit;
      // The guess lies on a flat line across the cut and the skin curves away from it, so each
      // vertex is brought onto the surface separately. On a miss the flat guess is kept.
      if (auto h = skin_.Under(guess, s.normal)) hit = *h;
      else {
        hit.point = guess;
        hit.normal = s.normal;
      }
      Vec3 moved(0.0f), turned(0.0f);
      if (hit.triangle >= 0)
        for (int corner = 0; corner < 3; ++corner) {
          const std::uint32_t v = skin_.CornerIndex(hit.triangle, corner);
          // The weights of the hit point blend the movement of the triangle's corners. If only a
          // corner with weight 0.5 moves, by 0.1, the point moves by 0.05.
          moved += skinDeltas[v] * hit.barycentric[corner];
          turned += skinNormalDeltas[v] * hit.barycentric[corner];
        }
      const Vec3 openNormal = glm::normalize(hit.normal + turned);
      // While the cut is shut the strip waits just below the skin, hidden by it.
      const Vec3 base = hit.point - hit.normal * STRIP_UNDER;
      // A deep dark line in the middle, juicy and light towards the lips.
      const float fromMiddle = std::abs(a);
      // From 55% of the flesh colour in the middle up to the plain colour at 0.3, then a quarter
      // of the way to white at the edge. Both branches give the plain colour at 0.3, so no line
      // shows there.
      const Color color = fromMiddle < 0.3f
                              ? glm::mix(Color(Vec3(flesh) * 0.55f, 1.0f), flesh, fromMiddle / 0.3f)
                              : glm::mix(flesh, glm::mix(flesh, Color(1.0f), 0.25f), (fromMiddle - 0.3f) / 0.7f);
      MeshFactory::AddVertex(strip, base, hit.normal, Vec2(0.5f + 0.5f * a, s.distance / std::max(length, 1e-4f)),
                             color);
      // Subtracting the base makes the full shape land exactly on the opened skin plus STRIP_OVER,
      // whatever depth the vertex waited at.
      deltas.push_back(hit.point + moved + openNormal * STRIP_OVER - base);
      normalDeltas.push_back(openNormal - hit.normal);
    }
  }
  // The grid counts cells, one fewer than the vertices each way: 8 across and 40 along. It relies
  // on the vertices having been added row by row.
  MeshFactory::AddGrid(strip, 0, STRIP_ACROSS - 1, static_cast<int>(path.size()) - 1);
  strip.AddBlendShape(ShapeName(cut), deltas, normalDeltas);
  strip.RecalculateBounds();
  return strip;
}

// Each entry of "across" is a place between -1 and 1 over the half width, with its colour. Every
// sample of the path adds one row of these, so more entries give a finer cross-section.
Mesh CutBuilder::SkinStrip(int cut, float halfWidth, float height, float dash,
                           const std::vector<std::pair<float, Color>>& across) const {
  Mesh mesh;
  for (const Sample& s : Path(cut))
    for (const auto& [a, color] : across) {
      SurfaceHit hit;
      if (auto h = skin_.Under(s.point + s.across * (a * halfWidth), s.normal)) hit = *h;
      else {
        hit.point = s.point + s.across * (a * halfWidth);
        hit.normal = s.normal;
      }
      // The second texture coordinate grows by 1 per dash length, so a cut of 0.35 shows five
      // dashes of 0.07. This needs a texture that repeats, as GuideTexture does.
      MeshFactory::AddVertex(mesh, hit.point + hit.normal * height, hit.normal,
                             Vec2(0.5f + 0.5f * a, s.distance / dash), color);
    }
  MeshFactory::AddGrid(mesh, 0, static_cast<int>(across.size()) - 1, static_cast<int>(Path(cut).size()) - 1);
  mesh.RecalculateBounds();
  return mesh;
}

Mesh CutBuilder::GuideLine(int cut) const {
  Mesh mesh = SkinStrip(cut, GUIDE_HALF_WIDTH, GUIDE_HEIGHT, GUIDE_DASH,
                        {{-1.0f, Color(1.0f)}, {0.0f, Color(1.0f)}, {1.0f, Color(1.0f)}});
  mesh.name = "GuideLine" + std::to_string(cut);
  return mesh;
}

Mesh CutBuilder::GuideTrack(int cut) const {
  // The clear edge keeps the ink's own colour and only loses its alpha, so the fade does not take
  // on another tint.
  const Color clear(Vec3(INK), 0.0f);
  // Solid ink out to 0.6 of the half width, which is 0.018 and so just as wide as the dashed line
  // above it, then a fade to nothing at 0.03.
  Mesh mesh = SkinStrip(cut, TRACK_HALF_WIDTH, TRACK_HEIGHT, GUIDE_DASH,
                        {{-1.0f, clear}, {-0.6f, INK}, {0.6f, INK}, {1.0f, clear}});
  mesh.name = "GuideTrack" + std::to_string(cut);
  return mesh;
}

Mesh CutBuilder::GuideStart(int cut) const {
  // A white disc in an ink ring, flat on the skin at the cut's start.
  const Sample& s = Path(cut).front();
  Mesh mesh;
  mesh.name = "GuideStart" + std::to_string(cut);
  const Vec3 centre = s.point + s.normal * START_HEIGHT;
  // Colours blend between neighbouring rings. White turns to ink from 0.034 to 0.0382, stays ink
  // to 0.046 and has faded out by 0.0508.
  const struct {
    float radius;
    Color color;
  } rings[] = {{START_RADIUS, Color(1.0f)},
               {START_RADIUS + START_RING * 0.35f, INK},
               {START_RADIUS + START_RING, INK},
               {START_RADIUS + START_RING * 1.4f, Color(Vec3(INK), 0.0f)}};
  MeshFactory::AddVertex(mesh, centre, s.normal, Vec2(0.5f), Color(1.0f));
  for (const auto& ring : rings)
    for (int k = 0; k < START_SIDES; ++k) {
      const float angle = 2.0f * engine::PI * static_cast<float>(k) / START_SIDES;
      const Vec3 p = centre + (s.across * std::cos(angle) + s.along * std::sin(angle)) * ring.radius;
      MeshFactory::AddVertex(mesh, p, s.normal, Vec2(0.5f), ring.color);
    }
  // Vertex 0 is the centre, so the rings start at 1. The remainder joins the last side to the
  // first: k = 28 gives the same vertex as k = 0.
  const auto at = [](int ring, int k) { return static_cast<std::uint32_t>(1 + ring * START_SIDES + k % START_SIDES); };
  for (int k = 0; k < START_SIDES; ++k) {
    // The angle grows from across towards along, which is clockwise seen from outside. Taking k +
    // 1 before k therefore turns the triangles to face along the normal, and the bands between the
    // rings keep the same winding.
    mesh.indices.insert(mesh.indices.end(), {0u, at(0, k + 1), at(0, k)});
    for (int ring = 0; ring + 1 < static_cast<int>(std::size(rings)); ++ring)
      mesh.indices.insert(mesh.indices.end(), {at(ring, k), at(ring, k + 1), at(ring + 1, k), at(ring + 1, k),
                                               at(ring, k + 1), at(ring + 1, k + 1)});
  }
  mesh.RecalculateBounds();
  return mesh;
}

std::shared_ptr<engine::Texture> CutBuilder::GuideTexture() {
  // A texel covers about 0.0011 world units both ways on the strip, so the edges are equally fine
  // along and across.
  constexpr int W = 32, H = 64;
  auto texture = std::make_shared<engine::Texture>(W, H, Color(1.0f, 1.0f, 1.0f, 0.0f));
  texture->name = "GuideDash";
  texture->repeat = true;
  // One rounded dash per repeat, measured in world units so it stays round on the strip.
  const float width = 2.0f * GUIDE_HALF_WIDTH, radius = 0.36f * GUIDE_HALF_WIDTH;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      // The half steps sample at the middle of each texel.
      const Vec2 p((static_cast<float>(x) + 0.5f) / W * width, (static_cast<float>(y) + 0.5f) / H * GUIDE_DASH);
      // The dash's axis runs from 0.3 to 0.7 of the repeat. Even with the round cap and outline,
      // about 0.0094, both ends of the tile stay clear, so no dash is cut where the texture
      // repeats.
      const Vec2 a(0.5f * width, 0.3f * GUIDE_DASH), b(0.5f * width, 0.7f * GUIDE_DASH);
      // The nearest point is held between the two ends; past them the distance is measured from
      // the end itself, and this rounds the caps.
      const float t = std::clamp(glm::dot(p - a, b - a) / glm::dot(b - a, b - a), 0.0f, 1.0f);
      const float d = glm::distance(p, a + (b - a) * t);
      const float edge = 0.15f * radius, outline = 0.45f * radius;
      // Alpha takes in the dash and its outline, white only the dash. The band between the two
      // limits is opaque but not white and shows as ink.
      const float alpha = 1.0f - engine::SmoothStep(0.0f, 1.0f, (d - radius - outline) / edge + 0.5f);
      const float white = 1.0f - engine::SmoothStep(0.0f, 1.0f, (d - radius) / edge + 0.5f);
      texture->SetPixel(x, y, Color(glm::mix(Vec3(INK), Vec3(1.0f), white), alpha));
    }
  return texture;
}

// Each stitch is two crossed tubes, stored with all their vertices gathered at the stitch's
// centre. The "Progress" shape holds the way out to the real tube, so without any weight the
// thread has no size, and all stitches grow together as the weight rises.
Mesh CutBuilder::Thread(int cut, int stitches, Color color) const {
  const PatientDescriptor::Cut& c = cuts_[static_cast<std::size_t>(cut)];
  const int count = StitchCount(cut, stitches);
  const float length = Path(cut).back().distance;
  Mesh thread;
  thread.name = "Thread" + std::to_string(cut);
  std::vector<Vec3> deltas;
  for (int j = 0; j < count; ++j) {
    // Stitches sit in the middle of equal parts of the cut: four of them lie at 0.125, 0.375,
    // 0.625 and 0.875, clear of both ends.
    const Sample s = At(cut, (static_cast<float>(j) + 0.5f) / static_cast<float>(count));
    const Vec3 centre = s.point + s.normal * 0.008f;
    // The span reaches past the cut to either side by 0.7 of its width. The slant is 0.22 of the
    // space per stitch, and the two signs of lean make the tubes cross as an X.
    const float span = 0.7f * c.width, slant = 0.22f * length / static_cast<float>(count);
    for (const float lean : {1.0f, -1.0f}) {
      const Vec3 from = s.point + s.across * span + s.along * (slant * lean);
      const Vec3 to = s.point - s.across * span - s.along * (slant * lean);
      std::vector<Vec3> arc;
      for (int k = 0; k <= 6; ++k) {
        const float u = static_cast<float>(k) / 6.0f;
        const Vec3 q = glm::mix(from, to, u);
        const std::optional<SurfaceHit> hit = skin_.Under(q, s.normal);
        const Vec3 onSkin = hit ? hit->point : q;
        const Vec3 normal = hit ? hit->normal : s.normal;
        // A parabola over the skin: 0.004 high at both ends and 0.014 in the middle. Each point
        // starts from the skin beneath it, so the arc follows a curved body.
        arc.push_back(onSkin + normal * (0.004f + 0.01f * (1.0f - (2.0f * u - 1.0f) * (2.0f * u - 1.0f))));
      }
      const Mesh tube = MeshFactory::Tube(arc, STITCH_RADIUS, 8, color);
      // Has to be read before the tube's vertices are added, since the tube numbers its own from
      // zero and its indices are shifted by this count.
      const auto first = static_cast<std::uint32_t>(thread.VertexCount());
      for (std::size_t v = 0; v < tube.VertexCount(); ++v) {
        MeshFactory::AddVertex(thread, centre, tube.normals[v], tube.uvs[v], tube.colors[v]);
        deltas.push_back(tube.positions[v] - centre);
      }
      for (const std::uint32_t i : tube.indices) thread.indices.push_back(first + i);
    }
  }
  thread.AddBlendShape("Progress", deltas);
  thread.RecalculateBounds();
  return thread;
}

// Lists the stitch centres from the cut's end back to its start. The places and the height of
// 0.008 repeat those in Thread, so a change to one has to be made in the other for the path to
// keep meeting the stitches.
std::vector<Vec3> CutBuilder::ThreadPath(int cut, int stitches) const {
  const int count = StitchCount(cut, stitches);
  std::vector<Vec3> path;
  for (int j = count - 1; j >= 0; --j) {
    const Sample s = At(cut, (static_cast<float>(j) + 0.5f) / static_cast<float>(count));
    path.push_back(s.point + s.normal * 0.008f);
  }
  return path;
}

}  // namespace content
