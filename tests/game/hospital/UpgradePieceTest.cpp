/*
 * Exercises the entrance and exit animations of hospital pieces in a simulated world, where time
 * passes only by whole frames. A test first stores the saved state, then calls Build, which hangs
 * the animations on the models, and from there buys pieces or plays animations directly. Each
 * check falls on a chosen frame just before or after a moment that matters, so the expected times
 * are sums of the authored delay, the common wait and the duration. The order matters: the stored
 * levels must be in place before Build.
 */
#include <string>

#include "engine/core/Log.h"
#include "game/hospital/DisableObjectBeforeAnim.h"
#include "game/hospital/DropAnimation.h"
#include "game/hospital/ScaleAnimation.h"
#include "tests/game/hospital/HospitalWorld.h"

using namespace Orvanta;
using namespace Orvanta::Hospital;

namespace {

// Station 1 drops in (delay 0.25 s, 0.5 s, from 2 above), decor 1 grows in (delay 0, 0.5 s, from
// 0 to 1), station 2 drops in and replaces station 1. Frames last 1/8 s.
class UpgradePieceTest : public HospitalWorld {
 protected:
  static constexpr float PLACE_Y = 0.0f;

  // The callback attaches the animations while the hospital is being built, and fills drop and
  // scale for the tests. Both pointers are null until Build has run.
  UpgradeController& Build() {
    return BuildHospital(DefaultPieces(), [this](engine::SceneObject&) {
      drop = &AddDrop(UpgradeType::Station, 1, 0.25f);
      scale = &Model(UpgradeType::Decor, 1).AddComponent<ScaleAnimation>();
      scale->_animationDuration = 0.5f;
      scale->_startScale = 0.0f;
      scale->_targetScale = 1.0f;
      AddDrop(UpgradeType::Station, 2, 0.0f);
      auto& older = Model(UpgradeType::Station, 2).AddComponent<DisableObjectBeforeAnim>();
      // This link makes station 1 the object that has to go before station 2 comes in.
      older._objects.emplace_back(Model(UpgradeType::Station, 1));
    });
  }
  // Takes the first active object of the piece, so the piece needs at least one; front() on an
  // empty list is undefined.
  engine::SceneObject& Model(UpgradeType kind, int id) { return *PieceOf(kind, id).activeObjects.front(); }
  float Height(UpgradeType kind, int id) { return Model(kind, id).transform.Position().y; }
  float Scale(UpgradeType kind, int id) { return Model(kind, id).transform.LocalScale().x; }
  // Stays false unless the test itself has added a listener that writes this line to the journal.
  bool Settled() const {
    for (const std::string& line : journal)
      if (line == "settled") return true;
    return false;
  }
  // A failed ASSERT returns from this helper only; the calling test runs on.
  void Buy(UpgradeType kind) { ASSERT_TRUE(controller->UpgradeItem(kind)); }

  DropAnimation* drop = nullptr;
  ScaleAnimation* scale = nullptr;

 private:
  DropAnimation& AddDrop(UpgradeType kind, int id, float delay) {
    auto& animation = Model(kind, id).AddComponent<DropAnimation>();
    animation._animationDuration = 0.5f;
    animation._animationDelay = delay;
    animation._yOffset = 2.0f;
    return animation;
  }
};

TEST_F(UpgradePieceTest, ABoughtDropWaitsItsDelayFallsIntoPlaceAndSettlesOnePointTwoSecondsLater) {
  SavedLevel(1);
  Build();
  Step();
  controller->OnUpgradeAnimComplete.Add([this] { journal.push_back("settled"); });
  Buy(UpgradeType::Station);
  Step(5);  // 0.625 s: the authored 0.25 s and the half second every entrance waits
  EXPECT_FALSE(Model(UpgradeType::Station, 1).ActiveSelf());
  Step(2);  // 0.875 s
  EXPECT_TRUE(Model(UpgradeType::Station, 1).ActiveSelf());
  EXPECT_GT(Height(UpgradeType::Station, 1), PLACE_Y + 0.1f) << "still falling";
  Step(4);  // 1.375 s
  EXPECT_FLOAT_EQ(Height(UpgradeType::Station, 1), PLACE_Y);
  Step(7);  // 2.25 s: the fall ended at 1.25 s
  EXPECT_FALSE(Settled());
  // Settling is due at 1.25 + 1.2 = 2.45 s, which lies between frame 18 (2.25 s) and frame 20 (2.5
  // s).
  Step(2);
  EXPECT_TRUE(Settled());
}

TEST_F(UpgradePieceTest, AScaleComesInHalfASecondAfterADropWouldAndGrowsToItsSize) {
  SavedLevel(1);
  Build();
  Step();
  Buy(UpgradeType::Decor);
  // The growth starts at 1.0 s, half a second after a drop without delay, and ends at 1.5 s.
  // Frames 7, 9 and 13 therefore see it before, during and after.
  Step(7);  // 0.875 s
  EXPECT_FALSE(Model(UpgradeType::Decor, 1).ActiveSelf());
  EXPECT_FLOAT_EQ(Scale(UpgradeType::Decor, 1), 0.0f);
  Step(2);  // 1.125 s
  EXPECT_TRUE(Model(UpgradeType::Decor, 1).ActiveSelf());
  Step(4);  // 1.625 s
  EXPECT_FLOAT_EQ(Scale(UpgradeType::Decor, 1), 1.0f);
}

TEST_F(UpgradePieceTest, AtStartBoughtPiecesStandInPlaceAtOnceAndReplacedOnesShrinkAwayAfterHalfASecond) {
  SavedLevel(1);
  StoredHospital(R"({"upgrade_1":2,"upgrade_2":1,"upgrade_3":0})");
  Build();
  // No Step comes between Build and these checks: bought pieces must not wait for an entrance.
  for (const int id : {1, 2}) {
    EXPECT_TRUE(Model(UpgradeType::Station, id).ActiveSelf()) << id;
    EXPECT_FLOAT_EQ(Height(UpgradeType::Station, id), PLACE_Y) << id;
  }
  EXPECT_FLOAT_EQ(Scale(UpgradeType::Decor, 1), 1.0f);
  Step(4);  // 0.5 s
  EXPECT_FLOAT_EQ(Scale(UpgradeType::Station, 1), 1.0f);
  // The shrink begins at 0.5 s and takes 0.3 s, so it is over at 0.8 s, before this frame.
  Step(3);  // 0.875 s
  EXPECT_FLOAT_EQ(Scale(UpgradeType::Station, 1), 0.0f);
  EXPECT_TRUE(Model(UpgradeType::Station, 1).ActiveSelf()) << "it stays, at scale 0";
}

TEST_F(UpgradePieceTest, ADropThatReplacesWaitsForTheShrinkFirst) {
  SavedLevel(1);
  StoredHospital(R"({"upgrade_1":1,"upgrade_2":0,"upgrade_3":0})");
  Build();
  Step();
  Buy(UpgradeType::Station);
  Step(6);  // 0.75 s: the half second and 0.3 s more while station 1 shrinks
  EXPECT_FALSE(Model(UpgradeType::Station, 2).ActiveSelf());
  // Station 2 has no authored delay, so it appears at 0.5 + 0.3 = 0.8 s, between frames 6 and 8.
  Step(2);  // 1.0 s
  EXPECT_TRUE(Model(UpgradeType::Station, 2).ActiveSelf());
  EXPECT_FLOAT_EQ(Scale(UpgradeType::Station, 1), 0.0f);
}

TEST_F(UpgradePieceTest, TheDelaysStayTheSameAtEveryPlay) {
  SavedLevel(1);
  Build();
  Step();
  // If a play added its waits to the stored delay, each repeat would start later than the one
  // before; the fields must still hold the authored values.
  for (int play = 0; play < 3; ++play) {
    drop->Play(0.0f);
    scale->Play(0.0f);
  }
  EXPECT_FLOAT_EQ(drop->_animationDelay, 0.25f);
  EXPECT_FLOAT_EQ(scale->_animationDelay, 0.0f);
}

TEST_F(UpgradePieceTest, AnObjectWithoutAnEntranceIsLoggedAndShownAtOnce) {
  SavedLevel(1);
  Build();
  Step();
  // Drops what was logged so far, so that a match below can only come from this activation.
  engine::Log::ClearCaptured();
  // Without this the last check could pass on a model that was already showing.
  PieceOf(UpgradeType::Station, 0).Disable();
  PieceOf(UpgradeType::Station, 0).Activate(true, nullptr);  // its model has none
  EXPECT_TRUE(engine::Log::Contains("Animation Component can not be null!! Model"));
  EXPECT_TRUE(Model(UpgradeType::Station, 0).ActiveSelf());
}

}  // namespace
