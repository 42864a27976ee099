// A small PNG writer for the pictures of the graphics windows: 8-bit RGB,
// stored (uncompressed) deflate blocks, so that it needs no library.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace korvel {

// Writes WIDTH x HEIGHT pixels (0xRRGGBB, row by row from the top) to PATH;
// false when the file cannot be written or the size is empty.
bool GwWritePng(const std::string& path, int32_t width, int32_t height, std::span<const uint32_t> pixels);

}  // namespace korvel
