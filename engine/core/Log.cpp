/*
 * Funnels every log call into Write, which prints to stderr and the open file and stores the line
 * while capturing, all under one lock. The settings, the file and the captured lines sit in one
 * LogState built on first use, so logging works even from another file's static initialiser.
 * Captured and Contains read what Write has stored since StartCapture.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {

namespace {
struct LogState {
  FILE* file = nullptr;
  bool echo = true;
  ELogLevel echoThreshold = ELogLevel::Debug;
  bool capturing = false;
  std::vector<LogLine> captured;
  std::mutex writing;  // start-up checks and warm-ups may write from their own threads
};
LogState& State() {
  static LogState state;
  return state;
}
const char* Prefix(ELogLevel level) {
  switch (level) {
    case ELogLevel::Warning: return "[warning] ";
    case ELogLevel::Error: return "[error] ";
    default: return "";
  }
}
}  // namespace

void Log::Debug(std::string_view text) { Write(ELogLevel::Debug, text); }
void Log::Warning(std::string_view text) { Write(ELogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(ELogLevel::Error, text); }

void Log::Write(ELogLevel level, std::string_view text) {
  LogState& s = State();
  const std::lock_guard lock(s.writing);
  // The levels are ordered Debug, Warning, Error, so a threshold of Warning keeps Debug lines off
  // stderr but not out of the file or the capture.
  if (s.echo && level >= s.echoThreshold)
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
  if (s.file) {
    std::fprintf(s.file, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
    // Flushing after each line keeps the last lines in the file even if the process dies right
    // after.
    std::fflush(s.file);
  }
  if (s.capturing) s.captured.push_back({level, std::string(text)});
}

void Log::OpenFile(const std::string& path) {
  CloseFile();
  State().file = std::fopen(path.c_str(), "a");
  // With no file open, this warning can still reach stderr and the capture.
  if (!State().file) Warning("Log: cannot open " + path);
}

void Log::CloseFile() {
  if (State().file) std::fclose(State().file);
  State().file = nullptr;
}

void Log::SetEchoToStderr(bool echo) { State().echo = echo; }
void Log::SetEchoThreshold(ELogLevel lowest) { State().echoThreshold = lowest; }
void Log::StartCapture() {
  State().capturing = true;
  State().captured.clear();
}
// Lines already captured stay readable until StartCapture or ClearCaptured empties the list.
void Log::StopCapture() { State().capturing = false; }
const std::vector<LogLine>& Log::Captured() { return State().captured; }
bool Log::Contains(std::string_view fragment) {
  for (const LogLine& l : State().captured)
    if (l.text.find(fragment) != std::string::npos) return true;
  return false;
}
void Log::ClearCaptured() { State().captured.clear(); }

}  // namespace engine
