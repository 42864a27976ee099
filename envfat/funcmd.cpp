/*
 * Builds and reads rows of the function table for the command callbacks, and words their refusals.
 * A caller first resolves the field handles, then passes them with a row's record address to the
 * other routines. A new row gets only its name when it is made; its texts, scales, type and
 * parameter come from the two write routines, which need the address that the creation returned.
 */
#include "envfat/funcmd.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <utility>

#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "qb/src/accessors.h"
#include "qb/src/jcon.h"
#include "qb/src/names.h"
#include "qb/src/records.h"
#include "ui/xs.h"

namespace korvel {

void ZuIllegalAction(std::string_view ROUTINE, std::string_view ACTION) {
  MSGPUT("Callback to S/R " + std::string(ROUTINE) + " is illegal. Action code:");
  MSGPUT(ACTION);
  MSGUSE(5);
}

bool ZuFailed(int& STATUS) {
  // Zero is left as it is; a nonzero code, negative ones included, is replaced, so its value must
  // be read before this call.
  if (STATUS == 0) return false;
  STATUS = 1;
  return true;
}

ZuFunIds ZuResolveFunIds() {
  ZuFunIds f;
  int kind = 0, ierr = 0;
  // Each look-up also sets f.tab; the names all belong to one table, so the last value serves them
  // all.
  for (auto [name, id] : {std::pair{"FUN.NAM", &f.nam},
                          {"FUN.TXT", &f.txt},
                          {"FUN.TYP", &f.typ},
                          {"FUN.SCL", &f.scl},
                          {"FUN.PAR", &f.par},
                          {"FUN.FRQ", &f.frq},
                          {"FUN.AMP", &f.amp}})
    QBGTID(name, f.tab, *id, kind, ierr);
  return f;
}

int ZuNewFunctionRow(const ZuFunIds& f, std::string_view NAME) {
  // Room for one FUN.PAR value, which is what ZuWriteFunTypeAndPar stores; writing more there
  // needs a larger size here.
  const std::array<int32_t, 1> sizes{1};
  const std::array<int32_t, 1> fields{f.par};
  int iarec = JNOADR, status = 0;
  QBNEWV(f.tab, 1, sizes, fields, iarec, status);
  if (status != 0) return JNOADR;
  Chars<8> nam(NAME);
  int nch = 8;
  QBFC1(JPUT, f.tab, iarec, f.nam, nam.span(), nch);
  return iarec;
}

std::string ZuFunTypeOf(const ZuFunIds& f, int IAREC) {
  // The result keeps its trailing blanks, so it is 16 characters long even for a short type.
  std::string t(16, ' ');
  int nch = 16;
  QBFC1(JGET, f.tab, IAREC, f.typ, std::span<char>(t), nch);
  return t;
}

void ZuReportFunctionExists(std::string_view NAME, std::string_view TYPE) {
  MSGPUT("Function $$$$$$$$$$$$ already exists");
  MSGCHR(NAME);
  MSGPUT("as function type: $$$$$$$$$$$$$$$$");
  MSGCHR(TYPE);
  MSGUSE(2);
  XSNTRY(1);
}

void ZuWriteFunTexts(const ZuFunIds& f, int IAREC, std::string_view DESCR, std::string_view ABSCISSA) {
  // Three lines of 72 characters, starting at 0, 72 and 144. Each replacement keeps the length, so
  // the lines stay in place; an 80-character description loses its last 8.
  std::string txt(216, ' ');
  const std::size_t nd = std::min<std::size_t>(DESCR.size(), 72);
  txt.replace(0, nd, DESCR.substr(0, nd));
  const std::size_t na = std::min<std::size_t>(ABSCISSA.size(), 72);
  txt.replace(72, na, ABSCISSA.substr(0, na));
  txt.replace(144, 7, "Density");
  int nval = 3, nch = 72;
  QBFCA1(JPUT, f.tab, IAREC, f.txt, std::span<char>(txt), 3, nval, nch, 72);
  std::array<int32_t, 2> scl{1, 1};
  nval = 2;
  QBFIA1(JPUT, f.tab, IAREC, f.scl, scl, 2, nval);
}

void ZuWriteFunTypeAndPar(const ZuFunIds& f, int IAREC, std::string_view TYPE, float PAR) {
  Chars<16> typ(TYPE);
  int nch = 16;
  QBFC1(JPUT, f.tab, IAREC, f.typ, typ.span(), nch);
  std::array<float, 1> p{PAR};
  int nval = 1;
  QBFRA1(JPUT, f.tab, IAREC, f.par, p, 1, nval);
}

}  // namespace korvel
