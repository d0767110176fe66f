/*
 * Builds the music player from one table of songs, which supplies both the file names and the keys
 * under which the songs are stored.
 */
#include "content/sounds/MusicLibrary.h"

#include <utility>

#include "content/sounds/SceneSounds.h"
#include "engine/audio/MusicSynth.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"

namespace content {

namespace {

constexpr std::pair<Orvanta::EMusic, const char*> SONG_NAMES[] = {
    {Orvanta::EMusic::Hospital, "Hospital"},
    {Orvanta::EMusic::Operating, "Operating"},
};

const char* NameOf(Orvanta::EMusic music) {
  for (const auto& [value, name] : SONG_NAMES)
    if (value == music) return name;
  // A value outside the table yields the path "sounds/music/None.json" rather than an error here.
  return "None";
}

}  // namespace

std::string MusicLibrary::SongPath(Orvanta::EMusic music) {
  return std::string(MUSIC_FOLDER) + "/" + NameOf(music) + ".json";
}

Orvanta::MusicPlayer& MusicLibrary::BuildMusicPlayer(engine::World& world, engine::SceneObject* parent) {
  engine::SceneObject& object = world.CreateObject("MusicPlayer", parent);
  Orvanta::MusicPlayer& player = object.AddComponent<Orvanta::MusicPlayer>();
  for (const auto& [music, name] : SONG_NAMES)
    player.songs[music] = engine::MusicSynth::Read(engine::Resources::Read(SongPath(music)), name);
  // Added once every song is stored, so its event handlers cannot ask for music while the songs
  // are still being filled in.
  object.AddComponent<SceneSounds>();
  return player;
}

}  // namespace content
