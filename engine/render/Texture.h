#pragma once
#include <cstdint>
#include <memory>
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
  // Drawn into by a camera on the GPU each frame instead of uploaded from `pixels`; headless, it
  // keeps its fill colour.
  bool renderTarget = false;

  Texture() = default;
  Texture(int w, int h, Color fill = Color(1.0f));
  static std::shared_ptr<Texture> RenderTarget(std::string name, int w, int h, Color fill = Color(0, 0, 0, 1));
  std::uint8_t* At(int x, int y) { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
  const std::uint8_t* At(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color c);
  void Fill(Color c);
  void MarkChanged() { ++version; }
};

}  // namespace engine
