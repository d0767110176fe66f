#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class ELogLevel { Debug, Warning, Error };

struct LogLine {
  ELogLevel level;
  std::string text;
};

// Process-wide log: stderr, an optional file, and capture for tests. The game's diagnostic texts
// pass through here word for word. The file and capture get every line; stderr the lines at or
// above its threshold (every line unless told otherwise).
class Log {
 public:
  static void Debug(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(ELogLevel level, std::string_view text);

  static void OpenFile(const std::string& path);
  static void CloseFile();
  static void SetEchoToStderr(bool echo);
  static void SetEchoThreshold(ELogLevel lowest);

  static void StartCapture();
  static void StopCapture();
  static const std::vector<LogLine>& Captured();
  static bool Contains(std::string_view fragment);
  static void ClearCaptured();
};

}  // namespace engine
