#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/resources/JsonReader.h"

namespace content {

class ScreenStyle;

// The fields of one screen node: its own, else those of its style, else of the style's own style.
// Each value is read from the layer that has it, so a bad value is reported in the file and at the
// path where it was written ("screens/style.json: styles.primaryButton.fontSize: ...").
class NodeReader {
 public:
  NodeReader(engine::JsonReader own, std::vector<engine::JsonReader> styles, const ScreenStyle& style);

  const engine::JsonReader& Own() const { return layers_.front(); }
  bool Has(const std::string& field) const { return Source(field) != nullptr; }
  // The layer the field comes from; the node's own when no layer has it (so "missing" names the node).
  const engine::JsonReader& From(const std::string& field) const;

  std::string String(const std::string& field) const { return From(field).String(field); }
  std::string String(const std::string& field, const std::string& def) const;
  float Float(const std::string& field, float def) const;
  bool Bool(const std::string& field, bool def) const;
  int Int(const std::string& field, int def) const;
  engine::Vec2 Vec2(const std::string& field, engine::Vec2 def) const;
  engine::Vec2 Scalar2(const std::string& field, engine::Vec2 def) const;  // a number for both, or [x, y]
  engine::Color Color(const std::string& field, engine::Color def) const;
  engine::JsonReader Object(const std::string& field) const { return From(field).Object(field); }

  // Fails on the first field that is not one of `allowed`; `ownOnly` fields may not come from a style.
  void CheckFields(const std::vector<std::string>& allowed, const std::vector<std::string>& ownOnly) const;

 private:
  const engine::JsonReader* Source(const std::string& field) const;

  std::vector<engine::JsonReader> layers_;
  const ScreenStyle& style_;
};

}  // namespace content
