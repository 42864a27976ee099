// Process talk: peers and their attributes, the console fallback of the
// built-in transport, and the header protocol over an in-memory peer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "foundation/messages/hooks.h"
#include "foundation/messages/msg.h"
#include "tests/ui/ui_test_env.h"
#include "ui/databuf.h"
#include "ui/proctalk.h"
#include "ui/ui_msg.h"

namespace korvel {
namespace {

// ---- An in-memory peer -----------------------------------------------------

std::size_t ElementSize(const char* type) {
  // Only the first letter of the type counts. Anything but i, r and d is taken as single bytes, so
  // a header sent as "b" has its count in bytes.
  switch (type[0]) {
    case 'i':
    case 'r': return 4;
    case 'd': return 8;
    default: return 1;
  }
}

// One transfer in either direction, kept as raw bytes. The element count is not stored: it is the
// byte size divided by the element size, so 12 bytes of type "i" are 3 values.
struct Chunk {
  std::string type;
  std::vector<unsigned char> bytes;
};

// What the interface sent, what it will receive, and how the peer answers.
struct FakePeer {
  std::vector<Chunk> sent;
  std::deque<Chunk> inbox;
  bool autoAck = false;  // answer every header and data chunk as a receiver would
  // Size alone cannot tell a header from values, because a data chunk may happen to be
  // kPrHeaderBytes long. FakeTransfer therefore sets this flag from the header it has just seen.
  int expectData = 0;    // 1: the next chunk carries values, not a header
  // The handle FakeConnect gives out; the lists in CloseFailures expect this 7.
  int32_t connectHandle = 7;
  bool disconnectWorks = true;
  std::vector<int32_t> disconnected;
};
// The transport functions carry no context argument, so they reach the peer of the running test
// through this pointer. It is valid only between SetUp and TearDown.
FakePeer* g_peer = nullptr;

// Lays out a header: kind at byte 0, count at byte 4, key from byte 8, the rest zero. A key longer
// than kPrKeyBytes is cut, and one that fills the field has no NUL behind it.
Chunk HeaderChunk(int32_t kind, int32_t count, const std::string& key = "") {
  Chunk c{"b", std::vector<unsigned char>(kPrHeaderBytes, 0)};
  std::memcpy(c.bytes.data(), &kind, 4);
  std::memcpy(c.bytes.data() + 4, &count, 4);
  std::memcpy(c.bytes.data() + 8, key.data(), std::min<std::size_t>(key.size(), kPrKeyBytes));
  return c;
}

// Reads a header word by its byte offset: 0 for the kind, 4 for the count. The chunk must hold at
// least at + 4 bytes, as nothing is checked here.
int32_t Word(const Chunk& c, int at) {
  int32_t v = 0;
  std::memcpy(&v, c.bytes.data() + at, 4);
  return v;
}

void FakeConnect(StrArg, int32_t, int32_t& handle) { handle = g_peer->connectHandle; }

// Sending records the chunk and may queue an answer; receiving hands out one queued chunk per
// call. The two directions meet only in the inbox, so an answer queued by a send is what the next
// receive gets.
void FakeTransfer(const char* type, int32_t, void* data, int32_t count, int32_t& done, PrDirection d) {
  const std::size_t size = ElementSize(type) * static_cast<std::size_t>(count);
  if (d == PrDirection::kSend) {
    Chunk c{type,
            std::vector<unsigned char>(static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size)};
    g_peer->sent.push_back(c);
    done = count;
    if (!g_peer->autoAck) return;
    if (g_peer->expectData == 0 && size == kPrHeaderBytes) {
      const int32_t kind = Word(c, 0);
      const int32_t n = Word(c, 4);
      // Answering an acknowledgement would leave a stray header in the inbox, to be read in place
      // of the next real one.
      if (kind == 0 || kind == 1) return;  // an acknowledgement of ours
      g_peer->inbox.push_back(HeaderChunk(0, 0));
      // Kinds 101 to 106 are followed directly by their values. Kind 107 is followed by a length
      // header instead, and that one by bytes only if its count is above 0. For a count of 0 the
      // next chunk is a header again.
      const bool values = (kind > 100 && kind < 107) || (kind == kPrTextLengthKind && n > 0);
      g_peer->expectData = values ? 1 : 0;
    } else {
      // Values are acknowledged with their count, which DebugFileTracesTheExchange looks for as "0
      // with 2 values"; headers are acknowledged with count 0.
      g_peer->inbox.push_back(HeaderChunk(0, count));
      g_peer->expectData = 0;
    }
    return;
  }
  done = 0;
  // An empty inbox returns at once with done at 0, so a test without an answer fails quickly and
  // does not hang.
  if (g_peer->inbox.empty()) return;
  Chunk c = g_peer->inbox.front();
  g_peer->inbox.pop_front();
  // The chunk is already off the queue, so bytes beyond the size asked for are dropped, not kept
  // for the next call.
  const std::size_t n = std::min(size, c.bytes.size());
  std::memcpy(data, c.bytes.data(), n);
  done = static_cast<int32_t>(n / ElementSize(type));
}

// Success is shown by setting the handle to 0. With disconnectWorks off the handle stays as it
// was, which PrTlkClose must report as a failure.
void FakeDisconnect(int32_t& handle) {
  g_peer->disconnected.push_back(handle);
  if (g_peer->disconnectWorks) handle = 0;
}

constexpr PrTransport kFake{FakeConnect, FakeTransfer, FakeDisconnect};

// Gives each test a fresh FakePeer and fresh process-talk state. The fake transport is not
// installed by SetUp: a test that does not call Connect works with the built-in one.
class ProcTalkTest : public testing::RecordingUiTest {
 protected:
  void SetUp() override {
    RecordingUiTest::SetUp();
    ResetProcTalkState();
    g_peer = &peer;
  }
  void TearDown() override {
    ResetProcTalkState();
    RecordingUiTest::TearDown();
    // Cleared last, so a transport function called during the resets above would still find its
    // peer.
    g_peer = nullptr;
  }
  // Opens "Parent" over the fake transport and leaves it selected. A failed ASSERT here returns
  // from this helper only; the calling test goes on.
  void Connect() {
    PrSetTransport(&kFake);
    PrTlkSelect("Parent");
    PrTlkSetInt("NET-ADDRESS", 4711);
    PrTlkOpen();
    ASSERT_EQ(PrTlkConnected(), 1);
  }
  FakePeer peer;
};

std::string TempPath(const char* name) { return testing::BuildPath(name); }

// ---- Peers and attributes ------------------------------------------------------

TEST_F(ProcTalkTest, SelectFindsPeerIgnoringCaseAndSelectsItsBuffer) {
  // The blanks around the name are dropped and the first spelling is kept, so the later "PARENT"
  // finds this peer and adds no second one.
  PrTlkSelect("  Parent ");
  BfPutInt("n", 3);
  PrTlkSelect("Other");
  PrTlkSelect("PARENT");
  ASSERT_NE(PrTlkCurrent(), nullptr);
  EXPECT_EQ(PrTlkCurrent()->name, "Parent");
  EXPECT_EQ(PrTlkFind("other")->name, "Other");
  EXPECT_EQ(BfCurrentBuffer()->name, "Parent");
  // The value was put before "Other" was selected. Finding it again shows that selecting a peer
  // brings back that peer's own buffer.
  EXPECT_EQ(BfGetInt("n"), 3);
  EXPECT_EQ(PrTlkConnected(), 0);
}

// "MODEL" alone also abbreviates the model-n and model-s attributes, yet must set the prefix: the
// order in which attributes are tried decides. The member pointer in each row names the field that
// has to change.
TEST_F(ProcTalkTest, TextAttributesMatchAbbreviationsInOrder) {
  PrTlkSelect("Parent");
  struct Case {
    const char* attribute;
    const char* value;
    std::optional<std::string> PrTlkProcess::*field;
  } cases[] = {
      {"model-n", " Hull ", &PrTlkProcess::modelName}, {"MODEL", "T1", &PrTlkProcess::modelPrefix},
      {"model-s", "open", &PrTlkProcess::modelStatus}, {"par", "host1", &PrTlkProcess::parentNode},
      {"node", "host2", &PrTlkProcess::node},          {"u", "ann", &PrTlkProcess::user},
      {"pass", "pw", &PrTlkProcess::password},         {"COMMAND", "cmds.txt", &PrTlkProcess::commandInputFile},
  };
  for (const auto& c : cases) {
    PrTlkSetText(c.attribute, c.value);
    EXPECT_EQ(MsgStatusCode(), 0) << c.attribute;
    EXPECT_EQ(PrTlkCurrent()->*c.field, StrTrim(c.value)) << c.attribute;
  }
  // A value of blanks only trims to nothing and takes the field back to having no value.
  PrTlkSetText("model-n", "   ");
  EXPECT_FALSE(PrTlkCurrent()->modelName.has_value());
}

// The program shares the list with the arguments and holds its first place, even when an argument
// was added earlier. A second PROGRAM replaces that first entry: "solver" gives way to "other" and
// is not pushed back.
TEST_F(ProcTalkTest, ProgramLeadsTheArgumentList) {
  PrTlkSelect("Parent");
  PrTlkSetText("ARG-ADD", "-a");
  PrTlkSetText("PROGRAM", "solver");
  PrTlkSetText("ARG-ADD", "-b");
  PrTlkSetText("ARG-ADD", "-a");  // already there
  EXPECT_EQ(PrTlkCurrent()->arguments, (StrList{"solver", "-a", "-b"}));
  PrTlkSetText("PROGRAM", "other");
  EXPECT_EQ(PrTlkCurrent()->arguments, (StrList{"other", "-a", "-b"}));
  PrTlkSetText("ARG-DELETE", "-a");
  // Deleting an argument that is not in the list changes nothing.
  PrTlkSetText("ARG-DELETE", "-z");
  EXPECT_EQ(PrTlkCurrent()->arguments, (StrList{"other", "-b"}));
  EXPECT_EQ(PrTlkCurrent()->program, "other");
}

// A valid attribute without a selected peer gives -4, an unknown or null one with a peer gives
// -11. The integer setter words its -4 message as "get", and the row expects just that.
TEST_F(ProcTalkTest, AttributeErrors) {
  struct Case {
    bool select;
    bool text;
    const char* attribute;
    int code;
    const char* message;
  } cases[] = {
      {false, true, "USER", -4, "Cannot set text attribute: USER, no process is selected"},
      {true, true, nullptr, -11, "Illegal attribute type: NULL"},
      {true, true, "colour", -11, "There is no text attribute named: colour"},
      {false, false, "NET", -4, "Cannot get integer attribute: NET, no process is selected"},
      {true, false, "USER", -11, "There is no integer attribute named: USER"},
  };
  for (const auto& c : cases) {
    // State, status and shown texts are all cleared for each row; otherwise the message of an
    // earlier row could satisfy the search.
    ResetProcTalkState();
    uimsg::StatusClear();
    uimsg::Discard();
    testing::Shown().clear();
    if (c.select) PrTlkSelect("Parent");
    if (c.text) PrTlkSetText(c.attribute, "x");
    else PrTlkSetInt(c.attribute, 1);
    EXPECT_EQ(MsgStatusCode(), c.code) << c.message;
    EXPECT_EQ(MsgStatusSeverity(), 2);
    uimsg::StatusUse(9);
    EXPECT_NE(AllShown().find(c.message), std::string::npos) << AllShown();
  }
}

TEST_F(ProcTalkTest, IntegerAttributes) {
  PrTlkSelect("Parent");
  PrTlkSetInt("net", 12);
  PrTlkSetInt("ATT", 3);
  PrTlkSetInt("process-i", 4);
  PrTlkSetInt("call", 5);
  const PrTlkProcess* p = PrTlkCurrent();
  EXPECT_EQ(p->netAddress, 12);
  EXPECT_EQ(p->attentionIdent, 3);
  EXPECT_EQ(p->processIdent, 4);
  EXPECT_EQ(p->callIdent, 5);
  // PrTlkOpen was not called: the attributes set above are enough to count as connected. A network
  // address followed by a failed open is not, as BuiltInTransportNeverConnects shows.
  EXPECT_EQ(PrTlkConnected(), 1);
}

// Walks one peer through the outcomes of a delete: -1 for an unknown name, which leaves the
// selection alone, -2 while the peer is open, and success once it is closed.
TEST_F(ProcTalkTest, DeleteMissingOpenAndClosedPeers) {
  PrTlkSelect("Parent");
  PrTlkDelete("Nobody");
  EXPECT_EQ(MsgStatusCode(), -1);
  EXPECT_EQ(PrTlkCurrent()->name, "Parent");
  uimsg::StatusClear();
  uimsg::Discard();

  Connect();
  PrTlkDelete("parent");
  EXPECT_EQ(MsgStatusCode(), -2);
  EXPECT_NE(PrTlkFind("Parent"), nullptr);
  uimsg::StatusClear();
  uimsg::Discard();

  PrTlkClose();
  EXPECT_EQ(MsgStatusCode(), 0);
  EXPECT_EQ(PrTlkCurrent()->open, 0);
  BfPutInt("kept", 1);
  PrTlkDelete("Parent");
  EXPECT_EQ(MsgStatusCode(), 0);
  EXPECT_EQ(PrTlkFind("Parent"), nullptr);
  EXPECT_EQ(PrTlkCurrent(), nullptr);
  // The buffer outlives its peer, here with the value "kept" in it.
  ASSERT_NE(BfFindBuffer("Parent"), nullptr);
}

// The codes tell the cases apart: -4 with no peer selected, -3 for a peer that is not open, -8
// when the disconnect did not work.
TEST_F(ProcTalkTest, CloseFailures) {
  PrTlkClose();
  EXPECT_EQ(MsgStatusCode(), -4);
  uimsg::StatusClear();
  PrTlkSelect("Parent");
  PrTlkClose();
  EXPECT_EQ(MsgStatusCode(), -3);
  uimsg::StatusClear();
  uimsg::Discard();
  Connect();
  PrTlkSetInt("ATTENTION", 9);
  peer.disconnectWorks = false;
  PrTlkClose();
  EXPECT_EQ(MsgStatusCode(), -8);
  EXPECT_EQ(PrTlkCurrent()->open, 1);
  // After handle 7 fails, the attention handle 9 is not tried and the peer stays open. The second
  // close starts again from 7 and then reaches 9, giving 7, 7, 9.
  EXPECT_EQ(peer.disconnected, (std::vector<int32_t>{7}));
  uimsg::StatusClear();
  uimsg::Discard();
  peer.disconnectWorks = true;
  PrTlkClose();
  EXPECT_EQ(PrTlkCurrent()->open, 0);
  EXPECT_EQ(peer.disconnected, (std::vector<int32_t>{7, 7, 9}));
}

// ---- The built-in transport: console in, buffer dump out -------------------------

TEST_F(ProcTalkTest, BuiltInTransportNeverConnects) {
  PrTlkSelect("Parent");
  PrTlkSetInt("NET-ADDRESS", 4711);
  PrTlkOpen();
  EXPECT_EQ(PrTlkConnected(), 0);
  EXPECT_EQ(PrTlkCurrent()->open, 0);
  // Preset to 5 so that the 0 below must have been written by the call.
  int status = 5;
  CBKDumOK("anything", &status);
  EXPECT_EQ(status, 0);
}

TEST_F(ProcTalkTest, SendEventWithoutConnectionDumpsTheBuffer) {
  PrTlkSelect("Parent");
  BfPutInt("Count", 3);
  BfPutTxt("Name", "plate");

  ::testing::internal::CaptureStdout();
  // With 0 as the second argument nothing is dumped; with 1 the buffer goes to standard output.
  // Both return 0, as no event was sent.
  EXPECT_EQ(PrTlkSendEvent(5, 0), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");

  ::testing::internal::CaptureStdout();
  EXPECT_EQ(PrTlkSendEvent(5, 1), 0);
  const std::string dumped = ::testing::internal::GetCapturedStdout();
  ::testing::internal::CaptureStdout();
  // The expected text comes from a direct dump, so the test does not fix the dump's format. The
  // search for "plate" rules out two empty dumps being equal.
  BfBufDump(nullptr, 0);
  EXPECT_EQ(dumped, ::testing::internal::GetCapturedStdout());
  EXPECT_NE(dumped.find("plate"), std::string::npos);
  EXPECT_EQ(MsgStatusCode(), 0);
}

// The return value is 0 as for an unconnected peer; only the status -9 marks this case as an
// error.
TEST_F(ProcTalkTest, SendEventWithoutPeerFails) {
  EXPECT_EQ(PrTlkSendEvent(5, 1), 0);
  EXPECT_EQ(MsgStatusCode(), -9);
}

TEST_F(ProcTalkTest, ReceiveCommandReadsConsoleLinesWithTheirBreak) {
  const std::string path = TempPath("proctalk_console.txt");
  {
    // Binary mode keeps the line break a bare newline on each platform, as the comparison below
    // expects.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fputs("OPEN model\nlast", f);
    std::fclose(f);
  }
  std::FILE* in = std::fopen(path.c_str(), "rb");
  ASSERT_NE(in, nullptr);
  PrTlkSetConsoleInput(in);
  PrTlkSelect("Parent");
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(PrTlkReceiveCommand("KORVEL> "), "OPEN model\n");
  EXPECT_EQ(PrTlkReceiveCommand("KORVEL> "), "last");
  // At the end of the file the result is an empty text, not a missing one, and the prompt is still
  // printed. Over a connection a missing command gives nullopt instead.
  EXPECT_EQ(PrTlkReceiveCommand("KORVEL> "), "");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "KORVEL> KORVEL> KORVEL> ");
  // Taken back before the file is closed, so no closed file stays behind as console input.
  PrTlkSetConsoleInput(nullptr);
  std::fclose(in);
}

// ---- The protocol over a connected peer ------------------------------------------------

void FillEveryType() {
  // The integer comes first because EveryTypeSurvivesASendAndReceive checks that the first header
  // sent is kind 101 with key "i".
  BfPutInt("i", -5);
  const int32_t iv[] = {1, 2, 3};
  BfPutIvc("iv", iv);
  BfPutRea("r", 1.5);
  const float rv[] = {0.25f, -2.0f};
  BfPutRvc("rv", rv);
  BfPutDbl("d", 1.0 / 3.0);
  const double dv[] = {1e300, -0.5};
  BfPutDvc("dv", dv);
  BfPutTxt("t", "with blanks ");
  const std::string tv[] = {"a", "", "a text of exactly forty characters long!"};
  BfPutTvc("tv", tv);
}

TEST_F(ProcTalkTest, EveryTypeSurvivesASendAndReceive) {
  Connect();
  // Sending waits for an answer to each chunk, so without this the first header would already
  // fail, as in MissingAcknowledgementIsATransferError.
  peer.autoAck = true;
  FillEveryType();
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(PrTlkSendEvent(42, 1), 1);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");  // nothing dumped when connected
  EXPECT_EQ(MsgStatusCode(), 0);
  EXPECT_TRUE(peer.inbox.empty());  // every acknowledgement was awaited

  // The first header announces the integer; the last is the event.
  ASSERT_GE(peer.sent.size(), 2u);
  EXPECT_EQ(Word(peer.sent.front(), 0), 101);
  EXPECT_EQ(Word(peer.sent.front(), 4), 1);
  EXPECT_STREQ(reinterpret_cast<const char*>(peer.sent.front().bytes.data() + 8), "i");
  EXPECT_EQ(Word(peer.sent.back(), 0), 42);
  EXPECT_EQ(Word(peer.sent.back(), 4), 0);

  ::testing::internal::CaptureStdout();
  BfBufDump(nullptr, 0);
  const std::string before = ::testing::internal::GetCapturedStdout();

  // Play the same stream back into an empty buffer.
  std::vector<Chunk> stream = peer.sent;
  // Emptied so that what it holds after the receive is only the interface's acknowledgements,
  // which the last loop checks one by one.
  peer.sent.clear();
  peer.autoAck = false;
  peer.inbox.assign(stream.begin(), stream.end());
  BfEmptyBuffer();
  EXPECT_EQ(PrTlkReceiveEvent(42), 42);
  EXPECT_EQ(MsgStatusCode(), 0);
  EXPECT_TRUE(peer.inbox.empty());
  ::testing::internal::CaptureStdout();
  BfBufDump(nullptr, 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), before);
  for (const Chunk& ack : peer.sent) {
    ASSERT_EQ(ack.bytes.size(), static_cast<std::size_t>(kPrHeaderBytes));
    EXPECT_EQ(Word(ack, 0), 0);
  }
}

TEST_F(ProcTalkTest, ReceiveEventWaitsForTheAwaitedOne) {
  Connect();
  // Waiting for 8 reads past 7 and drops it, so the next call for any event gets 9. The third call
  // finds the inbox empty and returns kPrEventAny with status -10.
  peer.inbox = {HeaderChunk(7, 0), HeaderChunk(8, 0), HeaderChunk(9, 0)};
  EXPECT_EQ(PrTlkReceiveEvent(8), 8);
  EXPECT_EQ(PrTlkReceiveEvent(kPrEventAny), 9);
  EXPECT_EQ(PrTlkReceiveEvent(kPrEventAny), kPrEventAny);  // nothing left
  EXPECT_EQ(MsgStatusCode(), -10);
  // A short header is refused with status 1.
  ASSERT_FALSE(peer.sent.empty());
  EXPECT_EQ(Word(peer.sent.back(), 0), 1);
}

TEST_F(ProcTalkTest, PeerInputIsBounded) {
  Connect();
  // A key filling all 32 bytes, and a text without its NUL.
  Chunk header = HeaderChunk(107, 1);
  // The key field has no room left for a NUL, so the stored key is expected to be cut to
  // kPrKeyBytes - 1 letters.
  std::memset(header.bytes.data() + 8, 'K', kPrKeyBytes);
  Chunk text = {"b", {'a', 'b', 'c'}};
  peer.inbox = {header, HeaderChunk(kPrTextLengthKind, 3), text, HeaderChunk(201, 0)};
  EXPECT_EQ(PrTlkReceiveEvent(201), 201);
  EXPECT_EQ(BfGetTxt(std::string(kPrKeyBytes - 1, 'K')), "abc");
}

TEST_F(ProcTalkTest, ReceiveCommandOverTheConnection) {
  Connect();
  Chunk text = {"b", {'E', 'X', 'I', 'T', '\0'}};
  // A text comes as four chunks: its key, its length, its bytes and then the event. The length 5
  // counts the NUL, which must not show up in "EXIT".
  peer.inbox = {HeaderChunk(107, 1, "Commandtext"), HeaderChunk(kPrTextLengthKind, 5), text, HeaderChunk(201, 0)};
  EXPECT_EQ(PrTlkReceiveCommand("ignored"), "EXIT");

  peer.inbox = {HeaderChunk(201, 0)};
  // Without this the "Commandtext" received above could still be in the buffer and hide that this
  // event brought no text.
  BfEmptyBuffer();
  EXPECT_EQ(PrTlkReceiveCommand("ignored"), std::nullopt);
  EXPECT_EQ(MsgStatusCode(), -10);
}

TEST_F(ProcTalkTest, MissingAcknowledgementIsATransferError) {
  Connect();
  BfPutInt("n", 1);
  EXPECT_EQ(PrTlkSendEvent(3, 1), 0);
  EXPECT_EQ(MsgStatusCode(), -9);
  uimsg::StatusUse(9);
  EXPECT_NE(AllShown().find("Failed to send INT data with key: n to Parent"), std::string::npos) << AllShown();
  // Sending stops at the first missing answer, so neither the value nor event 3 follows.
  ASSERT_EQ(peer.sent.size(), 1u);  // the header only; the event never went
}

TEST_F(ProcTalkTest, DebugFileTracesTheExchange) {
  const std::string path = TempPath("proctalk_trace.dbg");
  Connect();
  peer.autoAck = true;
  PrTlkSetText("DEBUG-FILE", path);
  BfPutIvc("v", std::vector<int32_t>{4, 5});
  BfPutTxt("t", std::optional<std::string>("abc"));
  EXPECT_EQ(PrTlkSendEvent(11, 1), 1);
  // Must come before the file is read, so that the whole trace has been written out.
  PrTlkSetText("DEBUG-FILE", "");  // closes the trace
  std::string trace = testing::ReadFile(path);
  std::erase(trace, '\r');  // a text file on Windows
  // Each line is searched for on its own; their order is not checked. "abc" appears with 4 values
  // because its NUL is sent too.
  for (const char* expected :
       {"PrTlkSendEvent start\n", "PrBufSendData start\n", "Sending:       102 with        2 values and key \"v\"\n",
        "Sending:         2 values of type i\n", "Received:        0 with        2 values and key \"\"\n",
        "PrBufSendData exit\n",
        // a text travels as its bytes with the NUL
        "Sending:       109 with        4 values and key \"t\"\n", "Sending:         4 values of type b\n",
        "PrTlkSendEvent continued\n", "Sending:        11 with        0 values and key \"\"\n",
        "PrTlkSendEvent exit\n"}) {
    EXPECT_NE(trace.find(expected), std::string::npos) << expected << "\n--\n" << trace;
  }
}

}  // namespace
}  // namespace korvel
