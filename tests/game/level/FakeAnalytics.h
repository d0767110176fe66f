/*
 * Lets a test choose the group the game plays under and read back, in call order, which levels and
 * events the game reported.
 */
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/publisher/IAnalytics.h"

// Answers A/B groups from a table and writes every call into a journal shared with the test.
class FakeAnalytics : public engine::IAnalytics {
 public:
  // Holds a reference, so the journal has to outlive this object.
  explicit FakeAnalytics(std::vector<std::string>& journal) : journal(journal) {}

  std::map<std::string, std::string> groups;
  std::map<std::string, int> groupQueries;

  // The parameters are dropped and the name alone is kept.
  void CustomEvent(const std::string& name, const Parameters&) override { journal.push_back("event " + name); }
  void LevelStarted(const std::string& levelId) override { journal.push_back("level_started " + levelId); }
  void LevelSucceeded(const std::string& levelId) override { journal.push_back("level_succeeded " + levelId); }
  // Counts the query whether or not the table knows the test; an unknown one gets an empty string.
  std::string GetAbGroup(const std::string& test) override {
    ++groupQueries[test];
    const auto it = groups.find(test);
    return it == groups.end() ? std::string() : it->second;
  }
  void ShowAbPanel() override {}
  std::optional<std::string> FindRemoteVariable(const std::string&) const override { return std::nullopt; }

 private:
  std::vector<std::string>& journal;
};
