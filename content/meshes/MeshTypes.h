#pragma once
#include "engine/math/Math.h"
#include "engine/render/Mesh.h"

namespace content {

// The engine's types that mesh builders shape vertex by vertex, by their short names.
using engine::Color;
using engine::Mat4;
using engine::Mesh;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;

}  // namespace content
