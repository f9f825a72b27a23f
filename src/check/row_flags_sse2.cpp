// The flags sixteen cells at a time, with SSE2 (every x86-64 processor; WebAssembly's SIMD through
// emscripten's SSE2 header). Each group of four cells is compared with its six neighbours as
// 32-bit lanes, and the lanes' flags (below 32) are narrowed to bytes by saturating packs, which
// leave them as they are.
#include <emmintrin.h>

#include "check/row_flags.h"
#include "check/row_flags_wide.h"

namespace {

__m128i Load(const int32_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

}  // namespace

void RowFlagsWide(const RowAround& around, uint8_t* out) {
  const int32_t w = around.w;
  const int32_t* const row = around.row;
  const __m128i sameX = _mm_set1_epi32(kSameX);
  const __m128i sameY = _mm_set1_epi32(around.hasBefore ? kSameY : 0);
  const __m128i sameZ = _mm_set1_epi32(around.hasBelow ? kSameZ : 0);
  const __m128i goesY = _mm_set1_epi32(around.hasNext ? -1 : 0);
  const __m128i goesZ = _mm_set1_epi32(around.hasAbove ? -1 : 0);
  const __m128i labelled = _mm_set1_epi32(kLabelled);
  const __m128i alone = _mm_set1_epi32(kAlone);
  const __m128i zero = _mm_setzero_si128();
  auto four = [&](int32_t x) {
    const __m128i p = Load(row + x);
    const __m128i same = _mm_or_si128(
        _mm_and_si128(_mm_cmpeq_epi32(p, Load(row + x - 1)), sameX),
        _mm_or_si128(_mm_and_si128(_mm_cmpeq_epi32(p, Load(around.before + x)), sameY),
                     _mm_and_si128(_mm_cmpeq_epi32(p, Load(around.below + x)), sameZ)));
    const __m128i goesOn = _mm_or_si128(
        _mm_cmpeq_epi32(p, Load(row + x + 1)),
        _mm_or_si128(_mm_and_si128(_mm_cmpeq_epi32(p, Load(around.next + x)), goesY),
                     _mm_and_si128(_mm_cmpeq_epi32(p, Load(around.above + x)), goesZ)));
    const __m128i flags =
        _mm_or_si128(_mm_or_si128(same, labelled), _mm_andnot_si128(goesOn, alone));
    return _mm_and_si128(flags, _mm_cmpgt_epi32(p, zero));
  };
  auto sixteen = [&](int32_t x) {
    const __m128i low = _mm_packs_epi32(four(x), four(x + 4));
    const __m128i high = _mm_packs_epi32(four(x + 8), four(x + 12));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(low, high));
  };
  RowFlags(around, 0, 1, out);
  // The last cell has no cell after it along x: it stays with RowFlags. The cells before it that
  // are left over take sixteen cells that end there, some of them flagged twice, alike.
  int32_t x = 1;
  for (; x + 16 <= w - 1; x += 16) sixteen(x);
  if (x < w - 1 && w - 1 >= 17) {
    sixteen(w - 17);
    x = w - 1;
  }
  RowFlags(around, x, w, out);
}
