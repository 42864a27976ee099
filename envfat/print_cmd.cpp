// ZUCPRI: the PRINT command of the environment library. It fills the print
// dialogs' lists, makes the direction spacing of a spreading function
// active or inactive, and on accept prints the selected wave spectra,
// spreading function, wave statistics, earthquake spectra and damping
// functions and S-N curves on the selected print device.
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "envfat/dialog_lists.h"
#include "envfat/frame.h"
#include "envfat/funtab.h"
#include "envfat/print_internal.h"
#include "envfat/print_tables.h"
#include "envfat/wavestat.h"
#include "foundation/messages/msg.h"
#include "foundation/print/print.h"
#include "foundation/text/chars.h"
#include "modeldir/records.h"
#include "qb/src/accessors.h"
#include "qb/src/jcon.h"
#include "qb/src/names.h"
#include "qb/src/records.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "ui/xs.h"

namespace korvel {

namespace envprint {

// A message of one line and a blank line, the dialog kept for another try.
void EmptySelection(std::string_view text, int& STATUS) {
  MSGPUT(text);
  MSGPUT(" ");
  MSGUSE(2);
  XSNTRY(1);
  // The nonzero STATUS also keeps ZUCPRI from saying where the print went.
  STATUS = 1;
}

// The names of the multiple-name item KEY, LEN characters each.
std::vector<std::string> Selected(std::string_view key, int len) {
  std::vector<char> all(static_cast<std::size_t>(kMaxNames * len), ' ');
  int32_t n = 0;
  int st = 0;
  XSGTVC(key, all, kMaxNames, n, st, len);
  std::vector<std::string> names;
  // Status -3 is accepted and its names are used. Any other nonzero status gives an empty vector,
  // which the callers treat like an empty selection.
  if (st != 0 && st != -3) return names;
  // The count is held within the buffer whatever XSGTVC returned. Blank entries are dropped; the
  // others keep all LEN characters, padding included.
  for (int i = 0; i < std::clamp(n, 0, kMaxNames); ++i) {
    std::string name(all.data() + static_cast<std::size_t>(i * len), static_cast<std::size_t>(len));
    if (!PaddedTrim(name).empty()) names.push_back(name);
  }
  return names;
}

void FillNames(std::string_view key, std::string_view field, std::string_view prefix, int len, int& STATUS) {
  std::vector<char> all(static_cast<std::size_t>(kMaxNames * len), ' ');
  int n = 0;
  ZUFLNA(field, prefix, kMaxNames, n, all, len);
  int32_t nput = 0;
  // The whole buffer is passed, blank rest included, so n alone marks where the names end.
  XSPTVC(key, std::string_view(all.data(), all.size()), n, nput, STATUS, len);
}

void FillSnCurves(std::string_view key, int& STATUS) {
  int tab = 0, fld = 0, kind = 0, ierr = 0;
  QBGTID("SNC.NAM", tab, fld, kind, ierr);
  // Stays 0 when the lookup of SNC.NAM fails, and then no message is given. The overflow is judged
  // from the table's own record count, because the n filled below is limited to kMaxNames and
  // could not show it.
  int stored = 0;
  if (ierr == 0) QBNREC(tab, stored);
  if (stored > kMaxNames) {
    char line[64];
    MSGPUT("Maximum number of SN-curve names which");
    std::snprintf(line, sizeof line, "may be transferred are ........: %5d", kMaxNames);
    MSGPUT(line);
    std::snprintf(line, sizeof line, "Number of SN-curves stored are.: %5d", stored);
    MSGPUT(line);
    MSGUSE(2);
  }
  std::vector<char> all(static_cast<std::size_t>(kMaxNames * 16), ' ');
  int n = 0;
  // The overflow has just been reported with both counts, so messages of level 2 are off while
  // ZUFLNA fills the list. They have to come on again right after it, or later ones of that level
  // would be lost.
  MSGLVL("OFF", 2);
  ZUFLNA("SNC.NAM", " ", kMaxNames, n, all, 16);
  MSGLVL("ON", 2);
  // Left-justified names.
  for (int i = 0; i < n; ++i) {
    auto* p = all.data() + static_cast<std::size_t>(i * 16);
    std::string name = Trimmed(std::string_view(p, 16));
    // An entry that is all blank becomes empty here and is padded back to 16 blanks. The padding
    // also overwrites the characters a shift leaves behind at the end of the entry.
    name.erase(0, name.find_first_not_of(' ') == std::string::npos ? name.size() : name.find_first_not_of(' '));
    std::copy_n(Padded(name, 16).begin(), 16, p);
  }
  int32_t nput = 0;
  XSPTVC(key, std::string_view(all.data(), all.size()), n, nput, STATUS, 16);
}

// The list key of the sorted S-N curve dialog: "Name" followed by the
// society, or by the maker's group; the choice is kept in the settings.
bool SortedListKey(std::string& key, int& STATUS) {
  Chars<20> society, group;
  XSGALT("SNSoc", society.span(), STATUS);
  if (STATUS != 0) return false;
  std::string word(society.trimmed());
  // The group is read only for YTX. Two groups have lists of their own: RP-Q417-2010 gives the key
  // NameRP-Q417-2010, while a group other than these two leaves NameYTX.
  if (word == "YTX") {
    XSGALT("SNGrpYTX", group.span(), STATUS);
    if (STATUS != 0) return false;
    if (group.trimmed() == "RP-Q417-2010" || group.trimmed() == "CN-61.4-2010") word = group.trimmed();
  }
  key = "Name" + word;
  // The settings are written only after the dialog reads have succeeded, so a failed read leaves
  // the earlier choice in place.
  settings::kSnCurveSociety.set(Padded(word, 20));
  settings::kSnCurveGroup.set(group.view());
  return true;
}

}  // namespace envprint

namespace {

using namespace envprint;

// Read once per command by ZUCPRI and handed down unchanged; the values here are what the settings
// calls start from.
struct Settings {
  int32_t orient = 2, dest = 1;
  float gravity = 9.81f, tolerance = 0.0f;
};

// The type word of function NAME; false when it does not exist (reported).
bool FunctionType(std::string_view name, std::string& type) {
  Chars<16> t;
  std::array<char, 3 * 72> text{};
  std::array<int32_t, 2> scl{};
  std::array<float, 10> par{};
  // Starts at the size of par. Callers need only the type; text, scl and par are here because the
  // GET call takes them all.
  int npar = 10, st = 0;
  ZUAFUN("GET", name, t.span(), text, scl, npar, par, st);
  type = std::string(t.trimmed());
  return st == 0;
}

void SpreadingNameUpdate(int& STATUS) {
  Chars<8> name;
  XSGTXT("Name", name.span(), STATUS);
  if (STATUS != 0) {
    STATUS = 1;
    return;
  }
  std::string type;
  if (!FunctionType(name.view(), type)) {
    STATUS = 1;
    return;
  }
  // Only WAV-SPR-COS takes a spacing from the user: -1 makes the item active and 30 is put in as a
  // first value, while 0 makes it inactive for other types.
  if (type == "WAV-SPR-COS") {
    XSPVAL("Space", -1, STATUS);
    XSPREA("Space", 30.0f, STATUS);
  } else {
    XSPVAL("Space", 0, STATUS);
  }
  STATUS = STATUS != 0 ? 1 : 0;
}

void PrintSpreading(const Settings& s, int& STATUS) {
  Chars<8> name;
  XSGTXT("Name", name.span(), STATUS);
  if (STATUS != 0 || name.trimmed().empty()) {
    EmptySelection("No wave spreading function selected", STATUS);
    return;
  }
  std::string type;
  if (!FunctionType(name.view(), type)) {
    STATUS = 1;
    return;
  }
  // Types other than WAV-SPR-COS have no active Space item, so it is not read and 30 is passed on
  // for them.
  float spacing = 30.0f;
  if (type == "WAV-SPR-COS") {
    XSGREA("Space", spacing, STATUS);
    if (STATUS != 0) {
      STATUS = 1;
      return;
    }
  }
  STATUS = ZUPRSF(name.view(), s.orient, spacing);
}

void PrintSpectra(int& STATUS) {
  Chars<30> alt;
  XSGALT("Spec", alt.span(), STATUS);
  if (STATUS != 0) {
    STATUS = 1;
    return;
  }
  // The alternative decides where the selection is: a single name in SName, printed at once, or
  // several in MName for the statistics below.
  if (alt.trimmed() != "Spectrum Statistics") {
    Chars<8> name;
    XSGTXT("SName", name.span(), STATUS);
    if (STATUS != 0 || name.trimmed().empty()) {
      EmptySelection("No wave spectra selected", STATUS);
      return;
    }
    int dest = 1;
    settings::kPrintDestin.get(dest);
    ZUPRSP(1, dest, name.view(), STATUS);
    STATUS = 0;
    return;
  }
  const std::vector<std::string> names = Selected("MName", 8);
  if (names.empty()) return EmptySelection("No wave spectra selected", STATUS);
  // The outer loop runs over the types, so the spectra come out grouped in this order and not as
  // selected: a JONSWAP, a PM and another JONSWAP print as PM, JONSWAP, JONSWAP. A name whose type
  // is not listed here is passed over.
  for (std::string_view word : {"WAV-SPC-PM", "WAV-SPC-JONSWAP", "WAV-SPC-GAMMA", "WAV-SPC-USER", "WAV-SPC-TH",
                                "WAV-SPC-OCHIHUBB", "WAV-SPC-ISSC"}) {
    bool open = false;
    int st = 0;
    for (const std::string& name : names) {
      std::string type;
      if (!FunctionType(name, type) || type != word) continue;
      // Call 1 is made at the first name of a type, so a type without selected names is not
      // started. If it fails, no name of that type is printed.
      if (!open) {
        ZUPRWS(1, name, st);
        open = true;
        if (st != 0) break;
      }
      ZUPRWS(2, name, st);
      if (st != 0) break;
    }
    // Call 3 is made for each type reached, even when no name matched or a print failed. It has
    // its own status so that st still tells whether to stop. The list is not empty here, so back()
    // is valid.
    int removed = 0;
    ZUPRWS(3, names.back(), removed);
    if (st != 0) return;
  }
}

void PrintStatistics(const Settings& s, int& STATUS) {
  const std::vector<std::string> names = Selected("Name", 8);
  if (names.empty()) return EmptySelection("No wave statistics selected", STATUS);
  const WstFields f = ZuWstFields();
  for (const std::string& name : names) {
    const int iarec = ZuFindWst(name);
    // A selected name without a row is skipped and the others are still printed.
    if (iarec == JNOADR) continue;
    Chars<16> type;
    int nch = 16;
    QBFC1(JGET, f.tab, iarec, f.typ, type.span(), nch);
    int st = 0;
    const std::string_view t = type.trimmed();
    // The stored type selects the routine: NORDENSTROM is the one that needs gravity, and a type
    // not named here goes to ZUPROH. A failed print ends the loop with STATUS still 0.
    if (t == "NORDENSTROM") ZUPRNO(name, s.gravity, st);
    else if (t == "SCATTER") ZUPRSC(name, s.dest, s.tolerance, st);
    else if (t == "ISSC-SCATTER") ZUPRIS(name, s.dest, s.tolerance, st);
    else ZUPROH(name, s.dest, s.tolerance, st);
    if (st != 0) return;
  }
}

void PrintSnCurves(bool sorted, int& STATUS) {
  std::string key = "Name";
  // The sorted dialog has one list per society or group, so the key must be known before the
  // selection can be read.
  if (sorted && !SortedListKey(key, STATUS)) {
    STATUS = 1;
    return;
  }
  const std::vector<std::string> names = Selected(key, 16);
  if (names.empty()) return EmptySelection("No SN-curves selected", STATUS);
  int st = 0;
  // Call 1 comes before the curves and call 3 after them. When call 1 fails, neither follows; once
  // it has succeeded, call 3 is made even if a curve fails.
  ZUPRSN(1, names.front(), st);
  if (st != 0) return;
  for (const std::string& name : names) {
    int iddir = 0, iarec = 0, found = 0;
    KVCADR("SNC", name, iddir, iarec, found);
    // Curves that are not found are skipped without ending the print.
    if (iarec <= 0) continue;
    ZUPRSN(2, name, st);
    if (st != 0) break;
  }
  int removed = 0;
  ZUPRSN(3, names.back(), removed);
}

void Dispatch(std::string_view code, const Settings& s, int& STATUS) {
  // Status of the dialog resets and single prints, which is not passed on by itself; only what is
  // written to STATUS reaches the caller. Pri+SNG+Upd has an empty branch so that it is not taken
  // for an illegal code.
  int st = 0;
  if (code == "Pri+WSP+Upd") {
    XSPALT("Spec", "Spectrum Statistics", st);
    XSPUND("MName", st);
  } else if (code == "Pri+WSF+Upd") {
    XSPVAL("Space", 0, st);
  } else if (code == "Pri+WSF+Nam+Upd") {
    SpreadingNameUpdate(STATUS);
  } else if (code == "Pri+EqS+Upd" || code == "Pri+EqD+Upd" || code == "Pri+WST+Upd" || code == "Pri+SNC+Upd") {
    XSPUND("Name", st);
  } else if (code == "Pri+SNG+Upd") {
  } else if (code == "Pri+EqS+Nam+Fil") {
    FillNames("Name", "FUN.NAM", "EQU-SPC", 8, STATUS);
  } else if (code == "Pri+EqD+Nam+Fil") {
    FillNames("Name", "FUN.NAM", "EQU-DMP", 8, STATUS);
  } else if (code == "Pri+WSP+MNm+Fil") {
    FillNames("MName", "FUN.NAM", "WAV-SPC", 8, STATUS);
  } else if (code == "Pri+WSP+SNm+Fil") {
    FillNames("SName", "FUN.NAM", "WAV-SPC", 8, STATUS);
  } else if (code == "Pri+WSF+Nam+Fil") {
    FillNames("Name", "FUN.NAM", "WAV-SPR", 8, STATUS);
  } else if (code == "Pri+WST+Nam+Fil") {
    FillNames("Name", "WST.NAM", " ", 8, STATUS);
  } else if (code == "Pri+SNC+Nam+Fil") {
    FillSnCurves("Name", STATUS);
  } else if (code == "Pri+EqS+Acc" || code == "Pri+EqD+Acc") {
    const std::vector<std::string> names = Selected("Name", 8);
    if (names.empty()) return EmptySelection("No earthquake spectra selected", STATUS);
    for (const std::string& name : names) {
      // Spectra go straight to ZUPRSP. A damping function is read first, because EQU-DMP-CON is
      // printed by ZUPRDM from its text and parameters, while other damping types share ZUPRSP
      // with the spectra.
      if (code == "Pri+EqD+Acc") {
        Chars<16> type;
        std::array<char, 3 * 72> text{};
        std::array<int32_t, 2> scl{};
        std::array<float, 10> par{};
        int npar = 10;
        ZUAFUN("GET", name, type.span(), text, scl, npar, par, st);
        // A damping function that cannot be read ends the command with STATUS 1; those before it
        // are already printed.
        if (st != 0) {
          STATUS = 1;
          return;
        }
        if (type.trimmed() == "EQU-DMP-CON") {
          ZUPRDM(s.dest, name, std::string_view(text.data(), text.size()), par, st);
          continue;
        }
      }
      ZUPRSP(0, s.dest, name, st);
      if (st != 0) break;
    }
  } else if (code == "Pri+WSP+Acc") {
    PrintSpectra(STATUS);
  } else if (code == "Pri+WSF+Acc") {
    PrintSpreading(s, STATUS);
  } else if (code == "Pri+WST+Acc") {
    PrintStatistics(s, STATUS);
  } else if (code == "Pri+SNC+Acc" || code == "Pri+SNG+Acc") {
    PrintSnCurves(code == "Pri+SNG+Acc", STATUS);
  } else {
    MSGPUT("Callback to S/R ZUCPRI is illegal. Action code:");
    MSGPUT(code);
    MSGUSE(5);
    STATUS = 1;
  }
}

}  // namespace

void ZUCPRI(std::string_view ACTION, int& STATUS) {
  STATUS = 0;
  Settings s;
  settings::kPrintOrient.get(s.orient);
  settings::kPrintDestin.get(s.dest);
  settings::kGravity.get(s.gravity);
  settings::kToleranceHs.get(s.tolerance);
  // Directory status, kept apart so that neither ZUSDIR call can change the STATUS of the command.
  int st = 0;
  ZUSDIR("ZU", st);
  const std::string_view code = PaddedTrim(ACTION);
  // Dispatch returns here on every path, including its early returns, so the directory is always
  // reset below. The destination is reported before that, and only for accept codes that left
  // STATUS 0.
  Dispatch(code, s, STATUS);
  // A print says where it went, as every print does.
  if (STATUS == 0 && code.ends_with("+Acc")) PrintSayWhere(STATUS);
  ZUSDIR("RESET", st);
}

}  // namespace korvel
