// Accessors of body matrices (MAC/MAD), workability analyses (WAC/WAD),
// speed-reduction curves (SPD), specific points (SPP) and the wave-direction
// rows of FWD.
//
// A one-body matrix lives in the body's own directory (current when called)
// under its kind name ("BODYMASS", "ADDMASS", "POTENTIA", "DAMPING",
// "VISCOUS", "RESTORIN", "ANCHORIN"). A matrix that couples two bodies lives
// in directory 1 under the kind's first three letters and the 5-character
// pair code PAIR (" 1. 2": body numbers right-justified in two characters
// around a point); given such a PAIR the accessors select directory 1
// themselves and the caller's directory again before they return. STATUS 0,
// -1 when the object is missing (after a message), as each routine says.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "qb/src/kept.h"

namespace korvel {

// The most frequencies per matrix, on reading and on storing alike.
inline constexpr int kRsMaxMatrixFrequencies = 360;
// The most values of one stored matrix.
inline constexpr int kRsMaxMatrixValues = 10000;

// Control row of a matrix: OPER "PUT" writes TEXT (2 lines of LEN) and the
// eight parameters PAR (creating a missing row), any other word reads them.
// NPAR out: the parameters transferred.
void ACCMAC(std::string_view OPER, std::string_view PAIR, std::string_view KIND, std::span<char> TEXT, int LEN,
            int& NPAR, std::span<float> PAR, int& STATUS);
// The NR x NC matrix of frequency FREQ, column by column (value (i, j) at
// i + (j - 1) NR). STATUS -2 when the frequency is not stored (a warning for
// the damping and added-mass kinds), -3 when the stored dimensions differ
// from NR x NC (MATRIX untouched).
void GETMAD(std::string_view PAIR, std::string_view KIND, float FREQ, int& NR, int& NC, std::span<float> MATRIX,
            int& STATUS);
// The body matrices read once, for runs that look up the matrices of many
// frequencies (the equation of motion): Get answers as GETMAD, finding the
// frequency among the control rows held instead of reading them again for
// every look-up, and a matrix read once is given as read. Renew starts a
// round of look-ups (a wave direction): what was read is kept only while
// none of the records it was read from (control rows and data rows, with
// their arrays) has been written since, and the tolerance is the
// same; a directory opened or closed drops it all. Every look-up counts the
// accesses of the reads it stands for, as an index made for the round would,
// so the access counts the model file keeps are those of reading anew.
class MatrixIndex {
 public:
  MatrixIndex();
  ~MatrixIndex();
  MatrixIndex(const MatrixIndex&) = delete;
  MatrixIndex& operator=(const MatrixIndex&) = delete;
  MatrixIndex(MatrixIndex&&) noexcept;
  MatrixIndex& operator=(MatrixIndex&&) noexcept;
  struct Rows;
  // The matrix of PAIR and KIND as this round found it; nullptr when it has
  // no control row (MatrixExists false). Valid until the next Renew.
  using Handle = Rows*;
  Handle Find(std::string_view PAIR, std::string_view KIND);
  // MatrixExists.
  bool Exists(std::string_view PAIR, std::string_view KIND) { return Find(PAIR, KIND) != nullptr; }
  // GETMAD.
  void Get(std::string_view PAIR, std::string_view KIND, float FREQ, int& NR, int& NC, std::span<float> MATRIX,
           int& STATUS) {
    Get(Find(PAIR, KIND), PAIR, KIND, FREQ, NR, NC, MATRIX, STATUS);
  }
  // GETMAD of the matrix H that Find gave for PAIR and KIND.
  void Get(Handle H, std::string_view PAIR, std::string_view KIND, float FREQ, int& NR, int& NC,
           std::span<float> MATRIX, int& STATUS);
  // Starts a round of look-ups.
  void Renew();

 private:
  using Tally = QbKept::Counts;
  struct Entry {
    std::unique_ptr<Rows> rows;  // none when the matrix has no control row
    Tally tally;                 // the accesses of finding and reading its control row
    uint64_t round = 0;          // the round it was last looked up in
  };
  // Finds and reads the control row of KEY, with the tolerance TOL when it
  // was read for this look-up already.
  Entry ReadEntry(const std::string& key, std::string_view PAIR, std::string_view KIND, std::optional<float> tol);
  std::map<std::string, Entry> matrices_;  // by directory and matrix name
  // The look-ups made in this round, by directory and the words given, so
  // that a matrix asked for again is found without making its name.
  struct Asked {
    int dir = 0;
    std::string pair, kind;
    Rows* rows = nullptr;
  };
  std::vector<Asked> asked_;
  QbKeptReads kept_;  // what the entries were read from, by their keys
  uint64_t round_ = 0;
};
// True when the matrix of PAIR and KIND has its control row (no message).
bool MatrixExists(std::string_view PAIR, std::string_view KIND);
// Stores the matrix of FREQ: a stored frequency (within "TOLERANCE FR")
// gets the new dimensions and values in place of its old ones.
void PUTMAD(std::string_view PAIR, std::string_view KIND, float FREQ, int NR, int NC, std::span<const float> MATRIX,
            int& STATUS);

// Workability analysis: OPER "PUT" writes TEXT (72) and the NDIR directions
// DIRS (degrees; the caller's array stays in degrees), scatter diagrams SCA
// (8 characters each) and occurrences OCC; any other word reads up to NDIR
// of them. NDIR out: the occurrences transferred.
void ACCWAC(std::string_view OPER, std::string_view NAME, std::span<char> TEXT, int& NDIR, std::span<float> DIRS,
            std::span<char> SCA, std::span<float> OCC, int& STATUS);
// The names (8 characters each) of the analysed response variables; N in the
// room, out the number read.
void GETWRV(std::string_view NAME, int& N, std::span<char> RVA, int& STATUS);
// Allowable level and values of response variable RVA of the analysis; N in
// the room, out the number read (0 on failure).
void GETWAD(std::string_view NAME, std::string_view RVA, float& RMS, int& N, std::span<float> WAM, int& STATUS);
// Stores them; a response variable stored again gets the new level and
// values.
void PUTWAD(std::string_view NAME, std::string_view RVA, float RMS, int& N, std::span<const float> WAM, int& STATUS);

// Speed-reduction curve of directory 1: OPER "GET" reads (N in: the room in
// HS and FRO; out: the points read), any other word writes N points.
void ACCSPD(std::string_view OPER, std::string_view NAME, std::span<char> TEXT, int LEN, int& N, std::span<float> HS,
            std::span<float> FRO, int& STATUS);
// Specific point of the current directory: its text and three coordinates.
void GETSPP(std::string_view NAME, std::span<char> TEXT, std::span<float> PAR, int& STATUS);

// The FWD key of a direction in degrees: 100 (360 + ANGLE), to the nearest
// integer, halves away from zero.
int32_t FwdKey(float ANGLE);
// Wave-direction row of directory 1: "GET" reads its text (72), probability
// and wave statistics (8), STATUS -1 (no message) when there is none; any
// other word writes a new direction's row. A direction that is stored
// already keeps its angle, probability, text and statistics, so a second
// import does not undo what the user assigned to it.
void ACCFWD(std::string_view OPER, float ANGLE, std::span<char> TEXT, float& PRB, std::span<char> STA, int& STATUS);

}  // namespace korvel
