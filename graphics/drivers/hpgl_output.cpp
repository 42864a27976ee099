// Output helpers of the HP-GL drivers.
#include "graphics/drivers/hpgl_output.h"

#include <cmath>
#include <cstdlib>

#include "graphics/drivers/plotfile.h"
#include "graphics/kernel/gs.h"

namespace korvel::hpgl {

// A buffer still holding characters loses them here, since the count goes to zero without a
// hand-over; a null sink selects GsWriteChars in Flush.
void CharOut::Reset(int32_t descriptor, CharSink sink) {
  count_ = 0;
  descriptor_ = descriptor;
  sink_ = sink;
}

// The flush comes as soon as the 228th character is stored, so on return the count is below the
// limit and the next Put has a free slot.
void CharOut::Put(int32_t c) {
  chars_[static_cast<std::size_t>(count_++)] = c & 0xFF;
  if (count_ >= kBufferLimit) Flush();
}

void CharOut::Put(std::string_view text) {
  for (char c : text) Put(static_cast<unsigned char>(c));
}

// Widening to 64 bits before taking the magnitude keeps the lowest 32-bit value representable.
// Larger magnitudes become 99999999, and the digits, found lowest first, are written in reverse.
void CharOut::Int(int32_t value) {
  if (value < 0) Put('-');
  int64_t magnitude = std::llabs(static_cast<int64_t>(value));
  if (magnitude > 99999999) magnitude = 99999999;
  char digits[12];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude > 0);
  while (n > 0) Put(digits[--n]);
}

void CharOut::Real(float value) {
  if (value < 0.0f) Put('-');
  // The half thousandth rounds what is cut off below: 1.25 becomes 1.2505, giving whole 1 and
  // thousandths 250, written "1.25". At least one decimal is written, and a zero whole part is
  // left out.
  double m = std::fabs(static_cast<double>(value)) + 0.0005;
  if (m > 99999999.0) m = 99999999.0;
  const int64_t whole = static_cast<int64_t>(m);
  if (whole > 0) Int(static_cast<int32_t>(whole));
  Put('.');
  const int32_t thousandths = static_cast<int32_t>((m - static_cast<double>(whole)) * 1000.0);
  Put('0' + thousandths / 100);
  const int32_t rest = thousandths % 100;
  if (rest != 0) {
    Put('0' + rest / 10);
    if (rest % 10 != 0) Put('0' + rest % 10);
  }
}

void CharOut::Flush() {
  if (count_ == 0) return;
  if (sink_ != nullptr) {
    sink_(descriptor_, chars_.data(), count_);
  } else {
    GsWriteChars(descriptor_, chars_.data(), count_);
  }
  count_ = 0;
}

// The sign moves into the lowest bit, then groups of five bits go out lowest first; the last one
// has the higher offset that ends the value. For 100, v is 200: 8 + 63 = 71, then 6 + 95 = 101.
void EncodeValue(CharOut& out, int32_t value) {
  uint32_t v =
      value < 0 ? 2u * static_cast<uint32_t>(-static_cast<int64_t>(value)) + 1u : 2u * static_cast<uint32_t>(value);
  while (v > 31) {
    out.Put(static_cast<int32_t>((v & 31u) + 63u));
    v >>= 5;
  }
  out.Put(static_cast<int32_t>(v + 95u));
}

int32_t OutputDescriptor(int32_t word1, int32_t option1) { return PlotChannel(word1 & 0xFFF, option1); }

int32_t LabelChar(int32_t code) {
  const int32_t c = code & 0x7F;
  return (c < 32 || c == 127) ? '?' : c;
}

int32_t PackedChar(const int32_t* words, int32_t i) {
  const int32_t word = words[i / 2];
  return i % 2 == 0 ? (word >> 8) & 0xFF : word & 0xFF;
}

}  // namespace korvel::hpgl
