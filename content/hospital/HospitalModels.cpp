/*
 * Turns a model name into a small object tree whose meshes are generated in code. Build finds the
 * name in one table, joined on first use from the props here and the station, decor and furniture
 * tables, and runs the matching function under the given parent. The props here gather coloured
 * shapes in a ModelParts, merge them and hang the result on a named child. What has to turn on its
 * own, the clock hands and the pendulum, gets a separate object, and the clock component is linked
 * to those objects last.
 */
#include "content/hospital/HospitalModels.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

#include "content/hospital/ModelParts.h"
#include "content/hospital/PieceModels.h"
#include "content/meshes/MeshFactory.h"
#include "content/meshes/SceneParts.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/character/Clock3D.h"
#include "game/character/PendulumClock.h"

namespace content {

namespace {

using namespace engine;

const Quat FACING_FRONT = FromToRotation(Vec3(0, 1, 0), Vec3(0, 0, 1));  // a disc's or cylinder's +y to the front

using Parts = ModelParts;

// A clock hand on its own object at the dial's centre, reaching up to `length`.
SceneObject& AddHand(std::string name, SceneObject& parent, Vec3 centre, float length, float width, Color color,
                     float degrees, std::shared_ptr<Material> material) {
  // The angle sits on the object and the box is offset inside the mesh, so turning the object
  // swings the hand about its pivot, not its middle. A hand of length 0.25 is centred 0.1 above
  // the pivot and runs from 0.025 below it to 0.225 above.
  SceneObject& hand = SceneParts::Child(parent, std::move(name), centre, AngleAxis(degrees, Vec3(0, 0, 1)));
  Parts parts;
  parts.Add(MeshFactory::RoundedBox(Vec3(width, length, 0.018f), width * 0.45f, 2, color),
            Vec3(0.0f, length * 0.4f, 0.0f));
  SceneParts::AddMesh(hand, parts.Merge(), std::move(material), false);
  return hand;
}

// Twelve marks round a dial facing +z, the quarters bolder.
void AddDialMarks(Parts& parts, Vec3 centre, float radius, Color color) {
  for (int i = 0; i < 12; ++i) {
    const bool quarter = i % 3 == 0;
    const float angle = static_cast<float>(i) * 30.0f;
    const Quat turn = AngleAxis(angle, Vec3(0, 0, 1));
    const Vec3 size = quarter ? Vec3(0.03f, 0.07f, 0.012f) : Vec3(0.018f, 0.04f, 0.012f);
    // One turn both carries the mark out to the radius and rotates its box, which keeps the long
    // side pointing at the centre.
    parts.Add(MeshFactory::RoundedBox(size, size.x * 0.45f, 2, color), centre + turn * Vec3(0.0f, radius, 0.0f), turn);
  }
}

// The bed's heights are counted from TABLE_TOP, so changing it moves the bed and stretches the
// column while the foot stays on the floor. Parts overlap to leave no gaps: at 0.86 the column
// runs from 0.05, inside the foot, to 0.61, inside the slab that starts at 0.585.
SceneObject& OperatingTable(SceneObject& parent) {
  SceneObject& model = SceneParts::Child(parent, "OperatingTable");
  const float top = HospitalModels::TABLE_TOP;
  Parts frame;
  frame.Add(MeshFactory::RoundedBox(Vec3(1.05f, 0.1f, 0.72f), 0.05f, 3, Hex(0x5CC4B8)), Vec3(0.0f, 0.05f, 0.0f));
  frame.Add(MeshFactory::Cylinder(0.13f, top - 0.3f, 24, 1, Hex(0xE4EEF1)), Vec3(0.0f, (top - 0.2f) * 0.5f, 0.0f));
  frame.Add(MeshFactory::Torus(0.15f, 0.035f, 24, 8, Hex(0xC9D7DC)), Vec3(0.0f, 0.16f, 0.0f));
  frame.Add(MeshFactory::RoundedBox(Vec3(1.86f, 0.15f, 1.04f), 0.07f, 3, Hex(0x7FD8CF)), Vec3(0.0f, top - 0.2f, 0.0f));
  // Chrome rails along both sides, a pink cross on the front.
  for (const float side : {-1.0f, 1.0f}) {
    const std::vector<Vec3> rail = {Vec3(-0.8f, top - 0.2f, side * 0.58f), Vec3(0.8f, top - 0.2f, side * 0.58f)};
    frame.Add(MeshFactory::Tube(rail, 0.025f, 10, Hex(0xF2F7FA)), Vec3(0.0f));
    // Short brackets, turned from y to z, bridge the gap between the slab's side at 0.52 and the
    // middle of the rail at 0.58.
    for (const float end : {-0.7f, 0.7f})
      frame.Add(MeshFactory::Cylinder(0.018f, 0.06f, 8, 1, Hex(0xF2F7FA)), Vec3(end, top - 0.2f, side * 0.55f),
                AngleAxis(90.0f, Vec3(1, 0, 0)));
  }
  frame.Add(MeshFactory::RoundedBox(Vec3(0.2f, 0.06f, 0.02f), 0.02f, 2, Hex(0xFF6F91)), Vec3(0.0f, top - 0.2f, 0.525f));
  frame.Add(MeshFactory::RoundedBox(Vec3(0.06f, 0.2f, 0.02f), 0.02f, 2, Hex(0xFF6F91)), Vec3(0.0f, top - 0.2f, 0.525f));
  SceneParts::AddMesh(SceneParts::Child(model, "TableFrame"), frame.Merge(), SceneParts::Toon("HospitalTable", 0.35f),
                      true);

  // The pad is 0.13 thick and centred 0.065 below the top, which puts its upper face at TABLE_TOP
  // and sinks its underside 0.005 into the slab. It is a separate mesh because its material is
  // less metallic than the frame's.
  Parts pad;
  pad.Add(MeshFactory::RoundedBox(Vec3(1.74f, 0.13f, 0.94f), 0.06f, 4, Hex(0xF7FBFF)), Vec3(0.0f, top - 0.065f, 0.0f));
  pad.Add(MeshFactory::RoundedBox(Vec3(0.34f, 0.1f, 0.62f), 0.05f, 4, Hex(0xFFDCE5)), Vec3(0.6f, top + 0.04f, 0.0f),
          AngleAxis(-6.0f, Vec3(0, 0, 1)));
  // A sky-blue blanket over the foot end, turned down in a white fold.
  pad.Add(MeshFactory::RoundedBox(Vec3(0.92f, 0.05f, 0.98f), 0.025f, 3, Hex(0x9ED8FF)),
          Vec3(-0.4f, top + 0.005f, 0.0f));
  pad.Add(MeshFactory::Capsule(0.035f, 0.98f, 12, 4, Hex(0xFFFFFF)), Vec3(0.06f, top + 0.02f, 0.0f),
          AngleAxis(90.0f, Vec3(1, 0, 0)));
  SceneParts::AddMesh(SceneParts::Child(model, "TablePad"), pad.Merge(), SceneParts::Toon("HospitalPad", 0.05f), true);
  return model;
}

SceneObject& Plant(SceneObject& parent) {
  SceneObject& model = SceneParts::Child(parent, "Plant");
  Parts pot;
  const std::vector<Vec3> body = {Vec3(0.0f, 0.0f, 0.0f), Vec3(0.0f, 0.44f, 0.0f)};
  const std::vector<float> radii = {0.19f, 0.27f};
  pot.Add(MeshFactory::Tube(body, radii, 28, Hex(0xF2906E)), Vec3(0.0f));
  pot.Add(MeshFactory::Torus(0.27f, 0.05f, 28, 10, Hex(0xF7A98C)), Vec3(0.0f, 0.44f, 0.0f));
  pot.Add(MeshFactory::Torus(0.235f, 0.018f, 28, 6, Hex(0xFFF1E0)), Vec3(0.0f, 0.22f, 0.0f));
  pot.Add(MeshFactory::Disc(0.25f, 24, 1, Hex(0x8A5A3C)), Vec3(0.0f, 0.43f, 0.0f));
  SceneParts::AddMesh(SceneParts::Child(model, "Pot"), pot.Merge(), SceneParts::Toon("HospitalPot", 0.1f), true);

  // Round leaves fanning out of the soil, lighter ones in front, one tall in the middle.
  Parts leaves;
  struct Leaf {
    float yaw, tilt, length, width;
    unsigned color;
  };
  const Leaf fan[] = {{0.0f, 6.0f, 0.78f, 0.17f, 0x4FBF6A},    {40.0f, 34.0f, 0.62f, 0.16f, 0x62D47C},
                      {100.0f, 38.0f, 0.6f, 0.15f, 0x45B062},  {160.0f, 34.0f, 0.64f, 0.16f, 0x5ACB74},
                      {215.0f, 38.0f, 0.58f, 0.15f, 0x4FBF6A}, {275.0f, 32.0f, 0.62f, 0.16f, 0x69DA82},
                      {330.0f, 40.0f, 0.56f, 0.15f, 0x58C872}, {20.0f, 56.0f, 0.46f, 0.14f, 0x7BE392},
                      {300.0f, 58.0f, 0.44f, 0.14f, 0x7BE392}};
  for (const Leaf& leaf : fan) {
    // The tilt acts first and the yaw second: a leaf leans towards +z, then swings round the pot
    // to its own heading. In the other order the yaw would only spin the upright leaf, and the
    // whole fan would lean one way.
    const Quat turn = AngleAxis(leaf.yaw, Vec3(0, 1, 0)) * AngleAxis(leaf.tilt, Vec3(1, 0, 0));
    const Vec3 base(0.0f, 0.42f, 0.0f);
    leaves.Add(MeshFactory::Teardrop(0.5f, 1.0f, 0.9f, 20, 12, Hex(leaf.color)),
               base + turn * Vec3(0.0f, leaf.length * 0.5f, 0.0f), turn,
               Vec3(leaf.width * 2.0f, leaf.length, leaf.width * 0.7f));
  }
  // Two blossoms with sunny middles.
  for (const auto& [at, color] :
       {std::pair{Vec3(0.2f, 0.86f, 0.16f), 0xFF8FB4u}, std::pair{Vec3(-0.18f, 0.78f, 0.2f), 0xFFB3CCu}}) {
    for (int i = 0; i < 5; ++i) {
      // The inner turn spreads five petals 72 degrees apart in the flower's own plane; the outer
      // one then tips the flower up by about 17 degrees, a rise of 0.3 for 1 forward.
      const Quat petal = LookRotation(Vec3(0.0f, 0.3f, 1.0f)) * AngleAxis(static_cast<float>(i) * 72.0f, Vec3(0, 0, 1));
      leaves.Add(MeshFactory::SquashedSphere(Vec3(0.05f, 0.075f, 0.025f), 12, 8, Hex(color)),
                 at + petal * Vec3(0.0f, 0.06f, 0.0f), petal);
    }
    leaves.Add(MeshFactory::Sphere(0.04f, 12, 8, Hex(0xFFD54A)), at + Vec3(0.0f, 0.02f, 0.03f));
  }
  SceneParts::AddMesh(SceneParts::Child(model, "Leaves"), leaves.Merge(), SceneParts::Toon("HospitalLeaves", 0.3f),
                      true);
  return model;
}

SceneObject& Chair(SceneObject& parent) {
  SceneObject& model = SceneParts::Child(parent, "Chair");
  Parts chair;
  const Color butter = Hex(0xFFCB52), lip = Hex(0xF0AE34), cream = Hex(0xFFF4CF), legs = Hex(0x7FD8CF);
  // Multiplying x by 20 gives a tilt of 4.6 degrees with the sign of the side, so the tops lean in
  // and the feet splay out on both sides.
  for (const float x : {-0.23f, 0.23f})
    for (const float z : {-0.2f, 0.2f})
      chair.Add(MeshFactory::Capsule(0.05f, 0.5f, 12, 4, legs), Vec3(x, 0.23f, z), AngleAxis(x * 20.0f, Vec3(0, 0, 1)));
  chair.Add(MeshFactory::RoundedBox(Vec3(0.66f, 0.08f, 0.6f), 0.04f, 3, lip), Vec3(0.0f, 0.44f, 0.0f));
  chair.Add(MeshFactory::RoundedBox(Vec3(0.66f, 0.1f, 0.6f), 0.05f, 3, butter), Vec3(0.0f, 0.5f, 0.0f));
  chair.Add(MeshFactory::RoundedBox(Vec3(0.56f, 0.1f, 0.5f), 0.05f, 4, cream), Vec3(0.0f, 0.58f, 0.03f));
  // Shared by the back, its cushion and the heart, so they stay parallel; the negative angle about
  // x takes the top backwards.
  const Quat lean = AngleAxis(-10.0f, Vec3(1, 0, 0));
  chair.Add(MeshFactory::RoundedBox(Vec3(0.66f, 0.62f, 0.12f), 0.06f, 3, butter), Vec3(0.0f, 0.86f, -0.26f), lean);
  chair.Add(MeshFactory::RoundedBox(Vec3(0.54f, 0.48f, 0.08f), 0.04f, 4, cream), Vec3(0.0f, 0.87f, -0.2f), lean);
  // A little heart on the back cushion.
  const Vec3 heart = Vec3(0.0f, 0.9f, -0.165f);
  // The two lobes sit 0.076 apart in the leaning plane and merge because their radius is 0.05; the
  // cone below them is turned tip down to close the heart.
  for (const float side : {-1.0f, 1.0f})
    chair.Add(MeshFactory::Sphere(0.05f, 14, 10, Hex(0xFF7FA0)), heart + lean * Vec3(side * 0.038f, 0.025f, 0.0f), lean,
              Vec3(1.0f, 1.0f, 0.45f));
  chair.Add(MeshFactory::Cone(0.066f, 0.09f, 4, 1, Hex(0xFF7FA0)), heart + lean * Vec3(0.0f, -0.035f, 0.0f),
            lean * AngleAxis(180.0f, Vec3(0, 0, 1)) * AngleAxis(45.0f, Vec3(0, 1, 0)), Vec3(1.2f, 1.0f, 0.4f));
  SceneParts::AddMesh(SceneParts::Child(model, "ChairBody"), chair.Merge(), SceneParts::Toon("HospitalChair", 0.25f),
                      true);
  return model;
}

SceneObject& Crate(SceneObject& parent) {
  SceneObject& model = SceneParts::Child(parent, "Crate");
  Parts crate;
  crate.Add(MeshFactory::RoundedBox(Vec3(0.6f, 0.44f, 0.5f), 0.03f, 2, Hex(0xD9A66B)), Vec3(0.0f, 0.22f, 0.0f));
  // The strip is 0.51 deep on a box of 0.5, and its upper face lies at 0.451, above the lid at
  // 0.44, so their faces do not share a plane and flicker.
  crate.Add(MeshFactory::Box(Vec3(0.12f, 0.012f, 0.51f), 1, Hex(0xF4DBA8)), Vec3(0.0f, 0.445f, 0.0f));
  SceneParts::AddMesh(SceneParts::Child(model, "CrateBox"), crate.Merge(), SceneParts::Toon("HospitalCrate", 0.05f),
                      true);
  return model;
}

SceneObject& ThreeHandClock(SceneObject& parent) {
  SceneObject& model = SceneParts::Child(parent, "ThreeHandClock");
  Parts body;
  const float radius = 0.34f;
  // Depth builds outwards from the wall at z 0: the case fills 0 to 0.08, the marks are centred at
  // 0.085 and the first hand at 0.092. The hands overlap in depth, but their front faces step
  // forward to 0.101, 0.109 and 0.117, so the later hand shows on top.
  body.Add(MeshFactory::Cylinder(radius, 0.08f, 40, 1, Hex(0xFFFFFF)), Vec3(0.0f, 0.0f, 0.04f), FACING_FRONT);
  body.Add(MeshFactory::Torus(radius, 0.055f, 40, 12, Hex(0x6EC8FF)), Vec3(0.0f, 0.0f, 0.07f), FACING_FRONT);
  AddDialMarks(body, Vec3(0.0f, 0.0f, 0.085f), radius * 0.78f, Hex(0x4A3B63));
  body.Add(MeshFactory::Sphere(0.03f, 12, 8, Hex(0xFF6F91)), Vec3(0.0f, 0.0f, 0.115f));
  SceneParts::AddMesh(SceneParts::Child(model, "ClockBody"), body.Merge(), SceneParts::Toon("HospitalClock", 0.3f),
                      false);

  auto hands = SceneParts::Toon("HospitalClockHands", 0.2f);
  const Vec3 centre(0.0f, 0.0f, 0.092f);
  AddHand("HourHand", model, centre, 0.17f, 0.04f, Hex(0x4A3B63), 305.0f, hands);
  AddHand("MinuteHand", model, centre + Vec3(0.0f, 0.0f, 0.008f), 0.25f, 0.03f, Hex(0x4A3B63), 60.0f, hands);
  SceneObject& seconds =
      AddHand("SecondHand", model, centre + Vec3(0.0f, 0.0f, 0.016f), 0.27f, 0.012f, Hex(0xFF6F91), 150.0f, hands);
  // FindChild's result is dereferenced at once, so the hands must already exist under exactly
  // these names.
  Orvanta::Clock3D& clock = model.AddComponent<Orvanta::Clock3D>();
  clock.hoursTransform = model.FindChild("HourHand")->transform;
  clock.minutesTransform = model.FindChild("MinuteHand")->transform;
  clock.secondsTransform = seconds.transform;
  return model;
}

// The case is centred on the origin in height, from -0.575 to 0.575, with its back at z 0, so the
// clock is placed by its middle and hangs flat on the wall.
SceneObject& PendulumClock(SceneObject& parent) {
  SceneObject& model = SceneParts::Child(parent, "PendulumClock");
  const Color wood = Hex(0xB58CF0), trim = Hex(0xFFC83D);
  Parts body;
  body.Add(MeshFactory::RoundedBox(Vec3(0.52f, 1.15f, 0.18f), 0.07f, 3, wood), Vec3(0.0f, 0.0f, 0.09f));
  body.Add(MeshFactory::Cone(0.4f, 0.22f, 4, 1, wood), Vec3(0.0f, 0.68f, 0.09f), AngleAxis(45.0f, Vec3(0, 1, 0)),
           Vec3(1.0f, 1.0f, 0.36f));
  body.Add(MeshFactory::Sphere(0.045f, 12, 8, trim), Vec3(0.0f, 0.8f, 0.09f));
  // The dial near the top, the glass of the pendulum below it.
  const Vec3 dial(0.0f, 0.3f, 0.185f);
  body.Add(MeshFactory::Cylinder(0.19f, 0.03f, 32, 1, Hex(0xFFFDF6)), dial, FACING_FRONT);
  body.Add(MeshFactory::Torus(0.19f, 0.025f, 32, 8, trim), dial + Vec3(0.0f, 0.0f, 0.01f), FACING_FRONT);
  AddDialMarks(body, dial + Vec3(0.0f, 0.0f, 0.018f), 0.145f, Hex(0x4A3B63));
  body.Add(MeshFactory::RoundedBox(Vec3(0.34f, 0.56f, 0.02f), 0.05f, 2, Hex(0xDDF3FF)), Vec3(0.0f, -0.2f, 0.182f));
  body.Add(MeshFactory::RoundedBox(Vec3(0.6f, 0.06f, 0.22f), 0.03f, 2, trim), Vec3(0.0f, -0.58f, 0.09f));
  SceneParts::AddMesh(SceneParts::Child(model, "ClockCase"), body.Merge(),
                      SceneParts::Toon("HospitalPendulumClock", 0.3f), false);

  auto hands = SceneParts::Toon("HospitalClockHands", 0.2f);
  AddHand("HourHand", model, dial + Vec3(0.0f, 0.0f, 0.02f), 0.09f, 0.028f, Hex(0x4A3B63), 300.0f, hands);
  AddHand("MinuteHand", model, dial + Vec3(0.0f, 0.0f, 0.027f), 0.13f, 0.02f, Hex(0x4A3B63), 60.0f, hands);

  // Hangs from just below the dial, swinging about its local z.
  SceneObject& pendulum =
      SceneParts::Child(model, "Pendulum", Vec3(0.0f, 0.06f, 0.2f), AngleAxis(12.0f, Vec3(0, 0, 1)));
  // The object's origin is the pivot, so the rod hangs from 0 to -0.4 with the bob at its end. At
  // the starting 12 degrees the bob is 0.42 * sin 12 = 0.087 off centre and, with its radius of
  // 0.065, reaches 0.152, still inside the glass's half-width of 0.17.
  Parts swing;
  swing.Add(MeshFactory::Box(Vec3(0.02f, 0.4f, 0.012f), 1, trim), Vec3(0.0f, -0.2f, 0.0f));
  swing.Add(MeshFactory::Cylinder(0.065f, 0.02f, 24, 1, trim), Vec3(0.0f, -0.42f, 0.0f), FACING_FRONT);
  SceneParts::AddMesh(pendulum, swing.Merge(), SceneParts::Toon("HospitalPendulum", 0.6f), false);
  Orvanta::PendulumClock& clock = model.AddComponent<Orvanta::PendulumClock>();
  clock.hoursTransform = model.FindChild("HourHand")->transform;
  clock.minutesTransform = model.FindChild("MinuteHand")->transform;
  clock.pendulum = pendulum.transform;
  return model;
}

// A function static is filled on the first call, which avoids depending on the start-up order of
// statics in other source files.
const HospitalModelTable& Builders() {
  static const HospitalModelTable builders = [] {
    HospitalModelTable all = {
        {"operatingTable", &OperatingTable},
        {"plant", &Plant},
        {"chair", &Chair},
        {"crate", &Crate},
        {"threeHandClock", &ThreeHandClock},
        {"pendulumClock", &PendulumClock},
    };
    // The upgrade pieces land behind the props above. Build takes the first match, so a name
    // repeated further on would never be reached.
    for (const HospitalModelTable* kind : {&StationModels(), &DecorModels(), &FurnitureModels()})
      all.insert(all.end(), kind->begin(), kind->end());
    return all;
  }();
  return builders;
}

}  // namespace

// Keeps the table's order. The list is made once and lives until the program ends, so callers may
// hold on to the reference.
const std::vector<std::string>& HospitalModels::Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const auto& [name, builder] : Builders()) out.push_back(name);
    return out;
  }();
  return names;
}

// An exact, case-sensitive match over the names Build searches, so a name accepted here has a
// builder.
bool HospitalModels::Has(std::string_view model) { return std::ranges::find(Names(), model) != Names().end(); }

// The throw comes only when no builder has run, so an unknown name leaves the parent untouched.
SceneObject& HospitalModels::Build(std::string_view model, SceneObject& parent) {
  for (const auto& [name, builder] : Builders())
    if (name == model) return builder(parent);
  throw std::invalid_argument("no hospital model named " + std::string(model));
}

}  // namespace content
