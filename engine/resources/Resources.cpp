/*
 * Turns content paths into files under one root folder and returns their JSON, text or disk path.
 * A lookup cuts the path into segments, then walks down from the root matching one folder entry
 * per segment, building the disk path and a readable name for errors side by side. JSON files are
 * read whole and go through ParseJson into a JsonReader that carries the readable name. The shared
 * state is the root string, filled in on first use; lookups are not cached, so each call sees the
 * disk as it is then.
 */
#include "engine/resources/Resources.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>

#include "engine/resources/ContentError.h"
#include "engine/resources/JsonParse.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string root;

struct Located {
  fs::path disk;
  std::string shown;  // relative to the root, with the names found on disk
  // Once false, disk stops at the last folder that matched while shown goes on to the full path.
  bool found = false;
};

// std::tolower is undefined for most negative values, which a signed char holds for non-ASCII
// bytes, hence the cast.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && EqualsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

std::string DefaultRoot() {
  std::error_code ec;
  // Linux keeps a link to the running binary here; when it cannot be read, the default is assets
  // under the working directory.
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string("assets") : (exe.parent_path() / "assets").string();
}

// Accepts both slashes and drops empty and "." segments, so a//b/./c gives a, b, c. A ".." segment
// throws wherever it stands, even in a/../b.
std::vector<std::string> SplitSegments(const std::string& path) {
  if (!path.empty() && (path[0] == '/' || path[0] == '\\'))
    throw ContentError(path, "", "absolute paths are not allowed");
  std::vector<std::string> segments;
  std::string segment;
  // Runs one step past the end so that the last segment is pushed by the same code as the others.
  for (size_t i = 0; i <= path.size(); ++i) {
    if (i < path.size() && path[i] != '/' && path[i] != '\\') {
      segment += path[i];
      continue;
    }
    if (segment == "..") throw ContentError(path, "", "path leaves the asset root");
    if (!segment.empty() && segment != ".") segments.push_back(segment);
    segment.clear();
  }
  return segments;
}

// The entry of `folder` named `name`: the exact name when it exists, else the first (in sorted
// order, so the choice is stable) whose name differs only in case.
std::optional<std::string> FindEntry(const fs::path& folder, const std::string& name) {
  std::error_code ec;
  if (fs::exists(folder / name, ec)) return name;
  std::optional<std::string> best;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string candidate = it->path().filename().string();
    // Directory order is unspecified, so the smallest name wins: asking for TOMATO.json with
    // tomato.json and Tomato.json on disk gives Tomato.json, as T sorts before t.
    if (EqualsNoCase(candidate, name) && (!best || candidate < *best)) best = candidate;
  }
  return best;
}

Located Locate(const std::string& path, std::string_view extension) {
  std::vector<std::string> segments = SplitSegments(path);
  if (!extension.empty()) {
    if (segments.empty()) throw ContentError(path, "", "expected a file name");
    // Tomato becomes Tomato.json, while Tomato.JSON is kept and left to the case-insensitive
    // match.
    if (!EndsWithNoCase(segments.back(), extension)) segments.back() += extension;
  }
  Located located{fs::path(Resources::Root()), "", true};
  for (const std::string& segment : segments) {
    if (!located.shown.empty()) located.shown += '/';
    // After the first miss the remaining segments are not looked up, only appended as the caller
    // wrote them, so the error can show the whole path.
    const std::optional<std::string> entry = located.found ? FindEntry(located.disk, segment) : std::nullopt;
    located.found = entry.has_value();
    located.shown += entry.value_or(segment);
    if (located.found) located.disk /= *entry;
  }
  if (located.shown.empty()) located.shown = ".";
  return located;
}

Located LocateFile(const std::string& path, std::string_view extension) {
  Located located = Locate(path, extension);
  std::error_code ec;
  if (!located.found) throw ContentError(located.shown, "", "file not found");
  if (!fs::is_regular_file(located.disk, ec)) throw ContentError(located.shown, "", "not a file");
  return located;
}

std::string ReadFile(const Located& located) {
  std::ifstream in(located.disk, std::ios::binary);
  if (!in) throw ContentError(located.shown, "", "cannot read the file");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The JSON of every *.json of a folder with the name it is shown by, in natural order.
std::vector<std::pair<std::string, Located>> FolderFiles(const std::string& folder) {
  const Located located = Locate(folder, "");
  std::error_code ec;
  if (!located.found || !fs::is_directory(located.disk, ec)) throw ContentError(located.shown, "", "folder not found");

  std::vector<fs::path> files;
  for (fs::directory_iterator it(located.disk, ec), end; !ec && it != end; it.increment(ec)) {
    if (EndsWithNoCase(it->path().filename().string(), ".json") && it->is_regular_file(ec)) files.push_back(it->path());
  }
  // A listing cut short by an error must not pass for the whole folder.
  if (ec) throw ContentError(located.shown, "", "cannot list the folder: " + ec.message());

  std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
    return Resources::NaturalLess(a.stem().string(), b.stem().string());
  });
  std::vector<std::pair<std::string, Located>> entries;
  entries.reserve(files.size());
  for (const fs::path& file : files)
    entries.emplace_back(file.stem().string(), Located{file, located.shown + "/" + file.filename().string(), true});
  return entries;
}

}  // namespace

void Resources::SetRoot(std::string newRoot) { root = std::move(newRoot); }

// The reference is to the shared string, so a later SetRoot changes what it reads.
const std::string& Resources::Root() {
  if (root.empty()) root = DefaultRoot();
  return root;
}

JsonReader Resources::Read(const std::string& path) {
  const Located located = LocateFile(path, ".json");
  return JsonReader(ParseJson(ReadFile(located), located.shown), located.shown);
}

std::vector<Resources::NamedContent> Resources::ReadAll(const std::string& folder) {
  std::vector<NamedContent> read;
  for (const auto& [name, entry] : FolderFiles(folder))
    read.emplace_back(name, JsonReader(ParseJson(ReadFile(entry), entry.shown), entry.shown));
  return read;
}

std::string Resources::ReadText(const std::string& path) { return ReadFile(LocateFile(path, "")); }

// Looks for the name as given, without adding .json, and answers true for folders too. A path that
// Locate refuses counts as absent.
bool Resources::Exists(const std::string& path) {
  try {
    return Locate(path, "").found;
  } catch (const ContentError&) {
    return false;
  }
}

fs::path Resources::Resolve(const std::string& path) {
  const Located located = Locate(path, "");
  if (!located.found) throw ContentError(located.shown, "", "not found");
  return located.disk;
}

bool Resources::NaturalLess(std::string_view a, std::string_view b) {
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  size_t i = 0;
  size_t j = 0;
  while (i < a.size() && j < b.size()) {
    // Level2 against Level10: the runs 2 and 10 have lengths 1 and 2, so Level2 comes first.
    // Comparing the digits as text, not as converted numbers, means a long run cannot overflow. A
    // run of zeros alone becomes empty and ranks below other numbers.
    if (isDigit(a[i]) && isDigit(b[j])) {
      while (i < a.size() && a[i] == '0') ++i;
      while (j < b.size() && b[j] == '0') ++j;
      size_t endA = i;
      size_t endB = j;
      while (endA < a.size() && isDigit(a[endA])) ++endA;
      while (endB < b.size() && isDigit(b[endB])) ++endB;
      // Without leading zeros the longer run is the bigger number; equal lengths compare digit by digit.
      const std::string_view runA = a.substr(i, endA - i);
      const std::string_view runB = b.substr(j, endB - j);
      if (runA.size() != runB.size()) return runA.size() < runB.size();
      if (runA != runB) return runA < runB;
      i = endA;
      j = endB;
      continue;
    }
    const char x = Lower(a[i]);
    const char y = Lower(b[j]);
    if (x != y) return x < y;
    ++i;
    ++j;
  }
  // One name ended while all before it matched; the shorter is less, as Level before Level2.
  if ((i < a.size()) != (j < b.size())) return j < b.size();
  // Names equal in this order ("Level02" and "Level2", "a" and "A") still need a fixed order.
  return a < b;
}

}  // namespace engine
