#pragma once
#include <string>

#include "game/feedback/MusicPlayer.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace content {

// The scenes' music, each read from sounds/music/<name>.json under the asset root: "Hospital" and
// "Operating". A missing file or a song that does not fit throws engine::ContentError naming the
// file and the field, which stops start-up. Only the notes are read here; the samples are made
// while the music plays.
class MusicLibrary {
 public:
  static constexpr const char* MUSIC_FOLDER = "sounds/music";

  static std::string SongPath(Orvanta::EMusic music);  // "sounds/music/Hospital.json"
  // An object "MusicPlayer" with the player and the scene sounds that switch its music.
  static Orvanta::MusicPlayer& BuildMusicPlayer(engine::World& world, engine::SceneObject* parent = nullptr);
};

}  // namespace content
