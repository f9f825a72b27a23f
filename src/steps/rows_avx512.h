// The window pass's row steps in AVX-512's terms, for the avx512 set: included in its namespace
// and region, after steps/avx512.h, <bit>, <cstddef>, <cstdint> and steps/row_flags.h. Sixteen
// cells are compared with a neighbour in one 512-bit compare, whose result is a mask of sixteen
// bits; the masks are combined as integers and spread over the flags' bytes by masked moves. The
// steps over the flags take 64 of them at a time, the last ones by masked loads and stores,
// which touch no byte past the row; the box sizes are gathered by compresses.
// NOLINTBEGIN(misc-definitions-in-headers)

// Which neighbours there are: all sixteen bits where there is one, none where the row stands in.
struct Around {
  unsigned before, below, next, above;
};

// The cells of `in` that equal `other`'s cell at the same place; where `in` is all sixteen, the
// load is a plain one.
template <bool kAll>
[[gnu::always_inline]] inline unsigned Equal(__m512i cells, const int32_t* other, __mmask16 in) {
  if constexpr (kAll) return _mm512_cmpeq_epi32_mask(cells, _mm512_loadu_si512(other));
  return _mm512_mask_cmpeq_epi32_mask(in, cells, _mm512_maskz_loadu_epi32(in, other));
}

// The flags of the cells of `in` among the sixteen from x on, given which equal the cell before
// them along x (`left`) and the cell after it (`right`); kAll when `in` is all sixteen.
template <bool kAll>
[[gnu::always_inline]] inline void StoreFlags(const RowAround& around, const Around& has, int32_t x,
                                              __m512i cells, unsigned left, unsigned right,
                                              uint8_t* out, __mmask16 in) {
  const unsigned y = Equal<kAll>(cells, around.before + x, in) & has.before;
  const unsigned z = Equal<kAll>(cells, around.below + x, in) & has.below;
  const unsigned goesOn = right | (Equal<kAll>(cells, around.next + x, in) & has.next) |
                          (Equal<kAll>(cells, around.above + x, in) & has.above);
  const __mmask16 positive = _mm512_cmpgt_epi32_mask(cells, _mm512_setzero_si512());
  __m128i flags =
      _mm_or_si128(_mm_maskz_mov_epi8(static_cast<__mmask16>(left), _mm_set1_epi8(kSameX)),
                   _mm_maskz_mov_epi8(static_cast<__mmask16>(y), _mm_set1_epi8(kSameY)));
  flags = _mm_or_si128(flags, _mm_maskz_mov_epi8(static_cast<__mmask16>(z), _mm_set1_epi8(kSameZ)));
  flags = _mm_or_si128(flags, _mm_maskz_mov_epi8(static_cast<__mmask16>(~goesOn),
                                                 _mm_set1_epi8(kLabelled | kAlone)));
  flags = _mm_maskz_mov_epi8(positive, _mm_or_si128(flags, _mm_set1_epi8(kLabelled)));
  if constexpr (kAll) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), flags);
  } else {
    _mm_mask_storeu_epi8(out + x, in, flags);
  }
}

// The cells from x on, up to 64, that lie before w, as a mask.
[[gnu::always_inline]] inline uint64_t InRow(int32_t x, int32_t w) {
  return w - x >= 64 ? ~uint64_t{0} : (uint64_t{1} << (w - x)) - 1;
}

[[gnu::always_inline]] inline __m512i Bytes(uint64_t in, const uint8_t* p) {
  return _mm512_maskz_loadu_epi8(in, p);
}

// The first 32 of the bytes as 16-bit values, or the next 32.
[[gnu::always_inline]] inline __m512i Half(__m512i bytes, int half) {
  return _mm512_cvtepu8_epi16(half == 0 ? _mm512_castsi512_si256(bytes)
                                        : _mm512_extracti64x4_epi64(bytes, 1));
}

// Steps::rowFlags (steps.h).
void RowFlagsAvx512(const RowAround& around, uint8_t* out) {
  const int32_t w = around.w;
  const int32_t* const row = around.row;
  const Around has{around.hasBefore ? 0xffffu : 0u, around.hasBelow ? 0xffffu : 0u,
                   around.hasNext ? 0xffffu : 0u, around.hasAbove ? 0xffffu : 0u};
  // A cell equals the one before it exactly when that one equals the cell after it: each group's
  // `left` is the `right` of the group before, moved one cell on; the first cell has none.
  unsigned before = 0;
  int32_t x = 0;
  for (; x + 16 < w; x += 16) {
    const __m512i cells = _mm512_loadu_si512(row + x);
    const unsigned right = Equal<true>(cells, row + x + 1, 0xffff);
    StoreFlags<true>(around, has, x, cells, (right << 1 | before) & 0xffffu, right, out, 0xffff);
    before = right >> 15;
  }
  // The last 1 to 16 cells, the last of them with no cell after it, by masked loads and store.
  const auto in = static_cast<__mmask16>((1u << (w - x)) - 1);
  const auto inRight = static_cast<__mmask16>(in >> 1);
  const __m512i cells = _mm512_maskz_loadu_epi32(in, row + x);
  const unsigned right = Equal<false>(cells, row + x + 1, inRight);
  StoreFlags<false>(around, has, x, cells, (right << 1 | before), right, out, in);
}

// Steps::rowEnds (steps.h).
bool RowEndsAvx512(const uint8_t* out, const uint8_t* front, const uint8_t* down, int32_t w,
                   uint64_t* ends, int64_t& units) {
  const __m512i unitFlags = _mm512_set1_epi8(kLabelled | kAlone);
  __m512i odd = _mm512_setzero_si512();
  int64_t found = 0;
  // 64 cells at a time: the windows' test (as RowEnds words it, bit 0 of each byte; the
  // 64-bit shifts move no byte's bit 1 or 2 into another's bit 0), the units and the ends of
  // larger boxes as bits. Past the row every byte loads as 0, which is neither.
  for (int32_t x = 0; x < w; x += 64) {
    const uint64_t in = InRow(x, w);
    const __m512i f = Bytes(in, out + x);
    const __m512i left = _mm512_xor_si512(f, Bytes(in, out + x - 1));
    const __m512i ahead = _mm512_xor_si512(f, Bytes(in, front + x));
    const __m512i under = _mm512_xor_si512(f, Bytes(in, down + x));
    odd = _mm512_or_si512(
        odd, _mm512_or_si512(
                 _mm512_or_si512(_mm512_and_si512(ahead, _mm512_srli_epi64(left, 1)),
                                 _mm512_and_si512(under, _mm512_srli_epi64(left, 2))),
                 _mm512_and_si512(_mm512_srli_epi64(under, 1), _mm512_srli_epi64(ahead, 2))));
    const uint64_t unit = _mm512_cmpeq_epi8_mask(f, unitFlags);
    found += std::popcount(unit);
    ends[x / 64] = _mm512_cmpeq_epi8_mask(_mm512_and_si512(f, unitFlags), unitFlags) & ~unit;
  }
  if (_mm512_test_epi8_mask(odd, _mm512_set1_epi8(1)) != 0) return false;
  units += found;
  return true;
}

// Steps::rowRuns (steps.h).
void RowRunsAvx512(const uint8_t* out, const uint8_t* frontRuns, uint8_t* runs, uint8_t* layerRuns,
                   int32_t w) {
  const __m512i one = _mm512_set1_epi8(1);
  // A run goes on (the count before it, plus 1, stopping at 255) where the flag is set, and
  // starts again at 1 where it is not: the count is loaded only where it goes on.
  for (int32_t x = 0; x < w; x += 64) {
    const uint64_t in = InRow(x, w);
    const __m512i f = Bytes(in, out + x);
    const uint64_t onY = _mm512_test_epi8_mask(f, _mm512_set1_epi8(kSameY));
    const uint64_t onZ = _mm512_test_epi8_mask(f, _mm512_set1_epi8(kSameZ));
    _mm512_mask_storeu_epi8(runs + x, in, _mm512_adds_epu8(Bytes(onY, frontRuns + x), one));
    _mm512_mask_storeu_epi8(layerRuns + x, in, _mm512_adds_epu8(Bytes(onZ, layerRuns + x), one));
  }
}

// Steps::rowSizes (steps.h).
int32_t RowSizesAvx512(const uint8_t* out, const uint8_t* runs, const uint8_t* layerRuns,
                       int32_t from, int32_t to, uint64_t* ends, uint16_t* sizes) {
  const __m512i places = _mm512_load_si512(kBytePlaces.data());
  const __m512i one = _mm512_set1_epi8(1);
  const __m512i most = _mm512_set1_epi8(16);
  const __m512i sameX = _mm512_set1_epi8(kSameX);
  // Where the run along x that reaches each cell starts, as a signed byte from the 64 cells'
  // first: the last cell at or before it without kSameX, looked for among the 16 cells up to
  // it (a run from further back is longer than 16). `before` is the place of the last such cell
  // of the 64 before, or -128 for none there. Cells without ends are passed over.
  auto last = [](uint64_t starts) {
    return starts != 0 ? static_cast<int8_t>(63 - std::countl_zero(starts) - 64) : int8_t{-128};
  };
  int8_t before = -128;
  int32_t beforeAt = 0;  // the cell whose 64 before `before` is told of
  int32_t n = 0;
  for (int32_t x = from; x < to; x += 64) {
    const uint64_t in = InRow(x, to);
    const uint64_t word = ends[x / 64];
    if ((word & in) == 0) continue;
    if (x != beforeAt) {
      before = last(_mm512_testn_epi8_mask(_mm512_loadu_si512(out + x - 64), sameX));
    }
    const __m512i f = Bytes(in, out + x);
    const uint64_t starts = _mm512_testn_epi8_mask(f, sameX);
    __m512i start = _mm512_mask_mov_epi8(_mm512_set1_epi8(before), starts, places);
    // The largest place among the 1, 2, 4, ... 16 cells up to each one.
    for (int k = 1; k < 16; k *= 2) {
      const __m512i back = _mm512_mask_permutexvar_epi8(
          _mm512_set1_epi8(-128), ~uint64_t{0} << k,
          _mm512_sub_epi8(places, _mm512_set1_epi8(static_cast<char>(k))), start);
      start = _mm512_max_epi8(start, back);
    }
    before = last(starts);
    beforeAt = x + 64;
    const __m512i dx = _mm512_add_epi8(_mm512_sub_epi8(places, start), one);
    const __m512i dy = runs != nullptr ? Bytes(in, runs + x) : one;
    const __m512i dz = layerRuns != nullptr ? Bytes(in, layerRuns + x) : one;
    const uint64_t small = _mm512_cmple_epu8_mask(dx, most) & _mm512_cmple_epu8_mask(dy, most) &
                           _mm512_cmple_epu8_mask(dz, most) & in;
    const uint64_t taken = word & small;
    ends[x / 64] = word & ~small;
    // The taken boxes' extents side by side, then as places in the table, 32 at a time.
    const __m512i tx = _mm512_maskz_compress_epi8(taken, _mm512_sub_epi8(dx, one));
    const __m512i ty = _mm512_maskz_compress_epi8(taken, _mm512_sub_epi8(dy, one));
    const __m512i tz = _mm512_maskz_compress_epi8(taken, _mm512_sub_epi8(dz, one));
    const int count = std::popcount(taken);
    for (int half = 0; half * 32 < count; ++half) {
      const __m512i place =
          _mm512_or_si512(Half(tx, half), _mm512_or_si512(_mm512_slli_epi16(Half(ty, half), 4),
                                                          _mm512_slli_epi16(Half(tz, half), 8)));
      _mm512_storeu_si512(sizes + n + ptrdiff_t{32} * half, place);
    }
    n += count;
  }
  return n;
}
// NOLINTEND(misc-definitions-in-headers)
