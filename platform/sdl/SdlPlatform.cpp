/*
 * Runs the game in an SDL window with an OpenGL context. The constructor builds window, context,
 * renderer and painter in that order, since each needs the one before; Attach then ties them to a
 * world, whose render phase reaches RenderFrame through RenderService. PumpEvents turns SDL events
 * into world input, in drawable pixels with y upwards, using the sizes UpdateScreenSize keeps.
 * Sound is either pulled by the device through MixCallback or queued frame by frame, as OpenAudio
 * decides. Detach lets go of the sound device and the haptics hooks, and the destructor runs it
 * before anything is torn down.
 */
#include "platform/sdl/SdlPlatform.h"

#include <SDL.h>

#include <chrono>
#include <stdexcept>

#include "engine/app/Application.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/haptics/Haptics.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "platform/gl/RenderView.h"
#include "platform/gl/Screenshot.h"
#include "platform/gl/UiPainter.h"

namespace platform {

using namespace engine;

namespace {
// Draws the world at the render phase of its frame.
class RenderService : public Subsystem {
 public:
  explicit RenderService(World& world) : world_(world) {}
  // Null until Attach sets it; until then OnRender draws nothing.
  SdlPlatform* platform = nullptr;
  void OnRender() override {
    if (platform) platform->RenderFrame(world_);
  }

 private:
  World& world_;
};

// SDL calls this from its audio thread, not from the game loop. A stereo float frame is 8 bytes,
// so a 4096-byte buffer asks the mixer for 512 frames. The rate must match the one OpenAudio
// requests.
void MixCallback(void* user, Uint8* stream, int bytes) {
  auto* mixer = static_cast<AudioMixer*>(user);
  mixer->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)), 48000);
}
}  // namespace

SdlPlatform::SdlPlatform(const PlatformOptions& options) : options_(options) {
  // SDL_Init picks the video driver, so the hint has to be set before it.
  if (options.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  // Stops SDL from making mouse events out of touches and touches out of mouse events; otherwise
  // one press would arrive twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    throw std::runtime_error(std::string("SDL video: ") + SDL_GetError());
#ifdef __EMSCRIPTEN__
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);  // WebGL2
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
  // Like the version and profile above, these attributes only count for a window and context
  // created after them.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The window itself is never multisampled: the renderer multisamples its own scene target when
  // the quality asks for it, so the choice can follow the measured frame time.
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
  // High-DPI lets the drawable have more pixels than the window has units, which is why
  // UpdateScreenSize measures both.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.windowWidth,
                             options.windowHeight, flags);
  if (!window_) throw std::runtime_error(std::string("SDL window: ") + SDL_GetError());
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) throw std::runtime_error(std::string("OpenGL 3.3 context: ") + SDL_GetError());
  // Offscreen frames do not wait for a display refresh; windowed ones sync to it.
  SDL_GL_SetSwapInterval(options.offscreen ? 0 : 1);
  renderer_ = std::make_unique<GlRenderer>();
  // Needs the context that SDL_GL_CreateContext has just made current; a null name is passed on as
  // an empty string.
  const char* glName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  // A quality given in the options wins over the guess from the renderer's name.
  governor_ = QualityGovernor(options.quality.value_or(GuessQuality(glName ? glName : "")));
  renderer_->SetQuality(SettingsFor(governor_.Quality()));
  Log::Debug(std::string("Renderer: ") + (glName ? glName : "unknown") + ", quality " + ToString(governor_.Quality()) +
             (options.quality ? " (forced)" : ""));
  ui_ = std::make_unique<UiPainter>(*renderer_);
  // A controller is optional: a failure here leaves controller_ null, and only rumble depends on
  // it.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
    for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i)
      if (SDL_IsGameController(i)) controller_ = SDL_GameControllerOpen(i);
  }
}

// Teardown runs against construction. Detach comes first so that the audio callback has stopped,
// the painter goes before the renderer it refers to, and both go while the OpenGL context still
// exists.
SdlPlatform::~SdlPlatform() {
  Detach();
  ui_.reset();
  renderer_.reset();
  if (controller_) SDL_GameControllerClose(controller_);
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

void SdlPlatform::Attach(World& world) {
  UpdateScreenSize(world);
  world.Service<RenderService>().platform = this;
  world.Service<Application>().SetWebOpener([](const std::string& address) { SDL_OpenURL(address.c_str()); });
  OpenAudio(world);
  // The sink captures this platform, so Detach has to clear it before the platform goes away.
  Haptics::Instance().SetDeviceSink([this](EImpact impact) {
    if (controller_)
      SDL_GameControllerRumble(controller_, impact == EImpact::Heavy ? 0xC000 : 0x6000,
                               impact == EImpact::Heavy ? 0xFFFF : 0x8000, impact == EImpact::Heavy ? 60 : 30);
  });
  Haptics::Instance().SetDevicePresent(controller_ != nullptr);
}

void SdlPlatform::OpenAudio(World& world) {
  // Offscreen runs have nobody listening and want sound state to follow the frames, as headless
  // does; one that names a sound driver is recorded, frame by frame.
  if (options_.offscreen && !SDL_getenv("SDL_AUDIODRIVER")) return;
  // An offscreen run only gets here with a sound driver named, so it queues its sound; a windowed
  // run uses the callback.
  queueSound_ = options_.offscreen;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("No sound device: ") + SDL_GetError());
    return;
  }
  AudioSystem& audio = world.Service<AudioSystem>();
  SDL_AudioSpec want{}, have{};
  want.freq = 48000;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  // 512 frames at 48000 Hz is about 10.7 ms of sound per callback.
  want.samples = 512;
  // A null callback puts the SDL device in queue mode, which SDL_QueueAudio requires.
  want.callback = queueSound_ ? nullptr : MixCallback;
  want.userdata = &audio.mixer;
  // With no changes allowed, SDL converts to whatever the hardware uses, so both mixing paths can
  // count on 48 kHz stereo floats.
  audioDevice_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!audioDevice_) {
    Log::Warning(std::string("No sound device: ") + SDL_GetError());
    return;
  }
  // Set only once a device is open; the earlier returns leave the audio system as it was.
  audio.deviceDriven = true;
  // SDL opens devices paused, so playback has to be started.
  SDL_PauseAudioDevice(audioDevice_, 0);
}

void SdlPlatform::QueueFrameSound(World& world) {
  constexpr int RATE = 48000;
  // The fraction of a sample left over goes to the next frame, so rounding does not build up into
  // drift. At 144 frames per second each frame wants 333.33 samples, which gives about 333, 333
  // and 334 in turn.
  const double wanted = world.time.unscaledDeltaTime * RATE + queuedFrameCarry_;
  const int frames = static_cast<int>(wanted);
  queuedFrameCarry_ = wanted - frames;
  if (frames <= 0) return;
  // Left and right samples are interleaved, hence two floats per frame.
  frameSound_.resize(2 * static_cast<size_t>(frames));
  world.Service<AudioSystem>().mixer.Mix(frameSound_.data(), frames, RATE);
  // A device slower than the frames holds them back, so the recording never runs dry into gaps.
  constexpr Uint32 MOST_QUEUED = RATE / 4 * 2 * sizeof(float);
  // The limit is 96000 bytes, a quarter of a second. A device that stops taking data holds a frame
  // for two seconds at most, after which the sound is queued anyway.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (SDL_GetQueuedAudioSize(audioDevice_) > MOST_QUEUED && std::chrono::steady_clock::now() < giveUp) SDL_Delay(1);
  SDL_QueueAudio(audioDevice_, frameSound_.data(), static_cast<Uint32>(frameSound_.size() * sizeof(float)));
}

// A recording keeps the sound still queued at the end; the wait is bounded by what is queued
// (a recording device may take it at a twentieth of real time).
void SdlPlatform::DrainQueuedSound() {
  if (!audioDevice_ || !queueSound_) return;
  const Uint32 bytesPerSecond = 48000 * 2 * sizeof(float);
  // Two seconds plus twenty for each second of queued sound: 96000 bytes of 384000 per second give
  // 2000 + 5000 ms. The ull suffix keeps the product in 64 bits, since one queued second would
  // already overflow 32.
  const auto deadline =
      std::chrono::steady_clock::now() +
      std::chrono::milliseconds(2000 + 20000ull * SDL_GetQueuedAudioSize(audioDevice_) / bytesPerSecond);
  while (SDL_GetQueuedAudioSize(audioDevice_) > 0 && std::chrono::steady_clock::now() < deadline) SDL_Delay(10);
}

void SdlPlatform::Detach() {
  // Draining comes before closing, because closing the device discards what is still queued.
  DrainQueuedSound();
  if (audioDevice_) SDL_CloseAudioDevice(audioDevice_);
  // Zero marks the device as closed, so the destructor's call after an explicit Detach neither
  // drains nor closes again.
  audioDevice_ = 0;
  Haptics::Instance().SetDeviceSink(nullptr);
  Haptics::Instance().SetDevicePresent(false);
}

void SdlPlatform::UpdateScreenSize(World& world) {
  int w = 0, h = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window_, &w, &h);
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  // At least one pixel each way, so later code never gets an empty render size.
  drawableWidth_ = std::max(1, dw);
  drawableHeight_ = std::max(1, dh);
  // Pixels per window unit: a window 800 wide with a drawable of 1600 gives 2. A window reporting
  // zero size falls back to 1 instead of dividing by zero.
  pixelScaleX_ = w > 0 ? static_cast<float>(dw) / static_cast<float>(w) : 1.0f;
  pixelScaleY_ = h > 0 ? static_cast<float>(dh) / static_cast<float>(h) : 1.0f;
  world.input.screenWidth = drawableWidth_;
  world.input.screenHeight = drawableHeight_;
}

// SDL counts y down from the top in window units; the result counts up from the bottom in pixels.
// With a drawable height of 1200 and scale 2, y = 100 becomes 1200 - 200 = 1000.
Vec2 SdlPlatform::ToScreen(int x, int y) const {
  return Vec2(static_cast<float>(x) * pixelScaleX_,
              static_cast<float>(drawableHeight_) - static_cast<float>(y) * pixelScaleY_);
}

void SdlPlatform::ToggleFullscreen() {
  const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// Returns false once a quit was seen, but still empties the queue first. The focused field is
// looked up once before the loop, so all text events of this call go to that field.
bool SdlPlatform::PumpEvents(World& world) {
  Input& in = world.input;
  EventSystem* events = world.FindService<EventSystem>();
  InputField* field = events ? events->FocusedInputField() : nullptr;
  // SDL sends text events only while text input is active, and on phones this also brings up the
  // on-screen keyboard, so it follows the focus.
  if (field && !SDL_IsTextInputActive()) SDL_StartTextInput();
  if (!field && SDL_IsTextInputActive()) SDL_StopTextInput();
  SDL_Event e;
  bool running = true;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: running = false; break;
      case SDL_WINDOWEVENT: OnWindowEvent(world, e.window.event); break;
      case SDL_APP_WILLENTERBACKGROUND:
      case SDL_APP_DIDENTERBACKGROUND: SetInBackground(world, true); break;
      case SDL_APP_DIDENTERFOREGROUND: SetInBackground(world, false); break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
          in.PushMouseDown(ToScreen(e.button.x, e.button.y));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
          in.PushMouseUp(ToScreen(e.button.x, e.button.y));
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) in.PushMouseMove(ToScreen(e.motion.x, e.motion.y));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // Finger positions run from 0 to 1 with y down, so they scale straight to the drawable
        // without the window's pixel scale: y = 0.25 on a height of 1000 gives 750.
        const Vec2 p(e.tfinger.x * static_cast<float>(drawableWidth_),
                     (1.0f - e.tfinger.y) * static_cast<float>(drawableHeight_));
        const int finger = static_cast<int>(e.tfinger.fingerId);
        if (e.type == SDL_FINGERDOWN) in.PushTouchDown(finger, p);
        else if (e.type == SDL_FINGERMOTION) in.PushTouchMove(finger, p);
        else in.PushTouchUp(finger, p);
        break;
      }
      case SDL_TEXTINPUT:
        if (field) field->AppendText(e.text.text);
        break;
      case SDL_KEYDOWN:
        // Handled before the repeat check so that a held Backspace keeps deleting; the keys below
        // it act once per press.
        if (field && e.key.keysym.sym == SDLK_BACKSPACE) field->Backspace();
        if (field && (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)) field->Submit();
        if (e.key.repeat) break;
        if (e.key.keysym.sym == SDLK_ESCAPE) in.PushKeyDown(EKey::Escape);
        else if (e.key.keysym.sym == SDLK_AC_BACK) in.PushKeyDown(EKey::Back);
        else if (e.key.keysym.sym == SDLK_F11) ToggleFullscreen();
        break;
      default: break;
    }
  }
  return running;
}

void SdlPlatform::OnWindowEvent(World& world, unsigned char event) {
  switch (event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED: UpdateScreenSize(world); break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN: SetInBackground(world, true); break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN: SetInBackground(world, false); break;
#if defined(__ANDROID__) || defined(__IPHONEOS__)
    // On a phone a window without focus is under another app or the system's shade.
    case SDL_WINDOWEVENT_FOCUS_LOST: SetInBackground(world, true); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: SetInBackground(world, false); break;
#endif
    default: break;
  }
}

// Out of sight the sound device stops asking for samples, so nothing wakes the process for it.
void SdlPlatform::SetInBackground(World& world, bool inBackground) {
  Application& application = world.Service<Application>();
  // One change can arrive as several events, such as minimized and hidden; only the first has an
  // effect.
  if (application.InBackground() == inBackground) return;
  if (audioDevice_) SDL_PauseAudioDevice(audioDevice_, inBackground ? 1 : 0);
  application.SetInBackground(inBackground);
  Log::Debug(inBackground ? "Window out of sight: frames and sound paused" : "Window back in sight");
}

void SdlPlatform::WaitForEvents() {
  constexpr int WAKE_MILLISECONDS = 500;  // a quit asked of a hidden window is never missed for long
  // With a null event SDL leaves what it finds in the queue, so PumpEvents still receives it.
  SDL_WaitEventTimeout(nullptr, WAKE_MILLISECONDS);
}

void SdlPlatform::RenderFrame(World& world) {
  // The clock stops before the buffer swap, so waiting for the display does not count as rendering
  // time.
  const auto start = std::chrono::steady_clock::now();
  if (queueSound_ && audioDevice_) QueueFrameSound(world);
  RenderView view;
  Color clear;
  // Without a main view the frame is still cleared and the interface still drawn.
  const bool hasView = MainView(world, drawableWidth_, drawableHeight_, view, clear);
  renderer_->BeginFrame(drawableWidth_, drawableHeight_, clear);
  // Texture cameras render first, so the main scene can show this frame's textures rather than the
  // last one's.
  for (const Camera* camera : Camera::TextureCameras(world)) {
    const RenderView target = ViewOf(*camera, camera->PixelWidth(), camera->PixelHeight());
    renderer_->BeginTarget(camera->targetTexture, camera->clearColor);
    renderer_->DrawScene(world, target);
    ui_->DrawWorldCanvases(world, target);
    renderer_->EndTarget();
  }
  if (hasView) {
    renderer_->DrawScene(world, view);
    ui_->DrawWorldCanvases(world, view);
  }
  renderer_->FinishScene();
  ui_->Draw(world);
  // Pixels are read before the swap, after which the back buffer's contents are undefined.
  if (keepLastFrame) lastFrame = renderer_->ReadPixels();
  if (!capturePath_.empty()) {
    WritePng(capturePath_, renderer_->Width(), renderer_->Height(), renderer_->ReadPixels());
    Log::Debug("Screenshot written: " + capturePath_);
    // Clearing the path makes a request good for one frame.
    capturePath_.clear();
  }
  renderer_->EndFrame();
  // Offscreen runs and a forced quality keep theirs, so that pictures repeat.
  if (!options_.offscreen && !options_.quality &&
      governor_.Record(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count())) {
    // Takes effect from the next frame, since this one is already drawn.
    renderer_->SetQuality(SettingsFor(governor_.Quality()));
    Log::Debug("Renderer: quality " + ToString(governor_.Quality()) + " from the measured frame time");
  }
  SDL_GL_SwapWindow(window_);
}

}  // namespace platform
