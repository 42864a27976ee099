// Picture buffers: caller-owned word arrays that hold the stored picture
// segments as records, with a directory per buffer kept as a B-tree in the
// buffer's own tail, so that finding, adding and removing a segment works on
// word indices inside the array with no allocation.
//
// Buffer layout (word indices from 1, L the length):
//   1            address of the buffer registered before (0 for none)
//   2            fill pointer: first word of the free area (9 when new)
//   3            L
//   4            length of the free area (L - 119 when new)
//   5            garbage: words of deleted records not yet reclaimed
//   6 to 8       0
//   9 ..         records: word 0 the length, word 1 the header (bits 0-27
//                identifier, 28-29 device index - 1, 30 visible, 31
//                detectable; 0 for a deleted record), then the picture code
//   .. L - 5     directory nodes, carved downward from the tail
//   L - 4        tail (T): offset of the header node from T
//   L - 3        head of the free-node list (0 for none)
//   L - 2        allocation mark: offset from T of the lowest node word
//   L - 1        the tail's word index (the buffer's index + L - 5)
//   L            check value 12345
// A node is 53 words at a negative offset o from T (words T + o to
// T + o + 52): next and previous sibling, level (1 leaf), entry count, then
// up to 24 entries (key, value): in a leaf the record index, in an interior
// node the child's offset, keyed by the smallest key of the child's subtree.
// The header node's single entry holds the root's offset.
#include "graphics/kernel/picture.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

#include "foundation/state/module_state.h"
#include "graphics/kernel/gs.h"
#include "graphics/kernel/kernel.h"

namespace korvel {
namespace {

constexpr int32_t kNodeWords = 53;
constexpr int32_t kNodeEntries = 24;
constexpr int32_t kCheckValue = 12345;
constexpr int32_t kFirstRecord = 9;
constexpr int32_t kMinimumBuffer = 500;
constexpr uint32_t kIdentifierBits = 0x0FFFFFFFu;
constexpr uint32_t kVisible = 1u << 30;
constexpr uint32_t kDetectable = 1u << 31;

// Node word positions.
constexpr int32_t kNext = 0, kPrevious = 1, kLevel = 2, kCount = 3, kEntries = 4;

// One registered buffer, addressed by 1-based word index.
class Buffer {
 public:
  explicit Buffer(int32_t address) : address_(address) {
    int32_t* first = GsWord(address);
    if (first == nullptr) return;
    length_ = first[2];
    words_ = first;
  }
  bool valid() const { return words_ != nullptr && length_ >= kMinimumBuffer; }
  int32_t address() const { return address_; }
  int32_t& operator()(int32_t index) { return words_[index - 1]; }
  int32_t length() const { return length_; }
  int32_t tail() const { return length_ - 4; }
  // Word W of the node at offset O.
  int32_t& node(int32_t o, int32_t w) { return (*this)(tail() + o + w); }
  int32_t& key(int32_t o, int32_t e) { return node(o, kEntries + 2 * e); }
  int32_t& value(int32_t o, int32_t e) { return node(o, kEntries + 2 * e + 1); }
  int32_t root() { return node((*this)(tail()), kEntries + 1); }
  void setRoot(int32_t o) { node((*this)(tail()), kEntries + 1) = o; }
  int32_t height() { return node(root(), kLevel); }

 private:
  int32_t address_;
  int32_t length_ = 0;
  int32_t* words_ = nullptr;
};

int32_t KeyOf(int32_t device, int32_t identifier) {
  return static_cast<int32_t>((static_cast<uint32_t>(device - 1) << 28) | static_cast<uint32_t>(identifier));
}

int32_t KeyOfHeader(int32_t header) {
  return static_cast<int32_t>(static_cast<uint32_t>(header) & ~(kVisible | kDetectable));
}

// A buffer whose check value is gone has been overwritten: fatal.
bool Intact(Buffer& b) {
  if (b.valid() && b(b.length()) == kCheckValue) return true;
  G1ERR(194, b.address());
  return false;
}

// ---- nodes ----

int32_t FreeNodes(Buffer& b) {
  int32_t n = 0;
  for (int32_t o = b(b.tail() + 1); o != 0 && n < b.length(); o = b.node(o, kNext)) ++n;
  return n;
}

int32_t NewNode(Buffer& b, int32_t level) {
  int32_t o = b(b.tail() + 1);
  if (o != 0) {
    b(b.tail() + 1) = b.node(o, kNext);
  } else {
    o = b(b.tail() + 2) - kNodeWords;
    b(b.tail() + 2) = o;
    b(4) -= kNodeWords;
  }
  for (int32_t w = 0; w < kNodeWords; ++w) b.node(o, w) = 0;
  b.node(o, kLevel) = level;
  return o;
}

void FreeNode(Buffer& b, int32_t o) {
  b.node(o, kNext) = b(b.tail() + 1);
  b(b.tail() + 1) = o;
}

// The first entry of node O whose key is not below KEY (bisection).
int32_t LowerBound(Buffer& b, int32_t o, int32_t key) {
  int32_t lo = 0, hi = b.node(o, kCount);
  while (lo < hi) {
    const int32_t mid = (lo + hi) / 2;
    if (b.key(o, mid) < key) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return lo;
}

// The child of interior node O whose subtree holds KEY.
int32_t ChildEntry(Buffer& b, int32_t o, int32_t key) {
  int32_t e = LowerBound(b, o, key);
  if (e < b.node(o, kCount) && b.key(o, e) == key) return e;
  return std::max(e - 1, int32_t{0});
}

struct Step {
  int32_t node, entry;
};

// The path from the root to the leaf for KEY.
std::vector<Step> PathTo(Buffer& b, int32_t key) {
  std::vector<Step> path;
  int32_t o = b.root();
  while (b.node(o, kLevel) > 1 && b.node(o, kCount) > 0) {
    const int32_t e = ChildEntry(b, o, key);
    path.push_back({o, e});
    o = b.value(o, e);
  }
  path.push_back({o, LowerBound(b, o, key)});
  return path;
}

// The record index of KEY, 0 when it is not there.
int32_t Find(Buffer& b, int32_t key) {
  const std::vector<Step> path = PathTo(b, key);
  const Step leaf = path.back();
  if (leaf.entry < b.node(leaf.node, kCount) && b.key(leaf.node, leaf.entry) == key)
    return b.value(leaf.node, leaf.entry);
  return 0;
}

void SetValue(Buffer& b, int32_t key, int32_t value) {
  const Step leaf = PathTo(b, key).back();
  if (leaf.entry < b.node(leaf.node, kCount) && b.key(leaf.node, leaf.entry) == key)
    b.value(leaf.node, leaf.entry) = value;
}

void InsertAt(Buffer& b, int32_t o, int32_t e, int32_t key, int32_t value) {
  const int32_t n = b.node(o, kCount);
  for (int32_t i = n; i > e; --i) {
    b.key(o, i) = b.key(o, i - 1);
    b.value(o, i) = b.value(o, i - 1);
  }
  b.key(o, e) = key;
  b.value(o, e) = value;
  b.node(o, kCount) = n + 1;
}

void RemoveAt(Buffer& b, int32_t o, int32_t e) {
  const int32_t n = b.node(o, kCount);
  for (int32_t i = e; i + 1 < n; ++i) {
    b.key(o, i) = b.key(o, i + 1);
    b.value(o, i) = b.value(o, i + 1);
  }
  b.node(o, kCount) = n - 1;
}

// Splits full node O into two of 12 entries; the new node follows O among
// its siblings. Returns the new node.
int32_t Split(Buffer& b, int32_t o) {
  const int32_t fresh = NewNode(b, b.node(o, kLevel));
  const int32_t half = kNodeEntries / 2;
  for (int32_t i = 0; i < half; ++i) {
    b.key(fresh, i) = b.key(o, half + i);
    b.value(fresh, i) = b.value(o, half + i);
  }
  b.node(fresh, kCount) = half;
  b.node(o, kCount) = half;
  const int32_t next = b.node(o, kNext);
  b.node(fresh, kNext) = next;
  b.node(fresh, kPrevious) = o;
  if (next != 0) b.node(next, kPrevious) = fresh;
  b.node(o, kNext) = fresh;
  return fresh;
}

// Keeps the separating keys on PATH above level I equal to the smallest key
// of their subtrees.
void RefreshSeparators(Buffer& b, const std::vector<Step>& path, std::size_t i) {
  for (std::size_t up = i; up > 0; --up) {
    const Step parent = path[up - 1];
    const int32_t child = path[up].node;
    if (b.node(child, kCount) == 0) return;
    b.key(parent.node, parent.entry) = b.key(child, 0);
    if (parent.entry != 0) return;
  }
}

void Insert(Buffer& b, int32_t key, int32_t value) {
  std::vector<Step> path = PathTo(b, key);
  int32_t level = static_cast<int32_t>(path.size()) - 1;
  int32_t newKey = key, newValue = value;
  for (; level >= 0; --level) {
    Step& s = path[static_cast<std::size_t>(level)];
    int32_t o = s.node;
    int32_t e = level == static_cast<int32_t>(path.size()) - 1 ? LowerBound(b, o, newKey) : s.entry + 1;
    if (b.node(o, kCount) < kNodeEntries) {
      InsertAt(b, o, e, newKey, newValue);
      if (e == 0) RefreshSeparators(b, path, static_cast<std::size_t>(level));
      return;
    }
    const int32_t fresh = Split(b, o);
    if (e > kNodeEntries / 2) {
      InsertAt(b, fresh, e - kNodeEntries / 2, newKey, newValue);
    } else {
      InsertAt(b, o, e, newKey, newValue);
      if (e == 0) RefreshSeparators(b, path, static_cast<std::size_t>(level));
    }
    newKey = b.key(fresh, 0);
    newValue = fresh;
    if (level == 0) {
      // The root split: a new root above both halves.
      const int32_t root = NewNode(b, b.node(o, kLevel) + 1);
      InsertAt(b, root, 0, b.key(o, 0), o);
      InsertAt(b, root, 1, newKey, newValue);
      b.setRoot(root);
      return;
    }
  }
}

void Remove(Buffer& b, int32_t key) {
  std::vector<Step> path = PathTo(b, key);
  Step leaf = path.back();
  if (leaf.entry >= b.node(leaf.node, kCount) || b.key(leaf.node, leaf.entry) != key) return;
  for (std::size_t level = path.size(); level-- > 0;) {
    const Step s = path[level];
    const int32_t e = level + 1 == path.size() ? leaf.entry : s.entry;
    RemoveAt(b, s.node, e);
    if (b.node(s.node, kCount) > 0 || level == 0) {
      if (e == 0) RefreshSeparators(b, path, level);
      if (level == 0 && b.node(s.node, kCount) == 0) b.node(s.node, kLevel) = 1;  // an empty root is a leaf
      return;
    }
    // The node is empty: unlink it from its siblings and free it.
    const int32_t next = b.node(s.node, kNext), previous = b.node(s.node, kPrevious);
    if (next != 0) b.node(next, kPrevious) = previous;
    if (previous != 0) b.node(previous, kNext) = next;
    FreeNode(b, s.node);
  }
}

// ---- the buffer list ----

bool Registered(int32_t address) {
  for (int32_t a = Kernel().bufferHead; a != 0;) {
    if (a == address) return true;
    int32_t* w = GsWord(a);
    a = w == nullptr ? 0 : w[0];
  }
  return false;
}

// Every buffer of the list, newest first.
std::vector<int32_t> BufferList() {
  std::vector<int32_t> list;
  for (int32_t a = Kernel().bufferHead; a != 0 && list.size() < 1000;) {
    list.push_back(a);
    int32_t* w = GsWord(a);
    a = w == nullptr ? 0 : w[0];
  }
  return list;
}

struct Located {
  int32_t buffer = 0;
  int32_t record = 0;
};

Located Locate(int32_t key) {
  for (int32_t a : BufferList()) {
    Buffer b(a);
    if (!Intact(b)) return {};
    if (const int32_t r = Find(b, key); r != 0) return {a, r};
  }
  return {};
}

// Tells the current device about a stored record: FLAG 0 announce, -1
// withdraw, 1 old position before a move, 2 new position after it.
// While a record is announced, a device of storage type 4 hears only through
// the hit device, which acts on the delete and attribute words itself.
// The routing in force when a record was announced, put back when it is
// withdrawn.
struct SavedRoutingState {
  GraphicsRouting saved;
};

GraphicsRouting& SavedRouting() {
  return ModuleState<SavedRoutingState, Lifetime::Program, ResetLayer::Interface>::Get().saved;
}

bool CurrentIsHitStored() {
  const KernelState& k = Kernel();
  return k.currentIndex > 0 && k.device[static_cast<std::size_t>(k.currentIndex)].storageType == 4;
}

void Announce(int32_t buffer, int32_t record, int32_t flag) {
  if (flag >= 0) {
    SavedRouting() = GraphicsRoutingNow();
    if (CurrentIsHitStored()) G1RHIT();
  }
  int32_t* first = GsWord(buffer);
  KernelState& k = Kernel();
  k.params[1] = first == nullptr ? 0 : GsLoc(first[record - 1]);
  k.params[2] = flag;
  k.params[3] = buffer;
  k.params[4] = record;
  G1INQ(4, 68);
  if (flag == -1) GraphicsRestoreRouting(SavedRouting());
}

void DeleteRecord(Buffer& b, int32_t record) {
  const int32_t header = b(record + 1);
  Announce(b.address(), record, 0);
  G1CMD1(9, static_cast<int32_t>(static_cast<uint32_t>(header) & kIdentifierBits));
  b(5) += b(record);
  b(record + 1) = 0;
  Announce(b.address(), record, -1);
  Remove(b, KeyOfHeader(header));
}

void Compact(Buffer& b) {
  const int32_t fill = b(2);
  int32_t to = kFirstRecord;
  for (int32_t from = kFirstRecord; from < fill;) {
    const int32_t length = b(from);
    if (length < 2 || from + length > fill) break;  // damaged: keep what was walked
    if (b(from + 1) != 0) {
      if (to != from) {
        Announce(b.address(), from, 1);
        for (int32_t i = 0; i < length; ++i) b(to + i) = b(from + i);
        SetValue(b, KeyOfHeader(b(to + 1)), to);
        Announce(b.address(), to, 2);
      }
      to += length;
    }
    from += length;
  }
  b(4) += fill - to;
  b(2) = to;
  b(to) = b(4);
  b(5) = 0;
}

void ClearExchange() {
  for (int i = 1; i <= 6; ++i) Kernel().params[static_cast<std::size_t>(i)] = 0;
}

void BeginRecord(int32_t identifier) {
  KernelState& k = Kernel();
  const int32_t key = KeyOf(k.currentIndex, identifier);
  if (const Located old = Locate(key); old.buffer != 0) {
    G1ERR(102, identifier);
    Buffer ob(old.buffer);
    DeleteRecord(ob, old.record);
  }
  Buffer b(Kernel().bufferCurrent);
  if (!Intact(b)) return;
  if (b(4) < b(5)) Compact(b);
  const int32_t freeNodes = FreeNodes(b);
  const int32_t reserve = freeNodes < b.height() + 1 ? (b.height() + 1 - freeNodes) * kNodeWords : 0;
  if (b(4) - reserve < 10) {
    G1ERR(13, identifier);
    Kernel().openRecord = 0;
    ClearExchange();
    return;
  }
  const int32_t record = b(2);
  b(record) = b(4);
  b(record + 1) = static_cast<int32_t>(kVisible | static_cast<uint32_t>(key));
  const int32_t before = b(4);
  Insert(b, key, record);
  b(record) -= before - b(4);
  KernelState& s = Kernel();
  s.openRecord = record;
  s.params[1] = GsLoc(b(record));
  s.params[2] = b(record);
  s.params[3] = 2;
  s.params[4] = 2;
  s.params[5] = b.address();
  s.params[6] = record;
  if (CurrentIsHitStored()) G1RHIT();
}

void EndRecord() {
  KernelState& k = Kernel();
  if (k.openRecord == 0 || k.bufferCurrent == 0) return;
  Buffer b(k.bufferCurrent);
  if (!Intact(b)) return;
  const int32_t record = Kernel().openRecord;
  const int32_t allotted = b(record);
  const int32_t used = std::clamp(Kernel().params[1] == 0 ? 2 : Kernel().params[1], int32_t{2}, allotted);
  b(record) = used;
  b(2) = record + used;
  b(4) = allotted - used;
  b(b(2)) = b(4);
  Kernel().openRecord = 0;
  G1RDRV();
}

void DeleteSegment(int32_t identifier) {
  const Located found = Locate(KeyOf(Kernel().currentIndex, identifier));
  if (found.buffer == 0) {
    G1ERR(92, identifier);
    return;
  }
  Buffer b(found.buffer);
  DeleteRecord(b, found.record);
}

// Deletes every stored segment of DEVICE (index 1 to 4), buffer by buffer,
// walking the device's key range through the next-entry operation. The
// device itself is being cleared or released, so nothing is announced.
void DeleteDevice(int32_t device) {
  const int32_t end = KeyOf(device + 1, 0);
  for (int32_t a : BufferList()) {
    Buffer b(a);
    if (!Intact(b)) return;
    int32_t key = KeyOf(device, 0), record = 0, first = 1;
    for (;;) {
      int32_t found = 0;
      G1DMY5(b(b.tail() + 3), key, record, first, found);
      if (found == 0 || key >= end) break;
      b(5) += b(record);
      b(record + 1) = 0;
      Remove(b, key);
    }
  }
}

// The first entry of B's directory with a key above KEY (not below it when
// INCLUSIVE), following the leaves' sibling links.
bool NextEntry(Buffer& b, bool inclusive, int32_t& key, int32_t& record) {
  const Step leaf = PathTo(b, key).back();
  int32_t o = leaf.node, e = leaf.entry;
  if (!inclusive && e < b.node(o, kCount) && b.key(o, e) == key) ++e;
  for (int guard = 0; o != 0 && guard < b.length(); ++guard) {
    if (e < b.node(o, kCount)) {
      key = b.key(o, e);
      record = b.value(o, e);
      return true;
    }
    o = b.node(o, kNext);
    e = 0;
  }
  return false;
}

}  // namespace

// The next directory entry after KEY in the buffer whose tail lies at word
// TAIL (its fourth tail word): on the first call (FIRST 1) the entry at KEY
// itself counts. FOUND is 1 with KEY and RECORD set, else left alone.
void G1DMY5(int32_t tail, int32_t& key, int32_t& record, int32_t& first, int32_t& found) {
  for (int32_t a : BufferList()) {
    Buffer b(a);
    if (!b.valid() || b(b.tail() + 3) != tail) continue;
    if (NextEntry(b, first != 0, key, record)) found = 1;
    first = 0;
    return;
  }
}

void G1STOR(int32_t code, int32_t arg1, int32_t arg2) {
  (void)arg2;
  switch (code) {
    case 2: EndRecord(); return;
    case 3: DeleteSegment(arg1); return;
    case 4: DeleteDevice(arg1); return;
    default: BeginRecord(arg1); return;
  }
}

namespace {

// NITBUF, clearing the words (CLEAR) or finding them 0 already.
void RegisterBuffer(std::span<int32_t> BUFFER, int32_t LENGTH, bool clear) {
  if (!G1ENTR(6, kNoSegment)) return;
  G1ARGN(1);
  const int32_t address = BUFFER.empty() ? 0 : GsLoc(BUFFER[0]);
  if (address != 0 && Registered(address)) {
    G1ERR(22, 0);
    return;
  }
  G1ARGN(2);
  if (LENGTH < kMinimumBuffer || static_cast<std::size_t>(LENGTH) > BUFFER.size()) {
    G1ERR(113, LENGTH);
    return;
  }
  const int32_t registered = GsRegisterWords(BUFFER.first(static_cast<std::size_t>(LENGTH)));
  if (registered == 0) {
    G1ERR(212, 0);  // no room for another buffer
    return;
  }
  if (clear) std::memset(BUFFER.data(), 0, static_cast<std::size_t>(LENGTH) * sizeof(int32_t));
  BUFFER[0] = Kernel().bufferHead;
  BUFFER[1] = kFirstRecord;
  BUFFER[2] = LENGTH;
  BUFFER[4] = 0;
  Buffer b(registered);
  b(b.tail() + 2) = 0;
  b(4) = LENGTH - 13;  // records, free area and nodes: all but the 8 head and 5 tail words
  const int32_t header = NewNode(b, 1);
  const int32_t root = NewNode(b, 1);
  b(b.tail()) = header;
  b.node(header, kCount) = 1;
  b.key(header, 0) = 0;
  b.value(header, 0) = root;
  b(b.tail() + 3) = IG2RIX(registered) + LENGTH - 5;
  b(LENGTH) = kCheckValue;
  b(kFirstRecord) = b(4);
  KernelState& k = Kernel();
  k.bufferHead = registered;
  k.bufferCurrent = registered;
  k.storageKind = 1;
}

}  // namespace

void NITBUF(std::span<int32_t> BUFFER, int32_t LENGTH) { RegisterBuffer(BUFFER, LENGTH, true); }

void RegisterZeroedBuffer(std::span<int32_t> buffer, int32_t length) { RegisterBuffer(buffer, length, false); }

void RLSBUF(std::span<int32_t> BUFFER) {
  if (!G1ENTR(7, kNoSegment)) return;
  G1ARGN(1);
  const int32_t address = BUFFER.empty() ? 0 : GsLoc(BUFFER[0]);
  if (address == 0 || !Registered(address)) {
    G1ERR(22, 0);
    return;
  }
  // Unlink it from the list.
  KernelState& k = Kernel();
  if (k.bufferHead == address) {
    k.bufferHead = BUFFER[0];
  } else {
    for (int32_t a = k.bufferHead; a != 0;) {
      int32_t* w = GsWord(a);
      if (w == nullptr) break;
      if (w[0] == address) {
        w[0] = BUFFER[0];
        break;
      }
      a = w[0];
    }
  }
  Buffer b(address);
  const int32_t remembered = Kernel().currentNumber;
  for (int32_t r = kFirstRecord; r < b(2);) {
    const int32_t length = b(r);
    if (length < 2) break;
    const int32_t header = b(r + 1);
    if (header != 0) {
      const int32_t device = static_cast<int32_t>((static_cast<uint32_t>(header) >> 28) & 3u) + 1;
      KernelState& s = Kernel();
      const int32_t slot = s.openSlot[static_cast<std::size_t>(device)];
      if (slot != 0) {
        G1SELD(s.deviceTable[static_cast<std::size_t>(slot)]);
        Announce(address, r, 0);
        G1CMD1(9, static_cast<int32_t>(static_cast<uint32_t>(header) & kIdentifierBits));
        Announce(address, r, -1);
      }
    }
    r += length;
  }
  G1SELD(remembered);
  KernelState& s = Kernel();
  if (s.bufferCurrent == address) {
    s.bufferCurrent = 0;
    s.storageKind = 0;
  }
  GsForgetWords(address);
}

void LPSPIC(int32_t ID, int32_t DETECTABLE) {
  if (!G1ENTR(66, kNeedDevice)) return;
  G1ARGN(1);
  G2ICHK(ID, 1, 268435455);
  G1ARGN(2);
  G2ICHK(DETECTABLE, 0, 1);
  KernelState& k = Kernel();
  Located found;
  if (k.segment == ID && k.openRecord != 0) {
    found = {k.bufferCurrent, k.openRecord};
  } else {
    found = Locate(KeyOf(k.currentIndex, ID));
  }
  if (found.buffer == 0) {
    G1ERR(92, ID);
    return;
  }
  Buffer b(found.buffer);
  uint32_t header = static_cast<uint32_t>(b(found.record + 1));
  header = DETECTABLE == 1 ? (header | kDetectable) : (header & ~kDetectable);
  b(found.record + 1) = static_cast<int32_t>(header);
  Announce(found.buffer, found.record, 0);
  KernelState& s = Kernel();
  s.words[0] = CommandWord(14, ID, 0);
  s.words[1] = 2 + DETECTABLE * 2 * 256;
  s.wordCount = 2;
  G1EXEC();
  Announce(found.buffer, found.record, -1);
}

// The directory of the buffer at ADDRESS, for the tests: every key with its
// record index, in key order.
std::vector<std::pair<int32_t, int32_t>> GraphicsBufferDirectory(int32_t address) {
  std::vector<std::pair<int32_t, int32_t>> entries;
  Buffer b(address);
  if (!b.valid()) return entries;
  int32_t o = b.root();
  while (b.node(o, kLevel) > 1 && b.node(o, kCount) > 0) o = b.value(o, 0);
  for (int guard = 0; o != 0 && guard < 100000; ++guard) {
    for (int32_t e = 0; e < b.node(o, kCount); ++e) entries.emplace_back(b.key(o, e), b.value(o, e));
    o = b.node(o, kNext);
  }
  return entries;
}

int32_t GraphicsFindSegment(int32_t device, int32_t identifier) { return Locate(KeyOf(device, identifier)).record; }

}  // namespace korvel
