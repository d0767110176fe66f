/*
 * Stores colours as bytes, four per pixel, and raises the version when a fill changes them.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <utility>

namespace engine {

// Adding 0.5 rounds to nearest: 0.5 becomes 128, which GetPixel returns as about 0.502.
static std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

Texture::Texture(int w, int h, Color fill) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4) { Fill(fill); }

std::shared_ptr<Texture> Texture::RenderTarget(std::string name, int w, int h, Color fill) {
  auto texture = std::make_shared<Texture>(std::max(w, 1), std::max(h, 1), fill);
  texture->name = std::move(name);
  texture->renderTarget = true;
  return texture;
}

Color Texture::GetPixel(int x, int y) const {
  const std::uint8_t* p = At(x, y);
  return Color(p[0], p[1], p[2], p[3]) / 255.0f;
}

// Leaves the version alone, so call MarkChanged after a batch of writes; Fill does that itself.
void Texture::SetPixel(int x, int y, Color c) {
  std::uint8_t* p = At(x, y);
  for (int i = 0; i < 4; ++i) p[i] = ToByte(c[i]);
}

void Texture::Fill(Color c) {
  const std::uint8_t b[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
  for (size_t i = 0; i < pixels.size(); i += 4) std::copy(b, b + 4, &pixels[i]);
  MarkChanged();
}

}  // namespace engine
