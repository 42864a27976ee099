// The model session: one model database file from the start-up dialog
// (NEW or OLD) to File > Exit or the fatal wind-up.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace korvel {

// Sizes of the model database: page length and page area in words.
inline constexpr int kKvPageLength = 4096;
inline constexpr int64_t kKvPageArea = 8388608;

// The session's own settings that the fatigue engine's run area keeps with
// each run: units, page sizes, program texts, the logical switches set at
// start-up and the long-term response defaults of a new model.
struct KvRunArea {
  int dumpUnit1 = 0, dumpUnit2 = 0, vtfUnit1 = 0, vtfUnit2 = 0, longTermUnit = 0;
  int pageLength = 0;
  int64_t pageArea = 0;
  std::string programName, description, version, date;
  bool newModel = false;  // the ninth switch
  bool tenthSwitch = false;
  int resultRecords = 0;  // stored result records of the run held
  int probabilityExponents[5] = {};
  int probabilityCount = 0;
  float returnPeriods[5] = {};
  int returnPeriodCount = 0;
  int probabilityFit = 0, returnPeriodFit = 0;  // -1 "Weibull fit"
  char stressComponents[10][4] = {};
  int stressComponentCount = 0;
  int stressScf = 0;
};

struct KvSessionState {
  int screenUnit = 0, dbUnit = 0, plotUnit = 0, rsUnit = 0, printUnit = 0;
  KvRunArea run;
  int32_t currentRun = -1;
  std::string modelFile;
  std::string superelement, loadset;
  int superelementDir = 0;  // the directory of the transferred superelement of an old model
  std::string lastRoutine;
  std::string graphicsDevice;
  bool modelOpen = false;     // the model file is open on the database unit
  bool adminEntered = false;  // this session has its administration record
  bool saveFailed = false;    // the end-of-run save of the model file failed
  bool modelDamaged = false;  // a directory of the model file could not be read at the start
  bool opening = false;       // the model file is being created or opened
};

KvSessionState& KvSession();

// Callback of the start-up item: "Initiate+Upd" prints the start-up banner,
// "Initiate+Acc" creates or opens the model file. STATUS 0, 1 for another
// action code, -1 (or the failing routine's status) when the start failed.
void KVINIT(std::string_view ACTION, int& STATUS);
// Starts the database library with the program's sizes; the units of the
// screen, the model file, the plot file and the response statistics.
void KVDBIN(int& screenUnit, int& dbUnit, int& plotUnit, int& rsUnit, std::span<char> routine, int& STATUS);
// Defines the common tables of a new model file.
void KVINTB(int& STATUS);

// A table definition of a new directory: the routine's six-character name
// (for the failure report) and the routine.
struct KvTableDefinition {
  const char* routine;
  void (*define)(int& status);
};
// Defines the tables of directory DIR of the model file on UNIT, newly
// created and current: the name registry and the dynamic-array tables,
// then TABLES in order; then writes the directory back and registers the
// field names. Stops at the first nonzero IERR; LASTROUTINE names the
// routine called last, for the failure report.
void KvDefineDirectoryTables(int unit, int dir, std::span<const KvTableDefinition> tables, std::string& lastRoutine,
                             int& ierr);
// Wave-data check of an old model: STATUS 0 when FWD or DWD has a record,
// 1 (with a warning) otherwise.
void KVDIRM(int& STATUS);
// Callback of File > Exit.
void KVEXIT(std::string_view ACTION, int& STATUS);
// Closes the print file, the viewer file, the model file.
void KVCLOS();
// The session's wind-up after a fatal error (installed as the foundation's
// wind-up hook by KvInstallWindup).
void KvWindup();
void KvInstallWindup();

// Back to the state before the first start-up (tests).
void ResetKvSessionState();

}  // namespace korvel
