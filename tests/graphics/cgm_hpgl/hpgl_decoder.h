// Test decoder of HP-GL and HP-GL/2 plot files: strips the PCL frame,
// splits the instructions, expands polyline-encoded moves ("PE") into
// absolute pen-up and pen-down moves, and writes plain HP-GL for a viewer.
#pragma once

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

namespace korvel::plottest {

struct HpglInstruction {
  std::string mnemonic;  // two letters
  std::string params;    // as written (a label's text for LB)
};

struct HpglSegment {
  int32_t x0, y0, x1, y1;  // a pen-down move in plotter units
};

struct HpglDecoded {
  std::vector<std::string> pcl;  // PCL escapes (without ESC), FF as "\f"
  std::vector<HpglInstruction> instructions;
  std::vector<HpglSegment> segments;  // from PE, PA/PR with PD
  std::string plain;                  // HP-GL for a viewer (PE expanded)
  std::string error;                  // empty when the file decoded
};

// The value of one PE number starting at I (7-bit form); I moves past it.
inline bool PeNumber(const std::string& s, std::size_t& i, int32_t& value) {
  uint32_t v = 0;
  int shift = 0;
  while (i < s.size()) {
    const int c = static_cast<unsigned char>(s[i++]);
    if (c >= 63 && c <= 94) {
      v |= static_cast<uint32_t>(c - 63) << shift;
      shift += 5;
    } else if (c >= 95 && c <= 126) {
      v |= static_cast<uint32_t>(c - 95) << shift;
      value = (v & 1) != 0 ? -static_cast<int32_t>(v >> 1) : static_cast<int32_t>(v >> 1);
      return true;
    } else {
      return false;
    }
  }
  return false;
}

inline HpglDecoded DecodeHpgl(const std::string& file) {
  HpglDecoded d;
  std::string body;
  // PCL: ESC followed by a parameterised sequence ending in an upper-case
  // letter, or ESC and one character; form feeds, CR and LF between.
  for (std::size_t i = 0; i < file.size();) {
    const char c = file[i];
    if (c == 27 && i + 1 < file.size()) {
      const char second = file[i + 1];
      if (second == '.') {  // pen-plotter device control: ESC . x [params :]
        std::size_t j = i + 2;
        if (j < file.size() && (file[j] == '(' || file[j] == ')' || file[j] == 'O' || file[j] == 'L')) {
          d.pcl.push_back(file.substr(i + 1, 2));
          i = j + 1;
          continue;
        }
        std::size_t end = file.find(':', j);
        if (end == std::string::npos) end = file.size() - 1;
        d.pcl.push_back(file.substr(i + 1, end - i));
        i = end + 1;
        continue;
      }
      if (second == 'E') {
        d.pcl.push_back("E");
        i += 2;
        continue;
      }
      std::size_t j = i + 1;
      while (j < file.size() && !(file[j] >= 'A' && file[j] <= 'Z' && j > i + 2)) ++j;
      d.pcl.push_back(file.substr(i + 1, j - i));
      i = j + 1;
      continue;
    }
    if (c == '\f') {
      d.pcl.push_back("\f");
      ++i;
      continue;
    }
    if (c == '\r' || c == '\n') {
      ++i;
      continue;
    }
    body += c;
    ++i;
  }
  char terminator = 3;
  int32_t x = 0, y = 0;
  bool down = false, relative = false;
  auto emitMove = [&](int32_t nx, int32_t ny, bool penDown) {
    if (penDown && (nx != x || ny != y || true)) d.segments.push_back({x, y, nx, ny});
    d.plain += penDown ? "PD" : "PU";
    d.plain += std::to_string(nx) + "," + std::to_string(ny) + ";";
    x = nx;
    y = ny;
  };
  for (std::size_t i = 0; i < body.size();) {
    if (body[i] == ';' || body[i] == ' ' || body[i] == ',') {
      ++i;
      continue;
    }
    if (i + 1 >= body.size() || !std::isalpha(static_cast<unsigned char>(body[i])) ||
        !std::isalpha(static_cast<unsigned char>(body[i + 1]))) {
      d.error = "no mnemonic at byte " + std::to_string(i) + ": " + body.substr(i, 20);
      return d;
    }
    HpglInstruction in{body.substr(i, 2), ""};
    for (char& ch : in.mnemonic) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    i += 2;
    if (in.mnemonic == "LB") {
      const std::size_t end = body.find(terminator, i);
      if (end == std::string::npos) {
        d.error = "label without its terminator";
        return d;
      }
      in.params = body.substr(i, end - i);
      i = end + 1;
      d.plain += "LB" + in.params + std::string(1, terminator) + ";";
      d.instructions.push_back(in);
      continue;
    }
    if (in.mnemonic == "DT") {
      terminator = body[i];
      in.params = std::string(1, terminator);
      ++i;
      d.plain += "DT" + in.params + ";";
      d.instructions.push_back(in);
      continue;
    }
    if (in.mnemonic == "PE") {
      const std::size_t end = body.find(';', i);
      if (end == std::string::npos) {
        d.error = "PE without its ';'";
        return d;
      }
      in.params = body.substr(i, end - i);
      bool up = false;
      for (std::size_t j = 0; j < in.params.size();) {
        const char f = in.params[j];
        if (f == '<') {
          up = true;
          ++j;
          continue;
        }
        if (f == '7') {
          ++j;
          continue;
        }
        int32_t dx = 0, dy = 0;
        if (!PeNumber(in.params, j, dx) || !PeNumber(in.params, j, dy)) {
          d.error = "bad PE pair in " + in.params;
          return d;
        }
        emitMove(x + dx, y + dy, !up);
        up = false;
      }
      i = end + 1;
      down = true;
      d.instructions.push_back(in);
      continue;
    }
    std::size_t j = i;
    while (j < body.size() && !std::isalpha(static_cast<unsigned char>(body[j])) && body[j] != ';') ++j;
    in.params = body.substr(i, j - i);
    i = j;
    d.instructions.push_back(in);
    const std::string& m = in.mnemonic;
    if (m == "PU" || m == "PD" || m == "PA" || m == "PR") {
      if (m == "PU") down = false;
      if (m == "PD") down = true;
      if (m == "PA") relative = false;
      if (m == "PR") relative = true;
      std::vector<int32_t> v;
      std::string p = in.params;
      for (std::size_t k = 0; k < p.size();) {
        while (k < p.size() && (p[k] == ',' || p[k] == ' ')) ++k;
        if (k >= p.size()) break;
        std::size_t used = 0;
        v.push_back(std::stoi(p.substr(k), &used));
        k += used;
      }
      if (v.empty()) {
        d.plain += down ? "PD;" : "PU;";
      }
      for (std::size_t k = 0; k + 1 < v.size(); k += 2) {
        const int32_t nx = relative ? x + v[k] : v[k], ny = relative ? y + v[k + 1] : v[k + 1];
        emitMove(nx, ny, down);
      }
      continue;
    }
    if (m == "AA") {
      // The pen ends on the arc's far end.
      double cx = 0, cy = 0, sweep = 0;
      if (std::sscanf(in.params.c_str(), "%lf,%lf,%lf", &cx, &cy, &sweep) == 3) {
        const double a = sweep * 3.14159265358979 / 180.0;
        const double rx = x - cx, ry = y - cy;
        x = static_cast<int32_t>(std::lround(cx + rx * std::cos(a) - ry * std::sin(a)));
        y = static_cast<int32_t>(std::lround(cy + rx * std::sin(a) + ry * std::cos(a)));
      }
      d.plain += "AA" + in.params + ";";
      continue;
    }
    // Everything else passes unchanged; instructions a viewer does not know
    // it skips.
    d.plain += m + in.params + ";";
  }
  return d;
}

// The instructions of D with MNEMONIC, their parameters in order.
inline std::vector<std::string> ParamsOf(const HpglDecoded& d, const std::string& mnemonic) {
  std::vector<std::string> out;
  for (const HpglInstruction& in : d.instructions) {
    if (in.mnemonic == mnemonic) out.push_back(in.params);
  }
  return out;
}

}  // namespace korvel::plottest
