#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/gl/GlRenderer.h"

struct SDL_Window;
struct _SDL_GameController;

namespace platform {

class UiPainter;

// A portrait window with an OpenGL 3.3 context (or SDL's offscreen driver), mouse and touch input,
// the sound device fed by the world's mixer, rumble, and web addresses opened through SDL.
class SdlPlatform : public Platform {
 public:
  explicit SdlPlatform(const PlatformOptions& options);
  ~SdlPlatform() override;

  void Attach(engine::World& world) override;
  bool PumpEvents(engine::World& world) override;
  void WaitForEvents() override;
  void CaptureNextFrame(const std::string& path) override { capturePath_ = path; }
  bool HasRenderer() const override { return true; }
  void Detach() override;

  void RenderFrame(engine::World& world);
  GlRenderer& Renderer() { return *renderer_; }
  UiPainter& Ui() { return *ui_; }

  // Tests read rendered frames back: RGBA rows top to bottom, kept when asked.
  bool keepLastFrame = false;
  std::vector<std::uint8_t> lastFrame;

 private:
  void UpdateScreenSize(engine::World& world);
  void OnWindowEvent(engine::World& world, unsigned char event);
  void SetInBackground(engine::World& world, bool inBackground);
  void ToggleFullscreen();
  void OpenAudio(engine::World& world);
  void QueueFrameSound(engine::World& world);
  void DrainQueuedSound();
  engine::Vec2 ToScreen(int x, int y) const;

  PlatformOptions options_;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  std::unique_ptr<GlRenderer> renderer_;
  std::unique_ptr<UiPainter> ui_;
  unsigned audioDevice_ = 0;
  // Offscreen with a sound driver named (SDL_AUDIODRIVER=disk, to record a run): each frame queues
  // exactly its own span of sound, so the recording follows game time as headless state does.
  bool queueSound_ = false;
  double queuedFrameCarry_ = 0.0;
  std::vector<float> frameSound_;
  _SDL_GameController* controller_ = nullptr;
  std::string capturePath_;
  QualityGovernor governor_{ERenderQuality::High};
  int drawableWidth_ = 1, drawableHeight_ = 1;
  float pixelScaleX_ = 1.0f, pixelScaleY_ = 1.0f;
};

}  // namespace platform
