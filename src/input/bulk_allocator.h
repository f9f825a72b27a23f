// Allocator of the evaluator's large arrays: the height maps and the cell grids.
//
// Elements are left uninitialised when an array grows (default initialisation): every height
// and every cell is written by the number-line reader before anything reads it, so zero-filling
// megabytes first would only cost time. With kHugePages, blocks of 512 KiB and more are mapped
// directly, rounded up to whole 2 MiB pages, aligned and advised as transparent huge pages,
// which turns hundreds of page faults per height map into one or two; everything else comes
// from the ordinary heap. Running out of
// memory raises std::bad_alloc.
#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

template <class T, bool kHugePages = true>
struct BulkAllocator {
  using value_type = T;
  template <class U>
  struct rebind {
    using other = BulkAllocator<U, kHugePages>;
  };
  static constexpr size_t kMappedBytes = size_t{2} << 20;
  // From 512 KiB on, rounding up to whole huge pages at most quadruples a block, which keeps a
  // one-byte map within four bytes per height; fresh memory costs far less in huge pages.
  static constexpr size_t kMappedFrom = size_t{512} << 10;

  static size_t Rounded(size_t bytes) {
    return (bytes + kMappedBytes - 1) / kMappedBytes * kMappedBytes;
  }

  BulkAllocator() = default;
  template <class U>
  explicit BulkAllocator(const BulkAllocator<U, kHugePages>& /*other*/) {}

  T* allocate(size_t n) {
    const size_t bytes = n * sizeof(T);
    if (!kHugePages || bytes < kMappedFrom) return std::allocator<T>().allocate(n);
    // Huge pages need 2 MiB alignment: map one huge page more and give back what is not used.
    const size_t mapped = Rounded(bytes) + kMappedBytes;
    void* raw = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) throw std::bad_alloc();
    auto* start = static_cast<char*>(raw);
    char* block =
        start + (kMappedBytes - reinterpret_cast<uintptr_t>(start) % kMappedBytes) % kMappedBytes;
    if (block > start) munmap(start, static_cast<size_t>(block - start));
    char* end = block + Rounded(bytes);
    if (end < start + mapped) munmap(end, static_cast<size_t>(start + mapped - end));
    madvise(block, Rounded(bytes), MADV_HUGEPAGE);
    return reinterpret_cast<T*>(block);
  }

  void deallocate(T* block, size_t n) {
    const size_t bytes = n * sizeof(T);
    if (!kHugePages || bytes < kMappedFrom) {
      std::allocator<T>().deallocate(block, n);
    } else {
      munmap(block, Rounded(bytes));
    }
  }

  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;  // default initialisation: no zero fill
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }

  template <class U>
  bool operator==(const BulkAllocator<U, kHugePages>& /*other*/) const {
    return true;
  }
};

// A height map: kept for the whole run, so it gets fresh memory in huge pages.
using BulkVector = std::vector<int32_t, BulkAllocator<int32_t>>;
// A large height map kept one byte per height.
using BulkBytes = std::vector<uint8_t, BulkAllocator<uint8_t>>;
// A cell grid: one serves every entry of an evaluation, and an evaluation after another on the
// same thread (a batch) takes the heap's memory of the one before, so it comes from the heap,
// which hands it over without faulting it in again.
using GridVector = std::vector<int32_t, BulkAllocator<int32_t, false>>;
// A scratch row, made and released once per test case, from the heap for the same reason.
using RowVector = std::vector<int32_t, BulkAllocator<int32_t, false>>;
