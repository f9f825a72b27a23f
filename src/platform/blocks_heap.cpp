// Large blocks from the ordinary heap, where the system maps no huge pages for a program
// (Windows without the lock-pages privilege, WebAssembly).
#include <cstdlib>

#include "platform/blocks.h"

void* MapBlock(size_t bytes) {
  return std::malloc(bytes);  // NOLINT(cppcoreguidelines-no-malloc): raw bytes, no objects
}

void UnmapBlock(void* block, size_t /*bytes*/) {
  std::free(block);  // NOLINT(cppcoreguidelines-no-malloc)
}
