#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

class TweenManager;

// A timeline of tweens, sequences and callbacks. Added tweens leave the manager: the sequence
// alone drives them, with its own delay, loops, easing (linear unless set) and time mode. An
// endless tween inside it plays one loop. Restart loops rewind every tween to its start; yoyo
// loops play the timeline backwards.
class Sequence final : public Tween {
 public:
  explicit Sequence(TweenManager& manager);
  ~Sequence() override;

  // Each returns false, and logs why, when the tween cannot be added (it is killed, already in a
  // sequence, or this sequence itself).
  bool Append(Tween& tween);
  bool Join(Tween& tween);  // starts with the item appended or joined before it
  bool Insert(float at, Tween& tween);
  void AppendInterval(float seconds);
  void AppendCallback(std::function<void()> callback);
  void InsertCallback(float at, std::function<void()> callback);

  int KillTweensOf(const void* target, bool complete) override;

 private:
  struct Item {
    float start = 0.0f;
    float span = 0.0f;
    std::unique_ptr<Tween> tween;  // or else a callback
    std::function<void()> callback;
  };

  void Render(std::int64_t loop, float from, float to, bool entering) override;
  void ResetToStart() override;
  void OnKilled() override;
  bool Adopt(Tween& tween, float at);
  void Place(Item item);
  void RewindItems();  // latest first, so the earliest start wins on a shared value
  float LocalTime(float loopTime, bool backwards) const;
  void RenderForward(float from, float to, bool inclusive);
  void RenderBackward(float from, float to, bool inclusive);

  TweenManager& manager_;
  std::vector<Item> items_;  // by start time, then by order added
  float lastStart_ = 0.0f;
};

}  // namespace engine
