/*
 * Builds the hospital's furniture out of coloured primitives, mainly blocks, posts and balls. Each
 * builder gathers its shapes in a local ModelParts, with the floor at y 0 and the front towards
 * +z, then passes them to Finish, which makes the child object under the caller's parent and fills
 * it. FurnitureModels publishes the builders as a table from key to function, which is how code
 * outside the anonymous namespace reaches them. The builders share no mutable state, so their
 * order does not matter.
 */
#include "content/hospital/ModelParts.h"
#include "content/hospital/PieceModels.h"

namespace content {

namespace {

using namespace engine;

constexpr unsigned WHITE = 0xF7FBFF, CREAM = 0xFFF4CF, MINT = 0x7FD8CF, TEAL = 0x5CC4B8, CORAL = 0xFF6F91,
                   PINK = 0xFF8FB4, BLUSH = 0xFFB3CC, BUTTER = 0xFFCB52, SKY = 0x9ED8FF, LILAC = 0xB58CF0,
                   INK = 0x4A3B63, LEAF = 0x5ACB74, GOLD = 0xFFC83D, WOOD = 0xE0A872, STEEL = 0xE4EEF1;

// The name serves twice: "Desk" gives a child object called Desk whose mesh is called DeskBody.
// The returned reference is to the new child, not to the parent.
SceneObject& Finish(SceneObject& parent, const std::string& name, const ModelParts& parts, float metallic = 0.2f) {
  SceneObject& model = SceneParts::Child(parent, name);
  parts.Into(model, name + "Body", metallic);
  return model;
}

// Posts grow upwards from the y they are given, so a body resting on these feet needs its bottom
// at the same height: the cabinet's block is centred at 0.9 and 1.6 tall, which puts its bottom at
// 0.1, the height passed here.
void Feet(ModelParts& p, float halfX, float halfZ, float height, unsigned color) {
  for (const float x : {-halfX, halfX})
    for (const float z : {-halfZ, halfZ}) p.Post(0.045f, height, Vec3(x, 0.0f, z), color);
}

// A tall medicine cabinet with glass doors, bottles behind them and a red cross on top.
SceneObject& Cabinet(SceneObject& parent) {
  ModelParts p;
  Feet(p, 0.38f, 0.16f, 0.1f, INK);
  p.Block(Vec3(0.9f, 1.6f, 0.44f), Vec3(0.0f, 0.9f, 0.0f), WHITE, 0.05f);
  for (const float x : {-0.21f, 0.21f}) {
    // The cabinet's front face is at z 0.22 and the panes reach from 0.215 to 0.235. Sinking them
    // slightly keeps their faces off the cabinet's own plane, where the two would flicker.
    p.Block(Vec3(0.36f, 0.9f, 0.02f), Vec3(x, 1.2f, 0.225f), 0xCFEFFF, 0.03f);
    p.Block(Vec3(0.36f, 0.42f, 0.02f), Vec3(x, 0.43f, 0.225f), MINT, 0.03f);
    // A quarter of the door's x brings the knobs to about 0.05 either side of the middle, where
    // the two doors meet.
    p.Ball(0.03f, Vec3(x * 0.25f, 0.48f, 0.25f), GOLD);
  }
  const unsigned bottles[] = {CORAL, BUTTER, SKY, LILAC, PINK, LEAF};
  for (int i = 0; i < 6; ++i) {
    // Three bottles go behind each door. The first three land at x -0.33, -0.21 and -0.09; the
    // 0.42 shift takes the others to 0.09, 0.21 and 0.33, the mirror image.
    const float x = -0.33f + (i % 3) * 0.12f + (i >= 3 ? 0.42f : 0.0f);
    // Odd bottles stand above the steel strip at y 1.2 and even ones below it.
    const float y = i % 2 ? 1.3f : 0.96f;
    p.Post(0.035f, 0.14f, Vec3(x, y, 0.24f), bottles[i]);
  }
  p.Block(Vec3(0.86f, 0.02f, 0.02f), Vec3(0.0f, 1.2f, 0.24f), STEEL, 0.008f);
  // The cross is one bar and the same bar turned upright about the same centre. Their front faces
  // coincide, which does not show because both have one colour.
  p.Block(Vec3(0.34f, 0.1f, 0.04f), Vec3(0.0f, 1.82f, 0.1f), CORAL, 0.02f);
  p.Block(Vec3(0.1f, 0.34f, 0.04f), Vec3(0.0f, 1.82f, 0.1f), CORAL, 0.02f);
  return Finish(parent, "Cabinet", p);
}

// A patient bed along +z: wheels, white mattress, pillow, a sky blanket with a heart.
SceneObject& Bed(SceneObject& parent) {
  ModelParts p;
  for (const float x : {-0.42f, 0.42f})
    for (const float z : {-0.9f, 0.9f}) {
      // The leg starts at the wheel's centre and ends at 0.46, inside the frame, which spans 0.42
      // to 0.54. The wheel's radius equals its height above the floor, so it just touches down.
      p.Post(0.035f, 0.4f, Vec3(x, 0.06f, z), STEEL);
      p.Ball(0.06f, Vec3(x, 0.06f, z), INK);
    }
  p.Block(Vec3(1.0f, 0.12f, 2.0f), Vec3(0.0f, 0.48f, 0.0f), MINT, 0.05f);
  // The layers are stacked by hand: the mattress fills 0.54 to 0.70, and the pillow and blanket
  // start slightly below 0.70 so that no gap opens. Changing one thickness means moving everything
  // above it.
  p.Block(Vec3(0.94f, 0.16f, 1.9f), Vec3(0.0f, 0.62f, 0.0f), WHITE, 0.07f);
  p.Block(Vec3(0.6f, 0.13f, 0.34f), Vec3(0.0f, 0.76f, -0.7f), BLUSH, 0.06f);
  p.Block(Vec3(0.98f, 0.08f, 1.2f), Vec3(0.0f, 0.72f, 0.32f), SKY, 0.04f);
  p.Block(Vec3(0.98f, 0.09f, 0.14f), Vec3(0.0f, 0.73f, -0.28f), WHITE, 0.04f);
  p.Ball(0.08f, Vec3(-0.05f, 0.77f, 0.3f), CORAL, Vec3(1.0f, 0.3f, 1.0f));
  p.Ball(0.08f, Vec3(0.05f, 0.77f, 0.3f), CORAL, Vec3(1.0f, 0.3f, 1.0f));
  p.Block(Vec3(1.04f, 0.8f, 0.1f), Vec3(0.0f, 0.85f, -1.0f), TEAL, 0.05f);
  // The ball's radius is half the headboard's width, so the squashed ball ends flush with its
  // sides and rises as an arch from 1.25 to about 1.39.
  p.Ball(0.52f, Vec3(0.0f, 1.2f, -1.0f), TEAL, Vec3(1.0f, 0.36f, 0.19f));
  p.Block(Vec3(1.04f, 0.4f, 0.08f), Vec3(0.0f, 0.7f, 1.0f), TEAL, 0.04f);
  return Finish(parent, "Bed", p);
}

// A coral sofa with three seat cushions and two butter pillows.
SceneObject& Sofa(SceneObject& parent) {
  ModelParts p;
  Feet(p, 0.8f, 0.28f, 0.1f, WOOD);
  p.Block(Vec3(1.9f, 0.3f, 0.8f), Vec3(0.0f, 0.25f, 0.0f), CORAL, 0.08f);
  p.Block(Vec3(1.9f, 0.6f, 0.22f), Vec3(0.0f, 0.65f, -0.3f), CORAL, 0.1f);
  for (const float x : {-0.9f, 0.9f}) p.Block(Vec3(0.22f, 0.5f, 0.8f), Vec3(x, 0.42f, 0.0f), 0xF25F84, 0.1f);
  for (int i = 0; i < 3; ++i) {
    // Seats 0.52 wide at a step of 0.54 leave a seam of 0.02 between neighbours.
    p.Block(Vec3(0.52f, 0.14f, 0.58f), Vec3(-0.54f + i * 0.54f, 0.46f, 0.06f), BLUSH, 0.06f);
    p.Block(Vec3(0.5f, 0.42f, 0.14f), Vec3(-0.54f + i * 0.54f, 0.72f, -0.16f), BLUSH, 0.06f);
  }
  p.Block(Vec3(0.32f, 0.3f, 0.12f), Vec3(-0.6f, 0.68f, -0.04f), BUTTER, 0.06f, AngleAxis(12.0f, Vec3(0, 0, 1)));
  p.Block(Vec3(0.32f, 0.3f, 0.12f), Vec3(0.6f, 0.68f, -0.04f), BUTTER, 0.06f, AngleAxis(-12.0f, Vec3(0, 0, 1)));
  return Finish(parent, "Sofa", p);
}

// The doctor's desk: two drawer stacks, a little computer, a mug and papers.
SceneObject& Desk(SceneObject& parent) {
  ModelParts p;
  for (const float x : {-0.5f, 0.5f}) {
    p.Block(Vec3(0.4f, 0.72f, 0.62f), Vec3(x, 0.36f, 0.0f), WOOD, 0.04f);
    for (const float y : {0.2f, 0.48f}) {
      // The stack's front is at z 0.31, and the drawer fronts stand out to 0.325 so that they read
      // as separate panels.
      p.Block(Vec3(0.34f, 0.22f, 0.02f), Vec3(x, y, 0.315f), 0xF2C08E, 0.03f);
      p.Ball(0.025f, Vec3(x, y, 0.33f), GOLD);
    }
  }
  // The top's upper face is at 0.795, and the things on the desk start at about that height.
  p.Block(Vec3(1.5f, 0.07f, 0.74f), Vec3(0.0f, 0.76f, 0.0f), CREAM, 0.03f);
  p.Block(Vec3(0.5f, 0.34f, 0.05f), Vec3(-0.15f, 1.05f, -0.18f), LILAC, 0.04f);
  p.Block(Vec3(0.42f, 0.26f, 0.02f), Vec3(-0.15f, 1.06f, -0.15f), SKY, 0.02f);
  p.Post(0.03f, 0.1f, Vec3(-0.15f, 0.8f, -0.2f), LILAC);
  p.Block(Vec3(0.44f, 0.03f, 0.16f), Vec3(-0.15f, 0.81f, 0.12f), WHITE, 0.012f);
  p.Post(0.05f, 0.12f, Vec3(0.45f, 0.8f, 0.05f), CORAL);
  // The handle's centre lies 0.05 from the mug's axis, exactly the mug's radius, so half of the
  // ring is hidden inside the mug.
  p.Add(MeshFactory::Torus(0.035f, 0.012f, 10, 5, Hex(CORAL)), Vec3(0.5f, 0.86f, 0.05f),
        AngleAxis(90.0f, Vec3(1, 0, 0)));
  p.Block(Vec3(0.22f, 0.04f, 0.28f), Vec3(0.3f, 0.81f, -0.15f), WHITE, 0.01f, AngleAxis(8.0f, Vec3(0, 1, 0)));
  return Finish(parent, "Desk", p);
}

// A bookshelf of four shelves with colourful books and a little plant.
SceneObject& Shelves(SceneObject& parent) {
  ModelParts p;
  p.Block(Vec3(1.2f, 1.8f, 0.06f), Vec3(0.0f, 0.9f, -0.17f), MINT, 0.02f);
  for (const float x : {-0.58f, 0.58f}) p.Block(Vec3(0.06f, 1.8f, 0.4f), Vec3(x, 0.9f, 0.0f), TEAL, 0.02f);
  const unsigned books[] = {CORAL, BUTTER, SKY, LILAC, PINK, LEAF, GOLD, WHITE};
  // The count runs on across the shelves. Each shelf takes six books, so the sizes, which repeat
  // every three, come out the same on each one while the eight colours shift.
  int book = 0;
  for (int s = 0; s < 4; ++s) {
    const float y = 0.05f + s * 0.45f;
    p.Block(Vec3(1.16f, 0.05f, 0.4f), Vec3(0.0f, y, 0.0f), WHITE, 0.015f);
    // The top board, at y 1.4, gets no books because the plant and the gold ball go there.
    if (s == 3) continue;
    float x = -0.5f;
    for (int b = 0; b < 6 && x < 0.4f; ++b) {
      // The widths run 0.08, 0.11, 0.14 and the heights 0.26, 0.34, 0.30. The tallest book still
      // fits the 0.40 between two boards, and six books with their gaps end at x 0.26.
      const float width = 0.08f + 0.03f * ((book * 7) % 3);
      const float height = 0.26f + 0.04f * ((book * 5) % 3);
      // The 0.025 is half the board's thickness, which puts the book's foot on the board. The
      // index steps on only here, after both sizes have been taken from it.
      p.Block(Vec3(width, height, 0.26f), Vec3(x + width * 0.5f, y + 0.025f + height * 0.5f, 0.02f), books[book++ % 8],
              0.015f);
      x += width + 0.02f;
    }
  }
  p.Post(0.1f, 0.16f, Vec3(-0.3f, 1.4f, 0.02f), CORAL);
  p.Ball(0.15f, Vec3(-0.3f, 1.64f, 0.02f), LEAF);
  p.Ball(0.1f, Vec3(0.25f, 1.52f, 0.02f), GOLD, Vec3(1.0f, 1.0f, 1.0f));
  p.Block(Vec3(0.06f, 0.08f, 0.06f), Vec3(0.25f, 1.46f, 0.02f), INK, 0.02f);
  return Finish(parent, "Shelves", p);
}

// A sky-blue vending machine with rows of treats behind its glass and a heart on top.
SceneObject& VendingMachine(SceneObject& parent) {
  ModelParts p;
  p.Block(Vec3(0.95f, 1.9f, 0.7f), Vec3(0.0f, 0.95f, 0.0f), SKY, 0.07f);
  p.Block(Vec3(0.62f, 1.2f, 0.02f), Vec3(-0.1f, 1.12f, 0.355f), 0xE8F7FF, 0.03f);
  const unsigned treats[] = {CORAL, BUTTER, LEAF, PINK, LILAC, GOLD};
  for (int row = 0; row < 4; ++row) {
    p.Block(Vec3(0.58f, 0.02f, 0.02f), Vec3(-0.1f, 0.62f + row * 0.28f, 0.37f), STEEL, 0.008f);
    for (int col = 0; col < 3; ++col) {
      const Vec3 at(-0.3f + col * 0.2f, 0.72f + row * 0.28f, 0.37f);
      // Balls and boxes alternate like a chessboard. The colour index wraps at six, so the third
      // row repeats the first: row 2, column 0 gives 6 % 6 = 0, coral again.
      if ((row + col) % 2) p.Ball(0.07f, at, treats[(row * 3 + col) % 6], Vec3(1.0f, 1.0f, 0.5f));
      else p.Block(Vec3(0.12f, 0.16f, 0.04f), at, treats[(row * 3 + col) % 6], 0.02f);
    }
  }
  p.Block(Vec3(0.16f, 0.5f, 0.02f), Vec3(0.34f, 1.3f, 0.355f), WHITE, 0.03f);
  for (int i = 0; i < 4; ++i) p.Ball(0.03f, Vec3(0.34f, 1.46f - i * 0.1f, 0.37f), i % 2 ? CORAL : TEAL);
  p.Block(Vec3(0.6f, 0.16f, 0.04f), Vec3(-0.1f, 0.3f, 0.36f), INK, 0.04f);
  p.Ball(0.12f, Vec3(-0.06f, 2.0f, 0.1f), CORAL, Vec3(1.0f, 1.0f, 0.4f));
  p.Ball(0.12f, Vec3(0.06f, 2.0f, 0.1f), CORAL, Vec3(1.0f, 1.0f, 0.4f));
  // The heart's lower half. The right-hand rotation applies first, turning the four-sided cone by
  // 45 degrees, and the half-turn then stands it on its head under the two balls.
  p.Add(MeshFactory::Cone(0.16f, 0.17f, 4, 1, Hex(CORAL)), Vec3(0.0f, 1.9f, 0.1f),
        AngleAxis(180.0f, Vec3(0, 0, 1)) * AngleAxis(45.0f, Vec3(0, 1, 0)), Vec3(1.1f, 1.0f, 0.4f));
  return Finish(parent, "VendingMachine", p);
}

// Three waiting seats on one beam, each in its own colour.
SceneObject& WaitingBench(SceneObject& parent) {
  ModelParts p;
  for (const float x : {-0.8f, 0.8f}) {
    p.Block(Vec3(0.08f, 0.4f, 0.5f), Vec3(x, 0.2f, 0.0f), INK, 0.03f);
  }
  p.Block(Vec3(1.9f, 0.08f, 0.12f), Vec3(0.0f, 0.38f, -0.05f), STEEL, 0.03f);
  const unsigned seats[] = {MINT, BUTTER, PINK};
  for (int i = 0; i < 3; ++i) {
    const float x = -0.62f + i * 0.62f;
    p.Block(Vec3(0.56f, 0.1f, 0.52f), Vec3(x, 0.47f, 0.02f), seats[i], 0.05f);
    // The negative turn about x leans the top of the backrest towards -z, away from the sitter.
    p.Block(Vec3(0.56f, 0.56f, 0.1f), Vec3(x, 0.8f, -0.24f), seats[i], 0.05f, AngleAxis(-8.0f, Vec3(1, 0, 0)));
    p.Ball(0.05f, Vec3(x, 0.86f, -0.18f), WHITE, Vec3(1.0f, 1.0f, 0.4f));
  }
  return Finish(parent, "WaitingBench", p);
}

// A lilac wardrobe with two doors, round knobs, little feet and a crown on top.
SceneObject& Wardrobe(SceneObject& parent) {
  ModelParts p;
  Feet(p, 0.48f, 0.2f, 0.12f, GOLD);
  p.Block(Vec3(1.2f, 1.9f, 0.6f), Vec3(0.0f, 1.07f, 0.0f), LILAC, 0.06f);
  for (const float x : {-0.29f, 0.29f}) {
    p.Block(Vec3(0.52f, 1.6f, 0.03f), Vec3(x, 1.1f, 0.3f), 0xCDB3F7, 0.05f);
    // The knobs end up about 0.04 from the middle, just past the doors' inner edges at 0.03.
    p.Ball(0.04f, Vec3(x * 0.15f, 1.1f, 0.33f), GOLD);
    p.Ball(0.12f, Vec3(x, 1.55f, 0.32f), 0xE3D5FB, Vec3(1.0f, 1.0f, 0.2f));
  }
  p.Block(Vec3(1.3f, 0.1f, 0.68f), Vec3(0.0f, 2.06f, 0.0f), 0x9C72DD, 0.04f);
  p.Add(MeshFactory::Cone(0.22f, 0.18f, 5, 1, Hex(GOLD)), Vec3(0.0f, 2.2f, 0.2f), Quat(1, 0, 0, 0),
        Vec3(1.0f, 1.0f, 0.3f));
  return Finish(parent, "Wardrobe", p);
}

// A wide reception counter with a heart sign, a bell and a computer behind it.
SceneObject& ReceptionDesk(SceneObject& parent) {
  ModelParts p;
  p.Block(Vec3(2.2f, 1.0f, 0.6f), Vec3(0.0f, 0.5f, 0.0f), WHITE, 0.06f);
  p.Block(Vec3(2.3f, 0.08f, 0.7f), Vec3(0.0f, 1.04f, 0.02f), TEAL, 0.04f);
  p.Block(Vec3(2.2f, 0.16f, 0.04f), Vec3(0.0f, 0.14f, 0.31f), MINT, 0.03f);
  for (const float side : {-1.0f, 1.0f}) p.Ball(0.13f, Vec3(side * 0.1f, 0.62f, 0.3f), CORAL, Vec3(1.0f, 1.0f, 0.3f));
  p.Add(MeshFactory::Cone(0.18f, 0.2f, 4, 1, Hex(CORAL)), Vec3(0.0f, 0.5f, 0.3f),
        AngleAxis(180.0f, Vec3(0, 0, 1)) * AngleAxis(45.0f, Vec3(0, 1, 0)), Vec3(1.1f, 1.0f, 0.3f));
  for (const float x : {-0.75f, 0.75f}) p.Block(Vec3(0.36f, 0.5f, 0.03f), Vec3(x, 0.55f, 0.3f), SKY, 0.05f);
  // The bell's squashed ball reaches down to 1.064, below the counter's surface at 1.08, so it
  // sits without a gap.
  p.Ball(0.08f, Vec3(0.7f, 1.12f, 0.15f), GOLD, Vec3(1.0f, 0.7f, 1.0f));
  p.Post(0.012f, 0.05f, Vec3(0.7f, 1.16f, 0.15f), GOLD);
  p.Block(Vec3(0.5f, 0.34f, 0.05f), Vec3(-0.4f, 1.32f, -0.15f), LILAC, 0.04f);
  p.Block(Vec3(0.42f, 0.26f, 0.02f), Vec3(-0.4f, 1.33f, -0.12f), SKY, 0.02f);
  p.Post(0.03f, 0.1f, Vec3(-0.4f, 1.08f, -0.16f), LILAC);
  p.Post(0.05f, 0.12f, Vec3(0.2f, 1.08f, 0.05f), BUTTER);
  p.Ball(0.06f, Vec3(0.2f, 1.26f, 0.05f), PINK);
  return Finish(parent, "ReceptionDesk", p);
}

}  // namespace

const HospitalModelTable& FurnitureModels() {
  // Built on the first call and kept for the rest of the program, so the returned reference stays
  // valid. The keys must be unique and begin in lower case, unlike the scene names:
  // "vendingMachine" builds VendingMachine.
  static const HospitalModelTable table = {
      {"cabinet", &Cabinet},
      {"bed", &Bed},
      {"sofa", &Sofa},
      {"desk", &Desk},
      {"shelves", &Shelves},
      {"vendingMachine", &VendingMachine},
      {"waitingBench", &WaitingBench},
      {"wardrobe", &Wardrobe},
      {"receptionDesk", &ReceptionDesk},
  };
  return table;
}

}  // namespace content
