#pragma once
#include <string>

// The browser build's ties to its page (web/index.html); compiled for the browser only.
namespace platform::web {

// The data folder kept in the browser's persistent storage (IndexedDB). Its saved files are loaded
// before the game starts; after a frame that changed the settings file the folder is written back,
// one write-back at a time (a change made during one is written by the next), so a closed tab loses
// at most the last change.
class PersistentFolder {
 public:
  void Mount(const std::string& folder);  // starts loading the saved files
  bool Loaded() const;
  void SaveIfChanged();

 private:
  struct Stamp {
    long long modified = -1;
    long long size = -1;
    bool operator==(const Stamp&) const = default;
  };
  Stamp Current() const;

  std::string watched_;
  Stamp saved_;
};

// Tells the page what the game is doing: "started", "first-frame", "exit" (with the exit code).
void TellPage(const char* event, int value = 0);

}  // namespace platform::web
