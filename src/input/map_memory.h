// Memory for the height maps, which are kept for a whole evaluation.
//
// Maps come one after another and are given back together at the end, so they are packed into
// shared blocks of whole huge pages (platform/blocks.h): a map takes the rest of the newest block
// when it fits there, and a new block of its size rounded up to whole 2 MiB otherwise. Fresh
// memory is faulted in (and zero-filled by the system) a huge page at a time, so two maps of
// 1 MB cost one huge page rather than two. A block is given back when the last map in it is.
// Safe to call from several threads.
//
// TakeMapMemory returns `bytes` bytes aligned to 64, content unspecified, or nullptr when there
// is no memory. GiveBackMapMemory takes what TakeMapMemory returned. Raises nothing but
// std::bad_alloc from the bookkeeping.
#pragma once

#include <cstddef>

void* TakeMapMemory(size_t bytes);
void GiveBackMapMemory(void* memory);
