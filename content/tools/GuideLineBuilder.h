#pragma once
#include <memory>
#include <span>

#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "engine/render/Texture.h"

namespace Orvanta {
class GuideLine;
}

namespace content {

// Guide lines for the cuts: a strip of arrow-shaped dashes laid along a path over the skin, whose
// "_MainTex" scrolls from the path's start towards its end once the line is enabled
// (GuideLine::Enable((0, -1), 1)), in a transparent unlit material with "_Opacity" and "_fade".
class GuideLineBuilder {
 public:
  static constexpr float WIDTH = 0.05f;        // across the strip
  static constexpr float DASH_LENGTH = 0.06f;  // one dash and its gap, along the strip
  static constexpr float LIFT = 0.006f;        // above the skin, so the strip never sinks into it

  // `path` and `normals` (one for all, or one per point) in the parent's space; the line starts
  // hidden, like every guide line until its cut comes.
  static Orvanta::GuideLine& Build(engine::World& world, engine::SceneObject* parent,
                                   std::span<const engine::Vec3> path, std::span<const engine::Vec3> normals,
                                   engine::Color color = engine::Color(1.0f), float width = WIDTH);
  // The dash texture, one dash per repeat along v, pointing towards v = 0.
  static std::shared_ptr<engine::Texture> DashTexture();
};

}  // namespace content
