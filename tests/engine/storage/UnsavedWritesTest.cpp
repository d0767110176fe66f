#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::Log;
using engine::SettingsStore;
namespace fs = std::filesystem;

// Another program's connection to the same file, able to hold the write lock.
class OtherConnection {
 public:
  explicit OtherConnection(const std::string& file) { sqlite3_open(file.c_str(), &db_); }
  ~OtherConnection() { sqlite3_close(db_); }
  bool Run(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
  void Lock() { ASSERT_TRUE(Run("BEGIN IMMEDIATE")); }
  void Unlock() { ASSERT_TRUE(Run("ROLLBACK")); }
  // The int stored under `key` as the file holds it, or nothing.
  std::optional<std::int64_t> Int(const std::string& key) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db_, "SELECT value FROM settings WHERE key = ?1", -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    std::optional<std::int64_t> value;
    if (sqlite3_step(stmt) == SQLITE_ROW) value = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return value;
  }

 private:
  sqlite3* db_ = nullptr;
};

int CountLines(const std::string& fragment) {
  int count = 0;
  for (const engine::LogLine& line : Log::Captured()) count += line.text.find(fragment) != std::string::npos;
  return count;
}

class UnsavedWritesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::StartCapture();
    Log::ClearCaptured();
  }
  void TearDown() override { Log::StopCapture(); }

  support::TempFolder folder{"unsaved"};
};

// A store locked by another program: play goes on from memory, the failure is logged once, and
// everything is written when the lock goes.
TEST_F(UnsavedWritesTest, ALockedFileKeepsWritesInMemoryUntilItCanBeWritten) {
  SettingsStore store(folder.String());
  store.SetInt("LastPlayedLevel", 3);
  OtherConnection other(store.FilePath());
  other.Lock();

  store.SetInt("LastPlayedLevel", 4);
  store.SetString("hospital_data", R"({"upgrade_1":1})");
  store.DeleteKey("missing");
  EXPECT_TRUE(store.HasUnsavedChanges());
  EXPECT_FALSE(store.LastWriteError().empty());
  EXPECT_EQ(store.GetInt("LastPlayedLevel"), 4);
  EXPECT_EQ(store.GetString("hospital_data"), R"({"upgrade_1":1})");
  EXPECT_FALSE(store.Flush());
  EXPECT_EQ(CountLines("cannot write"), 1) << "told once, not on every attempt";

  other.Unlock();
  EXPECT_EQ(other.Int("LastPlayedLevel"), 3);
  EXPECT_TRUE(store.Flush());
  EXPECT_FALSE(store.HasUnsavedChanges());
  EXPECT_TRUE(store.LastWriteError().empty());
  EXPECT_EQ(CountLines("saved again"), 1);
  EXPECT_EQ(other.Int("LastPlayedLevel"), 4);
  const SettingsStore reopened(folder.String());
  EXPECT_EQ(reopened.GetString("hospital_data"), R"({"upgrade_1":1})");
}

TEST_F(UnsavedWritesTest, TheNextWriteRetriesAndCommitsEverythingStillUnsaved) {
  SettingsStore store(folder.String());
  OtherConnection other(store.FilePath());
  other.Lock();
  store.SetInt("money", 500);
  other.Unlock();
  store.SetInt("AudioState", 0);
  EXPECT_FALSE(store.HasUnsavedChanges());
  EXPECT_EQ(other.Int("money"), 500);
  EXPECT_EQ(other.Int("AudioState"), 0);
}

// The writes of a batch reach the file in one transaction, when the batch ends.
TEST_F(UnsavedWritesTest, ABatchCommitsAllItsWritesTogether) {
  SettingsStore store(folder.String());
  OtherConnection other(store.FilePath());
  {
    const SettingsStore::Batch batch(store);
    store.SetInt("LastPlayedLevel", 8);
    {
      const SettingsStore::Batch inner(store);
      store.SetInt("PendingLevelReward", 250);
    }
    EXPECT_EQ(other.Int("PendingLevelReward"), std::nullopt) << "an inner batch waits for the outer one";
    EXPECT_EQ(store.GetInt("PendingLevelReward"), 250);
    EXPECT_EQ(other.Int("LastPlayedLevel"), std::nullopt);
  }
  EXPECT_EQ(other.Int("LastPlayedLevel"), 8);
  EXPECT_EQ(other.Int("PendingLevelReward"), 250);
}

TEST_F(UnsavedWritesTest, DeleteAllWaitingInMemoryHidesWhatTheFileStillHolds) {
  SettingsStore store(folder.String());
  store.SetInt("money", 5);
  OtherConnection other(store.FilePath());
  other.Lock();
  store.DeleteAll();
  store.SetInt("level", 2);
  EXPECT_FALSE(store.HasKey("money"));
  EXPECT_EQ(store.GetInt("level"), 2);
  other.Unlock();
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(other.Int("money"), std::nullopt);
  EXPECT_EQ(other.Int("level"), 2);
}

// A folder that cannot hold the file: the game's store plays on in memory and keeps trying. Once
// the file opens, progress it already held is kept over values this run built on defaults.
TEST_F(UnsavedWritesTest, AStoreThatCannotOpenPlaysOnInMemoryAndKeepsStoredProgress) {
  const std::string dataDir = folder.String() + "/game";
  fs::create_directories(dataDir + "/settings.db");  // a folder where the file should be
  SettingsStore::OpenOrKeepInMemory(dataDir);
  SettingsStore& store = SettingsStore::Instance();
  EXPECT_EQ(CountLines("playing on without saving"), 1);
  store.SetInt("money", 50);
  store.SetInt("LastPlayedLevel", 1);
  EXPECT_EQ(store.GetInt("money"), 50);
  EXPECT_TRUE(store.HasUnsavedChanges());

  fs::remove_all(dataDir + "/settings.db");
  {
    SettingsStore earlier(dataDir);
    earlier.SetInt("money", 900);
  }
  EXPECT_TRUE(store.Flush());
  const SettingsStore reopened(dataDir);
  EXPECT_EQ(reopened.GetInt("money"), 900);
  EXPECT_EQ(reopened.GetInt("LastPlayedLevel"), 1);
  SettingsStore::Open(folder.String());
}

}  // namespace
