// Allocator of the evaluator's large arrays: the height maps and the cell grids.
//
// Elements are left uninitialised when an array grows (default initialisation): every height
// and every cell is written by the number-line reader before anything reads it, so zero-filling
// megabytes first would only cost time. With kHugePages (the maps, kept for the whole run),
// arrays of 512 KiB and more are packed into blocks of whole 2 MiB pages (input/map_memory.h:
// aligned and in transparent huge pages where the system offers them), which turns hundreds of
// page faults per height map into one or two; everything else comes from the ordinary heap. Running
// out of memory raises std::bad_alloc.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "input/map_memory.h"

template <class T, bool kHugePages = true>
struct BulkAllocator {
  using value_type = T;
  template <class U>
  struct rebind {
    using other = BulkAllocator<U, kHugePages>;
  };
  // From 512 KiB on, a block of whole huge pages holds a map at most four times over, which
  // keeps a one-byte map within four bytes per height; fresh memory costs far less in huge pages.
  static constexpr size_t kMappedFrom = size_t{512} << 10;

  BulkAllocator() = default;
  template <class U>
  explicit BulkAllocator(const BulkAllocator<U, kHugePages>& /*other*/) {}

  T* allocate(size_t n) {
    const size_t bytes = n * sizeof(T);
    if (!kHugePages || bytes < kMappedFrom) return std::allocator<T>().allocate(n);
    void* block = TakeMapMemory(bytes);
    if (block == nullptr) throw std::bad_alloc();
    return static_cast<T*>(block);
  }

  void deallocate(T* block, size_t n) {
    const size_t bytes = n * sizeof(T);
    if (!kHugePages || bytes < kMappedFrom) {
      std::allocator<T>().deallocate(block, n);
    } else {
      GiveBackMapMemory(block);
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
