// Superelement-tree walks and stress-point decoding (see toolkit_walks.h).
//
// A "HIERARCH" record: value 5 is 1 for a superelement to list, value 7 the
// parent's reference, value 8 the number of sub-elements and values 9 on
// their references. Values read from the file are checked before use: a
// sub-element count beyond the record, a reference that lies on its own path
// (a cycle, which would walk for ever) and a tree deeper than the integer
// stack all end the walk with a status instead of a fatal stop.
#include "resfile/records/toolkit_walks.h"

#include <algorithm>
#include <cmath>

#include "resfile/records/stack.h"
#include "resfile/records/status.h"

namespace korvel {

namespace {

int Value(const std::vector<float>& record, std::size_t k) {
  return k >= 1 && k <= record.size() ? static_cast<int>(std::lround(record[k - 1])) : 0;
}

bool Delivered(int status) { return status == 0 || status == kRecLongerThanBuffer; }

// Reads a record and checks its sub-element count against its words.
int ReadNode(const HierarchySource& read, int ref, std::vector<float>& record) {
  record.clear();
  const int status = read(ref, record);
  if (!Delivered(status)) return status;
  const int nsub = Value(record, 8);
  if (record.size() < 8 || nsub < 0 || static_cast<std::size_t>(nsub) > record.size() - 8) return kWalkDamagedRecord;
  return 0;
}

}  // namespace

int WalkSuperelements(const HierarchySource& read, int IHA, std::span<int> LIST, int& NLIST) {
  NLIST = 0;
  IPINIT();
  std::vector<int> path;  // references from IHA down to the current one
  std::vector<float> record;
  auto fail = [&](int status) {
    IPINIT();
    NLIST = 0;
    return status;
  };
  auto enter = [&](int ref) {
    if (std::find(path.begin(), path.end(), ref) != path.end()) return kWalkCycle;
    const int status = ReadNode(read, ref, record);
    if (status != 0) return status;
    path.push_back(ref);
    if (Value(record, 5) == 1) {
      if (static_cast<std::size_t>(NLIST) >= LIST.size()) return kWalkListFull;
      LIST[static_cast<std::size_t>(NLIST++)] = ref;
    }
    return 0;
  };
  if (const int status = enter(IHA); status != 0) return fail(status);
  int k = 1;
  for (;;) {
    const int ref = path.back();
    const int nsub = Value(record, 8);
    if (k <= nsub) {
      const int child = Value(record, static_cast<std::size_t>(8 + k));
      if (child == 0) {
        ++k;
        continue;
      }
      if (IPDEPTH() + 2 > kIntegerStackSize) return fail(kWalkTooDeep);
      IPUSH(k);
      IPUSH(ref);
      if (const int status = enter(child); status != 0) return fail(status);
      k = 1;
      continue;
    }
    // Sub-tree done: back to the parent and its next sub-element.
    if (IPEMPT()) break;
    int parent = 0;
    IPOP(parent);
    IPOP(k);
    path.pop_back();
    if (const int status = ReadNode(read, parent, record); status != 0) return fail(status);
    ++k;
  }
  return 0;
}

int WalkHierarchyPath(const HierarchySource& read, int IHA, int IOPT, std::span<int> LIST, int& NLIST) {
  NLIST = 0;
  std::vector<float> record;
  int child = IHA;
  while (child != 1) {
    int status = ReadNode(read, child, record);
    if (status != 0) return NLIST = 0, status;
    const int parent = Value(record, 7);
    status = ReadNode(read, parent, record);
    if (status != 0) return NLIST = 0, status;
    const int nsub = Value(record, 8);
    if (nsub == 0) break;
    int position = 0;
    for (int k = 1; k <= nsub && position == 0; ++k) {
      if (Value(record, static_cast<std::size_t>(8 + k)) == child) position = k;
    }
    if (position == 0) break;
    // A path longer than LIST can only come from a cycle of parents.
    if (static_cast<std::size_t>(NLIST) >= LIST.size()) return NLIST = 0, kWalkListFull;
    LIST[static_cast<std::size_t>(NLIST++)] = IOPT == 0 ? position : child;
    child = parent;
  }
  std::reverse(LIST.begin(), LIST.begin() + NLIST);
  return 0;
}

int DecodeStressPoints(std::span<const float> record, float& V4, float& V5, float& V6, float& V9, int& N1, int& N2,
                       int& N3, std::span<int> IPT, std::span<float> COORD) {
  if (record.size() < 9) return -3;
  V4 = static_cast<float>(std::lround(record[3]));
  V5 = static_cast<float>(std::lround(record[4]));
  V6 = static_cast<float>(std::lround(record[5]));
  V9 = static_cast<float>(std::lround(record[8]));
  const long packed = std::lround(record[6]);
  const int c1 = static_cast<int>(packed / 10000);
  const int c2 = static_cast<int>((packed % 10000) / 100);
  const int c3 = static_cast<int>(packed % 100);
  const int dim1 = N1;
  const int dim2 = N2;
  if (c2 > dim2 && c1 == 1) {
    N1 = c2;
    N2 = 1;
  } else {
    N1 = c1;
    N2 = c2;
  }
  N3 = c3;
  if (N1 < 0 || N2 < 0 || N3 < 0 || dim1 < 1 || dim2 < 1) return -2;
  const std::size_t plane = static_cast<std::size_t>(dim1) * static_cast<std::size_t>(dim2);
  if (N1 > dim1 || N2 > dim2 || static_cast<std::size_t>(N3) > IPT.size() / plane) return -2;
  std::size_t word = 9;  // 0-based: value 10
  std::size_t point = 0;
  for (int i1 = 1; i1 <= N1; ++i1) {
    for (int i2 = 1; i2 <= N2; ++i2) {
      for (int i3 = 1; i3 <= N3; ++i3) {
        if (word >= record.size()) return -3;
        const int value = static_cast<int>(std::lround(record[word]));
        const std::size_t at =
            static_cast<std::size_t>(i1 - 1) +
            static_cast<std::size_t>(dim1) *
                (static_cast<std::size_t>(i2 - 1) + static_cast<std::size_t>(dim2) * static_cast<std::size_t>(i3 - 1));
        IPT[at] = value;
        if (value == -1) {
          word += 1;
          continue;
        }
        if (word + 3 >= record.size()) return -3;
        if (3 * point + 3 > COORD.size()) return -2;
        for (std::size_t c = 0; c < 3; ++c) COORD[3 * point + c] = record[word + 1 + c];
        ++point;
        word += 4;
      }
    }
  }
  return 0;
}

}  // namespace korvel
