/*
 * Checks the flash that covers a scene switch: the switch sets the effect's factor to 1 at once,
 * and stepping the world brings it down to 0. Switches come from the level manager or its static
 * event, and the factor is then read after a counted number of frames, so the counts hold only for
 * this frame length.
 */
#include <functional>

#include "content/level/SceneChangeFadeBuilder.h"
#include "engine/ui/TransitionEffect.h"
#include "tests/game/level/LevelWorld.h"

using namespace Orvanta;

namespace {

// The real flash screen beside the level manager. Frames are 1/8 s: the half-second fade takes four.
class SceneChangeFadeTest : public LevelWorld {
 protected:
  void SetUp() override {
    LevelWorld::SetUp();
    manager = &BuildManager();
    effect = content::SceneChangeFadeBuilder::Build(*world).GetComponentInChildren<engine::TransitionEffect>();
  }

  LevelManager* manager = nullptr;
  engine::TransitionEffect* effect = nullptr;
};

TEST_F(SceneChangeFadeTest, TheScreenIsClearUntilTheFirstSwitch) {
  Step(4);
  EXPECT_EQ(effect->factor, 0.0f);
  EXPECT_FALSE(effect->raycastTarget) << "a flash never takes a tap";
}

TEST_F(SceneChangeFadeTest, EachSwitchCoversTheScreenAtOnceAndClearsItInHalfASecond) {
  struct Case {
    const char* name;
    std::function<void(LevelManager&)> raise;
  };
  const Case cases[] = {
      {"to the hospital", [](LevelManager&) { LevelManager::OnMetaGameLoaded.Raise(); }},
      {"to a level", [](LevelManager& m) { m.LoadLevel(); }},
      {"to the same level again", [](LevelManager& m) { m.LoadLevel(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.raise(*manager);
    EXPECT_EQ(effect->factor, 1.0f);
    // Three frames are 0.375 s of the 0.5 s, so the cover is still fading; the fourth ends it and
    // leaves the next case a clear screen.
    Step(3);
    EXPECT_GT(effect->factor, 0.0f);
    EXPECT_LT(effect->factor, 1.0f);
    Step(1);
    EXPECT_EQ(effect->factor, 0.0f);
  }
}

TEST_F(SceneChangeFadeTest, ASwitchDuringAFlashStartsItOverFromCovered) {
  LevelManager::OnMetaGameLoaded.Raise();
  // The first fade is now 0.25 s in and would end two frames later, so a factor above 0 three
  // frames after the second switch proves the restart.
  Step(2);
  manager->LoadLevel();
  EXPECT_EQ(effect->factor, 1.0f);
  Step(3);
  EXPECT_GT(effect->factor, 0.0f) << "half a second from the second switch, not the first";
  Step(1);
  EXPECT_EQ(effect->factor, 0.0f);
  Step(4);
  EXPECT_EQ(effect->factor, 0.0f);
}

}  // namespace
