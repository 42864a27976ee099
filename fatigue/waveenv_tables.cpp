// Readers of the FWD, WST and FUN rows the wave-environment assembly uses,
// and the spreading-function reader shared by the spreading weights and the
// direction summary. Field handles are resolved at each assembly, in the
// directory that is current, so a model opened later gets its own.
#include <algorithm>

#include "envfat/nint.h"
#include "fatigue/waveenv_internal.h"
#include "foundation/text/chars.h"
#include "foundation/text/padded.h"
#include "qb/src/accessors.h"
#include "qb/src/checks.h"
#include "qb/src/dynarray.h"
#include "qb/src/jcon.h"
#include "qb/src/keylookup.h"
#include "qb/src/names.h"
#include "qb/src/records.h"

namespace korvel::waveenv {

// Resolves one "TABLE.FIELD" name to its handles. ok is true only for an error code of 0, and the
// readers below test it first, so an unresolved field reads as empty and its handles are never
// used.
EnvField Field(std::string_view name) {
  EnvField f;
  int kind = 0, ierr = 0;
  QBGTID(name, f.tab, f.fld, kind, ierr);
  f.ok = ierr == 0;
  return f;
}

EnvTables ResolveTables() {
  EnvTables t;
  t.fwdAng = Field("FWD.ANG");
  t.fwdPrb = Field("FWD.PRB");
  t.fwdSta = Field("FWD.STA");
  t.fwdOmg = Field("FWD.OMG");
  t.fwdRes = Field("FWD.RES");
  t.wstNam = Field("WST.NAM");
  t.wstTyp = Field("WST.TYP");
  t.wstHsi = Field("WST.HSI");
  t.wstTzi = Field("WST.TZI");
  t.wstPrb = Field("WST.PRB");
  t.wstSpc = Field("WST.SPC");
  t.wstSpr = Field("WST.SPR");
  t.funNam = Field("FUN.NAM");
  t.funTyp = Field("FUN.TYP");
  t.funPar = Field("FUN.PAR");
  t.funFrq = Field("FUN.FRQ");
  t.funAmp = Field("FUN.AMP");
  return t;
}

// JNOADR serves both as the start value and as the end mark: each call takes the previous record
// address in and puts the next one in its place. Records come in the order QBADAD delivers them.
std::vector<int32_t> RecordsInOrder(int tab) {
  std::vector<int32_t> rows;
  int iarec = JNOADR;
  for (QBADAD(tab, JALLNX, iarec); iarec != JNOADR; QBADAD(tab, JALLNX, iarec)) rows.push_back(iarec);
  return rows;
}

// A direction belongs to the run when it has at least one result case or, failing that, a nonzero
// FWD.PRB value. If FWD.RES did not resolve, cases stays -1 and FWD.PRB alone decides.
std::vector<int32_t> RunDirectionRecords(const EnvTables& t) {
  std::vector<int32_t> rows;
  if (!t.fwdAng.ok) return rows;
  for (const int32_t iarec : RecordsInOrder(t.fwdAng.tab)) {
    // The number of result cases set (-1 before the first write).
    int room = 0, cases = -1, ns = 0, nsmax = 0;
    if (t.fwdRes.ok) QBFLDL(t.fwdRes.tab, iarec, t.fwdRes.fld, room, cases, ns, nsmax);
    float p = 0.0f;
    if (cases < 1 && t.fwdPrb.ok) QBFR1(JGET, t.fwdPrb.tab, iarec, t.fwdPrb.fld, p);
    if (cases >= 1 || p != 0.0f) rows.push_back(iarec);
  }
  return rows;
}

// The key is cut to 8 characters, so "WAVESPEC1" looks up "WAVESPEC". JNOADR comes back both for
// no match and for an unresolved field, and callers cannot tell the two apart.
int FindByName(const EnvField& key, std::string_view name) {
  if (!key.ok) return JNOADR;
  int pos = 0, iarec = JNOADR;
  QBKCH1(key.tab, key.fld, Chars<8>(name.substr(0, std::min<size_t>(name.size(), 8))), pos, iarec);
  return iarec;
}

std::string ReadText(const EnvField& f, int iarec, int len) {
  std::string t(static_cast<size_t>(len), ' ');
  if (!f.ok) return t;
  int nch = len;
  QBFC1(JGET, f.tab, iarec, f.fld, std::span<char>(t), nch);
  return t;
}

// out gets room elements set to zero before the read, so indexing below room is valid even when 0
// is returned. The returned count is not capped here; callers take the smaller of it and room.
int ReadReals(const EnvField& f, int iarec, std::vector<float>& out, int room) {
  out.assign(static_cast<size_t>(room), 0.0f);
  if (!f.ok) return 0;
  int nval = 0;
  QBFRA1(JGET, f.tab, iarec, f.fld, std::span<float>(out), room, nval);
  return std::max(nval, 0);
}

int ReadInts(const EnvField& f, int iarec, std::vector<int32_t>& out, int room) {
  out.assign(static_cast<size_t>(room), 0);
  if (!f.ok) return 0;
  int nval = 0;
  QBFIA1(JGET, f.tab, iarec, f.fld, std::span<int32_t>(out), room, nval);
  return std::max(nval, 0);
}

// Returns the stored length, not the number read: with 50 values stored and room 36, 36 are read
// and 50 is returned. A caller can detect truncation this way but must cap the count before using
// it as an index limit.
int ReadDynReals(const EnvField& f, int iarec, std::vector<float>& out, int room) {
  out.assign(static_cast<size_t>(room), 0.0f);
  if (!f.ok) return 0;
  int held = 0;
  DEDYLA(f.tab, iarec, f.fld, held);
  int n = std::min(held, room);
  if (n > 0) DEDYAR(JGET, f.tab, iarec, f.fld, 1, n, std::span<float>(out));
  return std::max(held, 0);
}

int ReadDynNames(const EnvField& f, int iarec, std::vector<Chars<8>>& out, int room) {
  out.assign(static_cast<size_t>(room), Chars<8>());
  if (!f.ok) return 0;
  int held = 0;
  DEDYLA(f.tab, iarec, f.fld, held);
  int n = std::min(held, room);
  if (n > 0) {
    // The names arrive as one run of text, 8 characters each, so name k starts at 8 * k. Elements
    // of out from n on keep their default value.
    std::string texts(static_cast<size_t>(8 * n), ' ');
    DEDYAC(JGET, f.tab, iarec, f.fld, 1, n, std::span<char>(texts), 8);
    for (int k = 0; k < n; ++k)
      out[static_cast<size_t>(k)] = std::string_view(texts).substr(static_cast<size_t>(8 * k), 8);
  }
  return std::max(held, 0);
}

bool IsNoneName(std::string_view name) {
  const std::string_view n = PaddedTrim(name);
  return n == "NONE" || n == "$NONE";
}

// s is reset first, so a caller that ignores the outcome still holds the default spreading unless
// a cosine or a user function with points was found. type is filled only once a row exists, for
// use in the caller's message.
SpreadingLookup ReadSpreading(const EnvTables& t, std::string_view name, Spreading& s, std::string& type) {
  s = Spreading{};
  type.clear();
  if (IsNoneName(name)) return SpreadingLookup::kNone;
  const int iarec = FindByName(t.funNam, name);
  if (iarec == JNOADR) return SpreadingLookup::kMissing;
  type = ReadText(t.funTyp, iarec, 16);
  std::vector<float> par;
  const int npar = std::min(ReadReals(t.funPar, iarec, par, 3), 3);
  // The first parameter means the power for a cosine function and the point count for a user
  // function; it is 0 when none is stored.
  const float p1 = npar >= 1 ? par[0] : 0.0f;
  const std::string_view word = PaddedTrim(type);
  if (word == "WAV-SPR-COS") {
    s.points = 0;
    s.power = ZuNint(p1);
    s.angles.clear();
    s.weights.clear();
    s.cosine = true;
    return SpreadingLookup::kCosine;
  }
  if (word == "WAV-SPR-USER") {
    // The point count of the parameters, held to the points the function
    // stores and to the most a run reads.
    std::vector<float> frq, amp;
    const int nfrq = std::min(ReadDynReals(t.funFrq, iarec, frq, kEnvMaxUserPoints), kEnvMaxUserPoints);
    const int namp = std::min(ReadDynReals(t.funAmp, iarec, amp, kEnvMaxUserPoints), kEnvMaxUserPoints);
    // With p1 = 12, 10 angles and 8 weights stored, n is 8, so every angle kept has its weight. A
    // negative p1 gives 0. The upper bound cannot fall below the lower one, because the readers
    // return no negative count.
    const int n = std::clamp(ZuNint(p1), 0, std::min(nfrq, namp));
    // No usable point: the long-crested default (a point count of 0 would
    // ask for a cosine of power 0).
    if (n < 1) return SpreadingLookup::kUser;
    s.points = n;
    s.power = 0;
    s.angles.assign(frq.begin(), frq.begin() + n);
    s.weights.assign(amp.begin(), amp.begin() + n);
    return SpreadingLookup::kUser;
  }
  return SpreadingLookup::kUnknownType;
}

}  // namespace korvel::waveenv
