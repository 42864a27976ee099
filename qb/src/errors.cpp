// Report texts of the database library and the fatal stop.
//
// The 89 texts are kept verbatim, odd spellings included, in one table;
// the kind of a report follows from its number.
#include "qb/src/errors.h"

#include "foundation/state/module_state.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "qb/src/dbfile.h"
#include "qb/src/dump.h"
#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "foundation/utility/files.h"
#include "foundation/utility/paths.h"
#include "foundation/utility/run.h"
#include "qb/src/pagefile.h"
#include "qb/src/qbint.h"

namespace korvel {
namespace {

// Turns an error number with its parameters into report lines of fixed width, issues them and, for
// a fatal kind, brings the program to its stop. QbComposeError finds the table entry, lays out its
// lines and fills the "$" fields through QBIFLP; QBERRT passes the result to QBERRO, which issues
// the lines and returns for the non-fatal kinds. The fatal path dumps first, then reports, then
// saves or abandons the files, then exits. One shared ErrorState holds the guard against a second
// fatal pass and the damaged flag that forbids saving.
constexpr int kLineLength = 79;
// Six table lines plus the heading line. It sizes the array of line flags in QbComposeError, so it
// has to grow along with the line array of ErrorText.
constexpr int kMaxLines = 7;
constexpr int kTextColumn = 19;  // 1-based column of every text line

// Line markers of the table: the line filled from the caller's text, the
// line filled with the text of the I/O status in parameter 1, and the line
// "Illegal value of " followed by the caller's text.
constexpr std::string_view kTextLine = "\x01";
constexpr std::string_view kIosLine = "\x02";
constexpr std::string_view kIllegalLine = "\x03";

// One report text. Unused slots at the end stay empty and mark where the text stops, so an entry
// cannot have an empty line in the middle. Each unbroken run of "$" is one number field, and its
// length is the width available for the number.
struct ErrorText {
  QbStatus status;
  std::array<std::string_view, 6> lines;
};

// The order is checked at compile time against the status list, so a new entry must go in at the
// position of its status. The number of "$" runs and their sequence must fit the parameters the
// callers pass, because fields are filled strictly from left to right and top to bottom.
constexpr std::array<ErrorText, 89> kErrorTexts{{
    {QbStatus::kUnexpectedBranch, {"Incorrect computed goto branching or", "other error which should not occur"}},
    {QbStatus::kAddressingError, {"Addressing error  $$$$$$$$$$$$  $$$$$$$$$$$$"}},
    {QbStatus::kBadAllocationUnit,
     {"Illegal value of parameter JNALLO = $$$$", "JNALLO*JNBYIN is not divisible by JNBYRE and JNBYDP",
      "JNBYIN = $$$$    JNBYRE = $$$$    JNBYDP = $$$$"}},
    {QbStatus::kPageNotWholeFractions,
     {"JLNPAG has to be dividable by JLNFRC", "JLNPAG = $$$$$$$$ and JLNFRC = $$$$$$$$"}},
    {QbStatus::kRecordExceedsDirectory,
     {"Failed to ALLOCATE space", "Requested RECORD size = $$$$$$$$$$$$ would exceed",
      "max. DIRECTORY size MSDIR = $$$$$$$$$$$$ integer words"}},
    {QbStatus::kNoFreePages,
     {"Failed to ALLOCATE space", "Insufficient contiguous FREE PAGES in QB COMMON block",
      "Size of requested area = $$$$$$$$$$$$ integer words"}},
    {QbStatus::kFileOpenFailed, {"Failed to OPEN DATABASE file", kTextLine, kIosLine}},
    {QbStatus::kDiscAllocationFailed, {"Failed to ALLOCATE DISC SPACE for DATABASE file", kTextLine, kIosLine}},
    {QbStatus::kFileReadFailed, {"Failed to READ from DATABASE file", kTextLine, kIosLine}},
    {QbStatus::kFileWriteFailed, {"Failed to WRITE to DATABASE file", kTextLine, kIosLine}},
    {QbStatus::kFileCloseFailed, {"Failed to CLOSE DATABASE file", kTextLine, kIosLine}},
    {QbStatus::kNotDatabaseFile,
     {"Failed to OPEN DATABASE file", kTextLine, "File is not a DATABASE file created by QB"}},
    {QbStatus::kFileNeedsConversion,
     {"Failed to OPEN DATABASE file", kTextLine, "DATABASE file has to be converted",
      "DATABASE file version = $$$$$$  QB version = $$$$$$"}},
    {QbStatus::kFileParameterMismatch,
     {"Failed to OPEN DATABASE file", kTextLine, "Illegal parameter value in DATABASE file",
      "Parameter:  NBYIN  NBYRE  NBYDP  NALLO  NGBTS  LNPAG", "DATABASE:   $$$$$  $$$$$  $$$$$  $$$$$  $$$$$  $$$$$",
      "Required:   $$$$$  $$$$$  $$$$$  $$$$$  $$$$$  $$$$$"}},
    {QbStatus::kFileNotClosed,
     {"DATABASE file", kTextLine, "has previously NOT BEEN CLOSED properly",
      "DATABASE file may be incorrect or incomplete", "No. times opened = $$$$$$ and closed = $$$$$$"}},
    {QbStatus::kIntegerBytesMismatch,
     {"Number of bytes per INTEGER do not correspond", "Initialization value = $$$$ and compiled value = $$$$"}},
    {QbStatus::kRealBytesMismatch,
     {"Number of bytes per REAL do not correspond", "Initialization value = $$$$ and compiled value = $$$$"}},
    {QbStatus::kDoubleBytesMismatch,
     {"Number of bytes per DOUBLE PRECISION do not correspond",
      "Initialization value = $$$$ and compiled value = $$$$"}},
    {QbStatus::kSlotCountNotPositive, {"MCDIR = $$$$$$$$ has to be positive"}},
    {QbStatus::kSlotCountTooLarge,
     {"MCDIR = $$$$$$$$ is too large", "Size of QB COMMON block control table = $$$$$$$$$$$$",
      "would exceeds size of QB COMMON block = $$$$$$$$$$$$"}},
    {QbStatus::kEntryCountNotPositive, {"MXDIR = $$$$$$$$ has to be positive"}},
    {QbStatus::kBadOpenStatus, {"Illegal value of xxSTAT = $$$$"}},
    {QbStatus::kUnitNotPositive, {"DBUNI = $$$$$$$$ has to be positive"}},
    {QbStatus::kUnitInUse, {"DBUNI = $$$$$$$$ is already in use"}},
    {QbStatus::kBadParameterMode, {"Illegal value of PARAM = $$$$"}},
    {QbStatus::kDescTableOutOfRange, {"IDTAB = $$$$$$$$ is out of range 1 to $$$$$$$$"}},
    {QbStatus::kTableAlreadyDefined, {"IDTAB = $$$$$$$$ has already been defined"}},
    {QbStatus::kDescTableUndefined, {"IDTAB = $$$$$$$$ is undefined"}},
    {QbStatus::kBadInitialState, {"Illegal value of INIST = $$$$$$$$", "IDTAB = $$$$$$$$"}},
    {QbStatus::kTableValueChanged, {kIllegalLine, "New value $$$$$$$$ =/ $$$$$$$$ Old value", "IDTAB = $$$$$$$$"}},
    {QbStatus::kTableOutOfRange, {"IDTAB = $$$$$$$$ is out of range 1 to $$$$$$$$"}},
    {QbStatus::kTableUndefined, {"IDTAB = $$$$$$$$ is undefined"}},
    {QbStatus::kBadSortOrder, {"Illegal value of JSORT = $$$$$$$$"}},
    {QbStatus::kDirectorySizeTooLarge,
     {"Illegal value of MSDIR = $$$$$$$$$$$$", "is greater than 2**(8*JNBYIN-JNGBTS-1)",
      "JNBYIN = $$$$    JNGBTS = $$$$"}},
    {QbStatus::kPageNotAvailable, {"Record $$$$$$$$$$ Page $$$$$$$$ is not available"}},
    {QbStatus::kFieldOutOfRange, {"IDFLD = $$$$$$$$ is out of range 1 to $$$$$$$$"}},
    {QbStatus::kFieldUndefined, {"IDFLD = $$$$$$$$ is undefined"}},
    {QbStatus::kFieldBeforeTable, {"\"CALL QBTAB\" before \"CALL QBFLD\""}},
    {QbStatus::kBadFieldKind, {"Illegal value of KDFLD = $$$$$$$$", "IDFLD = $$$$$$$$"}},
    {QbStatus::kKeyBlockTooSmall,
     {"Illegal value of LBLCK = $$$$$$$$ < 2", "IDFLD = $$$$$$$$ is \"KEY\" or \"dynamic\" kind"}},
    {QbStatus::kKeyTableNotNone,
     {"Illegal value of IKTAB = $$$$$$$$ =/ JNONE", "IDFLD = $$$$$$$$ is not \"KEY\" or \"dynamic\" kind"}},
    {QbStatus::kKeyBlockNotNone,
     {"Illegal value of LBLCK = $$$$$$$$ =/ JNONE", "IDFLD = $$$$$$$$ is not \"KEY\" or \"dynamic\" kind"}},
    {QbStatus::kArraySizeTooSmall,
     {"Illegal value of LAFLD = $$$$$$$$ < 1", "IDFLD = $$$$$$$$ is \"fixed length array\" kind"}},
    {QbStatus::kArraySizeNotNone,
     {"Illegal value of LAFLD = $$$$$$$$ =/ JNONE", "IDFLD = $$$$$$$$ is not \"fixed length array\" kind"}},
    {QbStatus::kKeyTextSizeOutOfRange,
     {"LSFLD = $$$$$$$$ is out of range 1 to $$$$$$$$", "IDFLD = $$$$$$$$ is \"character string KEY\" kind"}},
    {QbStatus::kTextSizeTooSmall,
     {"Illegal value of LSFLD = $$$$$$$$ < 1", "IDFLD = $$$$$$$$ is \"fixed length character\" kind"}},
    {QbStatus::kTextSizeNotNone,
     {"Illegal value of LSFLD = $$$$$$$$ =/ JNONE", "IDFLD = $$$$$$$$ is not \"fixed length character\" kind"}},
    {QbStatus::kFieldValueChanged, {kIllegalLine, "New value $$$$$$$$ =/ $$$$$$$$ Old value", "IDFLD = $$$$$$$$"}},
    {QbStatus::kDescFieldOutOfRange, {"IDFLD = $$$$$$$$ is out of range 1 to $$$$$$$$"}},
    {QbStatus::kFieldAlreadyDefined, {"IDFLD = $$$$$$$$ has already been defined"}},
    {QbStatus::kDescFieldUndefined, {"IDFLD = $$$$$$$$ is undefined"}},
    {QbStatus::kVariableFieldNotLast, {"Variable length FIELD must be last in TABLE", "Detected at IDFLD = $$$$$$$$"}},
    {QbStatus::kDescriptionErrorsClosed,
     {"$$$$$$ TABLE and FIELD description errors detected", "DIRECTORY DBUNI = $$$$$$$$ and IDDIR = $$$$$$$$ CLOSED"}},
    {QbStatus::kDirectoryExists,
     {"DIRECTORY DBUNI = $$$$$$$$ and IDDIR = $$$$$$$$", "DIRECTORY ALREADY defined on DATABASE file"}},
    {QbStatus::kDirectoryIdOutOfRange,
     {"DIRECTORY DBUNI = $$$$$$$$ and IDDIR = $$$$$$$$", "IDDIR = $$$$$$$$ is out of range 1 to $$$$$$$$"}},
    {QbStatus::kDirectoryNotDefined,
     {"DIRECTORY DBUNI = $$$$$$$$ and IDDIR = $$$$$$$$", "DIRECTORY NOT defined on DATABASE file"}},
    {QbStatus::kTooManyDirectories,
     {"Creating DIRECTORY DBUNI = $$$$$$$$ and IDDIR = $$$$$$$$",
      "Too many DIRECTORIES in COMMON maximum is $$$$$$$$"}},
    {QbStatus::kNoDirectoryOnFile, {"No DIRECTORY to be processed", "on DATABASE file DBUNI = $$$$$$$$"}},
    {QbStatus::kDirectoryAlreadyOpen, {"DIRECTORY DBUNI = $$$$$$$$ and IDDIR = $$$$$$$$", "DIRECTORY is already OPEN"}},
    {QbStatus::kDirectoryNotOpen, {"DIRECTORY DBUNI = $$$$$$$$ and IDDIR = $$$$$$$$", "DIRECTORY is NOT OPEN"}},
    {QbStatus::kCopyNotImplemented, {"Sorry - DIRECTORY copying not implemented"}},
    {QbStatus::kNoCurrentDirectory, {"No current DIRECTORY", "Use \"CALL QBDIRO\" or \"CALL QBDIRC\" first"}},
    {QbStatus::kAddressOutOfRange, {"IAREC = $$$$$$$$$$$$$$$$ is out of range"}},
    {QbStatus::kRecordDeleted, {"Attempt to access deleted RECORD", "IDTAB = $$$$$$$$ and IAREC = $$$$$$$$$$$$"}},
    {QbStatus::kNoRecordAtAddress, {"No RECORD with this address", "IDTAB = $$$$$$$$ and IAREC = $$$$$$$$$$$$"}},
    {QbStatus::kRecordTableMismatch,
     {"IDTAB = $$$$$$$$ and IAREC = $$$$$$$$$$$$ mismatch", "RECORD at given address has IDTAB = $$$$$$$$"}},
    {QbStatus::kTableIsVariable, {"Use \"CALL QBRECV\"", "IDTAB = $$$$$$$$ is \"variable length\" kind"}},
    {QbStatus::kTableIsFixed, {"Use \"CALL QBRECN\"", "IDTAB = $$$$$$$$ is \"fixed length\" kind"}},
    {QbStatus::kFieldNotVariable, {"IDFLD = $$$$$$$$ is not \"variable length\" kind"}},
    {QbStatus::kFieldNotInTable, {"IDFLD = $$$$$$$$ does not belong to IDTAB = $$$$$$"}},
    {QbStatus::kBadFieldSize, {"Illegal value of ASZFLD($$) = $$$$$$$$", "IDFLD = $$$$$$$$"}},
    {QbStatus::kBadFieldCount, {"$$$$ is incorrect value of NVFLD - should be $$$$"}},
    {QbStatus::kFieldRepeated, {"IDFLD = $$$$$$$$ is repeated", "in location $$ and $$ of AIDFLD array"}},
    {QbStatus::kBadDirection, {"Illegal value of JDIRCT = $$$$$$$$"}},
    {QbStatus::kBadKeySign, {"Illegal value of JKSIGN = $$$$$$$$"}},
    {QbStatus::kKeyIndexOutOfRange, {"IXKEY = $$$$$$$$ is out of range 1 to $$$$$$$$", "IDTAB = $$$$$$$$"}},
    {QbStatus::kFieldNotKey, {"IDFLD = $$$$$$$$ is not a KEY"}},
    {QbStatus::kFieldNotIntegerKey, {"IDFLD = $$$$$$$$ is not an integer KEY"}},
    {QbStatus::kFieldNotCharacterKey, {"IDFLD = $$$$$$$$ is not a character KEY"}},
    {QbStatus::kFieldNotIntegerArrayKey, {"IDFLD = $$$$$$$$ is not an integer array KEY"}},
    {QbStatus::kKeyTextTooShort,
     {"Length of used character KEY variable = $$$$$$$$", "is less than declared character KEY length = $$$$$$$$",
      "IDTAB = $$$$$$$$ and IDFLD = $$$$$$$$"}},
    {QbStatus::kKeyArrayTooShort,
     {"Length of used integer KEY array = $$$$$$$$ is", "less than declared integer KEY array length = $$$$$$$$",
      "IDTAB = $$$$$$$$ and IDFLD = $$$$$$$$"}},
    {QbStatus::kKeyNotSorted, {"KEY IDFLD = $$$$$$$$ is not sorted"}},
    {QbStatus::kIllegalCall, {"\"CALL QBXXXX\" is illegal"}},
    {QbStatus::kBadEntryValue, {"Entry point $$$$", "Illegal value of JXXX = $$$$$$$$"}},
    {QbStatus::kWrongArgumentKind,
     {"Argument of entry point = $$$$ is of wrong kind", "IDFLD = $$$$$$$$ cannot be accessed"}},
    {QbStatus::kArrayLengthOutOfRange,
     {"Illegal array length", "Input length = $$$$$$$$ is out of range $ to $$$$$$$$",
      "IDTAB = $$$$$$$$ and IDFLD = $$$$$$$$"}},
    {QbStatus::kTextLengthOutOfRange,
     {"Illegal character string length", "Input length = $$$$$$$$ is out of range $ to $$$$$$$$",
      "IDTAB = $$$$$$$$ and IDFLD = $$$$$$$$"}},
    {QbStatus::kFieldKindNotImplemented,
     {"FIELD kind = $$$$$$$$ is not implemented", "IDFLD = $$$$$$$$ cannot be accessed"}},
}};

// Stands in for a number that has no text. It is kept outside the table because its status is a
// mere default value; QbComposeError recognises it by its address, not by that status.
constexpr ErrorText kIllegalNumber{QbStatus{}, {"Illegal error number = $$$$"}};

constexpr int LineCount(const ErrorText& e) {
  // Counts up to the first empty slot. The test n < 6 comes first because an entry may use all six
  // slots, as kFileParameterMismatch does, and then there is no empty one to stop at.
  int n = 0;
  while (n < 6 && !e.lines[n].empty()) ++n;
  return n;
}

constexpr bool NumbersDescend() {
  for (size_t i = 1; i < kErrorTexts.size(); ++i) {
    // Equal numbers fail as well as rising ones, which is how a number entered twice is caught.
    if (QbCode(kErrorTexts[i].status) >= QbCode(kErrorTexts[i - 1].status)) return false;
  }
  return true;
}
static_assert(NumbersDescend(), "error texts are kept in order, each number once");
static_assert(kErrorTexts.front().status == QbStatus::kUnexpectedBranch &&
              kErrorTexts.back().status == QbStatus::kFieldKindNotImplemented);

// The table and statuses.def name the same statuses in the same order: every
// texted status has its entry, and no entry is keyed by a status the list
// does not name.
constexpr bool KeyedByTheStatusList() {
  // The sizes are compared first so that the loop cannot index past the end of a shorter status
  // list.
  if (kErrorTexts.size() != kQbTextedStatuses.size()) return false;
  for (size_t i = 0; i < kErrorTexts.size(); ++i) {
    if (kErrorTexts[i].status != kQbTextedStatuses[i]) return false;
  }
  return true;
}
static_assert(KeyedByTheStatusList(), "one text for each status of statuses.def, in its order");

// Returns a pointer into the constant table, valid for the whole run, or null when the number has
// no entry. The search is linear, which is enough for a path taken only to report something.
const ErrorText* FindText(int ierr) {
  for (const ErrorText& e : kErrorTexts) {
    if (QbCode(e.status) == ierr) return &e;
  }
  return nullptr;
}

// Sorts by number range alone, without asking whether the number has a text. What no range names
// falls through to the internal kind: -1 to -8, -20, -43 and whatever lies outside -1 to -110. For
// example -60 is information although its neighbours -59 and -61 are a field description error and
// a fatal programming error. A new status therefore gets its severity, and with it whether the
// program stops, from the number chosen for it.
QbErrorKind KindOf(int ierr) {
  if ((ierr <= -9 && ierr >= -19) || ierr == -60) return QbErrorKind::kInformation;
  if (ierr <= -31 && ierr >= -35) return QbErrorKind::kTableDescription;
  if (ierr <= -44 && ierr >= -59) return QbErrorKind::kFieldDescription;
  if ((ierr <= -21 && ierr >= -30) || (ierr <= -36 && ierr >= -42) || (ierr <= -61 && ierr >= -110)) {
    return QbErrorKind::kFatalProgramming;
  }
  return QbErrorKind::kFatalInternal;
}

// The headings of the error kinds end in a blank because the routine name is written straight
// after them. The information heading is 16 characters long and has to stay shorter than column
// 19, since it shares its line with the first text line.
std::string_view Heading(QbErrorKind kind) {
  switch (kind) {
    case QbErrorKind::kInformation: return "%QB--------INFO:";
    case QbErrorKind::kTableDescription: return "%QB--------ERROR: TABLE description ERROR detected in ";
    case QbErrorKind::kFieldDescription: return "%QB--------ERROR: FIELD description ERROR detected in ";
    case QbErrorKind::kFatalProgramming: return "%QB--------FATAL: PROGRAMMING ERROR detected in ";
    case QbErrorKind::kFatalInternal: return "%QB--------FATAL: INTERNAL QB ERROR detected in ";
  }
  return {};
}

// Writes `text` into the line from 1-based column `column`, cut at the end
// of the line.
void Put(std::string& line, int column, std::string_view text) {
  // Overwrites characters in place and never lengthens the line, so the line must already have its
  // full width. Columns count from 1; a column below 1 is not allowed for.
  for (size_t i = 0; i < text.size() && column - 1 + i < line.size(); ++i) line[column - 1 + i] = text[i];
}

// State shared by all reports of the program. The two flags steer the fatal stop; the two hooks
// replace the outputs and are null in normal use.
struct ErrorState {
  QbMessageSink sink = nullptr;  // a test's sink; none: the message module
  QbMessageBox box = nullptr;    // a test's box; none: the system's box
  bool fatalGuard = false;       // set by the first fatal report, never cleared
  // Set by a report of damaged space (-3): the control data in memory can no
  // longer be trusted, so the fatal stop must not save it over the file's
  // last good state.
  bool damaged = false;
};

// The addressing error that marks damaged space in a directory.
constexpr int kDamagedSpace = QbCode(QbStatus::kAddressingError);

// The single access point to the state. QbResetErrors is tied to it as its reset routine, in the
// database layer.
ErrorState& State() { return ModuleState<ErrorState, Lifetime::Program, ResetLayer::Database, QbResetErrors>::Get(); }

// Each line is a message of its own through the message module.
void Issue(std::string_view line, int severity) {
  // A sink replaces the message module entirely. The line it receives is a view of a string that
  // belongs to the report being issued, so a sink that wants to keep the text must copy it.
  if (State().sink != nullptr) {
    State().sink(line, severity);
    return;
  }
  MSGPUT(line);
  MSGUSE(severity);
}

void ShowFatalBox(std::string_view text) {
  if (State().box != nullptr) {
    State().box(text);
    return;
  }
  ShowMessageBox(102, text.data(), static_cast<int>(text.size()));
}

}  // namespace

// The two kinds listed here end in the stop of QBERRO. For the others the report is issued and
// control goes back to the caller.
bool QbIsFatal(QbErrorKind kind) {
  return kind == QbErrorKind::kFatalProgramming || kind == QbErrorKind::kFatalInternal;
}

// Fills the "$" fields of the lines with the parameters in order, one run for each parameter. With
// the lines "IDFLD = $$$$$$$$ is repeated" and "in location $$ and $$ of AIDFLD array" and the
// parameters 12, 1 and 3, the first line takes 12 and the second takes 1 and 3. Line and position
// carry over from one parameter to the next, so a later parameter never goes back to an earlier
// field.
void QBIFLP(std::span<std::string> lines, int NLINE, int NPAR, std::span<const int32_t> PARAMS) {
  int line = 0;
  size_t pos = 0;
  // A count larger than the number of lines given is cut down, so the search stays inside the
  // span.
  const int nline = std::min<int>(NLINE, static_cast<int>(lines.size()));
  for (int i = 0; i < NPAR; ++i) {
    size_t at = std::string::npos;
    while (line < nline) {
      at = lines[line].find('$', pos);
      if (at != std::string::npos) break;
      ++line;
      pos = 0;
    }
    // No field is left in any line, so the remaining parameters are dropped without a message.
    if (at == std::string::npos) return;
    size_t end = at;
    while (end < lines[line].size() && lines[line][end] == '$') ++end;
    // A field without a parameter is filled with 0, so no "$" placeholder is left standing for
    // lack of a value.
    const int64_t value = i < static_cast<int>(PARAMS.size()) ? PARAMS[i] : 0;
    // The columns handed over count from 1 and include both ends. In "IDTAB = $$$$$$$$" the run
    // starts at index 8 and ends before index 16, which gives columns 9 to 16.
    qb::IntField(lines[line], static_cast<int>(at) + 1, static_cast<int>(end), value);
    pos = end;
  }
}

// The statuses named here belong to the database's own file layer and get their text on the spot;
// any other number goes to the general I/O status text.
void QBIIOS(int IOS, std::span<char> DEST) {
  switch (IOS) {
    case kIosJournal: PadInto(DEST, "Rollback journal cannot be written or read"); return;
    case kIosBadData: PadInto(DEST, "File contents are inconsistent"); return;
    case kIosFileShort: PadInto(DEST, "File is shorter than its header says"); return;
    case kIosReadOnly: PadInto(DEST, "File may be read but not written"); return;
    case kIosInUse: PadInto(DEST, "File is in use by another session"); return;
    default: IOSTXT(IOS, DEST); return;
  }
}

void QBIWLK() { WALK(); }

QbErrorReport QbComposeError(int IERR, std::string_view routine, std::span<const int32_t> PARAMS,
                             std::string_view TEXT) {
  // Numbers outside -1 to -110 are not looked up. Null also comes back for a number inside the
  // range that has no entry, and both cases take the illegal number text below.
  const ErrorText* entry = IERR <= -1 && IERR >= -110 ? FindText(IERR) : nullptr;
  std::array<int32_t, 1> illegal{IERR};
  if (entry == nullptr) {
    entry = &kIllegalNumber;
    // The caller's parameters belong to a text that will not be shown, so the offending number
    // takes their place: IERR = -200 gives "Illegal error number = -200". The span points at a
    // local array, which is enough because the parameters are used up before this routine returns.
    PARAMS = illegal;
  }
  QbErrorReport report;
  // The kind is set directly here, since KindOf could place a number without a text in a harmless
  // range and the report would then not stop the program.
  report.kind = entry == &kIllegalNumber ? QbErrorKind::kFatalInternal : KindOf(IERR);
  const bool headed = report.kind != QbErrorKind::kInformation;
  const int ntext = LineCount(*entry);
  // Error kinds get a heading line of their own, which moves the table lines down by one. An
  // information report has none; its heading goes into the first text line.
  const int nline = ntext + (headed ? 1 : 0);
  // Each line starts as 79 blanks. Put relies on this width, and all lines of a report come out
  // equally long.
  report.lines.assign(nline, std::string(kLineLength, ' '));
  // Lines that carry the caller's text are kept out of the parameter fill,
  // so a "$" in a file name never takes a parameter.
  std::array<bool, kMaxLines> fromCaller{};
  int npar = 0;
  for (int k = 0; k < ntext; ++k) {
    const int l = k + (headed ? 1 : 0);
    const std::string_view t = entry->lines[k];
    if (t == kTextLine) {
      Put(report.lines[l], kTextColumn, TEXT);
      fromCaller[l] = true;
    } else if (t == kIosLine) {
      // Columns 19 to 79 leave room for 61 characters, the size of this buffer.
      std::array<char, 61> ios{};
      // The I/O status is read from the first parameter without using it up; a "$" field in the
      // same entry would be filled from that same first parameter. Without parameters the status
      // counts as 0.
      const int status = PARAMS.empty() ? 0 : PARAMS[0];
      // For a failed read the status -1 gets a text about the database file itself instead of the
      // general one. With other errors -1 is passed on like any other status.
      if (IERR == QbCode(QbStatus::kFileReadFailed) && status == -1) {
        PadInto(ios, "DATABASE file is empty or incomplete");
      } else {
        QBIIOS(status, ios);
      }
      Put(report.lines[l], kTextColumn, PaddedTrim({ios.data(), ios.size()}));
      fromCaller[l] = true;
    } else if (t == kIllegalLine) {
      Put(report.lines[l], kTextColumn, "Illegal value of ");
      // "Illegal value of " is 17 characters long, so the caller's text follows directly at column
      // 36 and is cut after 44 characters.
      Put(report.lines[l], kTextColumn + 17, TEXT);
      fromCaller[l] = true;
    } else {
      Put(report.lines[l], kTextColumn, t);
      for (size_t i = 0; i < t.size(); ++i) {
        // Counts the starts of runs, not the single signs: "ASZFLD($$) = $$$$$$$$" adds two. The
        // fill is thus driven by the fields of the text and not by how many parameters the caller
        // passed.
        if (t[i] == '$' && (i == 0 || t[i - 1] != '$')) ++npar;
      }
    }
  }
  if (npar > 0) {
    // Fill the table's own lines only, in order.
    std::vector<std::string> own;
    std::vector<int> where;
    for (int l = 0; l < nline; ++l) {
      if (!fromCaller[l] && !(headed && l == 0)) {
        own.push_back(report.lines[l]);
        where.push_back(l);
      }
    }
    QBIFLP(own, static_cast<int>(own.size()), npar, PARAMS);
    // The fill worked on copies, so each line is put back at the place it was taken from.
    for (size_t i = 0; i < own.size(); ++i) report.lines[where[i]] = own[i];
  }
  const std::string_view heading = Heading(report.kind);
  if (headed) {
    Put(report.lines[0], 1, heading);
    // The routine name is cut to six characters and starts right behind the heading; after
    // "%QB--------FATAL: PROGRAMMING ERROR detected in " that is column 49.
    Put(report.lines[0], static_cast<int>(heading.size()) + 1, routine.substr(0, std::min<size_t>(6, routine.size())));
  } else {
    Put(report.lines[0], 1, heading);
  }
  return report;
}

void QBERRT(int IERR, std::string_view routine, int NDIM, std::span<const int32_t> PARAMS, std::string_view TEXT) {
  const QbErrorReport report = QbComposeError(IERR, routine, PARAMS, TEXT);
  const bool fatal = QbIsFatal(report.kind);
  // This has to be noted before QBERRO runs, as it decides there between saving and abandoning the
  // files.
  if (IERR == kDamagedSpace) State().damaged = true;
  // The dump comes before QBERRO because that call sets the guard and goes on to the stop. Once
  // the guard is set, further fatal reports skip the dump.
  if (fatal && !State().fatalGuard) QbFatalDump();
  QBERRO(fatal, static_cast<int>(report.lines.size()), report.lines);
}

void QBERRO(bool fatal, int NLINE, std::span<const std::string> lines) {
  const int n = std::min<int>(NLINE, static_cast<int>(lines.size()));
  ErrorState& s = State();
  // A fatal report has arrived while an earlier one was already under way, for instance from the
  // save below. The lines are still issued, but the save and the box are left out, otherwise a
  // failing save could call itself again and again.
  if (fatal && s.fatalGuard) {
    Issue("%QB--------FATAL: Recursive CALL QBERRO", 5);
    for (int i = 0; i < n; ++i) Issue(lines[i], 0);
    QBIWLK();
    PRGEXI(1);
  }
  // Set before anything else is done, so that a fatal error raised by the steps below ends up in
  // the short branch above.
  if (fatal) s.fatalGuard = true;
  for (int i = 0; i < n; ++i) Issue(lines[i], 0);
  if (!fatal) return;
  if (s.damaged) {
    // Nothing is saved: every file reopens at its last good save through
    // its rollback journal.
    PageFileAbandonAll();
  } else {
    int ierr = 0;
    // The open files are saved before the stop, which is allowed only while the control data is
    // not known to be damaged. The status returned is not looked at; the stop goes ahead whatever
    // the outcome.
    QBDBFS(0, 0, ierr);
  }
  QBIWLK();
  // Shown after the files have been dealt with, so the save does not depend on the box being
  // answered.
  ShowFatalBox("FATAL SYSTEM ERROR FROM QBERRO");
  PRGEXI(1);
}

void QbSetMessageSink(QbMessageSink sink) { State().sink = sink; }

void QbSetMessageBox(QbMessageBox box) { State().box = box; }

// Puts the fatal path back to its first-time state: the next fatal report dumps again, and saves
// again unless it reports damaged space itself. An installed sink or box stays in place.
void QbResetErrors() {
  State().fatalGuard = false;
  State().damaged = false;
}

namespace qb {

// Gives the other sources of the library the same output path, sink included, without composing a
// report.
void IssueLine(std::string_view line, int severity) { Issue(line, severity); }

void Report(QbStatus ierr, std::string_view routine, std::initializer_list<int32_t> params, std::string_view text) {
  // The span refers to the caller's initializer list, which lives until the call is over. That is
  // sufficient because the report is composed and issued before QBERRT returns; the span must not
  // be stored.
  QBERRT(QbCode(ierr), routine, static_cast<int>(params.size()),
         std::span<const int32_t>(params.begin(), params.size()), text);
}

}  // namespace qb
}  // namespace korvel
