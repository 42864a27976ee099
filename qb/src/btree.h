// B-trees of integer keys kept as records of the node table "D1BTRE" of the
// current directory. A node holds up to 22 entries of L key words and T
// counter words (T 1: equal key words allowed, numbered in insertion order)
// with one address each: child nodes in an internal node, objects in a
// leaf. The root's record never changes; a tree is known by its root.
// Logical results are -1 (true) and 0 (false).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace korvel {

inline constexpr int kBtreeEntries = 22;
inline constexpr int32_t kBtreeLowest = -2147483646;  // the lowest key word

// "INIT" defines the node table in the current directory; "RESTART" finds
// its fields by name; other modes do nothing.
void D1BINI(std::string_view MODE);

// A new empty tree of type T with key length L; ROOT set only when made.
void D1BNEW(int T, int L, int& ROOT);
// Deletes every node of the tree.
void D1BFRE(int ROOT);
// Inserts KEY (L words) with ADDR: STATUS 1 added, 0 when a type 0 tree holds
// KEY already or no node could be made.
void D1BPUT(int ROOT, std::span<const int32_t> KEY, int ADDR, int& STATUS);
// D1BPUT of each key of KEYS (one word each) with ADDR in turn; ADDED the
// entries added. Keys in ascending order, in a tree of type 0 and key
// length 1, are appended to the last leaf without a descent each, and a
// full last leaf is split for the next of them without a search.
void BtreePutMany(int ROOT, std::span<const int32_t> KEYS, int ADDR, int& ADDED);
// Removes one entry (CNT 0: by key words alone); STATUS -1 when removed.
void D1BDEL(int ROOT, std::span<const int32_t> KEY, int CNT, int& STATUS);
// The entry after (KEY, CNT) (CNT 0: after every entry with these key
// words): FOUND -1 with KEYOUT, ADDR and, for type 1, CNT.
void D1BNXT(int ROOT, std::span<const int32_t> KEY, int& CNT, std::span<int32_t> KEYOUT, int& ADDR, int& FOUND);
// Descends to the leaf for KEY, recording the path; POS the last entry not
// greater than KEY (0 when below the first), FOUND -1 on an exact match.
void D1BSRC(int ROOT, std::span<const int32_t> KEY, int CNT, int& NODE, int& POS, int& FOUND);
// Binary search over N entries of a node's key array (entries L + T words
// apart): the last entry not greater than KEY, 1 when below all.
void D1BBIN(std::span<const int32_t> KEYS, std::span<const int32_t> KEY, int L, int CNT, int N, int& POS);
// Compares a stored entry (L key words and the counter) with a search key:
// 1 search key greater, -1 smaller, 0 equal.
void D1BCMP(std::span<const int32_t> STORED, std::span<const int32_t> KEY, int CNT, int L, int& RESULT);

// Level, count, key length, type and the four list fields of a node
// (tests and the set module).
struct BtreeNodeInfo {
  int level, count, keyLength, type, allPrev, allNext, leafPrev, leafNext;
};
BtreeNodeInfo D1BInfo(int NODE);

// While a batch lives, the nodes the routines above read stay in memory
// across calls, and each node changed is written back once, when the
// outermost batch ends. Nothing else may change or delete node records
// meanwhile (the set module's bulk inclusion keeps to the tree routines).
class BtreeBatch {
 public:
  BtreeBatch();
  ~BtreeBatch();
  BtreeBatch(const BtreeBatch&) = delete;
  BtreeBatch& operator=(const BtreeBatch&) = delete;
};

// Forgets the tree of the last descent and its path (tests).
void QbResetBtree();

}  // namespace korvel
