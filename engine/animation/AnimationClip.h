#pragma once
#include <string>
#include <vector>

#include "engine/animation/AnimationTrack.h"

namespace engine {

class JsonReader;

enum class EWrapMode { Once, Loop };

// Keyframed tracks on an object and its children, played once (holding the last pose) or looped.
class AnimationClip {
 public:
  std::string name;
  float length = 0.0f;  // seconds
  EWrapMode wrapMode = EWrapMode::Once;
  std::vector<AnimationTrack> tracks;

  // Clip time for a playing time: clamped to the length, or wrapped when looping.
  float LocalTime(float time) const;

  // {"name", "length" (optional: the last key's time), "wrap": "once" | "loop" (optional: once),
  //  "tracks": [{"path" (optional), "property", "name" (blend shapes and material values),
  //              "keys": [[time, value], ...]}]}
  // with a value of 3 numbers for transforms, a number for blend shapes and material floats,
  // 3 or 4 numbers for colours, true or false for the active flag.
  // Throws ContentError naming the file and the field.
  static AnimationClip FromJson(const JsonReader& reader);
};

}  // namespace engine
