// Banner page: layout in a page buffer, large letters, output to a unit or
// to the interface's banner sink.
#include "foundation/utility/banner.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/text/chars.h"
#include "foundation/utility/banner_glyphs.h"
#include "foundation/utility/run.h"
#include "foundation/utility/dates.h"
#include "foundation/utility/install.h"
#include "foundation/utility/units.h"

namespace korvel {

namespace {

void StandardOutputBannerLine(int kind, std::string_view text) {
  if (kind != 0) return;
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.remove_suffix(1);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
}

BannerLineHook& BannerLine() {
  static BannerLineHook hook = StandardOutputBannerLine;
  return hook;
}

}  // namespace

void SetBannerLineHook(BannerLineHook hook) { BannerLine() = hook != nullptr ? hook : StandardOutputBannerLine; }
namespace {

constexpr int kPageLines = 70;
constexpr int kPageColumns = 131;

// Identification of the run's user, computer and date.
struct Identity {
  std::string user;
  std::string account;
  std::string date_time;
  std::string computer;
  std::string system;
  std::string installation;
  std::int32_t host_number = 0;
  bool upper_case = false;
  std::vector<std::string> local_addresses;
};

Identity CurrentIdentity() {
  Identity id;
  Chars<20> user;
  Chars<20> account;
  USRACC(user, account);
  id.user = user.str();
  id.account = account.str();
  Chars<11> date;
  Chars<8> time;
  DATTXT(date);
  TIMTXT(time);
  id.date_time = date.str() + " " + time.str();
  Chars<50> installation;
  Chars<80> processor;
  Chars<80> system;
  GETINS(installation, processor, system, id.host_number, id.upper_case);
  id.installation = installation.str();
  id.computer = processor.str();
  id.system = system.str();
  // The installation's address lines: at most 5 words of 50 characters.
  constexpr std::size_t kWordLength = 50;
  std::string words(kWordLength * 5, ' ');
  std::int32_t count = 0;
  INSGET("GET", "LOCAL-ADDRESSES", words, kWordLength, 5, count);
  for (std::int32_t i = 0; i < count; ++i)
    id.local_addresses.emplace_back(
        PaddedTrim(std::string_view(words).substr(static_cast<std::size_t>(i) * kWordLength, kWordLength)));
  return id;
}

class Page {
 public:
  Page() { lines_.fill(Chars<kPageColumns>()); }

  // Writes TEXT into line LINE from column COLUMN (1-based), cut at the page
  // edge; text left of column 1 is dropped.
  void Put(int line, int column, std::string_view text) {
    if (line < 1 || line > kPageLines) return;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const int c = column + static_cast<int>(i);
      if (c < 1 || c > kPageColumns) continue;
      lines_[static_cast<std::size_t>(line - 1)][static_cast<std::size_t>(c - 1)] = text[i];
    }
    last_ = std::max(last_, line);
  }

  // TEXT centred on column CENTRE.
  void Centre(int line, int centre, std::string_view text) {
    const std::string_view t = PaddedTrim(text);
    Put(line, centre - static_cast<int>(t.size()) / 2, t);
  }

  void Row(int line, int left, int right, char c) {
    if (right >= left) Put(line, left, std::string(static_cast<std::size_t>(right - left + 1), c));
  }

  std::string_view Line(int line) const { return lines_[static_cast<std::size_t>(line - 1)].view(); }
  int last() const { return last_; }

 private:
  std::array<Chars<kPageColumns>, kPageLines> lines_;
  int last_ = 0;
};

struct Layout {
  bool long_layout = false;
  bool small = false;
  bool wide = false;  // new page and wider spacing
};

bool ChooseLayout(std::string_view heading, Layout& layout) {
  const std::string_view h = PaddedTrim(heading);
  if (h == "NONE") return false;
  if (h == "SHORT") layout = {false, false, false};
  else if (h == "SHORT/SMALL") layout = {false, true, false};
  else if (h == "NARROW") layout = {false, false, true};
  else if (h == "NARROW/SMALL") layout = {false, true, true};
  else if (h == "LONG" || h == "WIDE") layout = {true, false, true};
  else if (RUNMOD()) layout = {true, false, true};
  else layout = {false, false, false};
  return true;
}

std::string_view Part(std::string_view text, std::size_t from, std::size_t to) {
  if (text.size() <= from) return {};
  return PaddedTrim(text.substr(from, to - from));
}

std::string Cut(std::string_view text, std::size_t n) {
  return std::string(PaddedTrim(text.substr(0, std::min(n, text.size()))));
}

// Narrow logo with every column doubled, for the long layout.
std::string WideRow(std::string_view row) {
  std::string wide;
  for (char c : row) wide.append(2, c);
  return wide;
}

// Box top and bottom lines and the program-name block of the short layout;
// returns the box's bottom line.
int ShortHead(Page& page, const Layout& layout, std::string_view name, std::string_view description) {
  constexpr int kCentre = 40;
  int top = 0;
  int name_line = 0;
  if (layout.small) {
    page.Put(layout.wide ? 6 : 5, 33, "V  A  N  T  O");
    top = 3;
    name_line = layout.wide ? 9 : 7;
  } else {
    for (std::size_t r = 0; r < banner::kNarrowLogo.size(); ++r)
      page.Put(4 + static_cast<int>(r), 7, banner::kNarrowLogo[r]);
    top = layout.wide ? 20 : 16;
    name_line = layout.wide ? 22 : 18;
  }
  const std::string_view trimmed_name = PaddedTrim(name);
  std::string spaced;
  for (char c : trimmed_name) {
    spaced += c;
    spaced += ' ';
  }
  page.Centre(name_line, kCentre, spaced);
  const int description_line = name_line + (layout.small && layout.wide ? 3 : 2);
  const std::string_view first = Part(description, 0, 80);
  page.Centre(description_line, kCentre, first);

  const int n = static_cast<int>(trimmed_name.size());
  const int right = std::min(std::max(n + 44, static_cast<int>(first.size()) / 2 + 45), 79);
  const int left = std::max(std::min(35 - n, 2 * kCentre - right), 1);
  const int bottom = description_line + 2;
  page.Row(top, left, right, '*');
  page.Row(bottom, left, right, '*');
  for (int line = top + 1; line < bottom; ++line) {
    page.Put(line, left, "*");
    page.Put(line, right, "*");
  }
  return bottom;
}

// The long layout's logo, large name and double box (rows 20 to 37, sides
// down to row 38).
void LongHead(Page& page, std::string_view name, std::string_view description) {
  constexpr int kCentre = 65;
  for (std::size_t r = 0; r < banner::kNarrowLogo.size(); ++r) {
    const std::string row = WideRow(banner::kNarrowLogo[r]);
    page.Put(3 + static_cast<int>(r), 8, row);
  }
  std::array<char, 7 * kPageColumns> big{};
  int width = 0;
  BIGLET(name, '*', big, kPageColumns, width);
  const int shift = kCentre - width / 2 - 1;
  for (int r = 0; r < 7; ++r) {
    const std::string_view row(big.data() + r * kPageColumns, static_cast<std::size_t>(width));
    page.Put(24 + r, 1 + shift, row);
  }
  const std::string_view first = Part(description, 0, 80);
  page.Centre(33, kCentre, first);

  const int half = std::max(width, static_cast<int>(first.size())) / 2;
  const int left = std::max(kCentre - half - 8, 1);
  const int right = std::min(2 * kCentre - left, kPageColumns);
  page.Row(20, left, right, '*');
  page.Row(21, left, right, '*');
  page.Row(36, left, right, '*');
  page.Row(37, left, right, '*');
  for (int line = 21; line <= 38; ++line) {
    page.Put(line, left, "**");
    page.Put(line, right - 1, "**");
  }
}

void SendPage(int unit, const Page& page, const Layout& layout, bool upper_case) {
  const int width = layout.long_layout ? kPageColumns : 79;
  int in = 0;
  int out = 0;
  IOUNIT(2, in, out);
  const int last = std::min(page.last() + 2, kPageLines);
  std::vector<std::string> lines;
  for (int k = 1; k <= last; ++k) {
    std::string line(PaddedTrim(page.Line(k)));
    if (upper_case)
      for (char& c : line) CHARUP(c, c);
    if (line.empty()) line = " ";
    if (static_cast<int>(line.size()) > width) line.resize(static_cast<std::size_t>(width));
    if (unit == out) BannerLine()(0, line);
    else lines.push_back(std::move(line));
  }
  if (unit == out) {
    BannerLine()(1, " ");
  } else {
    // The page is whole before it goes to a file: one write.
    UnitWriteLines(unit, lines);
  }
}

}  // namespace

void CHARUP(char& OUT, char IN) { OUT = (IN >= 'a' && IN <= 'z') ? static_cast<char>(IN - 'a' + 'A') : IN; }

void BIGLET(std::string_view TEXT, char FILL, std::span<char> LINES, int LENGTH, int& WIDTH) {
  std::fill(LINES.begin(), LINES.end(), ' ');
  WIDTH = 0;
  if (LENGTH <= 0) return;
  const std::size_t rows = std::min<std::size_t>(7, LINES.size() / static_cast<std::size_t>(LENGTH));
  const std::string_view text = PaddedTrim(TEXT);
  int next = 1;  // column of the next glyph
  for (char raw : text) {
    char c = raw;
    CHARUP(c, raw);
    const auto glyph = std::find_if(banner::kGlyphs.begin(), banner::kGlyphs.end(),
                                    [c](const banner::Glyph& g) { return g.character == c; });
    if (glyph == banner::kGlyphs.end()) continue;
    const int width = static_cast<int>(glyph->rows[0].size());
    if (next + width - 1 > LENGTH) break;
    for (std::size_t r = 0; r < rows; ++r) {
      const std::string_view row = glyph->rows[r];
      for (int i = 0; i < width; ++i)
        if (row[static_cast<std::size_t>(i)] == '#')
          LINES[r * static_cast<std::size_t>(LENGTH) + static_cast<std::size_t>(next - 1 + i)] = FILL;
    }
    WIDTH = next + width - 1;
    next = WIDTH + 3;
  }
}

void BANPAG(int UNIT, std::string_view NAME, std::string_view DESCRIPTION, std::string_view VERSION,
            std::string_view UPDATE, std::string_view NOTES, std::string_view DATE, std::string_view HEADING) {
  Layout layout;
  if (!ChooseLayout(HEADING, layout)) return;
  const Identity id = CurrentIdentity();
  Page page;
  if (layout.wide) page.Put(1, 1, "1");

  const int centre = layout.long_layout ? 65 : 40;
  const bool short_wide = !layout.long_layout && layout.wide;
  int line = 0;  // the line two below the box
  if (layout.long_layout) {
    LongHead(page, NAME, DESCRIPTION);
    line = 40;
  } else {
    const int bottom = ShortHead(page, layout, NAME, DESCRIPTION);
    line = bottom + (layout.wide ? 4 : 2);
  }

  const std::string_view description = PaddedTrim(DESCRIPTION);
  int marketing = line;
  if (description.size() > 80) {
    page.Centre(line, centre, Part(DESCRIPTION, 80, 160));
    marketing = line + (short_wide ? 3 : 2);
  }
  page.Put(marketing, centre - 18, "Marketing and Support by YTX Software");

  const int block = marketing + (layout.wide ? 4 : 2);
  const int left = layout.long_layout ? 16 : 3;
  const int right = layout.long_layout ? 80 : 43;
  page.Put(block, left, "Program id   : " + std::string(PaddedTrim(VERSION)));
  page.Put(block + 1, left, "Release date : " + std::string(PaddedTrim(DATE)));
  page.Put(block + 2, left, "Access time  : " + id.date_time);
  if (!id.user.empty()) page.Put(block + 3, left, "User id      : " + id.user);
  if (!id.account.empty()) page.Put(block + 4, left, "Account      : " + id.account);
  page.Put(block, right, "Computer         : " + Cut(id.computer, 25));
  page.Put(block + 1, right, "Impl. update     : " + Cut(UPDATE, 25));
  page.Put(block + 2, right, "Operating system : " + Cut(id.system, 25));
  page.Put(block + 3, right, "CPU id           : " + std::to_string(id.host_number).substr(0, 25));
  page.Put(block + 4, right, "Installation     : " + Cut(id.installation, 25));
  int last = block + 4;

  const std::string_view notes = PaddedTrim(NOTES);
  if (!notes.empty()) {
    const int heading = block + (layout.wide ? 7 : 6);
    page.Put(heading, left, "Special notes for this program version :");
    last = heading;
    for (std::size_t at = 0; at < notes.size(); at += 50) page.Put(++last, left + 3, notes.substr(at, 50));
  }

  int notice = last + (layout.wide ? 3 : 2);
  if (description.size() > 160) page.Put(notice, left, Part(DESCRIPTION, 160, 255));
  else page.Put(notice, left, "Copyright (C) YTX Software. All rights reserved.");
  for (const std::string& address : id.local_addresses) page.Put(++notice, left + 3, address);

  SendPage(UNIT, page, layout, id.upper_case);
}

}  // namespace korvel
