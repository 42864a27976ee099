/*
 * Writes fatigue results of a finite element model as a VTF text file for a viewer. VtfWriteRun
 * leads a run through the steps: ContourPlot opens the file and writes nodes and elements,
 * VtfChooseValues picks an element's values and passes them to ElementValues, ScalarAndGeometry
 * names the result sets and lists the element blocks, and Close puts the file in place. The steps
 * share the block counters, which Open restores from the old text when it appends. Values carry no
 * element number, so they must be written in the same order as the elements.
 */
#include "display/vtf.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <optional>
#include <sstream>

#include "foundation/text/padded.h"
#include "foundation/utility/dates.h"
#include "foundation/utility/units.h"
#include "foundation/utility/units_iostat.h"
#include "platform/files.h"
#include "platform/rawfile.h"

namespace korvel {

namespace {

// NUL characters count as blanks at the end, so a fixed-width field filled with either comes out
// the same. Tabs stay.
std::string RightTrim(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\0')) --n;
  return std::string(s.substr(0, n));
}

std::string Trim(std::string_view s) {
  std::string r = RightTrim(s);
  std::size_t b = r.find_first_not_of(' ');
  return b == std::string::npos ? std::string() : r.substr(b);
}

std::string Upper(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

// Case is ignored, and blanks are trimmed from the first argument alone; the second must be given
// without any.
bool Is(std::string_view a, std::string_view b) { return Upper(Trim(a)) == Upper(b); }

// The lines of TEXT, each without its line feed (and without a carriage
// return before it).
std::vector<std::string> TextLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // A line feed at the very end does not start another line, so "a\n" gives one line. "a\n\n"
  // gives "a" and an empty line, which is how WholeFile sees the blank line that closes a curve
  // plot.
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string l = text.substr(start, end - start);
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back(std::move(l));
    start = end + 1;
  }
  return lines;
}

// The number of the geometry block's list when LINES end with the geometry
// block of a contour-plot output (its list of N element blocks, the four
// lines that open it, and before them the last result block's number,
// which goes to RESULTBLOCK); 0 when they do not.
int GeometryEnd(const std::vector<std::string>& lines, int& resultBlock) {
  const long long L = static_cast<long long>(lines.size()) - 1;
  if (L < 0) return 0;
  const std::string& last = lines[static_cast<std::size_t>(L)];
  // The last number of the list is also its length, since the list runs 1, 2, 3 up to N. It stands
  // after the last comma, or alone on its line when N is 1, 11, 21 and so on.
  const std::size_t comma = last.rfind(',');
  const std::string tail = Trim(comma == std::string::npos ? last : last.substr(comma + 1));
  int st = 0;
  const int n = tail.empty() ? 0 : CHRTOI(tail, st);
  if (tail.empty() || st != 0 || n < 1) return 0;
  // The list takes (n - 1) / 10 + 1 lines of ten numbers, and four lines open the block. With n =
  // 12 that is 2 + 4 lines, so the opening line is at L - 5 and the result block's number at L -
  // 6, which is L - k. ScalarAndGeometry must keep this layout, or files it wrote can no longer be
  // recognised for an append.
  const long long k = (n - 1) / 10 + 5;
  if (L - k < 0 || Trim(lines[static_cast<std::size_t>(L - k + 1)]) != "*GLVIEWGEOMETRY 1") return 0;
  int rs = 0;
  const int r = CHRTOI(Trim(lines[static_cast<std::size_t>(L - k)]), rs);
  if (rs != 0) return 0;
  // Set on success alone; on the returns above the caller's value stays as it was.
  resultBlock = r;
  return n;
}

// Whether TEXT is a whole file of this writer: the format lines first, and
// an output's last line at its end (the geometry block of a contour plot,
// or the blank line that ends a curve plot). A file cut by a stopped run or
// a full disc ends elsewhere.
bool WholeFile(const std::string& text) {
  // The test for the first line also guards the use of back(): a text that begins with the format
  // word is not empty, and so has at least one line below.
  if (text.rfind("*VTF-1.00", 0) != 0 || text.back() != '\n') return false;
  const std::vector<std::string> lines = TextLines(text);
  int r = 0;
  return Trim(lines.back()).empty() || GeometryEnd(lines, r) > 0;
}

// The unit layer's status of a failed write's error.
int WriteFailureStatus(int err) { return err == ENOSPC ? kIoNoSpaceLeft : kIoWriteError; }

// Lines are held until this many bytes are, then written at once.
constexpr std::size_t kHeldBytes = std::size_t{64} * 1024;

// Longer text is cut and shorter text filled with blanks. Line strips blanks at the end, so at the
// end of a line this works as a limit on the length, and the filling shows just between two
// fields.
std::string Pad(std::string_view s, std::size_t width) {
  std::string r(s.substr(0, std::min(s.size(), width)));
  r.resize(width, ' ');
  return r;
}

// A real by the "Pretty" form, left-justified, trimmed.
// WIDTH the field the number is meant for; the conversion gets room enough
// for its working form and the result is trimmed.
std::string Pretty(float x, int ndig, int width) {
  const int room = std::max(width, 24);
  std::string text(static_cast<std::size_t>(room), ' ');
  int lout = 0;
  RTOCHR(x, "Left", "Pretty", ndig, std::span<char>(text.data(), text.size()), room, lout);
  std::string r = Trim(text);
  // A number too long for its field becomes asterisks, because cut digits would read as a
  // different value.
  if (static_cast<int>(r.size()) > width) r = std::string(static_cast<std::size_t>(width), '*');
  return r;
}

// One element type of the file. Place j of the order holds the model's node number, counted from
// 1, that the file wants at that place; the places beyond the node count are 0. For type 28 the
// order 1, 3, 5, 7, 2, 4, 6, 8 puts the corners first and the mid-side nodes after them.
struct Kind {
  int type;
  const char* keyword;
  int nodes;
  std::array<int, 20> order;
};

// The rows must stand in the order of kVtfTypes: VtfTypeRow searches that list, and its result is
// used as the index here.
const std::array<Kind, 10>& Kinds() {
  static const std::array<Kind, 10> kinds = {{
      {20, "%HEXAHEDRONS_20", 20, {1, 3, 5, 7, 13, 15, 17, 19, 2, 4, 6, 8, 14, 16, 18, 20, 9, 10, 11, 12}},
      {21, "%HEXAHEDRONS", 8, {1, 2, 3, 4, 5, 6, 7, 8}},
      {24, "%QUADS", 4, {1, 2, 3, 4}},
      {25, "%TRIANGLES", 3, {1, 2, 3}},
      {26, "%TRIANGLES_6", 6, {1, 2, 3, 4, 5, 6}},
      {28, "%QUADS_8", 8, {1, 3, 5, 7, 2, 4, 6, 8}},
      {30, "%PENTAHEDRONS_15", 15, {1, 3, 5, 10, 12, 14, 2, 4, 6, 11, 13, 15, 7, 8, 9}},
      {31, "%TETRAHEDRONS_10", 10, {1, 3, 5, 10, 2, 4, 6, 7, 8, 9}},
      {32, "%PENTAHEDRONS", 6, {1, 2, 3, 4, 5, 6}},
      {33, "%TETRAHEDRONS", 4, {1, 2, 3, 4}},
  }};
  return kinds;
}

// The nodes that lie between two others (middle, end 1, end 2) in the
// model's node order of the types with mid-side nodes; the mean of the end
// values is given to the middle node.
std::vector<std::array<int, 3>> MidNodes(int type) {
  auto ring = [](int corners) {
    std::vector<std::array<int, 3>> r;
    const int n = 2 * corners;
    // In a ring the corners have odd numbers and the middles even ones. For 4 corners this gives 2
    // between 1 and 3, 4 between 3 and 5, 6 between 5 and 7, and 8 between 7 and 1, where the ring
    // closes.
    for (int k = 2; k <= n; k += 2) r.push_back({k, k - 1, k == n ? 1 : k + 1});
    return r;
  };
  switch (type) {
    case 26: return ring(3);
    case 28: return ring(4);
    case 31: {  // base ring 1-6, edges to apex 10 through 7, 8, 9
      auto r = ring(3);
      r.push_back({7, 1, 10});
      r.push_back({8, 3, 10});
      r.push_back({9, 5, 10});
      return r;
    }
    case 30: {  // rings 1-6 and 10-15, edges through 7, 8, 9
      auto r = ring(3);
      // The upper ring is the base ring moved up by 9: middle 2 between 1 and 3 becomes 11 between
      // 10 and 12.
      for (auto m : ring(3)) r.push_back({m[0] + 9, m[1] + 9, m[2] + 9});
      r.push_back({7, 1, 10});
      r.push_back({8, 3, 12});
      r.push_back({9, 5, 14});
      return r;
    }
    case 20: {  // rings 1-8 and 13-20, edges through 9 to 12
      auto r = ring(4);
      for (auto m : ring(4)) r.push_back({m[0] + 12, m[1] + 12, m[2] + 12});
      r.push_back({9, 1, 13});
      r.push_back({10, 3, 15});
      r.push_back({11, 5, 17});
      r.push_back({12, 7, 19});
      return r;
    }
    default: return {};
  }
}

std::string LeftInt(long long v) { return std::to_string(v); }

}  // namespace

// Right-justified: 12 in width 5 gives three blanks and "12", and 123456 gives five asterisks, so
// the columns hold.
std::string VtfInt(long long value, int width) {
  std::string s = std::to_string(value);
  if (static_cast<int>(s.size()) > width) return std::string(static_cast<std::size_t>(width), '*');
  return std::string(static_cast<std::size_t>(width) - s.size(), ' ') + s;
}

std::string VtfExp(double value, int width, int decimals) {
  // Infinities and NaN print without an exponent, which the split below relies on, so they are
  // answered with asterisks first.
  if (!std::isfinite(value)) return std::string(static_cast<std::size_t>(width), '*');
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*E", decimals, value);
  std::string s(buf);
  // Exponents of two digits keep their "E"; three digits take its place.
  const std::size_t e = s.find('E');
  std::string mant = s.substr(0, e);
  const int exp = std::stoi(s.substr(e + 1));
  const int aexp = std::abs(exp);
  char eb[16];
  // With 4 decimals, 1.5 becomes "1.5000E+00" and 1E-120 becomes "1.0000-120". Both take 10
  // characters, so a three-digit exponent does not widen the field.
  if (aexp < 100) std::snprintf(eb, sizeof eb, "E%c%02d", exp < 0 ? '-' : '+', aexp);
  else std::snprintf(eb, sizeof eb, "%c%03d", exp < 0 ? '-' : '+', aexp);
  s = mant + eb;
  if (static_cast<int>(s.size()) > width) return std::string(static_cast<std::size_t>(width), '*');
  return std::string(static_cast<std::size_t>(width) - s.size(), ' ') + s;
}

// The result counts from 0, and -1 stands for a type the file has no keyword for. The lookups
// below turn that into an empty keyword, 0 nodes or an order of zeros.
int VtfTypeRow(int type) {
  for (std::size_t k = 0; k < kVtfTypes.size(); ++k)
    if (kVtfTypes[k] == type) return static_cast<int>(k);
  return -1;
}

std::string_view VtfKeyword(int type) {
  const int r = VtfTypeRow(type);
  return r < 0 ? std::string_view() : std::string_view(Kinds()[static_cast<std::size_t>(r)].keyword);
}

int VtfNodeCount(int type) {
  const int r = VtfTypeRow(type);
  return r < 0 ? 0 : Kinds()[static_cast<std::size_t>(r)].nodes;
}

const std::array<int, 20>& VtfNodeOrder(int type) {
  // The result is a reference, so an unknown type needs an array that outlives the call.
  static const std::array<int, 20> none{};
  const int r = VtfTypeRow(type);
  return r < 0 ? none : Kinds()[static_cast<std::size_t>(r)].order;
}

bool VtfIsShell(int type) { return type == 24 || type == 25 || type == 26 || type == 28; }

// Fills a table with fixed places. Place 1 has the number of groups, 2 + row the type when it is
// used, 12 + group the type, 22 + group its row counted from 1, and 265 + group its number of
// elements. The rows by type start at 31 + type and the node orders at 65 + 20 * row. Types
// without a row are not counted.
VtfGroupTable VtfBuildGroups(const std::vector<int>& elementTypes) {
  VtfGroupTable t{};
  std::array<int, 10> count{};
  for (int type : elementTypes) {
    const int r = VtfTypeRow(type);
    if (r >= 0) ++count[static_cast<std::size_t>(r)];
  }
  for (std::size_t r = 0; r < 10; ++r) {
    for (std::size_t j = 0; j < 20; ++j) t[65 + 20 * r + j] = Kinds()[r].order[j];
    // Written for the ten types whether used or not. The highest type, 33, lands at 64, just
    // before the node orders begin at 65.
    t[static_cast<std::size_t>(31 + kVtfTypes[r])] = static_cast<int32_t>(r + 1);
  }
  int g = 0;
  for (std::size_t r = 0; r < 10; ++r) {
    // Groups are numbered without gaps and in row order. Two elements of type 24 and one of type
    // 25 give t[1] = 2, t[12] = 24, t[13] = 25, t[265] = 2 and t[266] = 1.
    if (count[r] == 0) continue;
    t[2 + r] = kVtfTypes[r];
    t[static_cast<std::size_t>(12 + g)] = kVtfTypes[r];
    t[static_cast<std::size_t>(22 + g)] = static_cast<int32_t>(r + 1);
    t[static_cast<std::size_t>(265 + g)] = count[r];
    ++g;
  }
  t[1] = g;
  return t;
}

// The life is the reference life divided by the usage: 20 over 0.5 gives 40, or 30 under a limit
// of 30. A usage of 0 gives 0, not an endless life, and the limit does not come into it. A limit
// of 0 or less means none.
float VtfLife(float value, float ref, float limit) {
  if (value == 0.0f) return 0.0f;
  float life = ref / value;
  if (limit > 0.0f) life = std::min(life, limit);
  return life;
}

// ---- the file ----

std::string VtfWriter::FullName() const {
  std::string ext = "." + RightTrim(extension);
  // The dot and at most 10 characters of the extension are kept.
  ext = RightTrim(ext.substr(0, std::min<std::size_t>(ext.size(), 11)));
  return RightTrim(prefix) + RightTrim(name) + ext;
}

// Without an open file the text is dropped, so the block writers need no test of their own. Blanks
// at the end are removed, and an empty text gives a blank line.
void VtfWriter::Line(std::string_view text) {
  if (!out_.IsOpen()) return;
  held_.append(RightTrim(text)).push_back('\n');
  if (held_.size() >= kHeldBytes) WriteHeld();
}

void VtfWriter::WriteHeld() {
  int err = 0;
  // The first failure decides the status; later ones do not replace it. The held text is cleared
  // in either case, so it does not grow after a failure.
  if (!held_.empty() && !out_.Write(held_, err) && writeStatus_ == 0) writeStatus_ = WriteFailureStatus(err);
  held_.clear();
}

// The held lines must go out before the file is closed, and both results must be known before a
// name is changed. With no file open, just the lines kept for the second surface are dropped,
// which lets Open call this at any time.
void VtfWriter::Close() {
  if (out_.IsOpen()) {
    WriteHeld();
    int err = 0;
    if (!out_.Close(err) && writeStatus_ == 0) writeStatus_ = WriteFailureStatus(err);
    // The whole output takes the name; one that could not be written goes,
    // and the file of the name stays as it was.
    if (writeStatus_ == 0 && backup_) {
      // The previous backup goes first to make its name free, then the present file takes that
      // name, which in turn frees the target for the new output.
      platform::RawRemove(target_ + ".bak", err);
      platform::RawRename(target_, target_ + ".bak", err);
    }
    // A failed rename sets the status as well, so the removal on the next line also clears away a
    // side file that could not take the name.
    if (writeStatus_ == 0 && !platform::RawRename(side_, target_, err)) writeStatus_ = WriteFailureStatus(err);
    if (writeStatus_ != 0) platform::RawRemove(side_, err);
  }
  secondLines.clear();
}

// FILSTA asks on entry and answers on return: "NEW" starts a file, other values append where there
// is something to append to, and the answer is "NEW", "APPEND" or "UNKNOWN" after a failure. A
// missing file is therefore started as new even when the caller asked for the old one. STATUS is
// 29 when the file cannot be read or opened and 1 when it is not whole. The members shells and
// secondWanted must be set before the call.
void VtfWriter::Open(std::string& FILSTA, std::string_view MODE, std::string_view PNTKND, std::string_view RUNNAME,
                     int& STATUS) {
  STATUS = 0;
  message.clear();
  const std::string path = FullName();
  const std::string native = NativePath(path);
  std::string used;
  // An output still open is finished here under its own names. This has to come before target_,
  // side_ and backup_ are set for the new one, since Close renames by them.
  Close();
  writeStatus_ = 0;
  // The output goes to a file beside the one named, which takes its place
  // once the output is whole (Close): a write that fails leaves the file
  // of the name as it was.
  target_ = native;
  side_ = native + ".tmp";
  backup_ = false;
  int err = 0;
  std::string kept;  // what the file holds and keeps, for an append
  bool fresh = Is(FILSTA, "NEW") || !platform::PathExists(native);
  if (!fresh) {
    const std::optional<std::string> old = platform::ReadWholeFile(native, err);
    if (!old) {
      message = "Error return from OPENSQ when opening file " + path;
      FILSTA = "UNKNOWN";
      STATUS = 29;
      return;
    }
    // An empty file (an output stopped before it wrote anything) is written
    // as a new one; a file cut inside an output is not appended to, as
    // what followed would not be readable.
    fresh = old->empty();
    if (!fresh && !WholeFile(*old)) {
      message = "The file " + path +
                " is not whole: it ends inside an output (as a stopped run or a full disc leaves it), "
                "so nothing is appended to it. Write the output to it as NEW, or to another file.";
      FILSTA = "UNKNOWN";
      STATUS = 1;
      return;
    }
    kept = *old;
  }
  if (fresh) {
    // A new file; an existing one is kept as its backup.
    used = "NEW";
    // A backup is made when NEW was asked for over an existing file. An empty file that is merely
    // treated as new gets none.
    backup_ = Is(FILSTA, "NEW") && platform::PathExists(native);
    elementBlocks = resultBlocks = geometryCount = 0;
  } else {
    used = "APPEND";
    // Recover may shorten the kept text, as it takes the old geometry block out; ScanCurves reads
    // the numbers and leaves the text whole.
    if (Is(MODE, "ContourPlot")) Recover(kept);
    else ScanCurves(kept);
  }
  out_.Open(side_, platform::TextFile::Mode::kReplace, err);
  if (!out_.IsOpen()) {
    message = "Error return from OPENSQ when opening file " + path;
    FILSTA = "UNKNOWN";
    STATUS = 29;
    return;
  }
  // Written straight to the file. The held lines are empty after the Close above, so the old text
  // comes before the new lines.
  if (!kept.empty() && !out_.Write(kept, err)) writeStatus_ = WriteFailureStatus(err);
  if (used == "NEW") {
    curveBlocks = curveSeries = 0;
    // WholeFile looks for this line at the start of a file before it lets an output be appended.
    Line("*VTF-1.00");
    Line("*INTERNALSTRING 30001");
    Line(Pad(info.programName, 11) + " " + Pad(info.programVersion, 11));
  }
  Header(MODE, PNTKND, RUNNAME);
  // Decides whether ElementValues gathers a second result block for the other side of the shells.
  // ContourPlot has set both flags by now.
  secondSurface = Is(MODE, "ContourPlot") && shells && secondWanted;
  secondLines.clear();
  FILSTA = used;
}

// Counters of an append to a contour-plot file held in TEXT, which keeps
// what stays of it. The file ends with the geometry block; its list gives
// the element blocks N and the line before the block the last result
// block, and the block is cut off (a new one listing every element block
// follows). When the file ends otherwise (the last output was a curve
// plot), the counters come from a scan of the file, and every line but
// those of the geometry block stays.
void VtfWriter::Recover(std::string& text) {
  const std::vector<std::string> lines = TextLines(text);
  int r = 0;
  if (const int n = GeometryEnd(lines, r); n > 0) {
    elementBlocks = geometryCount = n;
    resultBlocks = r;
    // The result block's number before the geometry block is kept, as it belongs to the last
    // result set. With 100 lines and n = 12, six lines go and 94 stay, the last of them that
    // number.
    const std::size_t keep = lines.size() - static_cast<std::size_t>((n - 1) / 10 + 5);
    text.clear();
    for (std::size_t i = 0; i < keep; ++i) text.append(lines[i]).push_back('\n');
    return;
  }
  // A scan: the largest numbers of element and result blocks. The geometry
  // block found on the way goes (the new one lists its element blocks as
  // well); its own lines end at the first comment or block after it, and
  // those, like every other line, stay.
  int e = 0;
  r = 0;
  std::string kept;
  bool inGeometry = false;
  for (const std::string& l : lines) {
    const std::string t = Trim(l);
    if (t == "*GLVIEWGEOMETRY 1") inGeometry = true;
    else if (inGeometry && !t.empty() && (t[0] == '*' || t[0] == '#')) inGeometry = false;
    if (inGeometry) continue;
    kept.append(l).push_back('\n');
    int st = 0;
    // The largest number is taken, not the count of blocks, so the next block's number is higher
    // than those in the file.
    if (t.rfind("*ELEMENTS ", 0) == 0) e = std::max(e, static_cast<int>(CHRTOI(Trim(t.substr(10)), st)));
    if (t.rfind("*RESULTS ", 0) == 0) r = std::max(r, static_cast<int>(CHRTOI(Trim(t.substr(9)), st)));
  }
  // Both counters start from the same number. ContourPlot then adds one for the new element block
  // and ScalarAndGeometry one for its list, so the list ends with the new block.
  elementBlocks = geometryCount = e;
  resultBlocks = r;
  text = std::move(kept);
}

// The highest "*2DPLOTSERIES" and "%SERIES" numbers of TEXT.
void VtfWriter::ScanCurves(const std::string& text) {
  curveBlocks = curveSeries = 0;
  for (const std::string& l : TextLines(text)) {
    int st = 0;
    if (l.rfind("*2DPLOTSERIES ", 0) == 0) {
      const int n = CHRTOI(Trim(l.substr(14)), st);
      // A number that cannot be read is passed over and leaves the highest one so far.
      if (st == 0) curveBlocks = std::max(curveBlocks, n);
    } else if (l.rfind("%SERIES ", 0) == 0) {
      const int n = CHRTOI(Trim(l.substr(8)), st);
      if (st == 0) curveSeries = std::max(curveSeries, n);
    }
  }
}

void VtfWriter::Header(std::string_view MODE, std::string_view PNTKND, std::string_view RUNNAME) {
  // A day of one digit is given its leading zero, so " 3" becomes "03". The change stays in info
  // for later headers.
  if (!info.releaseDate.empty() && info.releaseDate[0] == ' ') info.releaseDate[0] = '0';
  Line("#");
  Line("# Fatigue check results");
  Line("# =====================");
  Line("# Program        : " + Pad(info.programName, 11) + "  " + Pad(info.programDescription, 72));
  Line("# Program id     : " + Pad(info.programVersion, 11));
  Line("# Release date   : " + Pad(info.releaseDate, 11));
  if (Is(MODE, "ContourPlot")) {
    // The run label is set here and used afterwards by Elements and ResultSetName, so the header
    // must be written before the element block.
    def.runLabel = Trim(RUNNAME);
    Line("# Run name       : " + Pad(def.runLabel, 13));
  }
  char date[11], time[8];
  // The texts have fixed lengths and are not taken to end in a NUL, so each use below gives the
  // length.
  DATTXT(std::span<char>(date, 11));
  TIMTXT(std::span<char>(time, 8));
  Line("# Run date       : " + Pad(Trim(std::string_view(date, 11)), 11) + "  " + std::string(time, 8));
  const std::string k = Upper(Trim(PNTKND));
  std::string text;
  if (k == "STRS-PNT") text = "At element stress points";
  else if (k == "SURF-PNT") text = "At element surface points";
  else if (k == "CORN-PNT") text = "At element corner points";
  else if (k == "MID-PLAN") text = "At shell element middle plane points";
  else if (k == "MEMBRANE") text = "At shell element middle plane, membrane stresses";
  else if (k == "HOTSPOTS") text = "At user specified hotspots";
  Line("# Fatigue points : " + text);
  Line("#");
  // The rest describes a long-term result, so the header of another result ends here.
  if (!(info.longTermDefined && def.longTerm)) return;
  // The level was given either as a probability or as a return period, and each way has its own
  // flag for the fit. VtfChooseValues and LongTermSetName choose by the same rule, so the header,
  // values and set name agree.
  const bool weib = def.probabilityInput ? def.probabilityWeibull : def.returnWeibull;
  Line(std::string("# Long term distribution fit : ") + (weib ? "Weibull fit" : "Numerical fit"));
  const std::string c = Trim(def.component);
  std::string comp;
  if (c == "Sp1") comp = "Sp1 - Maximum principal stress";
  else if (c == "Sp2") comp = "Sp2 - Intermediate principal stress";
  else if (c == "Sp3") comp = "Sp3 - Minimum principal stress";
  else if (c == "Seq") comp = "Seq - Equivalent stress";
  else comp = c + (info.globalStresses ? " - global (superelement system)" : " - local (VKB file system)");
  Line("# Stress component           : " + comp);
  Line(std::string("# SCF factors                : ") + (info.scfApplied ? "Applied" : "Not applied"));
  Line(std::string("# Static stresses            : ") + (info.staticIncluded ? "Included" : "Not included"));
  // The exponent is stored with the opposite sign: 8 is printed as a negative number.
  if (def.probabilityInput) Line("# Probability level          : " + Pretty(-def.probabilityExponent, 8, 9));
  else Line("# Return period (years)      : " + Pretty(def.returnPeriod, 8, 9));
  std::string pname, note;
  switch (def.code) {
    case 18:
      pname = "MAX STRESS";
      note = "       (= static + stress ampitude)";
      break;
    case 19:
      pname = "MIN STRESS";
      note = "       (= static - stress ampitude)";
      break;
    case 20: pname = "STRESS AMPLITUDE"; break;
    case 21:
      pname = "STADYN FACTOR";
      note = "       (= Max stress / static. Print limit on 1000)";
      break;
    case 22:
      pname = "RETURN PERIOD";  // the parameter, not a settings key
      note = "  (= in years)";
      break;
    case 23:
      pname = "PROBABILITY LEVEL";
      note = "  (= absolute value)";
      break;
    case 24: pname = "EXCEEDANCE"; break;
    case 4: pname = "WEIBULL SCALE"; break;
    case 5: pname = "WEIBULL SHAPE"; break;
    case 25: pname = "STATIC STRESS"; break;
    case 26: pname = "MAX AMPLITUDE POINT"; break;
    default: break;
  }
  Line("# Parameter printed          : " + pname + note);
  Line("# Wave direction             : " + Trim(def.ltDirection));
  Line("#");
}

// ---- model blocks ----

void VtfWriter::ContourPlot(std::string_view PNTKND, std::string_view SHELLSIDE, std::string_view RUNNAME,
                            int superelement, const VtfNodeList& nodes, const std::vector<VtfElement>& elements,
                            int& STATUS) {
  STATUS = 0;
  // One shell element is enough to make the model a shell model. This must come before Open, which
  // uses the flag to decide on a second surface.
  shells = std::any_of(elements.begin(), elements.end(), [](const VtfElement& e) { return VtfIsShell(e.type); });
  const std::string k = Upper(Trim(PNTKND));
  secondWanted = shells && (k == "STRS-PNT" || k == "SURF-PNT" || k == "CORN-PNT");
  // When one side is asked for by name there is one set of values, whatever the kind of point.
  if (Is(SHELLSIDE, "BOTTOM") || Is(SHELLSIDE, "TOP")) secondWanted = false;
  std::string filsta = def.newFile ? "NEW" : "OLD";
  Open(filsta, "ContourPlot", PNTKND, RUNNAME, STATUS);
  if (filsta == "UNKNOWN") return;
  int st = 0;
  // Nodes are written once, at the start of a file; an appended run refers to those already there
  // by the superelement number.
  if (filsta == "NEW") Nodes(superelement, nodes, st);
  // Counted up before Elements, which puts the number into the block's first line; the result
  // blocks refer to it later.
  ++elementBlocks;
  int est = 0;
  Elements(superelement, elements, est);
  // An element failure outranks a node failure. VtfWriteRun relies on this, as it stops at -1 but
  // goes on after missing nodes.
  STATUS = est != 0 ? est : (st != 0 ? st : STATUS);
}

void VtfWriter::Nodes(int superelement, const VtfNodeList& nodes, int& STATUS) {
  STATUS = 0;
  Line("*NODES " + LeftInt(superelement));
  Line("%WITH_ID");
  int written = 0;
  for (const VtfNode& n : nodes) {
    // A node without coordinates is left out. When none is left the two opening lines are already
    // written, and STATUS 1 tells the caller.
    if (!n.hasCoords) continue;
    Line(VtfInt(n.number, 8) + " " + VtfExp(n.x, 16, 8) + " " + VtfExp(n.y, 16, 8) + " " + VtfExp(n.z, 16, 8));
    ++written;
  }
  if (written == 0) {
    message = "Error in KVVTFP: No nodes found";
    STATUS = 1;
  }
}

void VtfWriter::Elements(int superelement, const std::vector<VtfElement>& elements, int& STATUS) {
  STATUS = 0;
  const std::string label = Trim(def.runLabel);
  // Tested before the block is opened, so a model without elements leaves no element block behind.
  if (elements.empty()) {
    message = "Print of element data to vtf file for run " + label + ": No elements found";
    STATUS = -1;
    return;
  }
  const std::string e = LeftInt(elementBlocks);
  Line("*ELEMENTS " + e);
  Line("%NAME  \"Run " + label + "_" + e + "\"");
  Line("%DESCRIPTION  \"Elements of run " + label + "\"");
  Line("%NODES #" + LeftInt(superelement));
  Line("%WITH_ID");
  // The elements are regrouped by type, with the keyword once before the first of each. Within a
  // type they keep the order of the list, and an element of a type not in kVtfTypes is not
  // written.
  for (int type : kVtfTypes) {
    bool first = true;
    for (const VtfElement& el : elements) {
      if (el.type != type) continue;
      if (first) Line(VtfKeyword(type));
      first = false;
      const int nn = VtfNodeCount(type);
      std::string line = " " + VtfInt(el.number, 8);
      int onLine = 1;
      for (int j = 0; j < nn; ++j) {
        const int model = VtfNodeOrder(type)[static_cast<std::size_t>(j)];
        // The order gives a place in the element's own node list, counted from 1. A place the list
        // does not have is written as node 0, which keeps the number of columns right.
        const int node = model >= 1 && model <= static_cast<int>(el.nodes.size())
                             ? el.nodes[static_cast<std::size_t>(model - 1)]
                             : 0;
        // A line takes 21 numbers, the element's own included, so an element of 20 nodes fills one
        // line exactly.
        if (onLine == 21) {
          Line(line);
          line.clear();
          onLine = 0;
        }
        line += " " + VtfInt(node, 8);
        ++onLine;
      }
      Line(line);
    }
  }
}

// ---- result blocks ----

void VtfWriter::ElementValues(int type, const std::vector<int>& NODEMAP, std::vector<float>& VALUES, float REF,
                              std::string_view PNTKND, std::string_view SHELLSIDE, int& STATUS) {
  // Writes the values of one element, either a single one or one for each node. In the second case
  // the values of the stress points are first placed on the model's nodes, then the middle nodes
  // are filled, and last the nodes are written in the file's order. The first element after
  // newBlock was set also opens the result block.
  STATUS = 0;
  const int nn = VtfNodeCount(type);
  if (nn == 0 || NODEMAP.size() > 10) {
    STATUS = -1;
    return;
  }
  auto real = [&](float v) {
    // Code 26 holds the number of a point, so it is written as a whole number.
    return def.code == 26 ? VtfInt(static_cast<long long>(std::trunc(v)), 4) : VtfExp(v, 12, 4);
  };
  if (def.elementResults) {
    if (newBlock) {
      ++resultBlocks;
      Line("*RESULTS " + LeftInt(resultBlocks));
      Line("%DIMENSION 1");
      Line("%PER_ELEMENT #" + LeftInt(elementBlocks));
      newBlock = false;
    }
    // The place counts from 1, and lower values are taken as 1. A place beyond the values gives 0,
    // so the element still has its line and those after it stay in step.
    const std::size_t at = static_cast<std::size_t>(std::max(valueIndex, 1) - 1);
    float v = at < VALUES.size() ? VALUES[at] : 0.0f;
    if (def.code == 2) {
      v = VtfLife(v, REF, def.lifeLimit);
      // The life replaces the usage in the caller's list as well.
      if (at < VALUES.size()) VALUES[at] = v;
    }
    Line(real(v));
    return;
  }
  if (!def.pointResults) return;
  if (newBlock) {
    ++resultBlocks;
    Line("*RESULTS " + LeftInt(resultBlocks));
    Line("%DIMENSION 1");
    Line("%PER_ELEMENT_NODE #" + LeftInt(elementBlocks));
    if (secondSurface) {
      // The second surface takes the next block number at once, though its lines are held back
      // until the first block is complete. After block 4 the first surface is 5 and the second 6.
      ++resultBlocks;
      secondLines = {"*RESULTS " + LeftInt(resultBlocks), "%DIMENSION 1",
                     "%PER_ELEMENT_NODE #" + LeftInt(elementBlocks)};
    }
    newBlock = false;
  }
  // Indexed by the model's node number, with place 0 unused. A is the first surface and B the
  // second; nodes that get no value stay 0.
  std::array<float, 21> A{}, B{};
  auto put = [&](std::array<float, 21>& s, int node, float v) {
    if (node >= 1 && node <= 20) s[static_cast<std::size_t>(node)] = v;
  };
  auto value = [&](int k) {
    return k >= 1 && k <= static_cast<int>(VALUES.size()) ? VALUES[static_cast<std::size_t>(k - 1)] : 0.0f;
  };
  const int P = static_cast<int>(NODEMAP.size());
  const int NV = static_cast<int>(VALUES.size());
  const std::string kind = Upper(Trim(PNTKND));
  int k = 0;
  if (VtfIsShell(type)) {
    // The points of a shell are listed one side after the other, so half of the node map and half
    // of the values belong to each side.
    const int H = P / 2, HV = NV / 2;
    const bool same = kind == "MID-PLAN" || kind == "MEMBRANE" || Is(SHELLSIDE, "BOTTOM") || Is(SHELLSIDE, "TOP");
    for (int j = 1; j <= H; ++j) {
      // For these types the third place of a side has no value of its own, so k falls behind j.
      // With 10 places and 8 values, places 1, 2, 4 and 5 take values 1 to 4, and places 6, 7, 9
      // and 10 take values 5 to 8 for the other side.
      if ((type == 24 || type == 25) && j == 3) continue;
      ++k;
      put(A, NODEMAP[static_cast<std::size_t>(j - 1)], value(k));
      if (same) put(B, NODEMAP[static_cast<std::size_t>(j - 1)], value(k));
      else put(B, NODEMAP[static_cast<std::size_t>(H + j - 1)], value(HV + k));
    }
  } else if (type == 32 && P == 2) {
    // With two points on a wedge, each value is given to three nodes in a row: a map of 1 and 4
    // fills nodes 1 to 3 and 4 to 6.
    for (int p = 1; p <= P; ++p)
      for (int d = 0; d < 3; ++d) {
        put(A, NODEMAP[static_cast<std::size_t>(p - 1)] + d, value(p));
        put(B, NODEMAP[static_cast<std::size_t>(p - 1)] + d, value(p));
      }
  } else {
    for (int p = 1; p <= P; ++p) {
      // Places 3 and 7 have no value here, so the 8 places use 6 values: place 4 takes value 3 and
      // place 8 takes value 6.
      if ((type == 30 || (type == 32 && P == 8)) && (p == 3 || p == 7)) continue;
      ++k;
      put(A, NODEMAP[static_cast<std::size_t>(p - 1)], value(k));
      put(B, NODEMAP[static_cast<std::size_t>(p - 1)], value(k));
    }
  }
  // The means must be taken before the usage is turned into life. With usage 0.5 and 0 at the ends
  // and a reference of 20, the middle has 0.25 and a life of 80; the mean of the lives 40 and 0
  // would be 20.
  for (const auto& m : MidNodes(type)) {
    A[static_cast<std::size_t>(m[0])] = (A[static_cast<std::size_t>(m[1])] + A[static_cast<std::size_t>(m[2])]) * 0.5f;
    B[static_cast<std::size_t>(m[0])] = (B[static_cast<std::size_t>(m[1])] + B[static_cast<std::size_t>(m[2])]) * 0.5f;
  }
  if (def.code == 2)
    for (int n = 1; n <= nn; ++n) {
      A[static_cast<std::size_t>(n)] = VtfLife(A[static_cast<std::size_t>(n)], REF, def.lifeLimit);
      B[static_cast<std::size_t>(n)] = VtfLife(B[static_cast<std::size_t>(n)], REF, def.lifeLimit);
    }
  // The order turns the model's numbering into the file's, so the values line up with the nodes
  // that Elements wrote.
  for (int j = 0; j < nn; ++j) Line(real(A[static_cast<std::size_t>(VtfNodeOrder(type)[static_cast<std::size_t>(j)])]));
  if (secondSurface)
    for (int j = 0; j < nn; ++j)
      secondLines.push_back(
          RightTrim(real(B[static_cast<std::size_t>(VtfNodeOrder(type)[static_cast<std::size_t>(j)])])));
}

// Gives one point's value for a single wave direction or sea state. False means that the settings
// or the code ask for no such value, and VALUE is then left alone. Places count from 1, and one
// outside a list gives 0.
bool VtfWriter::PartDamage(const VtfPointDamage& pt, float& VALUE) const {
  if (!(def.pointResults && def.partDamage)) return false;
  auto at = [](const std::vector<float>& v, long long i) {
    return i >= 1 && i <= static_cast<long long>(v.size()) ? v[static_cast<std::size_t>(i - 1)] : 0.0f;
  };
  const long long M = static_cast<long long>(pt.damagePerDirection.size());
  float T = 0.0f;
  for (float d : pt.damagePerDirection) T += d;
  // A damage fraction of a point without damage is written as 0.
  auto share = [&](float w, bool fraction) { return fraction ? (T == 0.0f ? 0.0f : w / T) : w; };
  if (def.perDirection) {
    const int i = def.direction;
    switch (def.code) {
      case 11: VALUE = at(pt.damagePerDirection, i); return true;
      case 12: VALUE = share(at(pt.damagePerDirection, i), true); return true;
      case 13: VALUE = at(pt.cyclesPerDirection, i); return true;
      // The transfer function holds the directions of the first frequency, then those of the
      // second, and so on. With 8 directions, frequency 2 and direction 3 are at 1 * 8 + 3 = 11.
      case 17: VALUE = at(pt.principalTf, (def.frequencyIndex - 1) * M + i); return true;
      default: return false;
    }
  }
  if (def.perSeaState) {
    if (def.code != 11 && def.code != 12 && def.code != 13) return false;
    const std::vector<float>& W = def.code == 13 ? pt.partCycles : pt.partDamage;
    const bool fraction = def.code == 12;
    const long long K = static_cast<long long>(W.size());
    // With a shared scatter the list holds the sea states of one direction after another, and the
    // value is the sum over the directions. With 24 entries and 8 directions there are 3 for each,
    // so sea state 2 adds entries 2, 5, 8 and on to 23.
    if (pt.sharedScatter && M > 0) {
      float sum = 0.0f;
      for (long long i = 1; i <= M; ++i) sum += share(at(W, (i - 1) * (K / M) + def.seaState), fraction);
      VALUE = sum;
    } else {
      VALUE = share(at(W, def.seaState), fraction);
    }
    return true;
  }
  return false;
}

// The place counts from 1. Of equal values the first wins, and an empty list gives 1.
int VtfWriter::LargestIndex(const std::vector<float>& values) {
  int best = 1;
  for (std::size_t i = 1; i < values.size(); ++i)
    if (values[i] > values[static_cast<std::size_t>(best - 1)]) best = static_cast<int>(i + 1);
  return best;
}

void VtfChooseValues(VtfWriter& w, const VtfElementData& e, std::vector<float>& VALUES, VtfLongTermValues longTerm,
                     std::string_view PNTKND, std::string_view SHELLSIDE, int& STATUS) {
  STATUS = 0;
  const std::size_t n = e.pointNumbers.size();
  // The caller uses one list for element after element, so its length is set to this element's
  // number of points each time. Sources that are shorter are filled up with 0 by copy.
  if (VALUES.size() != n) VALUES.resize(n, 0.0f);
  auto copy = [&](const std::vector<float>& from) {
    for (std::size_t i = 0; i < n; ++i) VALUES[i] = i < from.size() ? from[i] : 0.0f;
  };
  if (w.def.partDamage) {
    copy(e.partDamage);
  } else {
    // The point with the largest usage stands for the element, also when the value shown is the
    // number of cycles. Branches whose value does not depend on the usage set their own place
    // below.
    w.valueIndex = VtfWriter::LargestIndex(e.usage);
    const int code = w.def.code;
    if (code == 1 || code == 2) {
      copy(e.usage);
    } else if (code == 3) {
      copy(e.cycles);
    } else if (code == 7) {
      copy(e.thickness);
      w.valueIndex = 1;
    } else if (code >= 8 && code <= 10) {
      // The three factors belong to the element as a whole, with codes 8, 9 and 10 at places 0, 1
      // and 2, so its points share the one value.
      for (float& v : VALUES) v = e.kFactors[static_cast<std::size_t>(code - 8)];
      w.valueIndex = 1;
    } else if (code == 4 || code == 5 || (code >= 18 && code <= 26)) {
      if (e.hasLongTerm) {
        copy(e.longTerm);
        // With no points the upper bound is still 1, which keeps the bounds of the clamp in order.
        w.valueIndex = std::clamp(e.longTermIndex, 1, std::max<int>(static_cast<int>(n), 1));
      } else if (longTerm == nullptr) {
        // No stored values and no function to work them out: the element is left with -1 and none
        // of its lines are written.
        STATUS = -1;
        return;
      } else {
        const bool weibull = w.def.probabilityInput ? w.def.probabilityWeibull : w.def.returnWeibull;
        const int err = longTerm(weibull, VALUES, w.valueIndex);
        if (err != 0) {
          STATUS = err;
          return;
        }
      }
      if (code == 26 && n > 0) {
        // For this code the first value is a place in the list of points and is exchanged for that
        // point's own number. A value of 3 with points 11, 12, 13 and 14 gives 13 for the whole
        // element; a place outside the list gives 0.
        const long long at = static_cast<long long>(std::trunc(VALUES[0]));
        const float number = at >= 1 && at <= static_cast<long long>(n)
                                 ? static_cast<float>(e.pointNumbers[static_cast<std::size_t>(at - 1)])
                                 : 0.0f;
        for (float& v : VALUES) v = number;
      }
    }
  }
  w.ElementValues(e.type, e.nodemap, VALUES, e.designLife, PNTKND, SHELLSIDE, STATUS);
}

void VtfWriteRun(VtfWriter& w, const VtfRun& run, int& STATUS) {
  STATUS = 0;
  // Refused before the file is opened, so an existing file is not touched.
  if (Is(run.pointKind, "HOTSPOTS")) {
    w.message = "hotspot fatigue check results are NOT printed to the VTF file since they can not be shown there";
    STATUS = 1;
    return;
  }
  int st = 0;
  w.ContourPlot(run.pointKind, run.shellSide, run.name, run.superelement, run.nodes, run.elements, st);
  // No open file here means that Open failed and has already set the message.
  if (!w.IsOpen()) {
    STATUS = st;
    return;
  }
  if (st == -1) {
    w.Close();
    STATUS = -1;
    return;
  }
  // Kept aside because st is used again for the scalar blocks; missing nodes are reported at the
  // end while the results are still written.
  const int nodesStatus = st;
  w.newBlock = true;
  std::vector<float> values;
  // Repeats the loops of Elements, type by type and then in list order. The viewer can match
  // values to elements by position alone, so a change of order in one place must be made in the
  // other.
  for (int type : kVtfTypes)
    for (std::size_t i = 0; i < run.elements.size() && i < run.data.size(); ++i) {
      if (run.elements[i].type != type) continue;
      int est = 0;
      VtfChooseValues(w, run.data[i], values, run.longTerm, run.pointKind, run.shellSide, est);
    }
  const std::string k = Upper(Trim(run.pointKind));
  const bool midPlane = k == "MID-PLAN" || k == "MEMBRANE";
  const bool oneSide = Is(run.shellSide, "BOTTOM") || Is(run.shellSide, "TOP");
  w.ScalarAndGeometry(Is(run.shellSide, "TOP") ? 3 : 2, run.pointKind, run.shellSide, run.superelement,
                      run.localStresses, st);
  // Shells with values on both sides get a second set. The first call then leaves the geometry
  // block to this one, so that the block stays last in the file.
  if (w.def.pointResults && w.shells && !midPlane && !oneSide)
    w.ScalarAndGeometry(3, run.pointKind, run.shellSide, run.superelement, run.localStresses, st);
  // Held text is written and the side file renamed here, so the write status is final after this
  // call and not before.
  w.Close();
  if (w.WriteStatus() != 0) {
    w.message = "Error return when writing file " + w.FullName() + ": " + std::string(IoStatusMessage(w.WriteStatus()));
    STATUS = w.WriteStatus();
    return;
  }
  STATUS = nodesStatus;
}

// ---- scalar and geometry blocks ----

namespace {

// The surface part of a result set's name on a shell model; WRITE false for
// a surface that has no set.
std::string SurfaceName(bool shells, int SURFACE, const std::string& kind, bool& write) {
  // A model without shells has one set and no surface part in its name, whatever the surface.
  if (!shells) return {};
  if (SURFACE == 2) return kind == "MID-PLAN" ? "MidPln" : kind == "MEMBRANE" ? "MidPlnMbr" : "ShlBot";
  if (SURFACE == 3) return "ShlTop";
  write = false;
  return {};
}

// The label of a long-term parameter code.
std::string LongTermLabel(int code) {
  switch (code) {
    case 18: return "MaxStress";
    case 19: return "MinStress";
    case 20: return "StrAmplitude";
    case 21: return "StaDynFactor";
    case 22: return "ReturnPeriod(year)";
    case 23: return "ProbLevelExp";
    case 24: return "Exceedance";
    case 25: return "StaticStress";
    case 26: return "MaxAmplitudePoint";
    case 4: return "WeibScale";
    case 5: return "WeibShape";
    default: return {};
  }
}

// The name of a long-term parameter's set: COMP the component and system,
// SURFACE the surface part.
std::string LongTermSetName(const VtfDefinition& def, bool shells, const std::string& comp,
                            const std::string& surface) {
  std::string level;
  // The static stress does not depend on the probability or return period, so its name has no
  // level.
  if (def.code != 25) {
    const bool weib = def.probabilityInput ? def.probabilityWeibull : def.returnWeibull;
    level = def.probabilityInput ? " PrbLev=" + Pretty(-def.probabilityExponent, 0, 5)
                                 : " RtnPrd=" + Pretty(def.returnPeriod, 0, 5);
    level += weib ? " WeibFit" : " NumeFit";
  }
  std::string suffix;
  if (def.pointResults && shells) suffix = " " + surface;
  const std::string head =
      (def.pointResults && !shells && def.code == 5) ? "\"WeibShape-" : "\"LtrPar: " + LongTermLabel(def.code) + "-";
  // The quotation marks are part of the name. For code 25 with component "Sp1/Glb" and direction
  // "0" on the lower shell side, it reads "LtrPar: StaticStress-Sp1/Glb WavDir=0 ShlBot" in
  // quotation marks.
  return head + comp.substr(0, comp.find_last_not_of(' ') + 1) + level + " WavDir=" + Trim(def.ltDirection) + suffix +
         "\"";
}

// The name of an element results' set; RUNBLOCK the run and block part.
std::string ElementSetName(int code, const std::string& runBlock) {
  std::string t;
  switch (code) {
    case 1: t = "AccuDam: MaxUsgFact Run "; break;
    case 2: t = "AccuDam: FatLife Run  "; break;
    case 3: t = "AccuDam: StrCycle Run "; break;
    case 7: t = "AccuDam: ThickCorr Run "; break;
    case 8: t = "AccuDam: Axial K-factor Run "; break;
    case 9: t = "AccuDam: Bending K-factor Run "; break;
    case 10: t = "AccuDam: Shear K-factor Run "; break;
    default: t = "AccuDam: Run "; break;
  }
  // Only the opening quotation mark is added here; the run and block part brings the closing one.
  return "\"" + t + runBlock;
}

// The label and the direction or sea-state part of a point results' set;
// SURF the surface part, cleared for a value that has none.
void PointLabel(const VtfDefinition& def, bool shells, std::string& label, std::string& part, std::string& surf) {
  const std::string dirNumber = LeftInt(def.direction);
  const std::string angle = Pretty(def.directionAngle, 3, 12);
  const std::string sea = "SeaSta " + LeftInt(def.seaState);
  // With a surface part in the name the direction is shown by its angle, otherwise by its number.
  // This is settled before the switch, where code 7 clears the surface part.
  const std::string dirText = surf.empty() ? dirNumber : angle;
  switch (def.code) {
    case 1: label = "UsgFact"; break;
    case 2: label = "FatLife"; break;
    case 3: label = "StrCycle"; break;
    case 6: label = shells ? "WeibN" : "WeibullN"; break;
    case 7:
      label = "ThicknCorr";
      surf.clear();
      break;
    case 11:
      label = "UsgFact";
      part = def.perDirection ? "WavDir " + dirText : sea;
      break;
    case 12:
      label = "DamFrac";
      part = def.perDirection ? "WavDir " + dirText : sea;
      break;
    case 13:
      label = "StrCycle";
      part = def.perDirection ? "WavDir " + angle : sea;
      break;
    case 14:
      label = "Prob";
      part = def.perDirection ? "WavDir " + dirText : sea;
      break;
    case 15:
      label = "UpcrPeriod";
      part = sea;
      break;
    case 16:
      label = "WavHeight";
      part = sea;
      break;
    case 17:
      label = "PrncpStr";
      part = "WavDir " + angle + " Freq " + Pretty(def.frequency, 5, 12);
      break;
    default: label = "Value"; break;
  }
}

// The name of a point results' set.
std::string PointSetName(const VtfDefinition& def, bool shells, const std::string& surface,
                         const std::string& runBlock) {
  // An accumulated result goes before a part damage when both are set. A usage factor on the lower
  // shell side of run R1 in element block 2 becomes "AccuDam: UsgFact ShlBot Run R1_2".
  const std::string prefixText = std::string("\"") + (def.accumulated  ? "AccuDam: "
                                                      : def.partDamage ? "PartDam: "
                                                                       : "");
  std::string label, part, surf = surface;
  PointLabel(def, shells, label, part, surf);
  std::string n = prefixText + label;
  if (!surf.empty()) n += " " + surf;
  if (!part.empty()) n += " " + part;
  return n + " Run " + runBlock;
}

}  // namespace

std::string VtfWriter::ResultSetName(int SURFACE, std::string_view PNTKND, bool LOCAL, bool& write) const {
  write = true;
  const std::string kind = Upper(Trim(PNTKND));
  const std::string comp = Pad(Trim(def.component), 3) + (LOCAL ? "/Loc" : "/Glb");
  const std::string runBlock = Trim(def.runLabel) + "_" + LeftInt(elementBlocks) + "\"";
  const std::string surface = SurfaceName(shells, SURFACE, kind, write);
  // The long-term name is tested first because a long-term result can be an element or a point
  // result as well.
  if (def.longTerm) return LongTermSetName(def, shells, comp, surface);
  if (def.elementResults) return ElementSetName(def.code, runBlock);
  return PointSetName(def, shells, surface, runBlock);
}

void VtfWriter::ScalarAndGeometry(int SURFACE, std::string_view PNTKND, std::string_view SHELLSIDE, int superelement,
                                  bool LOCAL, int& STATUS) {
  STATUS = 0;
  const std::string kind = Upper(Trim(PNTKND));
  const bool midPlane = kind == "MID-PLAN" || kind == "MEMBRANE";
  const bool oneSide = Is(SHELLSIDE, "BOTTOM") || Is(SHELLSIDE, "TOP");
  if (def.elementResults || def.pointResults) {
    bool write = true;
    std::string setName = ResultSetName(SURFACE, PNTKND, LOCAL, write);
    if (setName.size() > 120) setName.resize(120);
    std::string desc;
    if (def.elementResults)
      desc =
          def.longTerm ? "Long Term Response. Element Fatigue Results" : "Element Fatigue Results. Accumulated Damage";
    else if (def.longTerm) desc = "Long Term Response. Element Fatigue Point Results.";
    else if (def.accumulated) desc = "Element Fatigue Point Results. Accumulated Damage";
    else if (def.perDirection) desc = "Element Fatigue Point Results. Part Damage Wave Direction";
    else desc = "Element Fatigue Point Results. Part Damage Sea State";
    int block = resultBlocks;
    // The second surface already holds the latest number, so the first one is the number before
    // it: with resultBlocks at 6, surface 2 names block 5 and surface 3 names block 6.
    if (def.pointResults && SURFACE == 2 && secondSurface) block -= 1;
    if (def.pointResults && SURFACE == 3 && !oneSide) {
      // The block of the second surface goes to the file here, just before the scalar block that
      // refers to it.
      for (const std::string& s : secondLines) Line(s);
      secondLines.clear();
    }
    if (write) {
      Line("*GLVIEWSCALAR " + LeftInt(block));
      Line("%NAME " + setName);
      Line("%DESCRIPTION \"" + desc + "\"");
      Line("%STEP 1");
      Line(VtfInt(block, 6));
    }
  }
  // The call for surface 3 follows and writes the geometry. Returning before geometryCount is
  // raised keeps the element block from being counted twice.
  if (shells && SURFACE == 2 && def.pointResults && !midPlane && !oneSide) return;
  const int n = geometryCount;
  geometryCount = n + 1;
  // The number of lines of the block, by the rule GeometryEnd uses: n is the count before this
  // block, so 11 earlier blocks give a list of 12 numbers on 2 lines and 6 lines in all.
  geometryLines = n / 10 + 5;
  Line("*GLVIEWGEOMETRY 1");
  Line("%NAME \"Superelement " + LeftInt(superelement) + "\"");
  Line("%DESCRIPTION \"Fatigue check model\"");
  Line("%ELEMENTS");
  std::string line;
  for (int i = 1; i <= n + 1; ++i) {
    // The last number has no comma after it, and GeometryEnd reads it as the length of the list.
    line += VtfInt(i, 5) + (i == n + 1 ? " " : ",");
    if (i % 10 == 0 || i == n + 1) {
      Line(line);
      line.clear();
    }
  }
}

}  // namespace korvel
