// Large blocks of memory for the evaluator's arrays (input/bulk_allocator.h).
//
// MapBlock takes a size in whole kBlockAlign units (2 MiB) and returns that many fresh bytes,
// aligned to kBlockAlign where the system can and backed by huge pages where it offers them, or
// nullptr when there is no memory. Their content is unspecified (the allocator's users write
// every element before reading it). UnmapBlock gives back a block with the size it was mapped
// with. Raises nothing.
#pragma once

#include <cstddef>

inline constexpr size_t kBlockAlign = size_t{2} << 20;

void* MapBlock(size_t bytes);
void UnmapBlock(void* block, size_t bytes);
