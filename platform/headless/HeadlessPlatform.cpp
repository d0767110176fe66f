/*
 * Gives the world's input a screen size from the options and answers a screenshot request with a
 * warning, since nothing is drawn.
 */
#include "platform/headless/HeadlessPlatform.h"

#include "engine/core/Log.h"

namespace platform {

void HeadlessPlatform::Attach(engine::World& world) {
  world.input.screenWidth = options_.windowWidth;
  world.input.screenHeight = options_.windowHeight;
}

void HeadlessPlatform::CaptureNextFrame(const std::string& path) {
  engine::Log::Warning("No screenshot in headless mode: " + path + " is not written");
}

}  // namespace platform
