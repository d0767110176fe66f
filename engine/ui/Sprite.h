#pragma once
#include <memory>
#include <string>

#include "engine/math/Math.h"
#include "engine/render/Texture.h"

namespace engine {

// An image for the user interface. A non-zero border marks the edges (in pixels) that keep their
// size when the image is stretched, so a rounded panel keeps round corners at any size.
struct Sprite {
  std::string name;
  std::shared_ptr<Texture> texture;
  Vec4 border{0.0f};  // left, bottom, right, top
  float pixelsPerUnit = 1.0f;
};

}  // namespace engine
