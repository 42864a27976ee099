// Heap texts of the interface code: copies, trimming and case, quoting,
// comparisons, wildcard and abbreviation matching, natural ordering, vectors
// and lists of texts, and conversions between texts and numbers.
//
// The interface code passes texts that may be absent, and several results
// distinguish "no text" from an empty one. Inputs are therefore taken as a
// StrArg (a view that may be null; it converts from const char*, std::string,
// std::string_view and std::optional<std::string>), and results that may be
// absent are std::optional<std::string>. Every returned text is a new value
// owned by the caller. Texts hold no NUL characters. Case folding is ASCII
// only, whatever the locale.
#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvel {

// A read-only text argument that may be absent ("null"). It only views the
// caller's text, so it is meant as a parameter type: never keep one beyond
// the call it was passed to.
class StrArg {
 public:
  constexpr StrArg() = default;
  constexpr StrArg(std::nullptr_t) {}  // NOLINT: implicit by design
  constexpr StrArg(std::nullopt_t) {}  // NOLINT
  constexpr StrArg(const char* text)   // NOLINT
      : present_(text != nullptr), view_(text != nullptr ? std::string_view(text) : std::string_view()) {}
  constexpr StrArg(std::string_view text) : present_(true), view_(text) {}  // NOLINT
  StrArg(const std::string& text) : present_(true), view_(text) {}          // NOLINT
  StrArg(const std::optional<std::string>& text)                            // NOLINT
      : present_(text.has_value()), view_(text ? std::string_view(*text) : std::string_view()) {}

  constexpr bool is_null() const { return !present_; }
  constexpr explicit operator bool() const { return present_; }
  // The text; empty for an absent one.
  constexpr std::string_view view() const { return view_; }
  constexpr std::size_t size() const { return view_.size(); }

 private:
  bool present_ = false;
  std::string_view view_;
};

// A vector of owned texts. An empty element stands for an absent one.
using StrVec = std::vector<std::string>;

// The nodes of the text lists. A list of texts is made node by node, and the
// interface code makes thousands of them at start (the menu tree's labels and
// lists), each a small block of one size: they are cut in turn from larger
// blocks, and a node given back is kept for the next one, so that a node costs
// a few instructions in place of a call of the general heap. Blocks are
// pieces of the system's zeroed memory and are never given back. (Under the address sanitizer every node comes
// from the general heap, so that a node used after it was given back is still
// caught.)
void* StrNodeTake();
void StrNodeGive(void* node) noexcept;
inline constexpr std::size_t kStrNodeBytes = 48;

template <typename T>
struct StrNodeAllocator {
  using value_type = T;
  StrNodeAllocator() noexcept = default;
  template <typename U>
  StrNodeAllocator(const StrNodeAllocator<U>&) noexcept {}  // NOLINT: implicit like std::allocator's

  static constexpr bool kPooled() {
#if defined(__SANITIZE_ADDRESS__)
    return false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return false;
#else
    return sizeof(T) <= kStrNodeBytes && alignof(T) <= alignof(std::max_align_t);
#endif
#else
    return sizeof(T) <= kStrNodeBytes && alignof(T) <= alignof(std::max_align_t);
#endif
  }

  T* allocate(std::size_t n) {
    if constexpr (kPooled()) {
      if (n == 1) return static_cast<T*>(StrNodeTake());
    }
    return std::allocator<T>().allocate(n);
  }
  void deallocate(T* p, std::size_t n) noexcept {
    if constexpr (kPooled()) {
      if (n == 1) {
        StrNodeGive(p);
        return;
      }
    }
    std::allocator<T>().deallocate(p, n);
  }
  template <typename U>
  friend bool operator==(const StrNodeAllocator&, const StrNodeAllocator<U>&) noexcept {
    return true;
  }
};

// A doubly linked list of owned texts. A node is reached through an iterator;
// the list's end() stands for "no node".
using StrList = std::list<std::string, StrNodeAllocator<std::string>>;
using StrListNode = StrList::iterator;

// ---------------------------------------------------------------------------
// Texts

// Length of the text, 0 for none.
std::size_t StrLen(StrArg text);
// Copy of the text; none for none.
std::optional<std::string> StrDup(StrArg text);
// Copy of at most n characters (n below 0 counts as 0); none for none.
std::optional<std::string> StrNDup(StrArg text, int n);
// Concatenation; a copy of the other when one is absent, none when both are.
std::optional<std::string> StrCat(StrArg a, StrArg b);
// p becomes the concatenation of p and b; nothing happens when b is absent.
void StrAppend(std::optional<std::string>& p, StrArg b);
// Drops the text held in p.
void StrFree(std::optional<std::string>& p);
// Drops the text held in p and stores q instead.
void StrReplace(std::optional<std::string>& p, std::optional<std::string> q);
// True for an absent or empty text.
bool StrIsEmpty(StrArg text);
// True for an empty text or one of white space only; false for an absent one.
bool StrIsBlank(StrArg text);
// Copy without leading and trailing white space; none when nothing is left.
std::optional<std::string> StrTrim(StrArg text);
// In place: letter 'L'/'l' lower case, 'U'/'u' upper case, anything else
// leaves the text as it is.
void StrCase(std::optional<std::string>& p, char letter);
std::optional<std::string> StrUpperDup(StrArg text);
std::optional<std::string> StrLowerDup(StrArg text);

// Quoted copy with quote character q: none for no text or q of '\0'; an empty
// text gives q, blank, q; a text that already begins and ends with q is
// copied as it is; otherwise q, the text with every q doubled, q.
std::optional<std::string> StrQuote(StrArg text, char q);
// StrQuote only when the text holds a blank (an empty text gives q, blank,
// q); otherwise a plain copy.
std::optional<std::string> StrQuoteIfBlank(StrArg text, char q);
// The quoted text that starts with q at offset pos (0-based): runs to the
// first q that is not doubled, a doubled q standing for one q. On success pos
// moves past the closing q; an empty quoted text gives one blank. None (pos
// unchanged) when there is no q at pos or no closing q.
std::optional<std::string> StrUnquote(StrArg text, char q, int& pos);

// Comparisons. Each is false when a text is absent.
bool StrEqual(StrArg a, StrArg b);
// The first n characters are equal; a text that ends before n equals only one
// that ends at the same place; n below 1 gives true (texts present).
bool StrNEqual(StrArg a, StrArg b, int n);
bool StrEqualNoCase(StrArg a, StrArg b);
// As StrNEqual ignoring case, except that n below 1 gives true outright.
bool StrNEqualNoCase(StrArg a, StrArg b, int n);
// Offset of the first occurrence of sub in text; -1 when absent or either is
// none.
int StrIndex(StrArg sub, StrArg text);
int StrIndexNoCase(StrArg sub, StrArg text);

// Natural order ignoring case: -1, 0 or 1. When the lengths differ and both
// texts end in digits, the trailing numbers are aligned at the end (ITEM9
// compares as "ITEM 9" against ITEM10), so shorter numbers come first. An
// absent text sorts before any text.
int StrCompareNatural(StrArg a, StrArg b);

// The wildcard characters: any run of characters (also none), and exactly
// one character.
inline constexpr char kWildAnyRun = '*';
inline constexpr char kWildOneChar = '&';
// True when the text holds a wildcard character.
bool StrHasWildcard(StrArg text);
// True when text matches pattern; ASCII case ignored unless exactCase.
bool StrWildMatch(StrArg pattern, StrArg text, bool exactCase);
// Whether input names keyword, ignoring case: -1 an exact match, the
// keyword's length for an abbreviation, 0 none. A "-" in the input may skip
// to the next "-" of a keyword without blanks (OUT-FI names OUTPUT-FILE). The
// keyword EXIT is never abbreviated.
int StrAbbrevMatch(StrArg keyword, StrArg input);
// With wildcards in input: input as a pattern matched against keyword,
// ignoring case; otherwise true when input names keyword.
bool StrMatch(StrArg keyword, StrArg input);

// ---------------------------------------------------------------------------
// Text vectors. A span of texts stands for a count and a vector of texts
// passed together.

// A vector of n empty (absent) texts; empty for n below 1.
StrVec PtrVecNew(int n);
// Drops every text of the vector.
void StrVecFree(StrVec& vec);
StrVec StrVecDup(std::span<const std::string> vec);
// Longest length; 0 for none.
std::size_t StrVecMaxLen(std::span<const std::string> vec);
// Cuts fixed-width fields out of text: field i has widths[i] characters
// (blank-padded) and the fields are separated by gap characters, which are
// dropped. The text is first cut or blank-padded to n * gap + sum of widths,
// n being widths.size(). Empty when there are no widths or no text.
StrVec StrVecFromFixed(StrArg text, std::span<const int> widths, int gap);
// Joins texts into fixed-width fields separated by gap blanks, none after the
// last: text i starts field i and is cut at its width; a missing or empty
// text leaves its field blank. None when there are no widths.
std::optional<std::string> StrVecToFixed(std::span<const std::string> vec, std::span<const int> widths, int gap);
// Index of an equal element, -1 when none.
int StrVecFind(StrArg text, std::span<const std::string> vec);
int StrVecFindNoCase(StrArg text, std::span<const std::string> vec);
// Sets flags[i] to 1 for each element that matches pattern (other flags are
// left as they are); returns the number of matches.
int StrVecWildMatch(StrArg pattern, std::span<const std::string> vec, std::span<int> flags, bool exactCase);
// Index of the element that input names: an exact match wins over
// abbreviations; -1 when ambiguous (two exact matches, or no exact match and
// several abbreviations), -2 when none.
int StrVecAbbrevFind(std::span<const std::string> vec, StrArg input);
// Sets flags[i] to 1 for each element whose value as a number equals that of
// text (in single or double precision); returns the count, 0 when text is no
// number.
int StrVecFloatMatch(StrArg text, std::span<const std::string> vec, std::span<int> flags);
int StrVecDoubleMatch(StrArg text, std::span<const std::string> vec, std::span<int> flags);
// Sorts ascending by StrCompareNatural (a Shell sort, so equal elements keep
// the order that sort gives them).
void StrVecSortNatural(std::span<std::string> vec);

// ---------------------------------------------------------------------------
// Text lists. "From a node on" means from that node to the end of its list.

// A one-node list holding an empty text.
StrList StrListNodeNew();
// A one-node list holding a copy of the text (empty for none).
StrList StrListNodeNewText(StrArg text);
// Unlinks node from the list and drops it; returns the node that followed.
StrListNode StrListNodeDelete(StrList& list, StrListNode node);
StrListNode StrListFirst(StrList& list);
// The last node; end() for an empty list.
StrListNode StrListLast(StrList& list);
// First node from node on whose text equals text (exactly, or ignoring case);
// end() when none.
StrListNode StrListFind(StrList& list, StrListNode node, StrArg text, bool exact);
StrListNode StrListFind(StrList& list, StrArg text, bool exact);
// First node from node on whose text contains sub; offset receives its
// position in that text, -1 when none.
StrListNode StrListFindSub(StrList& list, StrListNode node, StrArg sub, bool exact, int& offset);
// A new node holding a copy of text, linked after or before node; with
// node == end() the text is appended at the end. Returns the new node.
StrListNode StrListInsertAfter(StrList& list, StrListNode node, StrArg text);
StrListNode StrListInsertBefore(StrList& list, StrListNode node, StrArg text);
// Appends text unless a node holds it already; true when it was added.
bool StrListAddUnique(StrList& list, StrArg text, bool exact);
// Deletes the first node holding text; true when one was removed.
bool StrListRemove(StrList& list, StrArg text, bool exact);
// The list's own text k steps forward (k > 0) or back (k < 0) from node;
// null when that runs off the list.
const std::string* StrListGetText(const StrList& list, StrList::const_iterator node, int k);
// Number of nodes from node on.
int StrListCount(const StrList& list, StrList::const_iterator node);
// Copy of the list from node on.
StrList StrListCopy(const StrList& list, StrList::const_iterator node);
// Drops the nodes from node on.
void StrListFree(StrList& list, StrListNode node);
// Copies of the texts from node on.
StrVec StrListToVec(const StrList& list, StrList::const_iterator node);
int StrListAbbrevFind(const StrList& list, StrArg input);
int StrListWildMatch(StrArg pattern, const StrList& list, std::span<int> flags, bool exactCase);

// ---------------------------------------------------------------------------
// Numbers. Texts are read and written with a decimal point whatever the locale.

// True for a whole text that is a finite decimal number: the first character
// one of "0123456789.+-", "d"/"D" accepted as exponent letters, nothing but
// white space after the number. value is set only on success.
bool StrToDouble(StrArg text, double& value);
// StrToDouble and strictly within the single-precision range.
bool StrToFloat(StrArg text, float& value);
// StrToDouble and a whole number strictly between -2147483647 and 2147483647.
bool StrToInt(StrArg text, int& value);
std::string StrFromInt(int value);
// The value printed with the current format, then tidied (StrNumTidy).
std::string StrFromFloat(float value);
std::string StrFromDouble(double value);
// Sets the printf-style format for StrFromFloat or StrFromDouble; none
// restores the default ("%.14g"). A format must hold exactly one
// floating-point conversion (e, E, f, F, g, G, a, A, with flags, width and
// precision) besides "%%"; any other is refused (false) and the format stays.
bool StrSetFloatFormat(StrArg format);
bool StrSetDoubleFormat(StrArg format);
// Tidied copy of a printed number: an exponent whose digits are all 0 is
// dropped, trailing zeros after a point go, and the mantissa keeps at least
// one digit after a point (2 -> 2.0, 1.2300 -> 1.23, 1e+05 -> 1.0e+05,
// 1e+00 -> 1.0). None for none.
std::optional<std::string> StrNumTidy(StrArg text);

// Clears the module's settings (number formats) back to their start values;
// for tests.
void ResetStrState();

// The text up to its last non-blank character (only blanks are trimmed, and
// copying stops at a NUL); an all-blank text of size 1 or more gives one
// blank, an empty one an empty text. None when memory runs out.
std::optional<std::string> PadToStr(std::string_view text);

}  // namespace korvel
