#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/camera/Lens.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/render/Texture.h"

namespace engine {

// A perspective camera looking along its transform's +z. Screen points are pixels of the screen
// (world.input.screenWidth x screenHeight) from the bottom-left corner, y up; viewport points run
// 0..1 across it. The z of a screen or viewport point is the depth in world units along forward.
// A camera with a target texture draws into that texture instead of the screen (its pixels and
// aspect are the texture's), before the screen is drawn; a UI image or a material shows it. Every
// camera draws only the layers of its culling mask.
class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  // A screen narrower than this aspect (width over height) widens the view to keep the width the
  // field of view shows at this aspect, so a tall phone sees as much across as the layout's screen;
  // 0 keeps the vertical field of view at every aspect.
  float fitAspect = 0.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  Color clearColor{0.19f, 0.3f, 0.47f, 1.0f};
  int depth = 0;                            // cameras draw in increasing depth
  std::uint32_t cullingMask = 0xFFFFFFFFu;  // one bit per layer shown
  std::shared_ptr<Texture> targetTexture;   // null: the screen
  bool renderShadows = true;                // off: the sun's shadow pass is skipped for this camera

  // The enabled camera on an object tagged "MainCamera" (the earliest enabled one), or null.
  static Camera* Main(World& world);
  // The enabled cameras that draw into textures, in increasing depth: drawn first each frame.
  static std::vector<Camera*> TextureCameras(World& world);
  // The enabled screen camera of greatest depth (the earliest enabled on a tie), or null: what the
  // screen shows.
  static Camera* ScreenCamera(World& world);

  bool ShowsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask & (1u << layer)) != 0; }

  Lens GetLens() const { return {fieldOfView, nearClipPlane, farClipPlane}; }
  void SetLens(const Lens& lens);

  int PixelWidth() const;
  int PixelHeight() const;
  float Aspect() const;                // width over height
  float EffectiveFieldOfView() const;  // vertical, degrees: fieldOfView widened for a narrow screen

  Mat4 ViewMatrix() const;  // world to camera space: +x right, +y up, +z forward
  Mat4 ProjectionMatrix() const;
  Mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

  // Rays start on the near plane.
  Ray ScreenPointToRay(Vec2 screen) const;
  Ray ViewportPointToRay(Vec2 viewport) const;
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  Vec2 ScreenToViewportPoint(Vec2 screen) const;
  Vec2 ViewportToScreenPoint(Vec2 viewport) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  // Camera-space direction through a viewport point, with z = 1.
  Vec3 ViewportDirection(Vec2 viewport) const;
};

}  // namespace engine
