/*
 * Reads clips from JSON and maps playing time to clip time. ReadTrack checks keys while reading,
 * so a finished clip has at least one key per track, in time order; the length calculation and the
 * sampling rely on that.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/resources/JsonReader.h"

namespace engine {

namespace {

constexpr Named<EWrapMode> WRAP_MODES[] = {{"once", EWrapMode::Once}, {"loop", EWrapMode::Loop}};

// The names come from the property table, so a new row there is accepted here too.
EAnimatedProperty ReadProperty(const JsonReader& track) {
  std::vector<Named<EAnimatedProperty>> table;
  for (const AnimatedPropertyInfo& info : ANIMATED_PROPERTIES) table.push_back({info.contentName, info.property});
  return track.OneOf("property", table);
}

Vec4 ReadValue(const JsonReader& value, const AnimatedPropertyInfo& info) {
  // Active also has one component, so it must be handled before the number case; true becomes (1,
  // 0, 0, 0).
  if (info.property == EAnimatedProperty::Active) return Vec4(value.AsBool() ? 1.0f : 0.0f, 0.0f, 0.0f, 0.0f);
  if (info.components == 1) return Vec4(value.AsFloat(), 0.0f, 0.0f, 0.0f);
  if (info.property == EAnimatedProperty::MaterialColor) return value.AsColor();
  return Vec4(value.AsVec3(), 0.0f);
}

AnimationTrack ReadTrack(const JsonReader& track) {
  AnimationTrack out;
  out.path = track.OptionalString("path", "");
  out.property = ReadProperty(track);
  const AnimatedPropertyInfo& info = AnimatedPropertyInfo::Of(out.property);
  if (info.named) out.name = track.String("name");

  const std::vector<JsonReader> keys = track.Array("keys");
  if (keys.empty()) track.Fail("keys", "expected at least one key");
  for (const JsonReader& key : keys) {
    // A key that is not an array becomes an empty pair, so it fails the size check with the same
    // message.
    const std::vector<JsonReader> pair = key.IsArray() ? key.AsArray() : std::vector<JsonReader>{};
    if (pair.size() != 2) key.Fail("expected [time, value]");
    const float time = pair[0].AsFloat();
    // Equal times are allowed and make a sudden jump between two values.
    if (!out.keys.empty() && time < out.keys.back().time) key.Fail("expected keys in time order");
    out.keys.push_back({time, ReadValue(pair[1], info)});
  }
  return out;
}

}  // namespace

// With length 2, time 5 gives 1 when looping and 2 when played once. A zero length returns early,
// so nothing wraps by zero.
float AnimationClip::LocalTime(float time) const {
  if (length <= 0.0f) return 0.0f;
  if (wrapMode == EWrapMode::Loop) return Repeat(time, length);
  return std::clamp(time, 0.0f, length);
}

AnimationClip AnimationClip::FromJson(const JsonReader& reader) {
  AnimationClip clip;
  clip.name = reader.String("name");
  clip.wrapMode = reader.OptionalOneOf("wrap", WRAP_MODES, EWrapMode::Once);

  for (const JsonReader& track : reader.Array("tracks")) clip.tracks.push_back(ReadTrack(track));

  float lastKey = 0.0f;
  for (const AnimationTrack& track : clip.tracks) lastKey = std::max(lastKey, track.keys.back().time);
  // A given length may differ from the last key: a shorter one cuts off later keys, a longer one
  // holds the last values.
  clip.length = static_cast<float>(reader.OptionalNumberIn("length", lastKey, 0.0, JsonReader::NO_LIMIT));
  return clip;
}

}  // namespace engine
