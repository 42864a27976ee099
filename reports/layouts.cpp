// Record layouts of the fatigue-check results table.
#include "reports/layouts.h"

#include <string>
#include <vector>

#include "fatigue/engine.h"
#include "fatigue/runareas.h"
#include "foundation/print/print.h"
#include "foundation/state/module_state.h"
#include "foundation/text/chars.h"
#include "foundation/text/padded.h"
#include "session/run_positions.h"

namespace korvel {

namespace {

// The record widths the layouts worked out last, as long as the model is
// open.
struct LayoutState {
  // LRECWL is written by KVPRFU, LRECPT by KVPRSU and LRECLS by KVPRWS. Each of them touches its
  // own member alone, so the other two keep what an earlier layout call left there.
  ReportWidths widths;
};

}  // namespace

// Returns a reference into the module state, so the layout functions store their record widths by
// writing through it. There is no separate setter.
ReportWidths& ReportRecordWidths() {
  return ModuleState<LayoutState, Lifetime::Model, ResetLayer::Session>::Get().widths;
}

namespace {

// Blank-padded and unpadded forms of a keyword compare equal, so "WSS" matches "WSS     ". Leading
// blanks and letter case still count.
bool Same(std::string_view a, std::string_view b) { return PaddedTrim(a) == PaddedTrim(b); }

// The value 1 asks for the Weibull fields. ElementLandscape also tells 0 from the other values, so
// callers there need the number itself and not just a yes or no.
int WeibullOption() { return FatigueState().areas.I(runint::kWeibullPrint); }

// The explanatory text of the status field: the PASS/FAIL literal in
// characters 1 to 40 and the limit (3 significant digits) in 41 to 46.
std::string StatusText(std::string_view literal, float limit) {
  // Six characters are all the limit gets, which fixes the status text at 40 + 6 = 46 characters.
  Chars<6> text;
  int lout = 0;
  RTOCHR(limit, "Left", "Pretty", 3, text.span(), 6, lout);
  // Cutting and then padding to 40 puts the limit at character 41 whatever the length of the
  // literal. The hot-spot literal of KVPRFU has 38 characters and gets two blanks; its element
  // literal has 39 and gets one.
  std::string s(literal.substr(0, 40));
  s.resize(40, ' ');
  s += text.view();
  return s;
}

// Every field of the three layouts is defined through here. TAB, LINE and SEQ identify the field
// in both calls, so the width and decimals go to the field that PTDFLD has just defined.
void Define(int tab, int line, int seq, std::string_view name, std::string_view text, std::string_view code, int width,
            int decimals) {
  int st = 0;
  // An empty name or text is passed on as one blank. This is how an empty Slot, whose strings have
  // no characters, becomes a blank filler field.
  PTDFLD(tab, line, seq, name.empty() ? " " : name, text.empty() ? " " : text, code, st);
  PTFWID(tab, line, seq, width, decimals, st);
}

// Starts a slot description afresh, so that nothing of an earlier layout survives in it. Slots
// whose kind is not set afterwards count as character slots ('C').
void ClearSlots(SlotDescription& s) {
  s = SlotDescription{};
  s.kind.fill('C');
}

// ---------------------------------------------------------------- wide-and-long

enum class When { Always, NotWss, Wss, Weibull, Corner };

// One column of the one-line layout. The order of the rows in a table is the order of the columns
// in the print, because KVPRFU numbers the fields as it walks through the table.
struct WideField {
  const char* name;
  const char* code;
  int width, decimals;
  // The status text holds the usage factor limit of the call, so it can't stand in a constant
  // table; KVPRFU puts it in where this is null.
  const char* text;  // nullptr: the status text
  // The condition is tested by Present for each call. Adding a row or changing its condition also
  // changes the number of fields, which KVPRFU works out separately in its count.
  When when;
};

// 16 rows are Always, 4 NotWss, 10 Wss and 3 Weibull. That gives 20 fields by usage factor and 26
// by worst sea state, plus 3 with Weibull, in agreement with the count in KVPRFU.
constexpr WideField kWideHot[] = {
    {"HotName", "A", 8, 0, "Name of hotspot", When::Always},
    {"FatPt", "A", 5, 0, "Fatigue Point: Hotspot, interpolation points (HotS, t/2, 3t/2)", When::Always},
    {"Status", "A", 6, 0, nullptr, When::NotWss},
    {"UsageFactor", "E", 11, 5, "Accumulated damage (Usage factor)", When::NotWss},
    {"FatigueLife", "E", 11, 5, "Design fatigue life/usage factor (year)", When::NotWss},
    {"StressCycle", "E", 11, 5, "Total number of stress cycles", When::NotWss},
    {"SeaS", "A", 5, 0, "Sea state number of worst sea state", When::Wss},
    {"WavDir", "A", 6, 0, "Wave direction of worst sea state", When::Wss},
    {"HsSea", "A", 6, 0, "Significant wave height of worst sea state", When::Wss},
    {"TSea", "A", 6, 0, "Wave period of worst sea state", When::Wss},
    {"SeaUsageFac", "E", 11, 5, "Sea state usage factor (damage)", When::Wss},
    {"SeaFatLife", "E", 11, 5, "Fatigue life related to sea state damage (year)", When::Wss},
    {"SeaStrssCyc", "E", 11, 5, "Number of cycles related to sea state damage", When::Wss},
    {"WaveStat", "A", 9, 0, "Wave Statistics", When::Wss},
    {"WaveSpec", "A", 9, 0, "Wave Spectrum", When::Wss},
    {"WaveSpre", "A", 9, 0, "Wave Spreading Function", When::Wss},
    {"Element", "A", 8, 0, "Name of element", When::Always},
    {"atNode", "A", 8, 0, "Point defined by node number", When::Always},
    {"atSide", "A", 8, 0, "Side of element mid plane (for shell elements)", When::Always},
    {"ElType", "A", 6, 0, "Element type", When::Always},
    {"ElThick", "A", 8, 0, "Thickness of element", When::Always},
    {"SNCurve", "A", 16, 0, "SN curve name", When::Always},
    {" Xcoordinate", "E", 12, 5, "X coordinate of fatigue check point", When::Always},
    {" Ycoordinate", "E", 12, 5, "Y coordinate of fatigue check point", When::Always},
    {" Zcoordinate", "E", 12, 5, "Z coordinate of fatigue check point", When::Always},
    {"DistToHotS", "E", 11, 5, "Distance of interpolation point to hotspot.", When::Always},
    {"RefSystem", "A", 9, 0, "Coordinate reference system", When::Always},
    {"AxialScf", "A", 8, 0, "Axial stress K-factor (SCF factor)", When::Always},
    {"BendScf", "A", 8, 0, "Bending stress K-factor (SCF factor)", When::Always},
    {"ShearScf", "A", 8, 0, "Shear stress K-factor (SCF factor)", When::Always},
    {"WeibScaleQ", "E", 11, 5, "Scale parameter of Weibull distribution", When::Weibull},
    {"WeibShapeH", "E", 11, 5, "Shape parameter of Weibull distribution", When::Weibull},
    {"StressRange", "E", 11, 5, "Maximum Stress Range of principal stress", When::Weibull},
};

// 13 rows are Always, 4 NotWss, 10 Wss, 3 Weibull and 1 Corner. By usage factor that makes 17
// fields, or 18 with the node of a corner point; by worst sea state 23 or 24.
constexpr WideField kWideElement[] = {
    {"Element", "A", 8, 0, "Name of element", When::Always},
    {"Status", "A", 6, 0, nullptr, When::NotWss},
    {"UsageFactor", "E", 11, 5, "Accumulated damage (Usage factor)", When::NotWss},
    {"FatigueLife", "E", 11, 5, "Design fatigue life/usage factor (year)", When::NotWss},
    {"StressCycle", "E", 11, 5, "Total number of stress cycles", When::NotWss},
    {"SeaS", "A", 5, 0, "Sea state number of worst sea state", When::Wss},
    {"WavDir", "A", 6, 0, "Wave direction of worst sea state", When::Wss},
    {"HsSea", "A", 6, 0, "Significant wave height of worst sea state", When::Wss},
    {"TSea", "A", 6, 0, "Wave period of worst sea state", When::Wss},
    {"SeaUsageFac", "E", 11, 5, "Sea state usage factor (damage)", When::Wss},
    {"SeaFatLife", "E", 11, 5, "Fatigue life related to sea state damage (year)", When::Wss},
    {"SeaStrssCyc", "E", 11, 5, "Number of cycles related to sea state damage", When::Wss},
    {"WaveStat", "A", 9, 0, "Wave Statistics", When::Wss},
    {"WaveSpec", "A", 9, 0, "Wave Spectrum", When::Wss},
    {"WaveSpre", "A", 9, 0, "Wave Spreading", When::Wss},
    {"ElType", "A", 6, 0, "Element type", When::Always},
    {"ChkPnt", "A", 7, 0, "Fatigue check point number of element", When::Always},
    {"ChkPlace", "A", 8, 0, "Check at: Stress/surface/corner/mid-plane/or membrane points", When::Always},
    {"atNode", "A", 8, 0, "Node number of check point", When::Corner},
    {"atSide", "A", 7, 0, "Side of element (for shell elements)", When::Always},
    {"ElThick", "A", 8, 0, "Thickness of element", When::Always},
    {"SNCurve", "A", 16, 0, "SN curve name", When::Always},
    {" Xcoordinate", "E", 12, 5, "X coordinate of fatigue check point", When::Always},
    {" Ycoordinate", "E", 12, 5, "Y coordinate of fatigue check point", When::Always},
    {" Zcoordinate", "E", 12, 5, "Z coordinate of fatigue check point", When::Always},
    {"AxialScf", "A", 8, 0, "Axial stress K-factor (SCF factor)", When::Always},
    {"BendScf", "A", 8, 0, "Bending stress K-factor (SCF factor)", When::Always},
    {"ShearScf", "A", 8, 0, "Shear stress K-factor (SCF factor)", When::Always},
    {"WeibScaleQ", "E", 11, 5, "Scale parameter of Weibull distribution", When::Weibull},
    {"WeibShapeH", "E", 11, 5, "Shape parameter of Weibull distribution", When::Weibull},
    {"StressRange", "E", 11, 5, "Maximum Stress Range of principal stress", When::Weibull},
};

// The conditions are independent of each other, so Weibull fields can join either a usage factor
// or a worst sea state layout, while NotWss and Wss exclude one another.
bool Present(When w, bool wss, bool weibull, bool corner) {
  switch (w) {
    case When::Always: return true;
    case When::NotWss: return !wss;
    case When::Wss: return wss;
    case When::Weibull: return weibull;
    case When::Corner: return corner;
  }
  // Reached just for a value outside the enumerators; such a field is left out.
  return false;
}

// ---------------------------------------------------------------- stacked layouts

// One field of a fixed column: its line, name, code, width, decimals and text.
struct Fixed {
  // Counted from 1. A field whose line lies beyond the lines of the layout is not defined, which
  // is how a summary drops the lower fields of a column.
  int line;
  std::string name;
  std::string code;
  // Goes with code "E"; the "A" fields here carry 0.
  int decimals;
  std::string text;
};
// A fixed column: its width and its fields (line 1 first); the other lines
// hold blank fillers.
struct Column {
  // Holds for every line of the column, fillers included, so the columns to the right start at the
  // same place on each line.
  int width;
  std::vector<Fixed> fields;
};
// A value in the variable part of a row, to the right of the fixed columns. Its place in the list
// is its slot number less one, so an empty Slot in the middle of a list keeps the later ones in
// position.
struct Slot {
  std::string name;  // empty: an empty slot
  char kind = 'C';
  std::string text;
};

// Defines the fixed columns over L lines, column by column, so that the
// sequence numbers of every line rise without gaps.
void DefineColumns(int tab, const std::vector<Column>& columns, int lines) {
  // The number belongs to the column and not to the field: it rises once per column and is the
  // same on all lines. The value slots carry on from the last number, so the callers must know how
  // many columns there are.
  int seq = 0;
  for (const Column& c : columns) {
    ++seq;
    for (int line = 1; line <= lines; ++line) {
      const Fixed* f = nullptr;
      // The search runs through all fields, so if two of them named the same line the later one
      // would win.
      for (const Fixed& x : c.fields)
        if (x.line == line) f = &x;
      if (f != nullptr) Define(tab, line, seq, f->name, f->text, f->code, c.width, f->decimals);
      else Define(tab, line, seq, " ", " ", "A", c.width, 0);
    }
  }
}

// Adds one blank between neighbouring fields and none after the last. Hot-spot rows by usage
// factor have columns of 8, 8, 5, 9 and 8 and slots of 16 and six times 10: 38 + 76 + 11 gaps =
// 125.
int LineOneWidth(const std::vector<Column>& columns, std::span<const int> slotWidths) {
  int sum = 0, n = 0;
  for (const Column& c : columns) sum += c.width, ++n;
  for (int w : slotWidths) sum += w, ++n;
  return sum + n - 1;
}

}  // namespace

// ---------------------------------------------------------------- KVPRFU

void KVPRFU(int ITAB, int, std::string_view PRIOR, std::span<char> FORMAT, std::string_view CHKKND, int MXSLOT,
            float UFLIM, SlotDescription& SLOTS) {
  // FORMAT is an output here: whatever the caller asked for is replaced by "FULL", because this
  // layout has no summary form.
  PadInto(FORMAT, "FULL");
  // This layout sets just the slot counts after the clearing. The kinds stay 'C', and the places
  // and fields of the slots stay at their initial values.
  ClearSlots(SLOTS);
  (void)MXSLOT;
  const bool hot = Same(CHKKND, "HOTSPOTS");
  const std::string status =
      StatusText(hot ? "= PASS or FAIL: *FAIL = UsageFactor > " : "= PASS or FAIL: *FAIL* = UsageFactor > ", UFLIM);
  ReportWidths& w = ReportRecordWidths();
  // The width is summed up field by field below, so it has to start from zero on each call.
  w.LRECWL = 0;
  const bool wss = Same(PRIOR, "WSS"), weibull = WeibullOption() == 1, corner = Same(CHKKND, "CORN-PNT");
  // These numbers mirror the tables above. Worst sea state adds 6 because its 10 fields take the
  // place of the 4 by usage factor. Hot spots by worst sea state with Weibull come to 20 + 3 + 6 =
  // 29.
  int count = hot ? 20 : (corner ? 18 : 17);
  if (weibull) count += 3;
  if (wss) count += 6;
  // The whole row is one line, so the slots of a row and the slots of a line are the same number,
  // and here the count covers all fields, the identifying ones too.
  SLOTS.nslot = SLOTS.nslpl = count;
  int st = 0;
  // All three layouts keep this order: PTBREC, then PTRLIN with the number of lines, then the
  // fields.
  PTBREC(ITAB, st);
  PTRLIN(ITAB, 1, st);
  int seq = 0;
  for (const WideField& f : hot ? std::span<const WideField>(kWideHot) : std::span<const WideField>(kWideElement)) {
    // Skipped fields must not use up a sequence number, hence the increment further down, after
    // this test.
    if (!Present(f.when, wss, weibull, corner)) continue;
    Define(ITAB, 1, ++seq, f.name, f.text != nullptr ? std::string_view(f.text) : std::string_view(status), f.code,
           f.width, f.decimals);
    // One blank is counted after every field, the last one included, unlike in LineOneWidth.
    // Hot-spot rows by usage factor without Weibull give 186 + 20 = 206.
    w.LRECWL += f.width + 1;
  }
}

// ---------------------------------------------------------------- KVPRSU

namespace {

// The portrait columns and value slots of hot-spot rows, by usage factor
// or (WSS) worst sea state; STATUS is the text of the status column.
void HotSpotPortrait(bool wss, bool weibull, const std::string& status, std::vector<Column>& cols,
                     std::vector<Slot>& list) {
  // Exactly five columns must be added in either case, since DefinePortraitSlots numbers the value
  // slots from 6 on. The same holds for ElementPortrait.
  cols.push_back({8, {{1, "HotName", "A", 0, "Name of hotspot"}}});
  cols.push_back({7,
                  {{1, "FatPnt", "A", 0, "Fatigue Point: Hotspot, interpolation points (HotS, t/2, 3t/2)"},
                   {2, "atNode", "A", 0, "Input node defining the point"}}});
  // The worst sea state needs four lines in this column. They are there in a full layout, because
  // the list then has at least 15 slots, which is five lines of three.
  if (wss)
    cols.push_back({5,
                    {{1, "SeaSt", "A", 0, "Sea state number of worst sea state"},
                     {2, "WaDir", "A", 0, "Wave direction of worst sea state"},
                     {3, "HsSea", "A", 0, "Significant wave height of worst sea state"},
                     {4, "TSea", "A", 0, "Wave period of worst sea state"}}});
  else cols.push_back({5, {{1, "Stat", "A", 0, status}}});
  cols.push_back({8,
                  {wss ? Fixed{1, "SeaUsFac", "E", 2, "Usage factor (damage) of worst sea state"}
                       : Fixed{1, "UsageFac", "E", 2, "Accumulated damage (Usage factor)"}}});
  cols.push_back({8,
                  {{1, "Element", "A", 0, "Name of element"},
                   {2, "EleType", "A", 0, "Element type"},
                   {3, "atSide", "A", 0, "Element side (see manual)."}}});
  // The order of these entries fixes the slot numbers. The two forms of a value share a number, so
  // slot 1 is a fatigue life and slot 2 a number of cycles, whichever result is printed.
  if (wss) list.push_back({"SeaFatLif", 'E', "Fatigue life related to worst sea state damage (year)"});
  else list.push_back({"AccFatLif", 'E', "Design fatigue life/usage factor (year)"});
  if (wss) list.push_back({"SeaStrCyc", 'E', "Number of cycles related to worst sea state damage"});
  else list.push_back({" StrCycle", 'E', "Total number of stress cycles"});
  list.push_back({" SNCurve", 'C', "SN curve name."});
  list.push_back({" X-coord.", 'E', "X coordinate of fatigue check point"});
  list.push_back({" Y-coord.", 'E', "Y coordinate of fatigue check point"});
  list.push_back({"Z-coordinate", 'E', "Z coordinate of fatigue check point"});
  list.push_back({"AxialScf", 'C', "Resulting Axial stress K-factor (SCF factor)"});
  list.push_back({" BendScf", 'C', "Resulting Bending stress K-factor (SCF factor)"});
  list.push_back({" ShearScf", 'C', "Resulting Shear stress K-factor (SCF factor)"});
  list.push_back({" ElThick", 'C', "Thickness of element"});
  list.push_back({" RefSyst", 'C', "Coordinate reference system"});
  list.push_back({"DistanceToHot", 'E', "Distance of interpolation point to hotspot."});
  // The optional groups come in threes, so they fill whole lines: 12 slots become 15 with either
  // group and 18 with both, that is 4, 5 or 6 lines.
  if (wss) {
    list.push_back({" WaveStat", 'C', "Wave Statistics"});
    list.push_back({" WaveSpec", 'C', "Wave Spectrums"});
    list.push_back({" WaveSpread", 'C', "Wave Spreading"});
  }
  if (weibull) {
    list.push_back({" WeiScale", 'E', "Scale parameter of Weibull distribution"});
    list.push_back({" WeiShape", 'E', "Shape parameter of Weibull distribution"});
    list.push_back({"StressRange", 'E', "Maximum Stress Range of principal stress"});
  }
}

// The portrait columns and value slots of element rows, with the node of
// a corner point and the side of a shell.
void ElementPortrait(bool wss, bool weibull, bool corner, bool shell, const std::string& status,
                     std::vector<Column>& cols, std::vector<Slot>& list) {
  cols.push_back({7, {{1, "Element", "A", 0, "Name of element"}}});
  if (wss)
    cols.push_back({5,
                    {{1, "SeaSt", "A", 0, "Sea state number of worst sea state"},
                     {2, "WaDir", "A", 0, "Wave direction of worst sea state"},
                     {3, "HSea", "A", 0, "Significant wave height of worst sea state"},
                     {4, "TSea", "A", 0, "Wave period of worst sea state"}}});
  else cols.push_back({5, {{1, "Stat", "A", 0, status}}});
  cols.push_back({9,
                  {wss ? Fixed{1, "SeaUsgFac", "E", 3, "Usage factor (damage) of worst sea state"}
                       : Fixed{1, "UsageFact", "E", 3, "Accumulated damage (Usage factor)"}}});
  // The lower fields of this column depend on the run, so it is built in steps and the fields move
  // up when one is missing.
  Column c4{7, {{1, "ChkPnt", "A", 0, "Fatigue check point number of element"}}};
  if (corner) c4.fields.push_back({2, "atNode", "A", 0, "Fatigue check at position of node"});
  if (shell) c4.fields.push_back({corner ? 3 : 2, "atSide", "A", 0, "-z side or +z side of shell element"});
  cols.push_back(c4);
  cols.push_back({6,
                  {{1, "ChkPlc", "A", 0, "Check at: Stress/surface/corner/mid-plane/or membrane points"},
                   {2, "ElType", "A", 0, "Element type"},
                   {3, "ElThck", "A", 0, "Element thickness"}}});
  // Element rows start from 9 slots, against 12 for hot spots, since the element thickness is in a
  // fixed column and there is neither a reference system nor a distance. With the optional groups
  // that makes 3, 4 or 5 lines.
  if (wss) list.push_back({" SeaFatLif", 'E', "Fatigue life related to worst sea state damage (year)"});
  else list.push_back({" AccFatLif", 'E', "Design fatigue life/usage factor (year)"});
  if (wss) list.push_back({" SeaStrCyc", 'E', "Number of cycles related to worst sea state damage"});
  else list.push_back({" StrsCycle", 'E', "Total number of stress cycles"});
  list.push_back({" SNCurve", 'C', "SN curve name."});
  list.push_back({" X-coord.", 'E', "X coordinate of fatigue check point"});
  list.push_back({" Y-coord.", 'E', "Y coordinate of fatigue check point"});
  list.push_back({"Z-coord.", 'E', "Z coordinate of fatigue check point"});
  list.push_back({" AxialScf", 'C', "Resulting Axial stress K-factor (SCF factor)"});
  list.push_back({" BendScf", 'C', "Resulting Bending stress K-factor (SCF factor)"});
  list.push_back({" ShearScf", 'C', "Resulting Shear stress K-factor (SCF factor)"});
  if (wss) {
    list.push_back({" WavStatis", 'C', "Wave Statistics"});
    list.push_back({" WavSpectr", 'C', "Wave Spectrums"});
    list.push_back({" WaveSpread", 'C', "Wave Spreading"});
  }
  if (weibull) {
    list.push_back({" WeibScale", 'E', "Scale parameter of Weibull distribution"});
    list.push_back({" WeibShape", 'E', "Shape parameter of Weibull distribution"});
    list.push_back({"StressRange", 'E', "Maximum Stress Range of principal stress"});
  }
}

// The value slots of a portrait layout, three a line: their fields, with
// widths and decimals by line and place, and their positions under the
// fixed fields.
void DefinePortraitSlots(int ITAB, bool hot, const std::vector<Slot>& list, SlotDescription& SLOTS) {
  const int full = static_cast<int>(list.size());
  int st = 0;
  const int firstWidths[3] = {hot ? 9 : 10, hot ? 9 : 10, 17};
  const int laterWidths[3] = {hot ? 9 : 10, hot ? 9 : 10, hot ? 16 : 11};
  // What is left of the width after this offset is the number of decimals. A hot-spot X coordinate
  // gets 9 - 7 = 2, the Z coordinate 16 - 12 = 4; for an element they are 10 - 7 = 3 and 11 - 7 =
  // 4.
  const int offsets[3] = {7, 7, hot ? 12 : 7};
  // Slots are numbered from 1, so element 0 of the arrays in SLOTS is not filled. The second bound
  // keeps the index inside those arrays.
  for (int k = 1; k <= SLOTS.nslot && k <= kMaxSlots; ++k) {
    // Slot 5 gives line (5 - 1) / 3 + 1 = 2 and place (5 - 1) % 3 + 1 = 2, and with five fixed
    // columns before it sequence number 7.
    const int line = (k - 1) / 3 + 1, place = (k - 1) % 3 + 1, seq = 5 + place;
    SLOTS.place[k] = {line, place};
    // Slot k is entry k - 1 of the list; a slot beyond the end of the list becomes a blank filler.
    const Slot s = k <= full ? list[k - 1] : Slot{};
    const int width = line == 1 ? firstWidths[place - 1] : laterWidths[place - 1];
    const bool real = !s.name.empty() && s.kind == 'E';
    Define(ITAB, line, seq, s.name, s.text, real ? "E" : "A", width, real ? width - offsets[place - 1] : 0);
    if (line > 1) {
      int mode = 0;
      if (hot) mode = place == 3 ? 2 : 1;
      else if (line == 5) mode = 1;
      else mode = place == 3 ? 1 : 2;
      PTFPOS(ITAB, line, seq, mode, 1, seq, st);
    }
    // PLACE counts the value slots alone, FIELD is the sequence number in the print table. Slot 5
    // has place {2, 2} but field {2, 7}.
    SLOTS.field[k] = {line, seq};
  }
}

}  // namespace

// Lays out a portrait row: first the fixed columns and the slot list are chosen by the kind of
// check, then the number of lines follows from the list, and last the fields are defined. ICATEG 2
// adds the side of a shell to element rows.
void KVPRSU(int ITAB, int ICATEG, std::string_view PRIOR, std::string_view FORMAT, std::string_view CHKKND, int,
            float UFLIM, SlotDescription& SLOTS) {
  ClearSlots(SLOTS);
  const std::string status = StatusText("= PASS or FAIL: *FAIL = UsageFactor > ", UFLIM);
  SLOTS.nslpl = 3;
  const bool hot = Same(CHKKND, "HOTSPOTS"), wss = Same(PRIOR, "WSS"), weibull = WeibullOption() == 1;
  const bool corner = Same(CHKKND, "CORN-PNT"), shell = ICATEG == 2, summary = Same(FORMAT, "SUMMARY");
  std::vector<Column> cols;
  std::vector<Slot> list;
  if (hot) HotSpotPortrait(wss, weibull, status, cols, list);
  else ElementPortrait(wss, weibull, corner, shell, status, cols, list);
  const int full = static_cast<int>(list.size());
  // A summary keeps the first line. Otherwise the list is divided by three and rounded up: 12
  // slots take (12 - 1) / 3 + 1 = 4 lines.
  const int lines = summary ? 1 : (full - 1) / 3 + 1;
  SLOTS.nslot = 3 * lines;
  // A fixed figure, not worked out from the columns, so it has to be kept in step by hand when a
  // width changes. For element rows it is 34 for the fixed columns, 37 for the slots and 7 gaps,
  // 78 in all.
  ReportRecordWidths().LRECPT = hot ? 79 : 78;
  int st = 0;
  PTBREC(ITAB, st);
  PTRLIN(ITAB, lines, st);
  DefineColumns(ITAB, cols, lines);
  // The kinds are set for the whole list, also in a summary, where places and fields are given to
  // the first three slots alone.
  for (int k = 1; k <= full && k <= kMaxSlots; ++k) SLOTS.kind[k] = list[k - 1].kind;
  DefinePortraitSlots(ITAB, hot, list, SLOTS);
}

// ---------------------------------------------------------------- KVPRWS

namespace {

// The columns, the value slots and their widths of a landscape layout, and
// its lines a row.
struct LandscapeLayout {
  std::vector<Column> cols;
  std::vector<Slot> list;
  // One width for each place of a line, used on every line. There must be as many as SLOTS.nslpl,
  // because KVPRWS looks them up by place.
  std::vector<int> widths;
  int lines = 2;
};

// The landscape layout of hot-spot rows, by usage factor or (WSS) worst
// sea state; STATUS is the text of the status column.
void HotSpotLandscape(bool wss, bool weibull, const std::string& status, LandscapeLayout& l, SlotDescription& SLOTS) {
  std::vector<Column>& cols = l.cols;
  std::vector<Slot>& list = l.list;
  std::vector<int>& widths = l.widths;
  int& lines = l.lines;
  cols.push_back({8, {{1, "HotName", "A", 0, "Name of hotspot"}}});
  cols.push_back({8,
                  {{1, "FatP", "A", 0, "Fatigue Point: Hotspot, interpolation points (HotS, t/2, 3t/2)"},
                   {2, "atNode", "A", 0, "Input node defining the point"}}});
  if (wss) {
    cols.push_back({5,
                    {{1, "SeaSt", "A", 0, "Sea state number of worst sea state"},
                     {2, "WaDir", "A", 0, "Wave direction of worst sea state"}}});
    cols.push_back({5,
                    {{1, "HsSea", "A", 0, "Significant wave height of worst sea state"},
                     {2, "TSea", "A", 0, "Wave period of worst sea state"}}});
    cols.push_back({9, {{1, "SeaUsgFac", "E", 3, "Usage factor (damage) of worst sea state"}}});
    cols.push_back({8,
                    {{1, "Element", "A", 0, "Name of element"},
                     {2, "EleType", "A", 0, "Element type"},
                     {3, "atSide", "A", 0, "Element surface (see manual)."}}});
    // 14 slots fill two lines of seven. The SN curve name comes first because the first place is
    // the widest.
    list = {{"SNCurve", 'C', "SN curve name"},
            {" SeaFaLife", 'E', "Fatigue life related to worst sea state damage (year)"},
            {" SeaStrCyc", 'E', "Number of cycles related to worst sea state damage"},
            {" WaveStati", 'C', "Wave Statistics"},
            {" WaveSpect", 'C', "Wave Spectrum"},
            {" WaveSprea", 'C', "Wave Spreading"},
            {" DistToHot", 'E', "Distance of interpolation point to hotspot."},
            {"ElThickn", 'C', "Thickness of element"},
            {" X-coord.", 'E', "X coordinate of fatigue check point"},
            {" Y-coord.", 'E', "Y coordinate of fatigue check point"},
            {" Z-coord.", 'E', "Z coordinate of fatigue check point"},
            {" AxialScf", 'C', "Resulting Axial stress K-factor (SCF factor)"},
            {" BendngScf", 'C', "Resulting Bending stress K-factor (SCF factor)"},
            {" ShearScf", 'C', "Resulting Shear stress K-factor (SCF factor)"}};
    if (weibull) {
      for (int i = 0; i < 4; ++i) list.push_back({});
      list.push_back({" WeiScaleQ", 'E', "Scale parameter of Weibull distribution"});
      list.push_back({" WeiShapeH", 'E', "Shape parameter of Weibull distribution"});
      list.push_back({" StrRange", 'E', "Maximum Stress Range of principal stress"});
      lines = 3;
    }
    widths = {15, 9, 9, 9, 9, 9, 9};
  } else {
    cols.push_back({5, {{1, "Status", "A", 0, status}}});
    cols.push_back({9, {{1, "UsageFac", "E", 3, "Accumulated damage (Usage factor)"}}});
    cols.push_back({8, {{1, "Element", "A", 0, "Name of element"}, {2, "EleType", "A", 0, "Element type"}}});
    list = {{"SNCurve", 'C', "SN curve name"},
            {" FatigLife", 'E', "Design fatigue life/usage factor (year)"},
            {" StrsCycle", 'E', "Total number of stress cycles"},
            {" X-coord.", 'E', "X coordinate of fatigue check point"},
            {" Y-coord.", 'E', "Y coordinate of fatigue check point"},
            {" Z-coord.", 'E', "Z coordinate of fatigue check point"},
            {" DistToHot", 'E', "Distance of interpolation point to hotspot."},
            {"ElThickn", 'C', "Thickness of element"},
            {" AxialScf", 'C', "Resulting Axial stress K-factor (SCF factor)"},
            {" BendngScf", 'C', "Resulting Bending stress K-factor (SCF factor)"},
            {" ShearScf", 'C', "Resulting Shear stress K-factor (SCF factor)"}};
    if (weibull) {
      list.push_back({" WeiScaleQ", 'E', "Scale parameter of Weibull distribution"});
      list.push_back({" WeiShapeH", 'E', "Shape parameter of Weibull distribution"});
      list.push_back({" StrsRange", 'E', "Maximum Stress Range of principal stress"});
    } else {
      for (int i = 0; i < 3; ++i) list.push_back({});
    }
    widths = {16, 10, 10, 10, 10, 10, 10};
  }
  SLOTS.nslpl = 7;
}

// The landscape layout of element rows, by usage factor or (WSS) worst
// sea state, with the node of a corner point; IWEIPR is the run's Weibull
// print option.
void ElementLandscape(bool wss, bool corner, int iweipr, const std::string& status, LandscapeLayout& l,
                      SlotDescription& SLOTS) {
  // An option other than 0 and 1 still reserves the Weibull places below, but they are left empty.
  const bool weibull = iweipr == 1;
  std::vector<Column>& cols = l.cols;
  std::vector<Slot>& list = l.list;
  std::vector<int>& widths = l.widths;
  int& lines = l.lines;
  const Fixed node = corner ? Fixed{2, "atNode", "A", 0, "Fatigue check at position of node"} : Fixed{};
  // These three columns follow the usage factor in both forms of the row. The SN curve name is a
  // fixed column here, unlike in hot-spot rows, where it is slot 1.
  auto nodeColumn = [&](std::vector<Column>& c) {
    Column col{8, {{1, "ChkPnt", "A", 0, "Fatigue check point number of element"}}};
    if (corner) col.fields.push_back(node);
    c.push_back(col);
    c.push_back({7,
                 {{1, "ChkPlc", "A", 0, "Check at: Stress/surface/corner/mid-plane/or membrane points"},
                  {2, "ElType", "A", 0, "Element type"}}});
    c.push_back({16, {{1, "SNCurve", "A", 0, "SN curve name"}, {2, "ElThick", "A", 0, "Element thickness"}}});
  };
  cols.push_back({8, {{1, "Element", "A", 0, "Name of element"}}});
  // The slots that both lists use are written once, so that their names and texts agree; the worst
  // sea state list has its own fatigue life and cycles.
  const Slot life{" FatigLife", 'E', "Design fatigue life/usage factor (year)"};
  const Slot cyc{" StrsCycle", 'E', "Total number of stress cycles"};
  const Slot x{" X-coord.", 'E', "X coordinate of fatigue check point"};
  const Slot y{" Y-coord.", 'E', "Y coordinate of fatigue check point"};
  const Slot z{" Z-coord.", 'E', "Z coordinate of fatigue check point"};
  const Slot ax{" AxialScf", 'C', "Resulting Axial stress K-factor (SCF factor)"};
  const Slot be{" BendngScf", 'C', "Resulting Bending stress K-factor (SCF factor)"};
  const Slot sh{" ShearScf", 'C', "Resulting Shear stress K-factor (SCF factor)"};
  const Slot range{" StrsRange", 'E', "Maximum Stress Range of principal stress"};
  const Slot scale{" WeibScale", 'E', "Scale parameter of Weibull distribution"};
  const Slot shape{" WeibShape", 'E', "Shape parameter of Weibull distribution"};
  if (wss) {
    cols.push_back({5,
                    {{1, "SeaSt", "A", 0, "Sea state number of worst sea state"},
                     {2, "WDair", "A", 0, "Wave direction of worst sea state"}}});
    cols.push_back({5,
                    {{1, "HsSea", "A", 0, "Significant wave height of worst sea state"},
                     {2, "TSea", "A", 0, "Wave period of worst sea state"}}});
    cols.push_back({9, {{1, "SeaUsgFac", "E", 3, "Usage factor (damage) of worst sea state"}}});
    nodeColumn(cols);
    list = {{" SeaFaLife", 'E', "Fatigue life related to worst sea state damage (year)"},
            {" SeaStrCyc", 'E', "Number of cycles related to worst sea state damage"},
            {" WaveStat", 'C', "Wave Statistics"},
            {" WaveSpec", 'C', "Wave Spectrum"},
            {" WaveSprea", 'C', "Wave Spreading"},
            weibull ? range : Slot{},
            x,
            y,
            z,
            ax,
            be,
            sh};
    // Any option but 0 adds the third line. After 12 slots and four empty ones, scale and shape
    // stand in slots 17 and 18, the last two places of that line.
    if (iweipr != 0) {
      for (int i = 0; i < 4; ++i) list.push_back({});
      list.push_back(weibull ? scale : Slot{});
      list.push_back(weibull ? shape : Slot{});
      lines = 3;
    }
    SLOTS.nslpl = 6;
    widths.assign(6, 9);
  } else {
    cols.push_back({5, {{1, "Status", "A", 0, status}}});
    cols.push_back({10, {{1, "UsageFactor", "E", 4, "Accumulated damage (Usage factor)"}}});
    nodeColumn(cols);
    if (iweipr == 0) {
      list = {life, cyc, x, y, z, {}, ax, be, sh, {}};
      SLOTS.nslpl = 5;
    } else {
      list = {life,
              cyc,
              x,
              y,
              z,
              weibull ? range : Slot{},
              {},
              ax,
              be,
              sh,
              weibull ? scale : Slot{},
              weibull ? shape : Slot{}};
      SLOTS.nslpl = 6;
    }
    // Has to follow the choice of nslpl above, since the number of widths is taken from it.
    widths.assign(static_cast<std::size_t>(SLOTS.nslpl), 10);
  }
}

}  // namespace

// Lays out a landscape row. The helper for the kind of check fills the columns, slots, widths and
// lines and sets SLOTS.nslpl; from these the slot count, the record width and the field
// definitions follow, the same way for both kinds.
void KVPRWS(int ITAB, int, std::string_view PRIOR, std::string_view FORMAT, std::string_view CHKKND, int, float UFLIM,
            SlotDescription& SLOTS) {
  ClearSlots(SLOTS);
  const std::string status = StatusText("= PASS or FAIL: *FAIL = UsageFactor > ", UFLIM);
  const bool hot = Same(CHKKND, "HOTSPOTS"), wss = Same(PRIOR, "WSS");
  const int iweipr = WeibullOption();
  const bool weibull = iweipr == 1, summary = Same(FORMAT, "SUMMARY"), corner = Same(CHKKND, "CORN-PNT");
  LandscapeLayout l;
  if (hot) HotSpotLandscape(wss, weibull, status, l, SLOTS);
  else ElementLandscape(wss, corner, iweipr, status, l, SLOTS);
  std::vector<Column>& cols = l.cols;
  std::vector<Slot>& list = l.list;
  std::vector<int>& widths = l.widths;
  int& lines = l.lines;
  // Must come before the slot count and the definitions below, which all go by this number. The
  // list keeps its full length; its later slots are just not defined.
  if (summary) lines = 1;
  SLOTS.nslot = lines * SLOTS.nslpl;
  ReportRecordWidths().LRECLS = LineOneWidth(cols, widths);
  int st = 0;
  PTBREC(ITAB, st);
  PTRLIN(ITAB, lines, st);
  DefineColumns(ITAB, cols, lines);
  const int full = static_cast<int>(list.size());
  for (int k = 1; k <= full && k <= kMaxSlots; ++k) SLOTS.kind[k] = list[k - 1].name.empty() ? 'C' : list[k - 1].kind;
  // The number of fixed columns varies here, five to seven, so the sequence numbers of the slots
  // start from the actual count and not from a constant as in the portrait layout.
  const int f = static_cast<int>(cols.size());
  for (int k = 1; k <= SLOTS.nslot && k <= kMaxSlots; ++k) {
    const int line = (k - 1) / SLOTS.nslpl + 1, place = (k - 1) % SLOTS.nslpl + 1;
    SLOTS.place[k] = {line, place};
    SLOTS.field[k] = {line, f + place};
    const Slot s = k <= full ? list[k - 1] : Slot{};
    const int width = widths[static_cast<std::size_t>(place - 1)];
    const bool real = !s.name.empty() && s.kind == 'E';
    // A real has seven decimals fewer than its width: 3 for a width of 10 and 2 for a width of 9.
    // A place has the same width on each line, and no PTFPOS call is made here.
    Define(ITAB, line, f + place, s.name, s.text, real ? "E" : "A", width, real ? width - 7 : 0);
  }
}

}  // namespace korvel
