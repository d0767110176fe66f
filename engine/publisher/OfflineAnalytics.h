#pragma once
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Ring.h"
#include "engine/publisher/AbTest.h"
#include "engine/publisher/AnalyticsEvent.h"
#include "engine/publisher/IAnalytics.h"

namespace engine {

class AbTestPanel;
class JsonReader;
class SettingsStore;

// The built-in analytics service, needing no connection.
// - Events are appended to `analytics.jsonl` in the data folder, one JSON object a line:
//   {"event": name, "params": {...}, "seq": n, "t": seconds}; level calls are the events
//   "level_started" and "level_succeeded" with the parameter "level_id". Each line is flushed as
//   it is written; memory keeps only the latest RECORDS_KEPT events.
// - A/B groups: each declared test draws one of its groups, uniformly from the engine's Random, the
//   first time it is asked for, and keeps it in the settings store under "ab." + test, so it stays
//   the same across restarts. A run override (`--ab test=group`) wins over the stored group.
// - Remote variables come from the assets' remote file; a run override (`--remote name=value`) wins.
class OfflineAnalytics : public IAnalytics {
 public:
  using Clock = std::function<double()>;
  static constexpr const char* FILE_NAME = "analytics.jsonl";
  static constexpr const char* GROUP_KEY_PREFIX = "ab.";
  static constexpr size_t RECORDS_KEPT = 1024;

  // `store` must outlive this service.
  OfflineAnalytics(const std::string& dataDir, SettingsStore& store);
  ~OfflineAnalytics() override;
  OfflineAnalytics(const OfflineAnalytics&) = delete;
  OfflineAnalytics& operator=(const OfflineAnalytics&) = delete;

  void DeclareAbTest(const std::string& test, std::vector<std::string> groups);
  void LoadAbTests(const JsonReader& tests);  // {"test": ["group", ...], ...}
  void SetRemoteVariable(const std::string& name, const std::string& value);
  void LoadRemoteVariables(const JsonReader& variables);  // {"name": text, number or true/false, ...}
  // "abTests" of config/game.json and all of config/remote.json, from the assets, where present.
  void LoadConfiguration();

  void OverrideAbGroup(const std::string& test, const std::string& group);         // this run only
  void OverrideRemoteVariable(const std::string& name, const std::string& value);  // this run only
  // Keeps `group` as this install's group of `test` (what the A/B panel's buttons do).
  void SetAbGroup(const std::string& test, const std::string& group);

  // Time written with each event; by default the current world's real time since start-up.
  void SetClock(Clock clock);

  void CustomEvent(const std::string& name, const Parameters& parameters) override;
  void LevelStarted(const std::string& levelId) override;
  void LevelSucceeded(const std::string& levelId) override;
  std::string GetAbGroup(const std::string& test) override;
  std::optional<std::string> FindRemoteVariable(const std::string& name) const override;
  // Opens the panel on the current world: every test with its group and a button per group.
  void ShowAbPanel() override;
  void HideAbPanel();

  const std::vector<AbTest>& AbTests() const { return tests_; }
  const Ring<AnalyticsEvent>& Recorded() const { return recorded_; }
  const std::string& FilePath() const { return filePath_; }
  AbTestPanel* Panel() const { return panel_.Get(); }

 private:
  const AbTest* FindTest(const std::string& test) const;
  void Write(const std::string& name, const Parameters& parameters);

  SettingsStore& store_;
  std::string filePath_;
  std::ofstream file_;
  bool warnedUnwritable_ = false;
  Clock clock_;
  std::uint64_t sequence_ = 0;
  Ring<AnalyticsEvent> recorded_{RECORDS_KEPT};
  std::vector<AbTest> tests_;
  std::map<std::string, std::string> groupOverrides_;
  std::map<std::string, std::string> remoteVariables_;
  std::map<std::string, std::string> remoteOverrides_;
  Ref<AbTestPanel> panel_;
};

}  // namespace engine
