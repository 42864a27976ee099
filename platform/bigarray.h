// An allocator for the large arrays a command fills in one pass and reads
// many times (the box selection's element and node tables of a results
// file, a record run's pointer table): an array of a quarter of a large
// page and more is taken from
// BigZeroedAlloc in whole large pages, so that filling it faults in one
// page of 2 MiB at a time where the system offers them, rather than each of
// its 4 KiB pages one by one (each fault a trap, a cleared page and a
// charge to the process). Smaller arrays come from the heap as usual.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "platform/bigmem.h"

namespace korvel::platform {

template <typename T>
struct BigArrayAllocator {
  using value_type = T;
#if defined(__SANITIZE_ADDRESS__)
  // Under the address sanitizer every array comes from the heap, where
  // its bounds are watched.
  static constexpr std::size_t kFromBig = static_cast<std::size_t>(-1);
#else
  static constexpr std::size_t kFromBig = kBigWholeFrom;
#endif

  BigArrayAllocator() = default;
  template <typename U>
  BigArrayAllocator(const BigArrayAllocator<U>&) noexcept {}  // NOLINT: converting, as allocators are

  T* allocate(std::size_t n) {
    if (n > (static_cast<std::size_t>(-1) - kBigPieceBlock) / sizeof(T)) throw std::bad_array_new_length();
    const std::size_t bytes = n * sizeof(T);
    if (bytes < kFromBig) return std::allocator<T>{}.allocate(n);
    void* block = BigZeroedAlloc(bytes);
    if (block == nullptr) throw std::bad_alloc();
    return static_cast<T*>(block);
  }
  void deallocate(T* p, std::size_t n) noexcept {
    const std::size_t bytes = n * sizeof(T);
    if (bytes < kFromBig) {
      std::allocator<T>{}.deallocate(p, n);
    } else {
      BigFree(p, bytes);
    }
  }
};

template <typename T, typename U>
bool operator==(const BigArrayAllocator<T>&, const BigArrayAllocator<U>&) noexcept {
  return true;
}

// A vector of a large array filled in one pass: its room in large pages.
template <typename T>
using BigVector = std::vector<T, BigArrayAllocator<T>>;

// BigArrayAllocator for a vector whose grown room is not cleared: every
// entry is written before it is read, so the room is not written twice.
template <typename T>
struct UnclearedArrayAllocator : BigArrayAllocator<T> {
  using value_type = T;
  template <typename U>
  struct rebind {
    using other = UnclearedArrayAllocator<U>;
  };
  UnclearedArrayAllocator() = default;
  template <typename U>
  UnclearedArrayAllocator(const UnclearedArrayAllocator<U>&) noexcept {}  // NOLINT: converting, as allocators are
  template <typename U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

// A block of N words of a trivial type T, owned: as large as
// BigArrayAllocator takes in large pages, it comes straight from the system
// and is zero without being written; smaller, it comes from the heap,
// zeroed only when asked for. Its words are never written here, so the
// pages a caller never reaches are never touched.
template <typename T>
class BigBlock {
 public:
  BigBlock() = default;
  BigBlock(const BigBlock&) = delete;
  BigBlock& operator=(const BigBlock&) = delete;
  BigBlock(BigBlock&& other) noexcept { *this = std::move(other); }
  BigBlock& operator=(BigBlock&& other) noexcept {
    std::swap(words_, other.words_);
    std::swap(size_, other.size_);
    std::swap(big_, other.big_);
    return *this;
  }
  ~BigBlock() { Free(); }

  // N words in place of those held, all zero when ZEROED (or large); false,
  // and none held, when the memory cannot be had.
  bool Make(std::size_t n, bool zeroed) {
    Free();
    if (n == 0 || n > static_cast<std::size_t>(-1) / 2 / sizeof(T)) return false;
    big_ = n * sizeof(T) >= BigArrayAllocator<T>::kFromBig;
    void* block = big_     ? BigZeroedAlloc(n * sizeof(T))
                  : zeroed ? std::calloc(n, sizeof(T))
                           : std::malloc(n * sizeof(T));
    words_ = static_cast<T*>(block);
    size_ = words_ != nullptr ? n : 0;
    if (words_ == nullptr) big_ = false;
    return words_ != nullptr;
  }
  T* data() const { return words_; }
  std::size_t size() const { return size_; }

 private:
  void Free() noexcept {
    if (big_) {
      BigFree(words_, size_ * sizeof(T));
    } else {
      std::free(words_);
    }
    words_ = nullptr;
    size_ = 0;
    big_ = false;
  }
  T* words_ = nullptr;
  std::size_t size_ = 0;
  bool big_ = false;  // from BigZeroedAlloc, else the heap
};

}  // namespace korvel::platform
