// Element selection criteria of SELECT ELEMENTS: each routine scans the
// model's live elements (MEM records whose session index is not negative),
// tests one criterion and applies the operation to the set being edited:
// "Include" or "Only" adds a passing element, "Exclude" removes it, any
// other word changes nothing. SET is the edited SET record; DIRECTORY and
// SUBDIRECTORY key its element entry. The criterion's values come from the
// dialog keys named below. In every failure the elements already added or
// removed stay so. Each element that the plane, node, type, material,
// thickness and S-N curve criteria add or remove is also shown on the
// member display (YsShowMember) in the colours of the operation; should
// that fail, the display says why and the selection, completed, ends with
// STATUS 1. The box shows nothing.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace korvel {

// Elements whose nodes all lie within "PntTol" (1.0 when empty) of the
// plane through the nodes "Pnt1", "Pnt2", "Pnt3". STATUS 0, or 1 with a
// message.
void KVSPLN(std::string_view OPERATION, int SET, int DIRECTORY, int SUBDIRECTORY, int& STATUS);

// Elements whose nodes, as the results file gives them, all lie in the box
// BOUNDS = (LX, HX, LY, HY, LZ, HZ), bounds included.
void KVSVOL(std::string_view OPERATION, std::span<const float, 6> BOUNDS, int SET, int DIRECTORY, int SUBDIRECTORY);

// Elements connected to the node "JntCon". STATUS 1 when it names no node.
void YSMJNT(std::string_view OPERATION, int SET, int DIRECTORY, int SUBDIRECTORY, int& STATUS);

// WHAT "Mat", "Typ", "Thc" or "Snc": elements of the material, element
// type name, shell thickness or S-N curve given under the dialog key of the
// same name. STATUS 0, 1 with a message, or the interface's status.
void KVMTYP(std::string_view WHAT, std::string_view OPERATION, int SET, int DIRECTORY, int SUBDIRECTORY, int& STATUS);

// Words 4 (the element type) and 3 (the internal element number), rounded,
// of the results file's element records (GELMNT1), indexed by reference
// value, as the box selection's long runs of the file delivered them whole
// (kept while the record layer reports no change); an entry not held is a
// record the runs did not deliver: the caller reads it as it would have.
struct KvResultElement {
  bool held = false;
  // The box selection's own, in the same entry so that the box keeps one
  // array of its elements: whether the node references below are usable,
  // and where they lie in its array of references.
  std::uint8_t boxState = 0;
  std::uint16_t boxNodes = 0;
  int32_t type = 0, number = 0;
  std::uint32_t boxFirst = 0;
};
std::span<const KvResultElement> KvResultElements();

// The six-character name of a handled element type ("FQUS24" for 24);
// empty for any other type.
std::string_view KvElementTypeName(int type);

}  // namespace korvel

namespace korvel {

// How a member that a frame selection treats is shown on the display: the
// frame display installs it; until then a treated member is shown nowhere.
// ISTAT is the selection's status, which the display may set.
using YsMemberShow = void (*)(std::string_view MODE, int IAREC, int& ISTAT);
void SetYsMemberShow(YsMemberShow show);
void YsShowMember(std::string_view MODE, int IAREC, int& ISTAT);

// Members (MEM records) that carry the section named in "Sec". ISTAT 0, 1
// with a message (no name, the section absent or deleted), or the
// interface's status.
void YSMSEC(std::string_view MODE, int ISET, int IDIR, int IDIR2, int& ISTAT);

// Members with two joints that both lie within "Tolerance" (1.0 when empty)
// of the line from joint "Start" to joint "End" and at most that far beyond
// either end. ISTAT 0, or 1 with a message (a name missing or naming no
// joint, a tolerance not above zero).
void YSMJTL(std::string_view MODE, int ISET, int IDIR, int IDIR2, int& ISTAT);

// Members with two joints that both lie inside the window of the current
// display (its edges inside). ISTAT 1 with a message when there is no
// display to select on.
void YSMCON(std::string_view MODE, int ISET, int IDIR, int IDIR2, int& ISTAT);

// Members picked on the established member display, one a pick, within
// "PckTol" (0.005 when empty) of the picked point, until two picks at one
// place or one above the display. ISTAT 1 with a message when no member
// display is established.
void YSMPCK(std::string_view MODE, int ISET, int IDIR, int IDIR2, int& ISTAT);

// True when OPTION ("Window" or "Graphic Pick") has a display to select on;
// false, with "Graphic display must be established.", when not.
bool YsDisplayReady(std::string_view OPTION);

}  // namespace korvel
