#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <numeric>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/storage/SettingsStore.h"

// The bot playing the real game in the real program, headless, from an empty data folder. These
// runs need every stage of the levels they reach to be playable: slicing and stitching for the
// first levels of both level groups.

namespace {

namespace fs = std::filesystem;

struct ProgramRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

fs::path EmptyFolder(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / ("orchard-autoplay-" + std::to_string(::getpid()) + "-" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

ProgramRun RunProgram(const std::string& flags, const fs::path& dataDir) {
  const fs::path out = dataDir.parent_path() / (dataDir.filename().string() + ".out");
  const fs::path err = dataDir.parent_path() / (dataDir.filename().string() + ".err");
  const std::string command = std::string(ORCHARD_BINARY_DIR) + "/orchard-er --headless --data-dir " +
                              dataDir.string() + " " + flags + " >" + out.string() + " 2>" + err.string();
  const int status = std::system(command.c_str());
  ProgramRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out), ReadFile(err)};
  fs::remove(out);
  fs::remove(err);
  return run;
}

struct PlayedLevel {
  int number;
  std::string fruit;
  std::vector<std::string> stages;
  int coins;
};

// "level 3 Banana [Slice, Stitch] coins 75 in 21.4 s"
std::vector<PlayedLevel> LevelLines(const std::string& out) {
  static const std::regex line(R"(^level (\d+) (\w+) \[([A-Za-z, ]+)\] coins (\d+) in \d+\.\d s$)");
  std::vector<PlayedLevel> levels;
  for (const std::string& text : Lines(out)) {
    std::smatch m;
    if (!std::regex_match(text, m, line)) continue;
    PlayedLevel level{std::stoi(m[1]), m[2], {}, std::stoi(m[4])};
    std::istringstream stages(m[3]);
    for (std::string stage; std::getline(stages, stage, ',');)
      level.stages.push_back(stage.substr(stage.find_first_not_of(' ')));
    levels.push_back(level);
  }
  return levels;
}

// The level ids the game reported started and succeeded, in order: "started 1001", "succeeded 1001", ...
std::vector<std::string> AnalyticsLevelEvents(const fs::path& dataDir) {
  std::vector<std::string> events;
  for (const std::string& text : Lines(ReadFile(dataDir / "analytics.jsonl"))) {
    const nlohmann::json event = nlohmann::json::parse(text);
    const std::string name = event.value("event", "");
    if (name == "level_started" || name == "level_succeeded")
      events.push_back(name.substr(6) + " " + event["params"].value("level_id", ""));
  }
  return events;
}

// Each stage of each level, in order: prepared (the first), started and finished.
std::vector<std::string> ExpectedLogLines(const std::vector<PlayedLevel>& levels) {
  std::vector<std::string> lines;
  for (const PlayedLevel& level : levels)
    for (size_t s = 0; s < level.stages.size(); ++s) {
      const std::string fruit = "Fruit: " + level.fruit;
      if (s == 0) lines.push_back(fruit + " Prepared operation:" + level.stages[s]);
      lines.push_back(fruit + " Started Operation: " + level.stages[s]);
      lines.push_back(fruit + " Finished Operation: " + level.stages[s]);
    }
  return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
  return std::accumulate(lines.begin(), lines.end(), std::string(),
                         [](std::string all, const std::string& line) { return all + "\n  " + line; });
}

// The lines of `expected` that do not appear in the log in that order.
std::vector<std::string> MissingInOrder(const std::string& log, const std::vector<std::string>& expected) {
  std::vector<std::string> missing;
  size_t from = 0;
  for (const std::string& line : expected) {
    const size_t at = log.find(line, from);
    if (at == std::string::npos) {
      missing.push_back(line);
      continue;
    }
    from = at + line.size();
  }
  return missing;
}

TEST(AutoplayRunTest, FinishesLevelsThroughInputAloneAndTheGameRecordsThem) {
  struct Case {
    const char* name;
    std::string flags;
    int levels;
    int coinFactor;  // what the win menu multiplies the level's coins by
    bool ratesUs;    // the rate-us popup surely comes after the third level
  };
  const Case cases[] = {
      {"plain", "--autoplay --levels 4", 4, 1, false},
      {"rewarded, level group B, rate-us popup", "--autoplay rewarded --levels 3 --ab level_ab_test=1 --ab rate_us=1",
       3, 3, true},
      {"monkey", "--autoplay monkey --levels 2 --seed 3", 2, 1, false},
      {"touch, level group B", "--autoplay touch --levels 3 --ab level_ab_test=1", 3, 1, false},
  };
  const std::vector<int> LEVEL_COINS = {50, 65, 75, 100};  // what the first levels pay
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dataDir = EmptyFolder(std::to_string(&c - cases));
    const ProgramRun run = RunProgram(c.flags, dataDir);
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const std::vector<PlayedLevel> levels = LevelLines(run.out);
    ASSERT_EQ(static_cast<int>(levels.size()), c.levels) << run.out;
    int coins = 0;
    for (int i = 0; i < c.levels; ++i) {
      EXPECT_EQ(levels[i].number, i + 1);
      EXPECT_FALSE(levels[i].stages.empty());
      EXPECT_EQ(levels[i].coins, LEVEL_COINS[i] * c.coinFactor) << "level " << i + 1;
      coins += levels[i].coins;
    }
    EXPECT_NE(run.out.find("autoplay: " + std::to_string(c.levels) + " levels, coins " + std::to_string(coins)),
              std::string::npos)
        << run.out;

    {
      const engine::SettingsStore store(dataDir.string());
      EXPECT_EQ(store.GetInt("LastPlayedLevel", -1), c.levels);
      EXPECT_EQ(store.GetInt("money", -1), coins);
      // Whenever the popup came, the answer was no.
      if (c.ratesUs) {
        EXPECT_TRUE(store.HasKey("RateUs"));
      }
      EXPECT_EQ(store.GetInt("RateUs", 0), 0);
    }

    const std::vector<std::string> missing =
        MissingInOrder(ReadFile(dataDir / "orchard-er.log"), ExpectedLogLines(levels));
    EXPECT_TRUE(missing.empty()) << "not in the log in that order:" << Joined(missing);

    std::vector<std::string> expectedEvents;
    for (const PlayedLevel& level : levels)
      for (size_t s = 0; s < level.stages.size(); ++s) {
        const std::string id = std::to_string(level.number * 1000 + static_cast<int>(s) + 1);
        expectedEvents.push_back("started " + id);
        expectedEvents.push_back("succeeded " + id);
      }
    EXPECT_EQ(AnalyticsLevelEvents(dataDir), expectedEvents);
    fs::remove_all(dataDir);
  }
}

// The first level made of a stage the bot has no way to finish (more things to remove than the
// waste tray has slots): the run stops, naming the level, the stage and what the bot saw, and
// exits non-zero.
TEST(AutoplayRunTest, AStageItCannotPlayFailsTheRunClearly) {
  const fs::path assets = EmptyFolder("assets");
  fs::copy(fs::path(ORCHARD_BINARY_DIR) / "assets", assets, fs::copy_options::recursive);
  const fs::path tomato = assets / "fruits" / "Tomato.json";
  nlohmann::json patient = nlohmann::json::parse(std::ifstream(tomato));
  nlohmann::json& objects = patient["stages"]["RemoveObject"]["objects"];
  const nlohmann::json pebble = objects.at(0);
  objects = nlohmann::json::array();
  for (int i = 0; i < 9; ++i) objects.push_back(pebble);
  std::ofstream(tomato) << patient.dump();
  std::ofstream(assets / "levels" / "A" / "Level1.json")
      << R"({"fruitName": "Tomato", "stages": ["RemoveObject"], "completeRewards": [{"levelEndItem": "Scalpel", "openPercent": 50}]})";
  const fs::path dataDir = EmptyFolder("unplayable");
  const ProgramRun run = RunProgram("--autoplay --levels 1 --ab level_ab_test=0 --assets " + assets.string(), dataDir);
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.err.find("autoplay: level 1 Tomato, stage 1 of 1 (RemoveObject): "), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("; last saw: "), std::string::npos) << run.err;
  EXPECT_TRUE(LevelLines(run.out).empty());
  EXPECT_NE(run.out.find("autoplay: 0 levels"), std::string::npos) << run.out;
  fs::remove_all(assets);
  fs::remove_all(dataDir);
}

// A level the game refuses (its patient is missing): the bot reports it as not playable, naming
// the level, the stage kind and the way out it saw, and exits non-zero.
TEST(AutoplayRunTest, ARefusedLevelFailsTheRunNamingLevelStageAndTheWayOut) {
  const fs::path assets = EmptyFolder("assets");
  fs::copy(fs::path(ORCHARD_BINARY_DIR) / "assets", assets, fs::copy_options::recursive);
  std::ofstream(assets / "levels" / "A" / "Level1.json")
      << R"({"fruitName": "Durian", "stages": ["Slice"], "completeRewards": [{"levelEndItem": "Scalpel", "openPercent": 50}]})";
  const fs::path dataDir = EmptyFolder("refused");
  const ProgramRun run = RunProgram("--autoplay --levels 1 --ab level_ab_test=0 --assets " + assets.string(), dataDir);
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.err.find("level 1 Durian is not playable: the game refused it at stage 1 (Slice)"), std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("no patient template Fruits/Durian"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("refusedBackButton"), std::string::npos) << run.err;
  EXPECT_TRUE(LevelLines(run.out).empty());
  fs::remove_all(assets);
  fs::remove_all(dataDir);
}

}  // namespace
