// The hit device: records the command words of a retained segment on a
// device of storage type 4 into its picture-buffer record as 16-bit items,
// draws a stored segment on the device from its record (when the segment
// ends and when it is erased), and walks a device's stored segments in
// priority order for redrawing and for the pick search.
//
// Record words: 0 length, 1 header, 2 the device window current when the
// segment began, 3 priority, 4 and 5 the x and y offsets (fixed point), then
// the items, two per word (the first in bits 0 to 15).
//
// Fixed point is normalised device coordinates times 8,192. A point that
// lies left of or below the viewport (possible with clipping off) is stored
// at 0: the items are unsigned, so a negative value would come back as a
// far-off large one.
#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <span>
#include <vector>

#include "foundation/state/module_state.h"
#include "graphics/kernel/gs.h"
#include "graphics/kernel/kernel.h"

namespace korvel {
namespace {

constexpr uint32_t kVisible = 1u << 30;
constexpr uint32_t kDetectable = 1u << 31;
constexpr int32_t kLongForm = 1024;
constexpr int32_t kHalf = 16384;
constexpr int32_t kMaxFixed = kHalf * kHalf - 1;  // the long form's reach
constexpr int32_t kShown = 1;                     // storing state after the show

struct HitState {
  // recording
  int32_t buffer = 0;   // address of the picture buffer
  int32_t record = 0;   // record index in the buffer
  int32_t last = 0;     // last word the record may use
  int32_t written = 0;  // last word written
  int32_t mode = 0;     // 2 recording, 0 not
  int32_t segment = 0;  // identifier being recorded
  int32_t storing = 0;  // minus the mode at the beginning; kShown once shown
  bool high = false;    // the next item goes into the high half of WRITTEN
  bool full = false;    // an item did not fit: nothing more is stored
  int32_t used = 0;     // used length of the last ended record
  // the announced record
  int32_t announcedBuffer = 0;
  int32_t announcedRecord = 0;
  // the words of BUFFER, found once for the record being recorded
  int32_t* words = nullptr;
  // fixed-point mapping
  bool scaleValid = false;
  float scale[2] = {kHitScale, kHitScale};
  float offset[2] = {0.0f, 0.0f};
};

HitState& HState() { return ModuleState<HitState, Lifetime::Program, ResetLayer::Interface>::Get(); }

int32_t* Words(int32_t buffer) { return GsWord(buffer); }

// Word INDEX (1-based) of the buffer at BUFFER.
int32_t& At(int32_t buffer, int32_t index) { return Words(buffer)[index - 1]; }

int32_t Kind(int32_t word) { return word & 15; }
int32_t Sub(int32_t word) { return (word >> 4) & 15; }
int32_t Value(int32_t word) { return static_cast<int32_t>(static_cast<uint32_t>(word) >> 8); }

void ComputeScale() {
  HitState& h = HState();
  const KernelState& k = Kernel();
  for (int a = 0; a < 2; ++a) {
    const float width = k.winWidth[static_cast<std::size_t>(a)];
    const float s = width == 0.0f ? 0.0f : k.vpWidth[static_cast<std::size_t>(a)] / width * kHitScale;
    h.scale[a] = s;
    h.offset[a] =
        k.vpCentre[static_cast<std::size_t>(a)] * kHitScale - k.winCentre[static_cast<std::size_t>(a)] * s + 0.5f;
  }
  h.scaleValid = true;
}

// The mapping must be valid (ComputeScale).
int32_t Fixed(const HitState& h, int axis, float coordinate) {
  // Truncated: below 1 (or not a number) is 0, from the reach on the reach,
  // the conversion truncating in between.
  const double f = static_cast<double>(coordinate) * h.scale[axis] + h.offset[axis];
  if (!(f >= 1.0)) return 0;
  return f >= kMaxFixed ? kMaxFixed : static_cast<int32_t>(f);
}

int32_t FixedValue(int32_t word) {
  const double f = std::trunc(static_cast<double>(GetReal(word)) * kHitScale);
  return static_cast<int32_t>(std::clamp(f, 0.0, 65535.0));
}

bool Recording() { return HState().mode == 2 && HState().buffer != 0 && !HState().full; }

// Puts the N ITEMS into the record; false (and the reply end of medium) when
// they do not fit (the items before the first that does not fit are kept).
// Inlined where the items of a command are made: every stored point passes.
[[gnu::always_inline]] inline bool Store(const int32_t* items, std::size_t n) {
  HitState& h = HState();
  // The record's buffer is found once for the record (word I at I - 1);
  // the fill position is followed in locals, written back once.
  if (h.words == nullptr) h.words = Words(h.buffer);
  int32_t* const words = h.words;
  int32_t written = h.written;
  bool high = h.high;
  const int32_t last = h.last;
  bool fits = true;
  std::size_t i = 0;
  // The high half of the word begun last, then whole words of two items,
  // then a low half; the room is tested for every word begun.
  if (high && n > 0) {
    words[written - 1] |= static_cast<int32_t>(static_cast<uint32_t>(items[0] & 65535) << 16);
    high = false;
    i = 1;
  }
  for (; i + 1 < n; i += 2) {
    if (written + 1 > last) {
      fits = false;
      break;
    }
    ++written;
    words[written - 1] = (items[i] & 65535) | static_cast<int32_t>(static_cast<uint32_t>(items[i + 1] & 65535) << 16);
  }
  if (fits && i < n) {
    if (written + 1 > last) {
      fits = false;
    } else {
      ++written;
      words[written - 1] = items[i] & 65535;
      high = true;
    }
  }
  h.written = written;
  h.high = high;
  if (!fits) {
    h.full = true;
    Kernel().executeStatus = 1;
  }
  return fits;
}

// Puts the name command W (one item) into the record, as Store does.
[[gnu::always_inline]] inline void StoreName(int32_t w) {
  HitState& h = HState();
  if (h.words == nullptr) h.words = Words(h.buffer);
  if (h.high) {
    h.words[h.written - 1] |= static_cast<int32_t>(static_cast<uint32_t>(w & 65535) << 16);
    h.high = false;
  } else if (h.written + 1 <= h.last) {
    ++h.written;
    h.words[h.written - 1] = w & 65535;
    h.high = true;
  } else {
    h.full = true;
    Kernel().executeStatus = 1;
  }
}

// Puts the point command W, its position in the command's words, into the
// record: three items, or five in the long form. Every stored point passes:
// the three items are written here when two more words are free, as Store
// would write them.
[[gnu::always_inline]] inline void StorePoint(int32_t w) {
  const KernelState& k = Kernel();
  if (!HState().scaleValid) ComputeScale();
  HitState& h = HState();
  const int32_t x = Fixed(h, 0, GetReal(k.words[1])), y = Fixed(h, 1, GetReal(k.words[2]));
  if (x < 32768 && y < 32768) {
    if (h.words == nullptr) h.words = Words(h.buffer);
    const int32_t written = h.written;
    if (written + 2 <= h.last) {
      int32_t* const words = h.words;
      if (h.high) {
        words[written - 1] |= static_cast<int32_t>(static_cast<uint32_t>(w & 65535) << 16);
        words[written] = x | static_cast<int32_t>(static_cast<uint32_t>(y) << 16);
        h.written = written + 1;
        h.high = false;
      } else {
        words[written] = (w & 65535) | static_cast<int32_t>(static_cast<uint32_t>(x) << 16);
        words[written + 1] = y;
        h.written = written + 2;
        h.high = true;
      }
      return;
    }
    const int32_t items[3] = {w, x, y};
    Store(items, 3);
  } else {
    const int32_t items[5] = {w + kLongForm, x / kHalf, x % kHalf, y / kHalf, y % kHalf};
    Store(items, 5);
  }
}

[[gnu::always_inline]] inline void StoreRun() {
  const KernelState& k = Kernel();
  const int32_t w = k.words[0];
  const int32_t kind = Kind(w), sub = Sub(w);
  // The items of the command: at most five of its own, or its words (a run
  // of words is stored as it stands).
  int32_t items[5];
  switch (kind) {
    case 3:
    case 8:
      items[0] = w;
      Store(items, 1);
      return;
    case 4:
      if (sub == 4 || sub == 7) {
        items[0] = w;
        items[1] = FixedValue(k.words[1]);
        items[2] = FixedValue(k.words[2]);
        Store(items, 3);
      } else if (sub == 6) {
        items[0] = w;
        items[1] = FixedValue(k.words[1]);
        Store(items, 2);
      }
      return;
    case 5:
      if (sub <= 9) StorePoint(w);
      return;
    case 7:
      if (sub == 1) break;
      return;
    case 11:
      if (sub != 1) break;
      return;
    case 12:
      if (sub <= 3) {
        items[0] = w;
        Store(items, 1);
      }
      return;
    default: return;
  }
  Store(k.words.data(), static_cast<std::size_t>(std::clamp(k.wordCount, int32_t{1}, kCommandWords)));
}

// ---- sending to the driver ----

void Send(std::initializer_list<int32_t> words) {
  KernelState& k = Kernel();
  std::size_t i = 0;
  for (int32_t w : words) k.words[i++] = w;
  k.wordCount = static_cast<int32_t>(i);
  k.executeStatus = 0;
  G1DRIV(kDriverExecute);
}

void SendWord(int32_t kind, int32_t sub, int32_t value) { Send({CommandWord(kind, sub, value)}); }

void SendSix(int32_t sub, const std::array<float, 3>& width, const std::array<float, 3>& centre) {
  Send({CommandWord(4, sub, 6), PutReal(width[0]), PutReal(centre[0]), PutReal(width[1]), PutReal(centre[1]),
        PutReal(width[2]), PutReal(centre[2])});
}

int32_t CurrentWindow() {
  const KernelState& k = Kernel();
  return k.currentIndex > 0 ? k.deviceWindow[static_cast<std::size_t>(k.currentIndex)] : 1;
}

// Last word of the items of a record: for the record being recorded the last
// word written so far.
int32_t LastWord(int32_t buffer, int32_t record) {
  const HitState& h = HState();
  if (buffer == h.buffer && record == h.record && h.mode == 2) return h.written;
  return record + At(buffer, record) - 1;
}

// The items of a record in order, two to a word from word 6 on (the first
// in the low half), read as HitItemReader reads them but with the room for
// a whole command tested once.
class RecordItems {
 public:
  RecordItems(int32_t buffer, int32_t record, int32_t last) {
    int32_t* first = GsWord(buffer);
    if (first == nullptr) return;
    words_ = first + (record - 1) + 6;
    count_ = std::max(2 * (last - record - 5), int32_t{0});
  }
  // Whether N more items are there to read.
  bool Has(int32_t n) const { return n <= count_ - next_; }
  // The next item; Has must have said it is there.
  int32_t Take() {
    const int32_t i = next_++;
    return static_cast<int32_t>((static_cast<uint32_t>(words_[i >> 1]) >> ((i & 1) * 16)) & 65535u);
  }
  // The next two items into A and B; Has(2) must have said they are there.
  void TakeTwo(int32_t& a, int32_t& b) {
    const int32_t i = next_;
    next_ += 2;
    const auto first = static_cast<uint32_t>(words_[i >> 1]);
    if ((i & 1) == 0) {
      a = static_cast<int32_t>(first & 65535u);
      b = static_cast<int32_t>(first >> 16);
    } else {
      a = static_cast<int32_t>(first >> 16);
      b = static_cast<int32_t>(static_cast<uint32_t>(words_[(i >> 1) + 1]) & 65535u);
    }
  }
  // HitItemReader's reply to a read of N items when Has(N) is false: -1
  // when the record ends at the last of them, 1 when it ends earlier.
  int32_t Short(int32_t n) const { return count_ - next_ == n - 1 ? -1 : 1; }

 private:
  const int32_t* words_ = nullptr;  // the word of the first item
  int32_t count_ = 0;               // items in the record
  int32_t next_ = 0;                // the next item to read
};

// Replays a record to the driver. The kernel state is found once: the
// driver is handed one command at a time in its words, as the kernel hands
// them on.
void Replay(int32_t buffer, int32_t record, int32_t last) {
  KernelState& k = Kernel();
  const bool replaying = k.pickReplay;
  k.pickReplay = true;
  const HitItemReader header(buffer, record, last);
  const float offset[2] = {static_cast<float>(header.Word(4)), static_cast<float>(header.Word(5))};
  if (k.segment == 0 && k.viewportDim != 0) SendSix(9, k.vpWidth, k.vpCentre);
  if (k.windowDim != 0) SendSix(11, k.winWidth, k.winCentre);
  SendWord(13, 1, 0);
  float factor[2], origin[2];
  for (int a = 0; a < 2; ++a) {
    const float vp = k.vpWidth[static_cast<std::size_t>(a)];
    factor[a] = vp == 0.0f ? 0.0f : k.winWidth[static_cast<std::size_t>(a)] / vp / kHitScale;
    origin[a] =
        k.winCentre[static_cast<std::size_t>(a)] - k.vpCentre[static_cast<std::size_t>(a)] * kHitScale * factor[a];
  }
  RecordItems items(buffer, record, last);
  int32_t damaged = 0;
  for (;;) {
    if (!items.Has(1)) break;
    int32_t w = items.Take();
    if (w == 0) break;
    const int32_t kind = Kind(w), sub = Sub(w);
    int32_t status = 0;
    switch (kind) {
      case 3: break;
      case 4: {
        const int32_t n = (sub == 4 || sub == 7) ? 2 : (sub == 6 ? 1 : 0);
        if (!items.Has(n)) {
          status = items.Short(n);
          break;
        }
        k.words[0] = w;
        for (int32_t i = 0; i < n; ++i)
          k.words[static_cast<std::size_t>(i + 1)] = PutReal(static_cast<float>(items.Take()) / kHitScale);
        k.wordCount = n + 1;
        G1DRIV(kDriverExecute);
        break;
      }
      case 5: {
        int32_t x = 0, y = 0;
        if ((w & kLongForm) != 0) {
          if (!items.Has(4)) {
            status = items.Short(4);
            break;
          }
          x = items.Take() * kHalf;
          x += items.Take();
          y = items.Take() * kHalf;
          y += items.Take();
          w -= kLongForm;
        } else {
          if (!items.Has(2)) {
            status = items.Short(2);
            break;
          }
          items.TakeTwo(x, y);
        }
        const float px = (static_cast<float>(x) + offset[0]) * factor[0] + origin[0];
        const float py = (static_cast<float>(y) + offset[1]) * factor[1] + origin[1];
        k.words[0] = w;
        k.words[1] = PutReal(px);
        k.words[2] = PutReal(py);
        k.words[3] = PutReal(0.0f);
        k.wordCount = 4;
        k.executeStatus = 0;
        G1DRIV(kDriverExecute);
        break;
      }
      case 7:
      case 11: {
        const int32_t n = kind == 7 ? (Value(w) + 1) / 2 : Value(w);
        if (n > kCommandWords - 1) {
          status = 1;
          break;
        }
        if (!items.Has(n)) {
          status = items.Short(n);
          break;
        }
        k.words[0] = w;
        for (int32_t i = 0; i < n; ++i) k.words[static_cast<std::size_t>(i + 1)] = items.Take();
        k.wordCount = n + 1;
        G1DRIV(kDriverExecute);
        break;
      }
      case 8:
      case 12:
        // The stored word is the command word itself.
        k.words[0] = w;
        k.wordCount = 1;
        k.executeStatus = 0;
        G1DRIV(kDriverExecute);
        break;
      default: status = 1; break;
    }
    if (status == -1) break;  // the record ended
    if (status != 0) {
      damaged = status;
      break;
    }
  }
  k.pickReplay = replaying;
  if (damaged != 0) G1ERR(233, damaged);
}

bool ReplayVisit(int32_t buffer, int32_t record, int32_t last, void*) {
  Replay(buffer, record, last);
  return false;
}

// Draws (ERASE false) or erases the announced record on the driver.
void Show(bool erase) {
  HitState& h = HState();
  const int32_t buffer = h.announcedBuffer, record = h.announcedRecord;
  if (buffer == 0 || record == 0 || Words(buffer) == nullptr) return;
  if (buffer == h.buffer && record == h.record && h.mode == 2) h.storing = kShown;
  const int32_t header = At(buffer, record + 1);
  const int32_t identifier = static_cast<int32_t>(static_cast<uint32_t>(header) & 0x0FFFFFFFu);
  const bool other = Kernel().segment != 0 && Kernel().segment != identifier;
  const bool replaying = Kernel().pickReplay;
  Kernel().pickReplay = true;
  if (other) SendWord(13, 2, 1);
  const int32_t window = At(buffer, record + 2), current = CurrentWindow();
  if (window != current) SendWord(2, 3, window);
  const int32_t last = LastWord(buffer, record);
  if (!erase) {
    Replay(buffer, record, last);
  } else if ((Kernel().device[static_cast<std::size_t>(Kernel().currentIndex)].features & 32) != 0) {
    SendWord(13, 3, 1);
    Replay(buffer, record, last);
    SendWord(13, 3, 0);
  } else {
    SendWord(13, 0, window);
    G1HWLK(1, window, ReplayVisit, nullptr);
  }
  if (window != current) SendWord(2, 3, current);
  if (other) SendWord(13, 2, 0);
  G1INQ(0, 71);
  Kernel().pickReplay = replaying;
}

void BeginSegment(int32_t identifier) {
  HitState& h = HState();
  h.scaleValid = false;
  h.words = nullptr;
  ComputeScale();
  if (h.mode != 2 || h.buffer == 0) return;
  h.segment = identifier;
  h.storing = -h.mode;
  h.full = false;
  h.high = false;
  const int32_t words[4] = {CurrentWindow(), 0, 0, 0};
  if (h.record + 5 > h.last) {
    h.full = true;
    Kernel().executeStatus = 1;
    return;
  }
  for (int i = 0; i < 4; ++i) At(h.buffer, h.record + 2 + i) = words[i];
  h.written = h.record + 5;
}

void EndSegment() {
  HitState& h = HState();
  if (h.mode == 2 && h.buffer != 0 && h.segment != 0) {
    // A record that overflowed keeps its header only and is not drawn.
    h.used = h.full ? 0 : h.written + 1 - h.record;
    if (h.storing == -2 && !h.full) {
      h.announcedBuffer = h.buffer;
      h.announcedRecord = h.record;
      Show(false);
    }
  } else {
    h.used = 0;
  }
  h.segment = 0;
  h.mode = 0;
  h.buffer = 0;
  h.words = nullptr;
  h.record = 0;
}

// The commands other than the drawing ones: segments, shows, attributes.
// Out of line, so that the drawing commands' path stays short.
[[gnu::noinline]] void ExecuteControl(int32_t w) {
  KernelState& k = Kernel();
  const int32_t kind = Kind(w);
  switch (kind) {
    case 0:
    case 1:
    case 2:
    case 13: return;
    case 10:
      if (Value(w) != 0 || Sub(w) != 0) {
        BeginSegment(static_cast<int32_t>(static_cast<uint32_t>(w) >> 4));
      } else {
        EndSegment();
      }
      return;
    case 9: {
      HitState& h = HState();
      if (h.announcedBuffer == 0 || Words(h.announcedBuffer) == nullptr) return;
      int32_t& header = At(h.announcedBuffer, h.announcedRecord + 1);
      if ((static_cast<uint32_t>(header) & kVisible) == 0) return;
      header = static_cast<int32_t>(static_cast<uint32_t>(header) & ~(kVisible | kDetectable));
      Show(true);
      return;
    }
    case 14: {
      const int32_t code = k.words[1] & 255;
      if (code % 2 == 1) Show(((k.words[1] >> 8) / code) == 0);
      return;
    }
    case 4: {
      const int32_t sub = Sub(w);
      if (!Recording()) return;
      if (sub == 10 || sub == 11) {
        ComputeScale();
        return;
      }
      if (sub == 8 || sub == 9) {
        HState().scaleValid = false;
        return;
      }
      StoreRun();
      return;
    }
    default:
      if (Recording()) StoreRun();
      return;
  }
}

// The kinds ExecuteControl decides; every other kind is a drawing command,
// stored while a record is being made.
constexpr uint32_t kControlKinds =
    (1u << 0) | (1u << 1) | (1u << 2) | (1u << 4) | (1u << 9) | (1u << 10) | (1u << 13) | (1u << 14);

// The other drawing commands, out of line.
[[gnu::noinline]] void StoreOther() { StoreRun(); }

// Names and points, the commands of every stored item, are stored here;
// the other drawing commands by StoreOther.
[[gnu::always_inline]] inline void Execute() {
  const int32_t w = Kernel().words[0];
  const int32_t kind = Kind(w);
  if (((kControlKinds >> kind) & 1u) != 0) {
    ExecuteControl(w);
    return;
  }
  if (!Recording()) return;
  if (kind == 3) {
    StoreName(w);
  } else if (kind == 5) {
    if (Sub(w) <= 9) StorePoint(w);
  } else {
    StoreOther();
  }
}

void Inquiry() {
  KernelState& k = Kernel();
  HitState& h = HState();
  switch (k.inquiry % 128) {
    case 66: {
      const bool hitStored = k.currentIndex > 0 && k.device[static_cast<std::size_t>(k.currentIndex)].storageType == 4;
      const int32_t mode = k.params[4] & 7;
      h.words = nullptr;
      if (!hitStored || mode == 0 || k.params[5] == 0) {
        h.mode = 0;
        if (!hitStored) h.buffer = 0;
        return;
      }
      h.buffer = k.params[5];
      h.record = k.params[6];
      h.last = h.record + k.params[2] - 1;
      h.written = h.record + 1;
      h.mode = mode;
      h.full = false;
      return;
    }
    case 68:
      h.announcedBuffer = k.params[3];
      h.announcedRecord = k.params[4];
      return;
    case 69: k.params[1] = h.used; return;
    default: return;
  }
}

struct Candidate {
  int32_t priority;
  int32_t buffer;
  int32_t record;
  int32_t last;
};

}  // namespace

void G1HITD(int32_t code) {
  if (code == kDriverExecute) Execute();
  if (code == kDriverInquiry) Inquiry();
}

void HitDeviceDriver(int32_t& code) { G1HITD(code); }

bool HitStoreItems(const int32_t* words, int32_t n) {
  if (!Recording()) return true;
  HitState& h = HState();
  if (2 * static_cast<int64_t>(h.last - h.written) + (h.high ? 1 : 0) < n) return false;
  // As StoreName stores each, the fill position followed in locals.
  if (h.words == nullptr) h.words = Words(h.buffer);
  int32_t* const at = h.words;
  int32_t written = h.written;
  bool high = h.high;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t item = words[i] & 65535;
    if (high) {
      at[written - 1] |= static_cast<int32_t>(static_cast<uint32_t>(item) << 16);
    } else {
      at[written++] = item;
    }
    high = !high;
  }
  h.written = written;
  h.high = high;
  return true;
}

HitItemReader::HitItemReader(int32_t buffer, int32_t record, int32_t last) {
  int32_t* first = GsWord(buffer);
  if (first == nullptr) return;
  words_ = first + (record - 1);
  end_ = last - record;
}

int32_t HitItemReader::Word(int32_t j) const { return words_ == nullptr ? 0 : words_[j]; }

void G1HWLK(int32_t mode, int32_t window, HitVisit visit, void* context) {
  KernelState& k = Kernel();
  if (k.currentIndex <= 0) return;
  const uint32_t bits = mode == 3 ? (kVisible | kDetectable) : kVisible;
  const int32_t device = k.currentIndex;
  const int32_t low = static_cast<int32_t>(static_cast<uint32_t>(device - 1) << 28);
  const int32_t high = static_cast<int32_t>(static_cast<uint32_t>(device) << 28);
  std::vector<int32_t> buffers;
  for (int32_t a = k.bufferHead; a != 0 && buffers.size() < 10;) {
    int32_t* w = GsWord(a);
    if (w == nullptr) break;
    if (w[w[2] - 1] != 12345) {
      G1ERR(194, a);
      return;
    }
    buffers.push_back(a);
    a = w[0];
  }
  const HitState& h = HState();
  std::vector<Candidate> found;
  for (int32_t a : buffers) {
    int32_t* w = GsWord(a);
    const int32_t tail = w[w[2] - 2];
    int32_t key = low, record = 0, first = 1;
    for (int guard = 0; guard < w[2]; ++guard) {
      int32_t hit = 0;
      G1DMY5(tail, key, record, first, hit);
      if (hit == 0 || key >= high) break;
      if (record < 9 || record + 5 >= w[2]) continue;
      const uint32_t header = static_cast<uint32_t>(At(a, record + 1));
      if ((header & bits) != bits) continue;
      if (window != -1 && At(a, record + 2) != window) continue;
      const bool recording = a == h.buffer && record == h.record && h.mode == 2;
      if (recording && !(mode == 1 && h.storing == kShown)) continue;
      const int32_t priority = At(a, record + 3);
      found.push_back({mode == 1 ? priority : 32767 - priority, a, record, LastWord(a, record)});
    }
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const Candidate& x, const Candidate& y) { return x.priority < y.priority; });
  const int32_t current = CurrentWindow();
  int32_t selected = current;
  for (const Candidate& c : found) {
    if (window == -1) {
      const int32_t own = At(c.buffer, c.record + 2);
      if (own != selected) {
        SendWord(2, 3, own);
        selected = own;
      }
    }
    if (visit(c.buffer, c.record, c.last, context)) break;
  }
  if (selected != current) SendWord(2, 3, current);
}

}  // namespace korvel
