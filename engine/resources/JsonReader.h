#pragma once
#include <initializer_list>
#include <iterator>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/Curve.h"
#include "engine/math/Math.h"

namespace engine {

// One entry of a table of names ("linear", "loop", ...) that a content field may hold.
template <class T>
struct Named {
  std::string_view name;
  T value;
};

// The one way content files are read. Fields are read by name; a missing field, one of the wrong
// type or a value the builder refuses throws ContentError naming the file and the field's path:
//   fruits/Tomato.json: field 'cuts[0].axis': expected one of X, Z
// A field set to null counts as missing.
class JsonReader {
 public:
  static constexpr double NO_LIMIT = std::numeric_limits<double>::infinity();

  JsonReader(nlohmann::json json, std::string file);

  const std::string& File() const { return file; }
  const std::string& Path() const { return path; }      // empty at the top of the file
  const nlohmann::json& Json() const { return *node; }  // the value as parsed, for what no reader names
  bool Has(const std::string& field) const;

  int Int(const std::string& field) const;
  float Float(const std::string& field) const;
  bool Bool(const std::string& field) const;
  std::string String(const std::string& field) const;
  engine::Vec2 Vec2(const std::string& field) const;
  engine::Vec3 Vec3(const std::string& field) const;
  engine::Color Color(const std::string& field) const;  // [r, g, b], [r, g, b, a] or "#rgb(a)", "#rrggbb(aa)"
  engine::Curve Curve(const std::string& field) const;
  std::vector<JsonReader> Array(const std::string& field) const;
  JsonReader Object(const std::string& field) const;
  JsonReader Value(const std::string& field) const;  // of any type, for fields that take more than one

  int OptionalInt(const std::string& field, int def) const;
  float OptionalFloat(const std::string& field, float def) const;
  bool OptionalBool(const std::string& field, bool def) const;
  std::string OptionalString(const std::string& field, const std::string& def) const;
  engine::Vec2 OptionalVec2(const std::string& field, engine::Vec2 def) const;
  engine::Vec3 OptionalVec3(const std::string& field, engine::Vec3 def) const;
  engine::Color OptionalColor(const std::string& field, engine::Color def) const;
  engine::Curve OptionalCurve(const std::string& field, const engine::Curve& def) const;
  std::vector<JsonReader> OptionalArray(const std::string& field) const;  // empty when missing

  // Numbers the builder bounds; min and max are included, NO_LIMIT leaves a side open.
  double NumberIn(const std::string& field, double min, double max) const;
  double OptionalNumberIn(const std::string& field, double def, double min, double max) const;
  int IntIn(const std::string& field, int min, int max) const;
  int OptionalIntIn(const std::string& field, int def, int min, int max) const;
  int IntAtLeast(const std::string& field, int min) const;
  int OptionalIntAtLeast(const std::string& field, int def, int min) const;
  float Positive(const std::string& field) const;
  float OptionalPositive(const std::string& field, float def) const;

  // The index in `names` of the name the field holds.
  size_t Choice(const std::string& field, std::span<const std::string_view> names) const;
  // The value of the table entry (anything with `name` and `value`) whose name the field holds.
  template <class Table>
  auto OneOf(const std::string& field, const Table& table) const {
    return Value(field).AsOneOf(table);
  }
  template <class Table, class T>
  T OptionalOneOf(const std::string& field, const Table& table, T def) const {
    return Has(field) ? static_cast<T>(OneOf(field, table)) : def;
  }

  // Fails at the first field of this object that is not one of `known`.
  void OnlyFields(const std::vector<std::string_view>& known) const;

  // This reader's own value, for the elements of arrays and the members of objects.
  bool IsNumber() const { return node->is_number(); }
  bool IsString() const { return node->is_string(); }
  bool IsBool() const { return node->is_boolean(); }
  bool IsObject() const { return node->is_object(); }
  bool IsArray() const { return node->is_array(); }
  int AsInt() const;
  float AsFloat() const;
  bool AsBool() const;
  std::string AsString() const;
  engine::Vec2 AsVec2() const;
  engine::Vec3 AsVec3() const;
  engine::Color AsColor() const;
  engine::Curve AsCurve() const;
  double AsNumberIn(double min, double max) const;
  std::vector<JsonReader> AsArray() const;
  std::vector<std::pair<std::string, JsonReader>> Members() const;  // by name
  size_t AsChoice(std::span<const std::string_view> names) const;
  template <class Table>
  auto AsOneOf(const Table& table) const {
    std::vector<std::string_view> names;
    for (const auto& entry : table) names.push_back(entry.name);
    return std::next(std::begin(table), static_cast<std::ptrdiff_t>(AsChoice(names)))->value;
  }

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
