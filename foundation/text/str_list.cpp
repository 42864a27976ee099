// Text lists: nodes, navigation, searches, insertion and removal.
#include <iterator>
#include <new>

#include "foundation/state/module_state.h"
#include "foundation/text/str.h"
#include "platform/bigmem.h"
#include "foundation/text/str_match.h"

namespace korvel {

namespace {

// Nodes are cut from blocks of this many bytes, pieces of the system's
// zeroed memory that the menu tree's records share (one large page for
// both at start).
constexpr std::size_t kNodeBlock = std::size_t{64} * 1024;

// The link lies in the first bytes of the returned node itself, so the chain of free nodes takes
// no extra memory.
struct FreeNode {
  FreeNode* next;
};

struct NodePool {
  // Lists are destroyed by the destructors that run at exit.
  static constexpr bool kUsedAtExit = true;
  // next and end bound the part of the current block not yet cut. Both start null, which leaves 0
  // bytes, so the first take that finds no free node fetches a block.
  char* next = nullptr;
  char* end = nullptr;
  FreeNode* free = nullptr;
};

// The pool's reset leaves it as it is: the nodes it has handed out belong to
// lists that outlive any reset, and its blocks are never given back.
void KeepNodes() {}

NodePool& Nodes() { return ModuleState<NodePool, Lifetime::Program, ResetLayer::Foundation, KeepNodes>::Get(); }

}  // namespace

void* StrNodeTake() {
  NodePool& pool = Nodes();
  if (FreeNode* node = pool.free) {
    // The link must be read before the node is handed out, because the new owner overwrites it.
    pool.free = node->next;
    return node;
  }
  // A block of 65536 bytes yields 1365 nodes of 48; the last 16 bytes are too few for another and
  // stay unused.
  if (static_cast<std::size_t>(pool.end - pool.next) < kStrNodeBytes) {
    pool.next = static_cast<char*>(platform::BigPieceTake(kNodeBlock));
    if (pool.next == nullptr) throw std::bad_alloc();
    pool.end = pool.next + kNodeBlock;
  }
  void* node = pool.next;
  // 48 is a multiple of 16, so every node keeps the alignment of the block's start up to 16 bytes.
  pool.next += kStrNodeBytes;
  return node;
}

// Puts the node at the head of the free chain, so the next take returns it first. Whatever the
// node held must be destroyed already, and a node may be given back only once per take, or two
// lists could receive the same memory.
void StrNodeGive(void* node) noexcept {
  if (node == nullptr) return;
  NodePool& pool = Nodes();
  auto* free = static_cast<FreeNode*>(node);
  // The old head is linked before it is replaced; the other way round the rest of the chain would
  // be lost.
  free->next = pool.free;
  pool.free = free;
}

namespace {

// Both comparisons are false for an absent wanted text, so a search for one matches no node, not
// even an empty one.
bool TextsEqual(const std::string& text, StrArg wanted, bool exact) {
  return exact ? StrEqual(text, wanted) : StrEqualNoCase(text, wanted);
}

}  // namespace

StrList StrListNodeNew() { return StrList(1); }

StrList StrListNodeNewText(StrArg text) { return StrList{std::string(text.view())}; }

StrListNode StrListNodeDelete(StrList& list, StrListNode node) {
  // Erasing end() is undefined, so it is handed back unchanged. After a real erase only iterators
  // to the dropped node become invalid.
  if (node == list.end()) return node;
  return list.erase(node);
}

StrListNode StrListFirst(StrList& list) { return list.begin(); }

// std::prev must not be applied to the end of an empty list.
StrListNode StrListLast(StrList& list) { return list.empty() ? list.end() : std::prev(list.end()); }

StrListNode StrListFind(StrList& list, StrListNode node, StrArg text, bool exact) {
  for (; node != list.end(); ++node)
    if (TextsEqual(*node, text, exact)) return node;
  return list.end();
}

StrListNode StrListFind(StrList& list, StrArg text, bool exact) { return StrListFind(list, list.begin(), text, exact); }

StrListNode StrListFindSub(StrList& list, StrListNode node, StrArg sub, bool exact, int& offset) {
  // Set before the search, so it still holds -1 when no node matches. An empty sub matches the
  // first node at offset 0.
  offset = -1;
  for (; node != list.end(); ++node) {
    const int at = exact ? StrIndex(sub, *node) : StrIndexNoCase(sub, *node);
    if (at >= 0) {
      offset = at;
      return node;
    }
  }
  return list.end();
}

StrListNode StrListInsertAfter(StrList& list, StrListNode node, StrArg text) {
  // std::next(end()) is undefined, so the append case is handled apart.
  if (node == list.end()) return list.insert(list.end(), std::string(text.view()));
  return list.insert(std::next(node), std::string(text.view()));
}

StrListNode StrListInsertBefore(StrList& list, StrListNode node, StrArg text) {
  // Inserting before end() already appends, so no test is needed here.
  return list.insert(node, std::string(text.view()));
}

bool StrListAddUnique(StrList& list, StrArg text, bool exact) {
  if (StrListFind(list, text, exact) != list.end()) return false;
  list.emplace_back(text.view());
  return true;
}

bool StrListRemove(StrList& list, StrArg text, bool exact) {
  const StrListNode node = StrListFind(list, text, exact);
  if (node == list.end()) return false;
  // Only the first match goes; later nodes with the same text stay.
  list.erase(node);
  return true;
}

const std::string* StrListGetText(const StrList& list, StrList::const_iterator node, int k) {
  if (node == list.end()) return nullptr;
  for (; k > 0; --k)
    if (++node == list.end()) return nullptr;
  for (; k < 0; ++k) {
    // Tested before the step, since moving back from begin() is undefined. From the third node, k
    // = -2 gives the first text and k = -3 gives null.
    if (node == list.begin()) return nullptr;
    --node;
  }
  // Points into the node itself, so it is valid only while that node stays in the list.
  return &*node;
}

int StrListCount(const StrList& list, StrList::const_iterator node) {
  // Walks the nodes one by one, so the cost grows with the count; end() gives 0.
  return static_cast<int>(std::distance(node, list.end()));
}

StrList StrListCopy(const StrList& list, StrList::const_iterator node) { return StrList(node, list.end()); }

// With node == begin() this empties the list, with end() it removes nothing.
void StrListFree(StrList& list, StrListNode node) { list.erase(node, list.end()); }

StrVec StrListToVec(const StrList& list, StrList::const_iterator node) { return StrVec(node, list.end()); }

int StrListAbbrevFind(const StrList& list, StrArg input) { return str_detail::AbbrevFind(list, input); }

int StrListWildMatch(StrArg pattern, const StrList& list, std::span<int> flags, bool exactCase) {
  return str_detail::WildMatchAll(pattern, list, flags, exactCase);
}

}  // namespace korvel
