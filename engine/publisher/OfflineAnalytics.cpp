/*
 * Stands in for an analytics service on the local machine. Events pass through Write, which
 * appends them to a file as one JSON object per line and also keeps them in memory. A/B groups
 * come from an override, then the settings store, then a random draw that is stored; remote
 * variables come from an override, then the loaded values. Tests should be declared or loaded
 * before their groups are asked for, since a draw needs the list of groups.
 */
#include "engine/publisher/OfflineAnalytics.h"

#include <algorithm>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/publisher/AbTestPanel.h"
#include "engine/publisher/Publisher.h"
#include "engine/resources/JsonReader.h"
#include "engine/resources/Resources.h"
#include "engine/storage/SettingsStore.h"

namespace engine {

namespace {
// The default clock, looked up at each call, so events logged while there is no current world get
// time 0.
double WorldClock() {
  const World* world = World::Current();
  return world ? world->time.realtimeSinceStartup : 0.0;
}

bool Contains(const std::vector<std::string>& groups, const std::string& group) {
  return std::find(groups.begin(), groups.end(), group) != groups.end();
}
}  // namespace

OfflineAnalytics::OfflineAnalytics(const std::string& dataDir, SettingsStore& store)
    : store_(store), filePath_((std::filesystem::path(dataDir) / FILE_NAME).string()), clock_(WorldClock) {
  // A failure to create the directory is not reported here; it surfaces as the warning in Write
  // when the file cannot be written.
  std::error_code ignored;
  std::filesystem::create_directories(dataDir, ignored);
  // Append mode keeps the events of earlier runs.
  file_.open(filePath_, std::ios::app);
}

OfflineAnalytics::~OfflineAnalytics() {
  // Unregisters only if this object is still the installed service, so a replacement stays
  // installed.
  if (&Publisher::Analytics() == static_cast<IAnalytics*>(this)) Publisher::SetAnalytics(nullptr);
  if (AbTestPanel* panel = panel_.Get()) {
    // The panel was built with a reference to this object, so it is detached before being removed.
    panel->Detach();
    World& world = panel->GetWorld();
    if (world.InFrame()) world.Destroy(panel->gameObject);
    else world.DestroyImmediate(panel->gameObject);
  }
}

void OfflineAnalytics::DeclareAbTest(const std::string& test, std::vector<std::string> groups) {
  // GetAbGroup picks an index into the groups, so an empty list must not get into tests_.
  if (groups.empty()) {
    Log::Warning("OfflineAnalytics: A/B test without groups: " + test);
    return;
  }
  auto it = std::find_if(tests_.begin(), tests_.end(), [&](const AbTest& t) { return t.name == test; });
  // Declaring a known test again replaces its groups and keeps its place in the list.
  if (it != tests_.end()) it->groups = std::move(groups);
  else tests_.push_back(AbTest{test, std::move(groups)});
}

void OfflineAnalytics::LoadAbTests(const JsonReader& tests) {
  for (const auto& [name, value] : tests.Members()) {
    std::vector<std::string> groups;
    for (const JsonReader& group : value.AsArray()) groups.push_back(group.AsString());
    // Checked here as well, so that an empty list in a configuration is reported through the
    // reader instead of being skipped with DeclareAbTest's warning.
    if (groups.empty()) value.Fail("expected at least one group");
    DeclareAbTest(name, std::move(groups));
  }
}

void OfflineAnalytics::SetRemoteVariable(const std::string& name, const std::string& value) {
  remoteVariables_[name] = value;
}

// Stores every value as text that the typed getters can parse back. The number's form matters: 3
// becomes "3" and reads as an int, while 3.0 becomes "3.0", which ParseInt refuses, so an int
// getter returns its default.
void OfflineAnalytics::LoadRemoteVariables(const JsonReader& variables) {
  for (const auto& [name, value] : variables.Members()) {
    if (value.IsString()) SetRemoteVariable(name, value.AsString());
    else if (value.IsBool()) SetRemoteVariable(name, value.AsBool() ? "true" : "false");
    else if (value.IsNumber()) SetRemoteVariable(name, value.Json().dump());  // as written: "3", "0.25"
    else value.Fail("expected a text, a number or true/false");
  }
}

// Both files are optional, and so is the "abTests" section. Loading again replaces entries of the
// same name and keeps the others.
void OfflineAnalytics::LoadConfiguration() {
  if (Resources::Exists("config/game.json")) {
    const JsonReader game = Resources::Read("config/game");
    if (game.Has("abTests")) LoadAbTests(game.Object("abTests"));
  }
  if (Resources::Exists("config/remote.json")) LoadRemoteVariables(Resources::Read("config/remote"));
}

void OfflineAnalytics::OverrideAbGroup(const std::string& test, const std::string& group) {
  const AbTest* declared = FindTest(test);
  if (!declared) Log::Warning("OfflineAnalytics: override of an unknown A/B test: " + test);
  else if (!Contains(declared->groups, group))
    Log::Warning("OfflineAnalytics: A/B test " + test + " has no group " + group);
  // Stored even after a warning, and GetAbGroup returns it without checking the test's groups. It
  // is not written to the store.
  groupOverrides_[test] = group;
}

void OfflineAnalytics::OverrideRemoteVariable(const std::string& name, const std::string& value) {
  remoteOverrides_[name] = value;
}

void OfflineAnalytics::SetAbGroup(const std::string& test, const std::string& group) {
  store_.SetString(GROUP_KEY_PREFIX + test, group);
  // An override would hide the group just stored, so it is dropped. The group is not checked here;
  // if the declared test lacks it, the next GetAbGroup draws another.
  groupOverrides_.erase(test);
  Log::Debug("OfflineAnalytics: A/B test " + test + " set to group " + group);
}

void OfflineAnalytics::SetClock(Clock clock) { clock_ = std::move(clock); }

// The result points into tests_, which DeclareAbTest modifies, so use it at once rather than
// keeping it.
const AbTest* OfflineAnalytics::FindTest(const std::string& test) const {
  auto it = std::find_if(tests_.begin(), tests_.end(), [&](const AbTest& t) { return t.name == test; });
  return it == tests_.end() ? nullptr : &*it;
}

std::string OfflineAnalytics::GetAbGroup(const std::string& test) {
  if (auto it = groupOverrides_.find(test); it != groupOverrides_.end()) return it->second;
  const std::string key = GROUP_KEY_PREFIX + test;
  const AbTest* declared = FindTest(test);
  if (!declared) {
    // A test no longer declared still answers with the group stored for it earlier; only one with
    // no stored group is unknown.
    if (store_.HasKey(key)) return store_.GetString(key);
    Log::Warning("OfflineAnalytics: unknown A/B test: " + test);
    return {};
  }
  // A stored group that the test no longer has is drawn again.
  if (store_.HasKey(key)) {
    std::string stored = store_.GetString(key);
    // If the groups change from a, b to b, c, a player stored in b stays there, while one stored
    // in a falls through to a new draw.
    if (Contains(declared->groups, stored)) return stored;
  }
  const std::string& drawn =
      declared->groups[static_cast<size_t>(Random::Range(0, static_cast<int>(declared->groups.size())))];
  // Storing the draw is what keeps the player in the same group on later calls.
  store_.SetString(key, drawn);
  Log::Debug("OfflineAnalytics: A/B test " + test + " drew group " + drawn);
  return drawn;
}

std::optional<std::string> OfflineAnalytics::FindRemoteVariable(const std::string& name) const {
  if (auto it = remoteOverrides_.find(name); it != remoteOverrides_.end()) return it->second;
  if (auto it = remoteVariables_.find(name); it != remoteVariables_.end()) return it->second;
  return std::nullopt;
}

void OfflineAnalytics::CustomEvent(const std::string& name, const Parameters& parameters) { Write(name, parameters); }

void OfflineAnalytics::LevelStarted(const std::string& levelId) { Write("level_started", {{"level_id", levelId}}); }

void OfflineAnalytics::LevelSucceeded(const std::string& levelId) { Write("level_succeeded", {{"level_id", levelId}}); }

// LevelStarted("7") gives a line such as
// {"event":"level_started","params":{"level_id":"7"},"seq":4,"t":2.5}. Parameter values stay JSON
// strings even when they look like numbers, and line breaks inside them are escaped, so an event
// cannot spill onto a second line.
void OfflineAnalytics::Write(const std::string& name, const Parameters& parameters) {
  AnalyticsEvent event{name, parameters, ++sequence_, clock_ ? clock_() : 0.0};
  nlohmann::json line = {
      {"event", event.name}, {"params", nlohmann::json::object()}, {"seq", event.sequence}, {"t", event.time}};
  for (const auto& [key, value] : event.parameters) line["params"][key] = value;
  // Invalid UTF-8 is replaced rather than thrown: an event is never worth stopping the game for.
  file_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  // Flushing after each event hands it to the system at once and makes a write failure visible to
  // the check below.
  file_.flush();
  // A failed stream stays failed, so without the flag every later event would warn again.
  if (!file_ && !warnedUnwritable_) {
    warnedUnwritable_ = true;
    Log::Warning("OfflineAnalytics: cannot write " + filePath_);
  }
  // Kept in memory whether or not the file could be written.
  recorded_.push_back(std::move(event));
}

void OfflineAnalytics::ShowAbPanel() {
  // Built afresh each time, so tests declared since the last time show too.
  if (AbTestPanel* old = panel_.Get()) {
    old->Detach();
    // Hidden as well as destroyed, so the old panel does not show alongside the new one.
    old->gameObject.SetActive(false);
    old->GetWorld().Destroy(old->gameObject);
  }
  World* world = World::Current();
  if (!world) {
    Log::Warning("OfflineAnalytics: no world to show the A/B panel in");
    return;
  }
  panel_ = &AbTestPanel::Build(*world, *this);
}

// Only hides the panel; it exists until the next ShowAbPanel or the destructor removes it.
void OfflineAnalytics::HideAbPanel() {
  if (AbTestPanel* panel = panel_.Get()) panel->gameObject.SetActive(false);
}

}  // namespace engine
