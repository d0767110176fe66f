/*
 * Builds the hospital's decorations from simple meshes and offers them by name in one table. Each
 * builder collects coloured shapes in a ModelParts, then Finish adds a child to the given parent
 * and puts the shapes into it. Positions are relative to the model: wall pieces grow from z = 0
 * towards the front, and standing pieces grow from y = 0 upwards. Flat details are set in thin
 * layers, each a little further out than the one it lies on, so changing one depth can hide a
 * detail or make it flicker.
 */
#include <cmath>

#include "content/hospital/ModelParts.h"
#include "content/hospital/PieceModels.h"

namespace content {

namespace {

using namespace engine;

// Turns a mesh's +Y axis to +Z, so that round shapes made lying flat stand upright and face the
// front.
const Quat FACING_FRONT = FromToRotation(Vec3(0, 1, 0), Vec3(0, 0, 1));

// Colours are 0xRRGGBB numbers. Ball, Block and Post take them as they are, while the MeshFactory
// calls need them passed through Hex.
constexpr unsigned WHITE = 0xF7FBFF, CREAM = 0xFFF4CF, MINT = 0x7FD8CF, TEAL = 0x5CC4B8, CORAL = 0xFF6F91,
                   PINK = 0xFF8FB4, BLUSH = 0xFFB3CC, BUTTER = 0xFFCB52, SKY = 0x9ED8FF, LILAC = 0xB58CF0,
                   INK = 0x4A3B63, LEAF = 0x5ACB74, GOLD = 0xFFC83D, ORANGE = 0xFF9F43;

// The last step of each builder: the parts go in under the model's name plus "Body", with one
// metallic value and one shadow setting for the whole piece.
SceneObject& Finish(SceneObject& parent, const std::string& name, const ModelParts& parts, float metallic = 0.2f,
                    bool castShadows = true) {
  SceneObject& model = SceneParts::Child(parent, name);
  parts.Into(model, name + "Body", metallic, castShadows);
  return model;
}

// A heart shape facing the front, made of two balls and a cone.
void Heart(ModelParts& p, Vec3 centre, float size, unsigned color) {
  for (const float side : {-1.0f, 1.0f})
    p.Ball(size * 0.5f, centre + Vec3(side * size * 0.38f, size * 0.2f, 0.0f), color, Vec3(1.0f, 1.0f, 0.35f));
  // The rightmost rotation applies first: the four-sided cone turns 45 degrees about its own axis,
  // then tips over so that its point is the bottom of the heart.
  p.Add(MeshFactory::Cone(size * 0.66f, size * 0.8f, 4, 1, Hex(color)), centre + Vec3(0.0f, -size * 0.35f, 0.0f),
        AngleAxis(180.0f, Vec3(0, 0, 1)) * AngleAxis(45.0f, Vec3(0, 1, 0)), Vec3(1.1f, 1.0f, 0.35f));
}

// Two framed posters for the wall: a heart and an apple.
SceneObject& Posters(SceneObject& parent) {
  ModelParts p;
  for (const float x : {-0.36f, 0.36f}) {
    // The layers step outwards: the frame fills z 0 to 0.05, the sheet 0.045 to 0.065 and the bar
    // under the picture 0.065 to 0.075. The sheet's colour is chosen by the sign of x.
    p.Block(Vec3(0.58f, 0.78f, 0.05f), Vec3(x, 0.0f, 0.025f), WHITE, 0.03f);
    p.Block(Vec3(0.48f, 0.68f, 0.02f), Vec3(x, 0.0f, 0.055f), x < 0.0f ? 0xFFE1EA : 0xDFF7EE, 0.02f);
    p.Block(Vec3(0.34f, 0.05f, 0.01f), Vec3(x, -0.24f, 0.07f), INK, 0.01f);
  }
  Heart(p, Vec3(-0.36f, 0.06f, 0.07f), 0.24f, CORAL);
  p.Ball(0.13f, Vec3(0.36f, 0.04f, 0.07f), 0xFF5A5A, Vec3(1.05f, 1.0f, 0.35f));
  p.Block(Vec3(0.02f, 0.08f, 0.01f), Vec3(0.36f, 0.2f, 0.08f), 0x8A5A3C, 0.005f);
  p.Ball(0.05f, Vec3(0.41f, 0.21f, 0.08f), LEAF, Vec3(1.4f, 0.7f, 0.3f));
  return Finish(parent, "Posters", p);
}

// A round rug of rings and petals, flat on the floor.
SceneObject& Rug(SceneObject& parent) {
  ModelParts p;
  // Each layer lies 0.004 above the last, from 0.012 up to 0.028 for the gold centre. Discs at
  // equal heights would flicker where they overlap.
  p.Add(MeshFactory::Disc(1.25f, 48, 1, Hex(CORAL)), Vec3(0.0f, 0.012f, 0.0f));
  p.Add(MeshFactory::Disc(1.1f, 48, 1, Hex(CREAM)), Vec3(0.0f, 0.016f, 0.0f));
  p.Add(MeshFactory::Disc(0.78f, 48, 1, Hex(BLUSH)), Vec3(0.0f, 0.02f, 0.0f));
  for (int i = 0; i < 8; ++i) {
    const Quat turn = AngleAxis(i * 45.0f, Vec3(0, 1, 0));
    // Eight steps of 45 degrees close the circle. At 0.93 from the centre the dots sit in the
    // cream ring, which shows between 0.78 and 1.1.
    p.Add(MeshFactory::Disc(0.16f, 20, 1, Hex(i % 2 ? SKY : BUTTER)), turn * Vec3(0.0f, 0.024f, 0.93f));
    p.Add(MeshFactory::Disc(0.22f, 20, 1, Hex(WHITE)), turn * Vec3(0.0f, 0.024f, 0.42f), Quat(1, 0, 0, 0),
          Vec3(0.6f, 1.0f, 1.0f));
  }
  p.Add(MeshFactory::Disc(0.2f, 24, 1, Hex(GOLD)), Vec3(0.0f, 0.028f, 0.0f));
  // No metallic shine, and no shadow from a piece that lies almost level with the floor.
  return Finish(parent, "Rug", p, 0.0f, false);
}

// Pink curtains gathered at both sides of the window, a scalloped pelmet over it.
SceneObject& Curtains(SceneObject& parent) {
  ModelParts p;
  // The capsule is made upright, so a quarter turn about Z lays it across the window as the rod.
  p.Add(MeshFactory::Capsule(0.035f, 2.7f, 10, 3, Hex(WHITE)), Vec3(0.0f, 0.95f, 0.16f),
        AngleAxis(90.0f, Vec3(0, 0, 1)));
  for (const float side : {-1.0f, 1.0f}) {
    p.Ball(0.06f, Vec3(side * 1.36f, 0.95f, 0.16f), GOLD);
    for (int i = 0; i < 4; ++i) {
      // The folds stand at 0.98, 1.08, 1.18 and 1.28 from the middle and lean by -2.25, -0.75,
      // 0.75 and 2.25 degrees. Multiplying both by side makes the two curtains mirror images.
      const float x = side * (0.98f + i * 0.1f);
      p.Add(MeshFactory::Capsule(0.07f, 1.95f, 10, 4, Hex(i % 2 ? BLUSH : PINK)), Vec3(x, 0.0f, 0.12f),
            AngleAxis(side * (i - 1.5f) * 1.5f, Vec3(0, 0, 1)), Vec3(1.0f, 1.0f, 0.6f));
    }
    // The tie ring sits at 1.13, halfway between the first fold and the last.
    p.Add(MeshFactory::Torus(0.22f, 0.03f, 16, 6, Hex(GOLD)), Vec3(side * 1.13f, -0.25f, 0.14f), FACING_FRONT,
          Vec3(1.0f, 1.0f, 0.5f));
  }
  // Nine scallops 0.28 apart run from -1.12 to 1.12, with the fifth in the middle. The odd count
  // makes both ends the same colour.
  for (int i = 0; i < 9; ++i)
    p.Ball(0.16f, Vec3(-1.12f + i * 0.28f, 0.84f, 0.14f), i % 2 ? PINK : BLUSH, Vec3(1.0f, 0.7f, 0.4f));
  return Finish(parent, "Curtains", p);
}

// A fish tank on a lilac stand: sand, weed, bubbles and three round fish at the glass.
SceneObject& Aquarium(SceneObject& parent) {
  ModelParts p;
  // The parts stack by height: the stand reaches 0.7, the tank goes from 0.72 to 1.38 and the lid
  // covers its top edge.
  p.Block(Vec3(1.3f, 0.7f, 0.56f), Vec3(0.0f, 0.35f, 0.0f), LILAC, 0.05f);
  p.Block(Vec3(1.2f, 0.66f, 0.5f), Vec3(0.0f, 1.05f, 0.0f), 0xAEE6FF, 0.03f);
  p.Block(Vec3(1.24f, 0.05f, 0.54f), Vec3(0.0f, 1.4f, 0.0f), TEAL, 0.02f);
  p.Block(Vec3(1.16f, 0.1f, 0.02f), Vec3(0.0f, 0.78f, 0.255f), 0xFFE3A3, 0.02f);
  // The tank's front face is at z = 0.25, so weed, fish and bubbles are laid on it at about 0.26
  // rather than placed inside the block. The lean follows x: -12.6, -9 and 10.8 degrees.
  for (const float x : {-0.42f, -0.3f, 0.36f})
    p.Add(MeshFactory::Capsule(0.03f, 0.34f, 8, 3, Hex(LEAF)), Vec3(x, 0.96f, 0.26f),
          AngleAxis(x * 30.0f, Vec3(0, 0, 1)), Vec3(1.0f, 1.0f, 0.4f));
  struct Fish {
    Vec3 at;
    // Facing is 1 for a fish looking towards +X and -1 for one looking towards -X; it places the
    // tail behind and the eye ahead.
    float size, facing;
    unsigned color;
  };
  const Fish fish[] = {{Vec3(-0.05f, 1.12f, 0.26f), 0.09f, 1.0f, ORANGE},
                       {Vec3(0.3f, 0.95f, 0.26f), 0.07f, -1.0f, BUTTER},
                       {Vec3(-0.3f, 1.22f, 0.26f), 0.06f, -1.0f, CORAL}};
  // Everything scales with the size. The first fish, 0.09 at x = -0.05 and facing +X, has its tail
  // at about -0.18 and its eye at about 0.004.
  for (const Fish& f : fish) {
    p.Ball(f.size, f.at, f.color, Vec3(1.3f, 1.0f, 0.4f));
    p.Add(MeshFactory::Cone(f.size * 0.8f, f.size, 3, 1, Hex(f.color)),
          f.at + Vec3(-f.facing * f.size * 1.45f, 0.0f, 0.0f), AngleAxis(f.facing * 90.0f, Vec3(0, 0, 1)),
          Vec3(1.0f, 1.0f, 0.3f));
    p.Ball(f.size * 0.22f, f.at + Vec3(f.facing * f.size * 0.6f, f.size * 0.2f, 0.03f), INK);
  }
  for (int i = 0; i < 4; ++i) p.Ball(0.02f + i * 0.005f, Vec3(0.12f + i * 0.02f, 1.0f + i * 0.09f, 0.26f), WHITE);
  return Finish(parent, "Aquarium", p);
}

// A bunch of balloons tied to a little weight.
SceneObject& Balloons(SceneObject& parent) {
  ModelParts p;
  p.Block(Vec3(0.2f, 0.16f, 0.2f), Vec3(0.0f, 0.08f, 0.0f), CORAL, 0.05f);
  struct Balloon {
    Vec3 at;
    unsigned color;
  };
  const Balloon bunch[] = {{Vec3(0.0f, 2.2f, 0.0f), PINK},
                           {Vec3(-0.32f, 1.95f, 0.05f), SKY},
                           {Vec3(0.33f, 1.98f, 0.02f), BUTTER},
                           {Vec3(-0.12f, 1.7f, 0.22f), MINT},
                           {Vec3(0.16f, 1.68f, 0.2f), LILAC}};
  for (const Balloon& b : bunch) {
    // Turned upside down so that the narrow end points at the knot below.
    p.Add(MeshFactory::Teardrop(0.2f, 0.5f, 0.6f, 18, 12, Hex(b.color)), b.at, AngleAxis(180.0f, Vec3(1, 0, 0)));
    p.Ball(0.035f, b.at + Vec3(0.0f, -0.27f, 0.0f), b.color);
    // The string starts on top of the weight at 0.16 and ends 0.3 below the balloon's centre. Its
    // middle point is pushed 0.04 aside to give a slack curve: for the first balloon it is (0.04,
    // 1.18, 0).
    const std::vector<Vec3> string = {Vec3(0.0f, 0.16f, 0.0f),
                                      (b.at + Vec3(0.0f, 0.16f, 0.0f)) * 0.5f + Vec3(0.04f, 0.0f, 0.0f),
                                      b.at + Vec3(0.0f, -0.3f, 0.0f)};
    // The points are already in the model's space, so the tube is added without an offset.
    p.Add(MeshFactory::Tube(string, 0.007f, 4, Hex(WHITE)), Vec3(0.0f));
    // A small white spot towards the front, as a painted highlight.
    p.Ball(0.05f, b.at + Vec3(-0.07f, 0.1f, 0.14f), WHITE, Vec3(0.6f, 1.0f, 0.4f));
  }
  return Finish(parent, "Balloons", p, 0.35f);
}

// A string of coloured bulbs sagging across the wall, with bunting below.
SceneObject& FairyLights(SceneObject& parent) {
  ModelParts p;
  constexpr int SPANS = 3;
  constexpr float WIDTH = 6.4f, SAG = 0.35f;
  const unsigned bulbs[] = {GOLD, PINK, SKY, MINT, LILAC};
  int bulb = 0;
  for (int s = 0; s < SPANS; ++s) {
    // Each span is about 2.13 wide, so the three start at -3.2, -1.07 and 1.07, and each begins
    // where the one before ends.
    const float x0 = -WIDTH * 0.5f + s * WIDTH / SPANS;
    std::vector<Vec3> wire;
    for (int i = 0; i <= 10; ++i) {
      const float t = i / 10.0f;
      // A parabola stands in for the hanging wire: t(1 - t) is 0 at both ends and 0.25 in the
      // middle, so times 4 it gives the full sag of 0.35 there.
      wire.push_back(Vec3(x0 + t * WIDTH / SPANS, -SAG * 4.0f * t * (1.0f - t), 0.08f));
    }
    p.Add(MeshFactory::Tube(wire, 0.01f, 4, Hex(INK)), Vec3(0.0f));
    // Bulbs hang at the odd points, five to a span, and flags at the even points after them. The
    // last flag, at point 10, marks the join; the next span starts its flags at point 2, so none
    // is doubled.
    for (int i = 1; i < 10; i += 2) {
      p.Ball(0.06f, wire[static_cast<size_t>(i)] + Vec3(0.0f, -0.06f, 0.02f), bulbs[bulb++ % 5],
             Vec3(0.8f, 1.1f, 0.8f));
      const Vec3 flagAt = wire[static_cast<size_t>(i + 1 <= 10 ? i + 1 : i)] + Vec3(0.0f, -0.12f, 0.01f);
      // The counter has already moved on, so the flag's colour is three places after its bulb's:
      // the first bulb is GOLD and its flag MINT.
      p.Add(MeshFactory::Cone(0.1f, 0.18f, 3, 1, Hex(bulbs[(bulb + 2) % 5])), flagAt, AngleAxis(180.0f, Vec3(0, 0, 1)),
            Vec3(1.0f, 1.0f, 0.15f));
    }
  }
  return Finish(parent, "FairyLights", p, 0.4f, false);
}

// A gold-framed landscape: sky, sun, two green hills and a little house.
SceneObject& Painting(SceneObject& parent) {
  ModelParts p;
  // The frame ends at z = 0.07 and the sky at 0.085. The sun and the hills are balls squashed
  // almost flat on the sky, with the second hill 0.003 further out to overlap the first.
  p.Block(Vec3(1.4f, 1.0f, 0.07f), Vec3(0.0f, 0.0f, 0.035f), GOLD, 0.04f);
  p.Block(Vec3(1.22f, 0.82f, 0.02f), Vec3(0.0f, 0.0f, 0.075f), 0xBDE7FF, 0.02f);
  p.Ball(0.1f, Vec3(0.36f, 0.22f, 0.085f), 0xFFE066, Vec3(1.0f, 1.0f, 0.2f));
  p.Ball(0.42f, Vec3(-0.3f, -0.4f, 0.085f), LEAF, Vec3(1.0f, 0.6f, 0.1f));
  p.Ball(0.5f, Vec3(0.32f, -0.46f, 0.088f), 0x7BE392, Vec3(1.0f, 0.55f, 0.1f));
  p.Block(Vec3(0.16f, 0.12f, 0.01f), Vec3(-0.28f, -0.1f, 0.1f), WHITE, 0.01f);
  // The roof's lower edge, at -0.05, dips just under the top of the house wall at -0.04, so no gap
  // shows.
  p.Add(MeshFactory::Cone(0.14f, 0.1f, 4, 1, Hex(CORAL)), Vec3(-0.28f, 0.0f, 0.1f), AngleAxis(45.0f, Vec3(0, 1, 0)),
        Vec3(1.0f, 1.0f, 0.1f));
  for (const float x : {-0.1f, 0.05f}) p.Ball(0.06f, Vec3(x, 0.26f, 0.088f), WHITE, Vec3(1.6f, 0.8f, 0.2f));
  return Finish(parent, "Painting", p, 0.45f);
}

// A toy clock tower: stacked blocks, a face with hands, a pointed roof and a flag.
SceneObject& ClockTower(SceneObject& parent) {
  ModelParts p;
  // The blocks stack without gaps: base to 0.2, shaft to 1.3, clock head to 1.8, and the roof cone
  // from there to 2.4. A change in one height means moving all that stands on it.
  p.Block(Vec3(0.7f, 0.2f, 0.7f), Vec3(0.0f, 0.1f, 0.0f), TEAL, 0.05f);
  p.Block(Vec3(0.56f, 1.1f, 0.56f), Vec3(0.0f, 0.75f, 0.0f), CREAM, 0.05f);
  p.Block(Vec3(0.18f, 0.3f, 0.02f), Vec3(0.0f, 0.35f, 0.285f), CORAL, 0.04f);
  p.Block(Vec3(0.66f, 0.5f, 0.66f), Vec3(0.0f, 1.55f, 0.0f), PINK, 0.06f);
  p.Add(MeshFactory::Cylinder(0.22f, 0.03f, 28, 1, Hex(WHITE)), Vec3(0.0f, 1.55f, 0.34f), FACING_FRONT);
  p.Add(MeshFactory::Torus(0.22f, 0.025f, 28, 6, Hex(GOLD)), Vec3(0.0f, 1.55f, 0.35f), FACING_FRONT);
  // Both hands lie in front of the dial, the short one slightly further out so that they do not
  // share a surface where they cross. The long hand points up and the short one towards +X.
  p.Block(Vec3(0.025f, 0.15f, 0.01f), Vec3(0.0f, 1.6f, 0.36f), INK, 0.008f);
  p.Block(Vec3(0.11f, 0.025f, 0.01f), Vec3(0.05f, 1.55f, 0.365f), INK, 0.008f);
  p.Add(MeshFactory::Cone(0.55f, 0.6f, 4, 1, Hex(LILAC)), Vec3(0.0f, 2.1f, 0.0f), AngleAxis(45.0f, Vec3(0, 1, 0)));
  // A post is placed by its foot, unlike a block, which is placed by its centre. The pole starts
  // inside the roof's tip and ends at 2.73, just above the flag.
  p.Post(0.015f, 0.35f, Vec3(0.0f, 2.38f, 0.0f), INK);
  p.Block(Vec3(0.2f, 0.12f, 0.01f), Vec3(0.11f, 2.66f, 0.0f), BUTTER, 0.01f);
  for (const float x : {-0.14f, 0.14f}) p.Block(Vec3(0.12f, 0.16f, 0.02f), Vec3(x, 0.95f, 0.285f), SKY, 0.03f);
  return Finish(parent, "ClockTower", p);
}

// A round fountain: a basin of water, a column with a bowl and arcs of droplets.
SceneObject& Fountain(SceneObject& parent) {
  ModelParts p;
  p.Add(MeshFactory::Cylinder(0.8f, 0.35f, 36, 1, Hex(WHITE)), Vec3(0.0f, 0.175f, 0.0f));
  p.Add(MeshFactory::Torus(0.8f, 0.08f, 36, 8, Hex(SKY)), Vec3(0.0f, 0.36f, 0.0f));
  // The basin is a solid cylinder with its top at 0.35, so the water is a disc just above it,
  // within the rim's ring.
  p.Add(MeshFactory::Disc(0.74f, 36, 1, Hex(0x6FD3FF)), Vec3(0.0f, 0.37f, 0.0f));
  p.Post(0.09f, 0.6f, Vec3(0.0f, 0.35f, 0.0f), WHITE);
  p.Ball(0.3f, Vec3(0.0f, 0.98f, 0.0f), WHITE, Vec3(1.0f, 0.35f, 1.0f));
  p.Add(MeshFactory::Disc(0.26f, 24, 1, Hex(0x6FD3FF)), Vec3(0.0f, 1.06f, 0.0f));
  p.Add(MeshFactory::Teardrop(0.08f, 0.32f, 1.0f, 12, 8, Hex(0x9FE3FF)), Vec3(0.0f, 1.25f, 0.0f));
  for (int i = 0; i < 6; ++i) {
    const Quat turn = AngleAxis(i * 60.0f, Vec3(0, 1, 0));
    for (int d = 1; d <= 4; ++d) {
      const float t = d / 4.0f;
      // The sine lifts the drop early and the squared term pulls it down, as in a thrown arc. At t
      // = 0.25 it is at height 1.19, 0.305 out; at t = 1 it is at 0.5, 0.62 out, still over the
      // basin's water.
      const Vec3 at(0.0f, 1.05f + 0.25f * std::sin(t * 3.1416f) - 0.55f * t * t, 0.2f + 0.42f * t);
      p.Ball(0.035f, turn * at, 0x9FE3FF);
    }
  }
  return Finish(parent, "Fountain", p, 0.35f);
}

}  // namespace

// The table is made on the first call and lives until the program ends, so callers may keep the
// reference. A new decoration needs its builder and an entry here, since the builders cannot be
// reached from outside.
const HospitalModelTable& DecorModels() {
  static const HospitalModelTable table = {
      {"posters", &Posters},   {"rug", &Rug},
      {"curtains", &Curtains}, {"aquarium", &Aquarium},
      {"balloons", &Balloons}, {"fairyLights", &FairyLights},
      {"painting", &Painting}, {"clockTower", &ClockTower},
      {"fountain", &Fountain},
  };
  return table;
}

}  // namespace content
