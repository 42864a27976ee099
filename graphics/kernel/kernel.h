// The graphics kernel's module state and its internal routines.
//
// One state record serves the whole process. The public routines (vrax.h),
// the drivers and the tests reach it through Kernel(); the drivers read and
// write the parts named for them: the inquiry word with its 16 parameter and
// answer words, the command-word buffer, the real answer words, the execute
// status word, the device option lists and the character code table.
//
// Word layouts:
//   params[1..16]   inquiry parameter and answer words (params[0] unused)
//   words[0]        command word of the pending run; words[1..] its argument
//                   words; wordCount counts word 0 with them. The device-data
//                   inquiry answers integer k in words[k].
//   reals[1..40]    real answer words (reals[0] unused)
// Reals travel in command words as their 32-bit patterns (PutReal/GetReal).
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/state/module_state.h"

namespace korvel {

inline constexpr int32_t kGraphicsVersion = 9408;
inline constexpr int kDeviceSlots = 62;
inline constexpr int kOpenDevices = 4;
inline constexpr int kCommandWords = 128;  // word 0 and up to 127 argument words

// Entry requirements of G1ENTR.
inline constexpr int kNoRequirement = -1;
inline constexpr int kNeedSegment = 0;
inline constexpr int kNeedDevice = 1;
inline constexpr int kNeedDeviceNoSegment = 2;
inline constexpr int kNoSegment = 3;

// Driver function codes.
inline constexpr int kDriverOpen = 1;
inline constexpr int kDriverExecute = 2;
inline constexpr int kDriverTerminate = 3;
inline constexpr int kDriverInquiry = 4;

// Error record, in the order the report writes it from.
struct GraphicsErrorRecord {
  int32_t message = 0;
  int32_t routine = 0;
  int32_t argument = 0;
  int32_t severity = 0;
  int32_t call = 0;
  int32_t value = 0;
  int32_t version = kGraphicsVersion;
};

// Record of one open device, filled from the driver's answers at opening.
struct GraphicsDeviceRecord {
  int32_t storageType = 0;  // 0 not stored, 1 driver stores, 4 hit device stores
  int32_t features = 0;     // 2 stroke text, 32 selective erase, 256 measures text
  int32_t capability = 0;   // 1 colour; 2 to 32 what the device fills itself
  int32_t countA = 0;       // highest pattern index the device takes
  int32_t countB = 0;       // highest hatch index the device takes
};

struct KernelState {
  static constexpr bool kUsedAtExit = true;  // never destroyed: used at exit
  // ---- entry and errors ----
  bool initialised = false;
  bool inputInitialised = false;
  int32_t routine = 0;        // number of the running routine
  int32_t callCount = 0;      // incremented by every entry check
  GraphicsErrorRecord error;  // argument number under test lives in error.argument

  // ---- devices ----
  std::array<int32_t, kDeviceSlots + 1> deviceTable{};  // [slot] = number mod 100; [0] the count
  std::array<int32_t, kOpenDevices + 1> openSlot{};     // [entry] = slot or 0
  int32_t currentIndex = 0;                             // 1 to 4, 0 for none
  int32_t currentSlot = 0;                              // slot handed to the dispatcher
  int32_t currentNumber = -1;                           // number mod 100, -1 for none
  std::array<GraphicsDeviceRecord, kOpenDevices + 1> device{};
  std::array<int32_t, kOpenDevices + 1> deviceWindow{};
  std::array<std::array<int32_t, 9>, kOpenDevices + 1> intensity{};  // [entry][1..8]
  std::array<int32_t, 21> optionInt{};                               // [1..20]
  std::array<float, 21> optionReal{};                                // [1..20]
  std::array<std::string, 11> optionText{};                          // [1..10], at most 40 characters

  // ---- driver interface ----
  int32_t inquiry = 0;                         // parameter count * 256 + inquiry code
  std::array<int32_t, 17> params{};            // [1..16]
  int32_t wordCount = 0;                       // words in the pending run, word 0 included
  std::array<int32_t, kCommandWords> words{};  // [0] command word, [1..] argument words
  std::array<float, 41> reals{};               // [1..40]
  int32_t executeStatus = 0;

  // ---- picture ----
  int32_t segment = 0;         // open picture segment, 0 for none
  int32_t segmentReport = -1;  // -1 none open, 0 open, 1 reported once
  int32_t storageKind = 0;     // 0 none, 1 picture buffer
  int32_t bufferHead = 0;      // handle of the buffer registered last
  int32_t bufferCurrent = 0;
  int32_t bufferKind = 0;
  int32_t retain = 0;
  int32_t openRecord = 0;
  int32_t nameDepth = 0;
  std::array<int32_t, 4> segmentInt{0, 0, 0, 1};
  float segmentReal = 0.5f;
  bool pickOnly = false;       // output to the pick device only
  bool pickAndDriver = false;  // to the pick device and the driver
  bool pickAlsoDevice = true;  // pick-time output also goes to the device
  bool pickReplay = false;     // the pick routines are replaying

  // ---- transformations ----
  std::array<float, 16> matrix{};
  bool matrixActive = false;
  int32_t modellingMode = 0;
  int32_t stackLevel = 0;
  std::array<std::array<float, 16>, 11> stackMatrix{};  // [1..10]
  std::array<bool, 11> stackActive{};
  int32_t stackModes = 0;
  std::array<float, 16> inverse{};
  bool inverseComputed = false;
  int32_t windowDim = 0;
  std::array<float, 3> winMin{}, winMax{}, winWidth{}, winCentre{};
  int32_t viewportDim = 0;
  std::array<float, 3> vpWidth{}, vpCentre{};
  float tolerance = 1e-6f;
  bool clipping = false;

  // ---- current point ----
  std::array<float, 3> userPoint{};
  std::array<float, 4> point{};  // homogeneous
  std::array<float, 4> previous{};
  std::array<float, 4> clipA{}, clipB{};
  std::array<float, 4> work{};  // the point being output (w 1 absolute, 0 relative)
  int32_t lineKind = 0;         // 0 pen move, 1 to 255 line type
  int32_t primitiveKind = 0;    // 0 absolute, 1 relative, 2 and 3 text positions
  int32_t clipResult = 0;
  bool pendingMove = true;
  int32_t lineTypeSent = 1;

  // ---- output attributes ----
  int32_t colourIndex = 1;
  int32_t lineWidth = 0;  // tenths
  float markerSize = 0.0f;
  bool markerSizeSet = false;
  int32_t lineType = 1;
  std::array<int32_t, 2> circleData{1, 0};

  // ---- text ----
  int32_t escape = 42;
  float charWidth = 0.0125f, charHeight = 0.025f;
  bool charSizeSet = false;
  float boxWidth = 0.7f, boxHeight = 0.5f;
  float charSin = 0.0f, charCos = 1.0f, charAngle = 0.0f, slant = 0.0f;
  int32_t softwareChars = 1;
  float justH = 0.0f, justV = 0.0f;
  bool justChanged = false;
  int32_t precision = 2;
  int32_t language = 2;
  int32_t font = 0, strokeFont = 0;
  bool fontChanged = false;
  int32_t proportional = 1;
  bool boxChanged = false;

  std::array<int32_t, 128> charCodes{};
};

// The kernel's state (created on first use, uninitialised until the first
// entry check). Inline: every primitive point asks for it many times.
inline KernelState& Kernel() { return ModuleState<KernelState, Lifetime::Program, ResetLayer::Interface>::Get(); }

// Clears the kernel to its state before the first call of any routine, with
// the default drivers in every slot (registered with the reset registry).
void ResetGraphicsKernelState();

inline int32_t PutReal(float value) { return std::bit_cast<int32_t>(value); }
inline float GetReal(int32_t word) { return std::bit_cast<float>(word); }

// ---- entry check and initialisation ----

// Entry check of every public routine: initialises the kernel on the first
// call, records the running routine and counts the call, then tests the
// requirement (kNoRequirement .. kNoSegment). True: go on; false: return at
// once. A missing device is fatal (code 43); an open segment met by a routine
// that forbids one is ended with a warning (code 72). Inline: every
// primitive point passes here; the requirements other than none and an open
// segment that is there are tested out of line (GraphicsEntryRequirement).
inline bool G1ENTR(int32_t routine, int32_t requirement);
// Sets every default of the kernel state.
void G1INIT();
// The test of REQUIREMENT (kNeedSegment .. kNoSegment) of G1ENTR, with its
// reports.
bool GraphicsEntryRequirement(int32_t requirement);

inline bool G1ENTR(int32_t routine, int32_t requirement) {
  KernelState& k = Kernel();
  if (!k.initialised) [[unlikely]] {
    k.initialised = true;
    G1INIT();
  }
  k.routine = routine;
  ++k.callCount;
  k.error.routine = routine;
  k.error.call = k.callCount;
  k.error.argument = 0;
  k.error.message = 0;
  if (requirement < 0) return true;
  if (requirement == kNeedSegment && k.segment != 0) return true;
  return GraphicsEntryRequirement(requirement);
}
// Returns VALUE when LOW <= VALUE <= HIGH, else reports code 113 (fatal) with
// the value and the argument number the caller stored in error.argument.
inline int32_t G2ICHK(int32_t value, int32_t low, int32_t high);
// Stores the number of the argument under test for the error reports.
inline void G1ARGN(int32_t argument) { Kernel().error.argument = argument; }

// ---- errors (graphics error code = 10 * message + severity) ----

// Reports CODE with VALUE. Returns for severities 0 to 2 and for the resource
// conditions 13, 53 and 533, which leave the picture unstored; every other
// severity 3 or 4 winds up the devices, runs the program's wind-up and ends
// the process with exit code 1.
void G1ERR(int32_t code, int32_t value);

inline int32_t G2ICHK(int32_t value, int32_t low, int32_t high) {
  if (value < low || value > high) [[unlikely]]
    G1ERR(113, value);
  return value;
}
// Writes the report of CODE and VALUE as G1ERR does, whatever the severity,
// and goes on.
void GraphicsReportOnly(int32_t code, int32_t value);
// Writes the seven-line report of a record (G1ERRO is the entry of the
// presentation routines).
void G1ERRO(const GraphicsErrorRecord& record);
void G1ERRD(const GraphicsErrorRecord& record);
// One report line: a blank, the label (at most 48 characters), a blank and
// the value as an integer in a field of 10.
void G1WRTV(std::string_view label, int32_t value);
// Closes every open device (clear 255, then flush and terminate) and leaves
// the kernel uninitialised.
void G1WNDP();

// The program's wind-up run before a fatal graphics error ends the process.
// The default runs the foundation's wind-up (WINDUP), which reaches the
// routine the session installed, so an open model file is saved.
using GraphicsExitHook = void (*)();
void SetGraphicsExitHook(GraphicsExitHook hook);  // nullptr: the default

// The message catalogue: 127 lines of 63 characters (number in columns 1 to
// 3 on a message's first line, "+" in column 4 when a line follows, text in
// columns 5 to 63).
inline constexpr int kCatalogueLines = 127;
std::string_view GraphicsCatalogueLine(int line);  // 1-based
// The lines of message MESSAGE (empty when the catalogue has none).
std::string GraphicsMessageText(int32_t message);

// The routine-number table: 380 entries in ascending order.
inline constexpr int kRoutineEntries = 380;
struct GraphicsRoutineEntry {
  int16_t number;
  const char* name;  // 6 characters, right-aligned
};
const GraphicsRoutineEntry& GraphicsRoutine(int index);  // 0-based
// The 6-character name of routine NUMBER, empty when it is not in the table.
std::string_view GraphicsRoutineName(int32_t number);

// ---- devices and drivers ----

// A driver entry: one function code by reference; answers through the state.
using GraphicsDriver = void (*)(int32_t& code);

// Fills the device-number table.
void G1DEVT();
// Calls the driver of the current slot with CODE.
void G1DRIV(int32_t code);
// Sends inquiry CODE with COUNT parameter words to the current driver.
void G1INQ(int32_t count, int32_t code);
// Makes the open device NUMBER current (-1: none).
void G1SELD(int32_t number);
// Emits the clear command with MODE and tells picture storage.
void G1CLRS(int32_t mode);
// Copies at most 20 integer, 20 real and 10 text options into a driver's
// arrays (1-based: element 0 of each array is the first option).
void G1GOPT(int32_t* ints, int32_t ni, float* reals, int32_t nr, int32_t* lengths, std::string* texts, int32_t nt);

// The slot (1 to 62) whose table entry is NUMBER mod 100; 0 when none.
int32_t GraphicsSlotOf(int32_t number);
// The four-character id of a slot's driver ("MEMA", "NONE" for slot 2 ...).
std::string_view GraphicsDriverId(int32_t slot);
// Puts DRIVER in SLOT (nullptr: the slot's default). Later driver libraries
// install themselves here; tests install the recording driver. The driver in
// slot 1 also serves every slot outside 1 to 62.
void G1SETD(int32_t slot, GraphicsDriver driver);
// The driver installed in SLOT with G1SETD; nullptr when the slot has its
// default.
GraphicsDriver G1GETD(int32_t slot);

// The defaults the kernel carries itself until a driver library installs
// the full drivers: a minimal memory array (slot 1) and the common refusal
// of a slot whose driver is not loaded.
void G1MEMA(int32_t& code);
void G1NONE(std::string_view id, int32_t& code);
void G1DMY1();
void G1DMY5(int32_t tail, int32_t& key, int32_t& record, int32_t& first, int32_t& found);

// ---- transformations (matrices row by row; points are row vectors) ----

using GraphicsMatrix = std::array<float, 16>;
// Sets the window (N 2 or 3 axes from A: min, max per axis).
void G1WIND(int32_t n, const float* a);
// Sets the viewport likewise.
void G1VPRT(int32_t n, const float* a);
// Enters the work matrix W into the current matrix by the modelling mode.
void G1CONC(const GraphicsMatrix& w);
// The current homogeneous point times the current matrix (zero components
// skip their rows).
void G1TPNT();
// P times M into P (4 components, zero components skipped).
void G2VMAT(std::array<float, 4>& p, const GraphicsMatrix& m);
// G2VMAT inline, where every point of a picture passes.
[[gnu::always_inline]] inline void TimesMatrix(std::array<float, 4>& p, const GraphicsMatrix& m) {
  // Row by row, the four sums side by side (each in the order of the rows);
  // a zero coordinate adds nothing. Written out row by row and inline:
  // every point of a picture passes here.
  float r0 = 0.0f, r1 = 0.0f, r2 = 0.0f, r3 = 0.0f;
  const auto row = [&](float v, const float* w) {
    if (v == 0.0f) return;
    r0 += v * w[0];
    r1 += v * w[1];
    r2 += v * w[2];
    r3 += v * w[3];
  };
  const float* const w = m.data();
  row(p[0], w);
  row(p[1], w + 4);
  row(p[2], w + 8);
  row(p[3], w + 12);
  p = {r0, r1, r2, r3};
}
// (X, Y, Z, 1) times M, as TimesMatrix makes it. Every row is added first:
// a zero coordinate times a finite row adds only zeros, which leave a sum
// that starts at +0 unchanged; only an entry that is infinite or NaN met by
// a zero coordinate makes a NaN the skipped row would not, so a product
// with a NaN in it is made again the way of TimesMatrix.
[[gnu::always_inline]] inline std::array<float, 4> AbsolutePointTimes(float x, float y, float z,
                                                                      const GraphicsMatrix& m) {
  std::array<float, 4> r;
  for (std::size_t c = 0; c < 4; ++c) r[c] = 0.0f + x * m[c] + y * m[4 + c] + z * m[8 + c] + m[12 + c];
  const float any = r[0] + r[1] + r[2] + r[3];
  if (any != any) [[unlikely]] {
    r = {x, y, z, 1.0f};
    TimesMatrix(r, m);
  }
  return r;
}
// Inverts M in place; STATUS 0, or -1 for a singular matrix.
void G2MINV(GraphicsMatrix& m, int32_t& status);
void G2IDMT(GraphicsMatrix& m);
// D := B times A, so that p times D is p times B, then times A.
void G2MMUL(const GraphicsMatrix& a, const GraphicsMatrix& b, GraphicsMatrix& d);
// Outcode of a window point against the clip box: 1 x < xmin, 2 x > xmax,
// 4 y < ymin, 8 y > ymax, 16 z < zmin, 32 z > zmax (z bits only for a window
// that is not 2-D); a point on the box is inside.
int32_t G2OUTC(const float* point);
// The outcode of G2OUTC against the box of K; inline where the clipping
// asks for it, point by point.
[[gnu::always_inline]] inline int32_t WindowOutCode(const KernelState& k, const float* p) {
  // Per axis 1 below, 2 above (above wins when the box is empty on that
  // axis); a coordinate that is not a number is inside.
  const auto axis = [&](std::size_t a) { return p[a] > k.winMax[a] ? 2 : (p[a] < k.winMin[a] ? 1 : 0); };
  const int32_t code = axis(0) | (axis(1) << 2);
  return k.windowDim == 2 ? code : code | (axis(2) << 4);
}
// Clips the segment clipA -> clipB (window coordinates; the homogeneous end
// points HA, HB decide what lies behind the eye): 0 unchanged, 1 start
// moved, 2 end moved, 3 both, 4 invisible.
int32_t G1CLIP(std::array<float, 4>& ha, std::array<float, 4>& hb);

// ---- lines ----

// Outputs the work point with the line kind and primitive kind of the state.
void G1LOUT();
// Outcode of user point P reached as a displacement from the current point.
int32_t G2RELC(const float* p);

// ---- command words ----

// Word 0 = class + 16 x sub-code + 256 x value (unsigned arithmetic).
int32_t CommandWord(int32_t kind, int32_t sub, int32_t value);
void G1CMDA(int32_t kind, int32_t sub, const int32_t* args, int32_t n);
void G1CMD1(int32_t kind, int32_t sub);
void G1CMDV(int32_t kind, int32_t sub, int32_t value);
// The position run of SUB (class 5) with the first three coordinates of P,
// as G1CMDA(5, SUB, their words, 3) makes it.
void G1CMDP(int32_t sub, const float* p);
// Executes the run in the buffer on the current device.
void G1EXEC();
// Ends the open picture segment.
void G1ENDP();

// ---- picture storage and the pick device ----

// Hands a storage operation to the picture-buffer routines (1 begin a
// record, 2 end it, 3 delete a segment, 4 delete every segment of a device).
// ARG1 is the segment identifier (codes 1 and 3) or the device index (4).
void G1STOR(int32_t code, int32_t arg1, int32_t arg2);
// The pick (hit) device that receives runs while its switches are on; the
// kernel's own hit device unless a test puts another in its place
// (nullptr: the hit device).
void G1SETP(GraphicsDriver pickDevice);

// Output routing of the command runs (G1EXEC).
struct GraphicsRouting {
  bool pickOnly = false;
  bool pickAndDriver = false;
  bool pickAlsoDevice = true;
};
GraphicsRouting GraphicsRoutingNow();
void GraphicsRestoreRouting(const GraphicsRouting& routing);
// Sends the runs to the hit device alone (a retained segment being recorded
// on a device of storage type 4), and back to the driver alone.
void G1RHIT();
void G1RDRV();

// ---- the hit device ----

// The hit device's entry: 2 execute the pending run (record it, or act on a
// delete or a segment attribute), 4 the storing inquiries 66, 68 and 69.
void G1HITD(int32_t code);
void HitDeviceDriver(int32_t& code);
// The N one-item commands WORDS (names), executed on the hit device one
// after another as G1HITD executes each: true when done, which is when no
// record is being made or when the record has room for all N; false, and
// nothing done, when one of them would not fit.
bool HitStoreItems(const int32_t* words, int32_t n);
// Fixed-point positions: normalised device coordinates times this scale.
inline constexpr int32_t kHitScale = 8192;
// Walks the stored segments of the current device in priority order: MODE 1
// the visible ones (for redrawing), 3 the visible and detectable ones (for
// picking); WINDOW a device window, or -1 for every window. VISIT gets the
// buffer address, the record index and the index of the record's last word;
// it answers true to stop the walk.
using HitVisit = bool (*)(int32_t buffer, int32_t record, int32_t last, void* context);
void G1HWLK(int32_t mode, int32_t window, HitVisit visit, void* context);
// Reads the 16-bit items of a stored record from word 6 on.
class HitItemReader {
 public:
  HitItemReader(int32_t buffer, int32_t record, int32_t last);
  // N items into OUT: 0 read, -1 the record ended at the request's last item
  // (or before its first when N is 1), 1 the record ended earlier (damage).
  int32_t Read(int32_t n, int32_t* out) {
    for (int32_t i = 0; i < n; ++i) {
      if (words_ == nullptr || next_ > end_) return i == n - 1 ? -1 : 1;
      const auto word = static_cast<uint32_t>(words_[next_]);
      if (!high_) {
        out[i] = static_cast<int32_t>(word & 65535u);
        high_ = true;
      } else {
        out[i] = static_cast<int32_t>(word >> 16);
        high_ = false;
        ++next_;
      }
    }
    return 0;
  }
  int32_t Word(int32_t j) const;  // word J of the record (0 the length word)
 private:
  int32_t* words_ = nullptr;  // the record's word 0
  int32_t next_ = 6;          // word that holds the next item
  int32_t end_ = 0;           // last word of the items
  bool high_ = false;         // the next item is the high half
};

// ---- graphic input ----

// Entry check of the input routines: the kernel's entry check (a device
// must be current), then TOOL against the tools of input CLASS (0 to 6);
// code 113 for a tool outside them. MODE 1 request and sample input.
bool G1INPE(int32_t routine, int32_t tool, int32_t kind, int32_t mode);
// The driver's tool code of TOOL: 256 x (TOOL div 100) + TOOL mod 100.
inline int32_t GraphicsToolCode(int32_t tool) { return 256 * (tool / 100) + tool % 100; }

// ---- the pick search ----

// The hit report of the current device's stored segments under a pick at
// (X, Y) with aperture WIDTH x HEIGHT (normalised device coordinates),
// searching device window WINDOW (-1 every window): the segment identifier,
// its names from the outermost inwards, zeros; 10 zeros for no hit.
std::array<int32_t, 10> G1HITS(float x, float y, float width, float height, int32_t window);

}  // namespace korvel
