// Pieces the module's callbacks share.
#pragma once

#include <initializer_list>
#include <string_view>

#include "foundation/text/chars.h"
#include "modeldir/records.h"
#include "respstat/dirs.h"
#include "ui/xs.h"

namespace korvel::rscb {

// The action code without trailing blanks.
inline std::string_view ActionTrimmed(std::string_view action) { return PaddedTrim(action); }

// "Callback to S/R <ROUTINE> is illegal. Action code:" and the code,
// severity 5, STATUS 1.
void Illegal(std::string_view routine, std::string_view ACTION, int& STATUS);
// A computation this program does not have: said at severity 2, STATUS 1.
void NotAvailable(std::string_view what, std::string_view routine, int& STATUS);
// A refused input: the lines at severity 2, the dialog kept open for a new
// try when NEWTRY, STATUS 1.
void Refuse(std::initializer_list<std::string_view> lines, int& STATUS, bool newTry);
// Puts the names of FIELD's rows of TYPE (in directory 1 when COMMON, else
// the current one) under IDENT; a spreading list ends with "NONE". An empty
// list is refused with EMPTY. False when nothing was put.
bool FillNames(std::string_view ident, std::string_view field, std::string_view type, bool common,
               std::string_view empty, bool spreading, int& STATUS);

// Directory 1 while it lives when COMMON, else the current directory; the
// directory current before is current again when it goes. Directory 1 is
// selected only when another one is current.
struct Where {
  explicit Where(bool common) {
    if (common && kept.saved() != 1) {
      int st = 0;
      RSSELD(1, st);
    }
  }
  RsKeptDirectory kept;
};

// Dialog puts done one after the other while each succeeds.
struct Steps {
  bool ok = true;
  Steps& undef(std::string_view key) {
    if (ok) {
      int st = 0;
      XSPUND(key, st);
      ok = st == 0;
    }
    return *this;
  }
  Steps& text(std::string_view key, std::string_view value) {
    if (ok) {
      int st = 0;
      XSPTXT(key, value, st);
      ok = st == 0;
    }
    return *this;
  }
  Steps& alt(std::string_view key, std::string_view value) {
    if (ok) {
      int st = 0;
      XSPALT(key, value, st);
      ok = st == 0;
    }
    return *this;
  }
  Steps& real(std::string_view key, float value) {
    if (ok) {
      int st = 0;
      XSPREA(key, value, st);
      ok = st == 0;
    }
    return *this;
  }
  Steps& valid(std::string_view key, int value) {
    if (ok) {
      int st = 0;
      XSPVAL(key, value, st);
      ok = st == 0;
    }
    return *this;
  }
};

}  // namespace korvel::rscb
