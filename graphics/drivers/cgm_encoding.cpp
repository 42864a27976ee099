// CGM element and parameter writers.
#include "graphics/drivers/cgm_encoding.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "foundation/utility/units.h"
#include "graphics/kernel/gs.h"

namespace korvel::cgm {
namespace {

// Writes CGM elements and their parameters as characters, binary bytes or clear text, according to
// the encoding given to Reset. A caller opens an element with Begin, adds its parameters and
// closes it with End. Clear text leaves at once as records, while the other two encodings gather
// bytes that Flush hands over in blocks. A binary header is patched in the buffer once the length
// is known, so it must not be flushed before that. In these tables an element's ID is its place
// counted from 1, so the order of the names matters.
constexpr std::array<std::string_view, 5> kClass0 = {"Beg_MF", "End_MF", "BegPic", "BegPicBody", "EndPic"};
constexpr std::array<std::string_view, 15> kClass1 = {"MF_Version",   "MF_Desc",      "VDC_Type",    "INTEGER_Prec",
                                                      "REAL_Prec",    "INDEX_Prec",   "ColrPrec",    "ColrIndexPrec",
                                                      "MaxColrIndex", "ColrValueExt", "MF_ElemList", "BegMF_Defaults ;",
                                                      "FontList",     "CharSetList",  "CharCoding"};
constexpr std::array<std::string_view, 7> kClass2 = {"ScaleMode",     "ColrMode", "LineWidthMode", "MarkerSizeMode",
                                                     "EdgeWidthMode", "VDC_Ext",  "BackColr"};
constexpr std::array<std::string_view, 6> kClass3 = {"VDC_IntegerPrec", "VDC_RealPrec", "AUX_Colr",
                                                     "Transparency",    "ClipRect",     "Clip"};
constexpr std::array<std::string_view, 19> kClass4 = {
    "Line",       "DisjtLine",   "Marker",  "Text",     "RestrText",    "ApndText", "Polygon",
    "PolygonSet", "CellArray",   "GDP",     "Rect",     "Circle",       "Arc3pt",   "Arc3ptClose",
    "ArcCtr",     "ArcCtrClose", "Ellipse", "EllipArc", "EllipArcClose"};
constexpr std::array<std::string_view, 35> kClass5 = {
    "LineIndex",  "LineType",  "LineWidth",     "LineColr",  "MarkerIndex",  "MarkerType",      "MarkerSize",
    "MarkerColr", "TextIndex", "TextFontIndex", "TextPrec",  "CharExpan",    "CharSpace",       "TextColr",
    "CharHeight", "CharOri",   "TextPath",      "TextAlign", "CharSetIndex", "AltCharSetIndex", "FillIndex",
    "IntStyle",   "FillColr",  "HatchIndex",    "PatIndex",  "EdgeIndex",    "EdgeType",        "EdgeWidth",
    "EdgeColr",   "EdgeVis",   "FillRefPt",     "PatTable",  "PatSize",      "ColrTable",       "ASF"};

template <std::size_t N>
std::string_view Pick(const std::array<std::string_view, N>& list, int id) {
  // The lower bound is tested before the cast, so 0 and negative IDs give an empty name and not a
  // huge index.
  return id >= 1 && static_cast<std::size_t>(id) <= N ? list[static_cast<std::size_t>(id - 1)] : std::string_view{};
}

// Bytes from 128 up pass unchanged. Replacing 0x1B keeps a text from ending itself early in the
// character encoding, where String closes with 0x1B 0x5C.
int32_t Safe(unsigned char c) { return (c < 32 || c == 127) ? '?' : c; }

}  // namespace

std::string_view Keyword(int cls, int id) {
  switch (cls) {
    case 0: return Pick(kClass0, id);
    case 1: return Pick(kClass1, id);
    case 2: return Pick(kClass2, id);
    case 3: return Pick(kClass3, id);
    case 4: return Pick(kClass4, id);
    case 5: return Pick(kClass5, id);
    case 6: return id == 1 ? "ESCAPE" : "";
    case 7: return id == 1 ? "Message" : id == 2 ? "ApplData" : "";
    default: return "";
  }
}

std::string QuotedText(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    // The extra quote goes in ahead of the character itself, so a"b becomes "a""b".
    if (c == '"') out += '"';
    out += static_cast<char>(Safe(u));
  }
  return out + "\"";
}

// Bytes still in the buffer and an open defaults replacement are dropped, not written; output that
// is still wanted has to be flushed first.
void Writer::Reset(int encoding, int32_t channel) {
  *this = Writer{};
  encoding_ = encoding;
  channel_ = channel;
}

void Writer::Record(const std::string& line) {
  std::string_view text = line;
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  UnitWriteLine(channel_, text);
}

void Writer::Begin(int cls, int id) {
  if (encoding_ == kClearText) {
    if (cls == 1 && id == 12 && defaultsOpen_) {
      Record(" EndMF_Defaults");
      defaultsOpen_ = false;
      return;
    }
    if (cls == 1 && id == 12) defaultsOpen_ = true;
    Record(" " + std::string(Keyword(cls, id)));
    return;
  }
  // Flushing ahead of a new element keeps its header and first parameters in one buffer. Nothing
  // is flushed here inside the defaults replacement, because its outer header is patched only at
  // the end.
  if (!defaultsOpen_ && Count() > kBufferLimit) Flush();
  if (encoding_ == kCharacter) {
    // IDs 1 to 11 of class 4 take one byte, 0x20 to 0x2A. Later ones take two: ID 12 gives 0x34
    // 0x20.
    if (cls == 4 && id <= 11) {
      Byte(0x1F + id);
    } else if (cls == 4) {
      Byte(0x34), Byte(0x14 + id);
    } else if (cls == 0 || cls == 2 || cls == 3) {
      Byte(0x30 + cls), Byte(0x1F + id);
    } else if (cls == 1) {
      Byte(0x31);
      if (id == 12) {
        Byte(defaultsOpen_ ? 0x2C : 0x2B);
        defaultsOpen_ = !defaultsOpen_;
      } else {
        Byte(id < 12 ? 0x1F + id : 0x20 + id);
      }
    } else if (cls == 5) {
      // The codes of class 5 run in four separate ranges: ID 8 gives 0x35 0x27, ID 9 gives 0x35
      // 0x30, ID 21 gives 0x36 0x20 and ID 34 gives 0x36 0x30.
      if (id <= 8) {
        Byte(0x35), Byte(0x1F + id);
      } else if (id <= 20) {
        Byte(0x35), Byte(0x27 + id);
      } else if (id <= 33) {
        Byte(0x36), Byte(0x0B + id);
      } else {
        Byte(0x36), Byte(0x0E + id);
      }
    } else if (cls == 6) {
      Byte(0x37), Byte(id < 0 ? 0x30 : 0x1F + id);
    } else {
      Byte(0x37), Byte(0x20 + id);
    }
    if (cls == 0 && id == 1) Byte(0x1B), Byte(0x5C);
    return;
  }
  if (cls == 1 && id == 12 && defaultsOpen_) {
    // The end of the defaults replacement: its length spans every element
    // nested in it.
    element_ = outerElement_;
    params_ = outerParams_;
    lengthWritten_ = false;
    defaultsOpen_ = false;
    return;
  }
  element_ = bytes_.size();
  const int32_t header = cls * 4096 + id * 32;
  // Four bytes are reserved whatever the length will be: the header word and room for a long-form
  // length word. Length fills them in later.
  Byte(header >> 8), Byte(header), Byte(0), Byte(0);
  params_ = bytes_.size();
  lengthWritten_ = false;
  if (cls == 1 && id == 12) {
    defaultsOpen_ = true;
    // Nested elements overwrite element_ and params_, so the outer positions are kept apart for
    // the closing Begin.
    outerElement_ = element_;
    outerParams_ = params_;
  }
}

// Patches the header that Begin reserved, so that header must still be in the buffer. A list that
// may be flushed halfway has to call this before its first MakeRoom; the later call from End then
// changes nothing.
void Writer::Length(int32_t length) {
  if (encoding_ != kBinary || lengthWritten_) return;
  const int32_t header = (bytes_[element_] << 8) | bytes_[element_ + 1];
  // A short length fits in the low five bits of the header, which moves next to the parameters and
  // leaves a zero word in front. Class 4, ID 1 with 8 bytes becomes 00 00 40 28; with 40 bytes it
  // takes the long form 40 3F 00 28.
  if (length < 31) {
    bytes_[element_] = 0;
    bytes_[element_ + 1] = 0;
    bytes_[element_ + 2] = static_cast<uint8_t>(header >> 8);
    bytes_[element_ + 3] = static_cast<uint8_t>((header & 0xFF) | length);
  } else {
    bytes_[element_ + 1] = static_cast<uint8_t>((header & 0xFF) | 31);
    bytes_[element_ + 2] = static_cast<uint8_t>(length >> 8);
    bytes_[element_ + 3] = static_cast<uint8_t>(length & 0xFF);
  }
  lengthWritten_ = true;
}

void Writer::CloseLength() { Length(static_cast<int32_t>(bytes_.size() - params_)); }

void Writer::End() {
  if (encoding_ == kClearText) {
    Record(" ;");
    return;
  }
  if (encoding_ == kCharacter) {
    Byte(0x0A);
  } else {
    if (!lengthWritten_) CloseLength();
    // The pad byte is not part of the length. Elements start on even offsets, so the buffer's
    // parity stands for the element's; a flush within an element must therefore hand over an even
    // count.
    if (bytes_.size() % 2 != 0) Byte(0);
  }
  if (!defaultsOpen_ && Count() > kBufferLimit) Flush();
}

// Writes sign and magnitude in as few groups as hold the value, with 0x20 set on all but the last.
// For 300, nine bits need two groups, 9 and 12, giving 0x69 0x4C; -300 gives 0x79 0x4C.
void Writer::BasicInt(int64_t value, int maxGroups) {
  // The first byte carries the sign and the top 4 bits, each further byte 5
  // bits; a top part of 5 bits thus gets a leading group 0 of its own.
  uint64_t m = static_cast<uint64_t>(value < 0 ? -value : value);
  // Four groups hold 4 + 15 = 19 bits and seven hold 34. Larger magnitudes are written as the
  // greatest that fits.
  const uint64_t cap = (uint64_t{1} << (4 + 5 * (maxGroups - 1))) - 1;
  if (m > cap) m = cap;
  int bits = 0;
  while ((m >> bits) != 0) ++bits;
  const int groups = bits <= 4 ? 1 : 1 + (bits - 4 + 4) / 5;
  const int top = 5 * (groups - 1);
  Byte(0x40 | (groups > 1 ? 0x20 : 0) | (value < 0 ? 0x10 : 0) | static_cast<int32_t>((m >> top) & 15));
  for (int g = groups - 2; g >= 0; --g) Byte(0x40 | (g > 0 ? 0x20 : 0) | static_cast<int32_t>((m >> (5 * g)) & 31));
}

void Writer::Int(int32_t value) {
  if (encoding_ == kClearText) {
    char line[32];
    std::snprintf(line, sizeof line, "    %6d", static_cast<int>(value));
    Record(line);
  } else if (encoding_ == kCharacter) {
    BasicInt(value, 4);  // 16-bit integers: up to 15 bits of magnitude
  } else {
    // Only the low 16 bits are written, high byte first.
    Byte(value >> 8), Byte(value);
  }
}

void Writer::Ints(const int32_t* values, int n) {
  if (encoding_ != kClearText) {
    for (int i = 0; i < n; ++i) Int(values[i]);
    return;
  }
  std::string line = "  ";
  for (int i = 0; i < n; ++i) {
    char field[16];
    std::snprintf(field, sizeof field, "  %6d", static_cast<int>(values[i]));
    line += field;
  }
  Record(line);
}

void Writer::Enum(int32_t value, std::string_view keyword) {
  if (encoding_ == kClearText) {
    Record("    " + std::string(keyword));
  } else {
    Int(value);
  }
}

void Writer::Real(float value) {
  if (encoding_ == kClearText) {
    char line[40];
    std::snprintf(line, sizeof line, "    %11.4E", static_cast<double>(value));
    Record(line);
  } else if (encoding_ == kCharacter) {
    // The number goes out as a whole count of 1/65536, cut towards zero: 1.5 becomes 98304. The
    // cap below is the 34 bits that seven groups hold.
    const double m = std::trunc(std::fabs(static_cast<double>(value)) * 65536.0);
    const int64_t mantissa = static_cast<int64_t>(std::min(m, 17179869183.0));
    BasicInt(value < 0.0f ? -mantissa : mantissa, 7);
  } else {
    const double v = static_cast<double>(value);
    // Rounding down keeps the fraction from being negative: -1.25 is -2 plus 0.75, written FF FE
    // C0 00.
    const double w = std::floor(v);
    const int32_t whole = static_cast<int32_t>(std::clamp(w, -32768.0, 32767.0));
    const int32_t fraction = static_cast<int32_t>(std::trunc((v - w) * 65536.0));
    Byte(whole >> 8), Byte(whole), Byte(fraction >> 8), Byte(fraction);
  }
}

void Writer::Point(float x, float y) {
  if (encoding_ == kClearText) {
    char line[64];
    std::snprintf(line, sizeof line, "    (%11.4E,%11.4E)", static_cast<double>(x), static_cast<double>(y));
    Record(line);
  } else {
    Real(x);
    Real(y);
  }
}

void Writer::ListPoint(float x, float y, bool first) {
  // After (1, 2), the point (1.5, 2) is written as 0.5 and 0. FIRST must be true at the start of a
  // list, or the displacement is taken from the last point of the previous one.
  if (encoding_ == kCharacter && !first) {
    Real(x - lastX_);
    Real(y - lastY_);
  } else {
    Point(x, y);
  }
  lastX_ = x;
  lastY_ = y;
}

void Writer::Rgb(int32_t red, int32_t green, int32_t blue) {
  red = std::clamp(red, 0, 255), green = std::clamp(green, 0, 255), blue = std::clamp(blue, 0, 255);
  if (encoding_ == kClearText) {
    char line[32];
    std::snprintf(line, sizeof line, "    %3d,%3d,%3d", static_cast<int>(red), static_cast<int>(green),
                  static_cast<int>(blue));
    Record(line);
  } else if (encoding_ == kCharacter) {
    // Four bytes carry two bits of each component, highest first, with the upper bits of red,
    // green and blue ahead of the lower ones. Pure red (255, 0, 0) gives 0x64 four times.
    for (int shift = 6; shift >= 0; shift -= 2) {
      const int32_t r = (red >> shift) & 3, g = (green >> shift) & 3, b = (blue >> shift) & 3;
      Byte(0x40 | ((r >> 1) << 5) | ((g >> 1) << 4) | ((b >> 1) << 3) | ((r & 1) << 2) | ((g & 1) << 1) | (b & 1));
    }
  } else {
    Byte(red), Byte(green), Byte(blue);
  }
}

void Writer::String(std::string_view text) {
  // The limit lets the binary count fit in one byte. It applies before quotes are doubled, so a
  // clear text record can be longer.
  if (text.size() > 254) text = text.substr(0, 254);
  if (encoding_ == kClearText) {
    Record("    " + QuotedText(text));
    return;
  }
  if (encoding_ == kCharacter) {
    Byte(0x1B), Byte(0x58);
  } else {
    Byte(static_cast<int32_t>(text.size()));
  }
  for (char c : text) Byte(Safe(static_cast<unsigned char>(c)));
  if (encoding_ == kCharacter) Byte(0x1B), Byte(0x5C);
}

void Writer::MetricFactor() {
  if (encoding_ == kBinary) {
    // These bytes are 10.0 as an IEEE float; Real would write the fixed-point form 00 0A 00 00.
    Byte(0x41), Byte(0x20), Byte(0x00), Byte(0x00);
  } else {
    Real(10.0f);
  }
}

void Writer::Flush() {
  if (encoding_ == kClearText || bytes_.empty()) return;
  // Elements in progress keep their place: only whole bytes up to now go.
  std::vector<int32_t> chars(bytes_.begin(), bytes_.end());
  GsWriteChars(channel_, chars.data(), static_cast<int32_t>(chars.size()));
  bytes_.clear();
  // The saved offsets mean nothing once the buffer is empty. Flush does not look at defaultsOpen_,
  // so a direct call within a binary defaults replacement would lose the header still to be
  // patched.
  element_ = params_ = 0;
}

void Writer::MakeRoom(int32_t room) {
  // With 250 bytes held, a room of 38 just fits the limit of 288 and 39 causes a flush.
  if (!defaultsOpen_ && Count() + room > kBufferLimit) Flush();
}

}  // namespace korvel::cgm
