/*
 * Merges the JSON layers of a screen node, so that a lookup returns the first layer holding a
 * field. Typed getters use the default when no layer has it, and otherwise read through From, so
 * the value comes from the layer that holds it. CheckFields walks the layers to reject stray keys.
 */
#include "content/screens/NodeReader.h"

#include <algorithm>

#include "content/screens/ScreenStyle.h"

namespace content {

using namespace engine;

NodeReader::NodeReader(JsonReader own, std::vector<JsonReader> styles, const ScreenStyle& style) : style_(style) {
  // The own layer must go in first: Source searches front to back, and CheckFields and Own() treat
  // index 0 as the node.
  layers_.push_back(std::move(own));
  for (JsonReader& s : styles) layers_.push_back(std::move(s));
}

const JsonReader* NodeReader::Source(const std::string& field) const {
  for (const JsonReader& layer : layers_)
    if (layer.Has(field)) return &layer;
  return nullptr;
}

const JsonReader& NodeReader::From(const std::string& field) const {
  const JsonReader* source = Source(field);
  return source ? *source : layers_.front();
}

std::string NodeReader::String(const std::string& field, const std::string& def) const {
  return Has(field) ? String(field) : def;
}

float NodeReader::Float(const std::string& field, float def) const {
  return Has(field) ? From(field).Float(field) : def;
}

bool NodeReader::Bool(const std::string& field, bool def) const { return Has(field) ? From(field).Bool(field) : def; }

int NodeReader::Int(const std::string& field, int def) const { return Has(field) ? From(field).Int(field) : def; }

engine::Vec2 NodeReader::Vec2(const std::string& field, engine::Vec2 def) const {
  return Has(field) ? From(field).Vec2(field) : def;
}

engine::Vec2 NodeReader::Scalar2(const std::string& field, engine::Vec2 def) const {
  if (!Has(field)) return def;
  const JsonReader value = From(field).Value(field);
  // A plain 2 becomes (2, 2).
  return value.IsNumber() ? engine::Vec2(value.AsFloat()) : value.AsVec2();
}

engine::Color NodeReader::Color(const std::string& field, engine::Color def) const {
  // Colours go through the style, which gets the layer and the field name and not a bare value.
  return Has(field) ? style_.ReadColor(From(field), field) : def;
}

void NodeReader::CheckFields(const std::vector<std::string>& allowed, const std::vector<std::string>& ownOnly) const {
  auto in = [](const std::vector<std::string>& names, const std::string& key) {
    return std::find(names.begin(), names.end(), key) != names.end();
  };
  // Keys are checked layer by layer, so a bad key hidden by a nearer layer is still found.
  for (size_t i = 0; i < layers_.size(); ++i)
    for (const auto& [key, value] : layers_[i].Members()) {
      if (in(allowed, key)) continue;
      if (in(ownOnly, key)) {
        if (i == 0) continue;
        layers_[i].Fail(key, "belongs to a node, not to a style");
      }
      layers_[i].Fail(key, "unknown field");
    }
}

}  // namespace content
