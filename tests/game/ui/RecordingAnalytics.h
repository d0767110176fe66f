/*
 * Stands in for the analytics service in tests: the code under test sends events and asks for
 * groups through the engine interface, while the test fills the table beforehand and reads the
 * list afterwards. Level starts and successes are dropped, so custom events are what can be
 * checked here.
 */
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/publisher/IAnalytics.h"

// Answers A/B groups from a table and keeps every custom event with its parameters.
class RecordingAnalytics : public engine::IAnalytics {
 public:
  struct Entry {
    std::string name;
    Parameters parameters;
  };

  std::map<std::string, std::string> groups;
  std::vector<Entry> events;

  // The events of that name, in order.
  std::vector<Parameters> Named(const std::string& name) const {
    std::vector<Parameters> found;
    for (const Entry& e : events)
      if (e.name == name) found.push_back(e.parameters);
    return found;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const Entry& e : events) names.push_back(e.name);
    return names;
  }

  void CustomEvent(const std::string& name, const Parameters& parameters) override {
    events.push_back({name, parameters});
  }
  void LevelStarted(const std::string&) override {}
  void LevelSucceeded(const std::string&) override {}
  // Looks up with find, so asking for an unlisted test answers an empty string and adds no entry.
  std::string GetAbGroup(const std::string& test) override {
    const auto it = groups.find(test);
    return it == groups.end() ? std::string() : it->second;
  }
  void ShowAbPanel() override {}
  std::optional<std::string> FindRemoteVariable(const std::string&) const override { return std::nullopt; }
};
