#include "envfat/frame.h"

#include <array>
#include <cmath>
#include <string>

#include "envfat/earthquake.h"
#include "envfat/names.h"
#include "envfat/print_tables.h"
#include "envfat/sncmd.h"
#include "envfat/sncurve.h"
#include "envfat/spreading.h"
#include "envfat/wavassign.h"
#include "envfat/wavedirs.h"
#include "envfat/wstcmd.h"
#include "foundation/callbyname/callbyname.h"
#include "foundation/messages/msg.h"
#include "foundation/state/module_state.h"
#include "foundation/text/chars.h"
#include "qb/src/directory.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "ui/callbacks.h"
#include "ui/xs.h"

namespace korvel {
namespace {

// The module's directory: adopted from the keyed store at the first
// bracket call, never given up afterwards.
struct FrameState {
  int moduleDirectory = -1;  // -1: not yet adopted
  int unit = -1;             // unit of the open model, refreshed at each "ZU"
  int savedDirectory = -1;   // directory current before the last "ZU"
  bool selected = false;     // between a "ZU" and its "RESET"
};

FrameState& State() { return ModuleState<FrameState, Lifetime::Model, ResetLayer::Environment>::Get(); }

void AdoptStoreDirectory() {
  FrameState& s = State();
  int status = 0;
  HBSDIR("HB", status);
  if (status != 0) {
    MSGPUT("PROGRAMMING ERROR:");
    MSGADD(1, "ZUSDIR cannot be called with an option other");
    MSGADD(1, "than INSTALL before HBSDIR has been");
    MSGADD(1, "called with the INSTALL option.");
    MSGSYS("ZUSDIR");
  }
  QBCURD(s.unit, s.moduleDirectory);
  HBSDIR("RESET", status);
}

// Characters 5 to 7 of an action code, blanks where it is shorter.
Chars<3> ObjectWord(std::string_view action) {
  Chars<3> word;
  for (size_t i = 0; i < 3 && 4 + i < action.size(); ++i) word[i] = action[4 + i];
  return word;
}

void ReportIllegal(std::string_view routine, std::string_view action) {
  MSGPUT("Callback to S/R " + std::string(routine) + " is illegal. Action code:");
  MSGPUT(action);
  MSGUSE(5);
}

}  // namespace

void VERSION_3(std::span<char> NAME, std::span<char> DESCRIPTION, std::span<char> VERSION, std::span<char> SPARE1,
               std::span<char> SPARE2, std::span<char> DATE) {
  PadInto(NAME, "ZUNLIB");
  PadInto(DESCRIPTION, "Environment and Fatigue module");
  PadInto(VERSION, "3.5-12");
  PadInto(SPARE1, " ");
  PadInto(SPARE2, " ");
  PadInto(DATE, "15-APR-2011");
}

void ZUREGC() {
  AIRGCB(kComputationalRoutine, RoutineAddress(Kind1Routine(&ZUCASS)), "ZUCASS");
  AIRGCB(kComputationalRoutine, RoutineAddress(Kind1Routine(&ZUCCRE)), "ZUCCRE");
  AIRGCB(kComputationalRoutine, RoutineAddress(Kind1Routine(&ZUCDEL)), "ZUCDEL");
  AIRGCB(kComputationalRoutine, RoutineAddress(Kind1Routine(&ZUCPRI)), "ZUCPRI");
  AIRGCB(kComputationalRoutine, RoutineAddress(Kind1Routine(&ZUCLST)), "ZUCLST");
}

void ZUSDIR(std::string_view OPTION, int& STATUS) {
  FrameState& s = State();
  STATUS = 0;
  const std::string_view option = PaddedTrim(OPTION);
  // "INSTALL" would fix the module on directory 0, which holds no tables,
  // and nothing calls it: it is refused like any unknown option.
  if (option == "INSTALL") {
    STATUS = -2;
    return;
  }
  if (s.moduleDirectory == -1) AdoptStoreDirectory();
  if (option == "ZU") {
    if (s.selected) return;
    QBCURD(s.unit, s.savedDirectory);
    s.selected = true;
    if (s.moduleDirectory == s.savedDirectory) return;
    if (s.moduleDirectory == -1) {
      STATUS = -1;
      return;
    }
    int ierr = 0;
    QBDIRC(s.unit, s.moduleDirectory, ierr);
    return;
  }
  if (option == "RESET") {
    if (!s.selected) return;
    s.selected = false;
    if (s.savedDirectory == s.moduleDirectory) return;
    int ierr = 0;
    QBDIRC(s.unit, s.savedDirectory, ierr);
    return;
  }
  STATUS = -2;
}

// ---- dispatch ------------------------------------------------------------------

namespace {

using SubCallback = void (*)(std::string_view ACTION, int& STATUS);

// One row of a dispatch table: the object word and the sub-callback that
// handles its codes. A sub-callback whose module is not built yet has no
// address: its codes are refused in its name, as codes it does not handle.
struct Dispatch {
  std::string_view word;
  std::string_view routine;
  SubCallback call;
};

constexpr std::array<Dispatch, 8> kAssign{{
    {"EqD", "ZUAEQD", &ZUAEQD},  // earthquake damping of a global direction
    {"EqS", "ZUAEQS", &ZUAEQS},  // earthquake spectrum of a global direction
    {"WDP", "ZUAWDP", &ZUAWDP},  // wave direction probability
    {"WSS", "ZUAWSS", &ZUAWSS},  // spectrum shape of sea states
    {"WSF", "ZUAWSF", &ZUAWSF},  // spreading function of sea states
    {"WSt", "ZUAWST", &ZUAWST},  // wave statistics of wave directions
    {"IWa", "ZUAINW", &ZUAINW},  // individual waves
    {"SNT", "ZUASNT", &ZUASNT},  // thickness correction of an S-N curve
}};

constexpr std::array<Dispatch, 5> kCreate{{
    {"EqD", "ZUCEQD", &ZUCEQD},
    {"EqS", "ZUCEQS", &ZUCEQS},
    {"WSF", "ZUCWSF", &ZUCWSF},
    {"WSt", "ZUCWST", &ZUCWST},
    {"SNC", "ZUCSNC", &ZUCSNC},
}};

constexpr std::array<Dispatch, 5> kDelete{{
    {"EqD", "ZUDLQD", &ZUDLQD},
    {"EqS", "ZUDLQS", &ZUDLQS},
    {"Spr", "ZUDLSP", &ZUDLSP},
    {"WaS", "ZUDLWS", &ZUDLWS},
    {"SNC", "ZUDLSN", &ZUDLSN},
}};

// Hands ACTION to the row of its object word; false when no row has it.
bool DispatchByObject(std::span<const Dispatch> table, std::string_view ACTION, int& STATUS) {
  const Chars<3> word = ObjectWord(ACTION);
  for (const Dispatch& d : table) {
    if (word.view() != d.word) continue;
    if (d.call != nullptr) {
      d.call(ACTION, STATUS);
    } else {
      ReportIllegal(d.routine, ACTION);
      STATUS = 1;
    }
    return true;
  }
  return false;
}

// The rainflow options dialog: the four settings the fatigue engine's
// rainflow counting reads.
void RainflowUpdate(int& STATUS) {
  int32_t option = 0;
  settings::kRainflowOption.get(option);
  XSPALT("RFOpt", Chars<18>(option != 0 ? "On" : "Off"), STATUS);
  float step = 0.0f;
  settings::kRainflowTimeSteps.get(step);
  XSPREA("TimStp", step, STATUS);
  int32_t exponent = 0;
  settings::kRainflowNofSteps.get(exponent);
  XSPINT("StpNum", exponent, STATUS);
  int32_t seed = 0;
  settings::kRainflowSeed.get(seed);
  XSPINT("Seed", seed, STATUS);
}

// Stores the dialog's choice; with the option off the other three settings
// keep their values. A value that cannot be got from the dialog is not
// stored: the callback ends with the get's status and nothing after it is
// changed. So is a time step that is not a positive number and a step
// exponent outside 1 to 30 (the history has 2 to that power steps), refused
// with the reason.
void RainflowAccept(int& STATUS) {
  Chars<18> alternative;
  XSGALT("RFOpt", alternative.span(), STATUS);
  if (STATUS != 0) return;
  const int32_t option = alternative == "Off" ? 0 : 1;
  settings::kRainflowOption.set(option);
  if (option != 1) return;
  float step = 0.0f;
  XSGREA("TimStp", step, STATUS);
  if (STATUS != 0) return;
  if (!std::isfinite(step) || step <= 0.0f) {
    MSGPUT("The time step of the rainflow counting must be a positive number:");
    MSGADR(1, step, "Pretty", 0);
    MSGADD(1, "is not stored.");
    MSGUSE(2);
    STATUS = 1;
    return;
  }
  settings::kRainflowTimeSteps.set(step);
  int32_t exponent = 0;
  XSGINT("StpNum", exponent, STATUS);
  if (STATUS != 0) return;
  if (exponent < 1 || exponent > 30) {
    MSGPUT("The step exponent of the rainflow counting must lie between 1 and 30:");
    MSGADI(1, exponent);
    MSGADD(1, "is not stored.");
    MSGUSE(2);
    STATUS = 1;
    return;
  }
  settings::kRainflowNofSteps.set(exponent);
  int32_t seed = 0;
  XSGINT("Seed", seed, STATUS);
  if (STATUS != 0) return;
  settings::kRainflowSeed.set(seed);
}

bool Rainflow(std::string_view ACTION, int& STATUS) {
  const std::string_view code = PaddedTrim(ACTION);
  if (code == "Def+RFC+Upd" || code == "+RFC+Upd") {
    RainflowUpdate(STATUS);
    return true;
  }
  if (code == "Def+RFC+Acc" || code == "+RFC+Acc") {
    RainflowAccept(STATUS);
    return true;
  }
  return false;
}

// The common frame of the three dispatchers: the directory bracket on every
// path, the object word, then the callback's own codes.
template <typename Own>
void Dispatcher(std::string_view routine, std::span<const Dispatch> table, std::string_view ACTION, int& STATUS,
                Own own) {
  STATUS = 0;
  int directory = 0;
  ZUSDIR("ZU", directory);
  if (!DispatchByObject(table, ACTION, STATUS) && !own(ACTION, STATUS)) {
    ReportIllegal(routine, ACTION);
    STATUS = 1;
  }
  ZUSDIR("RESET", directory);
}

bool NoOwnCodes(std::string_view, int&) { return false; }

}  // namespace

void ZUCASS(std::string_view ACTION, int& STATUS) { Dispatcher("ZUCASS", kAssign, ACTION, STATUS, &Rainflow); }

void ZUCCRE(std::string_view ACTION, int& STATUS) { Dispatcher("ZUCCRE", kCreate, ACTION, STATUS, &NoOwnCodes); }

void ZUCDEL(std::string_view ACTION, int& STATUS) { Dispatcher("ZUCDEL", kDelete, ACTION, STATUS, &NoOwnCodes); }

void ResetZuFrameState() { ModuleState<FrameState, Lifetime::Model, ResetLayer::Environment>::Reset(); }

}  // namespace korvel
