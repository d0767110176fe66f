/*
 * Compares the sound player's request count before and after a click: 5 and still 5 plays the
 * ordinary cue, 5 then 6 means a handler asked for its own.
 */
#include "game/feedback/ButtonClickSound.h"

#include "game/feedback/AudioManager.h"

namespace Orvanta {

ButtonClickSound& ButtonClickSound::Instance() {
  static ButtonClickSound instance;
  return instance;
}

std::uint64_t ButtonClickSound::BeforeClick() {
  const AudioManager* audio = AudioManager::Instance.Get();
  return audio ? audio->CueRequests() : 0;
}

void ButtonClickSound::AfterClick(std::uint64_t mark) {
  AudioManager* audio = AudioManager::Instance.Get();
  if (audio && audio->CueRequests() == mark) audio->PlayAudio(AudioType::SkipButton, false);
}

}  // namespace Orvanta
