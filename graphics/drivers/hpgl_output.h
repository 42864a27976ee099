// Output helpers shared by the HP-GL/2 and the HP-GL pen-plotter drivers:
// the character buffer (one character per word, handed over at 228), the
// number forms of both languages, the polyline-encoded pairs of HP-GL/2, the
// output descriptor of a plot-file driver and the label characters a user
// text may hold.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace korvel::hpgl {

inline constexpr int32_t kBufferLimit = 228;

// Where a full buffer goes: GsWriteChars unless a driver routes it.
using CharSink = void (*)(int32_t descriptor, const int32_t* chars, int32_t n);

class CharOut {
 public:
  void Reset(int32_t descriptor, CharSink sink = nullptr);
  void Put(int32_t c);
  void Put(std::string_view text);
  // An integer: a minus sign when negative and at most eight digits.
  void Int(int32_t value);
  // A real with up to three decimals: ".5", "2.0", "1.25", "-.25".
  void Real(float value);
  // Hands the buffer to the sink (nothing when empty).
  void Flush();
  int32_t Count() const { return count_; }
  int32_t Descriptor() const { return descriptor_; }

 private:
  std::array<int32_t, kBufferLimit> chars_{};
  int32_t count_ = 0;
  int32_t descriptor_ = 1;
  CharSink sink_ = nullptr;
};

// The characters of one polyline-encoded value (7-bit base-32 form).
void EncodeValue(CharOut& out, int32_t value);

// The output descriptor of a plot-file driver from the open inquiry's word 1
// (the hundreds of the device number in its low 12 bits) and integer option
// 1: option 1 when it is given (positive), else the hundreds, at least 1.
int32_t OutputDescriptor(int32_t word1, int32_t option1);

// A label character: the code reduced to 7 bits; control codes and DEL,
// which would end the label or start a printer escape, become "?".
int32_t LabelChar(int32_t code);

// The I-th (0-based) character of a text packed two per word (first in bits
// 8 to 15) in WORDS.
int32_t PackedChar(const int32_t* words, int32_t i);

}  // namespace korvel::hpgl
