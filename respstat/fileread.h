// FILE READ: the hydrodynamic results of a results interface file brought
// into the model: one data set (directory and SUP record) per body, with
// its body data, wave directions, first- and second-order transfer
// functions and body matrices, and the coupling matrices of the bodies of
// a multiple-body solution in the common data set.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

namespace korvel {

// The most bodies of one source, and body conditions (forward speeds) of
// one body.
inline constexpr int kHydroMaxBodies = 10;
inline constexpr int kHydroMaxConditions = 10;
// The most distinct wave headings of a source.
inline constexpr int kHydroMaxHeadings = 360;
// The most data sets a model holds, the common data set included.
inline constexpr int kHydroMaxDataSets = 10;

// The body conditions of one body: WBODCON reference numbers and forward
// speeds, in the order of the file.
struct HydroBodyEntry {
  int body = 0;
  std::vector<int> conditions;
  std::vector<float> speeds;
};

// The callback of FILE READ ("...Upd", "...Acc" in characters 9 to 11).
void KCREAD(std::string_view ACTION, int& STATUS);

// Opens the source PREFIX + NAME + "." + KIND (KIND "VKB", "VKT" or "VKU";
// the sequential kinds through a direct-access scratch copy) as results
// file 1 with its first superelement selected. STATUS 0, or -1 after a
// message.
void OPNRES(std::string_view PREFIX, std::string_view NAME, std::string_view KIND, int& IFILE, int& STATUS);
// Closes the source opened by OPNRES and removes its scratch copy.
void CLORES();

// One body into the current directory (made for it): body data, per-data-
// set settings, wave directions and the transfer functions of every family,
// then the second-order ones of each condition. STATUS 0, or non-zero when
// the heading list fails (more than kHydroMaxHeadings: with a message) or
// the database does not take second-order data of the file.
void TRABOD(std::string_view NAME, std::string_view TEXT, const HydroBodyEntry& BODY, float G, float RHO, float DEPTH,
            int& STATUS);
// The second-order transfer functions of one body condition. Types the
// source does not hold are passed over. STATUS 0, -1 (a fault of the file,
// with its message) or kRs2ndNotStored.
void TRA2ND(float FROUDE, int COND, float DEPTH, float& LOWER, float& UPPER, int& STATUS);
// TRA2ND's status when the database did not take data the file holds (a
// control or data row not written): the body's transfer fails.
inline constexpr int kRs2ndNotStored = -2;
// The words of the model database that the second-order transfer functions
// of body condition COND take when stored, at most (the pairs and values
// beyond the tables' capacity not counted; a type whose records are faulty
// counts nothing and is reported by TRA2ND): per pair of directions of a
// type its six data rows, per value kept of the pair its six components.
inline constexpr int64_t kRs2ndWordsPerPair = 1500;
inline constexpr int64_t kRs2ndWordsPerValue = 40;
int64_t RsSecondOrderWords(int COND);
// The body matrices of the row body I and column body J (1-based list
// positions), matched by their first body conditions: own matrices (I = J)
// in the current directory, coupling matrices in directory 1.
void TRAMAT(int I, int J, int ROWCOND, int COLCOND, float DEPTH, int& STATUS);

namespace respstat {
// A record of the results file by its reference values into BUF (10000
// words; BUF[k] is word k, BUF[0] the length). False when it cannot be read.
bool ReadHydroRecord(std::string_view type, std::initializer_list<int> refs, std::vector<float>& buf);
// The number of records of a type (0 when the file has none).
int HydroRecordCount(std::string_view type);
}  // namespace respstat

// Registers the FILE READ and RUN EQUATION callbacks with the interface.
void KvRegisterHydrodynamicCallbacks();

}  // namespace korvel
