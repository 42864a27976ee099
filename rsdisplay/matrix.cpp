// Elements of the 6 by 6 body matrices against frequency.
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "foundation/text/padded.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "respstat/dirs.h"
#include "respstat/matrices.h"
#include "respstat/startup.h"
#include "rsdisplay/graphdisplay.h"
#include "rsdisplay/rsdisplay.h"
#include "drawing/graph.h"

namespace korvel {
namespace {

// Plots chosen elements of a 6 by 6 matrix as curves over frequency, one curve per body selection
// and element. Each selection is resolved to a key, its header gives the titles and the water
// depth, and each element is collected by fetching the whole matrix at one frequency after
// another. The first value and the constant flag are shared over all selections and elements and
// decide at the end whether the Y axis needs limits of its own. The titles come from the last
// header read.
constexpr int kMaxFreq = 201;

std::string Element(int row, int col) { return "(" + std::to_string(row) + "," + std::to_string(col) + ")"; }

}  // namespace

void DISMAT(const std::vector<std::string>& bodies, std::string_view kind, const std::vector<int>& elements,
            int& status) {
  status = 0;
  int32_t axis = 1;
  settings::kAbscissaAxis.get(axis);
  // One empty selection means the current data set: body lookup is skipped and pair stays blank.
  const std::vector<std::string> selections = bodies.empty() ? std::vector<std::string>{""} : bodies;
  rsdisplay::Curves curves;
  bool haveFirst = false, constant = true;
  float first = 0.0f;
  std::string title, yTitle;
  for (const std::string& selection : selections) {
    Chars<8> pair, body1, body2;
    std::string label;
    if (!selection.empty()) {
      int st = 0;
      Chars<17> sel(selection);
      LSTBOD(sel.view(), pair.span(), body1.span(), body2.span(), st);
      if (st != 0) {
        MsgSay({"Cannot identify body selection:", selection}, 1);
        continue;
      }
      label = body1.str();
      // A second body makes the selection a pair, labelled with both names; GETBDS is called only
      // for a single body.
      if (!body2.trimmed().empty()) {
        label += " - " + body2.str();
      } else {
        GETBDS(body1.view(), st);
        if (st != 0) {
          MsgSay({"Cannot find a body named:", body1.trimmed()}, 1);
          continue;
        }
      }
    }
    const std::string forLabel = pair.trimmed().empty() ? std::string() : " for " + label;
    Chars<144> text;
    std::array<float, 8> par{};
    int npar = 8, st = 0;
    ACCMAC("GET", pair.trimmed(), kind, text.span(), 72, npar, par, st);
    if (st != 0) {
      MsgSay({"Cannot access matrix data" + forLabel}, 1);
      continue;
    }
    // The text holds two fields of 72 characters, the description first and the Y axis title
    // second.
    Chars<72> description(text.view().substr(0, 72));
    STRMOD(description.span(), "Upper");
    STRMOD(description.span(), "Initial");
    title = std::string(description.trimmed().substr(0, std::min<std::size_t>(description.trimmed().size(), 60)));
    yTitle = PaddedTrim(text.view().substr(72, 72));
    std::array<float, kMaxFreq> freqs{};
    int nfrq = kMaxFreq;
    CHKMAT(pair.trimmed(), kind, nfrq, freqs, st);
    if (st != 0) {
      MsgSay({"Cannot find frequency data" + forLabel}, 1);
      continue;
    }
    const auto elementMessage = [&](int row, int col) {
      MsgLine({"Cannot display", description.trimmed(), Element(row, col) + forLabel});
    };
    bool stop = false;
    for (const int number : elements) {
      if (stop) break;
      // 35 splits into row 3 and column 5; 7 gives row 0 and 70 gives row 7, both refused below.
      const int row = number / 10, col = number % 10;
      if (row < 1 || row > 6 || col < 1 || col > 6) {
        elementMessage(row, col);
        MSGUSE(1);
        continue;
      }
      std::vector<float> x, y;
      bool failed = false;
      for (int f = 0; f < nfrq; ++f) {
        std::array<float, 36> m{};
        int nr = 6, nc = 6;
        GETMAD(pair.trimmed(), kind, freqs[static_cast<std::size_t>(f)], nr, nc, m, st);
        // A status below -1 ends the remaining elements of this selection and drops the points
        // gathered so far; any other nonzero status fails just this element.
        if (st < -1) {
          stop = true;
          break;
        }
        if (st != 0) {
          failed = true;
          break;
        }
        // The matrix is stored column by column: row 3, column 5 is at 2 + 4 * 6 = 26.
        const float v = m[static_cast<std::size_t>((row - 1) + (col - 1) * 6)];
        if (!haveFirst) {
          first = v;
          haveFirst = true;
        } else if (std::fabs(v - first) > 1e-9f) {
          // The comparison is with the first value of the whole display, so two flat curves at
          // different heights do not count as constant.
          constant = false;
        }
        x.push_back(freqs[static_cast<std::size_t>(f)]);
        y.push_back(v);
      }
      if (stop) break;
      if (failed || x.empty()) {
        if (!failed) MSGPUT("Cannot find any matrix data.");
        elementMessage(row, col);
        MSGUSE(1);
        continue;
      }
      rsdisplay::ToAbscissae(axis, par[0], x, {&y});
      curves.Add(x, y, Element(row, col) + (pair.trimmed().empty() ? std::string() : " " + selection));
    }
  }
  // Tested before the axis is touched, so an empty display leaves the Y limits as they were.
  if (curves.made() == 0) {
    MsgSay({"No matrix element is displayed"}, 2);
    status = -1;
    return;
  }
  bool fixed = false;
  float lo = 0, hi = 0, step = 0;
  SKOALM("GET", "Y", fixed, lo, hi, step);
  // Flat curves are placed halfway up an axis of ten steps: first = 5 gives 0 to 10 by 1, first =
  // -5 gives -10 to 0 by 1. A value within 1e-9 of zero gets -1 to 1, since doubling it would
  // leave almost no range.
  if (constant && !fixed) {
    if (first < -1e-9f) {
      lo = 2 * first, hi = 0, step = -0.2f * first;
    } else if (first > 1e-9f) {
      lo = 0, hi = 2 * first, step = 0.2f * first;
    } else {
      lo = -1, hi = 1, step = 0.25f;
    }
    bool put = true;
    SKOALM("PUT", "Y", put, lo, hi, step);
  }
  const std::string x = rsdisplay::AbscissaTitle(axis, "Angular Frequency (rad/s)");
  int st = 0;
  curves.Finish({x, yTitle, "Matrix Element", title, "", "No matrix element is displayed"}, st);
  // Only a failed drawing matters here; a positive st, the number of refused curves, leaves status
  // at 0.
  if (st < 0) {
    MsgSay({"Display of matrix elements failed"}, 2);
    status = -1;
  }
}

}  // namespace korvel
