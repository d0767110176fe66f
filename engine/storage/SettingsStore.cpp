#include "engine/storage/SettingsStore.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace engine {

namespace {

std::unique_ptr<SettingsStore> instance;

// Statements are cached, so each use must leave them reset and unbound.
struct StatementReset {
  sqlite3_stmt* stmt;
  ~StatementReset() {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
};

void BindText(sqlite3_stmt* stmt, int index, const std::string& text) {
  // SQLITE_TRANSIENT copies the text, so the binding never outlives the caller's string.
  sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

}  // namespace

std::string SettingsStore::DefaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // Relative XDG paths are invalid and must be ignored.
  if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/orchard-er";
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') {
    const passwd* pw = getpwuid(getuid());
    home = pw != nullptr ? pw->pw_dir : ".";
  }
  return std::string(home) + "/.local/share/orchard-er";
}

SettingsStore::SettingsStore(const std::string& dataDir)
    : filePath((std::filesystem::path(dataDir) / "settings.db").string()) {
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec) {
    throw std::runtime_error("settings store: cannot create data folder " + dataDir + ": " + ec.message());
  }
  try {
    const int rc = sqlite3_open_v2(filePath.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) Fail("cannot open");
    // Another process (an old instance, a test) may hold the write lock for a moment.
    sqlite3_busy_timeout(db, 5000);
    Exec("PRAGMA journal_mode=WAL");
    // In WAL mode NORMAL keeps every commit through a killed process; only a power cut may lose the last ones.
    Exec("PRAGMA synchronous=NORMAL");
    Exec("CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, type INTEGER NOT NULL, value)");
    upsertStmt = Prepare(
        "INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3) "
        "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
    selectStmt = Prepare("SELECT type, value FROM settings WHERE key = ?1");
    hasStmt = Prepare("SELECT 1 FROM settings WHERE key = ?1");
    deleteStmt = Prepare("DELETE FROM settings WHERE key = ?1");
    deleteAllStmt = Prepare("DELETE FROM settings");
  } catch (...) {
    Close();
    throw;
  }
}

SettingsStore::~SettingsStore() { Close(); }

void SettingsStore::Close() {
  for (sqlite3_stmt* stmt : {upsertStmt, selectStmt, hasStmt, deleteStmt, deleteAllStmt}) sqlite3_finalize(stmt);
  upsertStmt = selectStmt = hasStmt = deleteStmt = deleteAllStmt = nullptr;
  sqlite3_close(db);
  db = nullptr;
}

void SettingsStore::Fail(const std::string& what) const {
  const std::string reason = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
  throw std::runtime_error("settings store: " + what + " " + filePath + ": " + reason);
}

void SettingsStore::Exec(const char* sql) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail("cannot open");
}

sqlite3_stmt* SettingsStore::Prepare(const char* sql) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) Fail("cannot open");
  return stmt;
}

sqlite3_stmt* SettingsStore::BindUpsert(const std::string& key, EValueType type) {
  BindText(upsertStmt, 1, key);
  sqlite3_bind_int(upsertStmt, 2, static_cast<int>(type));
  return upsertStmt;
}

void SettingsStore::RunWrite(sqlite3_stmt* stmt) {
  const StatementReset reset{stmt};
  // Outside an explicit transaction each statement commits on its own, before step returns.
  if (sqlite3_step(stmt) != SQLITE_DONE) Fail("cannot write");
}

bool SettingsStore::FindValue(const std::string& key, EValueType type) const {
  BindText(selectStmt, 1, key);
  const int rc = sqlite3_step(selectStmt);
  if (rc == SQLITE_DONE) return false;
  if (rc != SQLITE_ROW) Fail("cannot read");
  return sqlite3_column_int(selectStmt, 0) == static_cast<int>(type);
}

void SettingsStore::SetInt(const std::string& key, int value) {
  sqlite3_stmt* stmt = BindUpsert(key, EValueType::Int);
  sqlite3_bind_int(stmt, 3, value);
  RunWrite(stmt);
}

void SettingsStore::SetFloat(const std::string& key, float value) {
  sqlite3_stmt* stmt = BindUpsert(key, EValueType::Float);
  sqlite3_bind_double(stmt, 3, static_cast<double>(value));
  RunWrite(stmt);
}

void SettingsStore::SetString(const std::string& key, const std::string& value) {
  sqlite3_stmt* stmt = BindUpsert(key, EValueType::String);
  BindText(stmt, 3, value);
  RunWrite(stmt);
}

int SettingsStore::GetInt(const std::string& key, int def) const {
  const StatementReset reset{selectStmt};
  if (!FindValue(key, EValueType::Int)) return def;
  return sqlite3_column_int(selectStmt, 1);
}

float SettingsStore::GetFloat(const std::string& key, float def) const {
  const StatementReset reset{selectStmt};
  if (!FindValue(key, EValueType::Float)) return def;
  return static_cast<float>(sqlite3_column_double(selectStmt, 1));
}

std::string SettingsStore::GetString(const std::string& key, const std::string& def) const {
  const StatementReset reset{selectStmt};
  if (!FindValue(key, EValueType::String)) return def;
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(selectStmt, 1));
  const int size = sqlite3_column_bytes(selectStmt, 1);
  return text != nullptr ? std::string(text, static_cast<size_t>(size)) : std::string();
}

bool SettingsStore::HasKey(const std::string& key) const {
  const StatementReset reset{hasStmt};
  BindText(hasStmt, 1, key);
  const int rc = sqlite3_step(hasStmt);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fail("cannot read");
  return rc == SQLITE_ROW;
}

void SettingsStore::DeleteKey(const std::string& key) {
  BindText(deleteStmt, 1, key);
  RunWrite(deleteStmt);
}

void SettingsStore::DeleteAll() { RunWrite(deleteAllStmt); }

SettingsStore& SettingsStore::Instance() {
  if (!instance) instance = std::make_unique<SettingsStore>(DefaultDataDir());
  return *instance;
}

void SettingsStore::Open(const std::string& dataDir) {
  // The old store stays in place when the new folder cannot be opened.
  auto opened = std::make_unique<SettingsStore>(dataDir);
  instance = std::move(opened);
}

}  // namespace engine
