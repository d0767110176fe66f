#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Bounds.h"
#include "engine/render/Texture.h"

namespace engine {

enum class EPaintMode { Paint, Erase };

// A texture laid over a renderer's mesh through its UVs, with the object-space position of every
// texel the mesh covers. Solid texels (above one half) are counted per channel as they change.
class PaintableSurface : public Component {
 public:
  int textureWidth = 256;
  int textureHeight = 256;
  Color initialColor{1.0f};
  std::string materialProperty = "_PaintTex";  // where the texture goes on the renderer's material
  // When set, Build gives each covered texel the colour of its object-space position instead of
  // `initialColor`: a pattern that fits any UV layout and texture size.
  std::function<Color(Vec3 objectPosition)> initialPattern;

  // Builds the texel map from the renderer's mesh (done on Awake; call again after a mesh change).
  void Build();
  const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
  int CoveredTexels() const { return static_cast<int>(texels_.size()); }
  int SolidCount(int channel) const { return solid_[static_cast<size_t>(channel)]; }
  float SolidFraction(int channel) const;
  std::array<int, 4> RecountSolid() const;  // a full rescan, for checks
  // The object-space positions of the texels solid in `channel`: where paint is left to take off.
  std::vector<Vec3> SolidPositions(int channel) const;
  Bounds ObjectBounds() const { return bounds_; }

  // Applies a world-space sphere; returns how many texels changed.
  int Stamp(Vec3 worldCenter, float radius, Color color, float opacity, EPaintMode mode, Vec4 channelMask = Vec4(1.0f));
  void Fill(Color color);
  // Gives every covered texel the colour of its object-space position (an authored pattern such
  // as dirt in patches) and recounts; texels the mesh does not cover keep theirs.
  void FillBy(const std::function<Color(Vec3 objectPosition)>& colorAt);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  struct Texel {
    Vec3 position;
    std::uint32_t pixel;  // index into the texture
  };
  void WriteTexel(std::uint32_t pixel, const std::uint8_t next[4]);
  int CellOf(Vec3 p, int axis) const;

  std::shared_ptr<Texture> texture_;
  std::vector<Texel> texels_;
  std::array<int, 4> solid_{};
  Bounds bounds_;
  // A uniform grid over the object bounds: cellStart_[c]..cellStart_[c + 1] indexes sorted texels.
  int grid_ = 16;
  std::vector<std::uint32_t> cellStart_;
  bool changed_ = false;
};

// A world-space sphere that paints or erases the surfaces it overlaps, every frame while enabled.
class SpherePainter : public Component {
 public:
  float radius = 0.1f;
  Color color{1.0f};
  float opacity = 1.0f;
  EPaintMode mode = EPaintMode::Paint;
  Vec4 channelMask{1.0f};
  int LastChangedTexels() const { return lastChanged_; }
  void LateUpdate() override;

 private:
  int lastChanged_ = 0;
};

}  // namespace engine
