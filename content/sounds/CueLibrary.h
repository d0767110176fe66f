#pragma once
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipAsset.h"
#include "game/vocabulary/AudioType.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace Orvanta {
class AudioManager;
}

namespace content {

// The game's cues, each synthesized from sounds/cues/<AudioType name>.json under the asset root.
// A missing file or a description that does not fit throws engine::ContentError naming the file
// and the field, which stops start-up; the samples themselves are made later (engine::ClipWarmUp).
class CueLibrary {
 public:
  static constexpr const char* CUE_FOLDER = "sounds/cues";

  static std::string CuePath(Orvanta::AudioType type);  // "sounds/cues/SkipButton.json"
  static engine::AudioClipPtr Synthesize(Orvanta::AudioType type);
  // The cue's description, read and checked now; its samples are made when first asked for.
  static engine::AudioClipAsset Describe(Orvanta::AudioType type);

  // The scene's sound player: an object "AudioManager" with one AudioItem child per cue, then the
  // AudioManager component itself, which collects them. The cues are queued on the world's warm-up.
  static Orvanta::AudioManager& BuildSoundPlayer(engine::World& world, engine::SceneObject* parent = nullptr);
};

}  // namespace content
