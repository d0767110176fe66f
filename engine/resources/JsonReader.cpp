/*
 * Reads typed values out of a parsed JSON tree and throws ContentError with the file and the path
 * of the value at the first mismatch. Each reader points at one node and shares ownership of the
 * whole tree; Value and AsArray make child readers with longer paths. The As methods check and
 * convert the reader's own node, while the methods taking a field name find the member first and
 * hand over to them. Optional variants return their default only when the field is absent or null.
 */
#include "engine/resources/JsonReader.h"

#include <cmath>
#include <limits>
#include <sstream>
#include <utility>

#include "engine/resources/ContentError.h"

namespace engine {

namespace {

// A number a float holds: 1e300 would turn into infinity and spread through everything built from it.
bool FitsFloat(const nlohmann::json& number) {
  // The comparison is made in double, before narrowing; infinity fails it as well.
  return std::abs(number.get<double>()) <= static_cast<double>(std::numeric_limits<float>::max());
}

// The reader's value as an array of `min` to `max` numbers.
std::vector<float> Numbers(const JsonReader& r, size_t min, size_t max, const char* expected) {
  const nlohmann::json& json = r.Json();
  // Fail always throws, so the code after each check can rely on it.
  if (!json.is_array() || json.size() < min || json.size() > max) r.Fail(expected);
  std::vector<float> numbers;
  for (const nlohmann::json& item : json) {
    if (!item.is_number()) r.Fail(expected);
    if (!FitsFloat(item)) r.Fail("number out of range");
    numbers.push_back(item.get<float>());
  }
  return numbers;
}

std::string Format(double value) {
  // A stream prints 0.5 as "0.5", where std::to_string would give "0.500000".
  std::ostringstream out;
  out << value;
  return out.str();
}

std::string Range(const char* kind, double min, double max) {
  // An integer with min 1 and no upper limit gives "expected an integer of at least 1".
  if (max == JsonReader::NO_LIMIT) return std::string("expected ") + kind + " of at least " + Format(min);
  if (min == -JsonReader::NO_LIMIT) return std::string("expected ") + kind + " of at most " + Format(max);
  return std::string("expected ") + kind + " from " + Format(min) + " to " + Format(max);
}

AuthoredKey ReadKey(const JsonReader& key) {
  AuthoredKey authored;
  Keyframe& k = authored.key;
  if (key.IsArray()) {
    // Each element is a reader with its own path, so a bad time in the third key is reported at
    // "[2][0]" after the curve's path.
    const std::vector<JsonReader> n = key.AsArray();
    if (n.size() != 2 && n.size() != 4) key.Fail("expected [time, value], [time, value, in, out] or {t, v, in, out}");
    k.time = n[0].AsFloat();
    k.value = n[1].AsFloat();
    if (n.size() == 4) {
      k.inTangent = n[2].AsFloat();
      k.outTangent = n[3].AsFloat();
      authored.hasTangents = true;
    }
    return authored;
  }
  if (!key.IsObject()) key.Fail("expected [time, value], [time, value, in, out] or {t, v, in, out}");
  k.time = key.Float("t");
  k.value = key.Float("v");
  // One tangent given: the curve passes through the key smoothly.
  k.inTangent = key.OptionalFloat("in", key.OptionalFloat("out", 0.0f));
  // Must follow the line above, which already fell back to "out". With only "out": 2 both tangents
  // are 2, with only "in": 3 both are 3, and with neither both are 0.
  k.outTangent = key.OptionalFloat("out", k.inTangent);
  // Tells tangents that were written, even as 0, from ones left out; a null counts as left out.
  authored.hasTangents = key.Has("in") || key.Has("out");
  return authored;
}

}  // namespace

// The root has to be initialised before node, which points into the tree it owns.
JsonReader::JsonReader(nlohmann::json json, std::string fileName)
    : root(std::make_shared<const nlohmann::json>(std::move(json))), node(root.get()), file(std::move(fileName)) {}

// The value must lie inside sharedRoot's tree, because only the root is kept alive.
JsonReader::JsonReader(std::shared_ptr<const nlohmann::json> sharedRoot, const nlohmann::json* value,
                       std::string fileName, std::string valuePath)
    : root(std::move(sharedRoot)), node(value), file(std::move(fileName)), path(std::move(valuePath)) {}

void JsonReader::Fail(const std::string& field, const std::string& message) const {
  throw ContentError(file, FieldPath(field), message);
}

void JsonReader::Fail(const std::string& message) const { throw ContentError(file, path, message); }

// Under path "a" the field "b" becomes "a.b"; at the root it is just "b".
std::string JsonReader::FieldPath(const std::string& field) const { return path.empty() ? field : path + "." + field; }

// The child shares the root, so it stays valid after the reader it came from is gone.
JsonReader JsonReader::At(const nlohmann::json& value, std::string valuePath) const {
  return JsonReader(root, &value, file, std::move(valuePath));
}

// A member set to null is treated like one that isn't there, which lets content switch an optional
// field back to its default. Asking a node that isn't an object fails at the reader's own path.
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

// The type is tested first because Find throws on anything but an object; here such a node just
// gives false.
bool JsonReader::Has(const std::string& field) const { return node->is_object() && Find(field) != nullptr; }

int JsonReader::AsInt() const {
  constexpr double lowest = std::numeric_limits<int>::min();
  constexpr double highest = std::numeric_limits<int>::max();
  if (!node->is_number()) Fail("expected an integer");
  // 3.0 is accepted as 3; 3.5 is not.
  const double value = node->get<double>();
  if (node->is_number_float() && std::trunc(value) != value) Fail("expected an integer");
  // Checked before the casts: converting a double beyond the int range is undefined. 5000000000
  // stops here.
  if (value < lowest || value > highest) Fail("integer out of range");
  return node->is_number_float() ? static_cast<int>(value) : static_cast<int>(node->get<long long>());
}

float JsonReader::AsFloat() const {
  if (!node->is_number()) Fail("expected a number");
  if (!FitsFloat(*node)) Fail("number out of range");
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

// Inside the class, Vec2, Vec3, Color and Curve name member functions, so the types need the
// engine:: prefix.
engine::Vec2 JsonReader::AsVec2() const {
  const std::vector<float> n = Numbers(*this, 2, 2, "expected an array of 2 numbers");
  return {n[0], n[1]};
}

engine::Vec3 JsonReader::AsVec3() const {
  const std::vector<float> n = Numbers(*this, 3, 3, "expected an array of 3 numbers");
  return {n[0], n[1], n[2]};
}

engine::Color JsonReader::AsColor() const {
  if (node->is_string()) {
    // Text that is not a valid hex colour fails here and is not tried as numbers.
    const std::optional<engine::Color> color = ParseHexColor(node->get<std::string>());
    if (!color) Fail("expected a colour \"#rgb\", \"#rgba\", \"#rrggbb\" or \"#rrggbbaa\"");
    return *color;
  }
  const std::vector<float> n = Numbers(*this, 3, 4, "expected an array of 3 or 4 numbers");
  // Three numbers mean an opaque colour. Components aren't limited to 0..1, so [2, 0, 0] is
  // accepted.
  return {n[0], n[1], n[2], n.size() == 4 ? n[3] : 1.0f};
}

engine::Curve JsonReader::AsCurve() const {
  const std::vector<JsonReader> keys = AsArray();
  // At least one key is needed; the keys are passed on in the order they were written.
  if (keys.empty()) Fail("expected an array of keys");
  std::vector<AuthoredKey> authored;
  authored.reserve(keys.size());
  for (const JsonReader& key : keys) authored.push_back(ReadKey(key));
  return engine::Curve::FromAuthored(std::move(authored));
}

std::vector<JsonReader> JsonReader::AsArray() const {
  if (!node->is_array()) Fail("expected an array");
  std::vector<JsonReader> items;
  items.reserve(node->size());
  // Under path "keys" the third element gets "keys[2]". The items point into the shared tree and
  // copy none of its values.
  for (size_t i = 0; i < node->size(); ++i) items.push_back(At((*node)[i], path + "[" + std::to_string(i) + "]"));
  return items;
}

// Members set to null are listed too, unlike in Find.
std::vector<std::pair<std::string, JsonReader>> JsonReader::Members() const {
  if (!node->is_object()) Fail("expected an object");
  std::vector<std::pair<std::string, JsonReader>> members;
  members.reserve(node->size());
  for (const auto& [name, value] : node->items()) members.emplace_back(name, At(value, FieldPath(name)));
  return members;
}

// The base of the named getters below: a missing field is reported here, and a wrong type by the
// child, whose path already includes the field.
JsonReader JsonReader::Value(const std::string& field) const { return At(Require(field), FieldPath(field)); }

int JsonReader::Int(const std::string& field) const { return Value(field).AsInt(); }
float JsonReader::Float(const std::string& field) const { return Value(field).AsFloat(); }
bool JsonReader::Bool(const std::string& field) const { return Value(field).AsBool(); }
std::string JsonReader::String(const std::string& field) const { return Value(field).AsString(); }
engine::Vec2 JsonReader::Vec2(const std::string& field) const { return Value(field).AsVec2(); }
engine::Vec3 JsonReader::Vec3(const std::string& field) const { return Value(field).AsVec3(); }
engine::Color JsonReader::Color(const std::string& field) const { return Value(field).AsColor(); }
engine::Curve JsonReader::Curve(const std::string& field) const { return Value(field).AsCurve(); }
std::vector<JsonReader> JsonReader::Array(const std::string& field) const { return Value(field).AsArray(); }

JsonReader JsonReader::Object(const std::string& field) const {
  // The child reports the error, so the path names the field and not its parent.
  const JsonReader value = Value(field);
  if (!value.IsObject()) value.Fail("expected an object");
  return value;
}

// As in the other optional getters, a field that is present but has the wrong type still throws
// instead of giving the default.
int JsonReader::OptionalInt(const std::string& field, int def) const {
  return Find(field) != nullptr ? Int(field) : def;
}
float JsonReader::OptionalFloat(const std::string& field, float def) const {
  return Find(field) != nullptr ? Float(field) : def;
}
bool JsonReader::OptionalBool(const std::string& field, bool def) const {
  return Find(field) != nullptr ? Bool(field) : def;
}

std::string JsonReader::OptionalString(const std::string& field, const std::string& def) const {
  return Find(field) != nullptr ? String(field) : def;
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

double JsonReader::AsNumberIn(double min, double max) const {
  if (!IsNumber()) Fail("expected a number");
  const double number = node->get<double>();
  // Both ends are allowed: with 0 to 1, the values 0 and 1 pass and 1.5 fails.
  if (!std::isfinite(number) || number < min || number > max) Fail(Range("a number", min, max));
  return number;
}

double JsonReader::NumberIn(const std::string& field, double min, double max) const {
  return Value(field).AsNumberIn(min, max);
}

double JsonReader::OptionalNumberIn(const std::string& field, double def, double min, double max) const {
  // The default is returned without a range check, so it may lie outside min and max as a marker
  // for "not given".
  return Find(field) != nullptr ? NumberIn(field, min, max) : def;
}

int JsonReader::IntIn(const std::string& field, int min, int max) const {
  const int value = Int(field);
  // Int has already checked the type; the field is passed to Fail because this reader stands at
  // the parent.
  if (value < min || value > max) Fail(field, Range("an integer", min, max));
  return value;
}

int JsonReader::OptionalIntIn(const std::string& field, int def, int min, int max) const {
  return Find(field) != nullptr ? IntIn(field, min, max) : def;
}

int JsonReader::IntAtLeast(const std::string& field, int min) const {
  const int value = Int(field);
  if (value < min) Fail(field, Range("an integer", min, NO_LIMIT));
  return value;
}

int JsonReader::OptionalIntAtLeast(const std::string& field, int def, int min) const {
  return Find(field) != nullptr ? IntAtLeast(field, min) : def;
}

float JsonReader::Positive(const std::string& field) const {
  const float value = Float(field);
  // Written as a negation so that NaN is refused along with 0 and negative numbers.
  if (!(value > 0.0f)) Fail(field, "expected a number above 0");
  return value;
}

float JsonReader::OptionalPositive(const std::string& field, float def) const {
  return Find(field) != nullptr ? Positive(field) : def;
}

size_t JsonReader::Choice(const std::string& field, std::span<const std::string_view> names) const {
  return Value(field).AsChoice(names);
}

// Returns the position in names, so a caller that maps it to an enum must keep both in the same
// order. Matching is exact, including case.
size_t JsonReader::AsChoice(std::span<const std::string_view> names) const {
  if (IsString()) {
    const std::string& text = node->get_ref<const std::string&>();
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == text) return i;
  }
  // Reached by unknown text and by values that aren't strings, so both get the same list of
  // choices. Fail throws, so no return is needed after it.
  std::string list;
  for (const std::string_view name : names) list += (list.empty() ? "" : ", ") + std::string(name);
  Fail("expected one of " + list);
}

// Catches misspelt fields, which the optional getters would silently replace with their default.
// An unknown field is refused even when its value is null, since Members lists it.
void JsonReader::OnlyFields(const std::vector<std::string_view>& known) const {
  for (const auto& [name, value] : Members()) {
    bool found = false;
    for (const std::string_view k : known) found = found || k == name;
    if (!found) Fail(name, "unknown field");
  }
}

}  // namespace engine
