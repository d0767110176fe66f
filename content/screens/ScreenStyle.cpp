/*
 * Answers the look-ups a screen makes for colours, styles and sprites. The constructor reads the
 * style and icon files and fills name-to-value maps; later calls search those maps. Colours and
 * styles are handed out as stored, whereas sprites are drawn on first request and then shared
 * through caches, which is why the sprite methods are not const.
 */
#include "content/screens/ScreenStyle.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/resources/Resources.h"

namespace content {

using namespace engine;

namespace {

// Rounded corners are drawn at twice the canvas resolution so they stay crisp on large screens.
constexpr float SHAPE_PIXELS_PER_UNIT = 2.0f;
constexpr int CIRCLE_PIXELS = 256;
constexpr size_t MAX_STYLE_DEPTH = 8;

}  // namespace

ScreenStyle::ScreenStyle(World& /*world*/) : file_(Resources::Read("Screens/style")) {
  for (const auto& [name, value] : file_.Object("palette").Members()) {
    if (!value.IsString()) value.Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
    palette_.emplace(name, value.AsColor());
  }
  for (const auto& [name, description] : Resources::Read("ui/icons").Members())
    icons_.insert_or_assign(name, description);
  // Loaded after the common icons and with insert_or_assign, so a description here replaces a
  // common one of the same name.
  if (file_.Has("icons"))
    for (const auto& [name, description] : file_.Object("icons").Members()) icons_.insert_or_assign(name, description);
  for (const auto& [name, value] : file_.Object("styles").Members()) {
    if (!value.IsObject()) value.Fail("expected an object");
    styles_.emplace(name, value);
  }
}

Color ScreenStyle::ReadColor(const JsonReader& reader, const std::string& field) const {
  const JsonReader value = reader.Value(field);
  // Only a string without a leading "#" is looked up in the palette; number arrays go straight to
  // AsColor.
  if (!value.IsString() || value.AsString().starts_with("#")) return value.AsColor();
  const auto found = palette_.find(value.AsString());
  if (found == palette_.end()) value.Fail("expected \"#rrggbb(aa)\" or a colour of the palette");
  return found->second;
}

std::vector<JsonReader> ScreenStyle::StylesOf(const JsonReader& node) const {
  std::vector<JsonReader> chain;
  std::set<std::string> seen;
  const JsonReader* at = &node;
  while (at->Has("style")) {
    const std::string name = at->String("style");
    const auto it = styles_.find(name);
    if (it == styles_.end()) at->Fail("style", "unknown style '" + name + "'");
    // The depth limit also stops a chain without repeats: a ninth style fails with the same loop
    // message.
    if (!seen.insert(name).second || chain.size() >= MAX_STYLE_DEPTH)
      at->Fail("style", "styles lead back to '" + name + "' in a loop");
    chain.push_back(it->second);
    // Pushing may move the vector's elements, so the pointer is taken afresh after each push.
    at = &chain.back();
  }
  return chain;
}

std::vector<std::string> ScreenStyle::StyleNames() const {
  std::vector<std::string> names;
  for (const auto& [name, style] : styles_) names.push_back(name);
  return names;
}

std::shared_ptr<Sprite> ScreenStyle::ReadSprite(const JsonReader& reader, const std::string& field) {
  const std::string name = reader.String(field);
  if (!icons_.contains(name)) reader.Fail(field, "unknown sprite '" + name + "'");
  return Icon(name);
}

std::shared_ptr<Sprite> ScreenStyle::Icon(const std::string& name) {
  return sprites_.GetOrBuild(name, [this](const std::string& n) -> const JsonReader* {
    auto it = icons_.find(n);
    return it == icons_.end() ? nullptr : &it->second;
  });
}

std::shared_ptr<Sprite> ScreenStyle::RoundedRect(float radius) {
  // Radii are cached by whole unit, so 11.6 and 12.4 share key 12; negative ones become 0.
  const int key = std::max(0, static_cast<int>(std::lround(radius)));
  if (const auto it = rounded_.find(key); it != rounded_.end()) return it->second;
  const float pixels = static_cast<float>(key) * SHAPE_PIXELS_PER_UNIT;
  // For key 12, pixels is 24 and the size 52, leaving 4 pixels between the corners. The sprite is
  // copied so that setting pixelsPerUnit leaves the library's own one unchanged.
  auto sprite = std::make_shared<Sprite>(*sprites_.RoundedRect(pixels, Vec2(2.0f * pixels + 4.0f)));
  sprite->pixelsPerUnit = SHAPE_PIXELS_PER_UNIT;
  rounded_[key] = sprite;
  return sprite;
}

std::shared_ptr<Sprite> ScreenStyle::Circle() { return sprites_.Circle(static_cast<float>(CIRCLE_PIXELS)); }

}  // namespace content
