// Helpers shared by the hot-spot and weld-normal-line command callbacks:
// messages built of parts, the caller's directory kept, field handles of
// the superelement directory, hot-spot names and run-setting switches.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/text/chars.h"
#include "frame/fields.h"

namespace korvel::hscmd {

// A one-blank line issued by itself (severity 0).
void BlankLine();
// ROUTINE + "Error from Wendix  STATUS:" with the status in an 8-wide
// field, severity 2.
void WendixError(std::string_view routine, int status);
// The integer in its shortest form.
std::string Int(int value);
// TEXT without leading and trailing blanks.
std::string Trimmed(std::string_view text);

// The caller's database directory, selected again when the object goes.
class DirectoryKept {
 public:
  DirectoryKept();
  ~DirectoryKept();
  DirectoryKept(const DirectoryKept&) = delete;
  DirectoryKept& operator=(const DirectoryKept&) = delete;

 private:
  int saved_ = 0;
};

// The entry check of every command here: STATUS 0 with directory 2
// selected, or 1 after the warning that the results file has not been read
// or that the model holds no superelement.
void EnterModel(int& STATUS);

// NAME (TABLE.FIELD) resolved in the current directory.
inline YxField Field(std::string_view name) { return YxResolve(name); }

// Texts and numbers of one record.
std::string GetText(const YxField& f, int iarec, int length);
void PutText(const YxField& f, int iarec, std::string_view text, int length);
int32_t GetInt(const YxField& f, int iarec);
void PutInt(const YxField& f, int iarec, int32_t value);

// Every record of the table of F in storage order; none when F is not
// resolved.
std::vector<int> Records(const YxField& f);
// FIELD (a weld-normal-line assignment, MEM.WNL or HOT.WNL) := 0 in every
// record that holds LINE, or in every record when LINE is 0.
void ClearLinks(std::string_view field, int line);
// The element records of the element or element set named in the dialog
// item "MemNam" (read right-adjusted; "DEFAULT", blank or "Current" as the
// selection module takes them), with the name left-adjusted in LEFT. When
// the name yields no element: a blank line, the message that names what
// was not found, and none.
std::vector<int> SelectedMembers(Chars<8>& left);

// A hot-spot name as HOT.NME keeps it: upper case, left-adjusted in 12.
Chars<12> HotKey(std::string_view name);
// The HOT record of NAME compared on all 12 characters; JNOADR when none.
int FindHotSpot(std::string_view name);
// True when IAREC is still a record of the table of F.
bool IsRecordOf(const YxField& f, int iarec);

// The run settings' switch that makes fatigue checks use the weld normal
// lines; nothing when the engine holds no run areas.
void SetWeldNormalSwitch(bool on);
// The check side of shell elements and the both-sides flag.
void SetCheckSide(std::string_view side, bool both);
void SetBothSides(bool both);
// True when the model file was made in this program run.
bool NewModel();

}  // namespace korvel::hscmd
