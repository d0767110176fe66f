/*
 * Builds nine station pieces out of coloured primitives. A builder gathers them in a local
 * ModelParts, placed in the piece's own space, and hands the lot to Finish, which hangs the result
 * under the given parent. Floor pieces take y = 0 as the floor, while the x-ray board is centred
 * on its origin with its back at z = 0. StationModels pairs a key with a builder function, so
 * nothing is built until a caller picks an entry and calls it. The constants below are the only
 * state the builders share.
 */
#include "content/hospital/ModelParts.h"
#include "content/hospital/PieceModels.h"

namespace content {

namespace {

using namespace engine;

// Takes +y to +z, so that a mesh made around the y axis, such as the sink's mirror, looks out to
// the front.
const Quat FACING_FRONT = FromToRotation(Vec3(0, 1, 0), Vec3(0, 0, 1));
// A half turn about x takes +y to -y, which points the lamp's glowing disc at the table.
const Quat FACING_DOWN = AngleAxis(180.0f, Vec3(1, 0, 0));
const Quat UPRIGHT_RING = AngleAxis(90.0f, Vec3(1, 0, 0));  // a torus standing, facing the front

// Packed 0xRRGGBB colours. Block, Ball and Post take them as they are; a mesh passed to Add has to
// carry its colour already, hence the Hex around it there.
constexpr unsigned WHITE = 0xF7FBFF, STEEL = 0xE4EEF1, GREY = 0xC9D7DC, MINT = 0x7FD8CF, TEAL = 0x5CC4B8,
                   CORAL = 0xFF6F91, PINK = 0xFF8FB4, BUTTER = 0xFFCB52, SKY = 0x9ED8FF, LILAC = 0xB58CF0,
                   INK = 0x4A3B63, GLOW = 0xFFF6B0;

// The last step of a builder: the parts become one mesh under a new child of `parent`, and that
// child is returned. No builder here passes `metallic`, so changing the default changes all nine
// pieces.
SceneObject& Finish(SceneObject& parent, const std::string& name, const ModelParts& parts, float metallic = 0.25f) {
  SceneObject& model = SceneParts::Child(parent, name);
  parts.Into(model, name + "Body", metallic);
  return model;
}

// Four balls at the corners of a rectangle around the origin. The radius is also their height, so
// they touch the floor whatever size is asked for.
void Wheels(ModelParts& p, float halfX, float halfZ, float radius = 0.05f) {
  for (const float x : {-halfX, halfX})
    for (const float z : {-halfZ, halfZ}) p.Ball(radius, Vec3(x, radius, z), INK);
}

// A wheeled floor lamp whose arm reaches 1.1 to the left, over the table, with a glowing dome.
SceneObject& SurgicalLamp(SceneObject& parent) {
  ModelParts p;
  p.Add(MeshFactory::Cylinder(0.3f, 0.08f, 24, 1, Hex(GREY)), Vec3(0.0f, 0.1f, 0.0f));
  // Three feet at 0, 120 and 240 degrees; their height equals their radius, so they stand on the
  // floor.
  for (int i = 0; i < 3; ++i) p.Ball(0.06f, AngleAxis(i * 120.0f, Vec3(0, 1, 0)) * Vec3(0.24f, 0.06f, 0.0f), INK);
  // A post is placed by its foot, not its middle: 0.12 + 2.2 = 2.32, the height of the joint and
  // the arm.
  p.Post(0.045f, 2.2f, Vec3(0.0f, 0.12f, 0.0f), WHITE);
  p.Ball(0.08f, Vec3(0.0f, 2.32f, 0.0f), CORAL);
  // A block is placed by its middle, so 1.1 long at x = -0.55 reaches from the stand at 0 to -1.1,
  // where the lamp head hangs.
  p.Block(Vec3(1.1f, 0.08f, 0.08f), Vec3(-0.55f, 2.32f, 0.0f), WHITE, 0.035f);
  p.Post(0.03f, 0.24f, Vec3(-1.1f, 2.08f, 0.0f), STEEL);
  p.Ball(0.07f, Vec3(-1.1f, 2.3f, 0.0f), CORAL);
  p.Ball(0.34f, Vec3(-1.1f, 1.98f, 0.0f), MINT, Vec3(1.0f, 0.5f, 1.0f));
  p.Add(MeshFactory::Torus(0.3f, 0.04f, 28, 8, Hex(WHITE)), Vec3(-1.1f, 1.9f, 0.0f));
  // The radius 0.26 is the ring's 0.3 less its tube of 0.04, so the disc just fills the ring's
  // opening.
  p.Add(MeshFactory::Disc(0.26f, 28, 1, Hex(GLOW)), Vec3(-1.1f, 1.89f, 0.0f), FACING_DOWN);
  return Finish(parent, "SurgicalLamp", p);
}

// A heart monitor on a wheeled stand, a green beat across its screen.
SceneObject& HeartMonitor(SceneObject& parent) {
  ModelParts p;
  p.Block(Vec3(0.5f, 0.07f, 0.5f), Vec3(0.0f, 0.1f, 0.0f), GREY);
  Wheels(p, 0.2f, 0.2f);
  p.Post(0.04f, 1.1f, Vec3(0.0f, 0.12f, 0.0f), WHITE);
  p.Block(Vec3(0.78f, 0.56f, 0.16f), Vec3(0.0f, 1.46f, 0.0f), LILAC, 0.07f);
  // The screen's front is at z = 0.095, proud of the case's front at 0.08; the beat is centred at
  // 0.1 to lie on top of it.
  p.Block(Vec3(0.62f, 0.4f, 0.03f), Vec3(-0.03f, 1.48f, 0.08f), 0x1F4E5A, 0.02f);
  // Corners of the beat relative to the middle of the screen, which is why -0.03 and 1.48 are
  // added when the bars are placed.
  const Vec2 beat[] = {{-0.26f, 0.0f}, {-0.14f, 0.0f}, {-0.09f, 0.1f}, {-0.04f, -0.1f},
                       {0.01f, 0.14f}, {0.06f, 0.0f},  {0.24f, 0.0f}};
  // Seven corners give six bars; the test on i + 1 keeps beat[i + 1] inside the array.
  for (size_t i = 0; i + 1 < std::size(beat); ++i) {
    const Vec2 a = beat[i], b = beat[i + 1];
    const Vec2 mid = (a + b) * 0.5f;
    const float length = glm::length(b - a);
    // The bar lies along x until turned by this angle about z. From (-0.14, 0) to (-0.09, 0.1) it
    // is atan2(0.1, 0.05), about 63 degrees, and the length is about 0.112.
    const float angle = glm::degrees(std::atan2(b.y - a.y, b.x - a.x));
    // The extra 0.02 lets neighbouring bars overlap by 0.01 at a corner, which closes the gap the
    // bend would leave.
    p.Block(Vec3(length + 0.02f, 0.022f, 0.01f), Vec3(mid.x - 0.03f, 1.48f + mid.y, 0.1f), 0x7CFF9A, 0.008f,
            AngleAxis(angle, Vec3(0, 0, 1)));
  }
  p.Ball(0.035f, Vec3(0.32f, 1.6f, 0.085f), CORAL);
  p.Ball(0.035f, Vec3(0.32f, 1.5f, 0.085f), BUTTER);
  p.Ball(0.035f, Vec3(0.32f, 1.4f, 0.085f), SKY);
  return Finish(parent, "HeartMonitor", p);
}

// A drip stand on a five-legged foot, a plump bag with its tube.
SceneObject& IvStand(SceneObject& parent) {
  ModelParts p;
  for (int i = 0; i < 5; ++i) {
    // The same turn moves a leg around the post and points it outwards, so leg and wheel stay in
    // line.
    const Quat turn = AngleAxis(i * 72.0f, Vec3(0, 1, 0));
    // The right-hand turn acts first: it lays the upright capsule along z, then `turn` swings it
    // to its place in the star.
    p.Add(MeshFactory::Capsule(0.03f, 0.42f, 8, 3, Hex(GREY)), turn * Vec3(0.0f, 0.07f, 0.18f),
          turn * AngleAxis(90.0f, Vec3(1, 0, 0)));
    p.Ball(0.045f, turn * Vec3(0.0f, 0.045f, 0.36f), INK);
  }
  p.Post(0.03f, 1.85f, Vec3(0.0f, 0.06f, 0.0f), STEEL);
  p.Block(Vec3(0.5f, 0.04f, 0.04f), Vec3(0.0f, 1.92f, 0.0f), STEEL, 0.018f);
  for (const float x : {-0.22f, 0.22f})
    p.Add(MeshFactory::Torus(0.035f, 0.01f, 12, 6, Hex(STEEL)), Vec3(x, 1.88f, 0.0f), FACING_FRONT);
  p.Ball(0.16f, Vec3(-0.22f, 1.66f, 0.0f), SKY, Vec3(0.85f, 1.3f, 0.45f));
  p.Block(Vec3(0.12f, 0.08f, 0.08f), Vec3(-0.22f, 1.82f, 0.0f), WHITE, 0.02f);
  p.Ball(0.06f, Vec3(-0.22f, 1.66f, 0.075f), CORAL, Vec3(1.0f, 1.0f, 0.3f));
  // Starts just under the bag, whose lowest point is 1.66 - 0.16 * 1.3 = 1.452. The points are
  // already in the model's space, so the tube is added at zero.
  const std::vector<Vec3> tube = {Vec3(-0.22f, 1.44f, 0.0f), Vec3(-0.26f, 1.1f, 0.06f), Vec3(-0.18f, 0.8f, 0.1f),
                                  Vec3(-0.05f, 0.7f, 0.12f)};
  p.Add(MeshFactory::Tube(tube, 0.012f, 6, Hex(WHITE)), Vec3(0.0f));
  // Runs from 1.38 to 1.5 and hides the join between bag and tube.
  p.Post(0.035f, 0.12f, Vec3(-0.22f, 1.38f, 0.0f), WHITE);
  return Finish(parent, "IvStand", p);
}

// Two shelves on wheels; bottles, a box with a cross and a tray of tools on top.
SceneObject& InstrumentTrolley(SceneObject& parent) {
  ModelParts p;
  Wheels(p, 0.34f, 0.2f, 0.055f);
  // The posts end at 0.1 + 0.85 = 0.95, inside the top board, so no gap shows.
  for (const float x : {-0.36f, 0.36f})
    for (const float z : {-0.22f, 0.22f}) p.Post(0.025f, 0.85f, Vec3(x, 0.1f, z), STEEL);
  p.Block(Vec3(0.84f, 0.06f, 0.54f), Vec3(0.0f, 0.36f, 0.0f), MINT, 0.03f);
  p.Block(Vec3(0.88f, 0.07f, 0.56f), Vec3(0.0f, 0.95f, 0.0f), WHITE, 0.03f);
  p.Block(Vec3(0.84f, 0.04f, 0.04f), Vec3(0.0f, 1.0f, 0.27f), TEAL, 0.015f);
  p.Block(Vec3(0.34f, 0.04f, 0.24f), Vec3(-0.16f, 1.0f, 0.0f), GREY, 0.015f);
  p.Block(Vec3(0.22f, 0.02f, 0.03f), Vec3(-0.16f, 1.03f, -0.05f), STEEL, 0.01f);
  p.Block(Vec3(0.18f, 0.02f, 0.03f), Vec3(-0.18f, 1.03f, 0.05f), STEEL, 0.01f);
  p.Post(0.05f, 0.2f, Vec3(0.14f, 0.99f, -0.1f), PINK);
  p.Ball(0.04f, Vec3(0.14f, 1.22f, -0.1f), WHITE);
  p.Post(0.04f, 0.15f, Vec3(0.28f, 0.99f, -0.08f), BUTTER);
  p.Block(Vec3(0.2f, 0.14f, 0.14f), Vec3(0.22f, 1.06f, 0.12f), WHITE, 0.025f);
  // The box's front is at 0.12 + 0.07 = 0.19, and the two bars of the cross are centred 0.005 in
  // front of it, their backs touching it.
  p.Block(Vec3(0.1f, 0.03f, 0.01f), Vec3(0.22f, 1.06f, 0.195f), CORAL, 0.008f);
  p.Block(Vec3(0.03f, 0.1f, 0.01f), Vec3(0.22f, 1.06f, 0.195f), CORAL, 0.008f);
  // Boxes at x = -0.24, -0.02 and 0.2, the middle one blue. Their underside, 0.46 - 0.07, meets
  // the shelf's top, 0.36 + 0.03, at 0.39.
  for (int i = 0; i < 3; ++i)
    p.Block(Vec3(0.16f, 0.14f, 0.14f), Vec3(-0.24f + i * 0.22f, 0.46f, 0.0f), i == 1 ? SKY : PINK, 0.03f);
  return Finish(parent, "InstrumentTrolley", p);
}

// A butter-yellow cart with the shock box, two paddles and a lightning bolt.
SceneObject& Defibrillator(SceneObject& parent) {
  ModelParts p;
  Wheels(p, 0.28f, 0.18f);
  p.Block(Vec3(0.7f, 0.78f, 0.5f), Vec3(0.0f, 0.5f, 0.0f), BUTTER, 0.06f);
  p.Block(Vec3(0.56f, 0.06f, 0.02f), Vec3(0.0f, 0.62f, 0.255f), 0xF0AE34, 0.01f);
  p.Block(Vec3(0.56f, 0.06f, 0.02f), Vec3(0.0f, 0.4f, 0.255f), 0xF0AE34, 0.01f);
  p.Block(Vec3(0.62f, 0.32f, 0.46f), Vec3(0.0f, 1.06f, 0.0f), CORAL, 0.06f);
  p.Block(Vec3(0.3f, 0.16f, 0.02f), Vec3(-0.1f, 1.08f, 0.235f), 0x1F4E5A, 0.02f);
  // Two strokes with the same slant, the second lower and to the side, read together as a bolt.
  p.Block(Vec3(0.04f, 0.12f, 0.012f), Vec3(-0.12f, 1.1f, 0.25f), BUTTER, 0.005f, AngleAxis(-25.0f, Vec3(0, 0, 1)));
  p.Block(Vec3(0.04f, 0.12f, 0.012f), Vec3(-0.08f, 1.05f, 0.25f), BUTTER, 0.005f, AngleAxis(-25.0f, Vec3(0, 0, 1)));
  p.Ball(0.04f, Vec3(0.18f, 1.1f, 0.235f), 0x7CFF9A);
  p.Ball(0.04f, Vec3(0.18f, 1.0f, 0.235f), WHITE);
  for (const float x : {-0.16f, 0.16f}) {
    p.Block(Vec3(0.16f, 0.08f, 0.22f), Vec3(x, 1.27f, -0.02f), WHITE, 0.035f);
    p.Add(MeshFactory::Capsule(0.03f, 0.14f, 8, 3, Hex(INK)), Vec3(x, 1.35f, -0.02f), AngleAxis(90.0f, Vec3(0, 0, 1)));
  }
  const std::vector<Vec3> cord = {Vec3(-0.24f, 1.22f, 0.1f), Vec3(-0.4f, 1.0f, 0.2f), Vec3(-0.36f, 0.8f, 0.26f)};
  p.Add(MeshFactory::Tube(cord, 0.015f, 6, Hex(INK)), Vec3(0.0f));
  return Finish(parent, "Defibrillator", p);
}

// A glowing light box on the wall with a friendly x-ray of a bone and a heart.
SceneObject& XrayBoard(SceneObject& parent) {
  ModelParts p;
  // Half the depth is 0.04, as is the z of the middle, so the back lies on the wall plane.
  p.Block(Vec3(1.1f, 0.84f, 0.08f), Vec3(0.0f, 0.0f, 0.04f), WHITE, 0.05f);
  p.Block(Vec3(0.96f, 0.7f, 0.02f), Vec3(0.0f, 0.0f, 0.085f), 0x2E5E86, 0.02f);
  const Quat tilt = AngleAxis(25.0f, Vec3(0, 0, 1));
  p.Add(MeshFactory::Capsule(0.045f, 0.5f, 10, 3, Hex(0xE8F6FF)), Vec3(-0.2f, 0.0f, 0.1f), tilt);
  // The knobs' offsets are turned by the bone's tilt before the bone's middle is added, so they
  // stay at its ends if the angle changes.
  for (const Vec3 end : {tilt * Vec3(0.0f, 0.24f, 0.0f), tilt * Vec3(0.0f, -0.24f, 0.0f)})
    for (const float side : {-0.045f, 0.045f})
      p.Ball(0.05f, Vec3(-0.2f, 0.0f, 0.1f) + end + tilt * Vec3(side, 0.0f, 0.0f), 0xE8F6FF, Vec3(1.0f, 1.0f, 0.4f));
  for (const float side : {-1.0f, 1.0f})
    p.Ball(0.08f, Vec3(0.22f + side * 0.055f, 0.06f, 0.1f), 0xFF9FB8, Vec3(1.0f, 1.0f, 0.3f));
  // The half turn about z points the cone's tip down, making the lower point of the heart under
  // its two round lobes.
  p.Add(MeshFactory::Cone(0.11f, 0.13f, 4, 1, Hex(0xFF9FB8)), Vec3(0.22f, -0.04f, 0.1f),
        AngleAxis(180.0f, Vec3(0, 0, 1)) * AngleAxis(45.0f, Vec3(0, 1, 0)), Vec3(1.05f, 1.0f, 0.3f));
  p.Ball(0.035f, Vec3(0.0f, 0.44f, 0.09f), CORAL);
  return Finish(parent, "XrayBoard", p);
}

// A ring scanner with its sliding bed, striped in mint, glowing inside.
SceneObject& Scanner(SceneObject& parent) {
  ModelParts p;
  p.Block(Vec3(1.5f, 0.28f, 0.8f), Vec3(0.0f, 0.14f, 0.0f), GREY, 0.08f);
  p.Add(MeshFactory::Torus(0.66f, 0.26f, 40, 14, Hex(WHITE)), Vec3(0.0f, 1.0f, -0.1f), UPRIGHT_RING,
        Vec3(1.0f, 1.6f, 1.0f));
  // A tube 0.01 thicker than the white ring's but much narrower along its axis, so it shows as a
  // stripe around it.
  p.Add(MeshFactory::Torus(0.66f, 0.27f, 40, 6, Hex(MINT)), Vec3(0.0f, 1.0f, -0.1f), UPRIGHT_RING,
        Vec3(1.0f, 0.25f, 1.0f));
  p.Add(MeshFactory::Torus(0.42f, 0.03f, 32, 6, Hex(0x8FE9FF)), Vec3(0.0f, 1.0f, 0.16f), UPRIGHT_RING);
  p.Block(Vec3(0.55f, 0.1f, 1.5f), Vec3(0.0f, 0.62f, 0.55f), WHITE, 0.04f);
  p.Block(Vec3(0.5f, 0.06f, 1.1f), Vec3(0.0f, 0.69f, 0.7f), SKY, 0.03f);
  p.Post(0.1f, 0.34f, Vec3(0.0f, 0.26f, 1.05f), GREY);
  p.Ball(0.05f, Vec3(0.55f, 1.62f, 0.18f), CORAL);
  p.Ball(0.05f, Vec3(0.42f, 1.72f, 0.18f), 0x7CFF9A);
  return Finish(parent, "Scanner", p);
}

// A mint cabinet with a white basin, a curved tap and a round mirror above.
SceneObject& Sink(SceneObject& parent) {
  ModelParts p;
  p.Block(Vec3(0.9f, 0.8f, 0.52f), Vec3(0.0f, 0.4f, 0.0f), MINT, 0.05f);
  for (const float x : {-0.21f, 0.21f}) {
    p.Block(Vec3(0.38f, 0.62f, 0.02f), Vec3(x, 0.4f, 0.265f), 0x9FE9E0, 0.03f);
    // Scaling x by 0.3 puts the knobs at -0.063 and 0.063, near the seam where the doors meet.
    p.Ball(0.025f, Vec3(x * 0.3f, 0.5f, 0.28f), WHITE);
  }
  p.Block(Vec3(0.96f, 0.1f, 0.56f), Vec3(0.0f, 0.84f, 0.0f), WHITE, 0.04f);
  // The counter's top is at 0.84 + 0.05 = 0.89; the water lies 0.005 above it so that it is not
  // buried.
  p.Add(MeshFactory::Disc(0.2f, 24, 1, Hex(0xCDEBFF)), Vec3(0.0f, 0.895f, 0.04f), Quat(1, 0, 0, 0),
        Vec3(1.3f, 1.0f, 0.9f));
  const std::vector<Vec3> tap = {Vec3(0.0f, 0.88f, -0.22f), Vec3(0.0f, 1.12f, -0.22f), Vec3(0.0f, 1.16f, -0.12f),
                                 Vec3(0.0f, 1.06f, -0.04f)};
  p.Add(MeshFactory::Tube(tap, 0.025f, 10, Hex(STEEL)), Vec3(0.0f));
  p.Ball(0.04f, Vec3(-0.14f, 0.93f, -0.2f), CORAL);
  p.Ball(0.04f, Vec3(0.14f, 0.93f, -0.2f), SKY);
  p.Add(MeshFactory::Cylinder(0.3f, 0.03f, 32, 1, Hex(0xDDF3FF)), Vec3(0.0f, 1.62f, -0.24f), FACING_FRONT);
  p.Add(MeshFactory::Torus(0.3f, 0.035f, 32, 8, Hex(PINK)), Vec3(0.0f, 1.62f, -0.22f), FACING_FRONT);
  p.Ball(0.05f, Vec3(-0.11f, 1.72f, -0.22f), WHITE, Vec3(1.0f, 1.0f, 0.2f));
  p.Post(0.035f, 0.12f, Vec3(0.3f, 0.89f, -0.12f), PINK);
  return Finish(parent, "Sink", p);
}

// A friendly robot arm on a round base, two segments and a gripper with a light.
SceneObject& RobotArm(SceneObject& parent) {
  ModelParts p;
  p.Add(MeshFactory::Cylinder(0.34f, 0.22f, 28, 1, Hex(LILAC)), Vec3(0.0f, 0.11f, 0.0f));
  p.Add(MeshFactory::Torus(0.34f, 0.04f, 28, 8, Hex(WHITE)), Vec3(0.0f, 0.22f, 0.0f));
  p.Ball(0.16f, Vec3(0.0f, 0.32f, 0.0f), CORAL);
  // A negative turn about x leans the lower segment back, and the positive one of the upper
  // segment reaches forward over it.
  const Quat lower = AngleAxis(-18.0f, Vec3(1, 0, 0));
  p.Add(MeshFactory::Capsule(0.11f, 0.95f, 16, 5, Hex(WHITE)),
        Vec3(0.0f, 0.32f, 0.0f) + lower * Vec3(0.0f, 0.42f, 0.0f), lower);
  // Joints are chained: the elbow follows from the lower turn, about (0, 1.12, -0.26), and the
  // wrist from the elbow and the upper turn, about (0, 1.36, 0.40). A changed angle carries along
  // what comes after it.
  const Vec3 elbow = Vec3(0.0f, 0.32f, 0.0f) + lower * Vec3(0.0f, 0.84f, 0.0f);
  p.Ball(0.13f, elbow, CORAL);
  const Quat upper = AngleAxis(70.0f, Vec3(1, 0, 0));
  p.Add(MeshFactory::Capsule(0.09f, 0.8f, 16, 5, Hex(WHITE)), elbow + upper * Vec3(0.0f, 0.34f, 0.0f), upper);
  const Vec3 wrist = elbow + upper * Vec3(0.0f, 0.7f, 0.0f);
  p.Ball(0.1f, wrist, TEAL);
  // The fingers are offset from the wrist without the arm's turn, so they hang straight down.
  for (const float x : {-0.06f, 0.06f})
    p.Block(Vec3(0.04f, 0.16f, 0.06f), wrist + Vec3(x, -0.14f, 0.04f), STEEL, 0.018f);
  p.Ball(0.04f, wrist + Vec3(0.0f, 0.04f, 0.09f), 0x7CFF9A);
  return Finish(parent, "RobotArm", p);
}

}  // namespace

// The table is made on the first call and lives until the program ends, so the reference may be
// kept. The keys differ from the object names in their first letter: "sink" builds "Sink". A new
// piece needs an entry here, at the place of its level.
const HospitalModelTable& StationModels() {
  static const HospitalModelTable table = {
      {"surgicalLamp", &SurgicalLamp},
      {"heartMonitor", &HeartMonitor},
      {"ivStand", &IvStand},
      {"instrumentTrolley", &InstrumentTrolley},
      {"defibrillator", &Defibrillator},
      {"xrayBoard", &XrayBoard},
      {"scanner", &Scanner},
      {"sink", &Sink},
      {"robotArm", &RobotArm},
  };
  return table;
}

}  // namespace content
