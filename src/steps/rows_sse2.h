// The window pass's row steps sixteen cells at a time in SSE2 vectors (every x86-64 processor;
// WebAssembly's SIMD through emscripten's SSE2 header): included by a step set's file inside its
// namespace and region, after <emmintrin.h>, steps/row_flags.h and map_sse2.h. Each group of
// four cells is compared with its neighbours as 32-bit lanes, the compares of sixteen cells are
// narrowed to one byte mask by saturating packs, and the flags are put together from the masks
// a byte per cell.
// NOLINTBEGIN(misc-definitions-in-headers)

// Sixteen cells, four to a vector.
struct Sixteen {
  __m128i a, b, c, d;
};

// Steps::rowFlags (steps.h).
void RowFlagsWide(const RowAround& around, uint8_t* out) {
  const int32_t w = around.w;
  const int32_t* const row = around.row;
  const __m128i sameX = _mm_set1_epi8(kSameX);
  const __m128i sameY = _mm_set1_epi8(around.hasBefore ? kSameY : 0);
  const __m128i sameZ = _mm_set1_epi8(around.hasBelow ? kSameZ : 0);
  const __m128i goesY = _mm_set1_epi8(around.hasNext ? -1 : 0);
  const __m128i goesZ = _mm_set1_epi8(around.hasAbove ? -1 : 0);
  const __m128i labelled = _mm_set1_epi8(kLabelled);
  const __m128i alone = _mm_set1_epi8(kAlone);
  const __m128i zero = _mm_setzero_si128();
  // Four compares of four cells each, as one byte mask of sixteen.
  auto bytes = [](__m128i a, __m128i b, __m128i c, __m128i d) {
    return _mm_packs_epi16(_mm_packs_epi32(a, b), _mm_packs_epi32(c, d));
  };
  // The sixteen cells from x on, each compared with `other`'s cell at the same place.
  auto equal = [&](const Sixteen& cells, const int32_t* other, int32_t x) {
    return bytes(_mm_cmpeq_epi32(cells.a, Load(other + x)),
                 _mm_cmpeq_epi32(cells.b, Load(other + x + 4)),
                 _mm_cmpeq_epi32(cells.c, Load(other + x + 8)),
                 _mm_cmpeq_epi32(cells.d, Load(other + x + 12)));
  };
  // The flags of the sixteen cells from x on, given which equal the cell after them along x
  // (`right`) and the cell before them (`left`).
  auto store = [&](const Sixteen& cells, int32_t x, __m128i left, __m128i right) {
    const __m128i same =
        _mm_or_si128(_mm_and_si128(left, sameX),
                     _mm_or_si128(_mm_and_si128(equal(cells, around.before, x), sameY),
                                  _mm_and_si128(equal(cells, around.below, x), sameZ)));
    const __m128i goesOn =
        _mm_or_si128(right, _mm_or_si128(_mm_and_si128(equal(cells, around.next, x), goesY),
                                         _mm_and_si128(equal(cells, around.above, x), goesZ)));
    const __m128i flags =
        _mm_or_si128(_mm_or_si128(same, labelled), _mm_andnot_si128(goesOn, alone));
    const __m128i positive = bytes(_mm_cmpgt_epi32(cells.a, zero), _mm_cmpgt_epi32(cells.b, zero),
                                   _mm_cmpgt_epi32(cells.c, zero), _mm_cmpgt_epi32(cells.d, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_and_si128(flags, positive));
  };
  auto cellsAt = [&](int32_t x) {
    return Sixteen{Load(row + x), Load(row + x + 4), Load(row + x + 8), Load(row + x + 12)};
  };
  RowFlags(around, 0, 1, out);
  // The last cell has no cell after it along x: it stays with RowFlags. A cell equals the one
  // before it exactly when that one equals the cell after it: each group's `left` is the `right`
  // of the group before, moved one cell on, the first cell's from cell 0.
  int32_t x = 1;
  __m128i before = _mm_slli_si128(_mm_cvtsi32_si128(row[0] == row[1] ? 0xff : 0), 15);
  for (; x + 16 <= w - 1; x += 16) {
    const Sixteen cells = cellsAt(x);
    const __m128i right = equal(cells, row + 1, x);
    store(cells, x, _mm_or_si128(_mm_slli_si128(right, 1), _mm_srli_si128(before, 15)), right);
    before = right;
  }
  // The cells before the last that are left over take sixteen cells that end there, some of
  // them flagged twice, alike.
  if (x < w - 1 && w - 1 >= 17) {
    x = w - 17;
    const Sixteen cells = cellsAt(x);
    store(cells, x, equal(cells, row - 1, x), equal(cells, row + 1, x));
    x = w - 1;
  }
  RowFlags(around, x, w, out);
}

// Steps::rowEnds (steps.h).
bool RowEndsWide(const uint8_t* out, const uint8_t* front, const uint8_t* down, int32_t w,
                 uint64_t* ends, int64_t& units) {
  const __m128i one = _mm_set1_epi8(1);
  const __m128i unitFlags = _mm_set1_epi8(kLabelled | kAlone);
  const __m128i zero = _mm_setzero_si128();
  __m128i odd = zero;
  __m128i unitSum = zero;  // two sums of units, in 64-bit halves
  // Sixteen cells from x on: the windows' test (as RowEnds words it, bit 0 of each byte; the
  // 16-bit shifts move no byte's bit 1 or 2 into another's bit 0), the units among the cells
  // `counted` marks, and the ends of larger boxes as bits.
  auto sixteen = [&](int32_t x, __m128i counted) -> uint64_t {
    const __m128i f = Load(out + x);
    const __m128i left = _mm_xor_si128(f, Load(out + x - 1));
    const __m128i ahead = _mm_xor_si128(f, Load(front + x));
    const __m128i under = _mm_xor_si128(f, Load(down + x));
    odd = _mm_or_si128(
        odd, _mm_or_si128(_mm_or_si128(_mm_and_si128(ahead, _mm_srli_epi16(left, 1)),
                                       _mm_and_si128(under, _mm_srli_epi16(left, 2))),
                          _mm_and_si128(_mm_srli_epi16(under, 1), _mm_srli_epi16(ahead, 2))));
    const __m128i unit = _mm_and_si128(_mm_cmpeq_epi8(f, unitFlags), counted);
    unitSum = _mm_add_epi64(unitSum, _mm_sad_epu8(unit, zero));
    const __m128i end = _mm_andnot_si128(_mm_cmpeq_epi8(f, unitFlags),
                                         _mm_cmpeq_epi8(_mm_and_si128(f, unitFlags), unitFlags));
    return static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(end)));
  };
  const int32_t words = (w + 63) / 64;
  std::fill_n(ends, words, uint64_t{0});
  int32_t x = 0;
  for (; x + 16 <= w; x += 16) ends[x / 64] |= sixteen(x, one) << (x % 64);
  if (x < w) {
    // The cells left over, in the sixteen that end at the row's end: those before x are seen
    // twice, alike, but counted once.
    const int32_t from = w - 16;
    const __m128i place = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const __m128i counted =
        _mm_and_si128(_mm_cmpgt_epi8(place, _mm_set1_epi8(static_cast<char>(x - from - 1))), one);
    const uint64_t bits = sixteen(from, counted);
    const int32_t shift = from % 64;
    ends[from / 64] |= bits << shift;
    if (shift > 48) ends[from / 64 + 1] |= bits >> (64 - shift);
  }
  if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(odd, one), one)) != 0) return false;
  units += _mm_cvtsi128_si64(unitSum) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(unitSum, unitSum));
  return true;
}

// Steps::rowRuns (steps.h).
void RowRunsWide(const uint8_t* out, const uint8_t* frontRuns, uint8_t* runs, uint8_t* layerRuns,
                 int32_t w) {
  const __m128i sameY = _mm_set1_epi8(kSameY);
  const __m128i sameZ = _mm_set1_epi8(kSameZ);
  const __m128i one = _mm_set1_epi8(1);
  auto store = [](uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); };
  // A run goes on (the count before it, which the mask keeps, plus 1, stopping at 255) where
  // the flag is set, and starts again at 1 where it is not.
  for (int32_t x = 0; x < w; x += 16) {
    const __m128i f = Load(out + x);
    const __m128i onY = _mm_cmpeq_epi8(_mm_and_si128(f, sameY), sameY);
    store(runs + x, _mm_adds_epu8(_mm_and_si128(Load(frontRuns + x), onY), one));
    const __m128i onZ = _mm_cmpeq_epi8(_mm_and_si128(f, sameZ), sameZ);
    store(layerRuns + x, _mm_adds_epu8(_mm_and_si128(Load(layerRuns + x), onZ), one));
  }
}

// NOLINTEND(misc-definitions-in-headers)
