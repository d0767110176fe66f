#include "engine/ui/SpriteLibrary.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/resources/ContentError.h"
#include "engine/ui/VectorCanvas.h"
#include "engine/ui/VectorPath.h"

namespace engine {

using nlohmann::json;

namespace {

// Icon units to canvas pixels: uniform scale, turn, then move.
struct Similarity {
  float scale = 1.0f;
  float rotation = 0.0f;  // degrees
  Vec2 offset{0.0f};

  Vec2 Turn(Vec2 v) const {
    const float a = rotation * DEG2RAD;
    return Vec2(std::cos(a) * v.x - std::sin(a) * v.y, std::sin(a) * v.x + std::cos(a) * v.y);
  }
  Vec2 Point(Vec2 p) const { return offset + scale * Turn(p); }
  Similarity Then(const Similarity& inner) const {
    return {scale * inner.scale, rotation + inner.rotation, Point(inner.offset)};
  }
};

struct Layer {
  Texture texture;
  VectorCanvas canvas;
  Layer(int w, int h) : texture(w, h, Color(0.0f)), canvas(texture) { canvas.Clear(); }
};
using Layers = std::vector<std::unique_ptr<Layer>>;

// Draws one description into a canvas, reporting the first thing that does not fit.
class IconPainter {
 public:
  IconPainter(std::string icon, const std::map<std::string, std::unique_ptr<json>>& known, int width, int height,
              Layers& layers)
      : icon(std::move(icon)), known(known), width(width), height(height), layers(layers) {}

  void DrawShapes(VectorCanvas& canvas, const json& shapes, const std::string& at, const Similarity& xf, size_t depth);

 private:
  std::string icon;
  const std::map<std::string, std::unique_ptr<json>>& known;
  int width, height;
  Layers& layers;                    // one per depth of nesting, kept clear between uses
  std::vector<std::string> drawing;  // icons being drawn through "icon", to catch loops

  [[noreturn]] void Fail(const std::string& field, const std::string& what) const {
    throw ContentError("icon '" + icon + "'", field, what);
  }
  const json& Require(const json& obj, const std::string& at, const char* key) const {
    const auto it = obj.find(key);
    if (it == obj.end()) Fail(at + "." + key, "missing");
    return *it;
  }
  float Number(const json& v, const std::string& field) const {
    if (!v.is_number()) Fail(field, "expected a number");
    return v.get<float>();
  }
  float Number(const json& obj, const std::string& at, const char* key) const {
    return Number(Require(obj, at, key), at + "." + key);
  }
  float Number(const json& obj, const std::string& at, const char* key, float fallback) const {
    return obj.contains(key) ? Number(obj, at, key) : fallback;
  }
  Vec2 Point(const json& v, const std::string& field) const {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) Fail(field, "expected [x, y]");
    return Vec2(v[0].get<float>(), v[1].get<float>());
  }
  Vec2 Point(const json& obj, const std::string& at, const char* key) const {
    return Point(Require(obj, at, key), at + "." + key);
  }
  Vec2 Point(const json& obj, const std::string& at, const char* key, Vec2 fallback) const {
    return obj.contains(key) ? Point(obj, at, key) : fallback;
  }
  std::vector<Vec2> Points(const json& obj, const std::string& at, const Similarity& xf) const {
    const json& list = Require(obj, at, "points");
    if (!list.is_array() || list.size() < 2) Fail(at + ".points", "expected a list of at least two [x, y]");
    std::vector<Vec2> points;
    for (size_t i = 0; i < list.size(); ++i)
      points.push_back(xf.Point(Point(list[i], at + ".points[" + std::to_string(i) + "]")));
    return points;
  }
  Color ParseColor(const json& v, const std::string& field) const;
  VectorPaint ParsePaint(const json& v, const std::string& field, const Similarity& xf) const;
  EFillRule Rule(const json& shape, const std::string& at) const;
  void CheckFields(const json& shape, const std::string& at, std::initializer_list<const char*> allowed) const;
  Similarity LocalTransform(const json& shape, const std::string& at) const;
  VectorPath ParsePathData(const json& shape, const std::string& at, const Similarity& xf) const;
  void DrawShape(VectorCanvas& canvas, const json& shape, const std::string& at, const Similarity& xf, size_t depth);
  void DrawGroup(VectorCanvas& canvas, const json& shapes, const json& group, const std::string& shapesAt,
                 const std::string& at, const Similarity& xf, size_t depth);
  Layer& LayerAt(size_t depth) {
    if (layers.size() <= depth) layers.resize(depth + 1);
    if (!layers[depth] || layers[depth]->texture.width != width || layers[depth]->texture.height != height)
      layers[depth] = std::make_unique<Layer>(width, height);
    layers[depth]->canvas.Clear();  // in case a failed icon left it drawn on; free when already clear
    return *layers[depth];
  }
};

Color IconPainter::ParseColor(const json& v, const std::string& field) const {
  if (v.is_string()) {
    const std::string s = v.get<std::string>();
    const size_t n = s.size() - 1;
    if (s.empty() || s[0] != '#' || (n != 3 && n != 4 && n != 6 && n != 8) ||
        s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
      Fail(field, "expected a colour like \"#ffcc00\", got \"" + s + "\"");
    const bool shortForm = n <= 4;
    Color c(1.0f);
    for (size_t i = 0; i < (shortForm ? n : n / 2); ++i) {
      const int value =
          shortForm ? std::stoi(std::string(2, s[1 + i]), nullptr, 16) : std::stoi(s.substr(1 + 2 * i, 2), nullptr, 16);
      c[static_cast<int>(i)] = value / 255.0f;
    }
    return c;
  }
  if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
    Color c(1.0f);
    for (size_t i = 0; i < v.size(); ++i) c[static_cast<int>(i)] = Number(v[i], field + "[" + std::to_string(i) + "]");
    return c;
  }
  Fail(field, "expected a colour");
}

VectorPaint IconPainter::ParsePaint(const json& v, const std::string& field, const Similarity& xf) const {
  if (!v.is_object()) return VectorPaint(ParseColor(v, field));
  const std::string kind = v.value("type", "");
  std::vector<VectorPaint::Stop> stops;
  if (v.contains("stops")) {
    const json& list = v["stops"];
    if (!list.is_array() || list.empty()) Fail(field + ".stops", "expected [[position, colour], ...]");
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string at = field + ".stops[" + std::to_string(i) + "]";
      if (!list[i].is_array() || list[i].size() != 2) Fail(at, "expected [position, colour]");
      stops.push_back({Number(list[i][0], at), ParseColor(list[i][1], at)});
    }
  } else {
    const json& list = Require(v, field, "colors");
    if (!list.is_array() || list.empty()) Fail(field + ".colors", "expected a list of colours");
    for (size_t i = 0; i < list.size(); ++i) {
      const float position = list.size() == 1 ? 0.0f : static_cast<float>(i) / (list.size() - 1);
      stops.push_back({position, ParseColor(list[i], field + ".colors[" + std::to_string(i) + "]")});
    }
  }
  if (kind == "linear")
    return VectorPaint::Linear(xf.Point(Point(v, field, "from")), xf.Point(Point(v, field, "to")), stops);
  if (kind == "radial")
    return VectorPaint::Radial(xf.Point(Point(v, field, "center")), xf.scale * Number(v, field, "radius"), stops);
  Fail(field + ".type", "expected \"linear\" or \"radial\"");
}

EFillRule IconPainter::Rule(const json& shape, const std::string& at) const {
  const std::string rule = shape.value("rule", "nonzero");
  if (rule == "nonzero") return EFillRule::NonZero;
  if (rule == "evenodd") return EFillRule::EvenOdd;
  Fail(at + ".rule", "expected \"nonzero\" or \"evenodd\"");
}

void IconPainter::CheckFields(const json& shape, const std::string& at,
                              std::initializer_list<const char*> allowed) const {
  for (const auto& [key, value] : shape.items()) {
    if (key == "type" ||
        std::find_if(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; }) != allowed.end())
      continue;
    Fail(at + "." + key, "unknown field");
  }
}

Similarity IconPainter::LocalTransform(const json& shape, const std::string& at) const {
  const Vec2 pivot = Point(shape, at, "pivot", Vec2(0.5f, 0.5f * height / width));
  const Vec2 translate = Point(shape, at, "translate", Vec2(0.0f));
  Similarity local{Number(shape, at, "scale", 1.0f), Number(shape, at, "rotate", 0.0f), Vec2(0.0f)};
  local.offset = pivot + translate - local.Point(pivot);  // turn and scale about the pivot
  return local;
}

VectorPath IconPainter::ParsePathData(const json& shape, const std::string& at, const Similarity& xf) const {
  const json& d = Require(shape, at, "d");
  const std::string field = at + ".d";
  if (!d.is_string()) Fail(field, "expected a path string");
  const std::string s = d.get<std::string>();
  VectorPath path;
  size_t i = 0;
  char command = 0;
  Vec2 current(0.0f), start(0.0f);  // in icon units
  auto skip = [&] {
    while (i < s.size() && (std::isspace(static_cast<unsigned char>(s[i])) || s[i] == ',')) ++i;
  };
  auto number = [&]() -> float {
    skip();
    const char* begin = s.c_str() + i;
    char* end = nullptr;
    const float value = std::strtof(begin, &end);
    if (end == begin) Fail(field, "expected a number at character " + std::to_string(i) + " of \"" + s + "\"");
    i += static_cast<size_t>(end - begin);
    return value;
  };
  auto point = [&](bool relative) {
    const float x = number();
    const float y = number();
    return relative ? current + Vec2(x, y) : Vec2(x, y);
  };
  while (true) {
    skip();
    if (i >= s.size()) break;
    if (std::isalpha(static_cast<unsigned char>(s[i]))) command = s[i++];
    else if (command == 0) Fail(field, "expected a command letter at character " + std::to_string(i));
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
        const Vec2 c1 = point(relative);
        const Vec2 c2 = point(relative);
        current = point(relative);
        path.CubicTo(xf.Point(c1), xf.Point(c2), xf.Point(current));
        break;
      }
      case 'Z':
        path.Close();
        current = start;
        command = 0;
        break;
      default: Fail(field, std::string("unknown path command '") + command + "'");
    }
  }
  return path;
}

void IconPainter::DrawShapes(VectorCanvas& canvas, const json& shapes, const std::string& at, const Similarity& xf,
                             size_t depth) {
  if (!shapes.is_array()) Fail(at, "expected a list of shapes");
  for (size_t i = 0; i < shapes.size(); ++i)
    DrawShape(canvas, shapes[i], at + "[" + std::to_string(i) + "]", xf, depth);
}

void IconPainter::DrawGroup(VectorCanvas& canvas, const json& shapes, const json& group, const std::string& shapesAt,
                            const std::string& at, const Similarity& xf, size_t depth) {
  const Similarity base = xf.Then(LocalTransform(group, at));
  Similarity step;  // one repeat's move, about the group's pivot
  int count = 1;
  if (group.contains("repeat")) {
    const json& r = group["repeat"];
    const std::string rat = at + ".repeat";
    if (!r.is_object()) Fail(rat, "expected {count, rotate, translate}");
    count = static_cast<int>(Number(r, rat, "count"));
    if (count < 1 || count > 360) Fail(rat + ".count", "expected 1 to 360");
    const Vec2 pivot = Point(group, at, "pivot", Vec2(0.5f, 0.5f * height / width));
    step.rotation = Number(r, rat, "rotate", 0.0f);
    step.offset = pivot + Point(r, rat, "translate", Vec2(0.0f)) - step.Point(pivot);
  }
  const float opacity = std::clamp(Number(group, at, "opacity", 1.0f), 0.0f, 1.0f);
  // Effects and opacity act on the group alone, so those need a layer of its own.
  const bool ownLayer = opacity < 1.0f || std::any_of(shapes.begin(), shapes.end(), [](const json& s) {
                          const std::string type = s.is_object() ? s.value("type", "") : "";
                          return type == "shadow" || type == "outline";
                        });
  VectorCanvas& layer = ownLayer ? LayerAt(depth).canvas : canvas;
  Similarity instance = base;
  for (int k = 0; k < count; ++k) {
    DrawShapes(layer, shapes, shapesAt, instance, depth + 1);
    instance = instance.Then(step);
  }
  if (!ownLayer) return;
  canvas.DrawLayer(layer, opacity);
  layer.Clear();
}

void IconPainter::DrawShape(VectorCanvas& canvas, const json& shape, const std::string& at, const Similarity& xf,
                            size_t depth) {
  if (!shape.is_object()) Fail(at, "expected a shape object");
  const json& typeValue = Require(shape, at, "type");
  if (!typeValue.is_string()) Fail(at + ".type", "expected a string");
  const std::string type = typeValue.get<std::string>();
  const float s = xf.scale;

  if (type == "shadow") {
    CheckFields(shape, at, {"offset", "blur", "color"});
    canvas.AddShadow(s * Point(shape, at, "offset", Vec2(0.0f, -0.02f)), s * Number(shape, at, "blur", 0.02f),
                     ParseColor(Require(shape, at, "color"), at + ".color"));
    return;
  }
  if (type == "outline") {
    CheckFields(shape, at, {"width", "color"});
    canvas.AddOutline(s * Number(shape, at, "width"), ParseColor(Require(shape, at, "color"), at + ".color"));
    return;
  }
  static const char* const TRANSFORM[] = {"translate", "scale", "rotate", "pivot", "opacity"};
  if (type == "group") {
    CheckFields(shape, at, {TRANSFORM[0], TRANSFORM[1], TRANSFORM[2], TRANSFORM[3], TRANSFORM[4], "shapes", "repeat"});
    DrawGroup(canvas, Require(shape, at, "shapes"), shape, at + ".shapes", at, xf, depth);
    return;
  }
  if (type == "icon") {
    CheckFields(shape, at, {TRANSFORM[0], TRANSFORM[1], TRANSFORM[2], TRANSFORM[3], TRANSFORM[4], "name"});
    const json& nameValue = Require(shape, at, "name");
    const std::string name = nameValue.is_string() ? nameValue.get<std::string>() : "";
    const auto it = known.find(name);
    if (it == known.end()) Fail(at + ".name", "no icon named '" + name + "'");
    if (name == icon || std::find(drawing.begin(), drawing.end(), name) != drawing.end())
      Fail(at + ".name", "icon '" + name + "' draws itself");
    const json& other = *it->second;
    if (!other.is_object()) Fail(at + ".name", "icon '" + name + "' is not a description");
    drawing.push_back(name);
    DrawGroup(canvas, Require(other, "'" + name + "'", "shapes"), shape, "'" + name + "'.shapes", at, xf, depth);
    drawing.pop_back();
    return;
  }

  const bool hasFill = shape.contains("fill");
  const bool hasStroke = shape.contains("stroke");
  if (!hasFill && !hasStroke) Fail(at, "needs a \"fill\" or a \"stroke\"");
  VectorPaint fill, stroke;
  float strokeWidth = 0.0f;
  const EBlend blend = [&] {
    const std::string b = shape.value("blend", "over");
    if (b == "over") return EBlend::Over;
    if (b == "erase") return EBlend::Erase;
    Fail(at + ".blend", "expected \"over\" or \"erase\"");
  }();
  if (hasFill) {
    fill = ParsePaint(shape["fill"], at + ".fill", xf);
    fill.blend = blend;
  }
  if (hasStroke) {
    const json& st = shape["stroke"];
    if (!st.is_object()) Fail(at + ".stroke", "expected {width, color}");
    strokeWidth = s * Number(st, at + ".stroke", "width");
    stroke = ParsePaint(Require(st, at + ".stroke", "color"), at + ".stroke.color", xf);
    stroke.blend = blend;
  }

  if (type == "circle") {
    CheckFields(shape, at, {"fill", "stroke", "blend", "center", "radius"});
    const Vec2 c = xf.Point(Point(shape, at, "center"));
    const float r = s * Number(shape, at, "radius");
    if (hasFill) canvas.FillCircle(c, r, fill);
    if (hasStroke) canvas.StrokeCircle(c, r, strokeWidth, stroke);
  } else if (type == "ellipse") {
    CheckFields(shape, at, {"fill", "stroke", "blend", "center", "radii", "rotation"});
    const Vec2 c = xf.Point(Point(shape, at, "center"));
    const Vec2 radii = s * Point(shape, at, "radii");
    const float rotation = xf.rotation + Number(shape, at, "rotation", 0.0f);
    if (hasFill) canvas.FillEllipse(c, radii, rotation, fill);
    if (hasStroke) canvas.StrokeEllipse(c, radii, rotation, strokeWidth, stroke);
  } else if (type == "rect") {
    CheckFields(shape, at, {"fill", "stroke", "blend", "center", "size", "radius", "rotation"});
    const Vec2 c = xf.Point(Point(shape, at, "center"));
    const Vec2 size = s * Point(shape, at, "size");
    const float radius = s * Number(shape, at, "radius", 0.0f);
    const float rotation = xf.rotation + Number(shape, at, "rotation", 0.0f);
    if (hasFill) canvas.FillRoundRect(c, size, radius, rotation, fill);
    if (hasStroke) canvas.StrokeRoundRect(c, size, radius, rotation, strokeWidth, stroke);
  } else if (type == "arc") {
    CheckFields(shape, at, {"fill", "stroke", "blend", "center", "radius", "from", "to"});
    const Vec2 c = xf.Point(Point(shape, at, "center"));
    const float r = s * Number(shape, at, "radius");
    const float from = xf.rotation + Number(shape, at, "from"), to = xf.rotation + Number(shape, at, "to");
    if (hasFill) {
      VectorPath pie;
      pie.MoveTo(c);
      pie.ArcTo(c, r, from, to);
      pie.Close();
      canvas.FillPath(pie, EFillRule::NonZero, fill);
    }
    if (hasStroke) canvas.StrokeArc(c, r, from, to, strokeWidth, stroke);
  } else if (type == "polygon" || type == "polyline" || type == "star") {
    std::vector<Vec2> points;
    if (type == "star") {
      CheckFields(shape, at, {"fill", "stroke", "blend", "center", "points", "outer", "inner", "rotation"});
      const Vec2 c = Point(shape, at, "center");
      const int n = static_cast<int>(Number(shape, at, "points"));
      if (n < 2 || n > 64) Fail(at + ".points", "expected 2 to 64 points");
      const float outer = Number(shape, at, "outer"), inner = Number(shape, at, "inner");
      const float rotation = Number(shape, at, "rotation", 90.0f);
      for (int k = 0; k < 2 * n; ++k) {
        const float a = (rotation + 180.0f * k / n) * DEG2RAD;
        points.push_back(xf.Point(c + (k % 2 == 0 ? outer : inner) * Vec2(std::cos(a), std::sin(a))));
      }
    } else {
      CheckFields(shape, at, {"fill", "stroke", "blend", "points", "rule"});
      points = Points(shape, at, xf);
    }
    if (hasFill) canvas.FillPolygon(points, Rule(shape, at), fill);
    if (hasStroke) canvas.StrokePolyline(points, type != "polyline", strokeWidth, stroke);
  } else if (type == "path") {
    CheckFields(shape, at, {"fill", "stroke", "blend", "d", "rule"});
    const VectorPath path = ParsePathData(shape, at, xf);
    if (hasFill) canvas.FillPath(path, Rule(shape, at), fill);
    if (hasStroke) canvas.StrokePath(path, strokeWidth, stroke);
  } else {
    Fail(at + ".type", "unknown shape \"" + type + "\"");
  }
}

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

}  // namespace

struct SpriteLibrary::Scratch {
  Layers layers;
};

SpriteLibrary::SpriteLibrary() : scratch(std::make_unique<Scratch>()) {}
SpriteLibrary::~SpriteLibrary() = default;

void SpriteLibrary::LoadFolder(const json& all) {
  if (!all.is_object()) throw ContentError("sprite descriptions", "", "expected an object of name → description");
  // All first, so that an icon may draw any other of the same folder.
  for (const auto& [name, description] : all.items()) descriptions[name] = std::make_unique<json>(description);
  for (const auto& [name, description] : all.items()) BuildStored(name);
}

std::shared_ptr<Sprite> SpriteLibrary::GetOrBuild(const std::string& name, const DescriptionFinder& find) {
  if (Has(name)) return sprites.at(name);
  const json* description = find(name);
  if (!description) return nullptr;
  // An icon may draw others ({"type": "icon", "name": ...}); those are built first.
  const std::function<void(const json&)> buildUsed = [&](const json& j) {
    if (j.is_object() && j.value("type", "") == "icon" && j.contains("name") && j["name"].is_string()) {
      const std::string used = j["name"].get<std::string>();
      if (used != name) GetOrBuild(used, find);
    }
    if (j.is_structured())
      for (const json& item : j) buildUsed(item);
  };
  buildUsed(*description);
  return Build(name, *description);
}

std::shared_ptr<Sprite> SpriteLibrary::Build(const std::string& name, const json& description) {
  descriptions[name] = std::make_unique<json>(description);
  return BuildStored(name);
}

std::shared_ptr<Sprite> SpriteLibrary::BuildStored(const std::string& name) {
  const json& description = *descriptions.at(name);
  auto fail = [&](const std::string& field, const std::string& what) {
    throw ContentError("icon '" + name + "'", field, what);
  };
  if (!description.is_object()) fail("description", "expected an object");
  for (const auto& [key, value] : description.items())
    if (key != "size" && key != "border" && key != "shapes") fail(key, "unknown field");
  if (!description.contains("size")) fail("size", "missing");
  const json& size = description["size"];
  int w = 0, h = 0;
  if (size.is_number()) w = h = size.get<int>();
  else if (size.is_array() && size.size() == 2 && size[0].is_number() && size[1].is_number())
    w = size[0].get<int>(), h = size[1].get<int>();
  if (w < 1 || h < 1 || w > 4096 || h > 4096) fail("size", "expected 1 to 4096 pixels, or [w, h]");
  if (!description.contains("shapes")) fail("shapes", "missing");

  auto sprite = std::make_shared<Sprite>();
  sprite->name = name;
  sprite->texture = std::make_shared<Texture>(w, h, Color(0.0f));
  sprite->texture->name = name;
  if (description.contains("border")) {
    const json& b = description["border"];
    if (!b.is_array() || b.size() != 4 || !std::all_of(b.begin(), b.end(), [](const json& v) { return v.is_number(); }))
      fail("border", "expected [left, bottom, right, top] in pixels");
    sprite->border = Vec4(b[0].get<float>(), b[1].get<float>(), b[2].get<float>(), b[3].get<float>());
  }

  VectorCanvas canvas(*sprite->texture);
  canvas.Clear();
  IconPainter painter(name, descriptions, w, h, scratch->layers);
  painter.DrawShapes(canvas, description["shapes"], "shapes", Similarity{static_cast<float>(w), 0.0f, Vec2(0.0f)}, 0);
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

std::shared_ptr<Sprite> SpriteLibrary::RoundedRect(float radius, Vec2 size, Color color) {
  const int w = std::max(1, static_cast<int>(std::ceil(size.x))), h = std::max(1, static_cast<int>(std::ceil(size.y)));
  radius = std::clamp(radius, 0.0f, 0.5f * std::min(size.x, size.y));
  const std::string name =
      "RoundedRect " + NumberKey(radius) + " " + std::to_string(w) + "x" + std::to_string(h) + " #" + ColorKey(color);
  if (const auto it = sprites.find(name); it != sprites.end()) return it->second;
  auto sprite = std::make_shared<Sprite>();
  sprite->name = name;
  sprite->texture = std::make_shared<Texture>(w, h, Color(color.r, color.g, color.b, 0.0f));
  sprite->texture->name = name;
  VectorCanvas canvas(*sprite->texture);
  canvas.FillRoundRect(Vec2(w, h) * 0.5f, Vec2(w, h), radius, 0.0f, color);
  // The corner's soft edge belongs to the border too.
  const float bx = std::min(std::ceil(radius) + 1.0f, std::floor(w * 0.5f));
  const float by = std::min(std::ceil(radius) + 1.0f, std::floor(h * 0.5f));
  sprite->border = Vec4(bx, by, bx, by);
  sprites[name] = sprite;
  return sprite;
}

std::shared_ptr<Sprite> SpriteLibrary::Circle(float diameter, Color color) {
  const int d = std::max(1, static_cast<int>(std::ceil(diameter)));
  const std::string name = "Circle " + std::to_string(d) + " #" + ColorKey(color);
  if (const auto it = sprites.find(name); it != sprites.end()) return it->second;
  auto sprite = std::make_shared<Sprite>();
  sprite->name = name;
  sprite->texture = std::make_shared<Texture>(d, d, Color(color.r, color.g, color.b, 0.0f));
  sprite->texture->name = name;
  VectorCanvas canvas(*sprite->texture);
  canvas.FillCircle(Vec2(d) * 0.5f, d * 0.5f, color);
  sprite->border = Vec4(std::floor(d * 0.5f));
  sprites[name] = sprite;
  return sprite;
}

std::shared_ptr<Sprite> SpriteLibrary::OutlineRing(float diameter, float thickness, Color color) {
  const int d = std::max(1, static_cast<int>(std::ceil(diameter)));
  thickness = std::clamp(thickness, 0.0f, d * 0.5f);
  const std::string name = "OutlineRing " + std::to_string(d) + " " + NumberKey(thickness) + " #" + ColorKey(color);
  if (const auto it = sprites.find(name); it != sprites.end()) return it->second;
  auto sprite = std::make_shared<Sprite>();
  sprite->name = name;
  sprite->texture = std::make_shared<Texture>(d, d, Color(color.r, color.g, color.b, 0.0f));
  sprite->texture->name = name;
  VectorCanvas canvas(*sprite->texture);
  canvas.StrokeCircle(Vec2(d) * 0.5f, (d - thickness) * 0.5f, thickness, color);
  sprite->border = Vec4(std::floor(d * 0.5f));
  sprites[name] = sprite;
  return sprite;
}

}  // namespace engine
