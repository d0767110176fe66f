#pragma once
#include <future>

#include "content/game/PatientFactory.h"
#include "engine/core/World.h"

namespace content {

// Builds the game's one scene: the hospital with its operating station, the game camera and the
// operating table's views, the level manager with its patients and props, the sound player, the
// tools and the screens around a level. The level flow then runs on its own from the first frame.
class GameScene {
 public:
  struct Options {
#ifdef NDEBUG
    bool debugMenu = false;  // the testers' panel: jump to a level, A/B tests
#else
    bool debugMenu = true;
#endif
    // The patients, read and checked ahead (start-up does it while the device starts); read by
    // Build when not given.
    std::shared_future<PatientFactory::PatientTemplates> patients;
  };

  static void Build(engine::World& world);
  static void Build(engine::World& world, const Options& options);
};

}  // namespace content
