// AVX-512's intrinsics, for the avx512 step set (set_avx512.cpp, which includes this before any
// other header that may include them), and the byte places its steps share (eights_avx512.h,
// rows_avx512.h).
#pragma once

// GCC 12 warns of the undefined vectors that its AVX-512 header starts unmasked results from.
#pragma GCC diagnostic push
#ifndef __clang__
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>
#pragma GCC diagnostic pop

#include <array>
#include <cstddef>
#include <cstdint>

// Byte i: i, the places of a 64-byte vector.
alignas(64) inline constexpr std::array<uint8_t, 64> kBytePlaces = [] {
  std::array<uint8_t, 64> bytes{};
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i);
  return bytes;
}();
