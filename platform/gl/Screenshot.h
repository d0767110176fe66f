#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Writes RGBA rows (top to bottom) as PNG; throws with the path when it cannot.
void WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace platform
