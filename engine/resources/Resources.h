#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/resources/JsonReader.h"

namespace engine {

// Assets under one root folder. Paths are relative to the root, '/'-separated, and matched
// case-insensitively per segment: "Fruits/Tomato" finds fruits/Tomato.json. Paths that leave the
// root, missing files and bad JSON throw ContentError naming the file.
class Resources {
 public:
  using NamedContent = std::pair<std::string, JsonReader>;

  // An empty root restores the default: `assets` beside the running executable.
  static void SetRoot(std::string root);
  static const std::string& Root();

  // A content file, read through a JsonReader that names it as found on disk ("fruits/Tomato.json").
  // ".json" is added unless the path already ends with it.
  static JsonReader Read(const std::string& path);
  // Every *.json of the folder, named by file name without extension, in natural order (Level2 before Level10).
  static std::vector<NamedContent> ReadAll(const std::string& folder);

  static std::string ReadText(const std::string& path);

  static bool Exists(const std::string& path);
  // The file or folder on disk; throws ContentError when there is none.
  static std::filesystem::path Resolve(const std::string& path);

  // Runs of digits compare by value, letters case-insensitively.
  static bool NaturalLess(std::string_view a, std::string_view b);
};

}  // namespace engine
