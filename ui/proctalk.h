// Process talk: the interface running under a parent process. The parent
// sends command lines and the interface answers with events and with the
// contents of a data buffer. Each peer has a data buffer of its own name
// through which values travel, and a set of named attributes.
//
// Every exchange is a 40-byte header (kind, count, key) followed, for data,
// by the values and an acknowledgement. The transport underneath has four
// operations; the built-in one never connects, so every peer stays
// unconnected: command lines are then read from standard input and an event
// with data prints the peer's buffer to standard output. Nothing listens on a
// network. Tests (or a later real transport) install their own operations
// with PrSetTransport.
//
// Failures put a message line and set the message module's status with
// severity 2 in module "DATABUF PROCESS" under the operation's name.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "foundation/text/str.h"

#include "platform/textfile.h"

namespace korvel {

// One peer process.
struct PrTlkProcess {
  std::string name;  // also the name of the peer's data buffer
  std::optional<std::string> program;
  std::optional<std::string> node;
  std::optional<std::string> parentNode;
  std::optional<std::string> user;
  std::optional<std::string> password;
  StrList arguments;  // the program first (when set), then the ARG-ADD texts
  bool programInArguments = false;
  std::optional<std::string> modelPrefix;
  std::optional<std::string> modelName;
  std::optional<std::string> modelStatus;
  int32_t netAddress = 0;
  int32_t attentionIdent = 0;
  int32_t open = 0;
  int32_t processIdent = 0;
  int32_t callIdent = 0;  // connection handle; connected while above 0
  std::optional<std::string> debugFile;
  std::shared_ptr<platform::TextFile> debugStream;  // the open DEBUG-FILE
  std::optional<std::string> commandInputFile;
};

// Header kinds and events.
inline constexpr int32_t kPrDataKindBase = 100;  // + a BfType code
inline constexpr int32_t kPrTextLengthKind = 109;
inline constexpr int32_t kPrEventCommand = 201;
inline constexpr int32_t kPrEventAny = 999;  // any event / failure
inline constexpr int kPrHeaderBytes = 40;
inline constexpr int kPrKeyBytes = 32;

// ---- Peers ----------------------------------------------------------------

// Finds the peer by name ignoring case, creating it at the end of the list
// when missing; selects it and the data buffer of that name.
void PrTlkSelect(StrArg name);
// Removes a peer that is not open; its data buffer remains.
void PrTlkDelete(StrArg name);
// Connects the selected peer when it has a net address.
void PrTlkOpen();
// Disconnects the selected peer.
void PrTlkClose();
// 1 when a peer is selected and its call ident is above 0.
int PrTlkConnected();
// The selected peer / the peer of that name (ignoring case); null when none.
const PrTlkProcess* PrTlkCurrent();
const PrTlkProcess* PrTlkFind(StrArg name);

// Attributes of the selected peer; names may be abbreviated per
// hyphen-separated part.
void PrTlkSetText(StrArg attribute, StrArg text);
void PrTlkSetInt(StrArg attribute, int32_t value);

// ---- Events and data ------------------------------------------------------------

// Sends the buffer (when withData is non-zero) and the event; 1 when the
// event was sent.
int PrTlkSendEvent(int32_t event, int withData);
// Receives data headers into the buffer until the event (999: any) arrives;
// the event received, 999 on failure or when not connected.
int32_t PrTlkReceiveEvent(int32_t event);
// The next command line (line break kept when read from the console).
std::optional<std::string> PrTlkReceiveCommand(StrArg prompt);

// One entry of the current buffer; kind is 100 + its type.
void PrBufSendData(StrArg key, int32_t kind);
void PrBufReceiveData(StrArg key, int32_t kind, int32_t count);
// Every entry of the current buffer.
void PrBufSendAll();

// ---- Transport --------------------------------------------------------------

enum class PrDirection { kSend, kReceive };

// The transport operations. type: "i" 32-bit integers, "r" single reals,
// "d" doubles, "b" bytes; count in values of that type.
struct PrTransport {
  void (*connect)(StrArg parentNode, int32_t netAddress, int32_t& handle);
  void (*transfer)(const char* type, int32_t handle, void* data, int32_t count, int32_t& done, PrDirection direction);
  void (*disconnect)(int32_t& handle);
};
// Installs a transport; null restores the built-in one that never connects.
void PrSetTransport(const PrTransport* transport);

void PrConnect(StrArg parentNode, int32_t netAddress, int32_t& handle);
void PrTransfer(const char* type, int32_t handle, void* data, int32_t count, int32_t& done, PrDirection direction);
void PrDisconnect(int32_t& handle);
// A callback that always succeeds: sets status to 0.
void CBKDumOK(const char* action, int* status);

// ---- Console (tests) --------------------------------------------------------------

// The stream command lines are read from when not connected; null restores
// standard input.
void PrTlkSetConsoleInput(std::FILE* in);

// Closes every debug stream and forgets every peer; the transport and the
// console input go back to their defaults.
void ResetProcTalkState();

}  // namespace korvel
