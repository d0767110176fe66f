/*
 * Queues a random tap or drag after some of the bot's moves.
 */
#include "app/autoplay/MonkeyMoves.h"

#include <algorithm>

namespace app {

void MonkeyMoves::AfterMove(BotContext& context) {
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  // The draw lies from 0 up to 1, so about 60% of calls end here.
  if (unit(random_) >= CHANCE) return;
  const engine::Vec2 size = context.screen.ScreenSize();
  // When all 8 spots lie over buttons, nothing is queued.
  for (int attempt = 0; attempt < 8; ++attempt) {
    const engine::Vec2 at(size.x * (0.05f + 0.9f * unit(random_)), size.y * (0.05f + 0.9f * unit(random_)));
    if (context.screen.IsOverButton(at)) continue;
    if (unit(random_) < 0.5f) {
      context.finger.Tap(at);
      return;
    }
    const float reach = size.x * MAX_DRAG;
    // On a screen 1000 pixels wide, each axis shifts by up to 300 pixels either way, then is kept
    // 1 pixel inside the edges.
    const engine::Vec2 to =
        glm::clamp(at + engine::Vec2(reach * (2.0f * unit(random_) - 1.0f), reach * (2.0f * unit(random_) - 1.0f)),
                   engine::Vec2(1.0f), size - engine::Vec2(1.0f));
    context.finger.Press(at);
    context.finger.MoveTo(to);
    context.finger.Release();
    context.finger.Wait(0.2f);
    return;
  }
}

}  // namespace app
