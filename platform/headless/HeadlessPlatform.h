#pragma once
#include "platform/Platform.h"

namespace platform {

// The null backend: no window, no renderer, no sound device. The game runs the same.
class HeadlessPlatform : public Platform {
 public:
  explicit HeadlessPlatform(const PlatformOptions& options) : options_(options) {}
  void Attach(engine::World& world) override;
  bool PumpEvents(engine::World&) override { return true; }
  void CaptureNextFrame(const std::string& path) override;
  bool HasRenderer() const override { return false; }
  void Detach() override {}

 private:
  PlatformOptions options_;
};

}  // namespace platform
