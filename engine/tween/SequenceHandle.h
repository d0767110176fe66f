#pragma once
#include <functional>

#include "engine/tween/Sequence.h"
#include "engine/tween/TweenControls.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

// A handle to a sequence; builds its timeline:
//   NewSequence().Append(DoMoveY(t, 2, 0.3f)).Join(DoScale(t, 1.2f, 0.3f)).AppendInterval(0.1f)
//       .AppendCallback([] { ... }).SetLoops(2, ELoopType::Yoyo);
class SequenceHandle : public TweenControls<SequenceHandle> {
 public:
  SequenceHandle() = default;
  explicit SequenceHandle(Sequence* sequence) : TweenControls(sequence) {}

  SequenceHandle Append(TweenHandle tween);
  SequenceHandle Join(TweenHandle tween);  // starts with the item appended or joined before it
  SequenceHandle Insert(float at, TweenHandle tween);
  SequenceHandle AppendInterval(float seconds);
  SequenceHandle AppendCallback(std::function<void()> callback);
  SequenceHandle InsertCallback(float at, std::function<void()> callback);

 private:
  Sequence* Typed() const;
};

}  // namespace engine
