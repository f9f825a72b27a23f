// AVX-512's intrinsics, for the files whose functions take them by target attributes
// (input/take_rows_avx512.cpp, check/row_flags_avx512.cpp), and the byte places they share.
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
