#pragma once
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace support {

// A new folder of its own under the system's temporary folder ("orchard-<purpose>-XXXXXX"),
// removed with all it holds when the object goes. A test program wanting one folder for all its
// tests keeps a static one.
class TempFolder {
 public:
  explicit TempFolder(const std::string& purpose = "test") {
    std::string pattern = (std::filesystem::temp_directory_path() / ("orchard-" + purpose + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder " + pattern);
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::string String() const { return path_.string(); }
  std::filesystem::path operator/(const std::string& relative) const { return path_ / relative; }

 private:
  std::filesystem::path path_;
};

}  // namespace support
