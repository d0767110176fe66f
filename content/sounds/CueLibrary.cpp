#include "content/sounds/CueLibrary.h"

#include <stdexcept>
#include <vector>

#include "engine/audio/SoundSynth.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/resources/ContentError.h"
#include "engine/resources/Resources.h"
#include "game/feedback/AudioItem.h"
#include "game/feedback/AudioManager.h"

namespace content {

namespace {
// The synthesizer's errors read "<field path>: <problem>", or "sound description: <problem>" for
// the whole description.
engine::ContentError AsContentError(const std::string& file, const std::string& what) {
  const size_t colon = what.find(": ");
  if (colon == std::string::npos) return engine::ContentError(file, "", what);
  const std::string field = what.substr(0, colon);
  return engine::ContentError(file, field == "sound description" ? "" : field, what.substr(colon + 2));
}
}  // namespace

std::string CueLibrary::CuePath(Orvanta::AudioType type) {
  return std::string(CUE_FOLDER) + "/" + Orvanta::ToString(type) + ".json";
}

engine::AudioClipPtr CueLibrary::Synthesize(Orvanta::AudioType type) {
  const std::string path = CuePath(type);
  const nlohmann::json description = engine::Resources::LoadJson(path);
  try {
    return engine::SoundSynth::Synthesize(description, Orvanta::ToString(type));
  } catch (const std::runtime_error& e) {
    throw AsContentError(path, e.what());
  }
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
