#pragma once
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Int, float and string values by key, kept in `settings.db` inside the data folder. Every write
// is committed before the call returns; a value stored with another type reads as the default.
// Used from the main thread.
class SettingsStore {
 public:
  // $XDG_DATA_HOME/orchard-er, else ~/.local/share/orchard-er.
  static std::string DefaultDataDir();

  // Creates the folder when needed; throws std::runtime_error naming the file when it cannot open.
  explicit SettingsStore(const std::string& dataDir);
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);

  int GetInt(const std::string& key, int def = 0) const;
  float GetFloat(const std::string& key, float def = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& def = "") const;

  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();

  const std::string& FilePath() const { return filePath; }

  // The game's store. Open() (re)opens it on a folder; Instance() opens the default folder on
  // first use. Re-opening invalidates references taken from Instance() before.
  static SettingsStore& Instance();
  static void Open(const std::string& dataDir);

 private:
  enum class EValueType { Int = 1, Float = 2, String = 3 };

  void Exec(const char* sql);
  sqlite3_stmt* Prepare(const char* sql);
  sqlite3_stmt* BindUpsert(const std::string& key, EValueType type);
  // Leaves selectStmt on the row of `key` when it holds a value of `type`.
  bool FindValue(const std::string& key, EValueType type) const;
  void RunWrite(sqlite3_stmt* stmt);
  [[noreturn]] void Fail(const std::string& what) const;
  void Close();

  std::string filePath;
  sqlite3* db = nullptr;
  sqlite3_stmt* upsertStmt = nullptr;
  sqlite3_stmt* selectStmt = nullptr;
  sqlite3_stmt* hasStmt = nullptr;
  sqlite3_stmt* deleteStmt = nullptr;
  sqlite3_stmt* deleteAllStmt = nullptr;
};

}  // namespace engine
