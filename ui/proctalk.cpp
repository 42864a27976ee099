#include "ui/proctalk.h"
#include "foundation/state/module_state.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <list>
#include <new>
#include <span>
#include <vector>

#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "foundation/text/printf.h"
#include "foundation/utility/units.h"
#include "platform/interrupt.h"
#include "ui/databuf.h"
#include "ui/ui_msg.h"

namespace korvel {

namespace {

constexpr const char* kModule = "DATABUF PROCESS";

// ---- Built-in transport: never connects ----------------------------------

void StubConnect(StrArg, int32_t, int32_t& handle) { handle = 0; }
void StubTransfer(const char*, int32_t, void*, int32_t, int32_t& done, PrDirection) { done = 0; }
void StubDisconnect(int32_t& handle) { handle = 0; }
constexpr PrTransport kStubTransport{StubConnect, StubTransfer, StubDisconnect};

struct ProcTalkState {
  std::list<PrTlkProcess> peers;  // creation order
  PrTlkProcess* selected = nullptr;
  const PrTransport* transport = &kStubTransport;
  std::FILE* consoleInput = nullptr;  // null: standard input
};

ProcTalkState& State() {
  return ModuleState<ProcTalkState, Lifetime::Program, ResetLayer::Interface, ResetProcTalkState>::Get();
}

void Fail(const char* routine, const std::string& text, int code) {
  if (code == -99) {
    uimsg::Put("Out of memory in:");
    uimsg::Add(1, routine);
  }
  uimsg::Put(text);
  uimsg::StatusSet(kModule, routine, code, 2);
}

std::string Format(const char* pattern, StrArg a) {
  std::string out(pattern);
  const auto at = out.find("%s");
  if (at != std::string::npos) out.replace(at, 2, std::string(a.view()));
  return out;
}

std::string Format(const char* pattern, long long n) {
  std::string out(pattern);
  const auto at = out.find("%d");
  if (at != std::string::npos) out.replace(at, 2, std::to_string(n));
  return out;
}

std::string Format(const char* pattern, long long n, StrArg a) { return Format(Format(pattern, n).c_str(), a); }

std::string Format(const char* pattern, StrArg a, StrArg b) { return Format(Format(pattern, a).c_str(), b); }

// A pending status of another module becomes one of this module: code c is
// reported as c - 200 (out of memory stays -99).
void TakeOverStatus(const char* routine) {
  const int code = MsgStatusCode();
  if (code == 0) return;
  std::array<char, 64> in{};
  std::array<char, 64> setBy{};
  MSGSTN(in, setBy);
  const std::string_view module = PaddedTrim(std::string_view(in.data(), in.size()));
  if (module == kModule) return;
  if (code == -99) {
    uimsg::Put("Out of memory in:");
    uimsg::Add(1, routine);
    uimsg::StatusSet(kModule, routine, -99, 2);
  } else {
    uimsg::StatusSet(kModule, routine, code - 200, 2);
  }
}

// ---- Debug trace ------------------------------------------------------------

void TraceLine(const char* text) {
  PrTlkProcess* p = State().selected;
  if (p == nullptr || p->debugStream == nullptr) return;
  int err = 0;
  p->debugStream->Write(text, err);
}

// Adds the text to the selected process's debug file, when it has one.
void TraceText(const std::string& text) {
  PrTlkProcess* p = State().selected;
  if (p == nullptr || p->debugStream == nullptr) return;
  int err = 0;
  p->debugStream->Write(text, err);
}

bool Tracing() {
  PrTlkProcess* p = State().selected;
  return p != nullptr && p->debugStream != nullptr;
}

const char* DirectionText(PrDirection d) { return d == PrDirection::kSend ? "Sending:  " : "Received: "; }

struct Header {
  int32_t kind = 0;
  int32_t count = 0;
  std::array<char, kPrKeyBytes> key{};
};

void TraceHeader(PrDirection d, const Header* h) {
  if (!Tracing()) return;
  std::string line = StrPrintf("%10d %s", static_cast<int>(std::time(nullptr)), DirectionText(d));
  if (h == nullptr) {
    line += "Undefined header\n";
  } else {
    line += StrPrintf("%8d with %8d values and key \"%s\"\n", static_cast<int>(h->kind), static_cast<int>(h->count),
                      h->key.data());
  }
  TraceText(line);
}

void TraceData(PrDirection d, int32_t count, const char* type) {
  if (!Tracing()) return;
  TraceText(StrPrintf("%10d %s%8d values of type %s\n", static_cast<int>(std::time(nullptr)), DirectionText(d),
                      static_cast<int>(count), type));
}

// ---- Headers and acknowledgements ---------------------------------------------

int32_t Handle() { return State().selected != nullptr ? State().selected->callIdent : 0; }

std::array<unsigned char, kPrHeaderBytes> Pack(const Header& h) {
  std::array<unsigned char, kPrHeaderBytes> bytes{};
  std::memcpy(bytes.data(), &h.kind, 4);
  std::memcpy(bytes.data() + 4, &h.count, 4);
  std::memcpy(bytes.data() + 8, h.key.data(), kPrKeyBytes);
  return bytes;
}

Header Unpack(const std::array<unsigned char, kPrHeaderBytes>& bytes) {
  Header h;
  std::memcpy(&h.kind, bytes.data(), 4);
  std::memcpy(&h.count, bytes.data() + 4, 4);
  std::memcpy(h.key.data(), bytes.data() + 8, kPrKeyBytes);
  h.key[kPrKeyBytes - 1] = '\0';  // whatever the peer sent, the key ends here
  return h;
}

Header MakeHeader(int32_t kind, int32_t count, StrArg key) {
  Header h;
  h.kind = kind;
  h.count = count;
  const std::string_view k = key.view().substr(0, kPrKeyBytes - 1);
  std::memcpy(h.key.data(), k.data(), k.size());
  return h;
}

bool SendRaw(const Header& h) {
  auto bytes = Pack(h);
  TraceHeader(PrDirection::kSend, &h);
  int32_t done = 0;
  PrTransfer("b", Handle(), bytes.data(), kPrHeaderBytes, done, PrDirection::kSend);
  return done == kPrHeaderBytes;
}

std::optional<Header> ReceiveRaw() {
  std::array<unsigned char, kPrHeaderBytes> bytes{};
  int32_t done = 0;
  PrTransfer("b", Handle(), bytes.data(), kPrHeaderBytes, done, PrDirection::kReceive);
  if (done != kPrHeaderBytes) {
    TraceHeader(PrDirection::kReceive, nullptr);
    return std::nullopt;
  }
  Header h = Unpack(bytes);
  TraceHeader(PrDirection::kReceive, &h);
  return h;
}

bool SendAck(int32_t status, int32_t count) { return SendRaw(MakeHeader(status, count, "")); }

bool WaitAck(int32_t count) {
  const auto h = ReceiveRaw();
  return h && h->kind == 0 && h->count == count;
}

bool SendHeader(int32_t kind, int32_t count, StrArg key) { return SendRaw(MakeHeader(kind, count, key)) && WaitAck(0); }

std::optional<Header> ReceiveHeader() {
  const auto h = ReceiveRaw();
  if (!h) {
    SendAck(1, 0);
    return std::nullopt;
  }
  if (!SendAck(0, 0)) return std::nullopt;
  return h;
}

// Sends count values of the type letter and waits for their acknowledgement.
bool SendValues(const char* type, void* data, int32_t count) {
  TraceData(PrDirection::kSend, count, type);
  int32_t done = 0;
  PrTransfer(type, Handle(), data, count, done, PrDirection::kSend);
  return done == count && WaitAck(count);
}

// Receives count values and acknowledges them (status 1 when short).
bool ReceiveValues(const char* type, void* data, int32_t count) {
  int32_t done = 0;
  PrTransfer(type, Handle(), data, count, done, PrDirection::kReceive);
  TraceData(PrDirection::kReceive, count, type);
  if (done != count) {
    SendAck(1, count);
    return false;
  }
  return SendAck(0, count);
}

// Sends one text as a text-length header and its bytes with the NUL; the
// trace shows shownCount, or the length with the NUL when it is below 0. An
// absent text sends length 0 and no bytes.
bool SendText(StrArg key, const std::optional<std::string>& text, int32_t shownCount) {
  const int32_t length = text ? static_cast<int32_t>(text->size()) + 1 : 0;
  if (shownCount < 0) shownCount = length;
  if (!SendHeader(kPrTextLengthKind, length, key)) return false;
  if (length < 1) return true;
  std::vector<char> bytes(text->begin(), text->end());
  bytes.push_back('\0');
  TraceData(PrDirection::kSend, shownCount, "b");
  int32_t done = 0;
  PrTransfer("b", Handle(), bytes.data(), length, done, PrDirection::kSend);
  return done == length && WaitAck(length);
}

// Receives one text: a text-length header, then its bytes. ok is false on
// any failure; an absent text comes back for a length below 1.
std::optional<std::string> ReceiveText(bool& ok) {
  ok = false;
  const auto h = ReceiveHeader();
  if (!h || h->kind != kPrTextLengthKind) return std::nullopt;
  if (h->count < 1) {
    ok = true;
    return std::nullopt;
  }
  std::vector<char> bytes;
  bytes.resize(static_cast<std::size_t>(h->count));  // may throw bad_alloc
  if (!ReceiveValues("b", bytes.data(), h->count)) return std::nullopt;
  ok = true;
  // The text ends at the first NUL, or at the end of what arrived.
  const auto end = std::find(bytes.begin(), bytes.end(), '\0');
  return std::string(bytes.begin(), end);
}

void TransferError(int32_t kind, PrDirection d, StrArg key) {
  const auto typeName = BfTypeName(kind - kPrDataKindBase);
  const std::string name = State().selected != nullptr ? State().selected->name : std::string();
  const char* pattern = d == PrDirection::kSend ? "Failed to send %s data with key: %s to %s"
                                                : "Failed to receive %s data with key: %s to %s";
  std::string text = Format(Format(pattern, StrArg(typeName.value_or("???")), key).c_str(), name);
  if (d == PrDirection::kSend) Fail("PrBufSendData", text, -9);
  else Fail("PrBufReceiveData", text, -10);
}

PrTlkProcess* FindPeer(StrArg name) {
  const auto trimmed = StrTrim(name);
  if (!trimmed) return nullptr;
  for (PrTlkProcess& p : State().peers)
    if (StrEqualNoCase(p.name, *trimmed)) return &p;
  return nullptr;
}

void CloseDebugStream(PrTlkProcess& p) { p.debugStream.reset(); }

// The first name of the list that the abbreviation names; -1 when none.
template <std::size_t N>
int MatchAttribute(const std::array<const char*, N>& names, StrArg attribute) {
  const auto wanted = StrTrim(attribute);
  if (!wanted) return -1;
  for (std::size_t i = 0; i < N; ++i)
    if (StrAbbrevMatch(names[i], *wanted)) return static_cast<int>(i);
  return -1;
}

constexpr std::array<const char*, 12> kTextAttributes = {
    "PROGRAM",    "NODE",         "PARENT-NODE",        "USER",       "PASSWORD", "MODEL-PREFIX",
    "MODEL-NAME", "MODEL-STATUS", "COMMAND-INPUT-FILE", "DEBUG-FILE", "ARG-ADD",  "ARG-DELETE"};
constexpr std::array<const char*, 4> kIntAttributes = {"NET-ADDRESS", "ATTENTION-IDENT", "PROCESS-IDENT", "CALL-IDENT"};

}  // namespace

// ---- Transport ------------------------------------------------------------------

void PrSetTransport(const PrTransport* transport) {
  State().transport = transport != nullptr ? transport : &kStubTransport;
}

void PrConnect(StrArg parentNode, int32_t netAddress, int32_t& handle) {
  State().transport->connect(parentNode, netAddress, handle);
}

void PrTransfer(const char* type, int32_t handle, void* data, int32_t count, int32_t& done, PrDirection direction) {
  done = 0;
  if (count < 1) return;
  State().transport->transfer(type, handle, data, count, done, direction);
}

void PrDisconnect(int32_t& handle) { State().transport->disconnect(handle); }

void CBKDumOK(const char*, int* status) {
  if (status != nullptr) *status = 0;
}

void PrTlkSetConsoleInput(std::FILE* in) { State().consoleInput = in; }

// ---- Peers ---------------------------------------------------------------------

void PrTlkSelect(StrArg name) {
  const auto trimmed = StrTrim(name);
  if (!trimmed) return;
  PrTlkProcess* p = FindPeer(*trimmed);
  if (p == nullptr) {
    try {
      PrTlkProcess fresh;
      fresh.name = *trimmed;
      State().peers.push_back(std::move(fresh));
    } catch (const std::bad_alloc&) {
      uimsg::Put("Out of memory in:");
      uimsg::Add(1, "PrTlkSet");
      uimsg::Put("Cannot create process:");
      uimsg::Add(1, *trimmed);
      uimsg::StatusSet(kModule, "PrTlkSet", -99, 2);
      return;
    }
    p = &State().peers.back();
  }
  State().selected = p;
  BfSelectBuffer(p->name);
  TakeOverStatus("PrTlkSelect");
}

void PrTlkDelete(StrArg name) {
  PrTlkProcess* p = FindPeer(name);
  if (p == nullptr) {
    Fail("PrTlkDelete", Format("Cannot delete process %s, it does not exist", name), -1);
    return;
  }
  if (p->open != 0) {
    Fail("PrTlkDelete", Format("Cannot delete process %s, it has an open connection", p->name), -2);
    return;
  }
  CloseDebugStream(*p);
  if (State().selected == p) State().selected = nullptr;
  State().peers.remove_if([p](const PrTlkProcess& q) { return &q == p; });
}

void PrTlkOpen() {
  PrTlkProcess* p = State().selected;
  if (p == nullptr || p->netAddress <= 0) return;
  int32_t handle = 0;
  PrConnect(p->parentNode, p->netAddress, handle);
  p->callIdent = handle;
  if (p->callIdent > 0) p->open = 1;
}

void PrTlkClose() {
  PrTlkProcess* p = State().selected;
  if (p == nullptr) {
    Fail("PrTlkClose", "Cannot close process, no process is selected", -4);
    return;
  }
  if (p->open == 0) {
    Fail("PrTlkClose", Format("Cannot close %s, process is not open", p->name), -3);
    return;
  }
  PrDisconnect(p->callIdent);
  if (p->callIdent > 0) {
    Fail("PrTlkClose", Format("Cannot close %s, connection to %s will not close", p->name, p->program.value_or("")),
         -8);
    return;
  }
  if (p->attentionIdent > 0) PrDisconnect(p->attentionIdent);
  if (p->processIdent > 0) PrDisconnect(p->processIdent);
  p->open = 0;
}

int PrTlkConnected() {
  const PrTlkProcess* p = State().selected;
  return p != nullptr && p->callIdent > 0 ? 1 : 0;
}

const PrTlkProcess* PrTlkCurrent() { return State().selected; }
const PrTlkProcess* PrTlkFind(StrArg name) { return FindPeer(name); }

// ---- Attributes ------------------------------------------------------------------

void PrTlkSetText(StrArg attribute, StrArg text) {
  if (!attribute) {
    Fail("PrTlkSetText", "Illegal attribute type: NULL", -11);
    return;
  }
  PrTlkProcess* p = State().selected;
  if (p == nullptr) {
    Fail("PrTlkSetText", Format("Cannot set text attribute: %s, no process is selected", attribute), -4);
    return;
  }
  const int which = MatchAttribute(kTextAttributes, attribute);
  if (which < 0) {
    Fail("PrTlkSetText", Format("There is no text attribute named: %s", attribute), -11);
    return;
  }
  std::optional<std::string> value = StrTrim(text);
  switch (which) {
    case 0:  // PROGRAM: also the first argument
      if (p->programInArguments && !p->arguments.empty()) p->arguments.pop_front();
      p->programInArguments = value.has_value();
      if (value) p->arguments.push_front(*value);
      p->program = std::move(value);
      break;
    case 1: p->node = std::move(value); break;
    case 2: p->parentNode = std::move(value); break;
    case 3: p->user = std::move(value); break;
    case 4: p->password = std::move(value); break;
    case 5: p->modelPrefix = std::move(value); break;
    case 6: p->modelName = std::move(value); break;
    case 7: p->modelStatus = std::move(value); break;
    case 8: p->commandInputFile = std::move(value); break;
    case 9:  // DEBUG-FILE
      CloseDebugStream(*p);
      p->debugFile = std::move(value);
      if (p->debugFile) {
        auto stream = std::make_shared<platform::TextFile>();
        int err = 0;
        if (stream->Open(NativePath(*p->debugFile), platform::TextFile::Mode::kReplace, err)) {
          p->debugStream = std::move(stream);
        }
      }
      break;
    case 10:  // ARG-ADD
      if (value && StrListFind(p->arguments, *value, true) == p->arguments.end()) p->arguments.push_back(*value);
      break;
    case 11:  // ARG-DELETE
      if (value) {
        const auto node = StrListFind(p->arguments, *value, true);
        if (node != p->arguments.end()) {
          if (node == p->arguments.begin() && p->programInArguments) p->programInArguments = false;
          p->arguments.erase(node);
        }
      }
      break;
    default: break;
  }
}

void PrTlkSetInt(StrArg attribute, int32_t value) {
  if (!attribute) {
    Fail("PrTlkSetInt", "Illegal attribute type: NULL", -11);
    return;
  }
  PrTlkProcess* p = State().selected;
  if (p == nullptr) {
    Fail("PrTlkSetInt", Format("Cannot get integer attribute: %s, no process is selected", attribute), -4);
    return;
  }
  switch (MatchAttribute(kIntAttributes, attribute)) {
    case 0: p->netAddress = value; break;
    case 1: p->attentionIdent = value; break;
    case 2: p->processIdent = value; break;
    case 3: p->callIdent = value; break;
    default: Fail("PrTlkSetInt", Format("There is no integer attribute named: %s", attribute), -11); break;
  }
}

// ---- Data ----------------------------------------------------------------------------

void PrBufSendData(StrArg key, int32_t kind) {
  if (!key || !PrTlkConnected()) return;
  const BfEntry* entry = BfFindEntry(key);
  if (entry == nullptr || entry->count < 1) return;
  const int32_t n = entry->count;
  TraceLine("PrBufSendData start\n");
  const int32_t type = kind - kPrDataKindBase;
  bool ok = SendHeader(kind, n, key);
  if (ok) {
    switch (type) {
      case kBfInt:
      case kBfIvc: {
        std::vector<int32_t> v;
        ok = BfGetIvc(key, 0, 0, v) >= n && MsgStatusSeverity() == 0 && SendValues("i", v.data(), n);
        break;
      }
      case kBfRea:
      case kBfRvc: {
        std::vector<float> v;
        ok = BfGetRvc(key, 0, 0, v) >= n && MsgStatusSeverity() == 0 && SendValues("r", v.data(), n);
        break;
      }
      case kBfDbl:
      case kBfDvc: {
        std::vector<double> v;
        ok = BfGetDvc(key, 0, 0, v) >= n && MsgStatusSeverity() == 0 && SendValues("d", v.data(), n);
        break;
      }
      case kBfTxt: {
        const auto text = BfGetTxt(key);
        ok = SendText(key, std::optional<std::string>(text.value_or("")), -1);
        break;
      }
      case kBfTvc: {
        StrVec texts;
        ok = BfGetTvc(key, 0, 0, texts) >= n && MsgStatusSeverity() == 0;
        for (int32_t i = 0; ok && i < n; ++i) {
          const auto& t = texts[static_cast<std::size_t>(i)];
          ok = SendText(key, t.empty() ? std::nullopt : std::optional<std::string>(t), n);
        }
        break;
      }
      default: ok = false; break;
    }
  }
  if (!ok) {
    uimsg::Discard();
    uimsg::StatusClear();
    TransferError(kind, PrDirection::kSend, key);
    TraceLine("PrBufSendData error exit\n");
    return;
  }
  TraceLine("PrBufSendData exit\n");
}

void PrBufReceiveData(StrArg key, int32_t kind, int32_t count) {
  if (!key || State().selected == nullptr) return;
  TraceLine("PrBufReceiveData start\n");
  const int32_t type = kind - kPrDataKindBase;
  bool ok = count >= 1;
  const std::size_t size = ok ? static_cast<std::size_t>(count) : 0;
  const char* allocFail = nullptr;
  try {
    switch (ok ? type : 0) {
      case kBfInt:
      case kBfIvc: {
        allocFail = "Cannot allocate int vector of %d values";
        std::vector<int32_t> v(size);
        allocFail = nullptr;
        ok = ReceiveValues("i", v.data(), count);
        if (ok && type == kBfInt) BfPutInt(key, v[0]);
        else if (ok) BfPutIvc(key, v);
        break;
      }
      case kBfRea:
      case kBfRvc: {
        allocFail = "Cannot allocate float vector of %d values";
        std::vector<float> v(size);
        allocFail = nullptr;
        ok = ReceiveValues("r", v.data(), count);
        if (ok && type == kBfRea) BfPutRea(key, v[0]);
        else if (ok) BfPutRvc(key, v);
        break;
      }
      case kBfDbl:
      case kBfDvc: {
        allocFail = "Cannot allocate double vector of %d values";
        std::vector<double> v(size);
        allocFail = nullptr;
        ok = ReceiveValues("d", v.data(), count);
        if (ok && type == kBfDbl) BfPutDbl(key, v[0]);
        else if (ok) BfPutDvc(key, v);
        break;
      }
      case kBfTxt: {
        allocFail = "Cannot allocate character text";
        const auto text = ReceiveText(ok);
        allocFail = nullptr;
        if (ok) BfPutTxt(key, text);
        break;
      }
      case kBfTvc: {
        allocFail = "Cannot allocate textvector of %d values";
        StrVec texts(size);
        allocFail = "Cannot allocate character text";
        for (std::size_t i = 0; ok && i < size; ++i) texts[i] = ReceiveText(ok).value_or("");
        allocFail = nullptr;
        if (ok) BfPutTvc(key, texts);
        break;
      }
      default: ok = false; break;
    }
  } catch (const std::bad_alloc&) {
    Fail("PrBufReceiveData", Format(allocFail != nullptr ? allocFail : "Cannot allocate character text", count), -99);
    TraceLine("PrBufReceiveData exit\n");
    return;
  }
  if (!ok) TransferError(kind, PrDirection::kReceive, key);
  TraceLine("PrBufReceiveData exit\n");
}

void PrBufSendAll() {
  int32_t type = 0;
  // Keys are copied: a send may not move the walk, but the key's storage
  // belongs to the buffer.
  std::vector<std::pair<std::string, int32_t>> entries;
  for (const std::string* key = BfFirstEntry(type); key != nullptr; key = BfNextEntry(type))
    entries.emplace_back(*key, type);
  for (const auto& [key, t] : entries) {
    if (MsgStatusSeverity() != 0) break;
    if (t >= kBfInt && t <= kBfTvc) PrBufSendData(key, kPrDataKindBase + t);
  }
}

// ---- Events -----------------------------------------------------------------------------

int PrTlkSendEvent(int32_t event, int withData) {
  PrTlkProcess* p = State().selected;
  if (p == nullptr) {
    Fail("PrTlkSendEvent", Format("Cannot send event: %d, no process is selected", event), -9);
    return 0;
  }
  TraceLine("PrTlkSendEvent start\n");
  if (withData != 0) {
    if (PrTlkConnected()) {
      PrBufSendAll();
    } else {
      BfBufDump(nullptr, 0);
      TakeOverStatus("PrTlkSendEvent");
    }
  }
  if (MsgStatusSeverity() != 0) {
    TraceLine("PrTlkSendEvent error exit\n");
    return 0;
  }
  if (!PrTlkConnected()) {
    TraceLine("PrTlkSendEvent exit, process not opened\n");
    return 0;
  }
  TraceLine("PrTlkSendEvent continued\n");
  if (!SendHeader(event, 0, "")) {
    Fail("PrTlkSendEvent", Format("Failed to send event: %d to %s", event, p->name), -9);
    TraceLine("PrTlkSendEvent error exit\n");
    return 0;
  }
  TraceLine("PrTlkSendEvent exit\n");
  return 1;
}

int32_t PrTlkReceiveEvent(int32_t event) {
  TraceLine("PrTlkReceiveEvent start\n");
  if (!PrTlkConnected()) {
    TraceLine("PrTlkReceiveEvent exit, ");
    TraceLine("process not opened\n");
    return kPrEventAny;
  }
  const std::string name = State().selected->name;
  for (;;) {
    const auto h = ReceiveHeader();
    if (!h) {
      Fail("PrTlkReceiveEvent", Format("Failed to receive event from %s", name), -10);
      TraceLine("PrTlkReceiveEvent exit\n");
      return kPrEventAny;
    }
    if (h->kind > kPrDataKindBase && h->kind <= kPrDataKindBase + kBfTvc) {
      PrBufReceiveData(h->key.data(), h->kind, h->count);
      // After a failed transfer the stream is out of step: stop waiting.
      if (MsgStatusSeverity() != 0) {
        TakeOverStatus("PrTlkReceiveEvent");
        TraceLine("PrTlkReceiveEvent exit\n");
        return kPrEventAny;
      }
      continue;
    }
    if (event == kPrEventAny || event == h->kind) {
      TakeOverStatus("PrTlkReceiveEvent");
      TraceLine("PrTlkReceiveEvent exit\n");
      return h->kind;
    }
  }
}

std::optional<std::string> PrTlkReceiveCommand(StrArg prompt) {
  TraceLine("PrTlkReceiveCommand start\n");
  std::optional<std::string> command;
  if (PrTlkConnected()) {
    if (PrTlkReceiveEvent(kPrEventCommand) == kPrEventAny) {
      TraceLine("PrTlkReceiveCommand exit\n");
      return std::nullopt;
    }
    command = BfGetTxt("Commandtext");
    if (!command) {
      uimsg::Discard();
      uimsg::StatusClear();
      Fail("PrTlkReceiveCommand", Format("Failed to receive command text from %s", State().selected->name), -10);
    }
  } else {
    if (prompt) {
      std::fputs(std::string(prompt.view()).c_str(), stdout);
      std::fflush(stdout);
    }
    std::FILE* in = State().consoleInput != nullptr ? State().consoleInput : stdin;
    // The whole line, however long: the line-mode loop refuses one longer
    // than its 999 characters whole, rather than running its tail as a
    // command of its own.
    std::array<char, 1000> line{};
    command = std::string();
    for (;;) {
      bool read = false;
      while (std::fgets(line.data(), static_cast<int>(line.size()), in) != nullptr) {
        read = true;
        *command += line.data();
        if (!command->empty() && command->back() == '\n') break;
      }
      // The interrupt key at the prompt can end a console read without a
      // line (the Windows console does): the prompt stays and the read
      // goes on, as the key interrupts commands only.
      // A signal that ends the session ends the read too.
      if (read || !platform::InterruptRequested() || platform::EndSignal() != 0) break;
      std::clearerr(in);
      platform::ClearInterrupt();
    }
  }
  if (command) TraceText("PrTlkReceiveCommand cmd: " + *command + "\n");
  TraceLine("PrTlkReceiveCommand exit\n");
  return command;
}

void ResetProcTalkState() {
  ProcTalkState& s = State();
  for (PrTlkProcess& p : s.peers) CloseDebugStream(p);
  s.peers.clear();
  s.selected = nullptr;
  s.transport = &kStubTransport;
  s.consoleInput = nullptr;
}

}  // namespace korvel
