#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/vocabulary/AudioType.h"

namespace engine {
class AudioSource;
}

namespace Orvanta {

class AudioItem;

// The scene's single sound player. Plays cues by AudioType on a pool of audio sources that only
// grows, so cues overlap, and holds the player's sound switch (settings key "AudioState").
// Its cues are the AudioItem components below it when it is created.
class AudioManager : public engine::Component {
 public:
  static inline engine::Ref<AudioManager> Instance;

  std::vector<engine::Ref<AudioItem>> AudioItems;

  // Read from the store on every call; 1 (the default) is on. Switching off stops every source.
  bool IsAudioOn() const;
  void SetAudioOn(bool on);

  void PlayAudio(AudioType audioType, bool loop);
  // Starts at `time` × the clip's length (0 the start, 1 the end).
  void PlayAudio(AudioType audioType, bool loop, float time);
  bool IsAudioPlaying(AudioType type) const;
  // How many cues were asked for so far (played or not), so a caller can tell whether some code
  // asked for one: the click sound of buttons whose handlers play none of their own.
  std::uint64_t CueRequests() const { return _cueRequests; }
  void StopAudio(AudioType audioType);

  // The first idle source of the pool, or a new one added to the pool.
  engine::AudioSource& GetAvailableSource();
  const std::vector<engine::Ref<engine::AudioSource>>& AudioSources() const { return _audioSources; }

  void Awake() override;
  void OnDestroy() override;

 private:
  const AudioItem* FindItem(AudioType type) const;

  std::vector<engine::Ref<engine::AudioSource>> _audioSources;
  std::uint64_t _cueRequests = 0;
};

}  // namespace Orvanta
