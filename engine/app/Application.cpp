/*
 * Holds program-wide state for the game: the allowed web addresses, the quit request, time of day,
 * pause and background. The address list comes from code or, at the first lookup without one, from
 * config/game.json, and OpenWebAddress passes on only its exact entries. Pause and background are
 * separate flags that HoldSounds combines into one hold on the mixer, so each setter updates its
 * flag before calling it.
 */
#include "engine/app/Application.h"

#include <algorithm>
#include <ctime>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/resources/JsonReader.h"
#include "engine/resources/Resources.h"
#include "engine/ui/EventSystem.h"

namespace engine {

namespace {
// A refused address can be anything: keep the log line one short line.
std::string Printable(const std::string& address) {
  constexpr size_t LIMIT = 200;
  std::string out = address.substr(0, LIMIT);
  // Taking unsigned char keeps bytes above 0x7f from comparing as negative, so they pass while
  // control characters become '?'.
  std::replace_if(
      out.begin(), out.end(), [](unsigned char c) { return c < ' ' || c == 0x7f; }, '?');
  return address.size() > LIMIT ? out + "..." : out;
}
}  // namespace

bool Application::IsHttpsAddress(const std::string& address) {
  static const std::string scheme = "https://";
  if (address.size() <= scheme.size() || address.compare(0, scheme.size(), scheme) != 0) return false;
  // A host must follow, and nothing that could split the address on its way to the opener.
  if (address[scheme.size()] == '/') return false;
  return std::none_of(address.begin(), address.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; });
}

void Application::LoadWebAddresses(const JsonReader& addresses) {
  // Filled aside and moved in at the end, so an entry that fails leaves the previous list as it
  // was.
  std::map<std::string, std::string> loaded;
  for (const auto& [name, value] : addresses.Members()) {
    const std::string address = value.AsString();
    if (!IsHttpsAddress(address)) value.Fail("expected an https address");
    loaded[name] = address;
  }
  webAddresses_ = std::move(loaded);
  webAddressesSet_ = true;
}

void Application::AllowWebAddress(const std::string& name, const std::string& address) {
  // Set even when the address is then refused, so from here on config/game.json is not consulted.
  webAddressesSet_ = true;
  if (!IsHttpsAddress(address)) {
    Log::Warning("Application: web address \"" + name + "\" is not https, not allowed: " + Printable(address));
    return;
  }
  webAddresses_[name] = address;
}

void Application::EnsureWebAddresses() {
  if (webAddressesSet_) return;
  // Set before reading, so a missing file or key is looked for only once.
  webAddressesSet_ = true;
  if (!Resources::Exists("config/game.json")) return;
  const JsonReader game = Resources::Read("config/game");
  if (game.Has("webAddresses")) LoadWebAddresses(game.Object("webAddresses"));
}

std::string Application::WebAddress(const std::string& name) {
  EnsureWebAddresses();
  const auto it = webAddresses_.find(name);
  return it == webAddresses_.end() ? std::string() : it->second;
}

bool Application::OpenWebAddress(const std::string& address) {
  EnsureWebAddresses();
  // Compares whole values, not prefixes or names: a listed address with one more path segment is
  // refused.
  const bool listed = std::any_of(webAddresses_.begin(), webAddresses_.end(),
                                  [&](const auto& entry) { return entry.second == address; });
  if (!listed || !IsHttpsAddress(address)) {
    Log::Warning("Application: refused to open a web address not in the game's configuration: " + Printable(address));
    return false;
  }
  opened_.push_back(address);
  Log::Debug("Application: opening " + address);
  if (webOpener_) webOpener_(address);
  return true;
}

void Application::Quit() {
  quitRequested_ = true;
  Log::Debug("Application: quit requested");
}

TimeOfDay Application::LocalTimeOfDay() const {
  if (timeOfDayOverride_) return *timeOfDayOverride_;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return TimeOfDay{local.tm_hour, local.tm_min, local.tm_sec};
}

void Application::SetPaused(bool paused) {
  // A second pause must stop here, or it would save the held 0 as the scale to restore.
  if (paused == paused_) return;
  paused_ = paused;
  if (paused) {
    // A scale of 0.5 is saved, held at 0 and given back as 0.5; a scale set during the pause is
    // overwritten on resume.
    timeScaleBeforePause_ = world_.time.timeScale;
    world_.time.timeScale = 0.0f;
  } else {
    world_.time.timeScale = timeScaleBeforePause_;
  }
  if (EventSystem* events = world_.FindService<EventSystem>()) events->holdsPointer = paused;
  HoldSounds();
}

void Application::SetInBackground(bool inBackground) {
  if (inBackground == inBackground_) return;
  inBackground_ = inBackground;
  HoldSounds();
  // Raised last, so handlers already see the new flag and the updated sound hold.
  onBackgroundChanged.Raise(inBackground);
}

// Held while either holds: a restored window under the pause panel stays quiet.
void Application::HoldSounds() {
  const bool hold = paused_ || inBackground_;
  // Pausing, hiding and restoring the window keeps `hold` true throughout, so the mixer is paused
  // once and resumes only when the pause ends.
  if (hold == soundsHeld_) return;
  soundsHeld_ = hold;
  AudioMixer& mixer = world_.Service<AudioSystem>().mixer;
  if (hold) mixer.PauseAll();
  else mixer.ResumeAll();
}

}  // namespace engine
