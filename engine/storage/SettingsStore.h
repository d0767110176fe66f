#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Int, float and string values by key, kept in `settings.db` inside the data folder. Ints are kept
// at 64 bits; a value stored with another type reads as the default. Used from the main thread.
//
// Every write lands in memory first and is committed before the call returns whenever the file
// can be written. When it cannot (a read-only file or folder, a full disk, a database locked by
// another program), the values stay in memory, reads serve them from there, and Flush() tries
// again: the next write or the next Flush() commits everything still unsaved in one transaction.
class SettingsStore {
 public:
  // $XDG_DATA_HOME/orchard-er, else ~/.local/share/orchard-er.
  static std::string DefaultDataDir();

  // Creates the folder when needed. A file that can only be read is opened to read (and written
  // once it can be); throws std::runtime_error naming the file when it cannot be opened at all.
  explicit SettingsStore(const std::string& dataDir);
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // Writes made while a Batch is alive are committed together, in one transaction, when the last
  // Batch ends: a kill leaves all of them stored or none.
  class Batch {
   public:
    explicit Batch(SettingsStore& store);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    SettingsStore& store_;
  };

  void SetInt(const std::string& key, int value);
  void SetInt64(const std::string& key, std::int64_t value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);

  // A stored int beyond the range of int reads as the nearest int, never as its low bits.
  int GetInt(const std::string& key, int def = 0) const;
  std::int64_t GetInt64(const std::string& key, std::int64_t def = 0) const;
  float GetFloat(const std::string& key, float def = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& def = "") const;

  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // Commits what is still unsaved; true when nothing is left unsaved. Logs the first failure of a
  // run of failures and the recovery after it.
  bool Flush();
  bool HasUnsavedChanges() const { return deleteAllUnsaved || !unsaved.empty(); }
  // The reason of the last failed write; empty once everything is saved.
  const std::string& LastWriteError() const { return writeError; }

  const std::string& FilePath() const { return filePath; }

  // The game's store. Open() (re)opens it on a folder; Instance() opens the default folder on
  // first use. Re-opening invalidates references taken from Instance() before. OpenOrKeepInMemory()
  // never throws: a store that cannot be opened starts empty in memory and keeps trying to open.
  static SettingsStore& Instance();
  static void Open(const std::string& dataDir);
  static void OpenOrKeepInMemory(const std::string& dataDir);

 private:
  enum class EValueType { Int = 1, Float = 2, String = 3 };
  struct Deleted {
    bool operator==(const Deleted&) const = default;
  };
  using Value = std::variant<Deleted, std::int64_t, double, std::string>;

  struct InMemory {};
  SettingsStore(const std::string& dataDir, InMemory);

  void Connect();
  bool TryConnect();
  void OpenFile(const std::string& name, int flags);
  void LoadAll();
  bool Exec(const char* sql);
  sqlite3_stmt* Prepare(const char* sql);
  void Write(const std::string& key, Value value);
  // The value of `key`: unsaved first, then the file, then the last value seen of it.
  Value Find(const std::string& key) const;
  std::optional<Value> ReadFromFile(const std::string& key) const;
  bool CommitUnsaved();
  bool StepWrite(sqlite3_stmt* stmt);
  void KeepNewerStoredValues();
  void NoteWriteFailure();
  [[noreturn]] void Fail(const std::string& what) const;
  void Close();

  std::string filePath;
  sqlite3* db = nullptr;
  bool readOnly = false;
  // The values this run started from may not be the file's latest (it could not be opened, or only
  // its main part could be read): `baseline` holds what was read, and a key the file has changed
  // since keeps the file's value when the file opens for writing.
  bool uncertainBaseline = false;
  std::map<std::string, Value> baseline;
  sqlite3_stmt* upsertStmt = nullptr;
  sqlite3_stmt* selectStmt = nullptr;
  sqlite3_stmt* deleteStmt = nullptr;
  sqlite3_stmt* deleteAllStmt = nullptr;

  std::map<std::string, Value> unsaved;
  bool deleteAllUnsaved = false;
  // What was last read or written of each key, so that a file that stops answering still serves it.
  mutable std::map<std::string, Value> seen;
  int batchDepth = 0;
  std::string writeError;
  bool failureLogged = false;
};

}  // namespace engine
