// DEFINE and PRINT of viewer-file (VTF) output of fatigue results. DEFINE
// chooses what the following element runs write to a VTF file while they
// execute; PRINT writes executed element runs to a VTF file now. Both go
// to the writer through the hooks of vtf_output.h.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "foundation/callbyname/action.h"
#include "foundation/messages/msg.h"
#include "foundation/numerics/constants.h"
#include "foundation/state/module_state.h"
#include "foundation/text/chars.h"
#include "foundation/text/padded.h"
#include "frame/fields.h"
#include "modeldir/records.h"
#include "qb/src/accessors.h"
#include "qb/src/jcon.h"
#include "qb/src/records.h"
#include "qb/src/settings.h"
#include "session/define_internal.h"
#include "session/listfill.h"
#include "session/modelcheck.h"
#include "session/run_positions.h"
#include "session/run_settings.h"
#include "session/vtf_output.h"
#include "ui/xs.h"

namespace korvel {

namespace {

KvVtfSettings& Settings() { return ModuleState<KvVtfSettings, Lifetime::Model, ResetLayer::Session>::Get(); }

}  // namespace

KvVtfSettings& KvVtf() { return Settings(); }

void KvVtfClear() {
  Settings() = KvVtfSettings{};
  if (KvRunSettingsReady("KVDVTF")) RsLog(runlog::kVtfRequested) = false;
}

KvVtfHooks& KvVtfHook() {
  static KvVtfHooks hooks;
  return hooks;
}

void KvVtfWriteResults(int ICASE, int IMODE, int IPOS, int ISER, bool LAST, int& ISTAT) {
  ISTAT = 0;
  if (KvVtfHook().results != nullptr) return KvVtfHook().results(ICASE, IMODE, IPOS, ISER, LAST, ISTAT);
  MSGPUT("Cannot write the viewer file:");
  MSGADD(1, "the viewer-file writer (KVVTFF)");
  MSGADD(1, "is not available in this version of the program.");
  MSGUSE(2);
  ISTAT = 1;
}

void KvVtfWriteElement(const KvVtfElementValues& element, int& STATUS) {
  STATUS = 0;
  if (KvVtfHook().element != nullptr) return KvVtfHook().element(element, STATUS);
  STATUS = 1;
}

std::string KvVtfComponentName(std::string_view text) {
  static constexpr std::array<std::string_view, 10> kCodes{"Seq", "Sp1", "Sxx", "Syy", "Szz",
                                                           "Sxy", "Szx", "Syz", "Sp2", "Sp3"};
  std::string t(PaddedTrim(text));
  t.erase(0, std::min(t.find_first_not_of(' '), t.size()));
  if (t.size() != 3) return {};
  t[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(t[0])));
  for (std::size_t i = 1; i < 3; ++i) t[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(t[i])));
  for (std::string_view c : kCodes)
    if (c == t) return t;
  return {};
}

int KvVtfLongTermCode(std::string_view name) {
  struct Entry {
    std::string_view name;
    int code;
  };
  static constexpr std::array<Entry, 11> kNames{{{"MAX STRESS", 18},
                                                 {"MIN STRESS", 19},
                                                 {"STRESS AMPLITUDE", 20},
                                                 {"STADYN FACTOR", 21},
                                                 {"RETURN PERIOD", 22},  // not a settings key
                                                 {"PROBABILITY LEVEL", 23},
                                                 {"EXCEEDANCE", 24},
                                                 {"WEIBULL SCALE", 4},
                                                 {"WEIBULL SHAPE", 5},
                                                 {"STATIC STRESS", 25},
                                                 {"MAX AMPLITUDE POINT", 26}}};
  std::string t(PaddedTrim(name));
  t.erase(0, std::min(t.find_first_not_of(' '), t.size()));
  for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const Entry& e : kNames)
    if (e.name == t) return e.code;
  return 0;
}

std::vector<KvVtfWrite> KvVtfPrintWrites(const std::vector<std::string>& runs,
                                         const std::vector<std::string>& components,
                                         const std::vector<std::string>& parameters, bool newFile) {
  std::vector<KvVtfWrite> writes;
  for (const std::string& run : runs) {
    if (components.empty()) {
      writes.push_back({run, {}, 0, 1, 1, 0, false, false});
      continue;
    }
    for (std::size_t c = 0; c < components.size(); ++c)
      for (std::size_t p = 0; p < parameters.size(); ++p)
        writes.push_back({run, components[c], KvVtfLongTermCode(parameters[p]), static_cast<int>(c + 1),
                          static_cast<int>(p + 1), 0, false, false});
  }
  for (std::size_t i = 0; i < writes.size(); ++i) {
    writes[i].count = static_cast<int>(i + 1);
    writes[i].newFile = i == 0 && newFile;
    writes[i].last = i + 1 == writes.size();
  }
  return writes;
}

KvVtfLongTermPoints& KvVtfLongTermOfElement() {
  return ModuleState<KvVtfLongTermPoints, Lifetime::Model, ResetLayer::Session>::Get();
}

namespace {

constexpr int kNameLength = 72;

struct Choice {
  std::string_view text;
  int code;
};

// The element parameters and those of accumulated damage.
constexpr std::array<Choice, 7> kElementChoices{{{"Max Usage Factor", 1},
                                                 {"Fatigue Life", 2},
                                                 {"Stress Cycles", 3},
                                                 {"Thickness Correction", 7},
                                                 {"Axial Stress K-factor", 8},
                                                 {"Bending Stress K-factor", 9},
                                                 {"Shear Stress K-factor", 10}}};
constexpr std::array<Choice, 3> kAccumulatedChoices{{{"Usage Factor", 1}, {"Fatigue Life", 2}, {"Stress Cycles", 3}}};

template <std::size_t N>
int CodeOf(const std::array<Choice, N>& table, std::string_view text) {
  for (const Choice& c : table)
    if (c.text == text) return c.code;
  return 0;
}

std::string Alternative(std::string_view key, int& xs) {
  Chars<40> text;
  XSGALT(key, text.span(), xs);
  return xs == 0 ? std::string(text.trimmed()) : std::string();
}

std::string KeyText(const settings::TextSetting& key) {
  Chars<72> text;
  key.get(text.span());
  return std::string(text.trimmed());
}

// A refusal that keeps the dialog for a new try.
void Refuse(std::initializer_list<std::string_view> lines, int xs, int& STATUS) {
  bool first = true;
  for (std::string_view l : lines) {
    if (first) MSGPUT(l);
    else MSGADD(1, l);
    first = false;
  }
  MSGUSE(2);
  XSNTRY(1);
  KvWendixError("KVDVTF", xs);
  Settings().defined = false;
  STATUS = 1;
}

// The file name and the new/old choice of the dialog of PREFIX.
bool ReadFile(const std::string& prefix, int& STATUS) {
  KvVtfSettings& v = Settings();
  Chars<kNameLength> name;
  int xs = 0;
  XSGTXT(prefix + "FilNam", name.span(), xs);
  const std::string trimmed(PaddedTrim(name.trimmed()));
  if (xs != 0 || trimmed.empty()) {
    Refuse({"No file name selected  or", "erroneous name."}, xs, STATUS);
    return false;
  }
  const std::string ext = KeyText(settings::kVtfFilExt);
  KvStoreText(settings::kVtfFilPrfx, " ");
  KvStoreText(settings::kVtfFilName, trimmed);
  KvStoreText(settings::kVtfFilExt, ext.empty() ? std::string("vtf") : ext);
  KvStoreText(settings::kVtfFilNameUsageFactor, trimmed);
  v.fileName = trimmed + "." + (ext.empty() ? std::string("vtf") : ext);
  int fs = 0;
  v.newFile = Alternative(prefix + "FilApp", fs) == "New";
  return true;
}

// Degrees of a direction angle in radians, rounded to 0.01 (below 0.001 in
// magnitude: 0).
float Degrees(float radians) {
  double d = std::round(static_cast<double>(radians) * 180.0 / kDoublePi * 100.0) / 100.0;
  if (std::fabs(d) < 0.001) d = 0.0;
  return static_cast<float>(d);
}

}  // namespace

bool KvVtfDirectionMatches(float radians, float degrees) { return std::fabs(Degrees(radians) - degrees) < 0.0001f; }

namespace {

// A refusal of a part-damage selection: the settings are cleared and the
// command fails, so that a command file stops at it.
bool RefusePartDamage(int& STATUS) {
  KvVtfClear();
  STATUS = 1;
  return false;
}

// The wave environment of the current wave definitions, and the number of
// its directions (0 when there is none).
int CurrentDirections(KvListWaveEnvironment& env) {
  KvListHooks& h = KvListEngine();
  const bool known = h.buildWaveEnvironment != nullptr && h.waveEnvironment != nullptr &&
                     h.buildWaveEnvironment("NON", false) == 0 && h.waveEnvironment(env) &&
                     env.directionCount != nullptr;
  return known ? std::min<int>(*env.directionCount, static_cast<int>(env.angles.size())) : 0;
}

// Whether direction I (from 0) of the wave environment has a probability.
bool Probable(const KvListWaveEnvironment& env, int i) {
  return static_cast<std::size_t>(i) < env.probabilities.size() &&
         env.probabilities[static_cast<std::size_t>(i)] > 0.0f;
}

// False, with the message, when the wave environment has no direction with
// a probability or no sea states.
bool PartDamageDirectionsGiven(const KvListWaveEnvironment& env, int count, bool define) {
  bool anyProbability = false;
  for (int i = 0; i < count; ++i) anyProbability = anyProbability || Probable(env, i);
  if (count != 0 && anyProbability && env.seaStateCount > 0) return true;
  MSGPUT(define ? "Define" : "Print");
  MSGADD(1, "part damage to VTF file:");
  MSGPUT("Empty wave direction list");
  if (count == 0 || (!anyProbability && env.seaStateCount <= 0)) {
    MSGPUT("No wave probabilities and");
    MSGPUT("wave statistics assigned");
  } else if (!anyProbability) {
    MSGPUT("No wave probabilities");
    MSGPUT("assigned");
  } else {
    MSGPUT("No wave statistics assigned");
  }
  MSGUSE(2);
  return false;
}

// The message of a part-damage direction GIVEN that is not valid: not
// found among the directions, or found without a probability.
void InvalidPartDamageDirection(float given, bool matched, bool define) {
  MSGPUT(" ");
  MSGPUT("Print of part damage to VTF");
  MSGADD(1, "file.");
  char angle[32];
  std::snprintf(angle, sizeof angle, "%.2f", static_cast<double>(given));
  MSGPUT("Wave direction");
  MSGADD(1, angle);
  MSGADD(0, ":");
  MSGPUT("Direction is not valid.");
  if (!matched) {
    if (define) {
      MSGPUT("Probability must be");
      MSGADD(1, "assigned to the wave");
      MSGADD(1, "direction.");
    } else {
      MSGPUT("The direction is not");
      MSGADD(1, "analysed in the run.");
    }
  }
  MSGPUT("Print is cancelled.");
  MSGUSE(1);
}

// The sea state SEA of the chosen direction and its quantity; FIRST is the
// first sea state of the direction among those of all directions.
bool ReadPartDamageSeaState(const std::string& prefix, const KvListWaveEnvironment& env, int sea, int first,
                            float given, int& xs, int& STATUS) {
  KvVtfSettings& v = Settings();
  // With one scatter diagram for every direction the number counts
  // within a direction (the damages of all directions are summed);
  // otherwise among the sea states of all directions.
  v.seaState = env.perDirection ? sea : first + sea - 1;
  char angle[32];
  std::snprintf(angle, sizeof angle, "%.2f", static_cast<double>(given));
  if (env.perDirection) {
    MSGPUT("All wave directions have same");
    MSGADD(1, "scatter diagram. Seea state");
    MSGADD(1, "damage is taken as the sum");
    MSGADD(1, "over corresponding sea states");
    MSGADD(1, "of all active wave directions.");
    MSGPUT("Selected sea state");
    MSGADI(1, sea);
    MSGADD(1, "of the wave directions.");
  } else {
    MSGPUT("Selected sea state");
    MSGADI(1, sea);
    MSGADD(1, "of wave direction");
    MSGADD(1, angle);
    MSGADD(0, ".");
  }
  MSGUSE(0);
  const std::string quantity = Alternative(prefix + "PartDamSea", xs);
  v.code = quantity == "Usage Factor" ? 11 : quantity == "Damage Fraction" ? 12 : quantity == "Stress Cycles" ? 13 : 0;
  if (v.code == 0) return RefusePartDamage(STATUS);
  return true;
}

// The frequency of the principal stress of a direction's part damage.
bool ReadPartDamageFrequency(const std::string& prefix, const KvListWaveEnvironment& env, int& xs, int& STATUS) {
  KvVtfSettings& v = Settings();
  float f = 0;
  XSGREA(prefix + "WavFrq", f, xs);
  if (xs != 0) {
    Refuse({"No frequency selected  or", "erroneous value."}, xs, STATUS);
    KvVtfClear();
    return false;
  }
  // A frequency of 0.0001 or more matches within a relative 0.0001; a
  // smaller one matches the first frequency of at most 0.0001.
  const int nf =
      env.frequencyCount != nullptr ? std::min<int>(*env.frequencyCount, static_cast<int>(env.frequencies.size())) : 0;
  int index = 0;
  for (int i = 1; i <= nf && index == 0; ++i) {
    const float fi = env.frequencies[static_cast<std::size_t>(i - 1)];
    if (f >= 0.0001f ? std::fabs(1.0f - fi / f) < 0.0001f : fi <= 0.0001f) index = i;
  }
  if (index == 0) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", static_cast<double>(f));
    MSGPUT(" ");
    MSGPUT("Print of part damage to VTF");
    MSGADD(1, "file: Frequency");
    MSGADD(1, text);
    MSGADD(1, "is not valid.");
    MSGPUT("Print is cancelled.");
    MSGUSE(1);
    return RefusePartDamage(STATUS);
  }
  v.frequencyIndex = index;
  v.frequency = f;
  return true;
}

// The quantity of a direction's part damage.
bool ReadPartDamageQuantity(const std::string& prefix, const KvListWaveEnvironment& env, int& xs, int& STATUS) {
  KvVtfSettings& v = Settings();
  const std::string quantity = Alternative(prefix + "PartDamWav", xs);
  if (quantity == "Usage Factor") v.code = 11;
  else if (quantity == "Damage Fraction") v.code = 12;
  else if (quantity == "Stress Cycles") v.code = 13;
  else if (quantity == "Principal Stress") {
    v.code = 17;
    return ReadPartDamageFrequency(prefix, env, xs, STATUS);
  } else {
    return RefusePartDamage(STATUS);
  }
  return true;
}

// The part-damage selection of the dialog of PREFIX: a wave direction of
// the model's wave environment that has a probability, and the quantity.
bool ReadPartDamage(const std::string& prefix, int& STATUS) {
  KvVtfSettings& v = Settings();
  const bool define = prefix == "DefVtf";
  int xs = 0;
  const std::string kind = Alternative(prefix + "PartDam", xs);
  const bool bySea = kind == "Sea State";
  v.perDirection = !bySea;
  v.perSeaState = bySea;
  KvListWaveEnvironment env;
  const int count = CurrentDirections(env);
  if (!PartDamageDirectionsGiven(env, count, define)) return RefusePartDamage(STATUS);
  float given = 0;
  XSGREA(prefix + (bySea ? "SeaStaWav" : "WavDir"), given, xs);
  if (xs != 0) {
    Refuse({"No wave direction selected  or", "erroneous value."}, xs, STATUS);
    KvVtfClear();
    return false;
  }
  int32_t sea = 0;
  if (bySea) {
    XSGINT(prefix + "SeaSta", sea, xs);
    if (xs != 0) {
      Refuse({"No sea state selected  or", "erroneous value."}, xs, STATUS);
      KvVtfClear();
      return false;
    }
  }
  int found = 0, rank = 0, record = 0;
  bool matched = false;
  for (int i = 0; i < count; ++i) {
    const bool probable = Probable(env, i);
    if (probable) ++rank;
    if (KvVtfDirectionMatches(env.angles[static_cast<std::size_t>(i)], given)) {
      matched = true;
      record = i + 1;
      if (probable) found = rank;
      break;
    }
  }
  // The sea states of the chosen direction, and the first of them among
  // the sea states of all directions.
  int ofDirection = 0, first = 0;
  for (std::size_t q = 0; q < env.seaDirections.size() && static_cast<int>(q) < env.seaStateCount; ++q) {
    if (env.seaDirections[q] != record) continue;
    if (ofDirection == 0) first = static_cast<int>(q) + 1;
    ++ofDirection;
  }
  if (bySea && found != 0 && (sea < 1 || sea > ofDirection)) {
    MSGPUT(" ");
    MSGPUT("Print of part damage to VTF");
    MSGADD(1, "file: Sea state number");
    MSGADI(1, sea);
    MSGADD(1, "is not valid. Value must be in");
    MSGADD(1, "range from 1 to");
    MSGADI(1, ofDirection);
    MSGUSE(1);
    return RefusePartDamage(STATUS);
  }
  if (found == 0) {
    InvalidPartDamageDirection(given, matched, define);
    return RefusePartDamage(STATUS);
  }
  v.direction = found;
  v.directionAngle = given;
  if (bySea) return ReadPartDamageSeaState(prefix, env, sea, first, given, xs, STATUS);
  return ReadPartDamageQuantity(prefix, env, xs, STATUS);
}

// The stress components of a long-term response: at most ten, each one of
// the ten codes.
bool ReadLongTermComponents(const std::string& base, const std::string& side, int& STATUS) {
  KvVtfSettings& v = Settings();
  constexpr int kMaxComponents = 10;
  std::vector<char> texts(static_cast<std::size_t>(kMaxComponents + 1) * 3, ' ');
  int32_t count = 0;
  int xs = 0;
  XSGTVC(base + "StrCmp" + side, texts, kMaxComponents + 1, count, xs, 3);
  auto componentRefusal = [&](std::initializer_list<std::string_view> lines) {
    MSGPUT("Print long term response to");
    for (std::string_view l : lines) MSGPUT(l);
    MSGUSE(2);
    KvVtfClear();
    STATUS = 1;
    return false;
  };
  if (xs < 0 || count <= 0) return componentRefusal({"VTF file: Erroneous or no", "stress component selected"});
  if (count > kMaxComponents) return componentRefusal({"VTF file: At most 10 stress", "components can be selected."});
  bool illegal = false;
  for (int i = 0; i < count; ++i) {
    const std::string given(PaddedTrim(std::string_view(texts.data() + 3 * i, 3)));
    const std::string name = KvVtfComponentName(given);
    if (name.empty()) {
      MSGPUT("Print long term response to");
      MSGPUT("VTF file: Stress component");
      MSGADD(1, given);
      MSGPUT("is illegal. Check input and");
      MSGADD(1, "try again.");
      MSGUSE(2);
      illegal = true;
    } else {
      v.components.push_back(name);
    }
  }
  if (illegal) {
    KvVtfClear();
    STATUS = 1;
    return false;
  }
  return true;
}

// The wave direction of a long-term response: "ALL", or one with a
// probability (degrees within 0.01); one not found means all of them.
bool ReadLongTermDirection(const std::string& base, const std::string& side, int& STATUS) {
  KvVtfSettings& v = Settings();
  Chars<8> wav;
  int xs = 0;
  XSGTXT(base + "Wav" + side, wav.span(), xs);
  std::string direction(wav.trimmed());
  direction.erase(0, std::min(direction.find_first_not_of(' '), direction.size()));
  KvListWaveEnvironment env;
  const int ndir = CurrentDirections(env);
  v.ltDirection = 1;
  v.ltDirectionName = "All";
  if (xs != 0 || direction.empty()) {
    if (ndir == 0) {
      MSGPUT("Print long term response");
      MSGADD(1, "parameters to VTF file.");
      MSGPUT("Wave direction list is empty");
      MSGUSE(2);
      KvVtfClear();
      STATUS = 1;
      return false;
    }
    MSGPUT("Print long term response");
    MSGADD(1, "parameters to VTF file: ALL wave");
    MSGADD(1, "directions assumed");
    MSGUSE(0);
    return true;
  }
  std::string upper = direction;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  char* end = nullptr;
  const double angle = std::strtod(direction.c_str(), &end);
  if (upper != "ALL" && end != nullptr && *end == '\0') {
    int rank = 0;
    for (int i = 0; i < ndir; ++i) {
      if (!Probable(env, i)) continue;
      ++rank;
      const double deg = static_cast<double>(env.angles[static_cast<std::size_t>(i)]) * 180.0 / kDoublePi;
      if (std::fabs(deg - angle) <= 0.01) {
        v.ltDirection = 1 + rank;
        v.ltDirectionName = direction;
        break;
      }
    }
  }
  return true;
}

// The parameters of a long-term response: at most eleven, each one of the
// eleven names.
bool ReadLongTermParameters(const std::string& base, const std::string& side, int& STATUS) {
  KvVtfSettings& v = Settings();
  constexpr int kMaxParameters = 11;
  std::vector<char> params(static_cast<std::size_t>(kMaxParameters + 1) * 20, ' ');
  int32_t count = 0;
  int xs = 0;
  XSGTVC(base + "Par" + side, params, kMaxParameters + 1, count, xs, 20);
  bool bad = xs < 0 || count <= 0;
  if (bad) {
    MSGPUT("Print long term response");
    MSGADD(1, "parameters to VTF file: No parameters");
    MSGADD(1, "selected");
    MSGUSE(2);
  } else if (count > kMaxParameters) {
    MSGPUT("Print long term response");
    MSGADD(1, "parameters to VTF file: At most 11");
    MSGADD(1, "parameters can be selected.");
    MSGUSE(2);
    bad = true;
  }
  for (int i = 0; !bad && i < count; ++i) {
    std::string name(PaddedTrim(std::string_view(params.data() + 20 * i, 20)));
    name.erase(0, std::min(name.find_first_not_of(' '), name.size()));
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (KvVtfLongTermCode(name) == 0) {
      MSGPUT("Print long term response");
      MSGADD(1, "parameters to VTF file:");
      MSGPUT("Parameter '");
      MSGADD(0, name);
      MSGADD(1, "is illegal. Check input and");
      MSGADD(1, "try again.");
      MSGUSE(2);
      bad = true;
    } else {
      v.parameters.push_back(name);
    }
  }
  if (bad) {
    KvWendixError("KVDVTF", xs == 0 ? 1 : xs);
    KvVtfClear();
    STATUS = 1;
    return false;
  }
  return true;
}

// The long-term response choice of the dialog of PREFIX: element or point
// results, the level, the stress components, the wave direction and the
// parameters. The code is that of the first parameter.
bool ReadLongTerm(const std::string& prefix, int& STATUS) {
  KvVtfSettings& v = Settings();
  int xs = 0;
  v.longTerm = true;
  const bool points = Alternative(prefix + "LtrRes", xs) == "Element Fatigue Point Results";
  v.pointResults = points;
  v.elementResults = !points;
  const std::string side = points ? "Pnt" : "Ele";
  const std::string input = Alternative(prefix + "LtrInp" + side, xs);
  v.byProbability = input != "Return Period";
  const std::string base = prefix + (v.byProbability ? "LtrPrb" : "LtrRtn");
  float level = 0;
  xs = 0;
  XSGREA(base + (v.byProbability ? "Exp" : "Per") + side, level, xs);
  if (xs != 0 || !(level > 0.0f)) {
    Refuse({v.byProbability ? "No probability exponent selected  or" : "No return period selected  or",
            "erroneous value."},
           xs, STATUS);
    KvVtfClear();
    return false;
  }
  if (v.byProbability) v.exponent = level;
  else v.period = level;
  if (!ReadLongTermComponents(base, side, STATUS)) return false;
  if (!ReadLongTermDirection(base, side, STATUS)) return false;
  if (!ReadLongTermParameters(base, side, STATUS)) return false;
  v.code = KvVtfLongTermCode(v.parameters.front());
  v.component = v.components.front();
  if (KvRunSettingsReady("KVDVTF")) {
    RsSetText(runtxt::kVtfCodes, v.component);
    RsInt(runint::kVtfComponentCount) = 1;
  }
  return true;
}

// The result kind and parameter of the dialog of PREFIX.
bool ReadKind(const std::string& prefix, int& STATUS) {
  KvVtfSettings& v = Settings();
  int xs = 0;
  const std::string res = Alternative(prefix + "Res", xs);
  if (res == "Element Results") {
    v.elementResults = true;
    const std::string p = Alternative(prefix + "ResEle", xs);
    v.code = CodeOf(kElementChoices, p);
    if (v.code == 2) XSGREA(prefix + "LifUppLevEle", v.lifeLimit, xs);
  } else if (res == "Element Fatigue Point Results") {
    v.pointResults = true;
    const std::string p = Alternative(prefix + "ResPnt", xs);
    if (p == "Accumulated Damage") {
      v.accumulated = true;
      v.code = CodeOf(kAccumulatedChoices, Alternative(prefix + "AccDam", xs));
      if (v.code == 2) XSGREA(prefix + "LifUppLevPnt", v.lifeLimit, xs);
    } else if (p == "Part Damage") {
      v.partDamage = true;
      if (!ReadPartDamage(prefix, STATUS)) return false;
    }
  } else if (res == "Long Term Response") {
    return ReadLongTerm(prefix, STATUS);
  }
  if (xs < 0 || v.code == 0) {
    Refuse({"No result selected  or", "erroneous value."}, xs, STATUS);
    return false;
  }
  if (v.lifeLimit < 0) v.lifeLimit = 0;
  return true;
}

void Define(int& STATUS) {
  int xs = 0;
  const std::string on = Alternative("DefVtf", xs);
  if (xs < 0) {
    KvWendixError("KVDVTF", xs);
    STATUS = 1;
    return;
  }
  if (on != "Yes") {
    KvVtfClear();
    return;
  }
  KvVtfClear();
  KvVtfSettings& v = Settings();
  if (!ReadFile("DefVtf", STATUS)) return;
  if (!ReadKind("DefVtf", STATUS)) return;
  v.defined = true;
  RsLog(runlog::kVtfRequested) = true;
}

// PRINT: the named executed element runs written now.
void Print(int& STATUS) {
  constexpr int kMaxRuns = 100;
  std::vector<char> names(static_cast<std::size_t>(kMaxRuns) * 8, ' ');
  int32_t count = 0;
  int xs = 0;
  XSGTVC("PriVtfRunNam", names, kMaxRuns, count, xs, 8);
  if (xs < 0 || count <= 0) {
    Refuse({"Print fatigue check results to VTF file:", "No run name selected or erroneous name."}, xs, STATUS);
    return;
  }
  const ScopedDirectory in(2);
  const YxField nam = YxResolve("RUN.NAM"), chk = YxResolve("RUN.CHK");
  std::vector<std::string> runs;
  for (int i = 0; i < count; ++i) {
    std::string name(names.data() + static_cast<std::size_t>(i) * 8, 8);
    name = std::string(PaddedTrim(name));
    name.erase(0, std::min(name.find_first_not_of(' '), name.size()));
    const std::string key = std::string(8 - std::min<std::size_t>(name.size(), 8), ' ') + name.substr(0, 8);
    const int iarec = nam.ok ? YxFindKey(nam, key, 8) : JNOADR;
    if (iarec == JNOADR || name.empty()) {
      MSGPUT(" ");
      MSGPUT("The Run name");
      MSGADD(1, name);
      MSGADD(1, "you have given does not exist.");
      MSGPUT("Please try again. If in doubt use");
      MSGPUT("command: PRINT RUN or PRINT RUN-");
      MSGPUT("OVERVIEW to see all existing runs.");
      MSGPUT(" ");
      MSGUSE(1);
      STATUS = 1;
      return;
    }
    std::string check(8, ' ');
    int n = 8;
    if (chk.ok) QBFC1(JGET, chk.tab, iarec, chk.fld, std::span<char>(check), n);
    if (PaddedTrim(check) == "HOTSPOT") {
      MSGPUT(" ");
      MSGPUT("Print of fatigue results to VTF file:");
      MSGPUT("Run");
      MSGADD(1, name);
      MSGADD(1, "is a Hotspot fatigue check run.");
      MSGPUT("Results are not printed to the VTF");
      MSGPUT("file since they can not be displayed");
      MSGPUT("in PELVOR.");
      MSGUSE(1);
      STATUS = 1;
      return;
    }
    runs.push_back(name);
  }
  // The user's DEFINE choice is kept: PRINT changes the settings for its
  // own writes only.
  const KvVtfSettings saved = Settings();
  const bool requested = RsLog(runlog::kVtfRequested);
  // The stress component of a long-term DEFINE, which the next run computes
  // for its file: a long-term PRINT sets its own.
  const std::string component = RsText(runtxt::kVtfCodes);
  const int32_t components = RsInt(runint::kVtfComponentCount);
  const std::string prefix = KeyText(settings::kVtfFilPrfx), file = KeyText(settings::kVtfFilName),
                    ext = KeyText(settings::kVtfFilExt);
  auto restore = [&]() {
    Settings() = saved;
    RsLog(runlog::kVtfRequested) = requested;
    RsSetText(runtxt::kVtfCodes, component);
    RsInt(runint::kVtfComponentCount) = components;
    KvStoreText(settings::kVtfFilPrfx, prefix.empty() ? std::string(" ") : prefix);
    KvStoreText(settings::kVtfFilName, file);
    KvStoreText(settings::kVtfFilExt, ext);
  };
  KvVtfClear();
  if (!ReadFile("PriVtf", STATUS) || !ReadKind("PriVtf", STATUS)) {
    restore();
    return;
  }
  Settings().defined = true;
  const KvVtfSettings chosen = Settings();
  // A write passed over (a stress component the run did not compute)
  // leaves the new file to the next write that is made.
  bool fresh = chosen.newFile;
  int made = 0;
  for (const KvVtfWrite& write :
       KvVtfPrintWrites(runs, chosen.longTerm ? chosen.components : std::vector<std::string>{},
                        chosen.longTerm ? chosen.parameters : std::vector<std::string>{}, chosen.newFile)) {
    KvVtfSettings& v = Settings();
    v.printRun = write.run;
    v.newFile = fresh;
    if (chosen.longTerm) {
      v.component = write.component;
      v.code = write.code;
    }
    int st = 0;
    KvVtfWriteResults(write.count, 0, write.component_index, write.parameter_index, write.last, st);
    if (st == kVtfWriteSkipped) continue;
    if (st != 0) {
      STATUS = 1;
      break;
    }
    fresh = false;
    ++made;
  }
  if (STATUS == 0 && made == 0) {
    MSGPUT("Print of fatigue results to VTF file:");
    MSGADD(1, "no results were written.");
    MSGUSE(2);
    STATUS = 1;
  }
  restore();
}

}  // namespace

void KVDVTF(std::string_view ACTION, int& STATUS) {
  STATUS = 0;
  KvModelCheck(STATUS);
  if (STATUS != 0) return;
  if (!KvRunSettingsReady("KVDVTF")) {
    STATUS = 1;
    return;
  }
  const std::string_view code = ActionText(ACTION);
  if (code == "Def+LTP+Par+Acc") return;
  const bool define = code.find("Def+Vtf") != std::string_view::npos;
  const bool print = !define && code.find("Pri+Vtf") != std::string_view::npos;
  const bool update = code.find("+Upd") != std::string_view::npos;
  const bool accept = code.find("+Acc") != std::string_view::npos;
  if ((!define && !print) || (!update && !accept)) {
    MSGPUT("Callback to KVDVTF is illegal. Action code:");
    MSGPUT(code);
    MSGUSE(3);
    Settings().defined = false;
    STATUS = 1;
    return;
  }
  if (update) {
    int xs = 0;
    if (print) XSPTXT("PriVtfFilNam", KeyText(settings::kVtfFilNameUsageFactor), xs);
    XSPALT(define ? "DefVtfFilApp" : "PriVtfFilApp", Settings().newFile ? "New" : "Old", xs);
    return;
  }
  if (define) Define(STATUS);
  else Print(STATUS);
}

}  // namespace korvel
