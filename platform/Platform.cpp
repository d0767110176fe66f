/*
 * Chooses the platform implementation from the options; headless wins over the offscreen and
 * fullscreen flags, which are passed on unread.
 */
#include "platform/Platform.h"

#include "platform/headless/HeadlessPlatform.h"
#include "platform/sdl/SdlPlatform.h"

namespace platform {

std::unique_ptr<Platform> CreatePlatform(const PlatformOptions& options) {
  if (options.headless) return std::make_unique<HeadlessPlatform>(options);
  return std::make_unique<SdlPlatform>(options);
}

}  // namespace platform
