/*
 * Treats the source tree as text: ReadIncludes collects the #include lines of every .h and .cpp
 * file under the layer folders once, and the tests then filter that one list. A path's first
 * segment is its layer and its parent path is its folder, both taken from the spelling alone.
 * FolderGraph reduces the list to edges between folders, and FindCycle searches those edges. No
 * preprocessor runs, so an include inside an inactive #if counts like any other.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

// The rules of the source tree, read from the includes of every file: a layer includes only the
// layers below it, the game's own code never touches the window or the renderer, the vocabulary
// depends on no other game folder, and no two folders include each other, directly or round a
// longer circle.

namespace {

namespace fs = std::filesystem;

const fs::path ROOT = ORCHARD_SOURCE_DIR;

// What each layer may include.
const std::map<std::string, std::set<std::string>> LAYER_USES = {
    {"engine", {"engine"}},
    {"platform", {"engine", "platform"}},
    {"game", {"engine", "game"}},
    {"content", {"engine", "game", "content"}},
    {"app", {"engine", "platform", "game", "content", "app"}},
};

struct Include {
  std::string fromFile;  // relative to the source root
  std::string target;    // as written between the quotes or angle brackets
  bool angled = false;
};

// A path without a slash comes back whole, so a quoted "Level.h" has the layer "Level.h", which is
// no key of LAYER_USES, and IsProjectFile turns it down.
std::string LayerOf(const std::string& path) { return path.substr(0, path.find('/')); }

std::string FolderOf(const std::string& path) { return fs::path(path).parent_path().generic_string(); }

std::vector<Include> ReadIncludes() {
  std::vector<Include> includes;
  for (const auto& [layer, uses] : LAYER_USES) {
    // Throws when a layer's folder does not exist, so each key of LAYER_USES must be a real folder
    // under ROOT.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(ROOT / layer)) {
      const std::string extension = entry.path().extension().string();
      if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
      const std::string file = fs::relative(entry.path(), ROOT).generic_string();
      std::ifstream in(entry.path());
      for (std::string line; std::getline(in, line);) {
        const size_t at = line.find("#include");
        // Only blanks may stand before the directive, which leaves out includes commented out with
        // slashes and mentions inside strings.
        if (at == std::string::npos || line.find_first_not_of(" \t") != at) continue;
        const size_t open = line.find_first_of("\"<", at);
        if (open == std::string::npos) continue;
        const size_t close = line.find(line[open] == '"' ? '"' : '>', open + 1);
        if (close == std::string::npos) continue;
        // In `#include <SDL.h>` the brackets are at 9 and 15, so the target is the 5 characters
        // from 10 on, "SDL.h", and angled is true.
        includes.push_back({file, line.substr(open + 1, close - open - 1), line[open] == '<'});
      }
    }
  }
  return includes;
}

bool IsProjectFile(const std::string& target) { return LAYER_USES.count(LayerOf(target)) > 0; }

// Every folder and the folders its files include, other than itself.
std::map<std::string, std::set<std::string>> FolderGraph(const std::vector<Include>& includes) {
  std::map<std::string, std::set<std::string>> graph;
  for (const Include& include : includes) {
    if (include.angled || !IsProjectFile(include.target)) continue;
    const std::string from = FolderOf(include.fromFile), to = FolderOf(include.target);
    if (from != to) graph[from].insert(to);
  }
  return graph;
}

// A circle of folders as "a -> b -> a", or empty when there is none.
std::string FindCycle(const std::map<std::string, std::set<std::string>>& graph) {
  // Unseen must stay first: marks[...] creates a missing entry with the value zero, and that has
  // to mean not visited yet.
  enum class Mark { Unseen, OnPath, Done };
  std::map<std::string, Mark> marks;
  std::vector<std::string> path;
  std::string cycle;
  // A depth-first walk in which `path` holds the folders from the start to the current one. The
  // lambda receives itself as `self` because it cannot name itself while being defined.
  auto visit = [&](auto&& self, const std::string& folder) -> void {
    marks[folder] = Mark::OnPath;
    path.push_back(folder);
    // A folder with no includes outside itself has no entry in the graph, so a failed lookup is
    // normal and ends the branch.
    if (auto it = graph.find(folder); it != graph.end()) {
      for (const std::string& next : it->second) {
        if (!cycle.empty()) return;
        if (marks[next] == Mark::OnPath) {
          // Copies the path from the repeated folder on, leaving out the way that led there: with
          // x -> y -> z -> y the path is x, y, z and the result is "y -> z -> y".
          for (auto from = std::find(path.begin(), path.end(), next); from != path.end(); ++from) cycle += *from + " -> ";
          cycle += next;
          return;
        }
        if (marks[next] == Mark::Unseen) self(self, next);
      }
    }
    path.pop_back();
    // Done differs from OnPath so that a folder reached by two routes is not taken for a circle:
    // with a -> b, a -> c and b -> c, c is already Done when a reaches it.
    marks[folder] = Mark::Done;
  };
  for (const auto& [folder, targets] : graph)
    if (cycle.empty() && marks[folder] == Mark::Unseen) visit(visit, folder);
  return cycle;
}

class FolderDependencyTest : public ::testing::Test {
 protected:
  // Read once for the whole suite, since the tests only look at the list and reading the tree is
  // the slow part.
  static void SetUpTestSuite() { includes = new std::vector<Include>(ReadIncludes()); }
  static void TearDownTestSuite() { delete includes; }
  static std::vector<Include>* includes;
};

std::vector<Include>* FolderDependencyTest::includes = nullptr;

// The other tests loop over the list and would pass on an empty one, so this floor shows that they
// had something to check.
TEST_F(FolderDependencyTest, TheTreeIsRead) { EXPECT_GT(includes->size(), 500u); }

TEST_F(FolderDependencyTest, ALayerIncludesOnlyTheLayersBelowIt) {
  for (const Include& include : *includes) {
    if (include.angled || !IsProjectFile(include.target)) continue;
    // The at() finds its key because each fromFile was read from under one of the map's layers. An
    // expectation rather than an assertion lets one run list every offending include.
    EXPECT_TRUE(LAYER_USES.at(LayerOf(include.fromFile)).count(LayerOf(include.target)))
        << include.fromFile << " includes " << include.target;
  }
}

TEST_F(FolderDependencyTest, OnlyThePlatformTouchesTheWindowAndTheRenderer) {
  for (const Include& include : *includes) {
    const std::string layer = LayerOf(include.fromFile);
    if (layer == "platform" || layer == "app" || !include.angled) continue;
    // rfind from position 0 is a prefix test: "SDL2/SDL.h" gives 0 for "SDL" and fails, while a
    // name with SDL further in gives npos. The engine, game and content layers are held to this;
    // app is exempt along with platform.
    for (const char* device : {"SDL", "GL/", "GLES", "EGL/", "glad"})
      EXPECT_NE(include.target.rfind(device, 0), 0u) << include.fromFile << " includes <" << include.target << ">";
  }
}

TEST_F(FolderDependencyTest, TheVocabularyDependsOnNoOtherGameFolder) {
  for (const Include& include : *includes) {
    if (FolderOf(include.fromFile) != "game/vocabulary" || include.angled) continue;
    // There is no IsProjectFile filter here, so a quoted include must be spelled from the source
    // root: a bare "Name.h" fails even when the file lies in the same folder.
    EXPECT_TRUE(include.target.rfind("game/vocabulary/", 0) == 0 || LayerOf(include.target) == "engine")
        << include.fromFile << " includes " << include.target;
  }
}

// Works on folders, not files: one file of a including b and an unrelated file of b including a
// already make a circle, even if no header includes itself.
TEST_F(FolderDependencyTest, NoFoldersIncludeEachOtherInACircle) {
  EXPECT_EQ(FindCycle(FolderGraph(*includes)), "");
}

TEST(FolderCycleTest, FindsCirclesOfAnyLength) {
  struct Case {
    std::map<std::string, std::set<std::string>> graph;
    std::string cycle;
  };
  // The expected texts rely on the sorted order of map and set, which fixes where the search
  // starts. The second case has two routes to c but no circle.
  const std::vector<Case> cases = {
      {{{"a", {"b"}}, {"b", {"c"}}}, ""},
      {{{"a", {"b", "c"}}, {"b", {"c"}}}, ""},
      {{{"a", {"b"}}, {"b", {"a"}}}, "a -> b -> a"},
      {{{"a", {"b"}}, {"b", {"c"}}, {"c", {"a"}}}, "a -> b -> c -> a"},
      {{{"x", {"y"}}, {"y", {"z"}}, {"z", {"y"}}}, "y -> z -> y"},
  };
  for (const Case& c : cases) EXPECT_EQ(FindCycle(c.graph), c.cycle);
}

}  // namespace
