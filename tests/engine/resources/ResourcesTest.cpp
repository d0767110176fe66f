/*
 * Checks how content files under a root folder are found, read and reported when something is
 * wrong with them. The fixture builds a small tree of JSON and text files in a temp folder and
 * points the static Resources root at it, so its tests run against real files. ErrorOf turns an
 * expected ContentError into a value, which lets tests compare its file name and one-line text.
 * The last test needs no files and builds the errors directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/resources/ContentError.h"
#include "engine/resources/Resources.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::ContentError;
using engine::Resources;
namespace fs = std::filesystem;

// <tmp>/assets is the root; <tmp>/outside.json sits next to it, out of reach.
class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to be set before the first Write, which builds its paths from it.
    root = (folder / "assets").string();
    Write("fruits/Tomato.json", R"({"name": "Tomato"})");
    Write("levels/A/Level1.json", R"({"levelNumber": 1})");
    Write("levels/A/Level2.json", R"({"levelNumber": 2})");
    Write("levels/A/level3.json", R"({"levelNumber": 3})");
    // In plain character order Level10 comes before Level2, so this file shows whether names are
    // sorted by number.
    Write("levels/A/Level10.json", R"({"levelNumber": 10})");
    Write("levels/A/notes.txt", "not a level");
    Write("levels/A/old/Level4.json", R"({"levelNumber": 4})");
    Write("levels/Broken/Level1.json", R"({"levelNumber": 1})");
    // The stray comma sits on the second line of the text, which is the line the syntax error must
    // name.
    Write("levels/Broken/Level2.json", "{\"levelNumber\": 2,\n  \"stages\": [,]}");
    Write("shaders/Basic.glsl", "void main() {}\n");
    // The file really exists, so a lookup that followed ".." would succeed and the refusal test
    // would notice.
    std::ofstream(folder / "outside.json") << R"({"secret": true})";
    Resources::SetRoot(root);
  }
  // The root is static and outlives the fixture; without this reset, later tests would still point
  // at this test's folder.
  void TearDown() override { Resources::SetRoot(""); }
  void Write(const std::string& path, const std::string& text) const {
    const fs::path file = fs::path(root) / path;
    // An ofstream creates a file but not its parent folders.
    fs::create_directories(file.parent_path());
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // anything reads it.
    std::ofstream(file) << text;
  }
  // The ContentError thrown by `load`, or a failure when none is.
  template <typename Load>
  static ContentError ErrorOf(Load load) {
    try {
      load();
    } catch (const ContentError& e) {
      return e;
    }
    // ADD_FAILURE records the failure but does not leave the function, so a value still has to be
    // returned below.
    ADD_FAILURE() << "no ContentError";
    return ContentError("", "", "");
  }

  const support::TempFolder folder{"assets"};
  std::string root;
};

// Content errors name the file as it is on disk, whatever case the path was asked in.
TEST_F(ResourcesTest, ReadMatchesEachSegmentIgnoringCaseAndNamesTheFileAsOnDisk) {
  // The extension may be left out or given in another case, and "./", doubled slashes and
  // backslashes are accepted too.
  for (const char* path : {"Fruits/Tomato", "fruits/Tomato", "FRUITS/tomato", "fruits/Tomato.json",
                           "Fruits/Tomato.JSON", "./fruits//Tomato", "fruits\\Tomato"}) {
    SCOPED_TRACE(path);
    const engine::JsonReader tomato = Resources::Read(path);
    EXPECT_EQ(tomato.String("name"), "Tomato");
    EXPECT_EQ(tomato.File(), "fruits/Tomato.json");
  }
}

TEST_F(ResourcesTest, ReadAllNamesFilesInNaturalOrder) {
  for (const char* folderPath : {"Levels/A", "levels/a", "LEVELS/A/"}) {
    SCOPED_TRACE(folderPath);
    std::vector<std::string> names, files;
    std::vector<int> numbers;
    // The name is the file's own spelling without its extension, while File() gives the path from
    // the root.
    for (const auto& [name, level] : Resources::ReadAll(folderPath)) {
      names.push_back(name);
      files.push_back(level.File());
      numbers.push_back(level.Int("levelNumber"));
    }
    // Character order would give Level1, Level10, Level2, level3. Neither notes.txt nor
    // old/Level4.json may appear: only JSON files directly in the folder count.
    EXPECT_EQ(names, (std::vector<std::string>{"Level1", "Level2", "level3", "Level10"}));
    EXPECT_EQ(files, (std::vector<std::string>{"levels/A/Level1.json", "levels/A/Level2.json", "levels/A/level3.json",
                                               "levels/A/Level10.json"}));
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 10}));
  }
}

// Digit runs compare by value and letters without case: 9 against 10 settles "x9y" and "x10a"
// before the last letters matter. Equal names give false, as a strict order for sorting requires.
TEST_F(ResourcesTest, NaturalOrder) {
  struct Case {
    const char* a;
    const char* b;
    bool less;
  };
  const Case cases[] = {
      {"Level2", "Level10", true},
      {"Level10", "Level2", false},
      {"Level9", "Level9", false},
      {"Level", "Level1", true},
      {"a", "B", true},
      {"B", "a", false},
      {"x9y", "x10a", true},
      {"x10a", "x10b", true},
      {"Level02", "Level3", true},
      {"Level02", "Level2", true},  // equal values still get a fixed order
      {"Level2", "Level02", false},
      {"Level99999999999999999999", "Level100000000000000000000", true},  // beyond 64 bits
      {"", "a", true},
      {"a", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " < " + c.b);
    EXPECT_EQ(Resources::NaturalLess(c.a, c.b), c.less);
  }
}

TEST_F(ResourcesTest, ReadTextFindsAnyFile) {
  // ReadText takes the extension from the caller, whereas Read adds .json when it is absent.
  EXPECT_EQ(Resources::ReadText("Shaders/basic.GLSL"), "void main() {}\n");
  EXPECT_TRUE(Resources::Exists("Levels/A/Level1.json"));
  EXPECT_FALSE(Resources::Exists("levels/A/Level5.json"));
  EXPECT_EQ(Resources::Resolve("FRUITS/tomato.json"), fs::path(root) / "fruits/Tomato.json");
}

TEST_F(ResourcesTest, MissingContentNamesTheFile) {
  struct Case {
    const char* name;
    std::function<void()> load;
    const char* what;
  };
  // Segments found on disk appear in the disk's spelling, the rest as asked: "Fruits/Banana" is
  // reported as "fruits/Banana.json".
  const std::vector<Case> cases = {
      {"missing file", [] { Resources::Read("Fruits/Banana"); }, "fruits/Banana.json: file not found"},
      {"missing folder on the way", [] { Resources::Read("Vegetables/Carrot"); },
       "Vegetables/Carrot.json: file not found"},
      {"folder, not a file", [] { Resources::ReadText("Levels/A/Old"); }, "levels/A/old: not a file"},
      {"missing text", [] { Resources::ReadText("shaders/None.glsl"); }, "shaders/None.glsl: file not found"},
      {"missing level folder", [] { Resources::ReadAll("Levels/C"); }, "levels/C: folder not found"},
      {"file is no folder", [] { Resources::ReadAll("fruits/Tomato.json"); }, "fruits/Tomato.json: folder not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_STREQ(ErrorOf(c.load).what(), c.what);
  }
}

TEST_F(ResourcesTest, SyntaxErrorNamesTheFileAndLine) {
  // Level1.json in this folder is valid, yet one broken file makes the whole ReadAll throw.
  const ContentError error = ErrorOf([] { Resources::ReadAll("Levels/Broken"); });
  EXPECT_EQ(error.File(), "levels/Broken/Level2.json");
  const std::string what = error.what();
  // Searching backwards from position 0 can only match at the start, so this is a prefix test.
  EXPECT_EQ(what.rfind("levels/Broken/Level2.json: ", 0), 0u) << what;
  EXPECT_NE(what.find("line 2"), std::string::npos) << what;
  EXPECT_EQ(what.find("json.exception"), std::string::npos) << what;
  EXPECT_EQ(what.find('\n'), std::string::npos) << what;
}

TEST_F(ResourcesTest, PathsThatLeaveTheRootAreRefused) {
  // Climbing is counted along the whole path: "levels/A/../../.." goes down two and up three,
  // ending one above the root.
  for (const char* path : {"../outside", "../outside.json", "levels/../../outside", "levels/A/../../..", "..\\outside",
                           "/etc/passwd", "\\etc\\passwd"}) {
    SCOPED_TRACE(path);
    EXPECT_THROW(Resources::Read(path), ContentError);
    EXPECT_THROW(Resources::ReadText(path), ContentError);
    EXPECT_THROW(Resources::ReadAll(path), ContentError);
    EXPECT_FALSE(Resources::Exists(path));
  }
  EXPECT_EQ(ErrorOf([] { Resources::ReadText("../outside.json"); }).File(), "../outside.json");
}

TEST_F(ResourcesTest, DefaultRootIsBesideTheExecutable) {
  Resources::SetRoot("");
  // On Linux this link leads to the running binary, so the expected folder does not depend on the
  // working directory.
  EXPECT_EQ(fs::path(Resources::Root()), fs::read_symlink("/proc/self/exe").parent_path() / "assets");
}

TEST(ContentError, OneLineWithFileAndField) {
  const ContentError withField("levels/A/Level3.json", "completeRewards[0].openPercent", "expected a number");
  EXPECT_STREQ(withField.what(), "levels/A/Level3.json: field 'completeRewards[0].openPercent': expected a number");
  EXPECT_EQ(withField.File(), "levels/A/Level3.json");
  EXPECT_EQ(withField.Field(), "completeRewards[0].openPercent");
  EXPECT_EQ(withField.Message(), "expected a number");
  // With no field name, the text goes straight from the file to the message.
  EXPECT_STREQ(ContentError("fruits/Kiwi.json", "", "file not found").what(), "fruits/Kiwi.json: file not found");
}

}  // namespace
