#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/publisher/IAnalytics.h"

namespace support {

// Analytics for tests: A/B groups and remote variables come from tables the test fills, and every
// call is kept. A test may pass a journal of its own, to read the calls in order with other lines.
class FakeAnalytics : public engine::IAnalytics {
 public:
  struct Event {
    std::string name;
    Parameters parameters;
  };

  FakeAnalytics() : journal_(&ownJournal_) {}
  explicit FakeAnalytics(std::vector<std::string>& journal) : journal_(&journal) {}
  FakeAnalytics(const FakeAnalytics&) = delete;
  FakeAnalytics& operator=(const FakeAnalytics&) = delete;

  std::map<std::string, std::string> groups;           // test → group; other tests answer ""
  std::map<std::string, std::string> remoteVariables;  // name → text
  std::map<std::string, int> groupQueries;             // how often each test was asked
  std::vector<Event> events;                           // the custom events, in order
  int abPanelShows = 0;

  // Every call as a line: "event <name>", "level_started <id>", "level_succeeded <id>".
  const std::vector<std::string>& Journal() const { return *journal_; }

  // The parameters of each custom event of that name, in order.
  std::vector<Parameters> Named(const std::string& name) const {
    std::vector<Parameters> found;
    for (const Event& e : events)
      if (e.name == name) found.push_back(e.parameters);
    return found;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const Event& e : events) names.push_back(e.name);
    return names;
  }

  void CustomEvent(const std::string& name, const Parameters& parameters) override {
    events.push_back({name, parameters});
    journal_->push_back("event " + name);
  }
  void LevelStarted(const std::string& levelId) override { journal_->push_back("level_started " + levelId); }
  void LevelSucceeded(const std::string& levelId) override { journal_->push_back("level_succeeded " + levelId); }
  std::string GetAbGroup(const std::string& test) override {
    ++groupQueries[test];
    const auto it = groups.find(test);
    return it == groups.end() ? std::string() : it->second;
  }
  void ShowAbPanel() override { ++abPanelShows; }
  std::optional<std::string> FindRemoteVariable(const std::string& name) const override {
    const auto it = remoteVariables.find(name);
    return it == remoteVariables.end() ? std::nullopt : std::optional<std::string>(it->second);
  }

 private:
  std::vector<std::string> ownJournal_;
  std::vector<std::string>* journal_;
};

}  // namespace support
