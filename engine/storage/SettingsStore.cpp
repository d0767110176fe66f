/*
 * Keeps typed settings by key in an SQLite file and goes on from memory while that file cannot be
 * written. Setters put the value in seen and unsaved, then Flush commits all of unsaved in one
 * transaction, at once or when the outermost Batch ends. Getters ask unsaved, then the file, then
 * seen. Flush also reopens a missing or read-only connection, and a doubtful starting state makes
 * it weigh unsaved values against what the file holds by then.
 */
#include "engine/storage/SettingsStore.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

namespace {

std::unique_ptr<SettingsStore> instance;

// Another program may hold the write lock for a moment; longer than this and the write waits in
// memory for the next attempt instead of stalling the frame.
constexpr int BUSY_TIMEOUT_MS = 200;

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

std::string ColumnText(sqlite3_stmt* stmt, int column) {
  // The text is asked for before its size, since that call may convert the value and change its
  // length. A NULL column gives an empty string.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  const int size = sqlite3_column_bytes(stmt, column);
  return text != nullptr ? std::string(text, static_cast<size_t>(size)) : std::string();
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
  Connect();
}

// Leaves db null and touches no disk. As baseline is empty, a key the file later turns out to hold
// wins over a value written meanwhile, unless a DeleteAll is pending.
SettingsStore::SettingsStore(const std::string& dataDir, InMemory)
    : filePath((std::filesystem::path(dataDir) / "settings.db").string()), uncertainBaseline(true) {}

SettingsStore::~SettingsStore() {
  Flush();
  Close();
}

// Tries read-write, then read-only, then immutable, where SQLite takes the file as unchanging and
// skips locking. OpenFile can fail halfway with a handle and statements already open, so each
// failure is followed by Close.
void SettingsStore::Connect() {
  try {
    OpenFile(filePath, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    return;
  } catch (const std::runtime_error&) {
    Close();
  }
  try {
    // A read-only file or folder: what it holds can still be read.
    OpenFile(filePath, SQLITE_OPEN_READONLY);
    return;
  } catch (const std::runtime_error&) {
    Close();
  }
  // A full disk or a folder that cannot take the journal's index: the main file alone can still be
  // read, though it may miss the last commits of a killed run.
  const bool readBefore = uncertainBaseline || !seen.empty();
  try {
    OpenFile("file:" + filePath + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
  } catch (...) {
    // When the constructor is the caller, this throw means the destructor will not run, so the
    // handle has to be released here.
    Close();
    throw;
  }
  // readBefore was taken before OpenFile filled seen. On a later read seen may also hold this
  // run's own writes, which are no baseline to compare with.
  if (!readBefore) baseline = seen;
  uncertainBaseline = true;
}

void SettingsStore::OpenFile(const std::string& name, int flags) {
  if (sqlite3_open_v2(name.c_str(), &db, flags, nullptr) != SQLITE_OK) Fail("cannot open");
  sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
  // Asked of SQLite because a read-write open of a write-protected file can succeed as read-only.
  readOnly = sqlite3_db_readonly(db, "main") == 1;
  if (!readOnly) {
    // In WAL mode NORMAL keeps every commit through a killed process; only a power cut may lose the last ones.
    if (!Exec("PRAGMA journal_mode=WAL") || !Exec("PRAGMA synchronous=NORMAL") ||
        !Exec("CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, type INTEGER NOT NULL, value)"))
      Fail("cannot open");
  }
  upsertStmt = Prepare(
      "INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3) "
      "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
  selectStmt = Prepare("SELECT type, value FROM settings WHERE key = ?1");
  deleteStmt = Prepare("DELETE FROM settings WHERE key = ?1");
  deleteAllStmt = Prepare("DELETE FROM settings");
  LoadAll();
}

// Adds the file's rows to seen without clearing it. Keys waiting in unsaved still win, as Find
// looks there first. A row whose type is not 1, 2 or 3 matches no case and is left out.
void SettingsStore::LoadAll() {
  sqlite3_stmt* all = Prepare("SELECT key, type, value FROM settings");
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
    const std::string key = ColumnText(all, 0);
    switch (static_cast<EValueType>(sqlite3_column_int(all, 1))) {
      case EValueType::Int: seen[key] = static_cast<std::int64_t>(sqlite3_column_int64(all, 2)); break;
      case EValueType::Float: seen[key] = sqlite3_column_double(all, 2); break;
      case EValueType::String: seen[key] = ColumnText(all, 2); break;
    }
  }
  // Finalized before the check: Fail throws, and Close knows only the four member statements.
  sqlite3_finalize(all);
  if (rc != SQLITE_DONE) Fail("cannot read");
}

// Works after a partial open or a second time, since SQLite ignores null in both calls. Statements
// go first because sqlite3_close refuses while one remains.
void SettingsStore::Close() {
  for (sqlite3_stmt* stmt : {upsertStmt, selectStmt, deleteStmt, deleteAllStmt}) sqlite3_finalize(stmt);
  upsertStmt = selectStmt = deleteStmt = deleteAllStmt = nullptr;
  sqlite3_close(db);
  db = nullptr;
}

void SettingsStore::Fail(const std::string& what) const {
  const std::string reason = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
  throw std::runtime_error("settings store: " + what + " " + filePath + ": " + reason);
}

bool SettingsStore::Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

sqlite3_stmt* SettingsStore::Prepare(const char* sql) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) Fail("cannot open");
  return stmt;
}

// Depth counts nested batches: one inside another goes 1, 2, 1, 0 and flushes once, at 0. The
// store must outlive the batch.
SettingsStore::Batch::Batch(SettingsStore& store) : store_(store) { ++store_.batchDepth; }

SettingsStore::Batch::~Batch() {
  if (--store_.batchDepth == 0) store_.Flush();
}

void SettingsStore::Write(const std::string& key, Value value) {
  seen[key] = value;
  // Moves from value, so the copy into seen has to come first.
  unsaved[key] = std::move(value);
  if (batchDepth == 0) Flush();
}

void SettingsStore::SetInt(const std::string& key, int value) { SetInt64(key, value); }

void SettingsStore::SetInt64(const std::string& key, std::int64_t value) { Write(key, value); }

void SettingsStore::SetFloat(const std::string& key, float value) { Write(key, static_cast<double>(value)); }

void SettingsStore::SetString(const std::string& key, const std::string& value) { Write(key, value); }

// Stored as a marker, not erased, so that Find stops at it instead of reading the old row, and the
// commit knows to delete that row.
void SettingsStore::DeleteKey(const std::string& key) { Write(key, Deleted{}); }

void SettingsStore::DeleteAll() {
  // Earlier unsaved writes would be wiped anyway. Those made afterwards collect in unsaved and are
  // applied after the wipe.
  unsaved.clear();
  seen.clear();
  deleteAllUnsaved = true;
  if (batchDepth == 0) Flush();
}

// Gives three answers: nullopt when the file cannot say, Deleted when it holds no usable row, else
// the value. While a DeleteAll is pending the file's rows are outdated, so it is not asked.
std::optional<SettingsStore::Value> SettingsStore::ReadFromFile(const std::string& key) const {
  if (db == nullptr || deleteAllUnsaved) return std::nullopt;
  // Its destructor runs after the return value is built, so text is copied out before the reset
  // invalidates it.
  const StatementReset reset{selectStmt};
  BindText(selectStmt, 1, key);
  const int rc = sqlite3_step(selectStmt);
  if (rc == SQLITE_DONE) return Value{Deleted{}};
  if (rc != SQLITE_ROW) return std::nullopt;
  switch (static_cast<EValueType>(sqlite3_column_int(selectStmt, 0))) {
    case EValueType::Int: return Value{static_cast<std::int64_t>(sqlite3_column_int64(selectStmt, 1))};
    case EValueType::Float: return Value{sqlite3_column_double(selectStmt, 1)};
    case EValueType::String: return Value{ColumnText(selectStmt, 1)};
  }
  return Value{Deleted{}};
}

SettingsStore::Value SettingsStore::Find(const std::string& key) const {
  if (const auto it = unsaved.find(key); it != unsaved.end()) return it->second;
  if (std::optional<Value> stored = ReadFromFile(key)) {
    // The row is gone from the file, so seen must not bring it back should the file stop
    // answering.
    if (std::holds_alternative<Deleted>(*stored)) seen.erase(key);
    else seen[key] = *stored;
    return *stored;
  }
  const auto it = seen.find(key);
  return it != seen.end() ? it->second : Value{Deleted{}};
}

int SettingsStore::GetInt(const std::string& key, int def) const {
  const Value value = Find(key);
  const std::int64_t* number = std::get_if<std::int64_t>(&value);
  if (number == nullptr) return def;
  // A stored 5000000000 comes back as 2147483647.
  return static_cast<int>(
      std::clamp<std::int64_t>(*number, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::int64_t SettingsStore::GetInt64(const std::string& key, std::int64_t def) const {
  const Value value = Find(key);
  const std::int64_t* number = std::get_if<std::int64_t>(&value);
  return number != nullptr ? *number : def;
}

float SettingsStore::GetFloat(const std::string& key, float def) const {
  const Value value = Find(key);
  const double* number = std::get_if<double>(&value);
  return number != nullptr ? static_cast<float>(*number) : def;
}

std::string SettingsStore::GetString(const std::string& key, const std::string& def) const {
  const Value value = Find(key);
  const std::string* text = std::get_if<std::string>(&value);
  return text != nullptr ? *text : def;
}

bool SettingsStore::HasKey(const std::string& key) const { return !std::holds_alternative<Deleted>(Find(key)); }

bool SettingsStore::TryConnect() {
  Close();
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(filePath).parent_path(), ec);
  try {
    Connect();
  } catch (const std::runtime_error& e) {
    writeError = e.what();
    return false;
  }
  // The connection stays open, so getters can still read through it.
  if (readOnly) {
    writeError = "the file can only be read";
    return false;
  }
  if (uncertainBaseline) KeepNewerStoredValues();
  return true;
}

// Decides each unsaved key by whether the file changed since this run read it. With 5 in baseline
// and 7 unsaved, a file still at 5 lets 7 be saved, while a file now at 6 drops the 7. A deleted
// row or another type counts as a change; a failed read keeps the unsaved value.
void SettingsStore::KeepNewerStoredValues() {
  uncertainBaseline = false;
  for (auto it = unsaved.begin(); it != unsaved.end();) {
    const std::optional<Value> stored = ReadFromFile(it->first);
    const auto base = baseline.find(it->first);
    const Value started = base != baseline.end() ? base->second : Value{Deleted{}};
    const bool changed = stored && *stored != started;
    if (changed) Log::Warning("settings store: keeping the newer stored " + it->first + " of " + filePath);
    it = changed ? unsaved.erase(it) : std::next(it);
  }
  baseline.clear();
}

bool SettingsStore::StepWrite(sqlite3_stmt* stmt) {
  const StatementReset reset{stmt};
  if (sqlite3_step(stmt) == SQLITE_DONE) return true;
  writeError = sqlite3_errmsg(db);
  return false;
}

bool SettingsStore::CommitUnsaved() {
  // IMMEDIATE takes the write lock at once, so a lock held elsewhere fails here, before any row is
  // touched.
  if (!Exec("BEGIN IMMEDIATE")) {
    writeError = sqlite3_errmsg(db);
    return false;
  }
  // The wipe goes first, or it would take the new values with it.
  bool ok = !deleteAllUnsaved || StepWrite(deleteAllStmt);
  for (auto it = unsaved.begin(); ok && it != unsaved.end(); ++it) {
    const auto& [key, value] = *it;
    if (std::holds_alternative<Deleted>(value)) {
      BindText(deleteStmt, 1, key);
      ok = StepWrite(deleteStmt);
      continue;
    }
    BindText(upsertStmt, 1, key);
    if (const auto* number = std::get_if<std::int64_t>(&value)) {
      // These numbers are part of the file format: LoadAll and ReadFromFile switch on them, so
      // renumbering EValueType would misread saved rows.
      sqlite3_bind_int(upsertStmt, 2, static_cast<int>(EValueType::Int));
      sqlite3_bind_int64(upsertStmt, 3, *number);
    } else if (const auto* real = std::get_if<double>(&value)) {
      sqlite3_bind_int(upsertStmt, 2, static_cast<int>(EValueType::Float));
      sqlite3_bind_double(upsertStmt, 3, *real);
    } else {
      sqlite3_bind_int(upsertStmt, 2, static_cast<int>(EValueType::String));
      BindText(upsertStmt, 3, std::get<std::string>(value));
    }
    ok = StepWrite(upsertStmt);
  }
  if (ok && Exec("COMMIT")) return true;
  // Still ok here means COMMIT itself failed; otherwise StepWrite has set the reason. The message
  // is read before ROLLBACK can replace it.
  if (ok) writeError = sqlite3_errmsg(db);
  // A transaction left open would make the next BEGIN fail.
  Exec("ROLLBACK");
  return false;
}

void SettingsStore::NoteWriteFailure() {
  if (failureLogged) return;
  failureLogged = true;
  Log::Warning("settings store: cannot write " + filePath + ": " + writeError +
               "; changes are kept in memory and saved once it can be written");
}

// Ignores batchDepth, so a call inside a live Batch commits what is written so far. unsaved is
// cleared only after COMMIT, so a failed commit leaves it for the next call.
bool SettingsStore::Flush() {
  if (!HasUnsavedChanges()) return true;
  const bool connected = (db != nullptr && !readOnly) || TryConnect();
  if (!connected || !CommitUnsaved()) {
    NoteWriteFailure();
    return false;
  }
  unsaved.clear();
  deleteAllUnsaved = false;
  writeError.clear();
  if (failureLogged) Log::Warning("settings store: saved again to " + filePath);
  failureLogged = false;
  return true;
}

SettingsStore& SettingsStore::Instance() {
  // A throw from the constructor leaves instance null, and the next call tries again.
  if (!instance) instance = std::make_unique<SettingsStore>(DefaultDataDir());
  return *instance;
}

void SettingsStore::Open(const std::string& dataDir) {
  // The old store stays in place when the new folder cannot be opened.
  auto opened = std::make_unique<SettingsStore>(dataDir);
  // The old store is destroyed here and flushes to its own file, after the new one has loaded.
  instance = std::move(opened);
}

void SettingsStore::OpenOrKeepInMemory(const std::string& dataDir) {
  try {
    Open(dataDir);
  } catch (const std::runtime_error& e) {
    Log::Warning(std::string(e.what()) + "; playing on without saving until it can be opened");
    // This constructor is private, so make_unique cannot call it.
    instance.reset(new SettingsStore(dataDir, InMemory{}));
  }
}

}  // namespace engine
