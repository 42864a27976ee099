// User, host and installation facts (see install.h).
#include "foundation/text/str_ascii.h"
#include "foundation/utility/install.h"
#include "foundation/state/module_state.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "foundation/text/chars.h"
#include "foundation/utility/dates.h"
#include "foundation/utility/kvstore.h"
#include "foundation/utility/run.h"
#include "foundation/utility/units.h"
#include "platform/sysinfo.h"
#include "platform/textfile.h"

namespace korvel {

namespace {

constexpr std::size_t kSettingLineLength = 70;

struct InstallState {
  static constexpr bool kUsedAtExit = true;  // never destroyed: used at exit
  // Configuration: the installation settings and the account hook.
  bool settingsLoaded = false;
  std::vector<std::string> settings;  // each blank-padded to 70 characters
  AccountTextHook accountHook = nullptr;

  // Facts fetched once per process.
  std::optional<std::string> userName;
  std::optional<std::string> computerName;
  std::optional<std::string> processor;
  std::optional<std::string> system;
  std::optional<std::int32_t> hostNumber;
  std::optional<std::string> account;
  struct Installation {
    std::string text, processor, system;
    std::int32_t host = 0;
    bool upper = false;
  };
  std::optional<Installation> installation;
};

InstallState& State() { return ModuleState<InstallState, Lifetime::Program, ResetLayer::Foundation>::Get(); }

// The program name of the run, from the run-wide program-name slot.
std::string RunProgramName() {
  Chars<kProgramNameLength> name;
  PRGNAM("GET", name);
  return name.str();
}

// True in batch mode (the RUN-MODE option, decided once by the run frame).
bool RunIsBatch() { return RUNMOD(); }

const std::vector<std::string>& Settings() {
  auto& st = State();
  if (!st.settingsLoaded) {
    st.settingsLoaded = true;
    if (const char* file = std::getenv("KORVEL_INSTALLATION"); file != nullptr && *file != '\0') {
      LoadInstallationSettings(file);
    }
  }
  return st.settings;
}

std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < text.size()) {
    i = text.find_first_not_of(' ', i);
    if (i == std::string_view::npos) break;
    std::size_t end = text.find(' ', i);
    if (end == std::string_view::npos) end = text.size();
    words.push_back(text.substr(i, end - i));
    i = end;
  }
  return words;
}

const std::string& ComputerNameOnce() {
  auto& st = State();
  if (!st.computerName) st.computerName = platform::ComputerName();
  return *st.computerName;
}

// A word read as an integer (sign, digits, surrounding blanks); anything else is 0.
std::int32_t WordAsInteger(std::string_view word) {
  word = PaddedTrim(word);
  while (!word.empty() && word.front() == ' ') word.remove_prefix(1);
  if (word.empty()) return 0;
  bool negative = false;
  if (word.front() == '+' || word.front() == '-') {
    negative = word.front() == '-';
    word.remove_prefix(1);
  }
  if (word.empty() || word.size() > 10) return 0;
  std::int64_t value = 0;
  for (const char c : word) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
  }
  if (negative) value = -value;
  if (value > INT32_MAX || value < INT32_MIN) return 0;
  return static_cast<std::int32_t>(value);
}

struct SizeSetting {
  std::int32_t general = 0;
  std::int32_t host = 0;
};

SizeSetting ReadSizeSetting(const std::string& name, std::string_view computer) {
  constexpr std::size_t kWordLength = 50;
  constexpr std::int32_t kMaxWords = 30;
  std::vector<char> values(kWordLength * kMaxWords, ' ');
  std::int32_t count = 0;
  INSGET("GET", name, values, kWordLength, kMaxWords, count);
  SizeSetting s;
  const std::string prefix = UpperAscii(PaddedTrim(computer)) + "=";
  for (std::int32_t i = 0; i < count; ++i) {
    const std::string_view word(values.data() + i * kWordLength, kWordLength);
    if (i == 0) s.general = WordAsInteger(word);
    if (prefix.size() > 1 && UpperAscii(word).starts_with(prefix)) {
      s.host = WordAsInteger(word.substr(prefix.size()));
    }
  }
  return s;
}

}  // namespace

void SetInstallationSettings(std::vector<std::string> lines) {
  auto& st = State();
  st.settingsLoaded = true;
  st.settings.clear();
  for (auto& line : lines) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    line.resize(kSettingLineLength, ' ');
    std::replace(line.begin(), line.end(), '\t', ' ');
    st.settings.push_back(std::move(line));
  }
  st.installation.reset();
}

bool LoadInstallationSettings(std::string_view path) {
  platform::TextFile in;
  int err = 0;
  std::vector<std::string> lines;
  if (!in.Open(NativePath(path), platform::TextFile::Mode::kRead, err)) {
    SetInstallationSettings(std::move(lines));
    return false;
  }
  while (std::optional<std::string> line = in.ReadLine()) {
    if (line->back() == '\n') line->pop_back();
    lines.push_back(std::move(*line));
  }
  SetInstallationSettings(std::move(lines));
  return true;
}

void SetAccountTextHook(AccountTextHook hook) { State().accountHook = hook; }

void ResetInstallState() { ModuleState<InstallState, Lifetime::Program, ResetLayer::Foundation>::Reset(); }

void USRNAM(std::span<char> name) {
  auto& st = State();
  if (!st.userName) st.userName = platform::LoginName().substr(0, 20);
  PadInto(name, *st.userName);
}

void GETHST(std::span<char> text) { PadInto(text, ComputerNameOnce().substr(0, 80)); }

void GETCPU(std::span<char> text) {
  auto& st = State();
  if (!st.processor) st.processor = std::to_string(platform::ProcessorType());
  PadInto(text, *st.processor);
}

void GETOSV(std::span<char> text) {
  auto& st = State();
  if (!st.system) st.system = platform::OperatingSystemVersion();
  PadInto(text, *st.system);
}

void HOSTNO(std::int32_t& number) {
  auto& st = State();
  if (!st.hostNumber) {
    const auto adapters = platform::NetworkHardwareAddresses();
    if (!adapters.empty()) {
      const auto& b = adapters.back();
      const std::uint32_t n =
          (std::uint32_t{b[3]} << 24) | (std::uint32_t{b[2]} << 16) | (std::uint32_t{b[5]} << 8) | std::uint32_t{b[4]};
      st.hostNumber = static_cast<std::int32_t>(n & 0x7FFFFFFFu);
    } else {
      const auto now = CurrentDateTime();
      st.hostNumber = now.year * 10000 + now.month * 100 + now.day;
    }
  }
  number = *st.hostNumber;
}

bool LETCAS() {
  Chars<20> word;
  std::int32_t count = 0;
  INSGET("GET", "LETTER-CASE", word, word.size(), 1, count);
  return word == "UPPER";
}

void GETINS(std::span<char> installation, std::span<char> processor, std::span<char> system, std::int32_t& host,
            bool& upper) {
  auto& st = State();
  if (!st.installation) {
    InstallState::Installation ins;
    Chars<132> word;
    std::int32_t count = 0;
    INSGET("GET", "INSTALLATION", word, word.size(), 1, count);
    ins.text = (word.str() + " " + ComputerNameOnce()).substr(0, 50);
    Chars<80> text;
    GETCPU(text);
    ins.processor = text.str();
    GETOSV(text);
    ins.system = text.str();
    HOSTNO(ins.host);
    ins.upper = LETCAS();
    st.installation = ins;
  }
  PadInto(installation, st.installation->text);
  PadInto(processor, st.installation->processor);
  PadInto(system, st.installation->system);
  host = st.installation->host;
  upper = st.installation->upper;
}

void ACCTXT(std::span<char> text) {
  auto& st = State();
  if (!st.account) {
    Chars<80> account;
    if (st.accountHook != nullptr) st.accountHook(account);
    st.account = account.str();
  }
  PadInto(text, *st.account);
}

bool USRACC(std::span<char> user, std::span<char> account) {
  Chars<20> name;
  USRNAM(name);
  PadInto(user, name.view());
  Chars<20> acc;
  ACCTXT(acc);
  PadInto(account, acc.view());
  return RunIsBatch();
}

void INSGET(std::string_view operation, std::string_view name, std::span<char> values, std::size_t valueLength,
            std::int32_t maxCount, std::int32_t& count) {
  std::fill(values.begin(), values.end(), ' ');
  count = 0;
  if (valueLength == 0) return;
  const auto capacity = static_cast<std::int32_t>(values.size() / valueLength);
  const std::int32_t limit = std::min(maxCount, capacity);
  const auto value = [&](std::int32_t i) {
    return values.subspan(static_cast<std::size_t>(i) * valueLength, valueLength);
  };
  const std::string_view key = PaddedTrim(name);
  const std::string_view op = PaddedTrim(operation);
  if (key.empty() || limit < 1) return;
  const auto& lines = Settings();

  if (op == "GET") {
    std::size_t i = 0;
    while (i < lines.size() &&
           !(lines[i].starts_with(key) && lines[i].size() > key.size() && lines[i][key.size()] == ' ')) {
      ++i;
    }
    if (i == lines.size()) return;
    std::int32_t filled = 0;
    for (const auto word : Words(std::string_view(lines[i]).substr(key.size()))) {
      if (filled == limit) break;
      PadInto(value(filled++), word);
    }
    for (++i; i < lines.size() && lines[i].front() == ' '; ++i) {
      for (const auto word : Words(lines[i])) {
        if (filled == limit) break;
        PadInto(value(filled++), word);
      }
    }
    for (std::int32_t k = filled; k > 0; --k) {
      const auto v = value(k - 1);
      if (PaddedLength(std::string_view(v.data(), v.size())) > 0) {
        count = k;
        break;
      }
    }
    return;
  }
  if (op == "GET-TAIL") {
    for (const auto& line : lines) {
      if (!(line.starts_with(key) && line.size() > key.size() && line[key.size()] == ':')) continue;
      std::string_view tail = std::string_view(line).substr(key.size() + 1);
      if (!tail.empty() && tail.front() != ' ') tail = tail.substr(0, tail.find(' '));
      PadInto(value(0), tail);
      count = 1;
      return;
    }
    return;
  }
  if (op == "IDENTS") {
    for (const auto& line : lines) {
      if (count == limit) break;
      if (!line.starts_with(key)) continue;
      const auto words = Words(line);
      if (words.empty()) continue;
      PadInto(value(count++), words.front());
    }
  }
}

std::int32_t MemorySizeFor(std::string_view programName, std::string_view computerName, std::string_view moduleName) {
  const std::string program(PaddedTrim(programName));
  const std::string module(PaddedTrim(moduleName));
  SizeSetting first;
  if (!module.empty()) first = ReadSizeSetting("MSIZE-" + program + "-" + module, computerName);
  const SizeSetting second = ReadSizeSetting("MSIZE-" + program, computerName);
  const SizeSetting third = ReadSizeSetting("MSIZE", computerName);
  for (const std::int32_t size : {first.host, first.general, second.host, second.general, third.host}) {
    if (size != 0) return size;
  }
  return third.general;
}

void GETMSZ(std::string_view moduleName, std::int32_t& size) {
  size = MemorySizeFor(RunProgramName(), ComputerNameOnce(), moduleName);
}

}  // namespace korvel
