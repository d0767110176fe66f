#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "content/screens/ScreenBuilder.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/World.h"
#include "engine/resources/ContentError.h"
#include "engine/resources/JsonParse.h"
#include "engine/resources/Resources.h"
#include "game/level/Level.h"
#include "tests/support/TempFolder.h"

// Content that would crash the reader, flood the log or leave a level unplayable stops at the
// read with one short line naming the file and the field. Each case changes one shipped file of a
// copy of the assets and reads it the way the game does.

namespace {

namespace fs = std::filesystem;
using engine::ContentError;
using engine::Resources;

const std::string HUGE_TEXT(1 << 20, 'x');
const char* const IDLE = R"({"name": "Idle", "clip": "Idle"})";  // the face's first state

std::string Nested(int depth) {
  return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']');
}

// `text` with its first `from` swapped for `to`.
std::string Swap(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  if (at == std::string::npos) throw std::runtime_error("the shipped file no longer holds " + from);
  return text.replace(at, from.size(), to);
}

class BadContentTest : public ::testing::Test {
 protected:
  BadContentTest() {
    fs::copy(std::string(ORCHARD_BINARY_DIR) + "/assets", root,
             fs::copy_options::recursive | fs::copy_options::create_hard_links);
    Resources::SetRoot(root.string());
  }
  ~BadContentTest() override { Resources::SetRoot(""); }

  std::string Shipped(const std::string& file) const {
    std::ifstream in(root / file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Replaces the copy's file; the hard link to the shipped one is broken first.
  void Write(const std::string& file, const std::string& text) const {
    fs::remove(root / file);
    std::ofstream(root / file, std::ios::binary) << text;
  }

  // Each kind read as the game reads it.
  static void Load(const std::string& file) {
    engine::World world;  // of its own: the screens' style is read once per world
    if (file.starts_with("levels/")) {
      for (const auto& [name, reader] : Resources::ReadAll("Levels/A")) Orvanta::Level::Read(reader, name);
    } else if (file == "screens/style.json") {
      content::ScreenBuilder::Build(world, "hospital");  // a screen with round buttons
    } else if (file.starts_with("screens/")) {
      content::ScreenBuilder::Build(world, fs::path(file).stem().string());
    } else {
      engine::AnimatorController::FromJson(Resources::Read(file));
    }
  }

  const support::TempFolder folder{"bad-content"};
  const fs::path root = folder / "assets";
};

TEST_F(BadContentTest, StopsNamingFileAndFieldWithAShortLine) {
  const std::string level =
      R"({"fruitName": "Tomato", "stages": ["Slice"], "completeRewards": [{"levelEndItem": "Scalpel", "openPercent": 50}]})";
  struct Case {
    const char* name;
    const char* file;
    std::function<std::string(const std::string& shipped)> text;
    std::string field;    // the start of the field's path
    const char* message;  // a part of the message
  };
  const Case cases[] = {
      {"deep nesting", "levels/A/Level1.json", [&](const std::string&) { return Swap(level, "50", Nested(100000)); },
       "completeRewards[0].openPercent[0][0]", "nested deeper than 64"},
      {"deep nesting in a screen tree", "screens/tutorial.json",
       [](const std::string& s) { return Swap(s, "\"children\": [", "\"children\": [" + Nested(70) + ","); },
       "children[0][0][0]", "nested deeper than 64"},
      {"a number no double holds", "levels/A/Level1.json",
       [&](const std::string&) { return Swap(level, "50", "1e999"); }, "completeRewards[0].openPercent",
       "number overflow parsing '1e999'"},
      {"a number no float holds", "animations/face.json",
       [](const std::string& s) { return Swap(s, IDLE, R"({"name": "Idle", "clip": "Idle", "speed": 1e300})"); },
       "states[0].speed", "number out of range"},
      {"a syntax error", "levels/A/Level1.json",
       [&](const std::string&) { return Swap(level, "\"Slice\"]", "\"Slice\", ]"); }, "stages[1]", "syntax error"},
      {"the wrong type", "levels/A/Level1.json",
       [&](const std::string&) { return Swap(level, "[\"Slice\"]", "\"Slice\""); }, "stages", "expected an array"},
      {"a megabyte-long name", "levels/A/Level1.json",
       [&](const std::string&) { return Swap(level, "\"stages\"", "\"" + HUGE_TEXT + "\": 1, \"stages\""); },
       "xxxxxxxxxx", "unknown field"},
      {"a megabyte-long value echoed", "animations/face.json",
       [](const std::string& s) { return Swap(s, IDLE, R"({"name": "Idle", "clip": "Idle)" + HUGE_TEXT + "\"}"); },
       "states[0].clip", "no clip named 'Idlexxxx"},
      {"a button off the screen", "screens/ingame_menu.json",
       [](const std::string& s) { return Swap(s, "\"position\": [0, 330]", "\"position\": [0, 5000]"); },
       "children[1].children[0].position", "off the [1080, 1920] screen"},
      {"a button without a size", "screens/ingame_menu.json",
       [](const std::string& s) {
         return Swap(s, "\"position\": [0, 330], \"size\": [640, 210]",
                     "\"position\": [0, 330], \"size\": [-640, 210]");
       },
       "children[1].children[0].size", "a button needs a size to press"},
      {"a screen that never appears", "screens/ingame_menu.json",
       [](const std::string& s) { return Swap(s, "\"delay\": 0.05", "\"delay\": 1e9"); }, "children[",
       "expected a number from 0 to 10"},
      {"a corner too big to draw", "screens/style.json",
       [](const std::string& s) { return Swap(s, "\"radius\": 70", "\"radius\": 70000"); }, "styles.",
       "expected a number from 0 to 400"},
      {"no stage to play", "levels/A/Level1.json", [&](const std::string&) { return Swap(level, "[\"Slice\"]", "[]"); },
       "stages", "expected at least one stage"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write(c.file, c.text(Shipped(c.file)));
    try {
      Load(c.file);
      ADD_FAILURE() << "no ContentError";
    } catch (const ContentError& e) {
      EXPECT_EQ(e.File(), c.file);
      EXPECT_EQ(e.Field().rfind(c.field, 0), 0u) << e.what();
      EXPECT_NE(e.Message().find(c.message), std::string::npos) << e.what();
      EXPECT_LT(std::string(e.what()).size(), 800u);
    }
    fs::remove(root / c.file);
    fs::create_hard_link(std::string(ORCHARD_BINARY_DIR) + "/assets/" + c.file, root / c.file);
  }
}

// A node the game attaches its menus to is required: its absence names the screen's file and the
// path, where a lookup would have handed the game nothing to attach to.
TEST_F(BadContentTest, ANodeTheGameAttachesToIsRequiredByPath) {
  engine::World world;
  const engine::SceneObject& ingame = content::ScreenBuilder::Build(world, "ingame_menu");
  EXPECT_EQ(&content::ScreenBuilder::Require(ingame, "ingame_menu", "levelIndicator"),
            content::ScreenBuilder::Find(ingame, "levelIndicator"));
  try {
    content::ScreenBuilder::Require(ingame, "ingame_menu", "levelIndicator/noSuchBar");
    ADD_FAILURE() << "no ContentError";
  } catch (const ContentError& e) {
    EXPECT_EQ(e.File(), "screens/ingame_menu.json");
    EXPECT_EQ(e.Field(), "levelIndicator/noSuchBar");
  }
}

// The checks above refuse nothing the game ships.
TEST_F(BadContentTest, EveryShippedScreenPassesTheChecks) {
  for (const fs::directory_entry& entry : fs::directory_iterator(root / "screens")) {
    const std::string screen = entry.path().stem().string();
    if (screen == "style") continue;
    SCOPED_TRACE(screen);
    engine::World world;
    EXPECT_NO_THROW(content::ScreenBuilder::Build(world, screen));
  }
}

}  // namespace
