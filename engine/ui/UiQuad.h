#pragma once
#include <array>

#include "engine/math/Math.h"
#include "engine/render/Texture.h"
#include "engine/ui/ImageType.h"

namespace engine {

// A textured quad of the user interface, in screen pixels.
struct UiQuad {
  std::array<Vec2, 4> corners{};  // bottom-left, top-left, top-right, bottom-right (after rotation and scale)
  Vec2 uvMin{0.0f};
  Vec2 uvMax{1.0f};
  Color color{1.0f};                 // straight alpha, canvas groups applied
  const Texture* texture = nullptr;  // null: a plain colour

  // Nine-slice: the fixed border as fractions of the quad's sides (left, bottom, right, top) and
  // of the uv rectangle. All zero: stretched as one piece.
  Vec4 sliceBorder{0.0f};
  Vec4 uvBorder{0.0f};

  // Radial fill: only the part of the quad within fillAmount of a full turn about its centre shows,
  // starting at fillOrigin (0 bottom, 1 right, 2 top, 3 left). Horizontal and vertical fills arrive
  // already cut to size.
  bool radialFill = false;
  float fillAmount = 1.0f;
  int fillOrigin = 0;
  bool fillClockwise = true;

  bool Sliced() const { return sliceBorder != Vec4(0.0f); }
};

}  // namespace engine
