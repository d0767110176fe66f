/*
 * Plays levels with the effects from LevelEndParticles and counts living particles to see when
 * they burst and how long they last. The stars and hearts are created once and handed to the level
 * manager, which hides them on load and shows them at the end of a level, while confetti is given
 * as a prefab name and created between stages.
 */
#include "content/level/LevelEndParticles.h"
#include "engine/render/ParticleSystem.h"
#include "tests/game/level/LevelWorld.h"

using namespace Orvanta;

namespace {

// The real celebration particles, wired to the level manager as the scene does.
class LevelEndParticlesTest : public LevelWorld {
 protected:
  LevelManager& BuildManagerWithParticles() {
    // Registering comes first, because the Instantiate calls below look the prefabs up by name.
    content::LevelEndParticles::Register(*world);
    LevelManager& manager = BuildManager();
    starObject = &world->Instantiate(content::LevelEndParticles::STARS_PREFAB);
    heartObject = &world->Instantiate(content::LevelEndParticles::HEARTS_PREFAB);
    manager.levelEndStarParticle = *starObject;
    manager.levelEndHeartParticle = *heartObject;
    manager.operationEndParticle = content::LevelEndParticles::CONFETTI_PREFAB;
    return manager;
  }
  static size_t Alive(const engine::SceneObject& object) {
    return object.GetComponent<engine::ParticleSystem>()->Particles().size();
  }

  engine::SceneObject* starObject = nullptr;
  engine::SceneObject* heartObject = nullptr;
};

TEST_F(LevelEndParticlesTest, StarsAndHeartsBurstOutAtEveryLevelEnd) {
  LevelManager& manager = BuildManagerWithParticles();
  // The second round uses the same two objects, so it shows that they burst again after being
  // switched off.
  for (int level = 0; level < 2; ++level) {
    SCOPED_TRACE("level " + std::to_string(level + 1));
    manager.LoadLevel();
    EXPECT_FALSE(starObject->ActiveSelf());
    EXPECT_FALSE(heartObject->ActiveSelf());
    manager.StartLevel();
    for (size_t stage = 0; stage < manager.GetCurrentLevel()->stages.size(); ++stage) {
      if (stage > 0) Step(8);
      Tap();
    }
    Step();
    EXPECT_GT(Alive(*starObject), 10u);
    EXPECT_GT(Alive(*heartObject), 5u);
    // Three seconds after the first count.
    Step(24);
    EXPECT_GT(Alive(*starObject), 0u) << "they keep sparkling while the win menu is up";
  }
}

TEST_F(LevelEndParticlesTest, ConfettiBetweenStagesRemovesItselfOnceItHasFallen) {
  SavedLevel(1);  // two stages
  LevelManager& manager = BuildManagerWithParticles();
  manager.LoadLevel();
  manager.StartLevel();
  Tap();
  engine::SceneObject* confetti = world->Find("Confetti");
  ASSERT_NE(confetti, nullptr);
  Step();
  EXPECT_GT(Alive(*confetti), 30u);
  Step(8 * 4);  // the longest-lived strip lasts 2.3 s
  // Searched for again by name, since the pointer found earlier is no longer good once the
  // confetti has removed itself after these four seconds.
  EXPECT_EQ(world->Find("Confetti"), nullptr);
}

}  // namespace
