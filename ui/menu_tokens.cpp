// The tokens of a built-in menu text made ahead, as records that the scanner
// reads back in place of the text (see menu_scan.h for their form).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "ui/menu_scan.h"

namespace korvel::menu {
namespace {

void PutCount(std::vector<unsigned char>& out, uint64_t value) {
  while (value >= 0x80) {
    out.push_back(static_cast<unsigned char>((value & 0x7F) | 0x80));
    value >>= 7;
  }
  out.push_back(static_cast<unsigned char>(value));
}

void PutText(std::vector<unsigned char>& out, const std::string& text) {
  PutCount(out, text.size());
  out.insert(out.end(), text.begin(), text.end());
}

// The scanner's state between two tokens, as a resume record gives it back.
struct Place {
  int builtinLine = 0;
  uint64_t place = 0;  // 0: no line begun, else the cursor's offset in the line + 1
  bool newlineGiven = false;
  bool range = false;
  int menuLine = 1;
  std::vector<int> pushback;
};

Place PlaceNow(const ScanState& s) {
  Place p;
  p.builtinLine = s.builtinLine;
  if (s.cursor != nullptr) p.place = static_cast<uint64_t>(s.cursor - s.builtin[s.builtinLine]) + 1;
  p.newlineGiven = s.newlineGiven;
  p.range = s.range;
  p.menuLine = s.menuLine;
  p.pushback = s.pushback;
  return p;
}

void PutResume(std::vector<unsigned char>& out, const Place& p) {
  out.push_back(kResumeRecord);
  PutCount(out, static_cast<uint64_t>(p.builtinLine));
  PutCount(out, p.place);
  out.push_back(p.newlineGiven ? 1 : 0);
  out.push_back(p.range ? 1 : 0);
  PutCount(out, static_cast<uint64_t>(p.menuLine));
  PutCount(out, p.pushback.size());
  for (int c : p.pushback) PutCount(out, static_cast<uint64_t>(c + 1));
}

}  // namespace

std::vector<unsigned char> MakeBuiltinTokens(const char* const* lines) {
  std::vector<unsigned char> out;
  ResetScan();
  ScanState& s = Scan();
  s.builtin = lines;
  s.faultsThrown = true;
  std::string passed;
  s.passedOver = &passed;
  int line = s.menuLine;
  Token t;
  while (true) {
    const Place before = PlaceNow(s);
    passed.clear();
    bool fault = false;
    try {
      NextToken(t);
    } catch (const ScanFault&) {
      fault = true;
    }
    // An include is read by the scanner itself: what follows it comes from
    // the included file. So is a fault, which is then reported as ever.
    // (Lines are counted onward only while no include is open.)
    if (fault || t.kind == Tok::kInclude || s.menuLine < line || !s.includes.empty()) {
      PutResume(out, before);
      break;
    }
    if (!passed.empty()) {
      out.push_back(kPassedOverRecord);
      PutText(out, passed);
    }
    const auto counted = static_cast<unsigned>(s.menuLine - line);
    line = s.menuLine;
    // A word that is no keyword is told a variable or a name when it is read
    // back, by the variables of the description read so far.
    const Tok kind = t.kind == Tok::kVariable ? Tok::kName : t.kind;
    out.push_back(static_cast<unsigned char>(static_cast<unsigned>(kind) | (std::min(counted, 7u) << kRecordKindBits)));
    if (counted >= 7) PutCount(out, counted);
    switch (kind) {
      case Tok::kKeyword: out.push_back(static_cast<unsigned char>(t.keyword)); break;
      case Tok::kString:
      case Tok::kName: PutText(out, t.text); break;
      case Tok::kInteger: PutCount(out, static_cast<uint64_t>(t.integer)); break;
      case Tok::kReal: {
        unsigned char bytes[sizeof t.real];
        std::memcpy(bytes, &t.real, sizeof bytes);
        out.insert(out.end(), bytes, bytes + sizeof bytes);
        break;
      }
      default: break;
    }
    if (t.kind == Tok::kEnd) break;
  }
  ResetScan();
  return out;
}

}  // namespace korvel::menu
