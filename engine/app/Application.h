#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/TimeOfDay.h"
#include "engine/core/Event.h"
#include "engine/core/World.h"

namespace engine {

class JsonReader;

// The running program as the game sees it (world.Service<Application>()): frame rate cap,
// multi-touch, web addresses, quit, scene reload and the device's time of day. The program's loop
// reads the frame rate and the quit request; the platform sets the web opener.
class Application : public Subsystem {
 public:
  using WebOpener = std::function<void(const std::string& address)>;

  explicit Application(World& world) : world_(world) {}

  void SetTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond; }
  int TargetFrameRate() const { return targetFrameRate_; }  // <= 0: no cap

  void SetMultiTouchEnabled(bool enabled) { world_.input.multiTouchEnabled = enabled; }
  bool MultiTouchEnabled() const { return world_.input.multiTouchEnabled; }

  // Web addresses. Only https addresses named in the game's configuration are ever opened (exactly
  // as listed); anything else is refused with a warning and never reaches the opener. Without a
  // list set, the one in the assets' config/game.json ("webAddresses": {name: address}) is used.
  void LoadWebAddresses(const JsonReader& addresses);  // a non-https entry stops with its field named
  void AllowWebAddress(const std::string& name, const std::string& address);  // refused unless https
  std::string WebAddress(const std::string& name);                            // empty for an unknown name
  bool OpenWebAddress(const std::string& address);                            // false when refused
  void SetWebOpener(WebOpener opener) { webOpener_ = std::move(opener); }
  const std::vector<std::string>& OpenedWebAddresses() const { return opened_; }
  static bool IsHttpsAddress(const std::string& address);

  void Quit();
  bool QuitRequested() const { return quitRequested_; }

  // The game's pause: game time stands still (the time scale is held at 0 and given back on
  // resume), every playing sound is held, and the pointer belongs to the interface alone.
  void SetPaused(bool paused);
  bool Paused() const { return paused_; }

  // The window minimised or hidden, or the app sent to the background: the program's loop stops
  // stepping and drawing and waits for the device's next event, and every playing sound is held.
  // The change is raised to the game (true: gone to the background).
  void SetInBackground(bool inBackground);
  bool InBackground() const { return inBackground_; }
  Event<bool> onBackgroundChanged;

  void ReloadScene() { world_.ReloadScene(); }

  TimeOfDay LocalTimeOfDay() const;
  void SetTimeOfDayOverride(std::optional<TimeOfDay> timeOfDay) { timeOfDayOverride_ = timeOfDay; }

 private:
  void EnsureWebAddresses();
  void HoldSounds();

  World& world_;
  int targetFrameRate_ = -1;
  bool quitRequested_ = false;
  bool paused_ = false;
  bool inBackground_ = false;
  bool soundsHeld_ = false;
  float timeScaleBeforePause_ = 1.0f;
  bool webAddressesSet_ = false;
  std::map<std::string, std::string> webAddresses_;
  std::vector<std::string> opened_;
  WebOpener webOpener_;
  std::optional<TimeOfDay> timeOfDayOverride_;
};

}  // namespace engine
