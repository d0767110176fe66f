#pragma once
#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "platform/gl/GlRenderer.h"

namespace platform {

// The view of the camera that shows (the enabled one of greatest depth) at this drawable size;
// false when no camera is enabled.
bool MainView(engine::World& world, int width, int height, RenderView& view, engine::Color& clear);
// The view of one camera into a target of that size.
RenderView ViewOf(const engine::Camera& camera, int width, int height);

}  // namespace platform
