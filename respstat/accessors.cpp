// The accessors of transfer functions, second-order transfer functions,
// long-term responses and long-term fatigue.
#include "respstat/accessors.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/messages/msg.h"
#include "foundation/state/module_state.h"
#include "foundation/text/chars.h"
#include "qb/src/accessors.h"
#include "qb/src/jcon.h"
#include "qb/src/records.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "qb/src/kept.h"
#include "respstat/rows.h"

namespace korvel {
namespace {

using respstat::Fld;
using respstat::kDegPerRad;
using respstat::kRadPerDeg;
using respstat::Near;
using respstat::Say;

// The eight-character form in which the stores write the key, so a message shows a name as it is
// stored.
std::string Name8(std::string_view name) { return std::string(Chars<8>(name).view()); }

// The family's control-row words in messages.
struct Words {
  const char* missing;  // "... named $$$$$$$$ does not exist"
  const char* noControl;
  const char* noData;
  const char* noStore;
};
constexpr Words kTrcWords{"Transfer function named $$$$$$$$ does not exist",
                          "No transfer function control data returned", "No transfer function data returned",
                          "No transfer function data stored"};
constexpr Words kLtcWords{"Long term response named $$$$$$$$ does not exist",
                          "No long term response control data returned", "No long term response data returned",
                          "No long term response data stored"};

void SayMissing(const Words& w, std::string_view name, const char* second) {
  Say({{w.missing, {Name8(name)}}, {second}}, 2);
}
// The second-order family's message: the name and the rest appended.
void Say2ndMissing(std::string_view name, const char* second) {
  MSGPUT("Second order transfer function named");
  MSGADD(1, PaddedTrim(Name8(name)));
  MSGADD(1, "does not exist.");
  if (second != nullptr) MSGPUT(second);
  MSGUSE(2);
}

// The parallel arrays of a control row, cut to the rows all of them hold
// (directions are read to kRsMaxRows only, so entries beyond are not
// compared against values left over from another row).
struct Rows {
  // Entries 0 to m - 1 are present in each array that was read. The vectors can be longer than
  // that, so loops go to m and not to the size of one of them. dir2 stays empty for families with
  // a single direction.
  std::vector<float> dir, dir2, fws;
  std::vector<int32_t> adr;
  int m = 0;
};

Rows ReadRows(const Fld& dir, const Fld* dir2, const Fld& fws, const Fld& adr, int rec) {
  Rows r;
  r.dir = respstat::Reals(dir, rec, kRsMaxRows);
  // The stores multiply a direction by kRadPerDeg before writing it, and this undoes it, so Match
  // compares in the callers' unit.
  for (float& d : r.dir) d *= kDegPerRad;
  std::size_t m = r.dir.size();
  if (dir2 != nullptr) {
    r.dir2 = respstat::Reals(*dir2, rec, kRsMaxRows);
    for (float& d : r.dir2) d *= kDegPerRad;
    m = std::min(m, r.dir2.size());
  }
  // Only the rows the directions are read to are ever compared or taken,
  // and the stores' limit is kRsMaxRows: the speeds and addresses are read
  // to that many as well.
  r.fws = respstat::Reals(fws, rec, kRsMaxRows);
  r.adr = respstat::Ints(adr, rec, kRsMaxRows);
  // An entry counts only if every array has it: five directions, five speeds and four addresses
  // give m = 4. This is what lets the finders index adr with the result of Match without a further
  // test.
  m = std::min({m, r.fws.size(), r.adr.size()});
  r.m = static_cast<int>(m);
  return r;
}

// The transfer functions' control rows (their directions, speeds and
// data-row addresses) and the data rows GETTRD read, kept from call to call
// while nothing they were read from is written: the equation solver reads
// the excitation forces at every wave direction, and a motion's control
// row again as it stores the motion. A use counts the accesses of the
// reading it stands for.
struct KeptRows {
  // The tally is what reading the row cost in accesses. It is handed to Use on each hit, so the
  // counts come out as if the row had been read again.
  Rows rows;
  QbKept::Counts tally;
};
struct KeptData {
  std::vector<float> frq, re, im;
  QbKept::Counts tally;
};
struct KeptState {
  // Control rows go in the first map. The second holds data rows and also the direction and speed
  // lists of Distinct, told apart by the first letter of the key.
  std::unordered_map<std::string, KeptRows> rows;
  std::unordered_map<std::string, KeptData> data;
  QbKeptReads reads;
};
KeptState& Kept() { return ModuleState<KeptState, Lifetime::Model, ResetLayer::Database>::Get(); }

// At most this many of each are kept; past it they are read again.
constexpr std::size_t kMaxKept = 4096;

// What a record written since the last look-up was read from, forgotten.
KeptState& CheckedKept() {
  // Each look-up starts here, so stale entries go before a search. References to kept entries
  // therefore last only until the next call: finish with one, or copy from it, before looking up
  // anything else.
  KeptState& k = Kept();
  k.reads.Check([&k](const std::string& key) {
    // An empty key means that everything is to be forgotten. Otherwise the key is erased from both
    // maps, since its kind is not examined here; erasing one that is absent does nothing.
    if (key.empty()) {
      k.rows.clear();
      k.data.clear();
    } else {
      k.rows.erase(key);
      k.data.erase(key);
    }
  });
  return k;
}

// The key of what is kept of row REC read through field F: the kind, the
// directory slot, the room read, the field's table and number and the row,
// as fifteen bytes (held without an allocation) while the slot and the room
// take a byte each, as they do (at most 33 slots and 201 frequencies).
std::string KeptKey(char kind, const Fld& f, int rec, int cap = 0) {
  const int slot = QbCurrentSlot();
  const std::array<int32_t, 3> words{f.tab, f.fld, rec};
  std::string key(1, kind);
  // The short form is 1 + 1 + 1 + 12 = 15 bytes and the wide form 1 + 8 + 12 = 21. The lengths
  // differ, so a key of one form never equals a key of the other.
  if (slot >= 0 && slot < 256 && cap >= 0 && cap < 256) {
    key += static_cast<char>(slot);
    key += static_cast<char>(cap);
  } else {
    const std::array<int32_t, 2> wide{slot, cap};
    key.append(reinterpret_cast<const char*>(wide.data()), sizeof wide);
  }
  key.append(reinterpret_cast<const char*>(words.data()), sizeof words);
  return key;
}

// ReadRows of a control row of TRC, kept; FRESH holds it when it is not.
const Rows& TrcRows(const Fld& dir, const Fld& fws, const Fld& adr, int rec, Rows& fresh) {
  // The result refers either to the kept entry or to FRESH, so the caller's FRESH must live as
  // long as the reference is used.
  KeptState& k = CheckedKept();
  const std::string key = KeptKey('C', dir, rec);
  if (const auto it = k.rows.find(key); it != k.rows.end()) {
    QbKeptReads::Use(it->second.tally);
    return it->second.rows;
  }
  // The tally is created before the reading and asked after it, so that it spans exactly the
  // accesses a later hit stands for.
  const QbKeptReads::Tally tally;
  fresh = ReadRows(dir, nullptr, fws, adr, rec);
  // A full store evicts nothing: the row just read is returned from FRESH, and places open up
  // again only when entries are forgotten.
  if (k.rows.size() >= kMaxKept) return fresh;
  k.reads.From(key, rec);
  return k.rows.emplace(key, KeptRows{fresh, tally.Counted()}).first->second.rows;
}

// The frequencies and parts of data row REC of TRD (fields F), CAP of
// each at most, kept when KEEP (a row kept before is given as kept either
// way).
const KeptData& TrdData(std::span<const Fld> f, int rec, int cap, KeptData& fresh, bool keep) {
  KeptState& k = CheckedKept();
  // The room is part of the key because it limits how many values are read. The same row asked for
  // with room for 50 and for 100 values makes two entries, so a short reading is never given to a
  // caller with more room.
  const std::string key = KeptKey('D', f[4], rec, cap);
  if (const auto it = k.data.find(key); it != k.data.end()) {
    QbKeptReads::Use(it->second.tally);
    return it->second;
  }
  const auto read = [&] {
    fresh.frq = respstat::Reals(f[4], rec, cap);
    fresh.re = respstat::Reals(f[5], rec, cap);
    fresh.im = respstat::Reals(f[6], rec, cap);
  };
  // Without keeping, nothing is registered and no tally is taken; the values live only in the
  // caller's FRESH.
  if (!keep || k.data.size() >= kMaxKept) {
    read();
    return fresh;
  }
  const QbKeptReads::Tally tally;
  read();
  k.reads.From(key, rec);
  fresh.tally = tally.Counted();
  // FRESH is copied into the map, tally included, so the tally has to be set before this line. The
  // reference returned is to the map's copy.
  return k.data.emplace(key, fresh).first->second;
}

struct Tolerances {
  float dir, froude, freq;
};
// Read again on each call, so a changed setting holds from the next look-up on. Only the sorting
// in PUT2TD uses the frequency tolerance from here; GETTRS reads that setting for itself.
Tolerances ReadTolerances() {
  return {respstat::RealSetting(settings::kTolerDirDeg.key, 0.005f),
          respstat::RealSetting(settings::kTolerFroude.key, 0.0005f),
          respstat::RealSetting(settings::kToleranceFr.key, 0.001f)};
}

// The first entry (0-based) that matches; -1 when none does.
int Match(const Rows& r, float dir, const float* dir2, float froude, const Tolerances& t) {
  for (int i = 0; i < r.m; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    if (!Near(r.dir[k], dir, t.dir)) continue;
    if (dir2 != nullptr && !Near(r.dir2[k], *dir2, t.dir)) continue;
    if (Near(r.fws[k], froude, t.froude)) return i;
  }
  return -1;
}

// The shorter length decides, and elements of the target beyond it keep what the caller had there.
// Callers must go by the returned count.
void CopyOut(const std::vector<float>& from, std::span<float> to) {
  std::copy_n(from.begin(), std::min(from.size(), to.size()), to.begin());
}

int Cap(int limit, std::size_t room) { return std::min(limit, static_cast<int>(room)); }

// Control-row access of TRC, 2TC and LTC.
struct ControlNames {
  const char* routine;
  std::string_view nam, txt, typ, cpx, dep;  // cpx and dep empty for LTC
};

// One routine for reading and writing: any OPER other than PUT reads. A read of an unknown name
// gives the message and STATUS -1, while a PUT creates the row and writes its name first, the
// field FindKey searches later. The message comes in as a function because the families word it
// differently.
void AccessControl(const ControlNames& n, std::string_view OPER, std::string_view NAME, std::span<char> TYPE,
                   std::span<char> TEXT, int LEN, int32_t* CPX, float* DEP, int& STATUS,
                   void (*missing)(std::string_view)) {
  STATUS = 0;
  const bool put = respstat::SameText(OPER, "PUT");
  const int op = put ? JPUT : JGET;
  // Without the CPX and DEP names only three fields are returned, so a family that leaves them out
  // must also pass null pointers for both; the last two accesses index f[3] and f[4].
  const auto f = n.cpx.empty() ? respstat::Fields(n.routine, {n.nam, n.txt, n.typ})
                               : respstat::Fields(n.routine, {n.nam, n.txt, n.typ, n.cpx, n.dep});
  if (f.empty()) {
    missing(NAME);
    STATUS = -1;
    return;
  }
  int rec = respstat::FindKey(f[0], NAME, 8);
  if (rec == JNOADR) {
    if (!put) {
      missing(NAME);
      STATUS = -1;
      return;
    }
    // A new row is made only for a PUT. If none can be had, STATUS is -1 and no field has been
    // written.
    rec = respstat::NewRecord(f[0]);
    if (rec == JNOADR) {
      STATUS = -1;
      return;
    }
    Chars<8> key(NAME);
    int len = 8;
    QBFC1(JPUT, f[0].tab, rec, f[0].fld, key.span(), len);
  }
  int nt = static_cast<int>(TYPE.size());
  if (nt > 0) QBFC1(op, f[2].tab, rec, f[2].fld, TYPE, nt);
  // The text is three lines of LEN characters, one after the other. A buffer with less than 3 *
  // LEN is left out without a message: LEN 72 needs 216 characters.
  if (LEN > 0 && TEXT.size() >= static_cast<std::size_t>(3 * LEN)) {
    int nv = 3, nc = LEN;
    QBFCA1(op, f[1].tab, rec, f[1].fld, TEXT.first(static_cast<std::size_t>(3 * LEN)), 3, nv, nc, LEN);
  }
  if (CPX != nullptr) QBFI1(op, f[3].tab, rec, f[3].fld, *CPX);
  if (DEP != nullptr) QBFR1(op, f[4].tab, rec, f[4].fld, *DEP);
}

// A control row and its parallel arrays, found for a lookup or a store.
struct Found {
  std::span<const Fld> f;
  int rec = JNOADR;
  Rows rows;
};

}  // namespace

void ACCTRC(std::string_view OPER, std::string_view NAME, std::span<char> TYPE, std::span<char> TEXT, int LEN,
            int32_t& CPX, float& DEP, int& STATUS) {
  AccessControl({"ACCTRC", "TRC.NAM", "TRC.TXT", "TRC.TYP", "TRC.CPX", "TRC.DEP"}, OPER, NAME, TYPE, TEXT, LEN, &CPX,
                &DEP, STATUS, [](std::string_view name) { SayMissing(kTrcWords, name, kTrcWords.noControl); });
}

// Differs from ACCTRC in the fields and in the message, which is built up piece by piece by
// Say2ndMissing.
void ACC2TC(std::string_view OPER, std::string_view NAME, std::span<char> TYPE, std::span<char> TEXT, int LEN,
            int32_t& CPX, float& DEP, int& STATUS) {
  AccessControl({"ACC2TC", "2TC.NAM", "2TC.TXT", "2TC.TYP", "2TC.CPX", "2TC.DEP"}, OPER, NAME, TYPE, TEXT, LEN, &CPX,
                &DEP, STATUS,
                [](std::string_view name) { Say2ndMissing(name, "No transfer function control data returned"); });
}

void ACCLTC(std::string_view OPER, std::string_view NAME, std::span<char> TYPE, std::span<char> TEXT, int LEN,
            int& STATUS) {
  // Long-term responses have no CPX and DEP fields, hence the empty names together with the null
  // pointers.
  AccessControl({"ACCLTC", "LTC.NAM", "LTC.TXT", "LTC.TYP", "", ""}, OPER, NAME, TYPE, TEXT, LEN, nullptr, nullptr,
                STATUS, [](std::string_view name) { SayMissing(kLtcWords, name, kLtcWords.noControl); });
}

void ACCFAC(std::string_view OPER, std::string_view NAME, std::string_view TEXT, std::string_view SNC, int& N,
            std::span<const float> TDM, int& STATUS) {
  STATUS = 0;
  const bool get = respstat::SameText(OPER, "GET");
  const auto f = respstat::Fields("ACCFAC", {"FAC.NAM", "FAC.TXT", "FAC.SNC", "FAC.TDM"});
  const auto missing = [&] {
    Say({{"Long term fatigue named $$$$$$$$ does not exist", {Name8(NAME)}},
         {"No long term fatigue control data returned"}},
        2);
    STATUS = -1;
  };
  if (f.empty()) return missing();
  int rec = respstat::FindKey(f[0], NAME, 8);
  // Only GET insists on an existing row. With any other OPER a missing name is added, and this
  // happens before the operation itself is looked at.
  if (rec == JNOADR) {
    if (get) return missing();
    rec = respstat::NewRecord(f[0]);
    if (rec == JNOADR) {
      STATUS = -1;
      return;
    }
    Chars<8> key(NAME);
    int len = 8;
    QBFC1(JPUT, f[0].tab, rec, f[0].fld, key.span(), len);
  }
  if (respstat::SameText(OPER, "TDM")) {
    Chars<72> text(TEXT);
    Chars<16> snc(SNC);
    int lt = 72, ls = 16;
    QBFC1(JPUT, f[1].tab, rec, f[1].fld, text.span(), lt);
    QBFC1(JPUT, f[2].tab, rec, f[2].fld, snc.span(), ls);
  } else if (respstat::SameText(OPER, "PUT")) {
    // The count is limited to the values at hand, because cutting a span beyond its size is
    // undefined. N returns the number stored: 10 asked for with 6 values given returns 6.
    const int n = std::clamp(N, 0, static_cast<int>(TDM.size()));
    respstat::WriteReals(f[3], rec, TDM.first(static_cast<std::size_t>(n)), respstat::Count(f[3], rec) > 0);
    N = n;
  }
}

namespace {

// Collects the different directions and speeds of a control row, each list in order of first
// appearance. The lists are not paired: rows (0, 0), (90, 0) and (0, 0.2) give directions 0 and 90
// and speeds 0 and 0.2, though nothing is stored for 90 and 0.2.
void Distinct(std::string_view routine, std::string_view nam, std::string_view dir, std::string_view fws,
              const Words& w, std::string_view NAME, int& NDIR, std::span<float> DIRS, int& NFWS, std::span<float> FWSS,
              int& STATUS) {
  STATUS = 0;
  // Both counts are cleared before anything can fail, so a caller that ignores STATUS sees empty
  // lists.
  NDIR = 0;
  NFWS = 0;
  const Tolerances t = ReadTolerances();
  const auto f = respstat::Fields(routine, {nam, dir, fws});
  const int rec = f.empty() ? JNOADR : respstat::FindKey(f[0], NAME, 8);
  if (rec == JNOADR) {
    Say({{w.missing, {Name8(NAME)}}}, 2);
    STATUS = -1;
    return;
  }
  // Only the rows the directions are read to are compared: the speeds are
  // read to as many. The two lists are kept while the control row is not
  // written (each command of a response spectrum asks for them).
  KeptState& k = CheckedKept();
  const std::string key = KeptKey('F', f[1], rec, kRsMaxRows);
  KeptData fresh;
  const KeptData* kept = nullptr;
  if (const auto it = k.data.find(key); it != k.data.end()) {
    QbKeptReads::Use(it->second.tally);
    kept = &it->second;
  } else {
    const QbKeptReads::Tally tally;
    // KeptData is borrowed for two lists here: frq holds the directions as stored, not yet scaled,
    // and re holds the speeds. The letter F in the key keeps them apart from real data rows, whose
    // key begins with D.
    fresh.frq = respstat::Reals(f[1], rec, kRsMaxRows);
    fresh.re = respstat::Reals(f[2], rec, kRsMaxRows);
    // If the store is full, the lists are used from the local copy, which lives to the end of this
    // function.
    kept = &fresh;
    if (k.data.size() < kMaxKept) {
      k.reads.From(key, rec);
      fresh.tally = tally.Counted();
      kept = &k.data.emplace(key, fresh).first->second;
    }
  }
  const std::vector<float>& dirs = kept->frq;
  const std::vector<float>& speeds = kept->re;
  const std::size_t m = std::min(dirs.size(), speeds.size());
  for (std::size_t i = 0; i < m; ++i) {
    const float d = dirs[i] * kDegPerRad;
    // Compared with the values already accepted, within tolerance, so near duplicates collapse
    // onto the first one seen. Once the caller's array is full, further values are dropped without
    // a message or a change of STATUS.
    const auto seenDir = std::find_if(DIRS.begin(), DIRS.begin() + NDIR, [&](float x) { return Near(x, d, t.dir); });
    if (seenDir == DIRS.begin() + NDIR && static_cast<std::size_t>(NDIR) < DIRS.size()) DIRS[NDIR++] = d;
    const float s = speeds[i];
    const auto seenFws = std::find_if(FWSS.begin(), FWSS.begin() + NFWS, [&](float x) { return Near(x, s, t.froude); });
    if (seenFws == FWSS.begin() + NFWS && static_cast<std::size_t>(NFWS) < FWSS.size()) FWSS[NFWS++] = s;
  }
}

}  // namespace

void FNDTRC(std::string_view NAME, int& NDIR, std::span<float> DIRS, int& NFWS, std::span<float> FWSS, int& STATUS) {
  Distinct("FNDTRC", "TRC.NAM", "TRC.DIR", "TRC.FWS", kTrcWords, NAME, NDIR, DIRS, NFWS, FWSS, STATUS);
}

void FNDLTC(std::string_view NAME, int& NDIR, std::span<float> DIRS, int& NFWS, std::span<float> FWSS, int& STATUS) {
  Distinct("FNDLTC", "LTC.NAM", "LTC.DIR", "LTC.FWS", kLtcWords, NAME, NDIR, DIRS, NFWS, FWSS, STATUS);
}

namespace {

// The transfer-function row of DIR and FROUDE; false after the message.
bool FindTrd(const char* routine, std::string_view NAME, float DIR, float FROUDE, Found& out) {
  const Tolerances t = ReadTolerances();
  // The order of the names fixes the indices used later: 0 to 3 belong to the control row, and 4
  // to 6 are the frequencies, real and imaginary parts that callers read through out.f.
  out.f = respstat::Fields(routine, {"TRC.NAM", "TRC.DIR", "TRC.FWS", "TRC.TFD", "TRD.FRQ", "TRD.REA", "TRD.IMA"});
  out.rec = out.f.empty() ? JNOADR : respstat::FindKey(out.f[0], NAME, 8);
  if (out.rec == JNOADR) {
    SayMissing(kTrcWords, NAME, kTrcWords.noData);
    return false;
  }
  Rows fresh;
  // The kept rows are used in place, so out.rows stays empty for this family. Only the address is
  // copied out, which matters because the caller's next look-up may drop the kept entry.
  const Rows& rows = TrcRows(out.f[1], out.f[2], out.f[3], out.rec, fresh);
  const int i = Match(rows, DIR, nullptr, FROUDE, t);
  if (i < 0) {
    Say({{"Transfer function $$$$$$$$, for wave direction $$$$G$$$", {Name8(NAME)}, {DIR}},
         {"and Froude number $$$$G$$$ does not exist.", {}, {FROUDE}},
         {kTrcWords.noData}},
        2);
    return false;
  }
  // From here rec no longer names the control row but the data row whose address was stored with
  // the matching direction and speed.
  out.rec = rows.adr[static_cast<std::size_t>(i)];
  return true;
}

}  // namespace

namespace {

void ReadTrd(std::string_view NAME, float DIR, float FROUDE, int& NFRQ, std::span<float> FRQ, std::span<float> RE,
             std::span<float> IM, int& STATUS, bool keep) {
  STATUS = 0;
  Found r;
  if (!FindTrd("GETTRD", NAME, DIR, FROUDE, r)) {
    NFRQ = 0;
    STATUS = -1;
    return;
  }
  // One limit for all three arrays, set by the smallest of them, so the count returned never
  // exceeds any of the caller's arrays.
  const int cap = Cap(kRsMaxFrequencies, std::min({FRQ.size(), RE.size(), IM.size()}));
  KeptData fresh;
  const KeptData& d = TrdData(r.f, r.rec, cap, fresh, keep);
  // The count comes from the frequencies alone; the parts are copied for as many values as they
  // have.
  NFRQ = static_cast<int>(d.frq.size());
  CopyOut(d.frq, FRQ);
  CopyOut(d.re, RE);
  CopyOut(d.im, IM);
}

}  // namespace

// Keeps the row it reads, for callers that ask for the same row repeatedly.
void GETTRD(std::string_view NAME, float DIR, float FROUDE, int& NFRQ, std::span<float> FRQ, std::span<float> RE,
            std::span<float> IM, int& STATUS) {
  ReadTrd(NAME, DIR, FROUDE, NFRQ, FRQ, RE, IM, STATUS, true);
}

// Does not add the data row to the kept ones, so a single pass over many rows does not fill the
// store. A row kept earlier is still used, and the control row is kept as usual.
void GetTrdOnce(std::string_view NAME, float DIR, float FROUDE, int& NFRQ, std::span<float> FRQ, std::span<float> RE,
                std::span<float> IM, int& STATUS) {
  ReadTrd(NAME, DIR, FROUDE, NFRQ, FRQ, RE, IM, STATUS, false);
}

// Returns one stored value without interpolation. STATUS -1 means no such function or row, with a
// message; -2 means that no stored frequency is within tolerance, without one. RE and IM keep
// their old values in both cases.
void GETTRS(std::string_view NAME, float DIR, float FROUDE, float FREQ, float& RE, float& IM, int& STATUS) {
  STATUS = 0;
  Found r;
  if (!FindTrd("GETTRS", NAME, DIR, FROUDE, r)) {
    STATUS = -1;
    return;
  }
  const float tol = respstat::RealSetting(settings::kToleranceFr.key, 0.001f);
  const std::vector<float> frq = respstat::Reals(r.f[4], r.rec, respstat::kWorkRows);
  const auto at = std::find_if(frq.begin(), frq.end(), [&](float w) { return Near(w, FREQ, tol); });
  if (at == frq.end()) {
    STATUS = -2;
    return;
  }
  // The 1-based position is also the number of values to read, so nothing after the match is
  // fetched. A match at index 4 gives pos 5: five values of each part are read and the last one is
  // taken.
  const int pos = static_cast<int>(at - frq.begin()) + 1;
  const std::vector<float> re = respstat::Reals(r.f[5], r.rec, pos), im = respstat::Reals(r.f[6], r.rec, pos);
  // A part with fewer values than the frequencies leaves the caller's variable as it was.
  if (static_cast<int>(re.size()) >= pos) RE = re[static_cast<std::size_t>(pos - 1)];
  if (static_cast<int>(im.size()) >= pos) IM = im[static_cast<std::size_t>(pos - 1)];
}

namespace {

// The two-direction counterpart of FindTrd. Its control row is read afresh on each call and left
// in out.rows, and on success rec is likewise the address of the data row.
bool Find2td(const char* routine, std::string_view NAME, float DIR1, float DIR2, float FROUDE, Found& out) {
  const Tolerances t = ReadTolerances();
  out.f = respstat::Fields(
      routine, {"2TC.NAM", "2TC.DI1", "2TC.DI2", "2TC.FWS", "2TC.TFD", "2TD.FR1", "2TD.FR2", "2TD.REA", "2TD.IMA"});
  out.rec = out.f.empty() ? JNOADR : respstat::FindKey(out.f[0], NAME, 8);
  if (out.rec == JNOADR) {
    Say2ndMissing(NAME, "No transfer function data returned");
    return false;
  }
  out.rows = ReadRows(out.f[1], &out.f[2], out.f[3], out.f[4], out.rec);
  const int i = Match(out.rows, DIR1, &DIR2, FROUDE, t);
  if (i < 0) {
    MSGPUT("Second order transfer function");
    MSGADD(1, PaddedTrim(Name8(NAME)));
    MSGADD(1, "for wave directions $$$$G$$$ $$$$G$$$");
    MSGREA(DIR1);
    MSGREA(DIR2);
    MSGADD(1, "does not exist.");
    MSGPUT("No transfer function data returned");
    MSGUSE(2);
    return false;
  }
  out.rec = out.rows.adr[static_cast<std::size_t>(i)];
  return true;
}

}  // namespace

void GET2TD(std::string_view NAME, float DIR1, float DIR2, float FROUDE, int& N, std::span<float> FR1,
            std::span<float> FR2, std::span<float> RE, std::span<float> IM, int& STATUS) {
  STATUS = 0;
  Found r;
  if (!Find2td("GET2TD", NAME, DIR1, DIR2, FROUDE, r)) {
    N = 0;
    STATUS = -1;
    return;
  }
  // The four arrays are parallel, value k of each describing one pair of frequencies, so they
  // share one limit.
  const int cap = Cap(kRsMax2ndValues, std::min({FR1.size(), FR2.size(), RE.size(), IM.size()}));
  const std::vector<float> fr1 = respstat::Reals(r.f[5], r.rec, cap), fr2 = respstat::Reals(r.f[6], r.rec, cap),
                           re = respstat::Reals(r.f[7], r.rec, cap), im = respstat::Reals(r.f[8], r.rec, cap);
  N = static_cast<int>(fr1.size());
  CopyOut(fr1, FR1);
  CopyOut(fr2, FR2);
  CopyOut(re, RE);
  CopyOut(im, IM);
}

namespace {

bool FindLtd(const char* routine, std::string_view NAME, float DIR, float FROUDE, Found& out) {
  const Tolerances t = ReadTolerances();
  // Index 4 is the parameters, 5 the QJF values and 6 the XDM values; GETLTD and GETLTQ rely on
  // this order.
  out.f = respstat::Fields(routine, {"LTC.NAM", "LTC.DIR", "LTC.FWS", "LTC.LTD", "LTD.PAR", "LTD.QJF", "LTD.XDM"});
  out.rec = out.f.empty() ? JNOADR : respstat::FindKey(out.f[0], NAME, 8);
  if (out.rec == JNOADR) {
    Say({{"long term response named $$$$$$$$ does not exist", {Name8(NAME)}}, {kLtcWords.noData}}, 2);
    return false;
  }
  out.rows = ReadRows(out.f[1], nullptr, out.f[2], out.f[3], out.rec);
  const int i = Match(out.rows, DIR, nullptr, FROUDE, t);
  if (i < 0) {
    Say({{"Long term response $$$$$$$$, for wave direction $$$$G$$$", {Name8(NAME)}, {DIR}},
         {"and Froude number $$$$G$$$ does not exist.", {}, {FROUDE}},
         {kLtcWords.noData}},
        2);
    return false;
  }
  out.rec = out.rows.adr[static_cast<std::size_t>(i)];
  return true;
}

}  // namespace

void GETLTD(std::string_view NAME, float DIR, float FROUDE, int& NQ, std::span<float> QJF, std::span<float> XDM,
            int& NPAR, std::span<float> PAR, int& STATUS) {
  STATUS = 0;
  Found r;
  if (!FindLtd("GETLTD", NAME, DIR, FROUDE, r)) {
    NQ = 0;
    STATUS = -1;
    return;
  }
  // NPAR is the room on entry and the count on return. With NPAR 5 and an array of 3, at most 3
  // are read; a negative NPAR reads none. When the look-up fails it is left as passed and only NQ
  // is set to 0.
  const std::vector<float> par = respstat::Reals(r.f[4], r.rec, Cap(std::max(NPAR, 0), PAR.size()));
  NPAR = static_cast<int>(par.size());
  CopyOut(par, PAR);
  const int cap = Cap(kRsMaxLevels, std::min(QJF.size(), XDM.size()));
  const std::vector<float> q = respstat::Reals(r.f[5], r.rec, cap), x = respstat::Reals(r.f[6], r.rec, cap);
  NQ = static_cast<int>(q.size());
  CopyOut(q, QJF);
  CopyOut(x, XDM);
}

void GETLTQ(std::string_view NAME, float DIR, float FROUDE, float Q, float& X, int& STATUS) {
  STATUS = 0;
  Found r;
  if (!FindLtd("GETLTQ", NAME, DIR, FROUDE, r)) {
    STATUS = -1;
    return;
  }
  // Both arrays are read to the same limit, so a position found among the QJF values means the
  // same level in XDM.
  const std::vector<float> q = respstat::Reals(r.f[5], r.rec, kRsMaxLevels);
  const auto at = std::find_if(q.begin(), q.end(), [&](float v) { return Near(v, Q, 0.0001f); });
  if (at == q.end()) {
    // STATUS -2 tells a missing level from a missing response. No message is given and X is not
    // touched.
    STATUS = -2;
    return;
  }
  const std::size_t pos = static_cast<std::size_t>(at - q.begin());
  const std::vector<float> x = respstat::Reals(r.f[6], r.rec, kRsMaxLevels);
  if (pos < x.size()) X = x[pos];
}

namespace {

// The data row of a store: the matching row, or a new one appended to the
// control row's parallel arrays. -1 when the control row holds the most
// rows already (after a message).
struct Slot {
  int rec = JNOADR;
  int index = -1;  // 0-based entry of the control row
  bool added = false;
};

bool TooManyRows(const char* what, std::string_view name, const char* noStore) {
  // The number in the text is a literal, while the callers test kRsMaxRows; a change of that limit
  // needs the text changed with it.
  Say({{what, {Name8(name)}}, {"holds the most data rows, 360, already."}, {noStore}}, 2);
  return false;
}

}  // namespace

void PUTTRD(std::string_view NAME, float DIR, float FROUDE, int& N, std::span<const float> FRQ,
            std::span<const float> RE, std::span<const float> IM, int& STATUS) {
  STATUS = 0;
  const Tolerances t = ReadTolerances();
  const auto f =
      respstat::Fields("PUTTRD", {"TRC.NAM", "TRC.DIR", "TRC.FWS", "TRC.TFD", "TRD.FRQ", "TRD.REA", "TRD.IMA"});
  const int ctl = f.empty() ? JNOADR : respstat::FindKey(f[0], NAME, 8);
  if (ctl == JNOADR) {
    SayMissing(kTrcWords, NAME, kTrcWords.noStore);
    N = 0;
    STATUS = -1;
    return;
  }
  // N may be larger than the arrays or negative. The cut count makes the calls of first() below
  // valid and is used for all three arrays, which keeps them parallel.
  const int n = std::clamp(N, 0, static_cast<int>(std::min({FRQ.size(), RE.size(), IM.size()})));
  Rows fresh;
  // ROWS may be the kept entry itself, so it is used only up to the new record and not after the
  // appends, which change the control row it was read from.
  const Rows& rows = TrcRows(f[1], f[2], f[3], ctl, fresh);
  const int i = rows.adr.empty() ? -1 : Match(rows, DIR, nullptr, FROUDE, t);
  int rec = JNOADR;
  bool replace = false;
  if (i >= 0) {
    // A match within tolerance overwrites that row's data. The control row keeps the direction and
    // speed first stored, so small differences between calls do not move them.
    rec = rows.adr[static_cast<std::size_t>(i)];
    // Replacing presupposes old values: a row that exists but holds no frequencies is written like
    // a new one.
    replace = respstat::Count(f[4], rec) > 0;
  } else {
    if (static_cast<int>(rows.adr.size()) >= kRsMaxRows) {
      TooManyRows("Transfer function $$$$$$$$", NAME, kTrcWords.noStore);
      STATUS = -1;
      return;
    }
    // The data record is obtained before the control row is touched, so a failure here leaves no
    // entry without data behind it.
    rec = respstat::NewRecord(f[4]);
    if (rec == JNOADR) {
      STATUS = -1;
      return;
    }
    // All three arrays must grow together. If one were left out, ReadRows would cut the new entry
    // off, and later appends would stand against the wrong directions.
    respstat::AppendReal(f[1], ctl, DIR * kRadPerDeg);
    respstat::AppendReal(f[2], ctl, FROUDE);
    respstat::AppendInt(f[3], ctl, rec);
  }
  const std::size_t un = static_cast<std::size_t>(n);
  respstat::WriteReals(f[4], rec, FRQ.first(un), replace);
  respstat::WriteReals(f[5], rec, RE.first(un), replace);
  respstat::WriteReals(f[6], rec, IM.first(un), replace);
}

namespace {

// Orders the values by fr2, then by fr1 within each run of equal fr2, moving the other arrays
// along. For fr1 0.3, 0.1, 0.2 against fr2 0.5, 0.5, 0.7, the first pass changes nothing and the
// second gives 0.1, 0.3, 0.2. The loops are quadratic in n.
void Sort2nd(int n, std::span<float> fr1, std::span<float> fr2, std::span<float> re, std::span<float> im, float tol) {
  for (int j = 1; j < n; ++j) {
    for (int i = 0; i < j; ++i) {
      if (fr2[i] > fr2[j]) {
        std::swap(fr1[i], fr1[j]);
        std::swap(fr2[i], fr2[j]);
        std::swap(re[i], re[j]);
        std::swap(im[i], im[j]);
      }
    }
  }
  int g = 0;
  for (int j = 1; j < n; ++j) {
    // A run is measured from its first member and not from the previous value, so a slow drift of
    // small steps cannot join into one long run.
    if (fr2[j] > fr2[g] + tol) {
      g = j;
      continue;
    }
    // Only members of the current run are compared, so the order by fr2 from the first pass is
    // kept between runs.
    for (int i = g; i < j; ++i) {
      if (fr1[i] > fr1[j]) {
        std::swap(fr1[i], fr1[j]);
        std::swap(re[i], re[j]);
        std::swap(im[i], im[j]);
      }
    }
  }
}

}  // namespace

void PUT2TD(std::string_view NAME, float DIR1, float DIR2, float FROUDE, int& N, std::span<float> FR1,
            std::span<float> FR2, std::span<float> RE, std::span<float> IM, int& STATUS) {
  STATUS = 0;
  const Tolerances t = ReadTolerances();
  const auto f = respstat::Fields(
      "PUT2TD", {"2TC.NAM", "2TC.DI1", "2TC.DI2", "2TC.FWS", "2TC.TFD", "2TD.FR1", "2TD.FR2", "2TD.REA", "2TD.IMA"});
  const int ctl = f.empty() ? JNOADR : respstat::FindKey(f[0], NAME, 8);
  if (ctl == JNOADR) {
    MSGPUT("Second order transfer function named");
    MSGADD(1, PaddedTrim(Name8(NAME)));
    MSGADD(1, "does not exist.");
    MSGADD(1, "No transfer function data stored");
    MSGUSE(2);
    N = 0;
    STATUS = -1;
    return;
  }
  // Sort2nd indexes all four arrays up to this count, so it has to be limited by the smallest of
  // them.
  const int n = std::clamp(N, 0, static_cast<int>(std::min({FR1.size(), FR2.size(), RE.size(), IM.size()})));
  // Read directly and not kept, so this copy is unaffected by the appends below.
  const Rows rows = ReadRows(f[1], &f[2], f[3], f[4], ctl);
  const int i = rows.adr.empty() ? -1 : Match(rows, DIR1, &DIR2, FROUDE, t);
  int rec = JNOADR;
  bool replace = false;
  if (i >= 0) {
    rec = rows.adr[static_cast<std::size_t>(i)];
    replace = respstat::Count(f[5], rec) > 0;
  } else {
    if (static_cast<int>(rows.adr.size()) >= kRsMaxRows) {
      TooManyRows("Second order transfer function $$$$$$$$", NAME, "No transfer function data stored");
      STATUS = -1;
      return;
    }
    rec = respstat::NewRecord(f[5]);
    if (rec == JNOADR) {
      STATUS = -1;
      return;
    }
    // The four appends make one entry of the control row. Their order among themselves does not
    // matter, but each must happen once for every new row.
    respstat::AppendInt(f[4], ctl, rec);
    respstat::AppendReal(f[1], ctl, DIR1 * kRadPerDeg);
    respstat::AppendReal(f[2], ctl, DIR2 * kRadPerDeg);
    respstat::AppendReal(f[3], ctl, FROUDE);
  }
  // The sorting is done in the caller's own arrays, so they come back reordered. It runs only once
  // a data row is secured, and a refused store leaves them as they were.
  Sort2nd(n, FR1, FR2, RE, IM, t.freq);
  const std::size_t un = static_cast<std::size_t>(n);
  respstat::WriteReals(f[5], rec, FR1.first(un), replace);
  respstat::WriteReals(f[6], rec, FR2.first(un), replace);
  respstat::WriteReals(f[7], rec, RE.first(un), replace);
  respstat::WriteReals(f[8], rec, IM.first(un), replace);
}

void PUTLTD(std::string_view NAME, float DIR, float FROUDE, int& NQ, std::span<const float> QJF,
            std::span<const float> XDM, int NPAR, std::span<const float> PAR, int& STATUS) {
  STATUS = 0;
  const Tolerances t = ReadTolerances();
  const auto f =
      respstat::Fields("PUTLTD", {"LTC.NAM", "LTC.DIR", "LTC.FWS", "LTC.LTD", "LTD.PAR", "LTD.QJF", "LTD.XDM"});
  const int ctl = f.empty() ? JNOADR : respstat::FindKey(f[0], NAME, 8);
  if (ctl == JNOADR) {
    SayMissing(kLtcWords, NAME, kLtcWords.noStore);
    NQ = 0;
    STATUS = -1;
    return;
  }
  const int nq = std::clamp(NQ, 0, static_cast<int>(std::min(QJF.size(), XDM.size())));
  const int npar = std::clamp(NPAR, 0, static_cast<int>(PAR.size()));
  const Rows rows = ReadRows(f[1], nullptr, f[2], f[3], ctl);
  const int i = rows.adr.empty() ? -1 : Match(rows, DIR, nullptr, FROUDE, t);
  int rec = JNOADR;
  bool replace = false;
  if (i >= 0) {
    rec = rows.adr[static_cast<std::size_t>(i)];
    // This flag covers the level arrays only. The parameters have a count of their own and are
    // tested separately below.
    replace = respstat::Count(f[5], rec) > 0;
  } else {
    if (static_cast<int>(rows.adr.size()) >= kRsMaxRows) {
      TooManyRows("Long term response $$$$$$$$", NAME, kLtcWords.noStore);
      STATUS = -1;
      return;
    }
    rec = respstat::NewRecord(f[4]);
    if (rec == JNOADR) {
      STATUS = -1;
      return;
    }
    respstat::AppendReal(f[1], ctl, DIR * kRadPerDeg);
    respstat::AppendReal(f[2], ctl, FROUDE);
    // The address links the entry to its data row; FindLtd reaches the parameters and levels only
    // through it.
    respstat::AppendInt(f[3], ctl, rec);
  }
  // The parameters are replaced too, whatever their count was.
  respstat::WriteReals(f[4], rec, PAR.first(static_cast<std::size_t>(npar)), respstat::Count(f[4], rec) > 0);
  respstat::WriteReals(f[5], rec, QJF.first(static_cast<std::size_t>(nq)), replace);
  respstat::WriteReals(f[6], rec, XDM.first(static_cast<std::size_t>(nq)), replace);
}

void PUTFAD(std::string_view NAME, float DIR, float FROUDE, std::string_view SCA, float PRO, float SDM, int N,
            std::span<const float> HSV, std::span<const float> TZV, std::span<const float> OCC,
            std::span<const float> PDM, int& STATUS) {
  STATUS = 0;
  const Tolerances t = ReadTolerances();
  // Indices 0 to 6 lie in the control row, where 4 to 6 hold a text and two numbers for each
  // direction and speed; 7 to 10 are the parallel arrays of the data row.
  const auto f = respstat::Fields("PUTFAD", {"FAC.NAM", "FAC.DIR", "FAC.FWS", "FAC.FAD", "FAC.SCA", "FAC.PRO",
                                             "FAC.SDM", "FAD.HSV", "FAD.TZV", "FAD.OCC", "FAD.PDM"});
  const int ctl = f.empty() ? JNOADR : respstat::FindKey(f[0], NAME, 8);
  if (ctl == JNOADR) {
    Say({{"Long term fatigue named $$$$$$$$ does not exist", {Name8(NAME)}}, {"No long term fatigue data stored"}}, 2);
    STATUS = -1;
    return;
  }
  const int n = std::clamp(N, 0, static_cast<int>(std::min({HSV.size(), TZV.size(), OCC.size(), PDM.size()})));
  const Rows rows = ReadRows(f[1], nullptr, f[2], f[3], ctl);
  const int i = rows.adr.empty() ? -1 : Match(rows, DIR, nullptr, FROUDE, t);
  int rec = JNOADR;
  bool replace = false;
  if (i >= 0) {
    // A row stored again: its values and its direction's scatter diagram,
    // probability and damage are the new ones.
    rec = rows.adr[static_cast<std::size_t>(i)];
    replace = respstat::Count(f[7], rec) > 0;
    // The position is 1-based while i is 0-based, and it is overwritten only if the array reaches
    // that far: i = 2 needs at least three entries and changes the third. A shorter array is left
    // alone.
    if (respstat::Count(f[4], ctl) > i) respstat::PutTextAt(f[4], ctl, i + 1, SCA, 8);
    if (respstat::Count(f[5], ctl) > i) respstat::PutRealAt(f[5], ctl, i + 1, PRO);
    if (respstat::Count(f[6], ctl) > i) respstat::PutRealAt(f[6], ctl, i + 1, SDM);
  } else {
    if (static_cast<int>(rows.adr.size()) >= kRsMaxRows) {
      TooManyRows("Long term fatigue $$$$$$$$", NAME, "No long term fatigue data stored");
      STATUS = -1;
      return;
    }
    rec = respstat::NewRecord(f[7]);
    if (rec == JNOADR) {
      STATUS = -1;
      return;
    }
    // Six arrays grow by one entry each. The last three must not be skipped even for an empty text
    // or a zero, since their positions are matched to the directions by index when a row is stored
    // again.
    respstat::AppendReal(f[1], ctl, DIR * kRadPerDeg);
    respstat::AppendReal(f[2], ctl, FROUDE);
    respstat::AppendInt(f[3], ctl, rec);
    respstat::AppendText(f[4], ctl, SCA, 8);
    respstat::AppendReal(f[5], ctl, PRO);
    respstat::AppendReal(f[6], ctl, SDM);
  }
  const std::size_t un = static_cast<std::size_t>(n);
  respstat::WriteReals(f[7], rec, HSV.first(un), replace);
  respstat::WriteReals(f[8], rec, TZV.first(un), replace);
  respstat::WriteReals(f[9], rec, OCC.first(un), replace);
  respstat::WriteReals(f[10], rec, PDM.first(un), replace);
}

// Converts frequencies in place for a forward speed: w becomes w + (u / g) * cos(BETA) * w * w,
// with BETA in radians. For FROUDE 0.2, length 100 and g 9.81, u is about 6.26; at BETA 0 a
// frequency of 0.5 becomes about 0.66. A second call on the same array would convert it twice.
void GETGCL(int N, float FROUDE, float BETA, std::span<float> OMEGA) {
  if (N <= 0) return;
  const float g = respstat::RealSetting(settings::kGravity.key, 9.81f);
  const int dir = respstat::CurrentDir();
  std::array<float, 1> length{1.0f};
  int n = 1, ierr = 0;
  settings::kCharLengths.get(1, std::max(dir, 1), n, length, ierr);
  // Without a length the speed becomes 0, so the frequencies come back unchanged and no error is
  // returned.
  if (ierr < 0 || n < 1) length[0] = 0.0f;
  const float u = FROUDE * std::sqrt(g * length[0]);
  const float c = (u / g) * std::cos(BETA);
  // N is cut to the array, so a larger N converts just the values that exist.
  const int count = std::min(N, static_cast<int>(OMEGA.size()));
  for (int i = 0; i < count; ++i) {
    const float w = OMEGA[static_cast<std::size_t>(i)];
    OMEGA[static_cast<std::size_t>(i)] = w + c * w * w;
  }
}

}  // namespace korvel
