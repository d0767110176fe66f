/*
 * Draws sprites into their own textures, from JSON descriptions or as simple parametric shapes,
 * and caches them by name. For a description, BuildStored checks size and border, then an
 * IconPainter walks the shape list with a Similarity that turns icon units into pixels. Groups and
 * nested icons recurse through DrawGroup, which borrows a scratch layer when opacity or an effect
 * must apply to the group alone. Nested icons are looked up among the stored descriptions, so
 * those must be stored before an icon that uses them is drawn. RoundedRect, Circle and OutlineRing
 * bypass the JSON and go through Shape.
 */
#include "engine/ui/SpriteLibrary.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "engine/resources/JsonReader.h"
#include "engine/ui/VectorCanvas.h"
#include "engine/ui/VectorPath.h"

namespace engine {

namespace {

// Icon units to canvas pixels: uniform scale, turn, then move.
struct Similarity {
  float scale = 1.0f;
  float rotation = 0.0f;  // degrees
  Vec2 offset{0.0f};

  // Counter-clockwise with y up: 90 degrees takes (1, 0) to (0, 1). Scale and offset are left to
  // Point.
  Vec2 Turn(Vec2 v) const {
    const float a = rotation * DEG2RAD;
    return Vec2(std::cos(a) * v.x - std::sin(a) * v.y, std::sin(a) * v.x + std::cos(a) * v.y);
  }
  Vec2 Point(Vec2 p) const { return offset + scale * Turn(p); }
  // The result applies inner first and this transform second. Because scale is uniform, scales
  // multiply and angles add. With this at scale 128 and inner at scale 0.5, offset (0.25, 0.25),
  // the result has scale 64 and offset (32, 32), so (1, 1) lands on (96, 96).
  Similarity Then(const Similarity& inner) const {
    return {scale * inner.scale, rotation + inner.rotation, Point(inner.offset)};
  }
};

struct Layer {
  // Members are initialised in declaration order and the canvas is built on the texture, so the
  // texture has to stay first.
  Texture texture;
  VectorCanvas canvas;
  Layer(int w, int h) : texture(w, h, Color(0.0f)), canvas(texture) { canvas.Clear(); }
};
using Layers = std::vector<std::unique_ptr<Layer>>;

// Draws one description into a canvas, reporting the first thing that does not fit.
class IconPainter {
 public:
  IconPainter(std::string icon, const std::map<std::string, JsonReader>& known, int width, int height, Layers& layers)
      : icon(std::move(icon)), known(known), width(width), height(height), layers(layers) {}

  void DrawShapes(VectorCanvas& canvas, const JsonReader& shapes, const Similarity& xf, size_t depth);

 private:
  std::string icon;
  // Held by reference, as the layers are, so a painter must not outlive the library that lends
  // them. BuildStored makes a new painter for each icon.
  const std::map<std::string, JsonReader>& known;
  int width, height;
  Layers& layers;                    // one per depth of nesting, kept clear between uses
  std::vector<std::string> drawing;  // icons being drawn through "icon", to catch loops

  std::vector<Vec2> Points(const JsonReader& shape, const Similarity& xf) const {
    const std::vector<JsonReader> list = shape.Array("points");
    if (list.size() < 2) shape.Fail("points", "expected a list of at least two [x, y]");
    std::vector<Vec2> points;
    for (const JsonReader& point : list) points.push_back(xf.Point(point.AsVec2()));
    return points;
  }
  VectorPaint ParsePaint(const JsonReader& paint, const Similarity& xf) const;
  Similarity LocalTransform(const JsonReader& shape) const;
  VectorPath ParsePathData(const JsonReader& shape, const Similarity& xf) const;
  void DrawShape(VectorCanvas& canvas, const JsonReader& shape, const Similarity& xf, size_t depth);
  void DrawGroup(VectorCanvas& canvas, const JsonReader& shapes, const JsonReader& group, const Similarity& xf,
                 size_t depth);
  // Returns a cleared layer of this icon's size, replacing one left by an icon of another size.
  // The vector may grow while an outer group still holds its layer by reference; that reference
  // survives because the vector stores pointers, so a resize moves the pointers and not the
  // layers.
  Layer& LayerAt(size_t depth) {
    if (layers.size() <= depth) layers.resize(depth + 1);
    if (!layers[depth] || layers[depth]->texture.width != width || layers[depth]->texture.height != height)
      layers[depth] = std::make_unique<Layer>(width, height);
    layers[depth]->canvas.Clear();  // in case a failed icon left it drawn on; free when already clear
    return *layers[depth];
  }
};

enum class EGradient { Linear, Radial };
constexpr Named<EGradient> GRADIENTS[] = {{"linear", EGradient::Linear}, {"radial", EGradient::Radial}};
constexpr Named<EFillRule> RULES[] = {{"nonzero", EFillRule::NonZero}, {"evenodd", EFillRule::EvenOdd}};
constexpr Named<EBlend> BLENDS[] = {{"over", EBlend::Over}, {"erase", EBlend::Erase}};

// A value that is not an object is read as a plain colour. Gradient points go through the same
// transform as the shape, and a radial radius is scaled by it, so the gradient moves, turns and
// grows with what it fills. When both are given, "stops" is used and "colors" is not read.
VectorPaint IconPainter::ParsePaint(const JsonReader& paint, const Similarity& xf) const {
  if (!paint.IsObject()) return VectorPaint(paint.AsColor());
  std::vector<VectorPaint::Stop> stops;
  if (paint.Has("stops")) {
    const std::vector<JsonReader> list = paint.Array("stops");
    if (list.empty()) paint.Fail("stops", "expected [[position, colour], ...]");
    for (const JsonReader& stop : list) {
      const std::vector<JsonReader> pair = stop.IsArray() ? stop.AsArray() : std::vector<JsonReader>{};
      if (pair.size() != 2) stop.Fail("expected [position, colour]");
      stops.push_back({pair[0].AsFloat(), pair[1].AsColor()});
    }
  } else {
    const std::vector<JsonReader> list = paint.Array("colors");
    if (list.empty()) paint.Fail("colors", "expected a list of colours");
    for (size_t i = 0; i < list.size(); ++i) {
      // Spreads the colours from 0 to 1: three of them sit at 0, 0.5 and 1. A single colour is
      // handled apart, as the division would be 0 / 0.
      const float position = list.size() == 1 ? 0.0f : static_cast<float>(i) / (list.size() - 1);
      stops.push_back({position, list[i].AsColor()});
    }
  }
  if (paint.OneOf("type", GRADIENTS) == EGradient::Linear)
    return VectorPaint::Linear(xf.Point(paint.Vec2("from")), xf.Point(paint.Vec2("to")), stops);
  return VectorPaint::Radial(xf.Point(paint.Vec2("center")), xf.scale * paint.Float("radius"), stops);
}

// Builds the move that a group or nested icon adds, in icon units. The default pivot is the middle
// of the canvas; since both axes are measured in widths, a 128 by 64 icon has it at (0.5, 0.25).
Similarity IconPainter::LocalTransform(const JsonReader& shape) const {
  const Vec2 pivot = shape.OptionalVec2("pivot", Vec2(0.5f, 0.5f * height / width));
  const Vec2 translate = shape.OptionalVec2("translate", Vec2(0.0f));
  Similarity local{shape.OptionalFloat("scale", 1.0f), shape.OptionalFloat("rotate", 0.0f), Vec2(0.0f)};
  // With a zero offset so far, local.Point(pivot) is where scale and turn alone would put the
  // pivot. Subtracting it makes the pivot land on pivot + translate. At scale 2 about (0.5, 0.5)
  // the offset is (-0.5, -0.5), and the pivot maps to 2 * 0.5 - 0.5 = 0.5, its own place.
  local.offset = pivot + translate - local.Point(pivot);  // turn and scale about the pivot
  return local;
}

// Reads the path text command by command, tracking the pen in icon units and transforming points
// as they are added. "M 0.1 0.1 0.5 0.1 l 0 0.4 Z" moves to (0.1, 0.1), draws lines to (0.5, 0.1)
// and (0.5, 0.5), closes, and puts the pen back at (0.1, 0.1).
VectorPath IconPainter::ParsePathData(const JsonReader& shape, const Similarity& xf) const {
  const std::string s = shape.String("d");
  const auto fail = [&](const std::string& message) { shape.Fail("d", message); };
  VectorPath path;
  size_t i = 0;
  char command = 0;
  Vec2 current(0.0f), start(0.0f);  // in icon units
  auto skip = [&] {
    while (i < s.size() && (std::isspace(static_cast<unsigned char>(s[i])) || s[i] == ',')) ++i;
  };
  // Numbers need no separator when a sign starts the next one: strtof stops at the minus in "1-2",
  // which then reads as 1 and -2.
  auto number = [&]() -> float {
    skip();
    const char* begin = s.c_str() + i;
    char* end = nullptr;
    const float value = std::strtof(begin, &end);
    if (end == begin) fail("expected a number at character " + std::to_string(i) + " of \"" + s + "\"");
    i += static_cast<size_t>(end - begin);
    return value;
  };
  auto point = [&](bool relative) {
    // Read into two locals because the order in which function arguments are evaluated is
    // unspecified, and x has to be taken from the text before y.
    const float x = number();
    const float y = number();
    return relative ? current + Vec2(x, y) : Vec2(x, y);
  };
  while (true) {
    skip();
    if (i >= s.size()) break;
    // Without a new letter the previous command stays in force, so "L 1 0 1 1" draws two lines.
    // Text that starts with a number has no command to repeat and fails.
    if (std::isalpha(static_cast<unsigned char>(s[i]))) command = s[i++];
    else if (command == 0) fail("expected a command letter at character " + std::to_string(i));
    const bool relative = std::islower(static_cast<unsigned char>(command));
    switch (std::toupper(static_cast<unsigned char>(command))) {
      case 'M':
        current = start = point(relative);
        path.MoveTo(xf.Point(current));
        command = relative ? 'l' : 'L';  // further pairs are lines
        break;
      case 'L':
        current = point(relative);
        path.LineTo(xf.Point(current));
        break;
      case 'H':
        current.x = number() + (relative ? current.x : 0.0f);
        path.LineTo(xf.Point(current));
        break;
      case 'V':
        current.y = number() + (relative ? current.y : 0.0f);
        path.LineTo(xf.Point(current));
        break;
      case 'Q': {
        const Vec2 c = point(relative);
        current = point(relative);
        path.QuadTo(xf.Point(c), xf.Point(current));
        break;
      }
      case 'C': {
        // Relative control points and the end point are all measured from where the curve starts,
        // so current must not change until the last of them has been read.
        const Vec2 c1 = point(relative);
        const Vec2 c2 = point(relative);
        current = point(relative);
        path.CubicTo(xf.Point(c1), xf.Point(c2), xf.Point(current));
        break;
      }
      case 'Z':
        path.Close();
        current = start;
        // A closed path takes no numbers, so clearing the command makes any that follow fail
        // instead of closing again.
        command = 0;
        break;
      default: fail(std::string("unknown path command '") + command + "'");
    }
  }
  return path;
}

void IconPainter::DrawShapes(VectorCanvas& canvas, const JsonReader& shapes, const Similarity& xf, size_t depth) {
  for (const JsonReader& shape : shapes.AsArray()) DrawShape(canvas, shape, xf, depth);
}

// Draws a shape list under the group's transform, once or several times, for both "group" and
// "icon" entries. The fields of group set the transform, opacity and repeat, while shapes may come
// from another description.
void IconPainter::DrawGroup(VectorCanvas& canvas, const JsonReader& shapes, const JsonReader& group,
                            const Similarity& xf, size_t depth) {
  const Similarity base = xf.Then(LocalTransform(group));
  Similarity step;  // one repeat's move, about the group's pivot
  int count = 1;
  if (group.Has("repeat")) {
    const JsonReader repeat = group.Object("repeat");
    count = repeat.IntIn("count", 1, 360);
    const Vec2 pivot = group.OptionalVec2("pivot", Vec2(0.5f, 0.5f * height / width));
    step.rotation = repeat.OptionalFloat("rotate", 0.0f);
    // Same pivot arithmetic as in LocalTransform, without scale: a copy turns about the pivot and
    // then shifts by translate.
    step.offset = pivot + repeat.OptionalVec2("translate", Vec2(0.0f)) - step.Point(pivot);
  }
  const float opacity = std::clamp(group.OptionalFloat("opacity", 1.0f), 0.0f, 1.0f);
  // Effects and opacity act on the group alone, so those need a layer of its own.
  const std::vector<JsonReader> list = shapes.AsArray();
  // Only direct entries are checked, since a nested group makes this choice for itself when it is
  // drawn. Entries that are not objects are passed over here and rejected in DrawShape.
  const bool ownLayer = opacity < 1.0f || std::any_of(list.begin(), list.end(), [](const JsonReader& s) {
                          const std::string type = s.IsObject() ? s.OptionalString("type", "") : "";
                          return type == "shadow" || type == "outline";
                        });
  VectorCanvas& layer = ownLayer ? LayerAt(depth).canvas : canvas;
  Similarity instance = base;
  for (int k = 0; k < count; ++k) {
    // The deeper index keeps nested groups off the layer in use here.
    DrawShapes(layer, shapes, instance, depth + 1);
    // The step is applied inside the previous copy's frame, so moves accumulate. With count 3 and
    // rotate 120 the copies stand at 0, 120 and 240 degrees from the base; the first one is not
    // moved.
    instance = instance.Then(step);
  }
  if (!ownLayer) return;
  canvas.DrawLayer(layer, opacity);
  // The next group at this depth reuses the layer, so nothing drawn here may remain on it.
  layer.Clear();
}

enum class EShape { Shadow, Outline, Group, Icon, Circle, Ellipse, Rect, Arc, Star, Polygon, Polyline, Path };
constexpr Named<EShape> SHAPES[] = {
    {"shadow", EShape::Shadow}, {"outline", EShape::Outline}, {"group", EShape::Group},       {"icon", EShape::Icon},
    {"circle", EShape::Circle}, {"ellipse", EShape::Ellipse}, {"rect", EShape::Rect},         {"arc", EShape::Arc},
    {"star", EShape::Star},     {"polygon", EShape::Polygon}, {"polyline", EShape::Polyline}, {"path", EShape::Path},
};

// Draws one entry of a list. Positions go through xf.Point, lengths are multiplied by its scale,
// and angles handed to the canvas have its rotation added. Effects, groups and icons return from
// the first switch because they take no paint of their own; the other types share the fill and
// stroke parsing below it. OnlyFields rejects fields that a type does not use.
void IconPainter::DrawShape(VectorCanvas& canvas, const JsonReader& shape, const Similarity& xf, size_t depth) {
  if (!shape.IsObject()) shape.Fail("expected a shape object");
  const EShape type = shape.OneOf("type", SHAPES);
  const float s = xf.scale;

  switch (type) {
    case EShape::Shadow:
      shape.OnlyFields({"type", "offset", "blur", "color"});
      // The blur is a fraction of the icon: a negative or huge one has no kernel to draw with.
      canvas.AddShadow(s * shape.OptionalVec2("offset", Vec2(0.0f, -0.02f)),
                       s * static_cast<float>(shape.OptionalNumberIn("blur", 0.02, 0.0, 1.0)), shape.Color("color"));
      return;
    case EShape::Outline:
      shape.OnlyFields({"type", "width", "color"});
      canvas.AddOutline(s * shape.Float("width"), shape.Color("color"));
      return;
    case EShape::Group:
      shape.OnlyFields({"type", "translate", "scale", "rotate", "pivot", "opacity", "shapes", "repeat"});
      DrawGroup(canvas, shape.Value("shapes"), shape, xf, depth);
      return;
    case EShape::Icon: {
      shape.OnlyFields({"type", "translate", "scale", "rotate", "pivot", "opacity", "name"});
      const std::string name = shape.String("name");
      const auto it = known.find(name);
      if (it == known.end()) shape.Fail("name", "no icon named '" + name + "'");
      // Catches a loop of any length: the icon being built is compared directly, and those entered
      // on the way down are in drawing. If A draws B, B draws C and C draws B, the second B is
      // found in the list.
      if (name == icon || std::find(drawing.begin(), drawing.end(), name) != drawing.end())
        shape.Fail("name", "icon '" + name + "' draws itself");
      drawing.push_back(name);
      // Just the shapes of the other description are used, not its size or border: its 0..1 range
      // spans this icon's width before the entry's own transform.
      DrawGroup(canvas, it->second.Value("shapes"), shape, xf, depth);
      // Removed again so that the same icon may appear several times side by side without looking
      // like a loop.
      drawing.pop_back();
      return;
    }
    default: break;
  }

  const bool hasFill = shape.Has("fill");
  const bool hasStroke = shape.Has("stroke");
  if (!hasFill && !hasStroke) shape.Fail("expected a \"fill\" or a \"stroke\"");
  VectorPaint fill, stroke;
  float strokeWidth = 0.0f;
  const EBlend blend = shape.OptionalOneOf("blend", BLENDS, EBlend::Over);
  if (hasFill) {
    fill = ParsePaint(shape.Value("fill"), xf);
    // One blend covers both paints, so "erase" cuts with the fill and the stroke alike. The fill
    // is drawn before the stroke, which therefore acts on top of it.
    fill.blend = blend;
  }
  if (hasStroke) {
    const JsonReader st = shape.Object("stroke");
    strokeWidth = s * st.Float("width");
    stroke = ParsePaint(st.Value("color"), xf);
    stroke.blend = blend;
  }

  switch (type) {
    case EShape::Circle: {
      shape.OnlyFields({"type", "fill", "stroke", "blend", "center", "radius"});
      const Vec2 c = xf.Point(shape.Vec2("center"));
      const float r = s * shape.Float("radius");
      if (hasFill) canvas.FillCircle(c, r, fill);
      if (hasStroke) canvas.StrokeCircle(c, r, strokeWidth, stroke);
      break;
    }
    case EShape::Ellipse: {
      shape.OnlyFields({"type", "fill", "stroke", "blend", "center", "radii", "rotation"});
      const Vec2 c = xf.Point(shape.Vec2("center"));
      const Vec2 radii = s * shape.Vec2("radii");
      const float rotation = xf.rotation + shape.OptionalFloat("rotation", 0.0f);
      if (hasFill) canvas.FillEllipse(c, radii, rotation, fill);
      if (hasStroke) canvas.StrokeEllipse(c, radii, rotation, strokeWidth, stroke);
      break;
    }
    case EShape::Rect: {
      shape.OnlyFields({"type", "fill", "stroke", "blend", "center", "size", "radius", "rotation"});
      const Vec2 c = xf.Point(shape.Vec2("center"));
      const Vec2 size = s * shape.Vec2("size");
      const float radius = s * shape.OptionalFloat("radius", 0.0f);
      const float rotation = xf.rotation + shape.OptionalFloat("rotation", 0.0f);
      if (hasFill) canvas.FillRoundRect(c, size, radius, rotation, fill);
      if (hasStroke) canvas.StrokeRoundRect(c, size, radius, rotation, strokeWidth, stroke);
      break;
    }
    case EShape::Arc: {
      shape.OnlyFields({"type", "fill", "stroke", "blend", "center", "radius", "from", "to"});
      const Vec2 c = xf.Point(shape.Vec2("center"));
      const float r = s * shape.Float("radius");
      const float from = xf.rotation + shape.Float("from"), to = xf.rotation + shape.Float("to");
      if (hasFill) {
        // Going from the centre along the arc and back gives a pie slice. The stroke further down
        // follows the arc alone, without the two straight sides.
        VectorPath pie;
        pie.MoveTo(c);
        pie.ArcTo(c, r, from, to);
        pie.Close();
        canvas.FillPath(pie, EFillRule::NonZero, fill);
      }
      if (hasStroke) canvas.StrokeArc(c, r, from, to, strokeWidth, stroke);
      break;
    }
    case EShape::Star:
    case EShape::Polygon:
    case EShape::Polyline: {
      std::vector<Vec2> points;
      if (type == EShape::Star) {
        shape.OnlyFields({"type", "fill", "stroke", "blend", "center", "points", "outer", "inner", "rotation"});
        const Vec2 c = shape.Vec2("center");
        const int n = shape.IntIn("points", 2, 64);
        const float outer = shape.Float("outer"), inner = shape.Float("inner");
        const float rotation = shape.OptionalFloat("rotation", 90.0f);
        // Outer and inner corners alternate every 180 / n degrees. With n = 5 and the default
        // rotation they run 90 outer, 126 inner, 162 outer and so on, so one tip points up. The
        // group's rotation is not added to the angle, because xf.Point already turns each corner.
        for (int k = 0; k < 2 * n; ++k) {
          const float a = (rotation + 180.0f * k / n) * DEG2RAD;
          points.push_back(xf.Point(c + (k % 2 == 0 ? outer : inner) * Vec2(std::cos(a), std::sin(a))));
        }
      } else {
        shape.OnlyFields({"type", "fill", "stroke", "blend", "points", "rule"});
        points = Points(shape, xf);
      }
      if (hasFill) canvas.FillPolygon(points, shape.OptionalOneOf("rule", RULES, EFillRule::NonZero), fill);
      if (hasStroke) canvas.StrokePolyline(points, type != EShape::Polyline, strokeWidth, stroke);
      break;
    }
    case EShape::Path: {
      shape.OnlyFields({"type", "fill", "stroke", "blend", "d", "rule"});
      const VectorPath path = ParsePathData(shape, xf);
      if (hasFill) canvas.FillPath(path, shape.OptionalOneOf("rule", RULES, EFillRule::NonZero), fill);
      if (hasStroke) canvas.StrokePath(path, strokeWidth, stroke);
      break;
    }
    default: break;
  }
}

// Eight hex digits for use in a cache name; (1, 0.5, 0, 1) gives "ff8000ff". Clamping keeps each
// channel to two digits, and colours that round to the same bytes share a key.
std::string ColorKey(Color c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02x%02x%02x%02x", static_cast<int>(std::round(std::clamp(c.r, 0.0f, 1.0f) * 255)),
                static_cast<int>(std::round(std::clamp(c.g, 0.0f, 1.0f) * 255)),
                static_cast<int>(std::round(std::clamp(c.b, 0.0f, 1.0f) * 255)),
                static_cast<int>(std::round(std::clamp(c.a, 0.0f, 1.0f) * 255)));
  return buf;
}

std::string NumberKey(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// A sprite of its own texture, clear in the colour its shape will be drawn in so that the soft
// edges blend towards that colour.
std::shared_ptr<Sprite> NewShape(const std::string& name, int width, int height, Color color) {
  auto sprite = std::make_shared<Sprite>();
  sprite->name = name;
  sprite->texture = std::make_shared<Texture>(width, height, Color(color.r, color.g, color.b, 0.0f));
  sprite->texture->name = name;
  return sprite;
}

}  // namespace

struct SpriteLibrary::Scratch {
  Layers layers;
};

// Defined here, with the destructor, because unique_ptr needs the complete Scratch type to delete
// it and the header just declares it.
SpriteLibrary::SpriteLibrary() : scratch(std::make_unique<Scratch>()) {}
SpriteLibrary::~SpriteLibrary() = default;

void SpriteLibrary::LoadFolder(const JsonReader& all) {
  // All first, so that an icon may draw any other of the same folder.
  const std::vector<std::pair<std::string, JsonReader>> members = all.Members();
  for (const auto& [name, description] : members) descriptions.insert_or_assign(name, description);
  for (const auto& [name, description] : members) BuildStored(name);
}

// A cached sprite is returned without calling find. The pointer that find returns is used again
// after the nested calls, so it has to stay valid while find is called for other names.
std::shared_ptr<Sprite> SpriteLibrary::GetOrBuild(const std::string& name, const DescriptionFinder& find) {
  if (Has(name)) return sprites.at(name);
  const JsonReader* description = find(name);
  if (!description) return nullptr;
  // An icon may draw others ({"type": "icon", "name": ...}); those are built first.
  const std::function<void(const JsonReader&)> buildUsed = [&](const JsonReader& j) {
    if (j.IsArray())
      for (const JsonReader& item : j.AsArray()) buildUsed(item);
    if (!j.IsObject()) return;
    const auto isText = [&j](const char* field) { return j.Has(field) && j.Value(field).IsString(); };
    // Both fields must be text before they are read, since this walk visits the description before
    // its shapes have been checked. The icon's own name is skipped, which would otherwise recurse
    // without end. A null result for a used icon is ignored here; DrawShape reports the name if no
    // description is stored for it.
    if (isText("type") && isText("name") && j.String("type") == "icon" && j.String("name") != name)
      GetOrBuild(j.String("name"), find);
    for (const auto& [field, value] : j.Members()) buildUsed(value);
  };
  buildUsed(*description);
  return Build(name, *description);
}

std::shared_ptr<Sprite> SpriteLibrary::Build(const std::string& name, const JsonReader& description) {
  descriptions.insert_or_assign(name, description);
  return BuildStored(name);
}

// Draws the stored description of that name, which must exist, and replaces any sprite already
// cached for it.
std::shared_ptr<Sprite> SpriteLibrary::BuildStored(const std::string& name) {
  const JsonReader& description = descriptions.at(name);
  description.OnlyFields({"size", "border", "shapes"});
  const JsonReader size = description.Value("size");
  int w = 0, h = 0;
  if (size.IsNumber()) {
    w = h = size.AsInt();
  } else if (size.IsArray() && size.AsArray().size() == 2) {
    w = size.AsArray()[0].AsInt();
    h = size.AsArray()[1].AsInt();
  }
  // A size of the wrong form leaves both values at 0 and so ends in this same error.
  if (w < 1 || h < 1 || w > 4096 || h > 4096) size.Fail("expected 1 to 4096 pixels, or [w, h]");
  const JsonReader shapes = description.Value("shapes");

  auto sprite = NewShape(name, w, h, Color(0.0f));
  if (description.Has("border")) {
    const JsonReader border = description.Value("border");
    const std::vector<JsonReader> sides = border.IsArray() ? border.AsArray() : std::vector<JsonReader>{};
    if (sides.size() != 4) border.Fail("expected [left, bottom, right, top] in pixels");
    sprite->border = Vec4(sides[0].AsFloat(), sides[1].AsFloat(), sides[2].AsFloat(), sides[3].AsFloat());
  }

  VectorCanvas canvas(*sprite->texture);
  canvas.Clear();
  IconPainter painter(name, descriptions, w, h, scratch->layers);
  // Both axes are scaled by the width, which keeps circles round: on a 128 by 64 icon the top
  // right corner is (1, 0.5), giving pixel (128, 64).
  painter.DrawShapes(canvas, shapes, Similarity{static_cast<float>(w), 0.0f, Vec2(0.0f)}, 0);
  // Stored after drawing succeeds, so a failing description leaves an earlier sprite of that name
  // in place. Code that already holds the earlier sprite keeps it.
  sprites[name] = sprite;
  return sprite;
}

std::shared_ptr<Sprite> SpriteLibrary::Get(const std::string& name) const {
  const auto it = sprites.find(name);
  if (it == sprites.end()) throw std::runtime_error("no sprite named '" + name + "'");
  return it->second;
}

std::vector<std::string> SpriteLibrary::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, sprite] : sprites) names.push_back(name);
  return names;
}

// The name is the whole cache key, so it must spell out everything that affects the drawing: on a
// hit, the size, colour and draw passed in are ignored.
std::shared_ptr<Sprite> SpriteLibrary::Shape(const std::string& name, int width, int height, Color color,
                                             const std::function<void(VectorCanvas&, Sprite&)>& draw) {
  if (const auto it = sprites.find(name); it != sprites.end()) return it->second;
  auto sprite = NewShape(name, width, height, color);
  VectorCanvas canvas(*sprite->texture);
  draw(canvas, *sprite);
  sprites[name] = sprite;
  return sprite;
}

// The pixel size is rounded up to at least 1 by 1, and the radius is limited to half the shorter
// side. Size 100 by 40 with radius 30 gets radius 20; its border is min(21, 50) = 21 at left and
// right and min(21, 20) = 20 at top and bottom. Rounding half the size down keeps opposite borders
// from overlapping.
std::shared_ptr<Sprite> SpriteLibrary::RoundedRect(float radius, Vec2 size, Color color) {
  const int w = std::max(1, static_cast<int>(std::ceil(size.x))), h = std::max(1, static_cast<int>(std::ceil(size.y)));
  radius = std::clamp(radius, 0.0f, 0.5f * std::min(size.x, size.y));
  const std::string name =
      "RoundedRect " + NumberKey(radius) + " " + std::to_string(w) + "x" + std::to_string(h) + " #" + ColorKey(color);
  return Shape(name, w, h, color, [&](VectorCanvas& canvas, Sprite& sprite) {
    canvas.FillRoundRect(Vec2(w, h) * 0.5f, Vec2(w, h), radius, 0.0f, color);
    // The corner's soft edge belongs to the border too.
    const float bx = std::min(std::ceil(radius) + 1.0f, std::floor(w * 0.5f));
    const float by = std::min(std::ceil(radius) + 1.0f, std::floor(h * 0.5f));
    sprite.border = Vec4(bx, by, bx, by);
  });
}

std::shared_ptr<Sprite> SpriteLibrary::Circle(float diameter, Color color) {
  const int d = std::max(1, static_cast<int>(std::ceil(diameter)));
  return Shape("Circle " + std::to_string(d) + " #" + ColorKey(color), d, d, color,
               [&](VectorCanvas& canvas, Sprite& sprite) {
                 canvas.FillCircle(Vec2(d) * 0.5f, d * 0.5f, color);
                 // Borders meet around the centre: a diameter of 33 leaves 16 pixels on each side
                 // and a single one between them to stretch.
                 sprite.border = Vec4(std::floor(d * 0.5f));
               });
}

std::shared_ptr<Sprite> SpriteLibrary::OutlineRing(float diameter, float thickness, Color color) {
  const int d = std::max(1, static_cast<int>(std::ceil(diameter)));
  thickness = std::clamp(thickness, 0.0f, d * 0.5f);
  const std::string name = "OutlineRing " + std::to_string(d) + " " + NumberKey(thickness) + " #" + ColorKey(color);
  return Shape(name, d, d, color, [&](VectorCanvas& canvas, Sprite& sprite) {
    // The radius runs along the middle of the stroke, so the ring's outer edge touches the
    // texture's edge. For diameter 40 and thickness 4 the radius is 18 and the ring covers 16 to
    // 20.
    canvas.StrokeCircle(Vec2(d) * 0.5f, (d - thickness) * 0.5f, thickness, color);
    sprite.border = Vec4(std::floor(d * 0.5f));
  });
}

}  // namespace engine
