// Helpers shared by the hot-spot and weld-normal-line command callbacks.
#include "hscommands/common.h"

#include <array>

#include "fatigue/engine.h"
#include "fatigue/runareas.h"
#include "foundation/messages/msg.h"
#include "foundation/text/padded.h"
#include "frame/selection.h"
#include "frame/text.h"
#include "qb/src/accessors.h"
#include "qb/src/jcon.h"
#include "qb/src/keylookup.h"
#include "qb/src/records.h"
#include "modeldir/records.h"
#include "session/kvsession.h"
#include "session/modelcheck.h"
#include "session/run_positions.h"

namespace korvel::hscmd {
void BlankLine() {
  MSGPUT(" ");
  MSGUSE(0);
}

void WendixError(std::string_view routine, int status) {
  MSGPUT(std::string(routine) + " Error from Wendix  STATUS: $$$$$$$$");
  MSGINT(status);
  MSGUSE(2);
}

std::string Int(int value) { return std::to_string(value); }

std::string Trimmed(std::string_view text) {
  const std::size_t b = text.find_first_not_of(' ');
  // Without this test a text of blanks would make substr throw. Only blanks are trimmed; tabs
  // stay.
  if (b == std::string_view::npos) return {};
  const std::size_t e = text.find_last_not_of(' ');
  return std::string(text.substr(b, e - b + 1));
}

// Create the object before EnterModel, which leaves directory 2 selected; otherwise it would
// remember the wrong directory.
DirectoryKept::DirectoryKept() { RSCURD(saved_); }
DirectoryKept::~DirectoryKept() {
  int st = 0;
  // A destructor has no way to return the status, so it is dropped.
  if (saved_ > 0) RSSELD(saved_, st);
}

void EnterModel(int& STATUS) {
  KvModelCheck(STATUS);
  if (STATUS != 0) return;
  int st = 0;
  RSSELD(2, st);
  if (st != 0) STATUS = 1;
}

std::string GetText(const YxField& f, int iarec, int length) {
  // The result always has LENGTH characters, all blank when the field or record is missing.
  std::string t(static_cast<std::size_t>(length), ' ');
  if (!f.ok || iarec < 1) return t;
  int n = length;
  QBFC1(JGET, f.tab, iarec, f.fld, std::span<char>(t.data(), t.size()), n);
  return t;
}
void PutText(const YxField& f, int iarec, std::string_view text, int length) {
  if (!f.ok || iarec < 1) return;
  // Cuts or pads to the field width: "AB" with length 4 is stored as "AB" and two blanks, so
  // nothing of a longer old text remains.
  std::string t(text.substr(0, std::min<std::size_t>(text.size(), static_cast<std::size_t>(length))));
  t.resize(static_cast<std::size_t>(length), ' ');
  int n = length;
  QBFC1(JPUT, f.tab, iarec, f.fld, std::span<char>(t.data(), t.size()), n);
}
int32_t GetInt(const YxField& f, int iarec) {
  // A missing field or record gives 0, which callers cannot tell from a stored 0.
  int32_t v = 0;
  if (f.ok && iarec > 0) QBFI1(JGET, f.tab, iarec, f.fld, v);
  return v;
}
void PutInt(const YxField& f, int iarec, int32_t value) {
  if (f.ok && iarec > 0) QBFI1(JPUT, f.tab, iarec, f.fld, value);
}

Chars<12> HotKey(std::string_view name) {
  Chars<12> key(name);
  STRMOD(key.span(), "UP");
  STRMOD(key.span(), "LEFT");
  return key;
}

int FindHotSpot(std::string_view name) {
  const YxField nme = Field("HOT.NME");
  if (!nme.ok) return JNOADR;
  const Chars<12> key = HotKey(name);
  // A blank name is refused before the lookup, so it can never find a record whose name is blank.
  if (key.trimmed().empty()) return JNOADR;
  int pos = 0, iarec = JNOADR;
  QBKCH1(nme.tab, nme.fld, key.view(), pos, iarec);
  return iarec;
}

bool IsRecordOf(const YxField& f, int iarec) {
  if (!f.ok || iarec < 1) return false;
  // Walks the table from its start, because an address kept from earlier may no longer be in it.
  // The cost grows with the number of records.
  for (int r = JNOADR;;) {
    QBADAD(f.tab, JALLNX, r);
    if (r == JNOADR) return false;
    if (r == iarec) return true;
  }
}

void SetWeldNormalSwitch(bool on) { FatigueState().areas.L(runlog::kWeldNormals) = on; }

void SetCheckSide(std::string_view side, bool both) {
  RunAreas& a = FatigueState().areas;
  a.SetText(runtxt::kShellSide, side);
  a.L(runlog::kBothSides) = both;
}

void SetBothSides(bool both) { FatigueState().areas.L(runlog::kBothSides) = both; }

// The session's own switch: the copy in the run areas is restored from the
// last run of a reopened model and tells about the session that made it.
bool NewModel() { return KvSession().run.newModel; }

std::vector<int> Records(const YxField& f) {
  // A snapshot of addresses; records added or removed later do not show in it.
  std::vector<int> all;
  if (!f.ok) return all;
  for (int r = JNOADR;;) {
    QBADAD(f.tab, JALLNX, r);
    if (r == JNOADR) break;
    all.push_back(r);
  }
  return all;
}

void ClearLinks(std::string_view field, int line) {
  const YxField f = Field(field);
  for (int r : Records(f))
    if (line == 0 || GetInt(f, r) == line) PutInt(f, r, 0);
}

std::vector<int> SelectedMembers(Chars<8>& left) {
  Chars<8> name;
  int st = 0;
  YGRTXT("MemNam", name.span(), st);
  int ierr = 0;
  YSMLST(name.view(), ierr);
  std::vector<int> members;
  // A negative status skips the walk, but YSMREL below is called in either case.
  if (ierr >= 0) {
    for (int iadr = 0;;) {
      YSMKEY(iadr);
      if (iadr < 1) break;
      members.push_back(iadr);
    }
  }
  YSMREL();
  // Copied after the lookup, which uses the name as the dialog gave it. LEFT is set even when no
  // element is found, and the choice of message depends on it.
  left = name;
  YXLADJ(left.span());
  if (members.empty()) {
    BlankLine();
    if (left.trimmed().empty()) MsgSay({"Element selected does not exists."}, 1);
    else if (left == "DEFAULT") MsgSay({"Current element selection is empty."}, 1);
    else MsgSay({"Element", left.trimmed(), "does not exists."}, 1);
  }
  return members;
}

}  // namespace korvel::hscmd
