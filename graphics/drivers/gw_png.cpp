// PNG files from RGB pixels: signature, IHDR, one IDAT of stored deflate
// blocks, IEND; each chunk with its CRC-32, the zlib stream with its Adler-32.
#include "graphics/drivers/gw_png.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "foundation/utility/units.h"
#include "platform/textfile.h"

namespace korvel {
namespace {

// Builds the whole PNG in memory, then writes it in one go. GwWritePng expands the pixels into
// rows, wraps those in a zlib stream and passes that to PutChunk, which puts length, type and CRC
// around each payload. PutU32 gives the big-endian order that PNG and zlib numbers share. The CRC
// table is computed on first use and kept.
const std::array<uint32_t, 256>& CrcTable() {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  return table;
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v >> 24));
  out.push_back(static_cast<uint8_t>(v >> 16));
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}

// The length counts only the data, while the CRC covers type and data; start is therefore taken
// after the length is written.
void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  PutU32(out, static_cast<uint32_t>(data.size()));
  const std::size_t start = out.size();
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(type[i]));
  out.insert(out.end(), data.begin(), data.end());
  uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = start; i < out.size(); ++i) crc = CrcTable()[(crc ^ out[i]) & 0xFFu] ^ (crc >> 8);
  PutU32(out, crc ^ 0xFFFFFFFFu);
}

}  // namespace

bool GwWritePng(const std::string& path, int32_t width, int32_t height, std::span<const uint32_t> pixels) {
  if (width <= 0 || height <= 0 || pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    return false;
  std::vector<uint8_t> raw;
  raw.reserve(static_cast<std::size_t>(height) * (3 * static_cast<std::size_t>(width) + 1));
  for (int32_t r = 0; r < height; ++r) {
    raw.push_back(0);  // filter: none
    for (int32_t c = 0; c < width; ++c) {
      const uint32_t p =
          pixels[static_cast<std::size_t>(r) * static_cast<std::size_t>(width) + static_cast<std::size_t>(c)];
      raw.push_back(static_cast<uint8_t>(p >> 16));
      raw.push_back(static_cast<uint8_t>(p >> 8));
      raw.push_back(static_cast<uint8_t>(p));
    }
  }
  std::vector<uint8_t> z{0x78, 0x01};
  std::size_t at = 0;
  // A stored block holds at most 65535 bytes, its length being 16 bits, low byte first, then
  // repeated inverted. A 2 x 1 picture has 7 raw bytes: 01 07 00 F8 FF, then the data.
  do {
    const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
    z.push_back(at + n == raw.size() ? 1 : 0);
    z.push_back(static_cast<uint8_t>(n));
    z.push_back(static_cast<uint8_t>(n >> 8));
    z.push_back(static_cast<uint8_t>(~n));
    z.push_back(static_cast<uint8_t>(~n >> 8));
    z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at), raw.begin() + static_cast<std::ptrdiff_t>(at + n));
    at += n;
  } while (at < raw.size());
  // Adler-32 runs over the raw rows, not the block headers; reducing at each step keeps both sums
  // within 16 bits.
  uint32_t a = 1, b = 0;
  for (uint8_t v : raw) {
    a = (a + v) % 65521u;
    b = (b + a) % 65521u;
  }
  PutU32(z, (b << 16) | a);
  std::vector<uint8_t> png{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  std::vector<uint8_t> header;
  PutU32(header, static_cast<uint32_t>(width));
  PutU32(header, static_cast<uint32_t>(height));
  // Bit depth 8, colour type 2 (RGB), standard compression and filtering, no interlace.
  header.insert(header.end(), {8, 2, 0, 0, 0});
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", z);
  PutChunk(png, "IEND", {});
  platform::TextFile file;
  int err = 0;
  if (!file.Open(NativePath(path), platform::TextFile::Mode::kReplace, err)) return false;
  const bool written = file.Write(std::string_view(reinterpret_cast<const char*>(png.data()), png.size()), err);
  // Close comes first so that it runs even after a failed write.
  return file.Close(err) && written;
}

}  // namespace korvel
