/*
 * Keeps the music asked for apart from the music playing. Play and the sound switch both go
 * through Apply, which compares the two, retires the current voice and starts the new song.
 * Retired voices wait in fading_ until Update finds them finished.
 */
#include "game/feedback/MusicPlayer.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/MusicStream.h"
#include "engine/core/World.h"
#include "game/feedback/AudioManager.h"

namespace Orvanta {

namespace {

// Without a sound player, sound counts as off.
bool SoundIsOn() {
  const AudioManager* audio = AudioManager::Instance.Get();
  return audio && audio->IsAudioOn();
}

}  // namespace

engine::AudioMixer& MusicPlayer::Mixer() const { return GetWorld().Service<engine::AudioSystem>().mixer; }

void MusicPlayer::Awake() {
  if (Instance && Instance.Get() != this) {
    GetWorld().Destroy(*this);
    return;
  }
  Instance = this;
}

void MusicPlayer::OnDestroy() {
  engine::AudioMixer& mixer = Mixer();
  mixer.DestroyVoice(voice_);
  for (const engine::AudioVoiceHandle voice : fading_) mixer.DestroyVoice(voice);
  fading_.clear();
  if (Instance.Get() == this) Instance.Reset();
}

void MusicPlayer::Play(EMusic music) {
  wanted_ = music;
  Apply();
}

void MusicPlayer::OnSoundSwitched() { Apply(); }

void MusicPlayer::Apply() {
  const EMusic target = SoundIsOn() ? wanted_ : EMusic::None;
  // Asking again for the music already playing returns here, so the loop isn't restarted.
  if (target == playing_) return;
  FadeOutCurrent();
  playing_ = target;
  const auto song = songs.find(target);
  if (target == EMusic::None || song == songs.end() || !song->second) return;
  engine::AudioMixer& mixer = Mixer();
  stream_ = std::make_shared<engine::MusicStream>(song->second);
  voice_ = mixer.CreateVoice();
  mixer.SetStream(voice_, stream_);
  mixer.SetVolume(voice_, MUSIC_VOLUME);
  mixer.Play(voice_);
}

void MusicPlayer::FadeOutCurrent() {
  // Apply reaches this with sound already off, so voices still fading from an earlier change are
  // cut as well.
  if (!SoundIsOn()) {  // the sound switch silences at once
    for (const engine::AudioVoiceHandle voice : fading_) Mixer().DestroyVoice(voice);
    fading_.clear();
    Mixer().DestroyVoice(voice_);
  } else if (stream_) {
    stream_->FadeOut(CROSSFADE_SECONDS);
    // The voice must outlive its fade, so it is handed to fading_ before voice_ is cleared for the
    // next song.
    fading_.push_back(voice_);
  }
  voice_ = {};
  stream_.reset();
}

void MusicPlayer::Update() {
  engine::AudioMixer& mixer = Mixer();
  std::erase_if(fading_, [&](engine::AudioVoiceHandle voice) {
    if (mixer.IsPlaying(voice)) return false;
    mixer.DestroyVoice(voice);
    return true;
  });
}

}  // namespace Orvanta
