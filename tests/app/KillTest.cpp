#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TempFolder.h"

// The bot's run of the real program killed at random moments, again and again on one data folder.
// After every kill the store passes SQLite's integrity check, the level never goes back, the coins
// never go back (the bot buys nothing), and the coins in the wallet plus those waiting for an
// unanswered win menu are exactly the coins of every finished level.
//
// ORCHARD_KILLS sets the number of kills (a few by default; scripts/kill-test runs a thousand) and
// ORCHARD_KILL_MAX_MS the longest run before a kill.

namespace {

namespace fs = std::filesystem;

// Coins of the first 36 level indices; past them 1000 a level, 3000 for a VIP customer.
constexpr int LEVEL_COINS[] = {50,   65,   75,   100,  500,  125,  160,  200,  250,  1250, 325,  385,
                               500,  600,  2500, 750,  950,  1000, 1000, 3000, 1000, 1000, 1000, 1000,
                               3000, 1000, 1000, 1000, 1000, 3000, 1000, 1000, 1000, 1000, 3000, 1000};

int EnvInt(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::atoi(value) : fallback;
}

// Whether each level of group A, in playing order, is a VIP customer.
std::vector<bool> VipLevels() {
  std::vector<std::pair<int, bool>> levels;
  for (const fs::directory_entry& file : fs::directory_iterator(fs::path(ORCHARD_BINARY_DIR) / "assets/levels/A")) {
    const std::string name = file.path().stem().string();
    const size_t digits = name.find_first_of("0123456789");
    if (digits == std::string::npos) continue;
    const nlohmann::json level = nlohmann::json::parse(std::ifstream(file.path()));
    levels.emplace_back(std::stoi(name.substr(digits)), level.value("isVIP", false));
  }
  std::sort(levels.begin(), levels.end());
  std::vector<bool> vip;
  for (const auto& [number, isVip] : levels) vip.push_back(isVip);
  return vip;
}

// Coins earned by finishing levels 0 .. finished - 1 on the no-thanks path.
std::int64_t EarnedCoins(std::int64_t finished, const std::vector<bool>& vip) {
  std::int64_t coins = 0;
  for (std::int64_t i = 0; i < finished; ++i) {
    const bool listed =
        i < static_cast<std::int64_t>(std::size(LEVEL_COINS)) && i < static_cast<std::int64_t>(vip.size());
    coins += listed ? LEVEL_COINS[i] : (vip[static_cast<size_t>(i) % vip.size()] ? 3000 : 1000);
  }
  return coins;
}

struct Stored {
  bool intact = false;
  std::int64_t level = 0;
  std::int64_t money = 0;
  std::int64_t pending = 0;
};

std::int64_t IntOf(sqlite3* db, const char* key) {
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?1", -1, &stmt, nullptr);
  sqlite3_bind_text(stmt, 1, key, -1, SQLITE_STATIC);
  const std::int64_t value = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : 0;
  sqlite3_finalize(stmt);
  return value;
}

Stored ReadStore(const fs::path& file) {
  Stored stored;
  if (!fs::exists(file)) return Stored{true};
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    stored.intact = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
                    sqlite3_step(stmt) == SQLITE_ROW &&
                    std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) == "ok";
    sqlite3_finalize(stmt);
    stored.level = IntOf(db, "LastPlayedLevel");
    stored.money = IntOf(db, "money");
    stored.pending = IntOf(db, "PendingLevelReward");
  }
  sqlite3_close(db);
  return stored;
}

// Starts the bot on `dataDir` for `levels` levels; kills it after `runFor` unless it ends first.
// The exit status when it ended by itself, nothing when killed.
std::optional<int> RunAndKill(const fs::path& dataDir, const char* levels, std::chrono::milliseconds runFor) {
  const std::string binary = std::string(ORCHARD_BINARY_DIR) + "/orchard-er";
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    execl(binary.c_str(), binary.c_str(), "--headless", "--autoplay", "--levels", levels, "--fixed-dt", "0.016", "--ab",
          "level_ab_test=0", "--data-dir", dataDir.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  const auto end = std::chrono::steady_clock::now() + runFor;
  int status = 0;
  while (std::chrono::steady_clock::now() < end) {
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return std::nullopt;
}

void ExpectConsistent(const Stored& before, const Stored& after, const std::vector<bool>& vip) {
  ASSERT_TRUE(after.intact) << "integrity check failed";
  ASSERT_GE(after.level, before.level) << "the level went back";
  ASSERT_GE(after.money, before.money) << "coins went back";
  ASSERT_EQ(after.money + after.pending, EarnedCoins(after.level, vip))
      << "level " << after.level << ", money " << after.money << ", waiting " << after.pending;
}

TEST(KillTest, NoKillLosesProgressOrCoins) {
  const int kills = EnvInt("ORCHARD_KILLS", 8);
  const int maxMs = EnvInt("ORCHARD_KILL_MAX_MS", 1500);
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> runForMs(0, maxMs);
  const std::vector<bool> vip = VipLevels();
  ASSERT_FALSE(vip.empty());

  const support::TempFolder dataDir("kill");
  const fs::path file = dataDir / "settings.db";
  Stored before{true};
  int onWinMenu = 0;  // kills that left a level's coins waiting for the next start
  for (int round = 0; round < kills; ++round) {
    SCOPED_TRACE("kill " + std::to_string(round + 1));
    const std::optional<int> ended = RunAndKill(dataDir.Path(), "100000", std::chrono::milliseconds(runForMs(random)));
    ASSERT_FALSE(ended.has_value()) << "the program ended by itself with status " << *ended;
    const Stored after = ReadStore(file);
    ExpectConsistent(before, after, vip);
    onWinMenu += after.pending > 0;
    before = after;
  }
  // Played to the end once more: the waiting coins are paid, the next level is played and paid.
  const std::optional<int> ended = RunAndKill(dataDir.Path(), "1", std::chrono::minutes(5));
  ASSERT_EQ(ended, 0);
  const Stored last = ReadStore(file);
  ExpectConsistent(before, last, vip);
  EXPECT_EQ(last.level, before.level + 1);
  EXPECT_EQ(last.pending, 0);
  std::cout << "kill test: " << kills << " kills, " << onWinMenu << " left coins waiting on the win menu, level "
            << last.level << " reached, money " << last.money << "\n";
}

}  // namespace
