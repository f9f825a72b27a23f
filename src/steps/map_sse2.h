// A label row's fit to its row of the map (Steps::rowFitsMap) sixteen cells at a time in SSE2
// vectors, and the vector loads the SSE2 row steps share (rows_sse2.h): included by a step
// set's file inside its namespace and region, after <emmintrin.h>, <algorithm> and
// steps/row_flags.h.
// NOLINTBEGIN(misc-definitions-in-headers)

__m128i Load(const int32_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

__m128i Load(const uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// Steps::rowFitsMap (steps.h).
bool RowFitsMapWide(const int32_t* row, const uint8_t* heights, int32_t w, int32_t z) {
  if (w < 16) return RowFitsMap(row, heights, w, z);
  // Heights are bytes: a height is above z exactly when it is above z capped at 255, and then
  // subtracting that z, saturated, leaves more than 0.
  const __m128i level = _mm_set1_epi8(static_cast<char>(std::min(z, 255)));
  const __m128i zero = _mm_setzero_si128();
  __m128i wrong = zero;
  // Sixteen cells from x on: 0xff in the bytes of those that are air where they should be
  // labelled or the other way round. The cells after the last sixteen are taken in the sixteen
  // that end at the row's end, some seen twice, alike.
  auto sixteen = [&](int32_t x) {
    const __m128i up = _mm_cmpeq_epi8(_mm_subs_epu8(Load(heights + x), level),
                                      zero);  // no higher than z: air expected
    const __m128i air = _mm_packs_epi16(_mm_packs_epi32(_mm_cmpeq_epi32(Load(row + x), zero),
                                                        _mm_cmpeq_epi32(Load(row + x + 4), zero)),
                                        _mm_packs_epi32(_mm_cmpeq_epi32(Load(row + x + 8), zero),
                                                        _mm_cmpeq_epi32(Load(row + x + 12), zero)));
    wrong = _mm_or_si128(wrong, _mm_xor_si128(up, air));
  };
  int32_t x = 0;
  for (; x + 16 <= w; x += 16) sixteen(x);
  if (x < w) sixteen(w - 16);
  return _mm_movemask_epi8(wrong) == 0;
}
// NOLINTEND(misc-definitions-in-headers)
