#pragma once
#include <map>
#include <memory>
#include <vector>

#include "engine/audio/AudioVoiceHandle.h"
#include "engine/audio/Song.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioMixer;
class MusicStream;
}  // namespace engine

namespace Orvanta {

// The background music of each scene.
enum class EMusic { None, Hospital, Operating };

// Plays the music of the scene the player is in, one loop at a time, made as it plays. It obeys
// the sound switch: with sound off nothing plays, and switching sound on brings the wanted music
// back. A new loop fades in while the old one fades out.
class MusicPlayer : public engine::Component {
 public:
  static constexpr float MUSIC_VOLUME = 0.5f;  // under the cues
  static constexpr double CROSSFADE_SECONDS = 0.6;

  static inline engine::Ref<MusicPlayer> Instance;

  std::map<EMusic, std::shared_ptr<const engine::Song>> songs;

  void Play(EMusic music);
  EMusic Wanted() const { return wanted_; }
  EMusic Playing() const { return playing_; }  // None while sound is off
  // Called by the sound player when the sound switch changes.
  void OnSoundSwitched();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Apply();
  void FadeOutCurrent();
  engine::AudioMixer& Mixer() const;

  EMusic wanted_ = EMusic::None;
  EMusic playing_ = EMusic::None;
  engine::AudioVoiceHandle voice_;
  std::shared_ptr<engine::MusicStream> stream_;
  std::vector<engine::AudioVoiceHandle> fading_;
};

}  // namespace Orvanta
