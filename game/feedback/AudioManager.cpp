/*
 * Plays cues by finding the item for a type and handing its clip to an idle or new source. The
 * sound switch lives in the settings store and is read at each request, so no copy of it can go
 * stale. The first manager to wake becomes the shared instance and hooks the click sound into the
 * buttons; the music player is told whenever the switch is set.
 */
#include "game/feedback/AudioManager.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "game/feedback/AudioItem.h"
#include "game/feedback/ButtonClickSound.h"
#include "game/feedback/HapticManager.h"
#include "game/feedback/MusicPlayer.h"
#include "game/vocabulary/Constants.h"

namespace Orvanta {

void AudioManager::Awake() {
  _audioSources.clear();
  AudioItems.clear();
  for (AudioItem* item : gameObject.GetComponentsInChildren<AudioItem>()) AudioItems.emplace_back(item);
  HapticManager::ApplyStoredSwitch();
  // A second manager destroys itself and leaves the first in charge.
  if (Instance && Instance.Get() != this) {
    GetWorld().Destroy(*this);
    return;
  }
  Instance = this;
  engine::Button::clickFeedback = &ButtonClickSound::Instance();
}

void AudioManager::OnDestroy() {
  // A duplicate on its way out must not clear the instance or the button hook of the manager in
  // use.
  if (Instance.Get() != this) return;
  Instance.Reset();
  engine::Button::clickFeedback = nullptr;
}

bool AudioManager::IsAudioOn() const {
  return engine::SettingsStore::Instance().GetInt(Constants::AUDIO_STATE_KEY, 1) == 1;
}

void AudioManager::SetAudioOn(bool on) {
  if (!on)
    for (const auto& source : _audioSources)
      if (source) source->Stop();
  // Stored before the music player is told, because it reads the switch back through IsAudioOn.
  engine::SettingsStore::Instance().SetInt(Constants::AUDIO_STATE_KEY, on ? 1 : 0);
  if (MusicPlayer* music = MusicPlayer::Instance.Get()) music->OnSoundSwitched();
}

void AudioManager::PlayAudio(AudioType audioType, bool loop) { PlayAudio(audioType, loop, 0.0f); }

void AudioManager::PlayAudio(AudioType audioType, bool loop, float time) {
  // Counted before any early return, so the click sound sees that a handler asked for a cue even
  // when sound is off or the clip is missing.
  ++_cueRequests;
  if (!IsAudioOn()) return;
  const AudioItem* item = FindItem(audioType);
  // Looked up before a source is taken, so that a cue without a clip never grows the pool.
  if (!item || !item->AudioClip) return;
  const double length = item->AudioClip->Length();
  // With a 2-second clip, time 0.25 starts at 0.5 s; values outside 0 to 1 are clamped. At time 1
  // a loop begins again from 0, while a single play is skipped.
  double start = length * std::clamp(static_cast<double>(time), 0.0, 1.0);
  if (start >= length) {
    if (!loop) return;  // started at its very end: nothing left to hear
    start = 0.0;
  }
  engine::AudioSource& source = GetAvailableSource();
  // A reused source still carries its last cue's settings, so clip, loop, volume and position are
  // all set before playing.
  source.clip = item->AudioClip;
  source.loop = loop;
  source.volume = item->Volume;
  source.SetTime(start);
  source.Play();
}

// Sources are matched by clip, not by cue, so two cues sharing one clip count as the same here and
// in StopAudio.
bool AudioManager::IsAudioPlaying(AudioType type) const {
  const AudioItem* item = FindItem(type);
  if (!item || !item->AudioClip) return false;
  return std::any_of(_audioSources.begin(), _audioSources.end(), [&](const engine::Ref<engine::AudioSource>& source) {
    return source && source->clip == item->AudioClip && source->IsPlaying();
  });
}

void AudioManager::StopAudio(AudioType audioType) {
  const AudioItem* item = FindItem(audioType);
  if (!item || !item->AudioClip) return;
  for (const auto& source : _audioSources)
    if (source && source->clip == item->AudioClip) source->Stop();
}

engine::AudioSource& AudioManager::GetAvailableSource() {
  // Sources that no longer exist are dropped first, since the loop below dereferences each entry
  // unchecked.
  std::erase_if(_audioSources, [](const engine::Ref<engine::AudioSource>& source) { return !source; });
  for (const auto& source : _audioSources)
    if (!source->IsPlaying()) return *source;
  engine::AudioSource& added = gameObject.AddComponent<engine::AudioSource>();
  _audioSources.emplace_back(added);
  return added;
}

// When two items answer for the same cue, the first one in the list wins.
const AudioItem* AudioManager::FindItem(AudioType type) const {
  for (const auto& item : AudioItems)
    if (item && item->AudioType == type) return item.Get();
  return nullptr;
}

}  // namespace Orvanta
