// The import of the output files of one WAMIT run: the files are read line
// by line, their non-dimensional values scaled to dimensional ones and
// written as hydrodynamic records into a scratch results interface file,
// which FILE READ then reads as it reads any results interface file.
//
// The pieces, from the bottom: the scaling service (RWDIMI, RWDIMF), the
// result references (WAMREF, WAMMCH, WAM2RF, WAMANG), the first-order
// converters (WAMEXF ... WAMRAD), the second-order converters (WAM2ND ...
// WAM2NO), the reader of a run (WAMRDF) and the driver (WAMIMP).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvel {

// ---- scaling ----

// Stores the scaling values of one import: water density, characteristic
// length, wave amplitude, gravity and reference volume.
void RWDIMI(float RHO, float L, float A, float G, float V);
// The factors F of quantity QUANT ("ADDED-MASS", "ADDED-DAMP", "RESTORING",
// "FORCE", "PRESSURE", "MOTION", "VELOCITY", "DRIFT", "FORCE2", "MOTION2",
// "PRESS2") for conversion CONV ("WAMIT-TO-TELVO", "WAMIT-TO-DIM",
// "DIM-TO-TELVO", "TELVO-TO-DIM") at angular frequency OMEGA. F[0] is
// -999999.0 when there is no factor; elements a quantity does not set keep
// the caller's values.
void RWDIMF(std::string_view CONV, std::string_view QUANT, float OMEGA, std::array<float, 3>& F);
// Back to the state of a fresh run (not initialised).
void ResetWamitScaling();

// ---- result references ----

// The most first-order conditions, distinct frequencies and distinct
// headings of one import.
inline constexpr int kWamitMaxReferences = 3600;
inline constexpr int kWamitMaxFrequencies = 201;
inline constexpr int kWamitMaxHeadings = 360;

struct WamitCondition {
  float heading = 0.0f;    // radians
  float frequency = 0.0f;  // rad/s
};

// The result references of one import and the tolerances they are matched
// with (TOLDIR in radians, TOLFR in rad/s).
struct WamitReferences {
  int NREF = 0;
  std::vector<WamitCondition> table;  // entry i - 1 is reference i
  float TOLDIR = 0.0f, TOLFR = 0.0f;
};

// Builds the first-order references from the force or motion file open on
// UNIT (read from its first line to its end) and writes a WDRESREF record
// for each. More than CAPACITY conditions, kWamitMaxFrequencies frequencies
// or kWamitMaxHeadings headings are refused with a message. STATUS 0 or -1.
void WAMREF(std::int32_t UNIT, float TOLDIR, float TOLFR, int CAPACITY, WamitReferences& REFS, int& STATUS);
// The lowest reference whose heading (MODE 0 or 1) and frequency (MODE 0 or
// any other mode) lie within the tolerances; IREF 0 and STATUS -1 after a
// message when none does.
void WAMMCH(int MODE, float HEADING, float FREQUENCY, const WamitReferences& REFS, int& IREF, int& STATUS);
// The reference of the second-order condition (headings in degrees,
// frequencies in rad/s), a new WDRESREF record when it is new. STATUS 0 or -1.
void WAM2RF(std::array<float, 2> HEADINGS, std::array<float, 2> FREQUENCIES, int& IREF, int& STATUS);
// ANGLE times pi/180 for "D2R", times 180/pi for "R2D", else 0.
float WAMANG(std::string_view CODE, float ANGLE);

// ---- reading WAMIT lines ----

// One line of a WAMIT file: its numbers, in order, up to the first word that
// is not a number. Blank lines are passed over. Returns 0 with a line, -1 at
// the end of the file, a positive status when the unit cannot be read.
int WamitReadLine(std::int32_t UNIT, std::vector<double>& VALUES);
// Whether WamitReadLine refused a line for a value that is not a finite
// number of at most 1.0E+30 in size (it returns 2 for it, and said so),
// since the flag was cleared at the start of an import.
bool WamitRefusedValue();
void WamitClearRefusedValue();
// Marks a value refused by a converter's own check (an index beyond its
// file's limits): the import is then aborted as for a refused line.
void WamitNoteRefusedValue();
// 2 pi / PERIOD, or 0 for a period below the machine tolerance.
float WamitFrequency(double PERIOD);

// ---- record writing ----

// Writes REC (word 0 its length) of TYPE to the scratch results file; 0, or
// the negative status of the write (a record that cannot be placed is one).
int WamitPut(std::string_view TYPE, std::vector<float>& REC);

// ---- first-order converters ----
// Each reads the WAMIT file(s) open on the channel(s) given, writes records of
// REC and sets STATUS 0, or -1 after its message.

void WAMEXF(std::int32_t CHAN, std::string_view REC, const WamitReferences& REFS, int& STATUS);
void WAMMOT(std::int32_t CHAN, std::string_view REC, const WamitReferences& REFS, int& STATUS);
void WAMMOU(std::int32_t CHAN, std::int32_t CHANU, std::string_view REC, const WamitReferences& REFS, float G,
            float CURRENT, int& STATUS);
void WAMMAT(std::int32_t CHAN, std::string_view REC, const WamitReferences& REFS, int& STATUS);
void WAMHDR(std::int32_t CHAN, std::string_view REC, const WamitReferences& REFS, int& STATUS);
void WAMMDR(std::int32_t CHAN, std::string_view REC, const WamitReferences& REFS, int& STATUS);
void WAMWDD(std::int32_t CHAN, std::string_view REC, const WamitReferences& REFS, int& STATUS);
// Field-point pressures and free-surface elevations; CHANFPT 0 when there is
// no coordinate file. NFIELD returns the number of points.
void WAMPRS(std::int32_t CHAN, std::int32_t CHANFPT, std::string_view REC, const WamitReferences& REFS, int NSURF,
            int& NFIELD, int& STATUS);
void WAMPRU(std::int32_t CHAN, std::int32_t CHANU, std::int32_t CHANFPT, std::string_view REC,
            const WamitReferences& REFS, float G, float CURRENT, int NSURF, int& NFIELD, int& STATUS);
void WAMVEL(std::int32_t CHANX, std::int32_t CHANY, std::int32_t CHANZ, std::string_view REC,
            const WamitReferences& REFS, int NSURF, int& NFIELD, int& STATUS);
// Panel pressures; NSYM returns the largest symmetry part.
void WAMPAN(std::int32_t CHAN, std::string_view REC, const WamitReferences& REFS, int& NSYM, int& STATUS);
void WAMRAD(std::int32_t CHAN, std::string_view REC, const WamitReferences& REFS, int NRAD, int& NSYM, int& STATUS);

// ---- second-order converters ----

void WAM2ND(std::int32_t CHAN, std::string_view REC, int& STATUS);
void WAMDFD(std::int32_t CHAN, std::string_view REC, float TOLDIR, int& STATUS);
void WAMDMD(std::int32_t CHAN, std::string_view REC, float TOLDIR, int& STATUS);
void WAMP2N(std::int32_t CHAN, std::string_view REC, int& STATUS);
// Writes one second-order record, declaring the four second-order tables
// on the current scratch file first when they are not declared there yet.
void WAM2WR(std::string_view REC, std::vector<float>& STAGED, int& STATUS);

// ---- the reader and the driver ----

struct WamitReaderInput {
  char report = 'N';         // "R": a message per file read
  std::vector<int> options;  // entry k - 1 for WAMIT output k (16)
  float density = 1025.0f, gravity = 9.81f, length = 1.0f, volume = 1.0f;
  int freeSurfacePoints = 0;
  bool sum = false, difference = false;
  int radiationCount = 1;
  int currentFlag = 0;
  float currentSpeed = 0.0f;
};

// Reads every selected WAMIT output of PREFIX + NAME that exists and converts
// it into records of the scratch file. NFIELD returns the number of field
// points. STATUS 0, -10 (the excitation forces or the matrices failed) or -1
// (an option array shorter than 16 entries).
void WAMRDF(std::string_view PREFIX, std::string_view NAME, const WamitReaderInput& IN, const WamitReferences& REFS,
            int& NFIELD, int& STATUS);

// Declares the hydrodynamic record types on the current scratch results
// file; 0 or the negative status of the first refused declaration.
void DEFHYD(int& STATUS);

// The WAMIT import of FILE READ: the scratch results file made from the WAMIT
// files PREFIX + NAME + extension is left open as results file IFILE (1).
// SCRATCH returns its path (to be removed when it is closed). STATUS 0 or -1.
void WAMIMP(std::string_view PREFIX, std::string_view NAME, int& IFILE, std::string& SCRATCH, int& STATUS);

}  // namespace korvel
