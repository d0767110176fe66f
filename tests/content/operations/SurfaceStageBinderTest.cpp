/*
 * Checks the stages that lay props on a patient's skin, shaving and the band-aid, with the banana
 * as the patient. The first tests build it into a world, bind a stage and look at the skin shared
 * through StageSurface, the hair groups and the plaster, whose blend shapes are driven by stepping
 * its animator. The last part needs no world: it replaces the "stages" of the banana's file with
 * one broken entry at a time and expects the matching Check to name the field.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "content/operations/BandAidBinder.h"
#include "content/operations/ShaveBinder.h"
#include "content/operations/StageSurface.h"
#include "content/patients/PatientBuilder.h"
#include "engine/animation/Animator.h"
#include "engine/core/World.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Renderer.h"
#include "engine/resources/ContentError.h"
#include "engine/resources/Resources.h"
#include "game/level/Fruit.h"
#include "game/level/LevelManager.h"
#include "game/operations/cutting/BandAidController.h"
#include "game/operations/cutting/ShaverController.h"

namespace {

using content::BandAidBinder;
using content::PatientBuilder;
using content::PatientDescriptor;
using content::PatientParts;
using content::ShaveBinder;
using nlohmann::json;

// The banana from the fruits folder, which both shaves and wears a band-aid.
class SurfaceStageBinderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Resources::SetRoot(std::string(ORCHARD_SOURCE_DIR) + "/assets");
    world.fixedDelta = 0.05f;
  }
  // The root, the events and the operation table are all reached through static calls, so they are
  // reset after each test and do not carry over into the next.
  void TearDown() override {
    engine::Resources::SetRoot("");
    Orvanta::LevelManager::ClearStaticEvents();
    Orvanta::Fruit::ClearOperationTable();
  }

  PatientParts Build(const std::string& name) {
    PatientParts parts = PatientBuilder::Build(world, PatientBuilder::Load(name));
    parts.root->AddComponent<Orvanta::Fruit>();
    return parts;
  }

  engine::World world;
};

// Every stage laying props on one built patient uses one skin, made once from its body and made
// again only when the body's mesh changes; it answers as a skin made on the spot would.
TEST_F(SurfaceStageBinderTest, TheStagesOfOnePatientShareOneSkinMadeFromItsBody) {
  PatientParts parts = Build("Banana");
  const std::shared_ptr<const content::SurfaceProjector> skin = content::StageSurface::Of(parts);
  ASSERT_TRUE(skin);
  // Compares the pointers, so an equal but separately made skin would not pass.
  EXPECT_EQ(content::StageSurface::Of(parts), skin);

  engine::Mesh& body = *parts.bodyRenderer->SharedMesh();
  const content::SurfaceProjector fresh(body);
  // The probes start from the middle of the skin's box. One unit of step is a quarter of the box's
  // full size, which is halfway from the middle to its edge, so with steps of at most 1 all three
  // probes stay well inside the box.
  const engine::Vec3 middle = (skin->Min() + skin->Max()) * 0.5f, reach = (skin->Max() - skin->Min()) * 0.25f;
  int hits = 0;
  for (const engine::Vec2 step : {engine::Vec2(0.0f), engine::Vec2(1.0f, 0.5f), engine::Vec2(-0.7f, -1.0f)}) {
    const engine::Vec2 at = engine::Vec2(middle) + step * engine::Vec2(reach);
    SCOPED_TRACE(testing::Message() << at.x << ", " << at.y);
    const auto shared = skin->Front(at), made = fresh.Front(at);
    ASSERT_EQ(shared.has_value(), made.has_value());
    // A probe may miss the skin, and then both projectors must miss it. There is no hit to
    // compare, so the loop moves on.
    if (!made) continue;
    ++hits;
    EXPECT_EQ(shared->triangle, made->triangle);
    EXPECT_EQ(shared->point, made->point);
  }
  // Without this the test would pass even if all the probes had missed and no triangle had been
  // compared.
  EXPECT_GT(hits, 0);

  body.MarkChanged();
  // The old skin is still held by the local pointer, so a new one cannot be given the same address
  // by chance.
  EXPECT_NE(content::StageSurface::Of(parts), skin);
}

TEST_F(SurfaceStageBinderTest, TheBananasHairGrowsAsTaggedGroupsInsideTheShaversBox) {
  PatientParts parts = Build("Banana");
  Orvanta::Shave& shave = ShaveBinder::Bind(parts);
  ASSERT_EQ(shave.hairGroups.size(), 18u);  // six columns of three rows
  ASSERT_TRUE(shave.shaveLimitMesh);
  // The box comes from the limit mesh's world bounds and is compared with the groups' world
  // positions. It can be read although the renderer itself is disabled.
  const engine::Bounds box = shave.shaveLimitMesh->WorldBounds();
  for (const auto& group : shave.hairGroups) {
    ASSERT_TRUE(group);
    EXPECT_EQ(group->tag, Orvanta::OperationTools::ShaverController::HAIR_TAG);
    ASSERT_TRUE(group->GetComponent<engine::MeshRenderer>());
    EXPECT_TRUE(group->GetComponent<engine::MeshRenderer>()->Enabled());
    ASSERT_TRUE(group->GetComponent<engine::SphereCollider>());
    EXPECT_TRUE(group->GetComponent<engine::SphereCollider>()->isTrigger);
    const engine::Vec3 at = group->transform.Position();
    EXPECT_TRUE(box.Contains(at)) << group->name;
    EXPECT_NE(group->layer, Orvanta::Constants::FRUIT_LAYER);  // the shaver's cast rides the skin, not the hair
  }
  EXPECT_FALSE(shave.shaveLimitMesh->Enabled());  // never drawn
  EXPECT_TRUE(shave.shaveAreaCircle);
  EXPECT_TRUE(shave.opCamera);
  EXPECT_TRUE(world.HasPrefab(shave.particlePrefab));
}

TEST_F(SurfaceStageBinderTest, TheBananasBandAidLiesOverItsCutAndIsPressedOnByItsMotion) {
  PatientParts parts = Build("Banana");
  Orvanta::BandAid& bandAid = BandAidBinder::Bind(parts);
  ASSERT_TRUE(bandAid.bandAidController);
  ASSERT_TRUE(bandAid.startPoint);
  ASSERT_TRUE(bandAid.endPoint);
  EXPECT_EQ(bandAid.axis, Orvanta::EDragAxis::X);
  EXPECT_EQ(bandAid.woundBlendShapeIndex, 0);
  // A stroke along X is measured from start to end, so the start must have the smaller x, and the
  // next check sets the least distance between the two.
  EXPECT_LT(bandAid.startPoint->Position().x, bandAid.endPoint->Position().x);  // strokes go left to right
  EXPECT_GE(bandAid.endPoint->Position().x - bandAid.startPoint->Position().x, BandAidBinder::MIN_SPAN);
  EXPECT_TRUE(bandAid.opCamera);

  engine::SceneObject& plasterObject = bandAid.bandAidController->gameObject;
  auto* plaster = plasterObject.GetComponentInChildren<engine::SkinnedMeshRenderer>();
  ASSERT_TRUE(plaster);
  // The plaster has one blend shape for each lift node, so a node's number is also the index of
  // its weight.
  ASSERT_EQ(plaster->SharedMesh()->BlendShapeCount(), BandAidBinder::LIFT_NODES);
  auto* animator = plasterObject.GetComponent<engine::Animator>();
  ASSERT_TRUE(animator);
  world.Step();  // the stage's first frame hides the band-aid until the stage shows it
  EXPECT_FALSE(plasterObject.ActiveSelf());
  plasterObject.SetActive(true);
  // Held off the skin at the start, pressed on from the start end first, flat at the end.
  const auto lift = [&](float motion, int node) {
    animator->SetFloat(Orvanta::BandAidController::MOTION_TIME, motion);
    world.Step();
    return plaster->GetBlendShapeWeight(node);
  };
  EXPECT_NEAR(lift(0.0f, 0), 100.0f, 1e-3f);
  EXPECT_NEAR(lift(0.0f, BandAidBinder::LIFT_NODES - 1), 100.0f, 1e-3f);
  // Halfway through the motion the first node is already flat while the last is still more than
  // half lifted, which tells pressing from one end apart from lowering the whole plaster evenly.
  EXPECT_NEAR(lift(0.5f, 0), 0.0f, 1e-3f);
  EXPECT_GT(lift(0.5f, BandAidBinder::LIFT_NODES - 1), 50.0f);
  EXPECT_NEAR(lift(1.0f, BandAidBinder::LIFT_NODES - 1), 0.0f, 1e-3f);
}

// Stage data that cannot be played stops start-up naming the field (no data: no entry at all).
struct BrokenStage {
  const char* what;
  // Serves both as the key under "stages" and as the choice of which binder's Check is run.
  const char* stage;
  json data;
  const char* field;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BrokenStage. Without it a failing case would be printed as raw bytes.
void PrintTo(const BrokenStage& c, std::ostream* os) { *os << c.what; }

class BrokenStageData : public ::testing::TestWithParam<BrokenStage> {
 protected:
  void SetUp() override { engine::Resources::SetRoot(std::string(ORCHARD_SOURCE_DIR) + "/assets"); }
  void TearDown() override { engine::Resources::SetRoot(""); }
};

TEST_P(BrokenStageData, NamesTheField) {
  const BrokenStage& c = GetParam();
  // The rest of the banana's file stays real, since a band-aid's data may refer to the patient's
  // own cuts.
  json file = engine::Resources::Read("Fruits/Banana").Json();
  // The whole object is replaced, so no other stage of the file is left in it. The case with cut 3
  // becomes {"BandAid": {"cut": 3}}, and a null leaves an empty object.
  file["stages"] = c.data.is_null() ? json::object() : json::object({{c.stage, c.data}});
  // Done outside the try block, so an error thrown while reading the descriptor fails the test and
  // is not taken for the one expected from Check.
  const PatientDescriptor banana = PatientDescriptor::FromJson(engine::JsonReader(file, "fruits/Banana.json"));
  try {
    if (std::string(c.stage) == "Shave") ShaveBinder::Check(banana, "fruits/Banana.json");
    else BandAidBinder::Check(banana, "fruits/Banana.json");
    FAIL() << c.what << ": no error";
  } catch (const engine::ContentError& e) {
    EXPECT_EQ(e.File(), "fruits/Banana.json") << c.what;
    EXPECT_EQ(e.Field(), c.field) << c.what << ": " << e.what();
  }
}

// The patch that the shaving cases start from. Each of them changes only what it is about, so the
// field it names is the one that was altered.
const json HAIR = {
    {"from", {0.17, -0.19}}, {"to", {0.6, 0.04}}, {"columns", 4}, {"rows", 2}, {"color", {0.3, 0.2, 0.1}}};

// Takes the base by value, so HAIR itself stays unchanged and calls can be nested to alter two
// fields. A key that is not there yet is added, which is how the misspelt "colour" gets in.
json With(json base, const std::string& field, json value) {
  base[field] = std::move(value);
  return base;
}

// Inside out means that "to" lies below "from" on both axes: 0.1 against 0.17 and -0.3 against
// -0.19. The patch off the patient runs from 1.5 to 2.0, the right way round, so only its place is
// at fault.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenStageData,
    ::testing::Values(BrokenStage{"a shaving stage with no hair", "Shave", nullptr, "stages.Shave"},
                      BrokenStage{"a patch turned inside out", "Shave", With(HAIR, "to", {0.1, -0.3}),
                                  "stages.Shave.to"},
                      BrokenStage{"tufts off the patient", "Shave",
                                  With(With(HAIR, "from", {1.5, 1.5}), "to", {2.0, 2.0}), "stages.Shave.from"},
                      BrokenStage{"no rows", "Shave", With(HAIR, "rows", 0), "stages.Shave.rows"},
                      BrokenStage{"a misspelt field", "Shave", With(HAIR, "colour", {1, 1, 1}), "stages.Shave.colour"},
                      BrokenStage{"a cut the patient does not have", "BandAid", json{{"cut", 3}}, "stages.BandAid.cut"},
                      BrokenStage{"a plaster no stroke along Z runs over", "BandAid", json{{"cut", 0}, {"axis", "Z"}},
                                  "stages.BandAid.axis"},
                      BrokenStage{"neither a cut nor a place", "BandAid", json{{"length", 0.3}}, "stages.BandAid.at"}));

}  // namespace
