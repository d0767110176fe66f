#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/resources/JsonReader.h"

namespace engine {

namespace {

std::string PropertyNames() {
  std::string names;
  for (const AnimatedPropertyInfo& info : ANIMATED_PROPERTIES) {
    if (!names.empty()) names += ", ";
    names += info.contentName;
  }
  return names;
}

EAnimatedProperty ReadProperty(const JsonReader& track) {
  const std::string text = track.String("property");
  for (const AnimatedPropertyInfo& info : ANIMATED_PROPERTIES)
    if (info.contentName == text) return info.property;
  track.Fail("property", "unknown property '" + text + "' (expected one of " + PropertyNames() + ")");
}

Vec4 ReadValue(const JsonReader& key, const nlohmann::json& value, const AnimatedPropertyInfo& info) {
  if (info.property == EAnimatedProperty::Active) {
    if (!value.is_boolean()) key.Fail("expected [time, true or false]");
    return Vec4(value.get<bool>() ? 1.0f : 0.0f, 0.0f, 0.0f, 0.0f);
  }
  if (info.components == 1) {
    if (!value.is_number()) key.Fail("expected [time, number]");
    return Vec4(value.get<float>(), 0.0f, 0.0f, 0.0f);
  }
  const bool colour = info.property == EAnimatedProperty::MaterialColor;
  const std::string expected =
      colour ? "expected [time, [r, g, b]] or [time, [r, g, b, a]]" : "expected [time, [x, y, z]]";
  const bool sized = value.is_array() && (value.size() == 3 || (colour && value.size() == 4));
  if (!sized || !std::all_of(value.begin(), value.end(), [](const nlohmann::json& n) { return n.is_number(); }))
    key.Fail(expected);
  return Vec4(value[0].get<float>(), value[1].get<float>(), value[2].get<float>(),
              value.size() == 4 ? value[3].get<float>() : (colour ? 1.0f : 0.0f));
}

AnimationTrack ReadTrack(const JsonReader& track) {
  AnimationTrack out;
  out.path = track.OptionalString("path", "");
  out.property = ReadProperty(track);
  const AnimatedPropertyInfo& info = AnimatedPropertyInfo::Of(out.property);
  if (info.named) out.name = track.String("name");

  const std::vector<JsonReader> keys = track.Array("keys");
  if (keys.empty()) track.Fail("keys", "a track needs at least one key");
  for (const JsonReader& key : keys) {
    const nlohmann::json& pair = key.Json();
    if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number()) key.Fail("expected [time, value]");
    const float time = pair[0].get<float>();
    if (!out.keys.empty() && time < out.keys.back().time) key.Fail("keys must be in time order");
    out.keys.push_back({time, ReadValue(key, pair[1], info)});
  }
  return out;
}

}  // namespace

float AnimationClip::LocalTime(float time) const {
  if (length <= 0.0f) return 0.0f;
  if (wrapMode == EWrapMode::Loop) return Repeat(time, length);
  return std::clamp(time, 0.0f, length);
}

AnimationClip AnimationClip::FromJson(const nlohmann::json& json, const std::string& file) {
  return FromJson(JsonReader(json, file));
}

AnimationClip AnimationClip::FromJson(const JsonReader& reader) {
  AnimationClip clip;
  clip.name = reader.String("name");
  const std::string wrap = reader.OptionalString("wrap", "once");
  if (wrap == "loop") clip.wrapMode = EWrapMode::Loop;
  else if (wrap != "once") reader.Fail("wrap", "unknown wrap mode '" + wrap + "' (expected once or loop)");

  for (const JsonReader& track : reader.Array("tracks")) clip.tracks.push_back(ReadTrack(track));

  float lastKey = 0.0f;
  for (const AnimationTrack& track : clip.tracks) lastKey = std::max(lastKey, track.keys.back().time);
  clip.length = reader.OptionalFloat("length", lastKey);
  if (clip.length < 0.0f) reader.Fail("length", "must not be negative");
  return clip;
}

}  // namespace engine
