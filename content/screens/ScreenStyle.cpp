#include "content/screens/ScreenStyle.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <set>

#include "engine/resources/Resources.h"

namespace content {

using namespace engine;

namespace {

// Rounded corners are drawn at twice the canvas resolution so they stay crisp on large screens.
constexpr float SHAPE_PIXELS_PER_UNIT = 2.0f;
constexpr int CIRCLE_PIXELS = 256;
constexpr size_t MAX_STYLE_DEPTH = 8;

bool ParseHex(const std::string& text, Color& out) {
  if (text.empty() || text[0] != '#') return false;
  const std::string digits = text.substr(1);
  if (!std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isxdigit(c) != 0; })) return false;
  const size_t n = digits.size();
  if (n != 3 && n != 4 && n != 6 && n != 8) return false;
  const size_t width = n <= 4 ? 1 : 2;
  float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  for (size_t i = 0; i < n / width; ++i) {
    const int value = std::stoi(digits.substr(i * width, width), nullptr, 16);
    channels[i] = width == 1 ? static_cast<float>(value * 17) / 255.0f : static_cast<float>(value) / 255.0f;
  }
  out = Color(channels[0], channels[1], channels[2], channels[3]);
  return true;
}

}  // namespace

ScreenStyle::ScreenStyle(World& /*world*/) : file_(Resources::LoadJson("Screens/style"), FILE) {
  for (const auto& [name, value] : file_.Object("palette").Json().items()) {
    Color c;
    if (!value.is_string() || !ParseHex(value.get<std::string>(), c))
      file_.Object("palette").Fail(name, "expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
    palette_[name] = c;
  }
  const nlohmann::json gameIcons = Resources::LoadJson("ui/icons");
  for (const auto& [name, description] : gameIcons.items()) icons_[name] = description;
  if (file_.Has("icons"))
    for (const auto& [name, description] : file_.Object("icons").Json().items()) icons_[name] = description;
  const JsonReader styles = file_.Object("styles");
  for (const auto& [name, value] : styles.Json().items()) styles_.emplace(name, styles.Object(name));
}

Color ScreenStyle::ReadColor(const JsonReader& reader, const std::string& field) const {
  const nlohmann::json& json = reader.Json();
  const auto it = json.find(field);
  if (it == json.end() || !it->is_string()) return reader.Color(field);
  const std::string text = it->get<std::string>();
  Color c;
  if (ParseHex(text, c)) return c;
  if (const auto found = palette_.find(text); found != palette_.end()) return found->second;
  reader.Fail(field, "'" + text + "' is neither \"#rrggbb(aa)\" nor a colour of the palette");
}

std::vector<JsonReader> ScreenStyle::StylesOf(const JsonReader& node) const {
  std::vector<JsonReader> chain;
  std::set<std::string> seen;
  const JsonReader* at = &node;
  while (at->Has("style")) {
    const std::string name = at->String("style");
    const auto it = styles_.find(name);
    if (it == styles_.end()) at->Fail("style", "unknown style '" + name + "'");
    if (!seen.insert(name).second || chain.size() >= MAX_STYLE_DEPTH)
      at->Fail("style", "styles lead back to '" + name + "' in a loop");
    chain.push_back(it->second);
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
  return sprites_.GetOrBuild(name, [this](const std::string& n) -> const nlohmann::json* {
    auto it = icons_.find(n);
    return it == icons_.end() ? nullptr : &it->second;
  });
}

std::shared_ptr<Sprite> ScreenStyle::RoundedRect(float radius) {
  const int key = std::max(0, static_cast<int>(std::lround(radius)));
  if (const auto it = rounded_.find(key); it != rounded_.end()) return it->second;
  const float pixels = static_cast<float>(key) * SHAPE_PIXELS_PER_UNIT;
  auto sprite = std::make_shared<Sprite>(*sprites_.RoundedRect(pixels, Vec2(2.0f * pixels + 4.0f)));
  sprite->pixelsPerUnit = SHAPE_PIXELS_PER_UNIT;
  rounded_[key] = sprite;
  return sprite;
}

std::shared_ptr<Sprite> ScreenStyle::Circle() { return sprites_.Circle(static_cast<float>(CIRCLE_PIXELS)); }

}  // namespace content
