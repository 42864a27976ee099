// Element and parameter writers of the CGM driver in its three encodings:
// character (2), binary (3) and clear text (4). Binary and character output
// is collected in one byte buffer and handed to GsWriteChars in blocks a
// little over 288 bytes; clear text goes as one formatted record per write
// to a unit.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvel::cgm {

inline constexpr int kCharacter = 2, kBinary = 3, kClearText = 4;
inline constexpr int32_t kBufferLimit = 288;

class Writer {
 public:
  void Reset(int encoding, int32_t channel);
  int Encoding() const { return encoding_; }

  // Begins an element of CLASS and ID. The second begin of class 1, id 12
  // closes the metafile defaults replacement (its end follows).
  void Begin(int cls, int id);
  void End();
  // Binary: the parameter length in bytes, given before the parameters.
  void Length(int32_t bytes);

  void Int(int32_t value);
  void Index(int32_t value) { Int(value); }
  void ColourIndex(int32_t value) { Int(value); }
  // A list of at most 8 integers (one record in clear text).
  void Ints(const int32_t* values, int n);
  void Enum(int32_t value, std::string_view keyword);
  void Real(float value);
  void Vdc(float value) { Real(value); }
  void Point(float x, float y);
  // A point of a point list: the character encoding writes each point after
  // the first of a list as its displacement from the previous one.
  void ListPoint(float x, float y, bool first);
  void Rgb(int32_t red, int32_t green, int32_t blue);
  void String(std::string_view text);
  // The metric scaling factor 10.0 (binary: always a 32-bit float).
  void MetricFactor();

  // Hands the buffer over (nothing when empty or in clear text).
  void Flush();
  // Hands the buffer over when fewer than ROOM bytes remain below the limit.
  void MakeRoom(int32_t room);
  int32_t Count() const { return static_cast<int32_t>(bytes_.size()); }

 private:
  void Byte(int32_t b) { bytes_.push_back(static_cast<uint8_t>(b & 0xFF)); }
  void Record(const std::string& line);
  void BasicInt(int64_t value, int maxGroups);
  void CloseLength();

  int encoding_ = kBinary;
  int32_t channel_ = 1;
  std::vector<uint8_t> bytes_;
  std::size_t element_ = 0, params_ = 0;
  bool lengthWritten_ = true;
  bool defaultsOpen_ = false;
  std::size_t outerElement_ = 0, outerParams_ = 0;
  float lastX_ = 0.0f, lastY_ = 0.0f;
};

// The clear text keyword of element CLASS, ID ("" when none).
std::string_view Keyword(int cls, int id);

// A string as the clear text encoding writes it: between double quotes, a
// quote doubled, control codes and DEL as "?".
std::string QuotedText(std::string_view text);

}  // namespace korvel::cgm
