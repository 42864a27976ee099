// Test decoder of CGM files: reads the binary encoding element by element,
// reads the character and clear text encodings into the same elements (and
// checks their layout on the way), and writes binary CGM again, which a
// viewer reads where it reads no other encoding.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "graphics/drivers/cgm_encoding.h"

namespace korvel::plottest {

// kind decides which of the other fields count: a Point uses a and b, a Colour a, b and c, a
// String only text. Numbers are kept as double, which holds a 16.16 fixed-point value exactly, so
// WriteAsBinary can round integers back with lround.
struct CgmParam {
  enum Kind { Int, Real, Point, Colour, String } kind = Int;
  double a = 0, b = 0, c = 0;  // value; x, y; red, green, blue
  std::string text;
};

// The binary reader fills bytes and leaves params empty; the other two readers do the reverse. In
// those two, cls 1 with id 12 is the begin of the defaults replacement and id -12 its end, because
// the nested elements sit between them in the same flat list.
struct CgmElement {
  int cls = 0, id = 0;
  std::string bytes;             // binary: the parameter bytes (without padding)
  std::vector<CgmParam> params;  // character and clear text
  std::string raw;               // clear text: the records, one per line
};

// An empty error means the reader came to its end without complaint. On an error the elements read
// before it stay in the list, so callers check error first.
struct CgmFile {
  std::vector<CgmElement> elements;
  std::string error;
};

// ---- binary ----

inline int32_t Int16(const std::string& b, std::size_t at) {
  // High byte first; the cast to int16_t brings back the sign, so FF FF gives -1. The caller must
  // make sure that at + 1 lies inside the string.
  return static_cast<int16_t>((static_cast<unsigned char>(b[at]) << 8) | static_cast<unsigned char>(b[at + 1]));
}
// The whole part is signed but the fraction is always added. -0.25 is stored as FF FF C0 00: -1 +
// 49152 / 65536 = -0.25. Four bytes must be there from at onwards.
inline double Fixed(const std::string& b, std::size_t at) {
  const int32_t whole = Int16(b, at);
  const int32_t fraction = (static_cast<unsigned char>(b[at + 2]) << 8) | static_cast<unsigned char>(b[at + 3]);
  return whole + fraction / 65536.0;
}

// The defaults replacement comes out as one element with its nested elements still packed in
// bytes; passing those bytes to this function again takes them apart.
inline CgmFile ReadBinaryCgm(const std::string& file) {
  CgmFile f;
  std::size_t i = 0;
  // A header needs two bytes, so a single byte left at the end is ignored.
  while (i + 1 < file.size()) {
    const int header = (static_cast<unsigned char>(file[i]) << 8) | static_cast<unsigned char>(file[i + 1]);
    i += 2;
    CgmElement e;
    // The header word holds 4 bits of class, 7 of id and 5 of length. 50 82 gives class 5, id 4
    // and length 2.
    e.cls = header >> 12;
    e.id = (header >> 5) & 127;
    std::size_t length = header & 31;
    // Length 31 is a mark, not a size: the real length follows in a word of its own. 40 3F 00 20
    // is element 4/1 with 32 parameter bytes. The mask keeps the top bit, a flag in the CGM
    // standard, out of the length.
    if (length == 31) {
      if (i + 1 >= file.size()) {
        f.error = "cut long-form length";
        return f;
      }
      length = ((static_cast<unsigned char>(file[i]) << 8) | static_cast<unsigned char>(file[i + 1])) & 0x7FFF;
      i += 2;
    }
    // Checked before substr, which would otherwise shorten the element silently. The padding byte
    // is not counted, so an odd-sized last element without one still reads.
    if (i + length > file.size()) {
      f.error = "element " + std::to_string(e.cls) + "/" + std::to_string(e.id) + " runs past the end";
      return f;
    }
    e.bytes = file.substr(i, length);
    // Parameters are padded to an even size, so three bytes move the position by four; the pad is
    // not part of bytes.
    i += length + (length % 2);
    if (e.cls == 0 && e.id == 0 && length == 0) continue;  // NO-OP
    f.elements.push_back(e);
  }
  return f;
}

// ---- character encoding ----

// The parameter signature of an element in the character encoding: I an
// integer, R a real, P a point, C a colour, S a string; a trailing "*"
// repeats the last letter to the end (lowercase "p": displacements after
// the first point).
inline std::string CharSignature(int cls, int id) {
  static const std::map<int, std::string> table = {
      {0x001, "S"},         {0x002, ""},     {0x003, "S"},
      {0x004, ""},          {0x005, ""},     {0x101, "I"},
      {0x102, "S"},         {0x103, "I"},    {0x104, "I"},
      {0x105, "IIII"},      {0x106, "I"},    {0x107, "I"},
      {0x108, "I"},         {0x109, "I"},    {0x10A, "CC"},
      {0x10B, "S"},         {0x10C, ""},     {0x10E, "ISISISISISISISISISISIS"},
      {0x201, "IR"},        {0x204, "I"},    {0x206, "PP"},
      {0x207, "C"},         {0x302, "IIII"}, {0x401, "p*"},
      {0x403, "P*"},        {0x404, "PIS"},  {0x407, "p*"},
      {0x409, "PPPIIIII*"}, {0x40C, "PR"},   {0x40F, "PRRRRR"},
      {0x502, "I"},         {0x503, "R"},    {0x504, "I"},
      {0x506, "I"},         {0x507, "R"},    {0x508, "I"},
      {0x50A, "I"},         {0x50B, "I"},    {0x50C, "R"},
      {0x50D, "R"},         {0x50E, "I"},    {0x50F, "R"},
      {0x510, "RRRR"},      {0x513, "I"},    {0x516, "I"},
      {0x517, "I"},         {0x518, "I"},    {0x519, "I"},
      {0x520, "IIIIII*"},   {0x521, "RRRR"}, {0x522, "IIC*"}};
  // The key is class times 256 plus id, so 4/15 is looked up as 0x40F. "?" means an unknown
  // element, while an empty signature means a known one that takes no parameters.
  const auto it = table.find(cls * 256 + id);
  return it == table.end() ? "?" : it->second;
}

inline CgmFile ReadCharacterCgm(const std::string& file) {
  CgmFile f;
  std::size_t i = 0;
  bool defaultsOpen = false;
  // Reads one number in groups of bits. Bit 0x40 must be set in each byte and 0x20 says that
  // another follows; the first byte has the sign in 0x10 and 4 value bits, later ones 5 value
  // bits. 55 is -5, and 60 54 is 0 * 32 + 20 = 20. On failure value is left alone, but i has
  // already moved.
  auto basic = [&](int maxGroups, int64_t& value) {
    if (i >= file.size()) return false;
    int b = static_cast<unsigned char>(file[i++]);
    if ((b & 0x40) == 0) return false;
    const bool negative = (b & 0x10) != 0;
    int64_t v = b & 15;
    int groups = 1;
    while ((b & 0x20) != 0) {
      // Seven groups carry 4 + 6 * 5 = 34 bits, which is why the value is gathered in 64 bits;
      // four groups carry 19.
      if (i >= file.size() || ++groups > maxGroups) return false;
      b = static_cast<unsigned char>(file[i++]);
      if ((b & 0x40) == 0) return false;
      v = (v << 5) | (b & 31);
    }
    value = negative ? -v : v;
    return true;
  };
  while (i < file.size()) {
    CgmElement e;
    const int b0 = static_cast<unsigned char>(file[i++]);
    if (b0 >= 0x20 && b0 <= 0x2F) {
      // These sixteen opcodes take a single byte: 0x20 is 4/1 and 0x2F is 4/16. The opcodes from
      // 0x30 to 0x37 need a second byte, and without it the error branch below is taken.
      e.cls = 4, e.id = b0 - 0x1F;
    } else if (b0 >= 0x30 && b0 <= 0x37 && i < file.size()) {
      const int b1 = static_cast<unsigned char>(file[i++]);
      switch (b0) {
        case 0x30: e.cls = 0, e.id = b1 - 0x1F; break;
        case 0x31:
          e.cls = 1;
          // Id 12 owns two codes, 0x2B for begin and 0x2C for end, so later codes are shifted by
          // one: 0x2A is id 11, but 0x2D is id 13.
          e.id = b1 == 0x2B || b1 == 0x2C ? 12 : (b1 < 0x2B ? b1 - 0x1F : b1 - 0x20);
          if (b1 == 0x2B) defaultsOpen = true;
          // The negative id keeps the end apart from the begin, which is caught by the test for id
          // 12 below and has no line feed to read.
          if (b1 == 0x2C) defaultsOpen = false, e.id = -12;
          break;
        case 0x32: e.cls = 2, e.id = b1 - 0x1F; break;
        case 0x33: e.cls = 3, e.id = b1 - 0x1F; break;
        case 0x34: e.cls = 4, e.id = b1 - 0x14; break;
        // The codes have a gap: 0x27 is id 8 and id 9 comes at 0x30. The next case is alike, with
        // id 33 at 0x2C and id 34 at 0x30.
        case 0x35: e.cls = 5, e.id = b1 - 0x1F <= 8 ? b1 - 0x1F : b1 - 0x27; break;
        case 0x36: e.cls = 5, e.id = b1 - 0x0B <= 33 ? b1 - 0x0B : b1 - 0x0E; break;
        default: e.cls = 7, e.id = b1 - 0x20; break;
      }
    } else {
      f.error = "no opcode at byte " + std::to_string(i - 1);
      return f;
    }
    if (e.cls == 0 && e.id == 1) {
      if (i + 1 >= file.size() || file[i] != 0x1B || file[i + 1] != 0x5C) {
        f.error = "BEGIN METAFILE without ESC \\";
        return f;
      }
      i += 2;
    }
    if (e.cls == 1 && e.id == 12) {
      // the defaults replacement's begin holds the elements that follow
      f.elements.push_back(e);
      continue;
    }
    // The end mark is not in the signature table and would come back as unknown, so it gets the
    // empty signature here; it still has to be closed by a line feed.
    const std::string sig = e.id == -12 ? "" : CharSignature(e.cls, e.id);
    if (sig == "?") {
      f.error = "unknown element " + std::to_string(e.cls) + "/" + std::to_string(e.id);
      return f;
    }
    double lastX = 0, lastY = 0;
    bool firstPoint = true;
    // A line feed ends the element. One inside a string does not, since the S case takes the
    // string whole. Only surplus parameters are an error here, not an early end.
    for (std::size_t s = 0; i < file.size() && file[i] != 0x0A;) {
      if (s >= sig.size()) {
        f.error = "too many parameters in " + std::to_string(e.cls) + "/" + std::to_string(e.id);
        return f;
      }
      const char kind = sig[s];
      // The position stays on a letter followed by "*", so that letter serves for the rest of the
      // element. With "IIC*" the third and later parameters are colours.
      if (!(s + 1 < sig.size() && sig[s + 1] == '*')) ++s;
      CgmParam p;
      int64_t v = 0, w = 0;
      switch (kind) {
        case 'I':
          if (!basic(4, v)) f.error = "bad integer";
          p.kind = CgmParam::Int, p.a = static_cast<double>(v);
          break;
        // Reals and coordinates come as integers in units of 1/65536: 62 60 60 40 is 2 * 32768 =
        // 65536, thus 1.0.
        case 'R':
          if (!basic(7, v)) f.error = "bad real";
          p.kind = CgmParam::Real, p.a = static_cast<double>(v) / 65536.0;
          break;
        case 'P':
        case 'p':
          if (!basic(7, v) || !basic(7, w)) f.error = "bad point";
          p.kind = CgmParam::Point, p.a = static_cast<double>(v) / 65536.0, p.b = static_cast<double>(w) / 65536.0;
          // Displacements add up from the previous point, so lastX and lastY must hold the
          // absolute position, not the step read.
          if (kind == 'p' && !firstPoint) p.a += lastX, p.b += lastY;
          lastX = p.a, lastY = p.b, firstPoint = false;
          break;
        case 'C': {
          if (i + 4 > file.size()) {
            f.error = "cut colour";
            return f;
          }
          int r = 0, g = 0, b = 0;
          for (int k = 0; k < 4; ++k) {
            const int c = static_cast<unsigned char>(file[i++]);
            // Each byte carries two bits per channel, the higher ones in bits 5, 4 and 3 and the
            // lower ones in bits 2, 1 and 0, for red, green and blue. 64 sets bits 5 and 2, red 3;
            // four of them give red 255.
            r = (r << 2) | ((c >> 4) & 2) | ((c >> 2) & 1);
            g = (g << 2) | ((c >> 3) & 2) | ((c >> 1) & 1);
            b = (b << 2) | ((c >> 2) & 2) | (c & 1);
          }
          p.kind = CgmParam::Colour, p.a = r, p.b = g, p.c = b;
          break;
        }
        case 'S': {
          if (i + 1 >= file.size() || file[i] != 0x1B || file[i + 1] != 0x58) {
            f.error = "string without ESC X";
            return f;
          }
          const std::size_t end = file.find("\x1b\x5c", i + 2);
          if (end == std::string::npos) {
            f.error = "string without ESC \\";
            return f;
          }
          p.kind = CgmParam::String, p.text = file.substr(i + 2, end - i - 2);
          i = end + 2;
          break;
        }
        default: break;
      }
      // A failed number read only sets the error inside the switch, so this test keeps the
      // half-read parameter out of the element.
      if (!f.error.empty()) return f;
      e.params.push_back(p);
    }
    if (i >= file.size()) {
      f.error = "element without its line feed";
      return f;
    }
    ++i;
    f.elements.push_back(e);
  }
  (void)defaultsOpen;
  return f;
}

// ---- clear text ----

inline CgmFile ReadClearTextCgm(const std::vector<std::string>& records) {
  CgmFile f;
  std::map<std::string, std::pair<int, int>> keywords;
  for (int cls = 0; cls <= 7; ++cls) {
    for (int id = 1; id <= 35; ++id) {
      // The keyword table is the encoder's own, turned round to look up class and id by name, so
      // the spelling must match what the encoder writes.
      const std::string_view k = cgm::Keyword(cls, id);
      if (!k.empty()) keywords[std::string(k)] = {cls, id};
    }
  }
  keywords["EndMF_Defaults"] = {1, -12};
  static const std::map<std::string, int> enums = {{"REAL", 1},   {"FORBIDDEN", 1}, {"FIXEDPOINT", 1}, {"ABSOLUTE", 1},
                                                   {"STROKE", 2}, {"METRIC", 1},    {"STD94", 0},      {"FINAL", 1},
                                                   {"HOLLOW", 0}, {"SOLID", 1},     {"PAT", 2},        {"HATCH", 3}};
  // Points into f.elements, where push_back can move the elements; it is therefore set anew after
  // each push.
  CgmElement* open = nullptr;
  for (const std::string& r : records) {
    auto bad = [&](const std::string& why) { f.error = why + ": [" + r + "]"; };
    // Must come before the keyword test, which this record would also pass: one blank and then a
    // non-blank.
    if (r == " ;") {
      if (open == nullptr) return bad("end without element"), f;
      open = nullptr;
      continue;
    }
    if (r.size() > 1 && r[0] == ' ' && r[1] != ' ') {
      const auto it = keywords.find(r.substr(1));
      if (it == keywords.end()) return bad("unknown keyword"), f;
      f.elements.push_back({it->second.first, it->second.second, "", {}, ""});
      // the defaults replacement holds elements: it has no parameters of
      // its own and no end record before them
      open = (it->second.first == 1 && it->second.second == 12) ? nullptr : &f.elements.back();
      continue;
    }
    if (open == nullptr) return bad("parameter outside an element"), f;
    open->raw += r + "\n";
    if (r.rfind("    ", 0) != 0) return bad("parameter without its four blanks"), f;
    const std::string v = r.substr(4);
    CgmParam p;
    if (!v.empty() && v[0] == '"') {
      if (v.size() < 2 || v.back() != '"') return bad("unclosed string"), f;
      std::string text;
      // Runs between the outer quotes and turns a doubled quote into one. The second quote of a
      // pair may not be the closing one, hence the test of k + 2.
      for (std::size_t k = 1; k + 1 < v.size(); ++k) {
        if (v[k] == '"') {
          if (v[k + 1] != '"' || k + 2 >= v.size()) return bad("lone quote in a string"), f;
          ++k;
        }
        if (static_cast<unsigned char>(v[k]) < 32) return bad("control code in a string"), f;
        text += v[k];
      }
      p.kind = CgmParam::String, p.text = text;
    } else if (!v.empty() && v[0] == '(') {
      // 1 + 11 + 1 + 11 + 1 = 25 characters, as in "( 1.5000E+00,-2.0000E+00)", with the comma at
      // 12 and the bracket at 24.
      if (v.size() != 25 || v[12] != ',' || v[24] != ')') return bad("point not in two 11-character fields"), f;
      p.kind = CgmParam::Point, p.a = std::atof(v.substr(1, 11).c_str()), p.b = std::atof(v.substr(13, 11).c_str());
    } else if (enums.count(v) != 0) {
      // Words are looked up before the test for an exponent, because REAL or METRIC contain an E
      // and would be taken for a real.
      p.kind = CgmParam::Int, p.a = enums.at(v);
    } else if (v.find('E') != std::string::npos) {
      if (v.size() != 11) return bad("real not in an 11-character field"), f;
      p.kind = CgmParam::Real, p.a = std::atof(v.c_str());
    } else if (v.size() == 11 && v[3] == ',' && v[7] == ',') {
      p.kind = CgmParam::Colour, p.a = std::atoi(v.substr(0, 3).c_str()), p.b = std::atoi(v.substr(4, 3).c_str()),
      p.c = std::atoi(v.substr(8, 3).c_str());
    } else {
      // one integer in six characters, or a list of them after two more
      // blanks, eight characters each
      std::string list = v.size() > 6 ? v.substr(2) : v;
      // A single integer is widened to one eight-character field. A record of nothing but its four
      // blanks becomes eight blanks and fails below as not an integer.
      if (v.size() <= 6) list = "  " + std::string(6 - v.size(), ' ') + v;
      if (list.size() % 8 != 0 && list.size() > 8) {
        // the last field may have lost no blanks: fields are right-justified
      }
      for (std::size_t k = 0; k < list.size(); k += 8) {
        const std::string field = list.substr(k, 8);
        char* end = nullptr;
        const long n = std::strtol(field.c_str(), &end, 10);
        if (end == field.c_str()) return bad("not an integer field"), f;
        CgmParam q;
        q.kind = CgmParam::Int, q.a = static_cast<double>(n);
        open->params.push_back(q);
      }
      // The integers were added one by one in the loop; going on to the common push would add an
      // empty parameter as well.
      continue;
    }
    open->params.push_back(p);
  }
  return f;
}

// ---- back to binary ----

// Writes the elements of a character or clear text file as binary CGM to
// the channel of WRITER (binary), in the form the driver writes binary.
inline void WriteAsBinary(const CgmFile& in, cgm::Writer& w, bool fromCharacter) {
  for (const CgmElement& e : in.elements) {
    const auto& p = e.params;
    if (e.id == -12) {
      // The begin mark gets a Begin without an End, so the nested elements are written between it
      // and this pair.
      w.Begin(1, 12);
      w.End();
      continue;
    }
    if (e.cls == 1 && e.id == 12) {
      w.Begin(1, 12);
      continue;
    }
    w.Begin(e.cls, e.id);
    const int key = e.cls * 256 + e.id;
    if (key == 0x104 || key == 0x106 || key == 0x108) {
      // Precisions describe the encoding, so the values read are dropped for those of the binary
      // form: 16-bit integers, as Int16 reads them, 8-bit colour channels, and reals of 16 whole
      // and 16 fraction bits, as Fixed reads them.
      w.Int(16);
    } else if (key == 0x107) {
      w.Int(8);
    } else if (key == 0x105 || key == 0x302) {
      w.Int(1), w.Int(16), w.Int(16);
    } else if (key == 0x10B) {
      w.Int(1), w.Int(-1), w.Int(1);
    } else if (key == 0x201) {
      w.Int(p.empty() ? 0 : static_cast<int32_t>(std::lround(p[0].a)));
      // The factor does not go through Real, which writes 16.16 fixed point: the binary form has
      // 41 20 00 00 here, the floating-point 10.0.
      w.MetricFactor();
    } else {
      for (std::size_t k = 0; k < p.size(); ++k) {
        // The character encoding's extra zero of pattern tables, colour
        // tables and cell arrays is not in the binary form, where a cell
        // array holds its representation mode (1, packed) instead.
        if (fromCharacter && ((key == 0x520 && k == 4) || (key == 0x522 && k == 1))) continue;
        // Parameter 6 follows three points and three integers. From the character encoding it is
        // the extra zero, which the 1 replaces; from clear text it is already the first cell, so
        // the 1 goes in before it.
        if (key == 0x409 && k == 6) {
          w.Int(1);
          if (fromCharacter) continue;
        }
        switch (p[k].kind) {
          case CgmParam::Int: w.Int(static_cast<int32_t>(std::lround(p[k].a))); break;
          case CgmParam::Real: w.Real(static_cast<float>(p[k].a)); break;
          case CgmParam::Point: w.Point(static_cast<float>(p[k].a), static_cast<float>(p[k].b)); break;
          case CgmParam::Colour:
            w.Rgb(static_cast<int32_t>(p[k].a), static_cast<int32_t>(p[k].b), static_cast<int32_t>(p[k].c));
            break;
          case CgmParam::String: w.String(p[k].text); break;
        }
      }
    }
    w.End();
  }
  w.Flush();
}

// The elements of class CLS and id ID.
inline std::vector<CgmElement> ElementsOf(const CgmFile& f, int cls, int id) {
  std::vector<CgmElement> out;
  for (const CgmElement& e : f.elements) {
    if (e.cls == cls && e.id == id) out.push_back(e);
  }
  return out;
}

}  // namespace korvel::plottest
