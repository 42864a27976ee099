// Two compact members of the menu tree's records.
//
// A text that may be absent, kept in one pointer: null when there is no
// text. The menu tree's records hold many such texts, most of them never
// set, so that a record holding them as std::optional<std::string> (40 bytes
// each) grew by hundreds of bytes. WxOptText offers the part of the
// optional's interface the interface code uses (has_value, bool, *, ->,
// value, value_or, emplace, reset, assignment and comparison) and converts
// to a StrArg and, by a copy, to a std::optional<std::string>.
#pragma once

#include <compare>
#include <cstddef>
#include <initializer_list>
#include <list>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "foundation/state/module_state.h"
#include "foundation/text/str.h"

namespace korvel {

// Blocks of the menu tree's pool (menuitem.cpp): the records and the small
// objects they own come from it, cut from large blocks in turn, and a block
// given back is kept for the next one of its size. Sizes are counted in
// steps of kStep bytes; a block larger than the free lists reach is left to
// the general heap.
namespace wxpool {

inline constexpr std::size_t kStep = 16;
inline constexpr std::size_t kSizes = 128;  // up to 2 KiB

// Under the address sanitizer every block comes from the general heap, so
// that a record used after it was given back is still caught.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kPooled = false;
#else
inline constexpr bool kPooled = true;
#endif
#else
inline constexpr bool kPooled = true;
#endif

struct FreeBlock {
  FreeBlock* next;
};

struct Pool {
  // Records are given back from the destructors that run at exit.
  static constexpr bool kUsedAtExit = true;
  char* next = nullptr;  // the rest of the block being cut
  char* end = nullptr;
  FreeBlock* free[kSizes] = {};
};

// The pool's reset leaves it as it is: the blocks it has handed out are the
// menu tree's, which lives as long as the program, and those on its free
// lists are pieces of blocks never given back.
inline void KeepPool() {}

// The program's pool.
inline Pool& ThePool() { return ModuleState<Pool, Lifetime::Program, ResetLayer::Interface, KeepPool>::Get(); }

// The blocks of no free list, and those that need a new block cut.
void* TakeSlow(std::size_t bytes);
void GiveSlow(void* block, std::size_t bytes);

}  // namespace wxpool

// (The common cases, a block of a free list or one cut from the current
// block, are taken where they are asked for: the sizes are mostly known
// when compiling.)
inline void* WxPoolAlloc(std::size_t bytes) {
  using namespace wxpool;
  const std::size_t steps = (bytes + kStep - 1) / kStep;
  if (kPooled && steps != 0 && steps < kSizes) {
    Pool& pool = ThePool();
    if (FreeBlock* block = pool.free[steps]) {
      pool.free[steps] = block->next;
      return block;
    }
    const std::size_t size = steps * kStep;
    if (static_cast<std::size_t>(pool.end - pool.next) >= size) {
      void* block = pool.next;
      pool.next += size;
      return block;
    }
  }
  return TakeSlow(bytes);
}

inline void WxPoolFree(void* block, std::size_t bytes) {
  using namespace wxpool;
  if (block == nullptr) return;
  const std::size_t steps = (bytes + kStep - 1) / kStep;
  if (!kPooled || steps == 0 || steps >= kSizes) return GiveSlow(block, bytes);
  Pool& pool = ThePool();
  auto* free = static_cast<FreeBlock*>(block);
  free->next = pool.free[steps];
  pool.free[steps] = free;
}

template <typename T, typename... Args>
T* WxPoolNew(Args&&... args) {
  void* block = WxPoolAlloc(sizeof(T));
  try {
    return ::new (block) T(std::forward<Args>(args)...);
  } catch (...) {
    WxPoolFree(block, sizeof(T));
    throw;
  }
}

template <typename T>
void WxPoolDelete(T* object) {
  if (object == nullptr) return;
  object->~T();
  WxPoolFree(object, sizeof(T));
}

class WxOptText {
 public:
  WxOptText() = default;
  WxOptText(std::nullopt_t) {}  // NOLINT: implicit like the optional's
  WxOptText(const WxOptText& other) : text_(other.text_ != nullptr ? WxPoolNew<std::string>(*other.text_) : nullptr) {}
  WxOptText(WxOptText&& other) noexcept : text_(std::exchange(other.text_, nullptr)) {}
  WxOptText(std::string text) : text_(WxPoolNew<std::string>(std::move(text))) {}                   // NOLINT
  WxOptText(const char* text) : text_(text != nullptr ? WxPoolNew<std::string>(text) : nullptr) {}  // NOLINT
  WxOptText(const std::optional<std::string>& text)                                                 // NOLINT
      : text_(text ? WxPoolNew<std::string>(*text) : nullptr) {}
  WxOptText(std::optional<std::string>&& text)  // NOLINT
      : text_(text ? WxPoolNew<std::string>(std::move(*text)) : nullptr) {}
  ~WxOptText() { WxPoolDelete(text_); }

  WxOptText& operator=(const WxOptText& other) {
    if (this != &other) {
      if (other.text_ == nullptr) reset();
      else Set(*other.text_);
    }
    return *this;
  }
  WxOptText& operator=(WxOptText&& other) noexcept {
    if (this != &other) {
      WxPoolDelete(text_);
      text_ = std::exchange(other.text_, nullptr);
    }
    return *this;
  }
  WxOptText& operator=(std::nullopt_t) {
    reset();
    return *this;
  }
  WxOptText& operator=(const std::string& text) {
    Set(text);
    return *this;
  }
  WxOptText& operator=(std::string&& text) {
    Set(std::move(text));
    return *this;
  }
  // A null pointer leaves no text.
  WxOptText& operator=(const char* text) {
    if (text != nullptr) Set(std::string(text));
    else reset();
    return *this;
  }
  WxOptText& operator=(std::string_view text) {
    Set(std::string(text));
    return *this;
  }
  WxOptText& operator=(const std::optional<std::string>& text) {
    if (text) Set(*text);
    else reset();
    return *this;
  }
  WxOptText& operator=(std::optional<std::string>&& text) {
    if (text) Set(std::move(*text));
    else reset();
    return *this;
  }

  bool has_value() const { return text_ != nullptr; }
  explicit operator bool() const { return text_ != nullptr; }
  std::string& operator*() { return *text_; }
  const std::string& operator*() const { return *text_; }
  std::string* operator->() { return text_; }
  const std::string* operator->() const { return text_; }
  std::string& value() {
    if (text_ == nullptr) throw std::bad_optional_access();
    return *text_;
  }
  const std::string& value() const {
    if (text_ == nullptr) throw std::bad_optional_access();
    return *text_;
  }
  std::string value_or(std::string_view other) const { return text_ != nullptr ? *text_ : std::string(other); }
  template <typename... Args>
  std::string& emplace(Args&&... args) {
    Set(std::string(std::forward<Args>(args)...));
    return *text_;
  }
  void reset() {
    WxPoolDelete(text_);
    text_ = nullptr;
  }

  // A copy in the optional's form, for the routines that take one.
  std::optional<std::string> optional() const {
    return text_ != nullptr ? std::optional<std::string>(*text_) : std::nullopt;
  }
  operator std::optional<std::string>() const { return optional(); }  // NOLINT: implicit by design
  operator StrArg() const {                                           // NOLINT: implicit by design
    return text_ != nullptr ? StrArg(std::string_view(*text_)) : StrArg();
  }

  friend bool operator==(const WxOptText& a, const WxOptText& b) {
    if (a.text_ == nullptr || b.text_ == nullptr) return a.text_ == b.text_;
    return *a.text_ == *b.text_;
  }
  friend bool operator==(const WxOptText& a, std::nullopt_t) { return a.text_ == nullptr; }
  friend bool operator==(const WxOptText& a, const std::optional<std::string>& b) {
    if (a.text_ == nullptr || !b) return a.text_ == nullptr && !b;
    return *a.text_ == *b;
  }
  friend bool operator==(const WxOptText& a, std::string_view b) { return a.text_ != nullptr && *a.text_ == b; }
  friend bool operator==(const WxOptText& a, const std::string& b) { return a.text_ != nullptr && *a.text_ == b; }
  friend bool operator==(const WxOptText& a, const char* b) {
    return b == nullptr ? a.text_ == nullptr : a.text_ != nullptr && *a.text_ == b;
  }

 private:
  template <typename S>
  void Set(S&& text) {
    if (text_ != nullptr) *text_ = std::forward<S>(text);
    else text_ = WxPoolNew<std::string>(std::forward<S>(text));
  }

  std::string* text_ = nullptr;
};

// A list of texts kept in one pointer, null while the list has never held a
// text. Most of an item's lists stay empty, and an empty std::list costs 24
// bytes in every record. WxOptList reads as a StrList (it converts to a
// const one, and offers the list's reading members); what changes the list
// goes through the members below or through edit(), which gives the list
// itself, made on first use.
class WxOptList {
 public:
  using value_type = std::string;
  using size_type = StrList::size_type;
  using iterator = StrList::iterator;
  using const_iterator = StrList::const_iterator;
  using reference = std::string&;
  using const_reference = const std::string&;

  WxOptList() = default;
  WxOptList(const WxOptList& other) : list_(other.empty() ? nullptr : WxPoolNew<StrList>(*other.list_)) {}
  WxOptList(WxOptList&& other) noexcept : list_(std::exchange(other.list_, nullptr)) {}
  WxOptList(const StrList& list) : list_(list.empty() ? nullptr : WxPoolNew<StrList>(list)) {}        // NOLINT
  WxOptList(StrList&& list) : list_(list.empty() ? nullptr : WxPoolNew<StrList>(std::move(list))) {}  // NOLINT
  WxOptList(std::initializer_list<std::string> texts)
      : list_(texts.size() == 0 ? nullptr : WxPoolNew<StrList>(texts)) {}
  ~WxOptList() { WxPoolDelete(list_); }

  WxOptList& operator=(const WxOptList& other) {
    if (this != &other) *this = other.list();
    return *this;
  }
  WxOptList& operator=(WxOptList&& other) noexcept {
    if (this != &other) {
      WxPoolDelete(list_);
      list_ = std::exchange(other.list_, nullptr);
    }
    return *this;
  }
  WxOptList& operator=(const StrList& list) {
    if (list_ != nullptr) *list_ = list;
    else if (!list.empty()) list_ = WxPoolNew<StrList>(list);
    return *this;
  }
  WxOptList& operator=(StrList&& list) {
    if (list_ != nullptr) *list_ = std::move(list);
    else if (!list.empty()) list_ = WxPoolNew<StrList>(std::move(list));
    return *this;
  }
  WxOptList& operator=(std::initializer_list<std::string> texts) {
    if (list_ != nullptr) *list_ = texts;
    else if (texts.size() != 0) list_ = WxPoolNew<StrList>(texts);
    return *this;
  }

  // The list; an empty one shared by every unset list.
  const StrList& list() const { return list_ != nullptr ? *list_ : Empty(); }
  operator const StrList&() const { return list(); }  // NOLINT: implicit by design
  // The list to change, made on first use.
  StrList& edit() {
    if (list_ == nullptr) list_ = WxPoolNew<StrList>();
    return *list_;
  }

  bool empty() const { return list_ == nullptr || list_->empty(); }
  size_type size() const { return list_ != nullptr ? list_->size() : 0; }
  const_iterator begin() const { return list().begin(); }
  const_iterator end() const { return list().end(); }
  const_iterator cbegin() const { return list().begin(); }
  const_iterator cend() const { return list().end(); }
  iterator begin() { return edit().begin(); }
  iterator end() { return edit().end(); }
  const std::string& front() const { return list_->front(); }
  const std::string& back() const { return list_->back(); }
  std::string& front() { return list_->front(); }
  std::string& back() { return list_->back(); }
  void push_back(const std::string& text) { edit().push_back(text); }
  void push_back(std::string&& text) { edit().push_back(std::move(text)); }
  template <typename... Args>
  std::string& emplace_back(Args&&... args) {
    return edit().emplace_back(std::forward<Args>(args)...);
  }
  void push_front(const std::string& text) { edit().push_front(text); }
  void clear() {
    if (list_ != nullptr) list_->clear();
  }
  iterator erase(const_iterator at) { return list_->erase(at); }
  iterator insert(const_iterator at, const std::string& text) { return edit().insert(at, text); }

  friend bool operator==(const WxOptList& a, const WxOptList& b) { return a.list() == b.list(); }
  friend bool operator==(const WxOptList& a, const StrList& b) { return a.list() == b; }

 private:
  static const StrList& Empty() {
    static const StrList kEmpty;
    return kEmpty;
  }

  StrList* list_ = nullptr;
};

}  // namespace korvel
