#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/Curve.h"
#include "engine/math/Math.h"

namespace engine {

// Reads a content file's fields by name. A missing field or one of the wrong type throws
// ContentError naming the file and the field's path ("completeRewards[0].openPercent").
// A field set to null counts as missing.
class JsonReader {
 public:
  JsonReader(nlohmann::json json, std::string file);

  const std::string& File() const { return file; }
  const std::string& Path() const { return path; }  // empty at the top of the file
  const nlohmann::json& Json() const { return *node; }
  bool Has(const std::string& field) const;

  int Int(const std::string& field) const;
  float Float(const std::string& field) const;
  bool Bool(const std::string& field) const;
  std::string String(const std::string& field) const;
  engine::Vec2 Vec2(const std::string& field) const;
  engine::Vec3 Vec3(const std::string& field) const;
  engine::Color Color(const std::string& field) const;  // [r, g, b] or [r, g, b, a]
  engine::Curve Curve(const std::string& field) const;
  std::vector<JsonReader> Array(const std::string& field) const;
  JsonReader Object(const std::string& field) const;

  int OptionalInt(const std::string& field, int def) const;
  float OptionalFloat(const std::string& field, float def) const;
  bool OptionalBool(const std::string& field, bool def) const;
  std::string OptionalString(const std::string& field, const std::string& def) const;
  engine::Vec2 OptionalVec2(const std::string& field, engine::Vec2 def) const;
  engine::Vec3 OptionalVec3(const std::string& field, engine::Vec3 def) const;
  engine::Color OptionalColor(const std::string& field, engine::Color def) const;
  engine::Curve OptionalCurve(const std::string& field, const engine::Curve& def) const;
  std::vector<JsonReader> OptionalArray(const std::string& field) const;  // empty when missing

  // This reader's own value, for the elements of an array of plain values.
  int AsInt() const;
  float AsFloat() const;
  bool AsBool() const;
  std::string AsString() const;

  // For checks of the builder's own (an unknown name, a value out of range).
  [[noreturn]] void Fail(const std::string& field, const std::string& message) const;
  [[noreturn]] void Fail(const std::string& message) const;

 private:
  JsonReader(std::shared_ptr<const nlohmann::json> root, const nlohmann::json* node, std::string file,
             std::string path);
  const nlohmann::json* Find(const std::string& field) const;
  const nlohmann::json& Require(const std::string& field) const;
  JsonReader At(const nlohmann::json& value, std::string valuePath) const;
  std::string FieldPath(const std::string& field) const;

  std::shared_ptr<const nlohmann::json> root;  // shared by nested readers so they never dangle
  const nlohmann::json* node;
  std::string file;
  std::string path;
};

}  // namespace engine
