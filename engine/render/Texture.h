#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

// An RGBA8 image in memory, rows bottom to top (row 0 is v = 0). The renderer uploads it again
// whenever `version` changes.
struct Texture {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4
  std::uint64_t version = 1;
  bool filterLinear = true;
  bool repeat = false;

  Texture() = default;
  Texture(int w, int h, Color fill = Color(1.0f));
  std::uint8_t* At(int x, int y) { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
  const std::uint8_t* At(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color c);
  void Fill(Color c);
  void MarkChanged() { ++version; }
};

}  // namespace engine
