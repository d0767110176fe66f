/*
 * Checks how the manager fills the tray with one tool per kind, which skin it offers next and what
 * opening that skin does. Two stored numbers per kind carry the state: the skin in use and the
 * next one to offer, kept in a settings store that SetUp opens before a manager exists.
 * CreateManager then wakes a manager, which spawns its tools at once, so a test that needs saved
 * values writes them first. After that GetDisplayItemIndex offers a skin and moves the counter on,
 * and OpenNewTool puts the last offered skin on the tray.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/storage/SettingsStore.h"
#include "game/tools/ToolManager.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace engine;
using Orvanta::EItem;
using Orvanta::SkinData;
using Orvanta::Tool;
using Orvanta::ToolManager;

// A fresh settings store, three skins for every kind the manager puts on the tray (prefabs whose
// root is named after kind and skin), a spawn point per kind, and the manager.
class ToolManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SettingsStore::Open(dataDir.String());
    for (int k = 0; k < Orvanta::ITEM_COUNT; ++k) {
      const EItem kind = static_cast<EItem>(k);
      if (!ToolManager::IsCreatedByManager(kind)) continue;
      SkinData data{kind, {}};
      for (int skin = 0; skin < 3; ++skin) {
        const std::string name = Orvanta::ToString(kind) + "/" + std::to_string(skin);
        world.RegisterPrefab(name, [name](World& w) -> SceneObject& {
          SceneObject& root = w.CreateObject(name);
          // Prefabs come out asleep, while the tests expect the tray's tool to be active, so
          // switching it on is left to the manager.
          root.SetActive(false);
          return root;
        });
        data.skins.push_back(Tool{name, name, name + "/popup", name + "/toolbox"});
      }
      skinData.push_back(data);
    }
  }

  ToolManager& CreateManager() {
    SceneObject& object = world.CreateObject("ToolManager");
    // The manager spawns its tools as it wakes, so the skin lists and the spawn points have to be
    // in place before the object is switched on.
    object.SetActive(false);
    ToolManager& manager = object.AddComponent<ToolManager>();
    manager.tools = skinData;
    for (int k = 0; k < Orvanta::ITEM_COUNT; ++k) {
      const EItem kind = static_cast<EItem>(k);
      if (!ToolManager::IsCreatedByManager(kind)) continue;
      SceneObject& point = world.CreateObject("Spawn " + Orvanta::ToString(kind));
      // Each kind gets a spot and a turn of its own: kind number 3 stands at (3, 0.9, 2) turned 30
      // degrees, so a tool sent to another kind's point shows.
      point.transform.SetPositionAndRotation(Vec3(static_cast<float>(k), 0.9f, 2.0f), Euler(0, 10.0f * k, 0));
      manager.SetSpawnPoint(kind, &point.transform);
    }
    object.SetActive(true);
    return manager;
  }
  static std::string TrayName(const ToolManager& m, EItem kind) {
    const SceneObject* tool = m.GetTool(kind);
    return tool ? tool->name : "";
  }
  // -99 is what a key that was never written reads as, which lets a test tell it from a stored 0.
  int Stored(const std::string& key) const { return SettingsStore::Instance().GetInt(key, -99); }
  size_t RootCount() const { return world.Roots().size(); }

  const support::TempFolder dataDir{"tools"};
  World world;
  std::vector<SkinData> skinData;
};

TEST_F(ToolManagerTest, CreatedKindsAreEveryToolButNoneAndTheBandAid) {
  for (int k = 0; k < Orvanta::ITEM_COUNT; ++k) {
    const EItem kind = static_cast<EItem>(k);
    EXPECT_EQ(ToolManager::IsCreatedByManager(kind), kind != EItem::None && kind != EItem::BandAid) << k;
  }
}

TEST_F(ToolManagerTest, ANewPlayerGetsSkinZeroOfEveryKindAtItsSpawnPoint) {
  ToolManager& manager = CreateManager();
  EXPECT_EQ(ToolManager::instance.Get(), &manager);
  for (const SkinData& data : skinData) {
    const SceneObject* tool = manager.GetTool(data.toolType);
    ASSERT_NE(tool, nullptr) << Orvanta::ToString(data.toolType);
    EXPECT_EQ(tool->name, data.skins[0].ingamePrefab);
    EXPECT_TRUE(tool->ActiveSelf());
    const Transform* point = manager.GetSpawnPoint(data.toolType);
    EXPECT_EQ(tool->transform.Position(), point->Position());
    EXPECT_LT(Angle(tool->transform.Rotation(), point->Rotation()), 0.01f);
    EXPECT_EQ(manager.GetOwndItem(data.toolType), &manager.FindSkinData(data.toolType)->skins[0]);
  }
}

TEST_F(ToolManagerTest, TheSavedSkinIsTheOneOnTheTray) {
  SettingsStore::Instance().SetInt("CurrentIndexTweezers", 2);
  const ToolManager& manager = CreateManager();
  EXPECT_EQ(TrayName(manager, EItem::Tweezers), "Tweezers/2");
  EXPECT_EQ(TrayName(manager, EItem::Scalpel), "Scalpel/0");
}

TEST_F(ToolManagerTest, SkinsAreOfferedInTurnAndTheNextOneIsSaved) {
  ToolManager& manager = CreateManager();
  const std::string expected[] = {"Scalpel/0", "Scalpel/1", "Scalpel/2", "Scalpel/0", "Scalpel/1"};
  // The saved number is one past the skin just offered and wraps on the next call, not when it is
  // saved: after `Scalpel/2` it stands at 3, and the next call offers skin 0 and saves 1.
  const int saved[] = {1, 2, 3, 1, 2};
  for (int i = 0; i < 5; ++i) {
    const Tool* offered = manager.GetDisplayItemIndex(EItem::Scalpel);
    ASSERT_NE(offered, nullptr);
    EXPECT_EQ(offered->name, expected[i]) << i;
    EXPECT_EQ(Stored("LastDisplayedSkinIndexScalpel"), saved[i]) << i;
  }
  EXPECT_EQ(Stored("LastDisplayedSkinIndexScissors"), -99);
}

TEST_F(ToolManagerTest, OpeningTheOfferedSkinPutsItOnTheTray) {
  ToolManager& manager = CreateManager();
  SceneObject* old = manager.GetTool(EItem::Scalpel);
  manager.GetDisplayItemIndex(EItem::Scalpel);
  EXPECT_EQ(manager.GetDisplayItemIndex(EItem::Scalpel)->name, "Scalpel/1");
  // Two offers have left the saved counter at 2, yet the skin that opens is index 1, the one last
  // shown.
  manager.OpenNewTool(EItem::Scalpel);
  EXPECT_EQ(Stored("CurrentIndexScalpel"), 1);
  EXPECT_EQ(TrayName(manager, EItem::Scalpel), "Scalpel/1");
  EXPECT_EQ(manager.GetOwndItem(EItem::Scalpel)->name, "Scalpel/1");
  EXPECT_FALSE(old->ActiveSelf());  // off the tray at once
  // The old tool is switched off at once but removed during the next frame, so the raw `old`
  // pointer must not be used after the Step; the Ref reads as empty then.
  const Ref<SceneObject> oldRef(old);
  world.Step();
  EXPECT_FALSE(oldRef);
  EXPECT_EQ(manager.GetTool(EItem::Scalpel)->transform.Position(), manager.scalpelSpawnPoint->Position());
}

TEST_F(ToolManagerTest, AnOfferOfAnotherKindInBetweenDoesNotChangeWhichSkinOpens) {
  ToolManager& manager = CreateManager();
  manager.GetDisplayItemIndex(EItem::Scalpel);
  manager.GetDisplayItemIndex(EItem::Scalpel);  // skin 1
  manager.GetDisplayItemIndex(EItem::Coton);    // skin 0 of another kind
  // One last-offered index shared by all kinds would now be 0 and open `Scalpel/0`.
  manager.OpenNewTool(EItem::Scalpel);
  EXPECT_EQ(TrayName(manager, EItem::Scalpel), "Scalpel/1");
  EXPECT_EQ(TrayName(manager, EItem::Coton), "Coton/0");
}

TEST_F(ToolManagerTest, OpeningAKindNeverOfferedKeepsItsSkin) {
  ToolManager& manager = CreateManager();
  SceneObject* before = manager.GetTool(EItem::Vacuum);
  manager.OpenNewTool(EItem::Vacuum);
  EXPECT_EQ(manager.GetTool(EItem::Vacuum), before);
  EXPECT_EQ(Stored("CurrentIndexVacuum"), -99);
}

TEST_F(ToolManagerTest, ASavedIndexOutsideTheSkinListFallsBackToSkinZero) {
  // With three skins the valid indexes are 0 to 2, so 7 lies above the list and -3 below it; both
  // are read as 0.
  SettingsStore::Instance().SetInt("CurrentIndexShaver", 7);
  SettingsStore::Instance().SetInt("LastDisplayedSkinIndexShaver", -3);
  ToolManager& manager = CreateManager();
  EXPECT_EQ(TrayName(manager, EItem::Shaver), "Shaver/0");
  EXPECT_EQ(manager.GetOwndItem(EItem::Shaver)->name, "Shaver/0");
  EXPECT_EQ(manager.GetDisplayItemIndex(EItem::Shaver)->name, "Shaver/0");
}

TEST_F(ToolManagerTest, NoneAndTheBandAidChangeNothingOnTheTray) {
  ToolManager& manager = CreateManager();
  const size_t roots = RootCount();
  for (const EItem kind : {EItem::None, EItem::BandAid}) {
    manager.SpawnTool(kind);
    EXPECT_EQ(manager.GetTool(kind), nullptr);
    EXPECT_EQ(manager.GetDisplayItemIndex(kind), nullptr);
    EXPECT_EQ(manager.GetOwndItem(kind), nullptr);
    manager.OpenNewTool(kind);
  }
  EXPECT_EQ(RootCount(), roots);
  EXPECT_EQ(Stored("LastDisplayedSkinIndexBandAid"), -99);
}

TEST_F(ToolManagerTest, ASecondManagerRemovesItselfAndSpawnsNothing) {
  ToolManager& first = CreateManager();
  const size_t roots = RootCount();
  SceneObject& object = world.CreateObject("Second");
  // The object is already active, so the manager wakes inside this call, before it has been given
  // tools; the one extra root counted below is its own object.
  ToolManager& second = object.AddComponent<ToolManager>();
  second.tools = skinData;
  EXPECT_EQ(ToolManager::instance.Get(), &first);
  EXPECT_EQ(RootCount(), roots + 1);
  const Ref<ToolManager> secondRef(&second);
  world.Step();
  EXPECT_FALSE(secondRef);
  EXPECT_EQ(ToolManager::instance.Get(), &first);
}

}  // namespace
