#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

#include "app/autoplay/BotContext.h"
#include "engine/math/Math.h"

namespace engine {
class Transform;
}

namespace Orvanta::OperationTools {
class TweezersController;
}

namespace app {

// Steers the tweezers with the finger, as the tweezers stages are played: the tweezers run on the
// horizontal plane through them toward the finger's point on that plane plus their finger offset.
// One goal at a time: press, drag until the tweezers are where the goal wants them, hold there
// (aiming again as the view dips under the finger) until the tweezers take over, then lift.
class TweezersPilot {
 public:
  static constexpr float REAIM_PIXELS = 3.0f;

  void Reset();
  // One frame of play for whatever the tweezers' mode asks: an object to pick from `removables`
  // (the first one still there; under the tweezers as seen, or under their tip in the Baby mode),
  // the tray to drop on, a free spot to set down on. The finger lifts
  // while the tweezers run a sequence of their own.
  void Play(BotContext& context, const Orvanta::OperationTools::TweezersController& tweezers,
            const std::vector<engine::Ref<engine::Transform>>& removables);
  // Where the finger must be for the tweezers to come to rest over `goal` (a point on their plane).
  static std::optional<engine::Vec2> FingerFor(const BotContext& context,
                                               const Orvanta::OperationTools::TweezersController& tweezers,
                                               engine::Vec3 goal);
  // Where the finger must be for the tweezers' tip to come to rest straight over `target`.
  static std::optional<engine::Vec2> FingerForTipOver(const BotContext& context,
                                                      const Orvanta::OperationTools::TweezersController& tweezers,
                                                      engine::Vec3 target);
  // The point of the tweezers' plane on the camera's line of sight to `target`.
  static std::optional<engine::Vec3> PlanePointOver(const BotContext& context,
                                                    const Orvanta::OperationTools::TweezersController& tweezers,
                                                    engine::Vec3 target);
  // Presses, or drags the held finger, toward `screen`; lifts once `done` holds. Call each frame.
  void Steer(BotContext& context, std::optional<engine::Vec2> screen, bool done, const std::string& what);

 private:
  bool pressed = false;
};

}  // namespace app
