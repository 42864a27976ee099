// Run definitions of the frame-structure module.
#include "frame/rundefs.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "foundation/state/module_state.h"
#include "foundation/text/chars.h"
#include "frame/fields.h"
#include "frame/resultcolumns.h"
#include "qb/src/accessors.h"
#include "qb/src/jcon.h"
#include "qb/src/keylookup.h"
#include "qb/src/records.h"

namespace korvel {
namespace {

// The counter of the run keys: the session's when it has bound one
// (YxBindSessionIndex, once for the program, so the binding is kept over
// every reset), else the module's own, which lives as long as the model.
struct RunKeyState {
  int& (*bound)() = nullptr;
  int own = 0;
};

void ResetRunKeyState();
RunKeyState& RunKeys() { return ModuleState<RunKeyState, Lifetime::Model, ResetLayer::Frame, ResetRunKeyState>::Get(); }
void ResetRunKeyState() { RunKeys().own = 0; }

struct RunFields {
  YxField nam, txt, cod, typ, lsn, str, key;
  bool ok() const { return nam.ok && txt.ok && cod.ok && typ.ok && lsn.ok && str.ok && key.ok; }
};

RunFields Resolve() {
  return {YxResolve("RUN.NAM"), YxResolve("RUN.TXT"), YxResolve("RUN.COD"), YxResolve("RUN.TYP"),
          YxResolve("RUN.LSN"), YxResolve("RUN.STR"), YxResolve("RUN.KEY")};
}

// TEXT blank-padded or cut to WIDTH characters, stored.
void PutText(const YxField& f, int iarec, std::span<const char> text, int width) {
  std::vector<char> padded(static_cast<std::size_t>(width), ' ');
  std::copy_n(text.begin(), std::min(text.size(), padded.size()), padded.begin());
  int n = width;
  QBFC1(JPUT, f.tab, iarec, f.fld, padded, n);
}

// The stored text into TEXT, blank-padded or cut to its length.
void GetText(const YxField& f, int iarec, std::span<char> text, int width) {
  std::vector<char> stored(static_cast<std::size_t>(width), ' ');
  int n = width;
  QBFC1(JGET, f.tab, iarec, f.fld, stored, n);
  std::fill(text.begin(), text.end(), ' ');
  std::copy_n(stored.begin(), std::min(text.size(), stored.size()), text.begin());
}

}  // namespace

int& YxSessionIndex() {
  RunKeyState& k = RunKeys();
  return k.bound != nullptr ? k.bound() : k.own;
}
void YxBindSessionIndex(int& (*access)()) { RunKeys().bound = access; }

void YXPRUN(std::string_view OP, std::span<char> NAM, std::span<char> TXT, std::span<char> COD, std::span<char> TYP,
            std::span<char> LSN, float& STR, int& IAREC) {
  const RunFields f = Resolve();
  if (!f.ok()) {
    IAREC = JNOADR;
    return;
  }
  if (Chars<8>(OP).view() == "PUT     " && PaddedLength(OP) <= 3) {
    int status = 0;
    IAREC = JNOADR;
    QBNEWR(f.nam.tab, IAREC, status);
    if (IAREC == JNOADR || IAREC < 1) {
      IAREC = JNOADR;
      status = -1;
    } else {
      PutText(f.nam, IAREC, NAM, 8);
      PutText(f.txt, IAREC, TXT, 72);
      PutText(f.cod, IAREC, COD, 16);
      PutText(f.typ, IAREC, TYP, 16);
      PutText(f.lsn, IAREC, LSN, 16);
      float str = STR;
      QBFR1(JPUT, f.str.tab, IAREC, f.str.fld, str);
      int32_t key = YxSessionIndex();
      QBFI1(JPUT, f.key.tab, IAREC, f.key.fld, key);
    }
    const Chars<8> nam(std::string_view(NAM.data(), NAM.size()));
    const Chars<16> cod(std::string_view(COD.data(), COD.size())), typ(std::string_view(TYP.data(), TYP.size()));
    YXPCTB(nam.view(), cod.view(), typ.view(), status);
    return;
  }
  const Chars<8> name(std::string_view(NAM.data(), NAM.size()));
  IAREC = YxFindKey(f.nam, name.view(), 8);
  if (IAREC == JNOADR) return;
  GetText(f.nam, IAREC, NAM, 8);
  GetText(f.txt, IAREC, TXT, 72);
  GetText(f.cod, IAREC, COD, 16);
  GetText(f.typ, IAREC, TYP, 16);
  GetText(f.lsn, IAREC, LSN, 16);
  QBFR1(JGET, f.str.tab, IAREC, f.str.fld, STR);
  int32_t key = 0;
  QBFI1(JGET, f.key.tab, IAREC, f.key.fld, key);
  YxSessionIndex() = key;
}

}  // namespace korvel
