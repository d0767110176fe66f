/*
 * Turns level and money events into sounds. While enabled, the component listens to four static
 * events: two switch the music, and two play a cue. If no audio manager or music player instance
 * exists, the request is silently dropped.
 */
#include "content/sounds/SceneSounds.h"

#include "game/feedback/AudioManager.h"
#include "game/feedback/MusicPlayer.h"
#include "game/level/LevelManager.h"
#include "game/level/MoneyController.h"

namespace content {

using Orvanta::AudioType;
using Orvanta::LevelManager;
using Orvanta::MoneyController;

namespace {

void PlayCue(AudioType type) {
  if (Orvanta::AudioManager* audio = Orvanta::AudioManager::Instance.Get()) audio->PlayAudio(type, false);
}

void PlayMusic(Orvanta::EMusic music) {
  if (Orvanta::MusicPlayer* player = Orvanta::MusicPlayer::Instance.Get()) player->Play(music);
}

}  // namespace

void SceneSounds::OnEnable() {
  // Taken before subscribing, so the first money event is compared with the current balance and
  // not with a stale one.
  coins_ = MoneyController::GetCoins();
  LevelManager::OnMetaGameLoaded.Add(this, &SceneSounds::OnMetaGameLoaded);
  LevelManager::OnLevelLoadedEvent.Add(this, &SceneSounds::OnLevelLoaded);
  LevelManager::OnOperationStart.Add(this, &SceneSounds::OnOperationStart);
  MoneyController::OnMoneyUpdated.Add(this, &SceneSounds::OnMoneyUpdated);
}

// Must mirror OnEnable pair by pair, because the events are static and are not tied to this
// component's lifetime.
void SceneSounds::OnDisable() {
  LevelManager::OnMetaGameLoaded.Remove(this, &SceneSounds::OnMetaGameLoaded);
  LevelManager::OnLevelLoadedEvent.Remove(this, &SceneSounds::OnLevelLoaded);
  LevelManager::OnOperationStart.Remove(this, &SceneSounds::OnOperationStart);
  MoneyController::OnMoneyUpdated.Remove(this, &SceneSounds::OnMoneyUpdated);
}

void SceneSounds::OnMetaGameLoaded() { PlayMusic(Orvanta::EMusic::Hospital); }

void SceneSounds::OnLevelLoaded(const Orvanta::Level&, int, bool) { PlayMusic(Orvanta::EMusic::Operating); }

void SceneSounds::OnOperationStart(Orvanta::EOperationType) { PlayCue(AudioType::Whoosh); }

void SceneSounds::OnMoneyUpdated(int money) {
  // Only a rise sounds: 50 to 80 plays the coin, 80 to 30 is silent but still becomes the new
  // baseline.
  if (money > coins_) PlayCue(AudioType::Coin);
  coins_ = money;
}

}  // namespace content
