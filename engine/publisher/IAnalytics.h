#pragma once
#include <map>
#include <optional>
#include <string>

namespace engine {

// The analytics service as the game sees it: events, A/B groups and remote variables.
class IAnalytics {
 public:
  using Parameters = std::map<std::string, std::string>;

  virtual ~IAnalytics() = default;

  virtual void CustomEvent(const std::string& name, const Parameters& parameters) = 0;
  virtual void LevelStarted(const std::string& levelId) = 0;
  virtual void LevelSucceeded(const std::string& levelId) = 0;

  // The player's group in an A/B test; empty for a test the service does not know.
  virtual std::string GetAbGroup(const std::string& test) = 0;
  virtual void ShowAbPanel() = 0;

  // The text of a remote variable, if it has one.
  virtual std::optional<std::string> FindRemoteVariable(const std::string& name) const = 0;

  // A remote variable read as the type of its default; the default when it is missing or does not
  // read as that type. Numbers are decimal with blanks around them allowed; booleans are
  // true/false (any case) or 1/0.
  std::string GetRemoteVariable(const std::string& name, const std::string& def) const;
  std::string GetRemoteVariable(const std::string& name, const char* def) const;  // not the bool one
  int GetRemoteVariable(const std::string& name, int def) const;
  float GetRemoteVariable(const std::string& name, float def) const;
  bool GetRemoteVariable(const std::string& name, bool def) const;

  static std::optional<int> ParseInt(const std::string& text);
  static std::optional<float> ParseFloat(const std::string& text);
  static std::optional<bool> ParseBool(const std::string& text);
};

}  // namespace engine
