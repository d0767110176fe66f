#include "content/sounds/CueLibrary.h"

#include <utility>
#include <vector>

#include "engine/audio/ClipWarmUp.h"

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

engine::AudioClipPtr CueLibrary::Synthesize(Orvanta::AudioType type) { return Describe(type).Get(); }

engine::AudioClipAsset CueLibrary::Describe(Orvanta::AudioType type) {
  engine::JsonReader description = engine::Resources::Read(CuePath(type));
  engine::SoundSynth::Check(description);
  return engine::AudioClipAsset::Deferred([description = std::move(description), name = Orvanta::ToString(type)] {
    return engine::SoundSynth::Synthesize(description, name);
  });
}

Orvanta::AudioManager& CueLibrary::BuildSoundPlayer(engine::World& world, engine::SceneObject* parent) {
  // Every description is checked first, so that a bad one stops start-up before anything is built;
  // the samples are made after the first frame, or when a cue is first played if that comes sooner.
  std::vector<engine::AudioClipAsset> clips;
  clips.reserve(Orvanta::ALL_AUDIO_TYPES.size());
  for (const Orvanta::AudioType type : Orvanta::ALL_AUDIO_TYPES) clips.push_back(Describe(type));

  engine::SceneObject& player = world.CreateObject("AudioManager", parent);
  for (size_t i = 0; i < clips.size(); ++i) {
    const Orvanta::AudioType type = Orvanta::ALL_AUDIO_TYPES[i];
    Orvanta::AudioItem& item = world.CreateObject(Orvanta::ToString(type), &player).AddComponent<Orvanta::AudioItem>();
    item.AudioType = type;
    item.AudioClip = clips[i];
  }
  world.Service<engine::ClipWarmUp>().Queue(std::move(clips));
  return player.AddComponent<Orvanta::AudioManager>();
}

}  // namespace content
