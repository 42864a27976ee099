// Viewer files of fatigue results: plain-text files in the published VTF
// format of finite-element viewers. One output writes the model (nodes and
// the run's elements grouped by kind), result blocks of one value per
// element or per element node, a scalar block that names each result set,
// and the geometry block that lists every element block of the file. An
// output can start a new file or be appended to one; the block counters
// carry on from what the file holds.
//
// Lines end with LF in every build. The second shell surface's result block
// is held in memory until it is copied after the first surface's scalar
// block (no scratch file, so two sessions never share one).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bigarray.h"
#include "platform/textfile.h"

namespace korvel {

// ---- number fields ----

// VALUE right-justified in WIDTH columns; asterisks when it does not fit.
std::string VtfInt(long long value, int width);
// VALUE in exponent form with one digit before the point, DECIMALS after it
// and a signed two-digit exponent, right-justified in WIDTH columns
// (-1.2346E-03 in 12 columns with 4 decimals); asterisks when it does not fit.
std::string VtfExp(double value, int width, int decimals);

// ---- the element kinds ----

// The ten element types the file can hold, in group order.
inline constexpr std::array<int, 10> kVtfTypes = {20, 21, 24, 25, 26, 28, 30, 31, 32, 33};
// Index 0 to 9 of TYPE in kVtfTypes, or -1.
int VtfTypeRow(int type);
// The format's keyword of TYPE ("%QUADS_8"); empty for other types.
std::string_view VtfKeyword(int type);
// Number of nodes of TYPE (0 for other types).
int VtfNodeCount(int type);
// For the format's node positions 1, 2, ...: the model node (1-based) that
// goes there; the row of TYPE, zero-filled to 20.
const std::array<int, 20>& VtfNodeOrder(int type);
// Whether TYPE is a shell element (24, 25, 26, 28).
bool VtfIsShell(int type);

// The element-group table a run keeps (274 integers, 1-based as stored):
// 1 the number of groups G; 2-11 presence slots of the ten types; 12-21 the
// type of group g; 22-31 the node-order row of group g; 32-64 the row of
// type t at 31 + t; 65-264 the ten node-order rows; 265-274 the elements of
// group g. Built from the types of the run's elements (others are ignored).
using VtfGroupTable = std::array<int32_t, 275>;  // index 0 unused
VtfGroupTable VtfBuildGroups(const std::vector<int>& elementTypes);

// ---- what an output writes ----

// The VTF output definition of a run.
struct VtfDefinition {
  bool defined = false;         // a VTF output is defined
  bool elementResults = false;  // "Element Results"
  bool pointResults = false;    // "Element Fatigue Point Results"
  bool longTerm = false;        // "Long Term Response"
  bool accumulated = false, partDamage = false;
  bool perDirection = false, perSeaState = false;
  bool newFile = true;           // file choice "New" (else "Old": append)
  bool probabilityInput = true;  // a probability exponent was given (else a return period)
  bool probabilityWeibull = false, returnWeibull = false;
  int code = 1;  // parameter code 1 to 26
  float probabilityExponent = 0, returnPeriod = 0;
  int direction = 1;         // chosen wave direction (index)
  float directionAngle = 0;  // its angle in degrees
  int seaState = 1;          // chosen sea state (index over all directions)
  int frequencyIndex = 1;    // chosen frequency (index)
  float frequency = 0;       // its value
  std::string ltDirection = "All";
  std::string runLabel;  // the run name, left-justified
  std::string component = "Sp1";
  float lifeLimit = 0;  // upper limit of fatigue lives; 0 none
};

// Inputs of the comment header that the program and the run settings give.
struct VtfHeaderInfo {
  std::string programName = "KORVEL", programVersion, programDescription, releaseDate;
  // Long-term settings shown when the output is a long-term response.
  bool longTermDefined = false;
  bool globalStresses = true, scfApplied = false, staticIncluded = false;
};

// A node of the model: its external number and coordinates; HASCOORDS false
// when the model holds none for it (the node is skipped).
struct VtfNode {
  int number = 0;
  double x = 0, y = 0, z = 0;
  bool hasCoords = true;
};
// The nodes of a model, one entry each: a large array filled in one pass.
using VtfNodeList = platform::BigVector<VtfNode>;

// An element of the run: external number, type and the external numbers of
// its nodes in the model's node order.
struct VtfElement {
  int number = 0, type = 0;
  std::vector<int> nodes;
};

// The part-damage data of one check point that a part-damage value is made
// from (M wave directions, K sea states of all directions).
struct VtfPointDamage {
  std::vector<float> damagePerDirection;  // M
  std::vector<float> cyclesPerDirection;  // M
  std::vector<float> principalTf;         // frequency-major: (f - 1) * M + i
  std::vector<float> partDamage;          // K, direction-major
  std::vector<float> partCycles;          // K
  bool sharedScatter = false;             // all directions share one scatter diagram
};

// The open file and the counters the writers share.
class VtfWriter {
 public:
  // File name parts: directory prefix, name, extension without the point
  // (only its first 10 characters count).
  std::string prefix, name = "Korvel", extension = "vtf";
  VtfDefinition def;
  VtfHeaderInfo info;
  int elementBlocks = 0, resultBlocks = 0, geometryCount = 0, geometryLines = 0;
  // An append in "CurvePlot" mode: the highest curve block and series
  // numbers the file holds, so that new ones continue after them.
  int curveBlocks = 0, curveSeries = 0;
  bool secondSurface = false, shells = false, secondWanted = false;
  std::vector<std::string> secondLines;  // the second surface's block
  bool newBlock = false;
  int valueIndex = 1;
  std::string message;  // the last failure's text

  // The full file name.
  std::string FullName() const;

  // Opens the file: FILSTA "NEW" starts a new file (an existing one is kept
  // as name + ".bak"), anything else appends; on return "NEW", "APPEND" or
  // "UNKNOWN" (not opened). MODE "ContourPlot" or "CurvePlot"; PNTKND the
  // run's check point kind; RUNNAME its name. STATUS 0 or non-zero when
  // nothing could be opened.
  void Open(std::string& FILSTA, std::string_view MODE, std::string_view PNTKND, std::string_view RUNNAME, int& STATUS);
  bool IsOpen() const { return out_.IsOpen(); }
  // Writes what is still held and closes the file: the output, written
  // beside the file named, then takes its name (a new file keeps the old
  // one as name + ".bak"). When a write failed (WriteStatus) the output
  // goes and the file named stays as it was.
  void Close();
  // Writes one line, trailing blanks removed (held, and written a large
  // piece at a time).
  void Line(std::string_view text);
  // The unit layer's status of the first write to the file that failed
  // since it was opened (kIoWriteError, or kIoNoSpaceLeft for a full disc);
  // 0 when none did.
  int WriteStatus() const { return writeStatus_; }

  // The contour-plot case: opens (new or append by the definition), writes
  // the nodes block on a new file and the next elements block. SHELLSIDE
  // the run's shell-surface setting. STATUS 0, 1 no nodes (the elements
  // still follow), or the open's failure.
  void ContourPlot(std::string_view PNTKND, std::string_view SHELLSIDE, std::string_view RUNNAME, int superelement,
                   const VtfNodeList& nodes, const std::vector<VtfElement>& elements, int& STATUS);
  // The nodes block numbered SUPERELEMENT; STATUS 1 when no node has
  // coordinates.
  void Nodes(int superelement, const VtfNodeList& nodes, int& STATUS);
  // The next elements block (the element-block counter is raised by the
  // caller) referring to nodes block SUPERELEMENT; elements by group.
  void Elements(int superelement, const std::vector<VtfElement>& elements, int& STATUS);

  // One element's values. NODEMAP gives, for each check-point position of
  // the element (P of them), the element node (1-based) it lies at; VALUES
  // the NV values; REF the design life. PNTKND and SHELLSIDE as above.
  // STATUS -1 for an element type or positions that cannot be used.
  void ElementValues(int type, const std::vector<int>& NODEMAP, std::vector<float>& VALUES, float REF,
                     std::string_view PNTKND, std::string_view SHELLSIDE, int& STATUS);

  // The part-damage value of one check point by the definition; false (and
  // VALUE unchanged) when the output is not a part-damage output.
  bool PartDamage(const VtfPointDamage& point, float& VALUE) const;

  // The scalar block of a result set and the geometry block. SURFACE 2
  // bottom or no surface distinction, 3 top; LOCAL the run's stress system.
  void ScalarAndGeometry(int SURFACE, std::string_view PNTKND, std::string_view SHELLSIDE, int superelement, bool LOCAL,
                         int& STATUS);

  // The value index (1-based) of the check point of the largest value,
  // the first of equal ones.
  static int LargestIndex(const std::vector<float>& values);

 private:
  platform::TextFile out_;  // open on side_
  std::string target_;      // the file named (native form)
  std::string side_;        // the file beside it that the output goes to
  bool backup_ = false;     // the file named is kept as its backup at Close
  std::string held_;        // lines not yet written
  int writeStatus_ = 0;     // see WriteStatus
  void WriteHeld();
  void Header(std::string_view MODE, std::string_view PNTKND, std::string_view RUNNAME);
  void Recover(std::string& text);
  void ScanCurves(const std::string& text);
  std::string ResultSetName(int SURFACE, std::string_view PNTKND, bool LOCAL, bool& write) const;
};

// What the value chooser needs of one element: N check points, their
// numbers in the element's full list of stored points, the accumulated
// usage factors and cycles, part-damage values, thickness corrections and
// the three K-factors.
struct VtfElementData {
  int type = 0;
  std::vector<int> nodemap;                                 // element node of each check-point position
  std::vector<int> pointNumbers;                            // N
  std::vector<float> usage, cycles, partDamage, thickness;  // N each
  std::array<float, 3> kFactors{};
  float designLife = 0;
  // Long-term values the engine made for the element (HASLONGTERM), with
  // the check point of the largest long-term maximum stress (1 to N).
  bool hasLongTerm = false;
  std::vector<float> longTerm;
  int longTermIndex = 1;
};

// The long-term parameters of an element: fills VALUES (N) for the
// definition's parameter code and sets the value index to the check point
// of the largest long-term maximum stress; for code 26 VALUES(1) is the
// number (1 to N) of the check point of the largest amplitude. WEIBULL
// chooses the fit. Non-zero return: the routine's error.
using VtfLongTermValues = int (*)(bool WEIBULL, std::vector<float>& VALUES, int& valueIndex);

// Chooses the value of every check point by the parameter code and writes
// the element (ElementValues). VALUES is the chooser's own array, kept
// between elements as the definition leaves codes that change nothing.
// STATUS what ElementValues leaves, or the long-term routine's error.
void VtfChooseValues(VtfWriter& w, const VtfElementData& e, std::vector<float>& VALUES, VtfLongTermValues longTerm,
                     std::string_view PNTKND, std::string_view SHELLSIDE, int& STATUS);

// One element run as the writer of its results needs it.
struct VtfRun {
  std::string name;                    // run name
  std::string pointKind = "STRS-PNT";  // the run's check point kind
  std::string shellSide;               // "BOTTOM", "TOP" or blank
  int superelement = 1;
  bool localStresses = false;
  VtfNodeList nodes;
  std::vector<VtfElement> elements;  // in the run's order
  std::vector<VtfElementData> data;  // one per element
  VtfLongTermValues longTerm = nullptr;
};

// Writes the results of RUN by W's definition: the model, one result set
// (two for point results on both shell surfaces), the scalar and geometry
// blocks, then closes the file. Hot-spot runs are refused (STATUS 1).
// STATUS 0; 1 no nodes with coordinates (the file is still complete); -1
// no elements (nothing but the header is written); the open's failure.
void VtfWriteRun(VtfWriter& w, const VtfRun& run, int& STATUS);

// The life of a usage factor: REF / V, at most LIMIT when LIMIT > 0; a
// usage factor of 0 stays 0.
float VtfLife(float value, float ref, float limit);

}  // namespace korvel
