#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Texture.h"

namespace engine {

enum class EShader { Toon, Unlit, Transparent, Particle, UI };

// A shader kind and its named properties. A plain copy is an independent material that still
// points at the same textures. Properties live in short flat lists: a material has a handful.
class Material {
 public:
  static constexpr std::string_view MAIN_TEX = "_MainTex";
  static constexpr std::string_view COLOR = "_Color";

  struct FloatProperty {
    std::string name;
    float value = 0.0f;
  };
  struct ColorProperty {
    std::string name;
    Color value{1.0f};
  };
  struct TextureProperty {
    std::string name;
    std::shared_ptr<Texture> texture;
    Vec2 offset{0.0f};
    Vec2 scale{1.0f};
  };

  std::string name;
  EShader shader = EShader::Toon;
  int renderQueue = 2000;  // drawn in ascending order
  bool transparent = false;
  // Open surfaces seen from both sides (guide lines, sheets); closed meshes show only their front.
  bool doubleSided = false;

  Material() = default;
  // Render queue and transparency follow the shader kind.
  explicit Material(EShader shaderKind, std::string materialName = {});
  static int DefaultRenderQueue(EShader shaderKind);
  static bool IsTransparentShader(EShader shaderKind);

  void SetFloat(std::string_view property, float value);
  float GetFloat(std::string_view property, float fallback = 0.0f) const;
  bool HasFloat(std::string_view property) const;

  void SetColor(std::string_view property, Color value);
  Color GetColor(std::string_view property, Color fallback = Color(1.0f)) const;
  bool HasColor(std::string_view property) const;

  void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);
  const std::shared_ptr<Texture>& GetTexture(std::string_view property) const;  // null when unset
  bool HasTexture(std::string_view property) const;
  void SetTextureOffset(std::string_view property, Vec2 offset);
  Vec2 GetTextureOffset(std::string_view property) const;  // (0, 0) when unset
  void SetTextureScale(std::string_view property, Vec2 scale);
  Vec2 GetTextureScale(std::string_view property) const;  // (1, 1) when unset

  const std::vector<FloatProperty>& Floats() const { return floats; }
  const std::vector<ColorProperty>& Colors() const { return colors; }
  const std::vector<TextureProperty>& Textures() const { return textures; }

 private:
  std::vector<FloatProperty> floats;
  std::vector<ColorProperty> colors;
  std::vector<TextureProperty> textures;
};

}  // namespace engine
