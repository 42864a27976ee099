// The I/O status numbers of the unit layer and the message text of each.
//
// Numbers follow the run-time library's error numbering that the system's
// callers and stored logs know; 0 is success and -1 end of file. The texts
// are kept exactly as the system has always shown them (the misspelt
// "STATEMEMT" of 27 included).
#pragma once

#include <array>
#include <string_view>

namespace korvel {

// ---- status values returned by the unit layer ----
inline constexpr int kIoOk = 0;
inline constexpr int kIoEndOfFile = -1;
inline constexpr int kIoBackspaceError = 23;
inline constexpr int kIoRecordOutsideRange = 25;
inline constexpr int kIoOpenRequired = 26;
inline constexpr int kIoCloseError = 28;
inline constexpr int kIoFileNotFound = 29;
inline constexpr int kIoOpenFailure = 30;
inline constexpr int kIoMixedAccessMode = 31;
inline constexpr int kIoInvalidUnit = 32;
inline constexpr int kIoNonExistentRecord = 36;
inline constexpr int kIoInconsistentRecordLength = 37;
inline constexpr int kIoWriteError = 38;
inline constexpr int kIoReadError = 39;
inline constexpr int kIoInsufficientMemory = 41;
inline constexpr int kIoFileNameError = 43;
inline constexpr int kIoInconsistentRecordType = 44;
inline constexpr int kIoKeywordValueError = 45;
inline constexpr int kIoInconsistentOpenClose = 46;
inline constexpr int kIoWriteToReadOnly = 47;
inline constexpr int kIoInvalidArgument = 48;
inline constexpr int kIoOutputOverflowsRecord = 66;
inline constexpr int kIoInputNeedsTooMuchData = 67;
inline constexpr int kIoAccessNotAllowed = 600;
inline constexpr int kIoFileAlreadyExists = 601;
inline constexpr int kIoTooManyOpenFiles = 603;
inline constexpr int kIoIllegalUnformattedStructure = 605;
inline constexpr int kIoReadOnlyOrLocked = 607;
inline constexpr int kIoNoSpaceLeft = 608;
inline constexpr int kIoNotOpenForReading = 612;

struct IoStatusText {
  int number;
  std::string_view message;
};

// The table shown by IOSTXT, in the order it is stored.
inline constexpr std::array<IoStatusText, 56> kIoStatusTexts{{
    {21, "DUPLICATE FILE SPECIFICATIONS"},
    {22, "INPUT RECORD TOO LONG"},
    {23, "BACKSPACE ERROR"},
    {24, "END-OF-FILE DURING READ"},
    {25, "RECORD NUMBER OUTSIDE RANGE"},
    {26, "OPEN OR DEFINE FILE REQUIRED"},
    {27, "TOO MANY RECORDS IN I/O STATEMEMT"},
    {28, "CLOSE ERROR"},
    {29, "FILE NOT FOUND"},
    {30, "OPEN FAILURE"},
    {31, "MIXED FILE ACCESS MODE"},
    {32, "INVALID LOGICAL UNIT NUMBER"},
    {33, "ENDFILE ERROR"},
    {34, "UNIT ALREADY OPEN"},
    {35, "SEGMENTED RECORD FORMAT ERROR"},
    {36, "ATTEMPT TO ACCESS NON-EXISTENT RECORD"},
    {37, "INCONSISTENT RECORD LENGTH"},
    {38, "ERROR DURING WRITE"},
    {39, "ERROR DURING READ"},
    {40, "RECURSIVE I/O OPERATION"},
    {41, "INSUFFICIENT VIRTUAL MEMORY"},
    {42, "NO SUCH DEVICE"},
    {43, "FILE NAME SPECIFICATION ERROR"},
    {44, "INCONSISTENT RECORD TYPE"},
    {45, "KEYWORD VALUE ERROR IN OPEN STATEMENT"},
    {46, "INCONSISTENT OPEN/CLOSE PARAMETERS"},
    {47, "WRITE TO READONLY FILE"},
    {48, "INVALID ARGUMENT TO FORTRAN RUN-TIME LIBRARY"},
    {49, "INVALID KEY SPECIFICATION"},
    {50, "INCONSISTENT KEY CHANGE OR DUPLICATE KEY"},
    {51, "INCONSISTENT FILE ORGANIZATION"},
    {52, "SPECIFIED RECORD LOCKED"},
    {53, "NO CURRENT RECORD"},
    {54, "REWRITE ERROR"},
    {55, "DELETE ERROR"},
    {56, "UNLOCK ERROR"},
    {57, "FIND ERROR"},
    {59, "LIST-DIRECTED I/O SYNTAX ERROR"},
    {60, "INFINITE FORMAT LOOP"},
    {61, "FORMAT/VARIABLE-TYPE MISMATCH"},
    {62, "SYNTAX ERROR IN FORMAT"},
    {63, "OUTPUT CONVERSION ERROR"},
    {64, "INPUT CONVERSION ERROR"},
    {66, "OUTPUT STATEMENT OVERFLOWS RECORD"},
    {67, "INPUT STATEMENT REQUIRES TOO MUCH DATA"},
    {68, "VARIABLE FORMAT EXPRESSION VALUE ERROR"},
    {600, "ACCESS NOT ALLOWED"},
    {601, "FILE ALREADY EXISTS"},
    {602, "FILE NOT FOUND"},
    {603, "TOO MANY OPEN FILES"},
    {605, "ILLEGAL STRUCTURE FOR UNFORMATTED FILE"},
    {607, "FILE READ-ONLY OR LOCKED AGAINST WRITING"},
    {608, "NO SPACE LEFT ON DEVICE"},
    {612, "FILE NOT OPEN FOR READING OR FILE LOCKED"},
    {613, "END OF FILE ENCOUNTERED"},
    {616, "INVALID NUMBER IN INPUT"},
}};

// The message of an I/O status number, or an empty view when it has none.
constexpr std::string_view IoStatusMessage(int number) {
  for (const auto& entry : kIoStatusTexts) {
    if (entry.number == number) return entry.message;
  }
  return {};
}

}  // namespace korvel
