// Keyed data buffer: buffers, entries, typed puts and gets, error reports.
#include "foundation/text/printf.h"
#include "ui/databuf.h"
#include "foundation/state/module_state.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <iterator>
#include <memory>

#include "foundation/callbyname/callbyname.h"
#include "ui/databuf_internal.h"
#include "ui/ui_msg.h"

namespace korvel {
namespace {

// Indexed by type code minus one, so the order here must follow the codes from kBfInt to kBfTvc.
constexpr const char* kTypeNames[] = {"INT", "IVC", "REA", "RVC", "DBL", "DVC", "TXT", "TVC"};

// The raw pointers below point into the list of buffers. A list node stays where it is when others
// are appended, so they hold until ResetDataBufState clears the list.
struct DataBufState {
  std::list<BfBuffer> buffers;  // in creation order; never deleted
  BfBuffer* defaultBuffer = nullptr;
  BfBuffer* current = nullptr;
  // The buffer BfFindConstantBuffer last found and the name it was asked
  // for: buffers are never deleted and only appended, so the first of a
  // name stays the first.
  const char* foundName = nullptr;
  // Set together with foundName, and only after a successful search, so a name that has no buffer
  // yet is searched for again at the next call.
  BfBuffer* found = nullptr;
  // The typed puts and gets fill this before they look for the entry; BfError takes only a routine
  // and a code and reads the rest from here.
  BfErrorContext error;
};

DataBufState& State() {
  return ModuleState<DataBufState, Lifetime::Program, ResetLayer::Interface, ResetDataBufState>::Get();
}

// Missing texts are written as one blank in messages.
std::string OrBlank(const std::optional<std::string>& text) { return text ? *text : std::string(" "); }

// Keeps a null key apart from an empty one: BfError can then leave out the key where its message
// allows that.
std::optional<std::string> KeyCopy(StrArg key) {
  if (!key) return std::nullopt;
  return std::string(key.view());
}

// Every entry operation sets the context: the texts are assigned into the
// room the last one left, not made anew.
void SetContext(StrArg key, const char* expected) {
  BfErrorContext& e = State().error;
  if (key && e.key) e.key->assign(key.view());
  else e.key = KeyCopy(key);
  // The text is dropped here, so a routine that wants it in the context has to set it after this
  // call, as BfPutTxt does.
  e.text.reset();
  e.expected.assign(expected);
  e.actual.clear();
  e.truncated = 0;
  e.index = 0;
  e.length = 0;
}

BfEntry* AppendFor(StrArg key, int32_t type) { return BfAppendEntry(key, type); }

// Common part of the scalar puts: the entry of the type, or null after the
// report (wrong type) or the trace (failed append). The trace's text is made
// only when it is written.
template <typename TraceText>
BfEntry* ScalarEntry(StrArg key, int32_t type, const char* routine, const TraceText& traceText) {
  // A null key also finds nothing; it goes on to BfAppendEntry, which refuses it.
  BfEntry* entry = BfFindEntry(key);
  if (entry == nullptr) {
    entry = AppendFor(key, type);
    if (entry == nullptr) {
      BfTrace(routine, traceText());
      return nullptr;
    }
  }
  // A put never changes the type of an entry. BfPutInt on a key that holds a DBL reports -2 and
  // leaves the old value in place; the key must be deleted before it can take another type.
  if (entry->type != type) {
    State().error.actual = kTypeNames[entry->type - 1];
    BfError(routine, -2);
    return nullptr;
  }
  return entry;
}

// Common part of the vector puts: the entry ready for n values, or null.
BfEntry* VectorEntry(StrArg key, int32_t type, int32_t n, const char* routine) {
  // The type is checked before anything is cleared, so a put of the wrong type leaves the old
  // values whole.
  BfEntry* entry = BfFindEntry(key);
  if (entry != nullptr) {
    if (entry->type != type) {
      State().error.actual = kTypeNames[entry->type - 1];
      BfError(routine, -2);
      return nullptr;
    }
    BfFreeValues(entry);
  }
  // The old values are gone by now. An empty put therefore leaves an existing entry with its key,
  // its type and a count of 0, and makes no entry for a key that is missing. Null is no error in
  // this case, and nothing is reported.
  if (n < 1) return nullptr;
  if (entry == nullptr) {
    entry = AppendFor(key, type);
    if (entry == nullptr) {
      BfTrace(routine, key ? StrPrintf("key = %s, nval = %d", std::string(key.view()).c_str(), n)
                           : StrPrintf("key = NULL, nval = %d", n));
      return nullptr;
    }
  }
  return entry;
}

// Common part of the gets: the entry when it has the type (or its partner).
BfEntry* GetEntry(StrArg key, int32_t type, int32_t partner, const char* routine) {
  // The scalar gets pass their own type as partner too, and so accept one type only. The vector
  // gets pass the matching scalar type, which lets a single value be read as a vector of one.
  BfEntry* entry = BfFindEntry(key);
  if (entry == nullptr) {
    BfError(routine, -1);
    return nullptr;
  }
  if (entry->type != type && entry->type != partner) {
    State().error.actual = kTypeNames[entry->type - 1];
    BfError(routine, -2);
    return nullptr;
  }
  return entry;
}

// Range of a vector get: number to fetch from first, at most maximum.
int32_t FetchCount(const BfEntry& entry, bool scalar, int32_t maximum, int32_t first) {
  // A scalar has position 0 only.
  if (scalar && first != 0) return 0;
  // With a count of 5 and first 3, two values are left: a maximum of 10 gives 2, a maximum of 1
  // gives 1, and a maximum of 0 sets no limit and gives 2. With first 7 the difference is -2,
  // which the last line turns into 0.
  int32_t fetched = entry.count - first;
  if (maximum >= 1 && fetched > maximum) fetched = maximum;
  return std::max(fetched, 0);
}

template <typename T>
int32_t GetVector(StrArg key, int32_t maximum, int32_t first, std::vector<T>& out, int32_t vectorType,
                  int32_t scalarType, const char* expected, const char* routine, const std::vector<T> BfEntry::*vec,
                  T BfEntry::*scalar) {
  // Cleared before any test, so that out is empty after every return of 0.
  out.clear();
  BfEnsureDefault();
  SetContext(key, expected);
  BfEntry* entry = GetEntry(key, vectorType, scalarType, routine);
  if (entry == nullptr) return 0;
  // The type decides which member is read: a scalar lies in its own field, and the entry's vector
  // is then not used.
  const bool isScalar = entry->type == scalarType;
  if (first < 0) first = 0;
  const int32_t fetched = FetchCount(*entry, isScalar, maximum, first);
  if (fetched == 0) return 0;
  if (isScalar) {
    out.push_back(entry->*scalar);
    return 1;
  }
  const auto& values = entry->*vec;
  // The range stays inside the vector because the puts set count to the vector's size and
  // FetchCount never goes past count. Code that changes one of the two has to change the other.
  out.assign(values.begin() + first, values.begin() + first + fetched);
  return fetched;
}

}  // namespace

// This is the live context, not a copy: the next typed put or get overwrites it.
BfErrorContext& BfContext() { return State().error; }

// ---- Buffers ------------------------------------------------------------------

BfBuffer* BfAppendBuffer(StrArg name) {
  // Names are not compared here; BfSelectBuffer searches before it appends.
  BfBuffer& buffer = State().buffers.emplace_back();
  buffer.name = std::string(name.view());
  // An end cursor means that no listing is under way. It has to be set to this list's end, since
  // BfNextEntry compares it with that.
  buffer.cursor = buffer.entries.end();
  return &buffer;
}

void BfEnsureDefault() {
  DataBufState& s = State();
  // Repeated calls cost only this test, which is why the routines below can run the rule at their
  // start.
  if (s.defaultBuffer != nullptr) return;
  s.defaultBuffer = BfAppendBuffer("DEFAULT");
  // A buffer that is already current stays current.
  if (s.current == nullptr) s.current = s.defaultBuffer;
}

BfBuffer* BfFindBuffer(StrArg name) {
  // Only the buffers that existed before the default rule ran are searched.
  const std::size_t existing = State().buffers.size();
  BfEnsureDefault();
  if (!name) return nullptr;
  const std::string_view wanted = name.view();
  std::size_t i = 0;
  for (BfBuffer& buffer : State().buffers) {
    // If there were no buffers at the call, existing is 0 and the loop stops at once. A first
    // search for "DEFAULT" thus returns null, although the rule has just appended a buffer of that
    // name.
    if (i++ == existing) break;
    if (buffer.name.size() == wanted.size() && StrEqualNoCase(buffer.name, wanted)) return &buffer;
  }
  return nullptr;
}

// Remembers one result, so that repeated searches with the same constant skip the walk through the
// buffers.
BfBuffer* BfFindConstantBuffer(const char* name) {
  DataBufState& s = State();
  // The pointers are compared, not the texts. The caller must therefore pass a name whose
  // characters stay the same for as long as its address is in use, such as a string literal. Equal
  // text at another address is only searched for again.
  if (name != nullptr && name == s.foundName && s.found != nullptr) return s.found;
  BfBuffer* buffer = BfFindBuffer(name);
  if (buffer != nullptr) {
    State().foundName = name;
    State().found = buffer;
  }
  return buffer;
}

void BfMakeCurrent(BfBuffer* buffer) {
  // Null is ignored, so the result of a failed search can be passed on and the current buffer
  // stays.
  if (buffer != nullptr) State().current = buffer;
}

BfBuffer* BfSelectBuffer(StrArg name) {
  BfBuffer* buffer = BfFindBuffer(name);
  // An unknown name makes a new buffer. Only a null name fails, and then the current buffer is
  // left as it was.
  if (buffer == nullptr && name) buffer = BfAppendBuffer(name);
  if (buffer == nullptr) {
    uimsg::Put(std::string("Cannot select buffer named: ") + std::string(name.view()));
    return nullptr;
  }
  State().current = buffer;
  return buffer;
}

// Does not run the default rule, so it returns null until another call has made or selected a
// buffer.
BfBuffer* BfCurrentBuffer() { return State().current; }

void BfEmptyBuffer() {
  BfEnsureDefault();
  BfBuffer* buffer = State().current;
  if (buffer == nullptr) return;
  // The entries move to spare with their nodes and are not freed. A BfEntry pointer from before
  // still points to memory, but a later append may give that entry another key and type.
  buffer->spare.splice(buffer->spare.end(), buffer->entries);
  // The old cursor would have followed its entry into the spare list.
  buffer->cursor = buffer->entries.end();
}

void BfSetCaseSensitive(int flag) {
  BfEnsureDefault();
  // Reduced to 1 or 0 because the searches compare the flag with 1.
  if (State().current != nullptr) State().current->caseFlag = flag != 0 ? 1 : 0;
}

// Starts a listing that BfNextEntry continues, in the order in which the entries were appended.
// Each buffer has its own cursor. The result points to the key inside the entry, so it must be
// copied if the entry may be deleted and used again meanwhile.
const std::string* BfFirstEntry(int32_t& type) {
  BfEnsureDefault();
  BfBuffer* buffer = State().current;
  type = 0;
  if (buffer == nullptr) return nullptr;
  buffer->cursor = buffer->entries.begin();
  if (buffer->cursor == buffer->entries.end()) return nullptr;
  type = buffer->cursor->type;
  return &buffer->cursor->key;
}

const std::string* BfNextEntry(int32_t& type) {
  BfEnsureDefault();
  BfBuffer* buffer = State().current;
  type = 0;
  // At the end the cursor is not moved, since stepping past the end is undefined. Further calls
  // keep returning null with type 0 until BfFirstEntry starts again.
  if (buffer == nullptr || buffer->cursor == buffer->entries.end()) return nullptr;
  ++buffer->cursor;
  if (buffer->cursor == buffer->entries.end()) return nullptr;
  type = buffer->cursor->type;
  return &buffer->cursor->key;
}

// ---- Entries --------------------------------------------------------------------

BfEntry* BfAppendEntry(StrArg key, int32_t type) {
  // Does not look for the key first. The puts do that; a second entry of the same key would stay
  // hidden behind the first, which is the one the searches find.
  BfEnsureDefault();
  BfBuffer* buffer = State().current;
  if (buffer == nullptr) return nullptr;
  if (!key) {
    // An entry needs a key; refuse it as the failed append it would be.
    BfError("BfAppendEntry", -99);
    uimsg::Put("Cannot append key:  of type:" + std::to_string(type));
    return nullptr;
  }
  // Deleted entries wait in spare, so a buffer that is emptied and filled again takes new nodes
  // only when it outgrows its earlier size.
  if (buffer->spare.empty()) {
    BfEntry& entry = buffer->entries.emplace_back();
    entry.key = std::string(key.view());
    entry.type = type;
    return &entry;
  }
  // A spare entry, as a new one would be: its key and type, nothing else.
  buffer->entries.splice(buffer->entries.end(), buffer->spare, buffer->spare.begin());
  BfEntry& entry = buffer->entries.back();
  entry.key.assign(key.view());
  entry.type = type;
  // Each value field is reset, or the entry would show what an earlier key left in it. A field
  // added to BfEntry has to be reset here as well. Clearing a vector keeps its room for the next
  // put.
  entry.count = 0;
  entry.ival = 0;
  entry.rval = 0.0f;
  entry.dval = 0.0;
  entry.tval.reset();
  entry.ivec.clear();
  entry.rvec.clear();
  entry.dvec.clear();
  entry.tvec.clear();
  return &entry;
}

namespace {

// The first entry of the current buffer under key; entries.end() when none.
// A buffer that compares keys exactly looks at the length and the first
// character before the text: most keys differ there.
std::list<BfEntry>::iterator FindIn(BfBuffer& buffer, std::string_view key) {
  // The entries are walked from the oldest on, so the cost of a search grows with the number of
  // entries.
  auto it = buffer.entries.begin();
  const auto end = buffer.entries.end();
  if (buffer.caseFlag != 1) {
    while (it != end && !StrEqualNoCase(it->key, key)) ++it;
    return it;
  }
  // An empty key is handled apart because front() below needs at least one character.
  if (key.empty()) {
    while (it != end && !it->key.empty()) ++it;
    return it;
  }
  const std::size_t n = key.size();
  const char first = key.front();
  for (; it != end; ++it) {
    const std::string& k = it->key;
    // The length comes first: once it equals n, which is at least 1 here, the stored key has a
    // first character to look at.
    if (k.size() == n && k.front() == first && std::char_traits<char>::compare(k.data(), key.data(), n) == 0) break;
  }
  return it;
}

void EraseEntry(BfBuffer& buffer, std::list<BfEntry>::iterator it) {
  // An iterator goes with its node into the other list. Without this step BfNextEntry would carry
  // on through the spare entries. Deleting the entry that the listing stands on therefore ends the
  // listing.
  if (buffer.cursor == it) buffer.cursor = buffer.entries.end();
  buffer.spare.splice(buffer.spare.end(), buffer.entries, it);
}

}  // namespace

// Reports nothing and leaves the error context alone; a null key and a missing key both give null.
// The pointer serves until the entry is deleted or its buffer emptied.
BfEntry* BfFindEntry(StrArg key) {
  BfEnsureDefault();
  BfBuffer* buffer = State().current;
  if (buffer == nullptr || !key) return nullptr;
  const auto it = FindIn(*buffer, key.view());
  return it != buffer->entries.end() ? &*it : nullptr;
}

void BfDeleteEntry(BfEntry* entry) {
  BfEnsureDefault();
  BfBuffer* buffer = State().current;
  if (buffer == nullptr || entry == nullptr) return;
  // The entry is looked up by its address, because the splice needs an iterator. An entry of a
  // buffer that is not current is not found, and nothing happens.
  for (auto it = buffer->entries.begin(); it != buffer->entries.end(); ++it) {
    if (&*it != entry) continue;
    EraseEntry(*buffer, it);
    return;
  }
}

void BfDeleteKey(StrArg key) {
  BfEnsureDefault();
  BfBuffer* buffer = State().current;
  if (buffer == nullptr || !key) return;
  // Only the first match goes, and a missing key is passed over without a report.
  const auto it = FindIn(*buffer, key.view());
  if (it != buffer->entries.end()) EraseEntry(*buffer, it);
}

void BfDeleteKeysAndMarks(std::span<const char* const> keys, std::string_view prefix) {
  BfEnsureDefault();
  BfBuffer* buffer = State().current;
  if (buffer == nullptr) return;
  // Each key deletes the first entry that has it. Exact keys match one of
  // them at most, so the deletes may be made in any order; a buffer that
  // ignores case deletes key by key.
  constexpr std::size_t kMost = 32;
  // The single walk below has room for kMost keys, so longer lists also go key by key, with one
  // search for each key and one for its mark.
  if (buffer->caseFlag != 1 || keys.size() > kMost) {
    std::string marked;
    for (const char* key : keys) {
      if (key == nullptr) continue;
      BfDeleteKey(key);
      marked.assign(prefix).append(key);
      BfDeleteKey(marked);
    }
    return;
  }
  std::array<bool, 2 * kMost> done{};
  // The keys measured once, not at every entry they are compared with.
  std::array<std::string_view, kMost> views{};
  std::size_t left = 0;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // For the keys "A" and "B" with the prefix "*", slot 0 stands for "A", 1 for "*A", 2 for "B"
    // and 3 for "*B", and left starts at 4. A null key has both its slots done from the start and
    // is never matched.
    done[2 * i] = done[2 * i + 1] = keys[i] == nullptr;
    left += keys[i] == nullptr ? 0 : 2;
    if (keys[i] != nullptr) views[i] = keys[i];
  }
  // The walk ends early once each target has been found.
  for (auto it = buffer->entries.begin(); it != buffer->entries.end() && left > 0;) {
    const std::string_view key = it->key;
    const bool isMark = key.size() >= prefix.size() && key.substr(0, prefix.size()) == prefix;
    const std::string_view name = isMark ? key.substr(prefix.size()) : key;
    // The target: 2 i for key i, 2 i + 1 for its mark.
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t target = kNone;
    for (std::size_t i = 0; i < keys.size() && target == kNone; ++i) {
      // An entry that begins with the prefix may be a mark or a listed key of just that spelling,
      // so both are tried. In the example above, "*B" gives the name "B" and target 3. A target
      // that is done is passed over.
      if (isMark && !done[2 * i + 1] && name == views[i]) target = 2 * i + 1;
      else if (!done[2 * i] && key == views[i]) target = 2 * i;
    }
    if (target == kNone) {
      ++it;
      continue;
    }
    done[target] = true;
    --left;
    // The next entry must be taken before the erase, which moves this node to spare; a step from
    // it afterwards would go on in that list.
    const auto next = std::next(it);
    EraseEntry(*buffer, it);
    it = next;
  }
}

// Empties an entry but leaves it in the buffer with its key and type.
void BfFreeValues(BfEntry* entry) {
  if (entry == nullptr) return;
  switch (entry->type) {
    case kBfIvc: entry->ivec.clear(); break;
    case kBfRvc: entry->rvec.clear(); break;
    case kBfDvc: entry->dvec.clear(); break;
    case kBfTxt: entry->tval.reset(); break;
    case kBfTvc: entry->tvec.clear(); break;
    // INT, REA and DBL entries keep both their value and their count.
    default: return;
  }
  entry->count = 0;
}

int32_t BfGetNval(StrArg key) {
  const BfEntry* entry = BfFindEntry(key);
  // A missing key gives 0 without a report, and so does an entry that was emptied.
  return entry != nullptr ? entry->count : 0;
}

int32_t BfGetTextLength(StrArg key) {
  const BfEntry* entry = BfFindEntry(key);
  if (entry == nullptr) return 0;
  if (entry->type == kBfTxt) return entry->tval ? static_cast<int32_t>(entry->tval->size()) : 0;
  if (entry->type == kBfTvc) return static_cast<int32_t>(StrVecMaxLen(entry->tvec));
  // Numeric entries have no text and give the same 0 as a missing key.
  return 0;
}

std::optional<std::string> BfGetTypeName(StrArg key) {
  const BfEntry* entry = BfFindEntry(key);
  if (entry == nullptr) return std::nullopt;
  return BfTypeName(entry->type);
}

std::optional<std::string> BfTypeName(int32_t type) {
  // The code is checked before it serves as an index into the names.
  if (type < kBfInt || type > kBfTvc) return std::nullopt;
  return std::string(kTypeNames[type - 1]);
}

void BfPutInt(StrArg key, int32_t value) {
  BfEnsureDefault();
  SetContext(key, "INT");
  const auto trace = [&] {
    return key ? StrPrintf("key = %s, dval = %d", std::string(key.view()).c_str(), value)
               : StrPrintf("key = NULL, ival = %d", value);
  };
  BfEntry* entry = ScalarEntry(key, kBfInt, "BfPutInt", trace);
  if (entry == nullptr) return;
  entry->ival = value;
  // The count of 1 is what lets BfGetIvc read this entry as a vector of one, since FetchCount
  // works from it.
  entry->count = 1;
}

void BfPutRea(StrArg key, double value) {
  BfEnsureDefault();
  SetContext(key, "REA");
  const auto trace = [&] {
    return key ? StrPrintf("key = %s, rval = %g", std::string(key.view()).c_str(), value)
               : StrPrintf("key = NULL, rval = %g", value);
  };
  BfEntry* entry = ScalarEntry(key, kBfRea, "BfPutRea", trace);
  if (entry == nullptr) return;
  // Stored in single precision, so a value such as 0.1 comes back as the nearest float. The trace
  // text shows the value before rounding.
  entry->rval = static_cast<float>(value);
  entry->count = 1;
}

void BfPutDbl(StrArg key, double value) {
  BfEnsureDefault();
  SetContext(key, "DBL");
  const auto trace = [&] {
    return key ? StrPrintf("key = %s, dval = %g", std::string(key.view()).c_str(), value)
               : StrPrintf("key = NULL, dval = %g", value);
  };
  BfEntry* entry = ScalarEntry(key, kBfDbl, "BfPutDbl", trace);
  if (entry == nullptr) return;
  entry->dval = value;
  entry->count = 1;
}

void BfPutTxt(StrArg key, StrArg text) {
  BfEnsureDefault();
  SetContext(key, "TXT");
  // Has to follow SetContext, which drops the text.
  State().error.text = text ? std::optional<std::string>(std::string(text.view())) : std::nullopt;
  const auto trace = [&] {
    const std::string k = key ? std::string(key.view()) : std::string();
    const std::string t = text ? std::string(text.view()) : std::string();
    if (key && text) return StrPrintf("key = %s, tval = %s", k.c_str(), t.c_str());
    if (text) return StrPrintf("key = NULL, tval = %s", t.c_str());
    if (key) return StrPrintf("key = %s, tval = NULL", k.c_str());
    return std::string("key = NULL, tval = NULL");
  };
  BfEntry* entry = ScalarEntry(key, kBfTxt, "BfPutTxt", trace);
  if (entry == nullptr) return;
  // A null text still makes an entry, with a count of 1 and no text in it. BfGetTxt then returns
  // nothing, as for a missing key, but without a report.
  entry->tval = text ? std::optional<std::string>(std::string(text.view())) : std::nullopt;
  entry->count = 1;
}

int32_t BfGetInt(StrArg key) {
  BfEnsureDefault();
  SetContext(key, "INT");
  const BfEntry* entry = GetEntry(key, kBfInt, kBfInt, "BfGetInt");
  // The 0 of a failed get looks like a stored 0; only the report tells them apart. Types are not
  // converted either: a REA or DBL entry under this key gives -2.
  return entry != nullptr ? entry->ival : 0;
}

float BfGetRea(StrArg key) {
  BfEnsureDefault();
  SetContext(key, "REA");
  const BfEntry* entry = GetEntry(key, kBfRea, kBfRea, "BfGetRea");
  return entry != nullptr ? entry->rval : 0.0f;
}

double BfGetDbl(StrArg key) {
  BfEnsureDefault();
  SetContext(key, "DBL");
  const BfEntry* entry = GetEntry(key, kBfDbl, kBfDbl, "BfGetDbl");
  return entry != nullptr ? entry->dval : 0.0;
}

std::optional<std::string> BfGetTxt(StrArg key) {
  BfEnsureDefault();
  SetContext(key, "TXT");
  const BfEntry* entry = GetEntry(key, kBfTxt, kBfTxt, "BfGetTxt");
  if (entry == nullptr) return std::nullopt;
  return entry->tval;
}

void BfPutIvc(StrArg key, std::span<const int32_t> values) {
  BfEnsureDefault();
  SetContext(key, "IVC");
  const auto n = static_cast<int32_t>(values.size());
  BfEntry* entry = VectorEntry(key, kBfIvc, n, "BfPutIvc");
  // Null also stands for an empty put, which has already emptied the entry.
  if (entry == nullptr) return;
  // VectorEntry has cleared the old values by now, so the span must not point into this same
  // entry. This holds for the other vector puts too.
  entry->ivec.assign(values.begin(), values.end());
  entry->count = n;
}

void BfPutRvc(StrArg key, std::span<const float> values) {
  BfEnsureDefault();
  SetContext(key, "RVC");
  const auto n = static_cast<int32_t>(values.size());
  BfEntry* entry = VectorEntry(key, kBfRvc, n, "BfPutRvc");
  if (entry == nullptr) return;
  entry->rvec.assign(values.begin(), values.end());
  entry->count = n;
}

void BfPutDvc(StrArg key, std::span<const double> values) {
  BfEnsureDefault();
  SetContext(key, "DVC");
  const auto n = static_cast<int32_t>(values.size());
  BfEntry* entry = VectorEntry(key, kBfDvc, n, "BfPutDvc");
  if (entry == nullptr) return;
  entry->dvec.assign(values.begin(), values.end());
  entry->count = n;
}

void BfPutTvc(StrArg key, std::span<const std::string> texts) {
  BfEnsureDefault();
  SetContext(key, "TVC");
  const auto n = static_cast<int32_t>(texts.size());
  BfEntry* entry = VectorEntry(key, kBfTvc, n, "BfPutTvc");
  if (entry == nullptr) return;
  entry->tvec.assign(texts.begin(), texts.end());
  entry->count = n;
}

int32_t BfGetIvc(StrArg key, int32_t maximum, int32_t first, std::vector<int32_t>& out) {
  // After BfPutInt has stored 7 under a key, a get with maximum 0 and first 0 returns 1 and puts 7
  // in out; with first 1 it returns 0.
  return GetVector(key, maximum, first, out, kBfIvc, kBfInt, "IVC or INT", "BfGetIvc", &BfEntry::ivec, &BfEntry::ival);
}

int32_t BfGetRvc(StrArg key, int32_t maximum, int32_t first, std::vector<float>& out) {
  return GetVector(key, maximum, first, out, kBfRvc, kBfRea, "RVC or REA", "BfGetRvc", &BfEntry::rvec, &BfEntry::rval);
}

int32_t BfGetDvc(StrArg key, int32_t maximum, int32_t first, std::vector<double>& out) {
  return GetVector(key, maximum, first, out, kBfDvc, kBfDbl, "DVC or DBL", "BfGetDvc", &BfEntry::dvec, &BfEntry::dval);
}

// Follows the steps of GetVector but is written out, because the scalar text is optional and a
// missing one needs a replacement.
int32_t BfGetTvc(StrArg key, int32_t maximum, int32_t first, StrVec& out) {
  out.clear();
  BfEnsureDefault();
  SetContext(key, "TVC or TXT");
  const BfEntry* entry = GetEntry(key, kBfTvc, kBfTxt, "BfGetTvc");
  if (entry == nullptr) return 0;
  const bool isScalar = entry->type == kBfTxt;
  if (first < 0) first = 0;
  const int32_t fetched = FetchCount(*entry, isScalar, maximum, first);
  if (fetched == 0) return 0;
  if (isScalar) {
    // A TXT entry without a text counts as one empty text.
    out.push_back(entry->tval.value_or(std::string()));
    return 1;
  }
  out.assign(entry->tvec.begin() + first, entry->tvec.begin() + first + fetched);
  return fetched;
}

std::optional<std::string> BfGetTv1(StrArg key, int32_t index) {
  BfEnsureDefault();
  SetContext(key, "TVC or TXT");
  const BfEntry* entry = GetEntry(key, kBfTvc, kBfTxt, "BfGetTv1");
  if (entry == nullptr) return std::nullopt;
  // The index starts at 0. A TXT entry has a count of 1 and so takes index 0 only; an emptied
  // entry refuses every index with -3.
  if (index < 0 || index >= entry->count) {
    State().error.index = index;
    State().error.actual = kTypeNames[entry->type - 1];
    BfError("BfGetTv1", -3);
    return std::nullopt;
  }
  if (entry->type == kBfTxt) return entry->tval;
  const std::string& text = entry->tvec[static_cast<std::size_t>(index)];
  // An empty text of a vector is returned as no text, without a report, whereas the empty text of
  // a TXT entry is returned as it is.
  if (text.empty()) return std::nullopt;
  return text;
}

// ---- Error reports ----------------------------------------------------------------

void BfError(StrArg routine, int code) {
  if (code == 0) return;
  // The caller must have filled the fields that its code uses: actual for -2, index and actual for
  // -3, text and length for -4, truncated and length for -5.
  const BfErrorContext& e = State().error;
  const std::string key = OrBlank(e.key);
  switch (code) {
    case -1:
      uimsg::Put("Cannot find any data with key:");
      uimsg::Put(key);
      break;
    case -2:
      uimsg::Put(StrPrintf("Key: %s contains %s data, not %s data", key.c_str(), e.actual.c_str(), e.expected.c_str()));
      break;
    case -3: uimsg::Put(StrPrintf("Illegal index: %d for %s Key: %s", e.index, e.actual.c_str(), key.c_str())); break;
    case -4: {
      // With the key NAME, the text ABCDEF and a length of 4 the line reads: NAME: "ABCDEF"
      // truncated to 4 characters. Without a key it starts at the quote.
      std::string line = e.key ? *e.key + ": " : std::string();
      line += "\"" + OrBlank(e.text) + "\"" + StrPrintf(" truncated to %d characters", e.length);
      uimsg::Put(line);
      break;
    }
    case -5:
      uimsg::Put(e.key ? StrPrintf("%s: %d entries truncated to %d characters", e.key->c_str(), e.truncated, e.length)
                       : StrPrintf("%d entries truncated to %d characters", e.truncated, e.length));
      break;
    case -99:
      uimsg::Put("Out of memory in:");
      uimsg::Put(std::string(routine.view()));
      break;
    default: break;
  }
  // Reached for every code but 0, so a code without a message of its own still sets the status.
  uimsg::StatusSet("DATABUF", routine ? routine.view() : std::string_view(" "), code, 2);
}

void BfTrace(StrArg routine, StrArg text) {
  uimsg::Trace("DATABUF", routine ? routine.view() : " ", text ? text.view() : " ");
}

// ---- Computational code -----------------------------------------------------------

namespace {

// A blank-padded key as the buffer sees it.
std::string PadKey(std::string_view key) { return PadToStr(key).value_or(std::string(" ")); }

// Copies a fetched text into the caller's field; a cut is reported as -4.
void DeliverText(std::string_view KEY, const std::optional<std::string>& text, std::span<char> TEXT,
                 const char* routine) {
  // A result of 0 means that nothing was cut, and the context then stays as the get left it.
  if (StrToPad(text, TEXT) == 0) return;
  BfErrorContext& e = State().error;
  e.key = PadKey(KEY);
  e.text = text;
  // The width of the caller's field, which is the length named in the message.
  e.length = static_cast<int32_t>(TEXT.size());
  BfError(routine, -4);
}

}  // namespace

// The routines from here on take blank-padded texts and count positions from 1. They convert both
// and leave the work to the Bf routines, which count from 0.
void BFGNVL(std::string_view KEY, int32_t& N) { N = BfGetNval(PadKey(KEY)); }

void BFGTLN(std::string_view KEY, int32_t& LENGTH) { LENGTH = BfGetTextLength(PadKey(KEY)); }

// Both arguments go through PadKey, which puts one blank where the conversion yields no text, so
// BfPutTxt gets no null from here.
void BFPTXT(std::string_view KEY, std::string_view TEXT) { BfPutTxt(PadKey(KEY), PadKey(TEXT)); }

void BFGTXT(std::string_view KEY, std::span<char> TEXT) {
  const std::optional<std::string> text = BfGetTxt(PadKey(KEY));
  // Blanked whether or not a text was found, so a failed get leaves no old characters in the
  // field.
  std::fill(TEXT.begin(), TEXT.end(), ' ');
  if (text) DeliverText(KEY, text, TEXT, "BFGTXT");
}

void BFPTVC(std::string_view KEY, int32_t N, std::string_view TEXTS, int32_t LEN) {
  // Leaves an existing entry as it is, unlike BFPIVC and BFPRVC, where an N below 1 empties it.
  if (N < 1) return;
  std::optional<StrVec> texts = PadVecToStrVec(N, TEXTS, LEN);
  if (!texts) {
    // No put has set the context yet, so what the last operation left there is dropped before the
    // report.
    State().error = BfErrorContext{};
    uimsg::Put("CF77StrVecFromF77 failed conversion of " + std::to_string(N) + " texts");
    BfError("BFPTVC", -99);
    return;
  }
  BfPutTvc(PadKey(KEY), *texts);
}

void BFGTVC(std::string_view KEY, int32_t MAXN, int32_t FIRST, int32_t& NGOT, std::span<char> TEXTS, int32_t LEN) {
  StrVec texts;
  // A FIRST of 1 means the first text. A FIRST of 0 becomes -1, which BfGetTvc raises to 0, so it
  // gives the same result.
  NGOT = BfGetTvc(PadKey(KEY), MAXN, FIRST - 1, texts);
  // TEXTS is left untouched in both cases, so the caller has to look at NGOT before reading it.
  if (NGOT == 0 || LEN < 1) return;
  const int cut = StrVecToPad(NGOT, texts, LEN, TEXTS);
  if (cut == 0) return;
  BfErrorContext& e = State().error;
  e.key = PadKey(KEY);
  e.truncated = cut;
  e.length = LEN;
  BfError("BFGTVC", -5);
}

void BFGTV1(std::string_view KEY, int32_t INDEX, std::span<char> TEXT) {
  // An index out of range is reported as counted from 0: an INDEX of 9 appears as 8 in the
  // message.
  const std::optional<std::string> text = BfGetTv1(PadKey(KEY), INDEX - 1);
  std::fill(TEXT.begin(), TEXT.end(), ' ');
  if (text) DeliverText(KEY, text, TEXT, "BFGTV1");
}

void BFPINT(std::string_view KEY, int32_t VALUE) { BfPutInt(PadKey(KEY), VALUE); }
void BFGINT(std::string_view KEY, int32_t& VALUE) { VALUE = BfGetInt(PadKey(KEY)); }
// The float widens to double and is narrowed again in BfPutRea, which gives back the same value.
void BFPREA(std::string_view KEY, float VALUE) { BfPutRea(PadKey(KEY), VALUE); }
void BFGREA(std::string_view KEY, float& VALUE) { VALUE = BfGetRea(PadKey(KEY)); }
void BFPDBL(std::string_view KEY, double VALUE) { BfPutDbl(PadKey(KEY), VALUE); }
void BFGDBL(std::string_view KEY, double& VALUE) { VALUE = BfGetDbl(PadKey(KEY)); }

void BFPIVC(std::string_view KEY, int32_t N, std::span<const int32_t> VALUES) {
  // N is tested before the cast, since a negative number would become a huge size. A count beyond
  // the span is cut to the span's size.
  const std::size_t n = N < 1 ? 0 : std::min(static_cast<std::size_t>(N), VALUES.size());
  BfPutIvc(PadKey(KEY), VALUES.first(n));
}

void BFPRVC(std::string_view KEY, int32_t N, std::span<const float> VALUES) {
  const std::size_t n = N < 1 ? 0 : std::min(static_cast<std::size_t>(N), VALUES.size());
  BfPutRvc(PadKey(KEY), VALUES.first(n));
}

void BFGIVC(std::string_view KEY, int32_t MAXN, int32_t FIRST, int32_t& NGOT, std::span<int32_t> VALUES) {
  std::vector<int32_t> values;
  NGOT = BfGetIvc(PadKey(KEY), MAXN, FIRST - 1, values);
  // The copy stops at the end of VALUES, whatever MAXN allowed; NGOT is the number fetched.
  std::copy_n(values.begin(), std::min(values.size(), VALUES.size()), VALUES.begin());
}

void BFGRVC(std::string_view KEY, int32_t MAXN, int32_t FIRST, int32_t& NGOT, std::span<float> VALUES) {
  std::vector<float> values;
  // For an entry of 5 values, a MAXN of 2 and a FIRST of 4 fetch the fourth and fifth value, and
  // NGOT is 2.
  NGOT = BfGetRvc(PadKey(KEY), MAXN, FIRST - 1, values);
  std::copy_n(values.begin(), std::min(values.size(), VALUES.size()), VALUES.begin());
}

void ResetDataBufState() {
  DataBufState& s = State();
  // Ends every BfBuffer and BfEntry pointer handed out so far. The pointers below have to go with
  // the list; a found left behind would be returned by BfFindConstantBuffer for the same name.
  s.buffers.clear();
  s.defaultBuffer = nullptr;
  s.current = nullptr;
  s.foundName = nullptr;
  s.found = nullptr;
  s.error = BfErrorContext{};
}

}  // namespace korvel
