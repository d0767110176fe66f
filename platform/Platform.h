#pragma once
#include <optional>
#include <string>

#include "engine/core/World.h"
#include "platform/RenderQuality.h"

namespace platform {

struct PlatformOptions {
  bool headless = false;
  bool offscreen = false;
  bool fullscreen = false;
  int windowWidth = 540;
  int windowHeight = 960;
  std::string title = "Orchard ER";
  std::optional<ERenderQuality> quality;  // forced; otherwise chosen from the GL renderer and frame times
};

// What the program needs from the operating system: events in, frames and sound out.
class Platform {
 public:
  virtual ~Platform() = default;
  // Hooks the platform into the world: screen size, renderer, sound device, haptics, web addresses.
  virtual void Attach(engine::World& world) = 0;
  // Feeds this frame's device events into the world's input; false once the player closed the window.
  virtual bool PumpEvents(engine::World& world) = 0;
  // Sleeps until the device has an event (or a short while has passed): the loop's wait while the
  // app is in the background.
  virtual void WaitForEvents() {}
  // Asks for the next rendered frame to be written as PNG.
  virtual void CaptureNextFrame(const std::string& path) = 0;
  virtual bool HasRenderer() const = 0;
  // Stops the sound device before the world goes away.
  virtual void Detach() = 0;
};

}  // namespace platform
