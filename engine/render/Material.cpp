/*
 * Stores a material's named floats, colours and textures, and derives draw order and transparency
 * from its shader kind. Setters go through FindOrAdd, which creates a missing entry, while getters
 * go through Find and return a fallback without adding anything. Names are compared exactly, by
 * linear search.
 */
#include "engine/render/Material.h"

#include <string>

namespace engine {

namespace {

// One row of the table below. The rows must stay in the enum's order, because the lookup casts the
// shader kind straight to an index with no range check.
struct ShaderTraits {
  int renderQueue;
  bool transparent;
};

// Indexed by EShader.
constexpr ShaderTraits SHADER_TRAITS[] = {
    {2000, false},  // Toon
    {2000, false},  // Unlit
    {3000, true},   // Transparent
    {3100, true},   // Particle: after transparent surfaces
    {4000, true},   // UI: last, over the scene
};

// Works on const and mutable lists alike.
template <typename List>
auto Find(List& list, std::string_view property) -> decltype(&list.front()) {
  // The result points into the vector, so adding a property to the same list can invalidate it.
  for (auto& p : list)
    if (p.name == property) return &p;
  return nullptr;
}

template <typename T>
T& FindOrAdd(std::vector<T>& list, std::string_view property) {
  if (T* found = Find(list, property)) return *found;
  // Only the name is given, so the other fields keep their defaults: setting just an offset on a
  // new texture property leaves the texture null and the scale (1, 1).
  list.push_back(T{std::string(property)});
  return list.back();
}

}  // namespace

// Queue and transparency are taken from the table once, here. Assigning `shader` later leaves both
// as they were.
Material::Material(EShader shaderKind, std::string materialName)
    : name(std::move(materialName)),
      shader(shaderKind),
      renderQueue(DefaultRenderQueue(shaderKind)),
      transparent(IsTransparentShader(shaderKind)) {}

int Material::DefaultRenderQueue(EShader shaderKind) { return SHADER_TRAITS[static_cast<int>(shaderKind)].renderQueue; }

bool Material::IsTransparentShader(EShader shaderKind) {
  return SHADER_TRAITS[static_cast<int>(shaderKind)].transparent;
}

void Material::SetFloat(std::string_view property, float value) { FindOrAdd(floats, property).value = value; }

float Material::GetFloat(std::string_view property, float fallback) const {
  const FloatProperty* p = Find(floats, property);
  return p ? p->value : fallback;
}

bool Material::HasFloat(std::string_view property) const { return Find(floats, property) != nullptr; }

void Material::SetColor(std::string_view property, Color value) { FindOrAdd(colors, property).value = value; }

Color Material::GetColor(std::string_view property, Color fallback) const {
  const ColorProperty* p = Find(colors, property);
  return p ? p->value : fallback;
}

bool Material::HasColor(std::string_view property) const { return Find(colors, property) != nullptr; }

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
  FindOrAdd(textures, property).texture = std::move(texture);
}

const std::shared_ptr<Texture>& Material::GetTexture(std::string_view property) const {
  // The getter returns a reference, so the null result needs an object that outlives the call.
  static const std::shared_ptr<Texture> NONE;
  const TextureProperty* p = Find(textures, property);
  return p ? p->texture : NONE;
}

bool Material::HasTexture(std::string_view property) const {
  const TextureProperty* p = Find(textures, property);
  // An entry may exist with a null texture, for instance after only its offset was set, and that
  // counts as having none.
  return p && p->texture;
}

void Material::SetTextureOffset(std::string_view property, Vec2 offset) {
  FindOrAdd(textures, property).offset = offset;
}

Vec2 Material::GetTextureOffset(std::string_view property) const {
  const TextureProperty* p = Find(textures, property);
  return p ? p->offset : Vec2(0.0f);
}

void Material::SetTextureScale(std::string_view property, Vec2 scale) { FindOrAdd(textures, property).scale = scale; }

Vec2 Material::GetTextureScale(std::string_view property) const {
  const TextureProperty* p = Find(textures, property);
  return p ? p->scale : Vec2(1.0f);
}

}  // namespace engine
