// Little-endian word helpers for every binary format of the system.
//
// Model files, results files and plot files are little-endian on disk so that
// a file written on Linux reads on Windows and back. Values are moved through
// memcpy and explicit byte shuffles, never through pointer casts, so any byte
// buffer (unsigned char, std::byte, char) at any alignment can be used. The
// big-endian readers serve files written by big-endian machines, which are
// recognised and read but never written.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>

namespace korvel {

// Reverses the byte order of a 16-, 32- or 64-bit unsigned value.
constexpr std::uint16_t ByteSwap16(std::uint16_t v) { return static_cast<std::uint16_t>((v >> 8) | (v << 8)); }
constexpr std::uint32_t ByteSwap32(std::uint32_t v) {
  return (v >> 24) | ((v >> 8) & 0x0000FF00u) | ((v << 8) & 0x00FF0000u) | (v << 24);
}
constexpr std::uint64_t ByteSwap64(std::uint64_t v) {
  return (static_cast<std::uint64_t>(ByteSwap32(static_cast<std::uint32_t>(v))) << 32) |
         ByteSwap32(static_cast<std::uint32_t>(v >> 32));
}

namespace endian_detail {
constexpr bool kHostIsLittle = std::endian::native == std::endian::little;

template <typename U>
inline U Load(const void* p) {
  U v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
template <typename U>
inline void Store(void* p, U v) {
  std::memcpy(p, &v, sizeof v);
}
inline std::uint32_t ToLE32(std::uint32_t v) { return kHostIsLittle ? v : ByteSwap32(v); }
inline std::uint64_t ToLE64(std::uint64_t v) { return kHostIsLittle ? v : ByteSwap64(v); }
inline std::uint32_t ToBE32(std::uint32_t v) { return kHostIsLittle ? ByteSwap32(v) : v; }
inline std::uint64_t ToBE64(std::uint64_t v) { return kHostIsLittle ? ByteSwap64(v) : v; }
}  // namespace endian_detail

// ---- little-endian reads: p points at the first (lowest-addressed) byte ----
inline std::uint16_t ReadUint16LE(const void* p) {
  const auto* b = static_cast<const unsigned char*>(p);
  return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}
inline std::uint32_t ReadUint32LE(const void* p) {
  return endian_detail::ToLE32(endian_detail::Load<std::uint32_t>(p));
}
inline std::int32_t ReadInt32LE(const void* p) { return static_cast<std::int32_t>(ReadUint32LE(p)); }
inline std::uint64_t ReadUint64LE(const void* p) {
  return endian_detail::ToLE64(endian_detail::Load<std::uint64_t>(p));
}
inline std::int64_t ReadInt64LE(const void* p) { return static_cast<std::int64_t>(ReadUint64LE(p)); }
inline float ReadFloatLE(const void* p) { return std::bit_cast<float>(ReadUint32LE(p)); }
inline double ReadDoubleLE(const void* p) { return std::bit_cast<double>(ReadUint64LE(p)); }

// ---- little-endian writes ----
inline void WriteUint16LE(void* p, std::uint16_t v) {
  auto* b = static_cast<unsigned char*>(p);
  b[0] = static_cast<unsigned char>(v);
  b[1] = static_cast<unsigned char>(v >> 8);
}
inline void WriteUint32LE(void* p, std::uint32_t v) { endian_detail::Store(p, endian_detail::ToLE32(v)); }
inline void WriteInt32LE(void* p, std::int32_t v) { WriteUint32LE(p, static_cast<std::uint32_t>(v)); }
inline void WriteUint64LE(void* p, std::uint64_t v) { endian_detail::Store(p, endian_detail::ToLE64(v)); }
inline void WriteInt64LE(void* p, std::int64_t v) { WriteUint64LE(p, static_cast<std::uint64_t>(v)); }
inline void WriteFloatLE(void* p, float v) { WriteUint32LE(p, std::bit_cast<std::uint32_t>(v)); }
inline void WriteDoubleLE(void* p, double v) { WriteUint64LE(p, std::bit_cast<std::uint64_t>(v)); }

// ---- big-endian reads (files from big-endian machines) ----
inline std::uint32_t ReadUint32BE(const void* p) {
  return endian_detail::ToBE32(endian_detail::Load<std::uint32_t>(p));
}
inline std::int32_t ReadInt32BE(const void* p) { return static_cast<std::int32_t>(ReadUint32BE(p)); }
inline std::uint64_t ReadUint64BE(const void* p) {
  return endian_detail::ToBE64(endian_detail::Load<std::uint64_t>(p));
}
inline std::int64_t ReadInt64BE(const void* p) { return static_cast<std::int64_t>(ReadUint64BE(p)); }
inline float ReadFloatBE(const void* p) { return std::bit_cast<float>(ReadUint32BE(p)); }
inline double ReadDoubleBE(const void* p) { return std::bit_cast<double>(ReadUint64BE(p)); }

// Converts 32-bit words in place between host order and little-endian order
// (the same operation both ways). A no-op on little-endian hosts, so a page of
// words can be handed to the file layer as it stands.
inline void WordsHostToLE(std::span<std::int32_t> words) {
  if constexpr (!endian_detail::kHostIsLittle) {
    for (auto& w : words) w = static_cast<std::int32_t>(ByteSwap32(static_cast<std::uint32_t>(w)));
  }
}

// Reverses the byte order of each 32-bit word in place (reading a byte-swapped file).
inline void SwapWords32(std::span<std::int32_t> words) {
  for (auto& w : words) w = static_cast<std::int32_t>(ByteSwap32(static_cast<std::uint32_t>(w)));
}

}  // namespace korvel
