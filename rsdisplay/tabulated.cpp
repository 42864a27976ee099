// Short-term responses and response spectra: tabulated functions of the
// environment library, at most 7 curves a graph.
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "envfat/funtab.h"
#include "envfat/names.h"
#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "foundation/text/padded.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "rsdisplay/graphdisplay.h"
#include "rsdisplay/rsdisplay.h"
#include "drawing/graph.h"

namespace korvel {
namespace {

constexpr int kMaxCurves = 7, kMaxPoints = 201;

// "<TEXT> $$$$$$" with NUMBER in the field, then the further texts.
void Said(std::string_view text, int number, std::initializer_list<std::string_view> more, int severity) {
  MSGPUT(text);
  MSGINT(number);
  for (const std::string_view m : more) MSGADD(1, m);
  MSGUSE(severity);
}

bool Differ(float a, float b) {
  if (std::fabs(a) > 1e-9f && std::fabs(b) > 1e-9f) return std::fabs(a / b - 1.0f) > 1e-6f;
  return std::fabs(a - b) > 1e-6f;
}

}  // namespace

void DISSTR(const std::vector<std::string>& bodies, const std::vector<int>& numbers, int& status) {
  status = 0;
  int left = 0, made = 0;
  std::string xTitle, yTitle;
  rsdisplay::ForEachBody(bodies, [&](const std::string& prefix) {
    for (const int number : numbers) {
      Chars<8> name;
      int st = 0;
      RGENAM(6, number, name.span(), st);
      std::array<float, kMaxPoints> x{}, y{};
      int n = 0;
      ZUGFUA(name.view(), n, x, y, st);
      if (st != 0) {
        Said("Short term response $$$$$$ does not exist", number, {}, 1);
        ++left;
        continue;
      }
      if (n < 1) {
        Said("Short term response $$$$$$", number, {"has not been calculated."}, 1);
        ++left;
        continue;
      }
      Chars<16> type;
      Chars<138> text;
      std::array<int32_t, 2> scl{};
      std::array<float, 1> par{};
      int npar = 1;
      ZUAFUN("GET", name.view(), type.span(), text.span(), scl, npar, par, st);
      const std::string label =
          prefix + std::to_string(number) + ":  " + std::string(PaddedTrim(text.view().substr(0, 46)));
      int32_t idx = 0, idy = 0, icur = 0, s = 0;
      if (made < kMaxCurves) {
        SKPDAT(idx, n, x, s);
        if (s == 0) SKPDAT(idy, n, y, s);
        if (s == 0) SKNCUR(idx, idy, 0, 0, label.substr(0, std::min<std::size_t>(label.size(), 60)), icur, s);
        if (s == 0 && icur < 0) s = 1;
        if (s == 0) SKOCUR("ADD", icur, "Points", s);
      }
      if (made >= kMaxCurves || s != 0) {
        Said("Too many curves. Display of short term response $$$$$$", number, {"ignored"}, 1);
        ++left;
        continue;
      }
      ++made;
      xTitle = PaddedTrim(text.view().substr(46, 46));
      yTitle = PaddedTrim(text.view().substr(92, 46));
    }
  });
  if (made == 0) {
    MsgSay({"No short term response is displayed"}, 2);
    status = -1;
    return;
  }
  Chars<60> x(xTitle), y(yTitle), line5("Short Term Response"), blank;
  SKOATI("PUT", "X", x.span());
  SKOATI("PUT", "Y", y.span());
  SKOTIT("PUT", 5, line5.span());
  SKOTIT("PUT", 6, blank.span());
  int32_t st = 0;
  SKDGRA(st);
  status = st != 0 ? -1 : left;
}

void DISRSP(bool cospectrum, const std::vector<std::string>& bodies, const std::vector<int>& numbers, int& status) {
  status = 0;
  int32_t axis = 1;
  settings::kAbscissaAxis.get(axis);
  if (axis == 4) {
    // A refusal: the display fails (a negative status), so that a command
    // file stops here and PLOT keeps the previous display.
    MsgSay({"Display of response-spectra is not available", "versus frequency of encounter"}, 1);
    status = -1;
    return;
  }
  const std::string_view co = cospectrum ? "Co " : "";
  const int count = cospectrum ? 6 : 8;
  constexpr std::array<std::string_view, 7> kAuto{"m0", "m1", "m2", "m4", "Hs", "Tz", "Depth"};
  constexpr std::array<std::string_view, 5> kCross{"m0", "CorrCoef", "m01", "m02", "Depth"};
  int left = 0, made = 0;
  std::vector<float> reference;
  std::vector<bool> identical;
  std::string xTitle, yTitle;
  rsdisplay::ForEachBody(bodies, [&](const std::string& prefix) {
    for (const int number : numbers) {
      Chars<8> name;
      int st = 0;
      RGENAM(cospectrum ? 4 : 5, number, name.span(), st);
      std::array<float, kMaxPoints> x{}, y{};
      int n = 0;
      ZUGFUA(name.view(), n, x, y, st);
      const std::string what = "Response " + std::string(co) + "spectrum $$$$$$$$";
      if (st != 0) {
        Said("Response " + std::string(co) + "spectrum $$$$$$$$ does not exist", number, {}, 1);
        ++left;
        continue;
      }
      if (n < 1) {
        Said(what, number, {"has not been calculated."}, 1);
        ++left;
        continue;
      }
      Chars<16> type;
      Chars<216> text;
      std::array<int32_t, 2> scl{};
      std::array<float, 10> par{};
      int npar = 10;
      ZUAFUN("GET", name.view(), type.span(), text.span(), scl, npar, par, st);
      if (type.trimmed() == "RES-SPC-QUADR") {
        Said("Response spectrum $$$$$$$$", number, {type.trimmed(), "is of type and will not be displayed"}, 1);
        ++left;
        continue;
      }
      // The water depth (parameter 9) is shown as the last counted one.
      par[static_cast<std::size_t>(count - 1)] = par[8];
      if (made >= kMaxCurves) {
        Said("Too many curves. Display of response " + std::string(cospectrum ? "co " : "") + "spectrum $$$$$$$$",
             number, {"ignored"}, 1);
        ++left;
        continue;
      }
      std::vector<float> xs(x.begin(), x.begin() + n), ys(y.begin(), y.begin() + n);
      rsdisplay::ToAbscissae(axis, par[8], xs, {&ys});
      const std::string label =
          prefix + std::to_string(number) + ":  " + std::string(PaddedTrim(text.view().substr(0, 72)));
      int32_t idx = 0, idy = 0, icur = 0, s = 0;
      SKPDAT(idx, n, xs, s);
      if (s == 0) SKPDAT(idy, n, ys, s);
      if (s == 0) SKNCUR(idx, idy, 0, 0, label.substr(0, std::min<std::size_t>(label.size(), 60)), icur, s);
      if (s == 0 && icur < 0) s = 1;
      if (s == 0) SKOCUR("ADD", icur, "Points", s);
      if (s != 0) {
        Said("Too many curves. Display of response " + std::string(cospectrum ? "co " : "") + "spectrum $$$$$$$$",
             number, {"ignored"}, 1);
        ++left;
        continue;
      }
      if (made == 0) {
        reference.assign(par.begin(), par.begin() + count);
        identical.assign(static_cast<std::size_t>(count), true);
      } else {
        for (int k = 0; k < count; ++k)
          if (Differ(reference[static_cast<std::size_t>(k)], par[static_cast<std::size_t>(k)]))
            identical[static_cast<std::size_t>(k)] = false;
      }
      ++made;
      xTitle = PaddedTrim(text.view().substr(72, 72));
      yTitle = PaddedTrim(text.view().substr(144, 72));
    }
  });
  if (made == 0) {
    MsgSay({cospectrum ? "No Response Co spectrum is displayed" : "No Response spectrum is displayed"}, 2);
    status = -1;
    return;
  }
  // The parameter box: the parameters every curve shares.
  std::vector<std::string> rows{made == 1 ? "Parameter values" : "Identical parameters"};
  for (int k = 1; k < count; ++k) {
    if (!identical[static_cast<std::size_t>(k)]) continue;
    Chars<12> value;
    int lout = 0;
    RTOCHR(reference[static_cast<std::size_t>(k)], "R", "P", 5, value.span(), 12, lout);
    const std::string_view pname =
        cospectrum ? kCross[static_cast<std::size_t>(k - 1)] : kAuto[static_cast<std::size_t>(k - 1)];
    rows.push_back(std::string(Chars<8>(pname).view()) + std::string(value.view()));
  }
  if (rows.size() > 1) {
    std::vector<Chars<20>> areas(rows.begin(), rows.end());
    std::vector<std::span<char>> spans;
    for (Chars<20>& a : areas) spans.push_back(a.span());
    int32_t nrows = static_cast<int32_t>(spans.size());
    SKOPTX("PUT", nrows, spans);
  }
  const std::string x = rsdisplay::AbscissaTitle(axis, xTitle);
  Chars<60> xt(x), yt(yTitle), line5(cospectrum ? "Response Co Spectrum" : "Response Spectrum"), blank;
  SKOATI("PUT", "X", xt.span());
  SKOATI("PUT", "Y", yt.span());
  SKOTIT("PUT", 5, line5.span());
  SKOTIT("PUT", 6, blank.span());
  int32_t st = 0;
  SKDGRA(st);
  status = st != 0 ? -1 : left;
}

}  // namespace korvel
