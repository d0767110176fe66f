#pragma once
#include "engine/core/World.h"
#include "platform/gl/GlRenderer.h"

namespace platform {

// The view of the main camera at this drawable size; false when the scene has no main camera.
bool MainView(engine::World& world, int width, int height, RenderView& view, engine::Color& clear);

}  // namespace platform
