#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "engine/resources/JsonReader.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteLibrary.h"

namespace content {

// The look shared by every screen, from assets/screens/style.json, read once per world:
//   "palette": name → colour, so screens say "mint" rather than repeating numbers;
//   "icons":   sprite descriptions of the screens' own, beside those of assets/ui/icons.json;
//   "styles":  name → a set of node fields that a node picks with "style" and overrides at will;
//              a style may itself start from another ("style": "button").
// A colour is "#rgb", "#rgba", "#rrggbb", "#rrggbbaa", a palette name, or [r, g, b(, a)] in 0..1.
class ScreenStyle : public engine::Subsystem {
 public:
  explicit ScreenStyle(engine::World& world);

  engine::Color ReadColor(const engine::JsonReader& reader, const std::string& field) const;
  // The styles a node draws on, nearest first; unknown names and loops fail naming the field.
  std::vector<engine::JsonReader> StylesOf(const engine::JsonReader& node) const;
  bool HasStyle(const std::string& name) const { return styles_.contains(name); }
  std::vector<std::string> StyleNames() const;

  // A named sprite; an unknown name fails naming the field.
  std::shared_ptr<engine::Sprite> ReadSprite(const engine::JsonReader& reader, const std::string& field);
  bool HasSprite(const std::string& name) const { return icons_.contains(name); }
  // White shapes for images to tint: a rounded rectangle (corner radius in canvas units, sliced so
  // it keeps its corners at any size) and a circle.
  std::shared_ptr<engine::Sprite> RoundedRect(float radius);
  std::shared_ptr<engine::Sprite> Circle();

 private:
  engine::JsonReader file_;
  std::map<std::string, engine::Color> palette_;
  std::map<std::string, engine::JsonReader> styles_;
  std::shared_ptr<engine::Sprite> Icon(const std::string& name);

  std::map<std::string, engine::JsonReader> icons_;  // descriptions, drawn the first time a screen asks
  engine::SpriteLibrary sprites_;
  std::map<int, std::shared_ptr<engine::Sprite>> rounded_;
};

}  // namespace content
