// Field identifiers are resolved at each call, as in the function-table
// services: a list is filled in whatever directory the module selected.
#include "envfat/names.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "envfat/frame.h"
#include "envfat/funtab.h"
#include "envfat/wavedirs.h"
#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "foundation/text/padded.h"
#include "qb/src/accessors.h"
#include "qb/src/fieldname.h"
#include "qb/src/jcon.h"
#include "qb/src/keylookup.h"
#include "qb/src/names.h"
#include "qb/src/records.h"
#include "ui/xs.h"

namespace korvel {
namespace {

// Buffers are sized by kMaxList and the same number is passed as the room for a fill, so the two
// must change together.
constexpr int kMaxList = 1000;
constexpr int kFunLen = 8;
constexpr int kSncLen = 16;

struct Group {
  std::string_view ident;
  std::string_view filter;
};
// ZULSNG looks an ident up here and hands its filter to ZUFLNA as the curve type. The empty filter
// of SNCrvAll becomes one blank there, the same type argument the SNCurve list uses.
constexpr std::array<Group, 10> kGroups{{
    {"SNCrvABS", "LIBRARY-ABS"},
    {"SNCrvAPI", "LIBRARY-API"},
    {"SNCrvYTXOld", "LIBRARY-YTXOLD"},
    {"SNCrvYTX2010Q417", "LIBRARY-YTXRPQ417-2010"},
    {"SNCrvYTX2010N614", "LIBRARY-YTXCN61.4-2010"},
    {"SNCrvDOE", "LIBRARY-DOE"},
    {"SNCrvHSE", "LIBRARY-HSE"},
    {"SNCrvNO", "LIBRARY-NORSOK"},
    {"SNCrvNS", "LIBRARY-NS"},
    {"SNCrvAll", ""},
}};

// A list of names of LEN characters, one after another.
struct NameList {
  // The text starts as blanks, so a shorter entry such as NONE is already padded to len.
  explicit NameList(int length) : len(length), text(static_cast<size_t>(kMaxList * length), ' ') {}
  int len;
  int n = 0;
  std::string text;
  // The span runs from entry k to the end of the text, not over one entry: Fill needs the
  // remainder to append several names, while LeftJustify cuts it to len. With len 8, entry 2
  // starts at character 16.
  std::span<char> From(int k) { return std::span<char>(text).subspan(static_cast<size_t>(k * len)); }
  std::string_view Entry(int k) const { return std::string_view(text).substr(static_cast<size_t>(k * len), len); }
  // Appends the names of FIELD of type TYPE, as many as there is room for.
  void Fill(std::string_view field, std::string_view type, int room) {
    // Without room ZUFLNA is not called and n stays as it is. Callers pass kMaxList less the
    // entries already present.
    int got = 0;
    if (room > 0) ZUFLNA(field, type, room, got, From(n), len);
    n += got;
  }
  void LeftJustify() {
    for (int k = 0; k < n; ++k) {
      std::span<char> e = From(k).first(static_cast<size_t>(len));
      std::string lead(std::string_view(e.data(), e.size()));
      const size_t first = lead.find_first_not_of(' ');
      lead = first == std::string::npos ? std::string() : lead.substr(first);
      lead.resize(static_cast<size_t>(len), ' ');
      std::copy(lead.begin(), lead.end(), e.begin());
    }
  }
  // Only the n filled entries are passed, not the blank rest: 3 names of 16 characters make 48.
  // The count in nput is not looked at.
  void Put(std::string_view key, int& STATUS) const {
    int nput = 0;
    XSPTVC(key, std::string_view(text).substr(0, static_cast<size_t>(n * len)), n, nput, STATUS, len);
  }
};

void PutNames(std::string_view key, std::string_view field, std::string_view type, int len, int& STATUS) {
  NameList list(len);
  list.Fill(field, type, kMaxList);
  // The length alone decides: 16-character names are shifted left, 8-character names go out as
  // ZUFLNA delivered them.
  if (len == kSncLen) list.LeftJustify();
  list.Put(key, STATUS);
}

// The user-defined curves: USER, then LOGA, then STOCHASTIC; sorted by name
// when there is a stochastic one.
void PutUserCurves(int& STATUS) {
  NameList list(kSncLen);
  list.Fill("SNC.NAM", "USER", kMaxList);
  list.Fill("SNC.NAM", "LOGA", kMaxList - list.n);
  // Kept so that the test below can tell whether stochastic curves were added; without them the
  // order USER, LOGA stays.
  const int before = list.n;
  list.Fill("SNC.NAM", "STOCHASTIC", kMaxList - list.n);
  list.LeftJustify();
  if (list.n > before) {
    for (int i = 0; i + 1 < list.n; ++i) {
      for (int j = i + 1; j < list.n; ++j) {
        // Left justification has to come first, since leading blanks would otherwise decide this
        // comparison. Equal names stay in place.
        if (list.Entry(i) <= list.Entry(j)) continue;
        std::swap_ranges(list.From(i).begin(), list.From(i).begin() + kSncLen, list.From(j).begin());
      }
    }
  }
  list.Put("SNCuser", STATUS);
}

// The wave spectra in their numeric ordering, then the directional spectra.
void PutWaveSpectra(int& STATUS) {
  NameList list(kFunLen);
  list.Fill("FUN.NAM", "WAV-SPC", kMaxList);
  list.Fill("DWC.NAM", " ", kMaxList - list.n);
  list.Put("WaveSpec", STATUS);
}

void PutAngles(std::string_view key, std::span<const float> angles, int n, int& STATUS) {
  int nput = 0;
  XSPRVC(key, angles, n, nput, STATUS);
}

// Returns false only for a code that matches no list. A list that could not be put returns true
// with STATUS set, so ZUCLST gives the illegal-code message for the first case alone.
bool Fill(std::string_view code, int& STATUS) {
  if (code == "WaveSpr+Fil") {
    PutNames("WaveSpr", "FUN.NAM", "WAV-SPR", kFunLen, STATUS);
  } else if (code == "WaveSprN+Fil") {
    NameList list(kFunLen);
    // NONE takes entry 0 ahead of the stored functions, so n starts at 1 and the room is one less.
    std::copy_n("NONE", 4, list.From(0).begin());
    list.n = 1;
    list.Fill("FUN.NAM", "WAV-SPR", kMaxList - 1);
    list.Put("WaveSprN", STATUS);
  } else if (code == "WaveStat+Fil") {
    PutNames("WaveStat", "WST.NAM", " ", kFunLen, STATUS);
  } else if (code == "WaveScat+Fil") {
    PutNames("WaveScat", "WST.NAM", "SCATTER", kFunLen, STATUS);
  } else if (code == "WaveDirec+Fil") {
    std::vector<float> angles(kMaxList);
    int n = 0, left = 0;
    ZUGDIR(kMaxList, n, angles, left);
    PutAngles("WaveDirec", angles, n, STATUS);
  } else if (code == "WaveDirD+Fil") {
    std::vector<float> angles(kMaxList);
    int n = 0, left = 0;
    ZULDWD(kMaxList, n, angles, left);
    PutAngles("WaveDirD", angles, n, STATUS);
  } else if (code == "SNCurve+Fil") {
    PutNames("SNCurve", "SNC.NAM", " ", kSncLen, STATUS);
  } else if (code.find("SNCrv") != std::string_view::npos) {
    // Removes the four characters of +Fil and keeps at most 20: SNCrvABS+Fil has 12 characters, so
    // the first 8 remain. The inner min keeps the unsigned subtraction from wrapping. An unknown
    // group is not illegal here: ZULSNG gives N = 0 and an empty list is put.
    const std::string_view ident = code.substr(0, std::min<size_t>(code.size() - std::min<size_t>(code.size(), 4), 20));
    NameList list(kSncLen);
    ZULSNG(ident, kMaxList, list.n, list.text);
    list.Put(ident, STATUS);
  } else if (code == "SNCuser+Fil") {
    PutUserCurves(STATUS);
  } else if (code == "EQDamp+Fil") {
    PutNames("EQDamp", "FUN.NAM", "EQU-DMP", kFunLen, STATUS);
  } else if (code == "EQSpec+Fil") {
    PutNames("EQSpec", "FUN.NAM", "EQU-SPC", kFunLen, STATUS);
  } else if (code == "WaveSpec+Fil") {
    PutWaveSpectra(STATUS);
  } else {
    return false;
  }
  return true;
}

}  // namespace

void ZUCLST(std::string_view ACTION, int& STATUS) {
  STATUS = 0;
  int directory = 0;
  ZUSDIR("ZU", directory);
  // The list's own status, kept apart from the directory calls; any nonzero value becomes STATUS
  // 1. No path returns before the RESET below, which has to follow the ZU selection.
  int put = 0;
  if (!Fill(PaddedTrim(ACTION), put)) {
    MSGPUT("Callback to S/R ZUCLST is illegal. Action code:");
    MSGPUT(ACTION);
    MSGUSE(5);
    STATUS = 1;
  } else if (put != 0) {
    STATUS = 1;
  }
  ZUSDIR("RESET", directory);
}

void ZULSNG(std::string_view IDENT, int MAXN, int& N, std::span<char> NAMES) {
  N = 0;
  const std::string_view ident = PaddedTrim(IDENT);
  for (const Group& g : kGroups) {
    if (g.ident != ident) continue;
    ZUFLNA("SNC.NAM", g.filter.empty() ? std::string_view(" ") : g.filter, MAXN, N, NAMES, kSncLen);
    return;
  }
}

void ZULDWD(int MAXN, int& N, std::span<float> ANGLES, int& EXCESS) {
  N = 0;
  EXCESS = 0;
  int idtab = 0, dir = 0, ang = 0, kind = 0, ierr = 0;
  QBGTID("DWD.DIR", idtab, dir, kind, ierr);
  if (ierr != 0) return;
  QBGTID("DWD.ANG", idtab, ang, kind, ierr);
  if (ierr != 0) return;
  int rows = 0;
  QBNREC(idtab, rows);
  // A negative MAXN gives 0 and one above rows gives rows. With 12 rows and MAXN 10, N is 10 and
  // EXCESS 2.
  N = std::clamp(MAXN, 0, rows);
  EXCESS = rows - N;
  for (int k = 1; k <= N; ++k) {
    int iarec = JNOADR;
    QBADIX(idtab, dir, JNONE, k, iarec);
    float radians = 0.0f;
    QBFR1(JGET, idtab, iarec, ang, radians);
    // 5729.5776 is 100 times 180/pi, so the rounding is done in hundredths of a degree: 0.7853982
    // radians gives 4500 and then 45.0.
    const float degrees = static_cast<float>(std::lround(radians * 5729.5776f)) / 100.0f;
    ANGLES[static_cast<size_t>(k - 1)] = std::fabs(degrees) < 0.001f ? 0.0f : degrees;
  }
}

void RGENAM(int OPTION, int NUMBER, std::span<char> NAME, int& STATUS) {
  STATUS = 0;
  std::array<char, 4> prefix{' ', ' ', ' ', ' '};
  if (OPTION == 0) {
    // The prefix is saved before NAME is blanked below, because with OPTION 0 it comes from NAME
    // itself.
    const size_t n = std::min<size_t>({PaddedLength(std::string_view(NAME.data(), NAME.size())), 4, NAME.size()});
    std::copy_n(NAME.begin(), n, prefix.begin());
  } else if (OPTION >= 4 && OPTION <= 6) {
    constexpr std::array<std::string_view, 3> kPrefixes{"INRC", "INRS", "ISTR"};
    std::copy_n(kPrefixes[static_cast<size_t>(OPTION - 4)].begin(), 4, prefix.begin());
  } else {
    return;
  }
  std::fill(NAME.begin(), NAME.end(), ' ');
  std::copy_n(prefix.begin(), std::min<size_t>(4, NAME.size()), NAME.begin());
  // A NAME of four characters or fewer holds just the prefix; the number is not examined, so even
  // one out of range leaves STATUS 0.
  if (NAME.size() <= 4) return;
  std::span<char> rest = NAME.subspan(4);
  if (NUMBER < 1 || NUMBER > 9999) {
    std::copy_n("****", std::min<size_t>(4, rest.size()), rest.begin());
    STATUS = -1;
    return;
  }
  Chars<4> digits;
  int lout = 0;
  // OPTION 4 with NUMBER 12 gives INRC, two blanks and 12. Characters after the eighth stay blank
  // from the fill above.
  ITOCHR(NUMBER, "R", digits.span(), 4, lout);
  std::copy_n(digits.view().begin(), std::min<size_t>(4, rest.size()), rest.begin());
}

void RGENUM(std::string_view NAME, int& NUMBER, int& STATUS) {
  STATUS = 0;
  const std::string_view rest = NAME.size() > 4 ? NAME.substr(4) : std::string_view();
  int istat = 0;
  const int32_t value = CHRTOI(rest, istat);
  if (istat != 0) {
    // NUMBER keeps the caller's value on failure, so STATUS must be looked at first.
    STATUS = -1;
    return;
  }
  NUMBER = value;
}

void ZUNMTY(std::string_view TABLE, std::string_view NAME, std::span<char> TYPE, int& STATUS) {
  // Blanked before any lookup, so both failure returns leave TYPE blank and not with an old type.
  std::fill(TYPE.begin(), TYPE.end(), ' ');
  const std::string table(PaddedTrim(TABLE.substr(0, std::min<size_t>(TABLE.size(), 3))));
  int idtab = 0, nam = 0, typ = 0, kind = 0, e1 = 0, e2 = 0;
  QBGTID(table + ".NAM", idtab, nam, kind, e1);
  QBGTID(table + ".TYP", idtab, typ, kind, e2);
  if (e1 != 0 || e2 != 0) {
    STATUS = -1;
    return;
  }
  int pos = 0, iarec = JNOADR;
  // Only the first 8 characters of NAME are searched for; an iarec still equal to JNOADR means no
  // such row.
  QBKCH1(idtab, nam, Chars<JMXCKY>(NAME.substr(0, std::min<size_t>(NAME.size(), 8))), pos, iarec);
  if (iarec == JNOADR) {
    STATUS = 1;
    return;
  }
  std::string type(16, ' ');
  int nch = 16;
  QBFC1(JGET, idtab, iarec, typ, std::span<char>(type), nch);
  // A shorter TYPE receives the type cut to its length; a longer one keeps blanks at its end.
  std::copy_n(type.begin(), std::min<size_t>(16, TYPE.size()), TYPE.begin());
  STATUS = 0;
}

}  // namespace korvel
