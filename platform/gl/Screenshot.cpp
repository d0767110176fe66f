/*
 * Encodes four-byte pixels as a PNG without padding between rows, so rgba must hold width * height
 * * 4 bytes.
 */
#include "platform/gl/Screenshot.h"

#include <stdexcept>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace platform {

void WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4))
    throw std::runtime_error("cannot write screenshot " + path);
}

}  // namespace platform
