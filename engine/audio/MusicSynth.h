#pragma once
#include <memory>
#include <string>

#include "engine/audio/Song.h"
#include "engine/resources/JsonReader.h"

namespace engine {

// Reads a song from its JSON description (the format is described in assets/sounds/README.md).
// A description that does not fit throws ContentError naming the file and the field, for example
// "sounds/music/Hospital.json: field 'tracks[2].steps[5]': expected a note such as C4, F#3 or Bb2".
class MusicSynth {
 public:
  static std::shared_ptr<const Song> Read(const JsonReader& description, const std::string& name);
  // A note name ("A4", "F#3", "Bb2") as a frequency in Hz; none for anything else.
  static double NoteFrequency(const std::string& note);
};

}  // namespace engine
