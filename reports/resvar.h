// KVPRVA: the table "RESVAR" of first-order response variables (transfer
// functions): per frequency the abscissa (frequency, period or wave length
// by "ABSCISSA AXIS"), the real and imaginary parts, amplitude and phase.
// The transfer functions belong to the response-statistics data; they reach
// this print through the source below, which that module installs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvel {

// Control data and one data row of a transfer function.
struct TransferControl {
  std::string type;         // 16 characters, "GENERAL-RESPONSE" or another type
  std::string description;  // 72 characters
  int complexFlag = 0;      // 1: real and imaginary parts are stored
  float waterDepth = 0.0f;
};
struct TransferRow {
  std::vector<float> omega, re, im;  // at most 201 frequencies
};
struct TransferSource {
  // Control data of NAME; false (after its message) when there is none.
  bool (*control)(std::string_view name, TransferControl& out) = nullptr;
  // The data row of NAME for a wave direction and Froude number; false
  // (after its message) when there is none.
  bool (*row)(std::string_view name, float direction, float froude, TransferRow& out) = nullptr;
  // The frequency of encounter of OMEGA; null: OMEGA unchanged.
  float (*encounter)(float omega, float froude, float direction) = nullptr;
};
TransferSource& KvTransferSource();

// Installs the response-statistics tables of the current data set as the
// source: the control row and data rows of the transfer functions, and the
// frequencies of encounter of the data set's body.
void KvInstallTransferSource();

// IACT 1 defines table "RESVAR" and prints its headings, 2 prints the rows
// of variable NAME for direction WDIR and Froude number FROUDE, 3 deletes
// the table. ISTAT -1 for another IACT or when the user stopped the print;
// otherwise unchanged. Without an installed transfer-function source the
// rows of action 2 are refused with a message and ISTAT 1.
void KVPRVA(int IACT, std::string_view NAME, float WDIR, float FROUDE, int& ISTAT);

void ResetResponseVariablePrint();

}  // namespace korvel
