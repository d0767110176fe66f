#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/resources/JsonReader.h"
#include "engine/ui/Sprite.h"

namespace engine {

class VectorCanvas;

// Sprites drawn from vector descriptions at start-up, so no image files ship with the game.
//
// A description is {"size": 128 or [w, h], "border": [l, b, r, t] (optional), "shapes": [...]}.
// Coordinates run 0..1 across the width, origin at the bottom-left, y up; angles are degrees
// counter-clockwise. Shapes, each with "fill" and/or "stroke": {"width", "color"}:
//   circle {center, radius}, ellipse {center, radii, rotation}, rect {center, size, radius, rotation},
//   star {center, points, outer, inner, rotation}, polygon {points, rule}, polyline {points},
//   path {d: "M x y L x y Q cx cy x y C c1x c1y c2x c2y x y Z" (lower case: relative), rule},
//   arc {center, radius, from, to} (filled: a pie slice).
// A colour is "#rgb", "#rrggbb", "#rrggbbaa" or [r, g, b, a] in 0..1; a fill may instead be a
// gradient {"type": "linear", from, to} or {"type": "radial", center, radius}, with "colors"
// (evenly spaced) or "stops" [[position, colour], ...]. Any shape takes "blend": "erase" to cut.
// Entries that act on what has been drawn before them in the same list:
//   shadow {offset, blur, color}, outline {width, color}.
// group {shapes, opacity, translate, scale, rotate, pivot, repeat: {count, rotate, translate}} draws
// into a layer of its own; icon {name, ...same transform} draws another description that way.
// A description that does not fit raises ContentError naming its file and the field, e.g.
// "ui/icons.json: field 'Coin.shapes[2].radius': missing".
class SpriteLibrary {
 public:
  SpriteLibrary();
  ~SpriteLibrary();

  // name → description; a name loaded again is rebuilt.
  void LoadFolder(const JsonReader& descriptions);
  std::shared_ptr<Sprite> Build(const std::string& name, const JsonReader& description);

  // The sprite of `name`, built on first use from the description `find` gives for it, after the
  // icons it draws; null when `find` has no description of that name.
  using DescriptionFinder = std::function<const JsonReader*(const std::string& name)>;
  std::shared_ptr<Sprite> GetOrBuild(const std::string& name, const DescriptionFinder& find);

  bool Has(const std::string& name) const { return sprites.contains(name); }
  std::shared_ptr<Sprite> Get(const std::string& name) const;  // throws for an unknown name
  std::vector<std::string> Names() const;

  // White shapes, so that an image's colour tints them; 9-sliced to keep their ends round.
  std::shared_ptr<Sprite> RoundedRect(float radius, Vec2 size, Color color = Color(1.0f));
  std::shared_ptr<Sprite> Circle(float diameter, Color color = Color(1.0f));
  std::shared_ptr<Sprite> OutlineRing(float diameter, float thickness, Color color = Color(1.0f));

 private:
  std::map<std::string, std::shared_ptr<Sprite>> sprites;
  std::map<std::string, JsonReader> descriptions;  // kept so icons can draw one another
  std::shared_ptr<Sprite> BuildStored(const std::string& name);
  // The sprite of that name, drawn on first use into a texture of its own.
  std::shared_ptr<Sprite> Shape(const std::string& name, int width, int height, Color color,
                                const std::function<void(VectorCanvas&, Sprite&)>& draw);
  struct Scratch;
  std::unique_ptr<Scratch> scratch;  // drawing layers, kept from one icon to the next
};

}  // namespace engine
