/*
 * Tests a key-value settings store kept in an SQLite file, from typed reads to the death of a
 * writing process. The fixture gives each of its tests a folder and an open store; several checks
 * open a second store on the same folder to read the values back from the file. The persistence
 * tests fork a child that writes through its own store, while a pipe tells the parent how far it
 * got and so what the file must hold. The remaining tests cover opening, the shared Instance that
 * Open replaces, and the default folder taken from the environment.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/storage/SettingsStore.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::SettingsStore;
namespace fs = std::filesystem;

class SettingsStoreTest : public ::testing::Test {
 protected:
  support::TempFolder folder{"settings"};
  // Declared after the folder because it opens a file inside it. Members are destroyed in reverse
  // order, so the store goes first.
  SettingsStore store{folder.String()};
};

// One action on the store and what reads of the key "a" must give afterwards. hasKey separates a
// default given for a missing key from one given for a type mismatch: after SetFloat, GetInt gives
// 7 although the key exists.
struct TypedCase {
  const char* name;
  std::function<void(SettingsStore&)> write;
  bool hasKey;
  int asInt;
  float asFloat;
  std::string asString;
};

// Reads use the defaults 7, 7.5 and "def"; a value of another type must come back as the default.
TEST_F(SettingsStoreTest, ReadsEachTypeAndDefaultsOnMismatch) {
  const std::vector<TypedCase> cases = {
      {"missing key", [](SettingsStore&) {}, false, 7, 7.5f, "def"},
      {"int", [](SettingsStore& s) { s.SetInt("a", 42); }, true, 42, 7.5f, "def"},
      {"int zero", [](SettingsStore& s) { s.SetInt("a", 0); }, true, 0, 7.5f, "def"},
      {"int min", [](SettingsStore& s) { s.SetInt("a", INT_MIN); }, true, INT_MIN, 7.5f, "def"},
      {"int max", [](SettingsStore& s) { s.SetInt("a", INT_MAX); }, true, INT_MAX, 7.5f, "def"},
      {"float", [](SettingsStore& s) { s.SetFloat("a", 0.1f); }, true, 7, 0.1f, "def"},
      {"float tiny", [](SettingsStore& s) { s.SetFloat("a", -1.0e-30f); }, true, 7, -1.0e-30f, "def"},
      {"string", [](SettingsStore& s) { s.SetString("a", "x"); }, true, 7, 7.5f, "x"},
      {"empty string is a value", [](SettingsStore& s) { s.SetString("a", ""); }, true, 7, 7.5f, ""},
      {"digits stay a string", [](SettingsStore& s) { s.SetString("a", "12"); }, true, 7, 7.5f, "12"},
      {"string with a nul", [](SettingsStore& s) { s.SetString("a", std::string("a\0b", 3)); }, true, 7, 7.5f,
       std::string("a\0b", 3)},
      {"overwrite changes type",
       [](SettingsStore& s) {
         s.SetInt("a", 1);
         // A key holds one value of one type, so the earlier 1 must not show through GetInt any
         // more.
         s.SetString("a", "y");
       },
       true, 7, 7.5f, "y"},
      {"overwrite same type",
       [](SettingsStore& s) {
         s.SetFloat("a", 1.0f);
         s.SetFloat("a", 2.5f);
       },
       true, 7, 2.5f, "def"},
      {"deleted",
       [](SettingsStore& s) {
         s.SetInt("a", 1);
         s.DeleteKey("a");
       },
       false, 7, 7.5f, "def"},
      {"deleted all",
       [](SettingsStore& s) {
         s.SetInt("a", 1);
         s.DeleteAll();
       },
       false, 7, 7.5f, "def"},
      {"delete missing", [](SettingsStore& s) { s.DeleteKey("a"); }, false, 7, 7.5f, "def"},
      {"other key",
       [](SettingsStore& s) {
         // Keys that differ only in case or by a trailing space are different keys, so "a" stays
         // missing.
         s.SetInt("A", 3);
         s.SetInt("a ", 3);
       },
       false, 7, 7.5f, "def"},
  };
  for (const TypedCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one store and mostly write the same key, so a value left by the previous
    // case would spoil the next.
    store.DeleteAll();
    c.write(store);
    EXPECT_EQ(store.HasKey("a"), c.hasKey);
    EXPECT_EQ(store.GetInt("a", 7), c.asInt);
    // Compared exactly, without a tolerance: a float widened to double and narrowed again is
    // unchanged, so storage has no rounding to excuse.
    EXPECT_EQ(store.GetFloat("a", 7.5f), c.asFloat);
    EXPECT_EQ(store.GetString("a", "def"), c.asString);
  }
}

// Ints are kept at 64 bits; read as an int, a value beyond its range is the nearest int, never
// its low 32 bits. Every case is read again from the file by a second store.
TEST_F(SettingsStoreTest, IntsRoundTripAtFullWidth) {
  struct Case {
    const char* name;
    std::int64_t stored;
    int asInt;
  };
  constexpr std::int64_t INT64_MAXIMUM = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t INT64_MINIMUM = std::numeric_limits<std::int64_t>::min();
  // Values one step past the int limits show the clamping: 2147483648 reads as 2147483647, and
  // -2147483649 as -2147483648.
  const Case cases[] = {
      {"small", 42, 42},
      {"negative", -7, -7},
      {"int max", INT_MAX, INT_MAX},
      {"just past int max", static_cast<std::int64_t>(INT_MAX) + 1, INT_MAX},
      {"2^32 + 5 is not 5", (std::int64_t{1} << 32) + 5, INT_MAX},
      {"below int min", static_cast<std::int64_t>(INT_MIN) - 1, INT_MIN},
      {"int64 max", INT64_MAXIMUM, INT_MAX},
      {"int64 min", INT64_MINIMUM, INT_MIN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store.SetInt64("n", c.stored);
    // Opened while the first store is still open, so the write must already be visible to another
    // connection.
    const SettingsStore reopened(folder.String());
    // The braced list needs a single element type, and &store alone would be a pointer to
    // non-const, hence the cast.
    for (const SettingsStore* s : {static_cast<const SettingsStore*>(&store), &reopened}) {
      // The default 1 equals none of the stored values, so a failed read cannot pass for a good
      // one.
      EXPECT_EQ(s->GetInt64("n", 1), c.stored);
      EXPECT_EQ(s->GetInt("n", 1), c.asInt);
      EXPECT_EQ(s->GetString("n", "def"), "def");
    }
  }
  store.SetString("text", "12");
  // The 64-bit read does not parse digits out of a string either.
  EXPECT_EQ(store.GetInt64("text", 9), 9);
}

// A value written by another program straight into the file is read at its full width too.
TEST_F(SettingsStoreTest, ReadsAWideIntWrittenByAnotherProgram) {
  // Creates the row first: an UPDATE that matches no row still returns SQLITE_OK and would change
  // nothing.
  store.SetInt("money", 1);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(store.FilePath().c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "UPDATE settings SET value = 4294967296 WHERE key = 'money'", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  // The store stayed open during the foreign write, so it must not answer with the 1 it wrote
  // itself. The low 32 bits of 4294967296 are all zero, so a truncating GetInt would give 0.
  EXPECT_EQ(store.GetInt64("money"), std::int64_t{1} << 32);
  EXPECT_EQ(store.GetInt("money"), INT_MAX);
}

TEST_F(SettingsStoreTest, HugeTextRoundTrips) {
  // An SQLite page holds at most 65536 bytes, so this text has to span several pages.
  const std::string huge(300000, '[');
  store.SetString("hospital_data", huge);
  const SettingsStore reopened(folder.String());
  EXPECT_EQ(reopened.GetString("hospital_data"), huge);
}

TEST_F(SettingsStoreTest, DefaultsWithoutArguments) {
  EXPECT_EQ(store.GetInt("none"), 0);
  EXPECT_EQ(store.GetFloat("none"), 0.0f);
  EXPECT_EQ(store.GetString("none"), "");
}

TEST_F(SettingsStoreTest, DeleteTouchesOnlyItsKey) {
  store.SetInt("coins", 10);
  store.SetInt("level", 3);
  store.DeleteKey("coins");
  EXPECT_FALSE(store.HasKey("coins"));
  EXPECT_EQ(store.GetInt("level"), 3);
  store.DeleteAll();
  EXPECT_FALSE(store.HasKey("level"));
}

// Keys and values are bound, never spliced into SQL.
TEST_F(SettingsStoreTest, KeysWithQuotesAndSqlAreJustKeys) {
  const std::vector<std::string> keys = {
      "it's", "\"quoted\"", "a'); DROP TABLE settings; --", "'", "", "with space", "line\nbreak", "ключ", "%_*?",
  };
  // All keys are written before the first is read, so a key that harmed the table or overwrote
  // another shows up in the loop below. Each value contains its key, which exposes a mix-up.
  for (const std::string& key : keys) store.SetString(key, "value of " + key);
  for (const std::string& key : keys) {
    SCOPED_TRACE(key);
    EXPECT_TRUE(store.HasKey(key));
    EXPECT_EQ(store.GetString(key), "value of " + key);
  }
  store.SetString("v", "O'Brien said \"hi\"; --");
  EXPECT_EQ(store.GetString("v"), "O'Brien said \"hi\"; --");
  // Deletion matches the whole key: "it's" contains the quote but must stay.
  store.DeleteKey("'");
  EXPECT_FALSE(store.HasKey("'"));
  EXPECT_TRUE(store.HasKey("it's"));
}

TEST_F(SettingsStoreTest, UsesWriteAheadJournal) {
  sqlite3* db = nullptr;
  // Write-ahead mode is recorded in the database file itself, so a separate plain connection can
  // see what the store chose.
  ASSERT_EQ(sqlite3_open(store.FilePath().c_str(), &db), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  // The text belongs to the statement and is gone after sqlite3_finalize, so it is compared first.
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  EXPECT_EQ(fs::path(store.FilePath()).filename(), "settings.db");
}

// How the child process ends: by its own _exit(0), or by SIGKILL once it has reported that its
// writes returned.
enum class EChildEnd { Exits, Killed };

// The child writes through its own store and dies without closing it; the parent then reads.
void WriteInChildThatDies(const std::string& folder, EChildEnd end) {
  int ready[2];
  // Made before the fork so that both processes hold its two ends.
  ASSERT_EQ(pipe(ready), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(ready[0]);
    // Nothing may escape into the test runner's copy in the child.
    try {
      SettingsStore child(folder);
      child.SetInt("coins", 125);
      child.SetFloat("volume", 0.75f);
      child.SetString("skin", "Golden");
      child.DeleteKey("stale");
    } catch (...) {
      // Gives an exception its own exit code, which the parent's status check rejects.
      _exit(3);
    }
    // _exit runs neither destructors nor exit handlers, so the child's copies of the parent's open
    // store and of the test runner are left alone.
    if (end == EChildEnd::Exits) _exit(0);
    const char done = 1;
    // Sent only after the writes returned, so the parent cannot kill the child too early.
    if (write(ready[1], &done, 1) != 1) _exit(2);
    // pause returns after a handled signal, so the loop keeps the child waiting until SIGKILL.
    for (;;) pause();
  }
  // With the parent's write end closed, a child that dies before reporting makes the read below
  // return 0 instead of blocking forever.
  close(ready[1]);
  if (end == EChildEnd::Killed) {
    char done = 0;
    ASSERT_EQ(read(ready[0], &done, 1), 1);
    kill(pid, SIGKILL);
  }
  close(ready[0]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // The kind of ending is checked as well as the code, so a child that left with 3 after an
  // exception does not count as a planned exit.
  const bool endedAsPlanned = end == EChildEnd::Exits ? WIFEXITED(status) && WEXITSTATUS(status) == 0
                                                      : WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  EXPECT_TRUE(endedAsPlanned) << "child status " << status;
}

TEST(SettingsStorePersistence, WritesSurviveAWriterThatDies) {
  for (const EChildEnd end : {EChildEnd::Exits, EChildEnd::Killed}) {
    SCOPED_TRACE(end == EChildEnd::Exits ? "exits without closing" : "killed");
    const support::TempFolder folder("settings");
    // Opened before the fork and kept open, so it must notice changes made by another process.
    SettingsStore openBefore(folder.String());
    // Gives the child's DeleteKey something to remove; otherwise the HasKey check below would pass
    // without any deletion.
    openBefore.SetString("stale", "x");
    WriteInChildThatDies(folder.String(), end);

    const SettingsStore reopened(folder.String());
    for (const SettingsStore* store : {static_cast<const SettingsStore*>(&openBefore), &reopened}) {
      EXPECT_EQ(store->GetInt("coins"), 125);
      EXPECT_EQ(store->GetFloat("volume"), 0.75f);
      EXPECT_EQ(store->GetString("skin"), "Golden");
      EXPECT_FALSE(store->HasKey("stale"));
    }
  }
}

// What the counting child says through its pipe: each value before it writes it and once the write returned.
struct CounterReport {
  std::int32_t value;
  std::int32_t written;  // 0: about to write, 1: SetInt returned
};

// What the parent has learned from the reports. Counting starts at 1, so 0 means that nothing has
// been reported yet.
struct KilledCounter {
  int lastAnnounced = 0;
  int lastWritten = 0;
  // The raw waitpid status, to be read with the WIF macros.
  int status = 0;
};

// Gives false at end of file as well as on a failed read, which is what ends the loops that call
// it.
bool ReadReport(int fd, CounterReport& report) {
  // Reports are far smaller than PIPE_BUF, so each arrives whole or not at all.
  return read(fd, &report, sizeof report) == static_cast<ssize_t>(sizeof report);
}

// Reports arrive as announce i, then written i, so lastAnnounced equals lastWritten or is one
// ahead of it.
void Note(KilledCounter& seen, const CounterReport& report) {
  if (report.written != 0) seen.lastWritten = report.value;
  else seen.lastAnnounced = report.value;
}

// A child stores "label" as the string "17", then counts "counter" up from 1 until it is killed,
// `killAfter` after its first write returned.
KilledCounter CountInChildUntilKilled(const std::string& folder, std::chrono::microseconds killAfter) {
  KilledCounter seen;
  int reports[2];
  if (pipe(reports) != 0) {
    ADD_FAILURE() << "pipe";
    return seen;
  }
  // Room for every report of a fast child, so it is killed while writing, not while blocked on the pipe.
  fcntl(reports[1], F_SETPIPE_SZ, 1 << 20);
  const pid_t pid = fork();
  if (pid < 0) {
    ADD_FAILURE() << "fork";
    return seen;
  }
  if (pid == 0) {
    close(reports[0]);
    try {
      SettingsStore child(folder);
      child.SetString("label", "17");
      for (std::int32_t i = 1;; ++i) {
        // Announced before the write, so the parent can explain a stored value whose second report
        // never came: killed between the reports for 5, the store may hold 4 or 5.
        const CounterReport announce{i, 0};
        if (write(reports[1], &announce, sizeof announce) != sizeof announce) _exit(2);
        child.SetInt("counter", i);
        const CounterReport written{i, 1};
        if (write(reports[1], &written, sizeof written) != sizeof written) _exit(2);
      }
    } catch (...) {
      _exit(3);
    }
  }
  // While the parent held this end open, the draining loop after the kill would never reach end of
  // file and would hang.
  close(reports[1]);
  // The loop below waits for the first finished write, so the counter is already stored when the
  // delay starts.
  CounterReport report{};
  while (seen.lastWritten == 0 && ReadReport(reports[0], report)) Note(seen, report);
  std::this_thread::sleep_for(killAfter);
  // SIGKILL cannot be caught, so the child gets no chance to finish a write or close its store.
  kill(pid, SIGKILL);
  // Unread reports stay in the pipe after the child is gone. Reaping it first and then reading to
  // end of file means seen ends with the last reports sent.
  EXPECT_EQ(waitpid(pid, &seen.status, 0), pid);
  while (ReadReport(reports[0], report)) Note(seen, report);
  close(reports[0]);
  return seen;
}

bool PassesIntegrityCheck(const std::string& file) {
  sqlite3* db = nullptr;
  // Read-only, so a wrong path fails here; sqlite3_open would create an empty database that
  // passes.
  bool ok = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
  sqlite3_stmt* stmt = nullptr;
  ok = ok && sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
       sqlite3_step(stmt) == SQLITE_ROW &&
       std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) == "ok";
  // Both calls accept null, so they also clean up when opening or preparing failed.
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return ok;
}

// Killed at a random moment, the writer loses at most the write in flight: the store holds the last
// value whose SetInt returned, or the one after it, and nothing else.
TEST(SettingsStorePersistence, KilledWriterLosesAtMostTheWriteInFlight) {
  constexpr int ROUNDS = 20;
  // The seed is put in the failure trace, so the same delays can be drawn again, though process
  // timing will still vary.
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  // Delays run up to 30 ms, so the 20 rounds ask for at most 0.6 s of sleep in total.
  std::uniform_int_distribution<int> killAfterMicros(0, 30000);

  for (int round = 0; round < ROUNDS; ++round) {
    const support::TempFolder folder("settings");
    const std::chrono::microseconds killAfter(killAfterMicros(random));
    SCOPED_TRACE("round " + std::to_string(round) + ", killed after " + std::to_string(killAfter.count()) + " us");
    const KilledCounter seen = CountInChildUntilKilled(folder.String(), killAfter);
    // A child that left by itself, with code 2 or 3, was not interrupted, so its round would prove
    // nothing.
    ASSERT_TRUE(WIFSIGNALED(seen.status) && WTERMSIG(seen.status) == SIGKILL) << "child status " << seen.status;
    const int last = seen.lastWritten;
    ASSERT_GE(last, 1);
    // Checks the reports before trusting them: with 41 as the last written value, the last
    // announced one must be 41 or 42.
    ASSERT_TRUE(seen.lastAnnounced == last || seen.lastAnnounced == last + 1) << "announced " << seen.lastAnnounced;

    const SettingsStore reopened(folder.String());
    ASSERT_TRUE(reopened.HasKey("counter"));
    // The default -1 is outside the counted values, so a failed read cannot look like a count.
    const int stored = reopened.GetInt("counter", -1);
    // The next value is accepted only if it was announced: the write may have been stored just
    // before the kill, with its second report unsent.
    EXPECT_TRUE(stored == last || (stored == last + 1 && seen.lastAnnounced == last + 1))
        << "stored " << stored << ", last written " << last << ", last announced " << seen.lastAnnounced;
    // The digits were stored as a string and must still be one after the kill, so the int read
    // gives the default.
    EXPECT_EQ(reopened.GetInt("label", -1), -1);
    EXPECT_EQ(reopened.GetString("label"), "17");
    // The reads above touch two keys; this looks at the structure of the whole file.
    EXPECT_TRUE(PassesIntegrityCheck(reopened.FilePath()));
  }
}

TEST(SettingsStoreOpen, CreatesMissingFolders) {
  const support::TempFolder folder("settings");
  // Three folder levels are missing, so creating just the last one would not be enough.
  const std::string nested = folder.String() + "/a/b/orchard-er";
  SettingsStore store(nested);
  store.SetInt("x", 1);
  EXPECT_TRUE(fs::is_regular_file(nested + "/settings.db"));
}

TEST(SettingsStoreOpen, FailureNamesTheFile) {
  const support::TempFolder folder("settings");
  const std::string plainFile = folder.String() + "/plain";
  std::ofstream(plainFile) << "not a folder";
  const std::string dbIsFolder = folder.String() + "/dbfolder";
  fs::create_directories(dbIsFolder + "/settings.db");

  // Opening fails at two different points: in the first case the data folder is a plain file, in
  // the second the folder is fine but a folder stands where settings.db belongs.
  for (const std::string& dataDir : {plainFile, dbIsFolder}) {
    SCOPED_TRACE(dataDir);
    try {
      SettingsStore store(dataDir);
      ADD_FAILURE() << "opened";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(dataDir), std::string::npos) << e.what();
    }
  }
}

TEST(SettingsStoreInstance, OpenSwitchesTheGameStore) {
  const support::TempFolder first("settings");
  const support::TempFolder second("settings");
  SettingsStore::Open(first.String());
  SettingsStore::Instance().SetInt("level", 4);
  SettingsStore::Open(second.String());
  EXPECT_FALSE(SettingsStore::Instance().HasKey("level"));
  // Returning to the first folder must bring its value back, so switching away neither lost nor
  // moved it.
  SettingsStore::Open(first.String());
  EXPECT_EQ(SettingsStore::Instance().GetInt("level"), 4);
  EXPECT_EQ(SettingsStore::Instance().FilePath(), first.String() + "/settings.db");
}

TEST(SettingsStoreInstance, FailedOpenKeepsTheOpenStore) {
  const support::TempFolder folder("settings");
  SettingsStore::Open(folder.String());
  const std::string plainFile = folder.String() + "/plain";
  std::ofstream(plainFile) << "x";
  EXPECT_THROW(SettingsStore::Open(plainFile), std::runtime_error);
  // Open must throw without giving up the current store, so Instance still names the earlier file.
  EXPECT_EQ(SettingsStore::Instance().FilePath(), folder.String() + "/settings.db");
}

// Environment variables belong to the whole process, so the fixture saves them and puts them back
// for later tests.
class SettingsStoreDataDir : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
      const char* value = std::getenv(name);
      // Copied into a string because a later setenv may invalidate getenv's pointer. The empty
      // optional keeps an unset variable apart from one set to an empty value, so TearDown can
      // restore either.
      saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  void TearDown() override {
    for (const auto& [name, value] : saved) {
      if (value) setenv(name.c_str(), value->c_str(), 1);
      else unsetenv(name.c_str());
    }
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(SettingsStoreDataDir, FollowsXdgElseHome) {
  struct Case {
    const char* xdg;  // nullptr: unset
    const char* expected;
  };
  // XDG_DATA_HOME counts only when it holds an absolute path; unset, empty and relative values
  // fall back to .local/share under HOME.
  const Case cases[] = {
      {"/data/xdg", "/data/xdg/orchard-er"},
      {nullptr, "/home/player/.local/share/orchard-er"},
      {"", "/home/player/.local/share/orchard-er"},
      {"relative/dir", "/home/player/.local/share/orchard-er"},
  };
  // A fixed HOME keeps the expected paths independent of the user who runs the tests.
  setenv("HOME", "/home/player", 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
    if (c.xdg) setenv("XDG_DATA_HOME", c.xdg, 1);
    else unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(SettingsStore::DefaultDataDir(), c.expected);
  }
}

}  // namespace
