// Field identifiers are resolved at every call, as in the function-table
// services: the routines then never apply one model's identifiers to
// another opened in the same run.
#include "envfat/wavestat.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "envfat/lists.h"
#include "envfat/scatter_data.h"
#include "foundation/callbyname/callbyname.h"
#include "foundation/messages/msg.h"
#include "foundation/numerics/constants.h"
#include "foundation/text/chars.h"
#include "qb/src/accessors.h"
#include "qb/src/dynarray.h"
#include "qb/src/fieldname.h"
#include "qb/src/jcon.h"
#include "qb/src/keylookup.h"
#include "qb/src/names.h"
#include "qb/src/records.h"

namespace korvel {
namespace {

// Gives back the field handle and, through TAB, the table handle. The callers pass the same TAB
// for a whole group of fields of one table, so it ends up as the handle of that table.
int Field(std::string_view name, int& tab) {
  int fld = 0, kind = 0, ierr = 0;
  QBGTID(name, tab, fld, kind, ierr);
  return fld;
}

// The name is cut to 8 characters before the search, so two names that differ only from the ninth
// character on find the same record. The address starts as JNOADR, which the callers test for as
// "not found".
int FindByKey(int tab, int fld, std::string_view name) {
  int pos = 0;
  int iarec = JNOADR;
  QBKCH1(tab, fld, Chars<JMXCKY>(name.substr(0, std::min<size_t>(name.size(), 8))), pos, iarec);
  return iarec;
}

// LEN: the field's length, at most 72 (the longest WST or FUN text).
void PutText(int tab, int iarec, int fld, std::string_view text, int len) {
  // Shorter text is blank-padded to the full field length, so nothing of an earlier, longer text
  // stays behind in the field.
  std::array<char, 72> buffer;
  const std::span<char> padded(buffer.data(), static_cast<size_t>(std::clamp(len, 0, 72)));
  PadInto(padded, text);
  int nch = static_cast<int>(padded.size());
  QBFC1(JPUT, tab, iarec, fld, padded, nch);
}

}  // namespace

WstFields ZuWstFields() {
  WstFields f;
  f.nam = Field("WST.NAM", f.tab);
  f.txt = Field("WST.TXT", f.tab);
  f.typ = Field("WST.TYP", f.tab);
  f.par = Field("WST.PAR", f.tab);
  f.hsi = Field("WST.HSI", f.tab);
  f.tzi = Field("WST.TZI", f.tab);
  f.prb = Field("WST.PRB", f.tab);
  f.spc = Field("WST.SPC", f.tab);
  f.spr = Field("WST.SPR", f.tab);
  f.asp = Field("WST.ASP", f.tab);
  f.inp = Field("WST.INP", f.tab);
  return f;
}

FunFields ZuFunFields() {
  FunFields f;
  f.nam = Field("FUN.NAM", f.tab);
  f.typ = Field("FUN.TYP", f.tab);
  f.par = Field("FUN.PAR", f.tab);
  return f;
}

int ZuFindWst(std::string_view NAME) {
  const WstFields f = ZuWstFields();
  return FindByKey(f.tab, f.nam, NAME);
}

int ZuFindFun(std::string_view NAME) {
  const FunFields f = ZuFunFields();
  return FindByKey(f.tab, f.nam, NAME);
}

// A value is compared with the values on the list, not with its neighbours, so the count can
// depend on the order. With TOL 0.001 the values 1.0, 1.0008, 1.0016 give 2: the second lies
// within the tolerance of 1.0 and is dropped, the third differs from 1.0 by 0.0016 and joins.
int ZuDistinctCount(std::span<const float> V, int N, float TOL) {
  if (N < 1) return 0;
  std::vector<float> list{V[0]};
  for (int k = 1; k < N; ++k) {
    if (ZUFTOL(V[static_cast<size_t>(k)], list, static_cast<int>(list.size()), TOL) < 0)
      list.push_back(V[static_cast<size_t>(k)]);
  }
  return static_cast<int>(list.size());
}

// The two words are compared exactly, after trimming, so "Occurence" must keep the spelling that
// the dialog stores in WST.INP. For a record without either word a total of 0.98 reads as
// probabilities and 1500 as occurrences; exactly 10 still means probabilities.
bool ZuOccurrenceInput(std::string_view INP, float TOTAL) {
  const std::string_view inp = PaddedTrim(INP);
  if (inp == "Probability") return false;
  if (inp == "Occurence") return true;
  return TOTAL > 10.0f;
}

// An existing row is left as it is, whatever its type, so the routine can be called after every
// store without touching parameters a user has entered.
void ZuEnsureShape(std::string_view NAME, std::string_view TYPE) {
  const FunFields f = ZuFunFields();
  if (FindByKey(f.tab, f.nam, NAME) != JNOADR) return;
  const std::array<int32_t, 1> sizes{4};
  const std::array<int32_t, 1> fields{f.par};
  int iarec = JNOADR;
  int status = 0;
  QBNEWV(f.tab, 1, sizes, fields, iarec, status);
  if (status != 0) return;
  PutText(f.tab, iarec, f.nam, NAME, 8);
  PutText(f.tab, iarec, f.typ, TYPE, 16);
}

namespace {

// N elements of 8 characters, each ELEMENT blank-padded: the shape and
// spreading names of every sea state. The first element is written, then
// the elements written so far are copied after themselves until N are.
std::string RepeatedElement(std::string_view element, int n) {
  std::string text(static_cast<size_t>(8 * n), ' ');
  if (text.empty()) return text;
  element.copy(text.data(), 8);
  // The filled part doubles on each pass and the last pass copies just the rest. For 5 elements
  // (40 characters) the passes start at 8, 16 and 32 and copy 8, 16 and 8 characters, so source
  // and target never overlap.
  for (size_t done = 8; done < text.size(); done *= 2)
    std::memcpy(text.data() + done, text.data(), std::min(done, text.size() - done));
  return text;
}

// Writes a "SCATTER" record with the given PAR into the WST of `f`, as
// ZuStoreScatter says. HS, TZ and PRB hold N values each; they are only
// read.
void StoreScatter(const WstFields& f, std::string_view NAME, std::string_view TEXT, int N, std::span<float> HS,
                  std::span<float> TZ, std::span<float> PRB, std::array<float, 3> par, int& STATUS) {
  // The record is created first, with room for the three PAR values, because the other writes need
  // its address. A failed creation returns before anything else is written.
  STATUS = 0;
  const std::array<int32_t, 1> sizes{3};
  const std::array<int32_t, 1> fields{f.par};
  int iarec = JNOADR;
  QBNEWV(f.tab, 1, sizes, fields, iarec, STATUS);
  if (STATUS != 0) return;
  PutText(f.tab, iarec, f.nam, NAME, 8);
  PutText(f.tab, iarec, f.txt, TEXT, 72);
  PutText(f.tab, iarec, f.typ, "SCATTER", 16);
  int nval = 3;
  QBFRA1(JPUT, f.tab, iarec, f.par, par, 3, nval);
  // The count is handed over by a variable the call may change, so it is set to N again before
  // each array.
  int n = N;
  DEDYAR(JPUT, f.tab, iarec, f.hsi, 1, n, HS);
  n = N;
  DEDYAR(JPUT, f.tab, iarec, f.tzi, 1, n, TZ);
  n = N;
  DEDYAR(JPUT, f.tab, iarec, f.prb, 1, n, PRB);
  std::string spc = RepeatedElement("PDPM1", N);
  n = N;
  DEDYAC(JPUT, f.tab, iarec, f.spc, 1, n, std::span<char>(spc), 8);
  // The spreadings' names reuse the shapes' buffer.
  spc = RepeatedElement("NONE", N);
  n = N;
  DEDYAC(JPUT, f.tab, iarec, f.spr, 1, n, std::span<char>(spc), 8);
}

}  // namespace

void ZuStoreScatter(std::string_view NAME, std::string_view TEXT, int N, std::span<const float> HS,
                    std::span<const float> TZ, std::span<const float> PRB, float TOTAL, int& STATUS) {
  const std::array<float, 3> par{static_cast<float>(ZuDistinctCount(HS, N, kDistinctTolerance)),
                                 static_cast<float>(ZuDistinctCount(TZ, N, kDistinctTolerance)), TOTAL};
  // Working copies, because StoreScatter takes spans it could write to while the caller's data are
  // const. HS, TZ and PRB must hold at least N values.
  std::vector<float> hs(HS.begin(), HS.begin() + N), tz(TZ.begin(), TZ.begin() + N), prb(PRB.begin(), PRB.begin() + N);
  StoreScatter(ZuWstFields(), NAME, TEXT, N, hs, tz, prb, par, STATUS);
}

void ZULIBW(int& STATUS) {
  STATUS = 0;
  // One model throughout: its WST fields are resolved once for both
  // diagrams.
  const WstFields f = ZuWstFields();
  std::vector<float> hs, tz, prb;
  // The Hs and Tz values of the cells, each once, in the order the cells
  // first reach them. A value equal to one met before adds nothing to
  // ZuDistinctCount's list (the earlier one joined the list or lies within
  // the tolerance of a value on it, and so does the later one), so the
  // distinct counts are taken over these short lists.
  std::vector<float> rowsMet, columnsMet;
  for (const BuiltinScatter& d : BuiltinScatterDiagrams()) {
    // The name is tested before each diagram is built, so when the second name is taken the first
    // diagram has already been stored.
    if (FindByKey(f.tab, f.nam, d.name) != JNOADR) {
      MSGPUT("Wave statistics $$$$$$$$$$$$ already exists");
      MSGCHR(d.name);
      MSGUSE(2);
      STATUS = 1;
      return;
    }
    // Cells in order of increasing Tz, within one Tz of increasing Hs.
    const size_t cells = static_cast<size_t>(d.hsRows) * d.tz.size();
    hs.clear();
    tz.clear();
    prb.clear();
    hs.reserve(cells);
    tz.reserve(cells);
    prb.reserve(cells);
    rowsMet.clear();
    columnsMet.clear();
    std::vector<bool> rowSeen(static_cast<size_t>(d.hsRows), false);
    for (size_t j = 0; j < d.tz.size(); ++j) {
      const size_t before = hs.size();
      for (int i = 0; i < d.hsRows; ++i) {
        // The counts lie row by row, one row per Hs and one column per Tz. With 16 Tz columns, for
        // example, row 2 and column 3 (both from 0) are at 2 * 16 + 3 = 35.
        const int32_t count = d.counts[static_cast<size_t>(i) * d.tz.size() + j];
        if (count == 0) continue;
        // Row i stands for Hs = i + 1, so the first row is 1.0.
        hs.push_back(static_cast<float>(i + 1));
        tz.push_back(d.tz[j]);
        // The counts are parts of 100000: a count of 1250 becomes the probability 0.0125.
        prb.push_back(static_cast<float>(count) / 100000.0f);
        if (!rowSeen[static_cast<size_t>(i)]) {
          rowSeen[static_cast<size_t>(i)] = true;
          rowsMet.push_back(static_cast<float>(i + 1));
        }
      }
      // A Tz value counts as met when its column added at least one cell; a column of zeros leaves
      // the length of hs unchanged.
      if (hs.size() != before) columnsMet.push_back(d.tz[j]);
    }
    float total = 0.0f;
    for (float p : prb) total += p;
    MSGPUT("Total probability of the scatter diagram is: $$$$$$G$$$");
    MSGREA(total);
    MSGUSE(0);
    if (hs.empty()) {
      MSGPUT("No cells in the diagram specified. The");
      MSGPUT("scatter diagram is not stored");
      MSGUSE(2);
      STATUS = 1;
      return;
    }
    const std::array<float, 3> par{
        static_cast<float>(ZuDistinctCount(rowsMet, static_cast<int>(rowsMet.size()), kDistinctTolerance)),
        static_cast<float>(ZuDistinctCount(columnsMet, static_cast<int>(columnsMet.size()), kDistinctTolerance)),
        total};
    int status = 0;
    StoreScatter(f, d.name, d.text, static_cast<int>(hs.size()), hs, tz, prb, par, status);
    Chars<8> name(d.name);
    int arg = 0;
    RTNCTA("WSSNEW", name.span(), arg);
  }
  // Both diagrams name "PDPM1" as the shape of their sea states, so the function has to exist once
  // they are stored.
  ZuEnsureShape("PDPM1", "WAV-SHA-PM");
}

// Reads the three arrays of the record, collects the distinct values of each axis, sorts them and
// then places each probability by looking its Hs and Tz up again. HS and TZ need room for all
// distinct values, at most 625 each, and LD must be at least NHS, or columns of PRB would overlap.
void ZUGWST(std::string_view NAME, int LD, float TOLHS, float TOLTZ, int& NHS, std::span<float> HS, int& NTZ,
            std::span<float> TZ, std::span<float> PRB, int& STATUS) {
  STATUS = 0;
  NHS = 0;
  NTZ = 0;
  const WstFields f = ZuWstFields();
  const int iarec = FindByKey(f.tab, f.nam, NAME);
  if (iarec == JNOADR) {
    STATUS = -1;
    return;
  }
  std::vector<float> hs(kMaxSeaStates), tz(kMaxSeaStates), prb(kMaxSeaStates);
  int n = 0;
  DEDYLA(f.tab, iarec, f.tzi, n);
  if (n > 0) {
    // The count goes in as the room of the buffer and is taken as the number of values afterwards.
    // The probabilities are read last, so their number is the number of sea states below; Hs or Tz
    // values missing from a shorter array stay 0.
    n = kMaxSeaStates;
    DEDYAR(JGET, f.tab, iarec, f.tzi, 1, n, tz);
  }
  DEDYLA(f.tab, iarec, f.hsi, n);
  if (n > 0) {
    n = kMaxSeaStates;
    DEDYAR(JGET, f.tab, iarec, f.hsi, 1, n, hs);
  }
  DEDYLA(f.tab, iarec, f.prb, n);
  if (n > 0) {
    n = kMaxSeaStates;
    DEDYAR(JGET, f.tab, iarec, f.prb, 1, n, prb);
  }
  // No sea states: no distinct values (rather than one undefined pair).
  if (n < 1) return;
  HS[0] = hs[0];
  TZ[0] = tz[0];
  NHS = 1;
  NTZ = 1;
  for (int k = 1; k < n; ++k) {
    if (ZUFTOL(hs[static_cast<size_t>(k)], HS, NHS, TOLHS) < 0)
      HS[static_cast<size_t>(NHS++)] = hs[static_cast<size_t>(k)];
    if (ZUFTOL(tz[static_cast<size_t>(k)], TZ, NTZ, TOLTZ) < 0)
      TZ[static_cast<size_t>(NTZ++)] = tz[static_cast<size_t>(k)];
  }
  // One index array serves both sorts and is therefore as long as the longer list. The sorting has
  // to come before the cells are filled, since i and j below are positions in the sorted lists.
  std::vector<int32_t> idx(static_cast<size_t>(std::max(NHS, NTZ)));
  ZUSORT(1, NHS, HS, idx);
  ZUSORT(1, NTZ, TZ, idx);
  for (int k = 0; k < n; ++k) {
    for (int j = 0; j < NTZ; ++j) {
      if (std::abs(TZ[static_cast<size_t>(j)] - tz[static_cast<size_t>(k)]) > TOLTZ) continue;
      for (int i = 0; i < NHS; ++i) {
        if (std::abs(HS[static_cast<size_t>(i)] - hs[static_cast<size_t>(k)]) > TOLHS) continue;
        // Column by column: with LD 25, i = 2 and j = 3 go to 3 * 25 + 2 = 77. The value is set,
        // not added, so of two sea states in one cell the later one stays.
        PRB[static_cast<size_t>(j) * static_cast<size_t>(LD) + static_cast<size_t>(i)] = prb[static_cast<size_t>(k)];
      }
    }
  }
}

// The mean Tz of a Tv class is AT * Tv^BT. The grid runs from the mean of the first class less NSD
// deviations to that of the last class plus NSD deviations, so TV must be ascending. M must be at
// least 2, because the step divides by M - 1, and both end values must be positive for the
// logarithm.
void ZUNORD(int M, int N, int KDIST, int NSD, float L, float V, float S, float G, float AT, float BT,
            std::span<const float> TV, float& D, std::span<float> TZS, std::span<float> HSL) {
  const float scale = std::sqrt(G / L);
  const float a = AT * std::pow(TV[0], BT) * scale;
  const float b = AT * std::pow(TV[static_cast<size_t>(N - 1)], BT) * scale;
  float lo = 0.0f;
  float hi = 0.0f;
  if (KDIST > 0) {
    const float sigma = std::sqrt(std::log(1.0f + V * V));
    lo = std::exp(-static_cast<float>(NSD) * sigma);
    hi = 1.0f / lo;
  } else {
    // With NSD 3 and V 0.12 the normal form gives the factors 0.64 and 1.36, and the logarithmic
    // form above about 0.70 and 1.43. NSD * V has to stay below 1 here, or the grid would start at
    // zero or below.
    lo = 1.0f - static_cast<float>(NSD) * V;
    hi = 2.0f - lo;
  }
  TZS[0] = a * lo;
  TZS[static_cast<size_t>(M - 1)] = b * hi;
  D = std::log(TZS[static_cast<size_t>(M - 1)] / TZS[0]) / static_cast<float>(M - 1);
  const float first = std::log(TZS[0]);
  float exponent = first;
  for (int j = 1; j < M; ++j) {
    exponent += D;
    TZS[static_cast<size_t>(j)] = std::exp(exponent);
  }
  for (int j = 0; j < M; ++j)
    HSL[static_cast<size_t>(j)] = TZS[static_cast<size_t>(j)] * TZS[static_cast<size_t>(j)] / kSingleTwoPi * S;
}

// Each probability is the density at the middle of a class times the class width. On the geometric
// grid the class around y reaches from y exp(-D/2) to y exp(D/2), so D must be the step that
// belongs to TZS. The rows are not normalised afterwards.
void ZUPMOD(std::span<const float> TZS, float D, int M, std::span<const float> TV, int N, float AT, float BT, float V,
            float L, int KDIST, float G, float PCUT, std::span<float> P) {
  constexpr size_t kLd = 25;
  const float c = (std::exp(D / 2.0f) - std::exp(-D / 2.0f)) / 2.5066283f;
  const float sigma = std::sqrt(std::log(1.0f + V * V));
  const float sqrt2 = std::sqrt(2.0f);
  // Takes the scaling by sqrt(G / L) back, so that y is the ratio of the class period to the mean
  // period mu.
  const float back = std::sqrt(L / G);
  for (int i = 0; i < N; ++i) {
    const float mu = AT * std::pow(TV[static_cast<size_t>(i)], BT);
    for (int j = 0; j < M; ++j) {
      const float y = TZS[static_cast<size_t>(j)] * back / mu;
      float p = 0.0f;
      if (KDIST > 0) {
        const float t = std::log(y) / (sqrt2 * sigma);
        // The factor y of the class width cancels against the 1 / y of the log-normal density; the
        // normal form below keeps it.
        p = (c / sigma) * std::exp(-(t * t));
      } else {
        const float t = (y - 1.0f) / (sqrt2 * V);
        p = y * (c / V) * std::exp(-(t * t));
      }
      // The columns lie 25 apart whatever N is, so N may be at most 25 and P must hold 25 * M
      // values.
      P[static_cast<size_t>(j) * kLd + static_cast<size_t>(i)] = p;
    }
  }
  if (N < 2 || M < 1) return;
  for (int j = 0; j < M; ++j) {
    for (int i = 1; i < N; ++i) {
      float& p = P[static_cast<size_t>(j) * kLd + static_cast<size_t>(i)];
      if (std::abs(p - PCUT) <= kSingleEpsilon) p = 0.0f;
    }
  }
}

}  // namespace korvel
