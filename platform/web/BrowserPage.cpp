#ifdef __EMSCRIPTEN__
#include "platform/web/BrowserPage.h"

#include <emscripten/emscripten.h>
#include <pthread.h>
#include <sys/stat.h>

#include <cstdint>

#include "engine/storage/SettingsStore.h"

namespace {

// clang-format off
EM_JS(void, orchard_mount_saved_folder, (const char* folder), {
  const path = UTF8ToString(folder);
  let made = "";
  for (const part of path.split("/").filter(Boolean)) {
    made += "/" + part;
    try { FS.mkdir(made); } catch (e) { /* already there */ }
  }
  FS.mount(IDBFS, {}, path);
  const state = Module.orchardStorage = { loaded: false, saving: false, again: false, saves: 0 };
  FS.syncfs(true, function (err) {
    if (err) console.warn("orchard-er: saved progress could not be loaded: " + err);
    state.loaded = true;
  });
});

EM_JS(int, orchard_saved_folder_loaded, (), {
  return Module.orchardStorage && Module.orchardStorage.loaded ? 1 : 0;
});

EM_JS(void, orchard_save_folder, (), {
  const state = Module.orchardStorage;
  if (state.saving) { state.again = true; return; }
  state.saving = true;
  FS.syncfs(false, function done(err) {
    if (err) console.warn("orchard-er: progress could not be saved: " + err);
    if (state.again) { state.again = false; FS.syncfs(false, done); return; }
    state.saving = false;
    state.saves++;
  });
});

EM_JS(void, orchard_tell_page, (const char* event, int value), {
  if (Module.orchardEvent) Module.orchardEvent(UTF8ToString(event), value);
});
// clang-format on

}  // namespace

namespace platform::web {

void PersistentFolder::Mount(const std::string& folder) {
  orchard_mount_saved_folder(folder.c_str());
  watched_ = folder + "/settings.db";
}

bool PersistentFolder::Loaded() const { return orchard_saved_folder_loaded() != 0; }

PersistentFolder::Stamp PersistentFolder::Current() const {
  struct stat info {};
  if (stat(watched_.c_str(), &info) != 0) return {};
  return {static_cast<long long>(info.st_mtim.tv_sec) * 1'000'000'000LL + info.st_mtim.tv_nsec,
          static_cast<long long>(info.st_size)};
}

void PersistentFolder::SaveIfChanged() {
  const Stamp now = Current();
  if (now == saved_) return;
  saved_ = now;
  orchard_save_folder();
}

void TellPage(const char* event, int value) { orchard_tell_page(event, value); }

}  // namespace platform::web

// The browser build has no threads (they would need a cross-origin isolated page). A thread the
// game starts, its start-up workers, does its work on the spot instead: these replace the C
// library's stand-ins, which refuse to start a thread, so that std::thread, std::jthread and
// std::async run their function before returning and join at once.
extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t*, void* (*work)(void*), void* argument) {
  static std::uintptr_t started = 0;
  work(argument);
  *thread = static_cast<pthread_t>(++started);
  return 0;
}

extern "C" int pthread_join(pthread_t, void** result) {
  if (result) *result = nullptr;
  return 0;
}

extern "C" int pthread_detach(pthread_t) { return 0; }

// The page (and its end-to-end test) reads saved numbers through this, as the game stored them.
extern "C" EMSCRIPTEN_KEEPALIVE int orchard_saved_int(const char* key) {
  return engine::SettingsStore::Instance().GetInt(key, -1);
}
#endif
