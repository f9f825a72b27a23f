// Large blocks on POSIX systems: anonymous mappings, aligned to 2 MiB and advised as
// transparent huge pages where the system has them (Linux; macOS and the BSDs have no such
// advice and get the same blocks in ordinary pages).
#include "platform/blocks.h"

#include <sys/mman.h>

#include <cstdint>

void* MapBlock(size_t bytes) {
  // Huge pages need 2 MiB alignment: map one huge page more and give back what is not used.
  const size_t mapped = bytes + kBlockAlign;
  void* raw = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  auto* start = static_cast<char*>(raw);
  char* block =
      start + (kBlockAlign - reinterpret_cast<uintptr_t>(start) % kBlockAlign) % kBlockAlign;
  if (block > start) munmap(start, static_cast<size_t>(block - start));
  char* end = block + bytes;
  if (end < start + mapped) munmap(end, static_cast<size_t>(start + mapped - end));
#ifdef MADV_HUGEPAGE
  madvise(block, bytes, MADV_HUGEPAGE);
#endif
  return block;
}

void UnmapBlock(void* block, size_t bytes) {
  munmap(block, bytes);
}
