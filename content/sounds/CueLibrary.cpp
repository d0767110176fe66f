#include "content/sounds/CueLibrary.h"

#include <vector>

#include "engine/audio/SoundSynth.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "game/feedback/AudioItem.h"
#include "game/feedback/AudioManager.h"

namespace content {

std::string CueLibrary::CuePath(Orvanta::AudioType type) {
  return std::string(CUE_FOLDER) + "/" + Orvanta::ToString(type) + ".json";
}

engine::AudioClipPtr CueLibrary::Synthesize(Orvanta::AudioType type) {
  return engine::SoundSynth::Synthesize(engine::Resources::Read(CuePath(type)), Orvanta::ToString(type));
}

Orvanta::AudioManager& CueLibrary::BuildSoundPlayer(engine::World& world, engine::SceneObject* parent) {
  // Every cue first, so that a bad one stops start-up before anything is built.
  std::vector<engine::AudioClipPtr> clips;
  clips.reserve(Orvanta::ALL_AUDIO_TYPES.size());
  for (const Orvanta::AudioType type : Orvanta::ALL_AUDIO_TYPES) clips.push_back(Synthesize(type));

  engine::SceneObject& player = world.CreateObject("AudioManager", parent);
  for (size_t i = 0; i < clips.size(); ++i) {
    const Orvanta::AudioType type = Orvanta::ALL_AUDIO_TYPES[i];
    Orvanta::AudioItem& item = world.CreateObject(Orvanta::ToString(type), &player).AddComponent<Orvanta::AudioItem>();
    item.AudioType = type;
    item.AudioClip = clips[i];
  }
  return player.AddComponent<Orvanta::AudioManager>();
}

}  // namespace content
