// The File menu's Open and Transfer dialogs: connecting one results
// interface file (.VKB, .VKT or .VKU) to the model database, listing its
// superelements, and bringing one superelement's model and load cases into
// a directory of its own; the report of a failed interface-file or dialog
// read.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvel {

// Callback of File > Open and File > Transfer (and the older READ codes):
// "Opn+Upd"/"Rea+Upd" prefill the Open dialog, "Opn+Acc" opens the file,
// "Tra+Upd" lists the superelements, "Tra+Sup+Fil" fills the list,
// "Tra+Acc" transfers the chosen superelement(s); "Rea+Acc",
// "Rea+Sel+Upd", "Rea+Sel+Sup+Fil", "Rea+Sal+Acc" and "Rea+Sel+Acc" combine
// them. STATUS 0, or 1 after a refusal, a failure or an unknown code.
//
// The application flags change only after success: a file opened enables
// Transfer and disables Open; a superelement transferred disables Transfer
// and sets "Model". A transfer that fails before its superelement is stored
// removes the directory it made, so that a retry starts from a clean model.
void KVRESF(std::string_view ACTION, int& STATUS);

// Creates a RIF record for a newly connected results file. STATUS that of
// the record creation; nothing is written when it fails.
void KVCRIF(int INDEX, std::string_view PREFIX, std::string_view NAME, std::string_view DATE, int& STATUS);

// The model transfer of the current superelement into the current
// directory: materials, joints, check positions, elements, named sets, in
// that order; the first nonzero STATUS stops it.
void KVCMOD(int& STATUS);

// Reports a nonzero STATUS of a dialog-value read (XSGINT, XSGREA, XSGTXT,
// XSGDBL) or of a results-file read (GRES73, GNRC73) as a warning
// (severity 0) or an error (severity 2) naming ROUTINE, its CALLER and the
// item ID that was read.
void KVRERR(std::string_view ROUTINE, std::string_view CALLER, std::string_view ID, int STATUS);

// Connects the results file of a reopened model again: a .VKB through the
// load-set reselection (YCSELR), a .VKT or .VKU by converting it again
// into a scratch direct-access file. STATUS as YCSELR's; a sequential file
// that cannot be read is reported and leaves STATUS 0.
void KvReconnectResults(std::span<char> LOADSET, int& STATUS);

// Closes the results file set and removes the scratch direct-access files
// that the conversion of a .VKT or .VKU file made in this run (the close of
// the session); nothing when none was made.
void KvRemoveResultsScratch();

// What the callback holds for the program run (tests and the list callbacks).
struct KvFileOpenState {
  std::string prefix, name, extension;
  int resultsIndex = 0;                                  // results-file index of the connected file
  std::vector<int32_t> keys, types, indices, hierarchy;  // the printed list
  std::vector<std::string> routes;
  std::vector<int32_t> offered;  // keys that can be chosen
  std::vector<std::string> namesByKey;
  std::string supName;  // the last "SupNam" read
  std::string loadsetName, loadsetText;
  std::string lastRoutine;
  int savedDirectory = 0;
  bool scratchConverted = false;          // the file came through the conversion road
  std::vector<std::string> scratchFiles;  // the scratch files made by conversions of this run
};
const KvFileOpenState& KvFileOpen();

void ResetKvFileOpenState();

}  // namespace korvel
