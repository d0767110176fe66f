#pragma once
#include <vector>

#include "engine/math/Math.h"
#include "engine/ui/UiQuad.h"
#include "engine/ui/UiTransition.h"

namespace engine {

// Turns draw-list items into plain triangles (three vertices each, screen pixels), so a renderer
// needs no knowledge of nine-slicing, radial fills or transition shapes.
class UiGeometry {
 public:
  struct Vertex {
    Vec2 position{0.0f};
    Vec2 uv{0.0f};
    Color color{1.0f};
  };

  static void AppendQuad(const UiQuad& quad, std::vector<Vertex>& out);
  static void AppendTransition(const UiTransition& transition, Vec2 screenSize, std::vector<Vertex>& out);

  static constexpr int IRIS_SEGMENTS = 48;
};

}  // namespace engine
