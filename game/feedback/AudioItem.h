#pragma once
#include "engine/audio/AudioClipAsset.h"
#include "engine/core/Component.h"
#include "game/vocabulary/AudioType.h"

namespace Orvanta {

// One cue of the sound player, on a child object of it: which cue it answers for and its clip.
class AudioItem : public engine::Component {
 public:
  Orvanta::AudioType AudioType = Orvanta::AudioType::SkipButton;
  // Made when first played, if the warm-up has not made it before.
  engine::AudioClipAsset AudioClip;
  float Volume = 1.0f;  // the source's volume while this cue plays
};

}  // namespace Orvanta
