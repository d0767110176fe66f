#include "engine/resources/JsonReader.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

#include "engine/resources/ContentError.h"

namespace engine {

namespace {

// The reader's value as an array of `min` to `max` numbers.
std::vector<float> Numbers(const JsonReader& r, size_t min, size_t max, const char* expected) {
  const nlohmann::json& json = r.Json();
  if (!json.is_array() || json.size() < min || json.size() > max) r.Fail(expected);
  std::vector<float> numbers;
  for (const nlohmann::json& item : json) {
    if (!item.is_number()) r.Fail(expected);
    numbers.push_back(item.get<float>());
  }
  return numbers;
}

engine::Vec2 AsVec2(const JsonReader& r) {
  const std::vector<float> n = Numbers(r, 2, 2, "expected an array of 2 numbers");
  return {n[0], n[1]};
}

engine::Vec3 AsVec3(const JsonReader& r) {
  const std::vector<float> n = Numbers(r, 3, 3, "expected an array of 3 numbers");
  return {n[0], n[1], n[2]};
}

engine::Color AsColor(const JsonReader& r) {
  const std::vector<float> n = Numbers(r, 3, 4, "expected an array of 3 or 4 numbers");
  return {n[0], n[1], n[2], n.size() == 4 ? n[3] : 1.0f};
}

engine::Curve AsCurve(const JsonReader& r) {
  try {
    return engine::Curve::FromJson(r.Json());
  } catch (const std::invalid_argument& e) {
    r.Fail(e.what());
  }
}

}  // namespace

JsonReader::JsonReader(nlohmann::json json, std::string fileName)
    : root(std::make_shared<const nlohmann::json>(std::move(json))), node(root.get()), file(std::move(fileName)) {}

JsonReader::JsonReader(std::shared_ptr<const nlohmann::json> sharedRoot, const nlohmann::json* value,
                       std::string fileName, std::string valuePath)
    : root(std::move(sharedRoot)), node(value), file(std::move(fileName)), path(std::move(valuePath)) {}

void JsonReader::Fail(const std::string& field, const std::string& message) const {
  throw ContentError(file, FieldPath(field), message);
}

void JsonReader::Fail(const std::string& message) const { throw ContentError(file, path, message); }

std::string JsonReader::FieldPath(const std::string& field) const { return path.empty() ? field : path + "." + field; }

JsonReader JsonReader::At(const nlohmann::json& value, std::string valuePath) const {
  return JsonReader(root, &value, file, std::move(valuePath));
}

const nlohmann::json* JsonReader::Find(const std::string& field) const {
  if (!node->is_object()) Fail("expected an object");
  const auto it = node->find(field);
  return it == node->end() || it->is_null() ? nullptr : &*it;
}

const nlohmann::json& JsonReader::Require(const std::string& field) const {
  const nlohmann::json* value = Find(field);
  if (value == nullptr) Fail(field, "missing");
  return *value;
}

bool JsonReader::Has(const std::string& field) const { return node->is_object() && Find(field) != nullptr; }

int JsonReader::AsInt() const {
  constexpr double lowest = std::numeric_limits<int>::min();
  constexpr double highest = std::numeric_limits<int>::max();
  if (!node->is_number()) Fail("expected an integer");
  // 3.0 is accepted as 3; 3.5 is not.
  const double value = node->get<double>();
  if (node->is_number_float() && std::trunc(value) != value) Fail("expected an integer");
  if (value < lowest || value > highest) Fail("integer out of range");
  return node->is_number_float() ? static_cast<int>(value) : static_cast<int>(node->get<long long>());
}

float JsonReader::AsFloat() const {
  if (!node->is_number()) Fail("expected a number");
  return node->get<float>();
}

bool JsonReader::AsBool() const {
  if (!node->is_boolean()) Fail("expected true or false");
  return node->get<bool>();
}

std::string JsonReader::AsString() const {
  if (!node->is_string()) Fail("expected a string");
  return node->get<std::string>();
}

int JsonReader::Int(const std::string& field) const { return At(Require(field), FieldPath(field)).AsInt(); }
float JsonReader::Float(const std::string& field) const { return At(Require(field), FieldPath(field)).AsFloat(); }
bool JsonReader::Bool(const std::string& field) const { return At(Require(field), FieldPath(field)).AsBool(); }
std::string JsonReader::String(const std::string& field) const {
  return At(Require(field), FieldPath(field)).AsString();
}
engine::Vec2 JsonReader::Vec2(const std::string& field) const { return AsVec2(At(Require(field), FieldPath(field))); }
engine::Vec3 JsonReader::Vec3(const std::string& field) const { return AsVec3(At(Require(field), FieldPath(field))); }
engine::Color JsonReader::Color(const std::string& field) const {
  return AsColor(At(Require(field), FieldPath(field)));
}
engine::Curve JsonReader::Curve(const std::string& field) const {
  return AsCurve(At(Require(field), FieldPath(field)));
}

JsonReader JsonReader::Object(const std::string& field) const {
  const JsonReader value = At(Require(field), FieldPath(field));
  if (!value.Json().is_object()) value.Fail("expected an object");
  return value;
}

std::vector<JsonReader> JsonReader::Array(const std::string& field) const {
  const nlohmann::json& value = Require(field);
  const std::string valuePath = FieldPath(field);
  if (!value.is_array()) Fail(field, "expected an array");
  std::vector<JsonReader> items;
  items.reserve(value.size());
  for (size_t i = 0; i < value.size(); ++i) items.push_back(At(value[i], valuePath + "[" + std::to_string(i) + "]"));
  return items;
}

int JsonReader::OptionalInt(const std::string& field, int def) const {
  const nlohmann::json* value = Find(field);
  return value != nullptr ? At(*value, FieldPath(field)).AsInt() : def;
}

float JsonReader::OptionalFloat(const std::string& field, float def) const {
  const nlohmann::json* value = Find(field);
  return value != nullptr ? At(*value, FieldPath(field)).AsFloat() : def;
}

bool JsonReader::OptionalBool(const std::string& field, bool def) const {
  const nlohmann::json* value = Find(field);
  return value != nullptr ? At(*value, FieldPath(field)).AsBool() : def;
}

std::string JsonReader::OptionalString(const std::string& field, const std::string& def) const {
  const nlohmann::json* value = Find(field);
  return value != nullptr ? At(*value, FieldPath(field)).AsString() : def;
}

engine::Vec2 JsonReader::OptionalVec2(const std::string& field, engine::Vec2 def) const {
  return Find(field) != nullptr ? Vec2(field) : def;
}

engine::Vec3 JsonReader::OptionalVec3(const std::string& field, engine::Vec3 def) const {
  return Find(field) != nullptr ? Vec3(field) : def;
}

engine::Color JsonReader::OptionalColor(const std::string& field, engine::Color def) const {
  return Find(field) != nullptr ? Color(field) : def;
}

engine::Curve JsonReader::OptionalCurve(const std::string& field, const engine::Curve& def) const {
  return Find(field) != nullptr ? Curve(field) : def;
}

std::vector<JsonReader> JsonReader::OptionalArray(const std::string& field) const {
  return Find(field) != nullptr ? Array(field) : std::vector<JsonReader>{};
}

}  // namespace engine
