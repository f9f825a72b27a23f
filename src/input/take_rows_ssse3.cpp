// The wide label-line readers in SSSE3's terms: its byte shuffle (pshufb) and byte multiply-adds.
// On x86-64, whose baseline (SSE2) lacks them, they run where the processor says it has them
// (wide_rows_x86.cpp); the WebAssembly build compiles the same code to 128-bit SIMD, which
// emscripten's SSSE3 header translates (wide_rows_wasm.cpp).
//
// Sixteen bytes at a number's first digit are classified at once (digit, space); from the two
// masks come the first two numbers' lengths, and a shuffle moves each number's digits to the end
// of its own eight-byte half, behind zeros, where three multiply-adds turn both halves into two
// values. A pair is taken this way only when the two numbers have 1..8 digits, are parted by one
// space and end within the sixteen bytes; anything else is read by the scalar steps. A line read
// alone finds its pairs' places 64 bytes at a time (TakePairs); two lines read side by side
// take eight numbers of each in turn, placed from a window each (TakeEight), and then a pair of
// each (TakeTwoRowsWide).
#include <immintrin.h>

#include <array>
#include <bit>
#include <cstdint>

#include "input/parse_numbers.h"
#include "input/take_rows_wide.h"

namespace {

// kControl[first][second], for 1..8 digits each: the shuffle control that moves a number of
// `first` digits at bytes 0.. to the end of the low eight bytes, and one of `second` digits at
// first + 1.. to the end of the high eight, with zeros (a control byte with its top bit set)
// before each. Rows of sixteen, so that finding one is a shift.
using Control = std::array<uint8_t, 16>;
alignas(16) constexpr std::array<std::array<Control, 16>, 9> kControl = [] {
  std::array<std::array<Control, 16>, 9> control{};
  for (int first = 1; first <= 8; ++first) {
    for (int second = 1; second <= 8; ++second) {
      for (int j = 0; j < 8; ++j) {
        const int fromFirst = first - 8 + j;
        const int fromSecond = first + 1 + second - 8 + j;
        control[first][second][j] = static_cast<uint8_t>(fromFirst < 0 ? 0x80 : fromFirst);
        control[first][second][8 + j] =
            static_cast<uint8_t>(fromSecond < first + 1 ? 0x80 : fromSecond);
      }
    }
  }
  return control;
}();

bool IsDigit(char c) {
  return static_cast<unsigned>(static_cast<unsigned char>(c)) - 48u < 10;
}

// The first two numbers of the sixteen bytes at p, whose first byte is a digit.
struct Pair {
  __m128i digits;   // the bytes minus '0': 0..9 where they are digits
  unsigned first;   // the first number's digits
  unsigned second;  // the second number's digits; it starts at first + 1
  unsigned length;  // first + 1 + second: where the byte after the second number is
  unsigned taken;   // 1 when the pair is plain: 1..8 digits each, one space between them, and
                    // the byte after the second within the sixteen
  unsigned goesOn;  // 1 when that byte is a space
};

[[gnu::target("ssse3"), gnu::always_inline]] inline Pair FindPair(const char* p) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  Pair pair{};
  pair.digits = _mm_sub_epi8(bytes, _mm_set1_epi8('0'));
  const __m128i isDigit = _mm_cmpeq_epi8(_mm_min_epu8(pair.digits, _mm_set1_epi8(9)), pair.digits);
  // Bits 16..31 of `other` are set: every count below stops by bit 16.
  const auto other = ~static_cast<unsigned>(_mm_movemask_epi8(isDigit));
  const auto space =
      static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' '))));
  // Neither count can meet a zero: the builtin needs no test for one.
  pair.first = static_cast<unsigned>(__builtin_ctz(other));
  pair.length = static_cast<unsigned>(__builtin_ctz(other & (other - 1)));
  pair.second = pair.length - pair.first - 1;  // a huge number when no digit follows the first
  // A length of 16 is where `other` stops the count, not where the number ends.
  // Both counts are 1..8 exactly when both less 1 are below 8, and so their bits together.
  pair.taken = static_cast<unsigned>(((pair.first - 1) | (pair.second - 1)) < 8) &
               static_cast<unsigned>(pair.length != 16) & (space >> pair.first);
  pair.goesOn = space >> pair.length & 1;
  return pair;
}

// The two numbers of a pair as four 32-bit values, each number's first four digits, then its
// last four: `digits` holds the pair's bytes minus '0', the first number of `first` digits from
// byte 0 on, the second of `second` from byte first + 1 on (1..8 each, first + 1 + second at
// most 16).
[[gnu::target("ssse3"), gnu::always_inline]] inline __m128i Fours(__m128i digits, unsigned first,
                                                                  unsigned second) {
  const __m128i control =
      _mm_load_si128(reinterpret_cast<const __m128i*>(kControl[first][second].data()));
  const __m128i aligned = _mm_shuffle_epi8(digits, control);  // 2 × 8 digits
  // Digit pairs (10a + b), then fours (100a + b) as 32-bit values.
  const __m128i twos = _mm_maddubs_epi16(aligned, _mm_set1_epi16(0x010a));
  return _mm_madd_epi16(twos, _mm_set1_epi32(0x00010064));
}

// Two pairs' fours, packed back to 16 bits (each is at most 9999), as their four values
// (10000a + b).
[[gnu::target("ssse3"), gnu::always_inline]] inline __m128i Values(__m128i fours, __m128i more) {
  return _mm_madd_epi16(_mm_packs_epi32(fours, more), _mm_set1_epi32(0x00012710));
}

// Writes a taken pair's two values to out[0..2).
[[gnu::target("ssse3"), gnu::always_inline]] inline void StorePair(const Pair& pair, int32_t* out) {
  const __m128i fours = Fours(pair.digits, pair.first, pair.second);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), Values(fours, fours));
}

// Takes eight numbers of one digit each, each followed by one `separator`, from the sixteen bytes
// at p into out[0..8) and returns true; returns false, taking nothing, when the bytes are
// anything else. TakeFourDigits for twice as many at once.
[[gnu::target("ssse3"), gnu::always_inline]] inline bool TakeEightDigits(const char* p,
                                                                         char separator,
                                                                         int32_t* out) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  // Digits become 0..9 in the even bytes, separators 0 in the odd ones; anything else is more.
  const auto pair = static_cast<int16_t>(static_cast<unsigned char>(separator) << 8 | '0');
  const __m128i x = _mm_xor_si128(bytes, _mm_set1_epi16(pair));
  const __m128i most = _mm_set1_epi16(9);  // 9 in the even bytes, 0 in the odd ones
  if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(x, most), x)) != 0xffff) return false;
  const __m128i zero = _mm_setzero_si128();
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi16(x, zero));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4), _mm_unpackhi_epi16(x, zero));
  return true;
}

// A 64-byte window at p: which bytes are not digits, which are spaces, and the first place
// where the numbers stop being plain (a byte that is neither, a space not followed by a digit,
// or eight digits in a row), or 64.
struct Window {
  uint64_t other;
  uint64_t space;
  unsigned limit;
};

// The bytes of the sixteen at p that are digits, and those that are spaces, as bits.
[[gnu::target("ssse3"), gnu::always_inline]] inline uint64_t DigitBits(const char* p) {
  const __m128i value =
      _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), _mm_set1_epi8('0'));
  const __m128i isDigit = _mm_cmpeq_epi8(_mm_min_epu8(value, _mm_set1_epi8(9)), value);
  return static_cast<uint64_t>(_mm_movemask_epi8(isDigit));
}

[[gnu::target("ssse3"), gnu::always_inline]] inline uint64_t SpaceBits(const char* p) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  return static_cast<uint64_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' '))));
}

[[gnu::target("ssse3"), gnu::always_inline]] inline Window FindWindow(const char* p) {
  const uint64_t digit =
      DigitBits(p) | DigitBits(p + 16) << 16 | DigitBits(p + 32) << 32 | DigitBits(p + 48) << 48;
  Window window{};
  window.space =
      SpaceBits(p) | SpaceBits(p + 16) << 16 | SpaceBits(p + 32) << 32 | SpaceBits(p + 48) << 48;
  window.other = ~digit;
  uint64_t eight = digit & digit >> 1;  // where two digits in a row start, then four, then eight
  eight &= eight >> 2;
  eight &= eight >> 4;
  const uint64_t wrong =
      (window.other & ~window.space) | (window.space & window.other >> 1) | eight;
  window.limit = static_cast<unsigned>(std::countr_zero(wrong));
  return window;
}

// Fours of the pair from p + at to p + space and on to p + next (1..7 digits each, or values of
// no use: the lengths are masked to stay in the table, since eight numbers that are not taken
// may have longer ones, whose values are then thrown away).
[[gnu::target("ssse3"), gnu::always_inline]] inline __m128i PairFours(const char* p, unsigned at,
                                                                      unsigned space,
                                                                      unsigned next) {
  const __m128i digits =
      _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at)), _mm_set1_epi8('0'));
  return Fours(digits, (space - at) & 7, (next - space - 1) & 7);
}

// Takes the first eight numbers of the 64-byte window at p (at a digit) into out[0..8) when all
// eight are plain (1..7 digits each, one space after each) and the eighth's space lies in the
// window's first 56 bytes and before its limit; returns the bytes taken, the eighth's space too, or
// 0, with out[] then partly written. The numbers' places come from the window's bits alone, so that
// the eight are read in parallel, and two pairs' values are combined and stored four at a time. The
// bytes from p to p + 80 must be readable.
[[gnu::target("ssse3"), gnu::always_inline]] inline unsigned TakeEight(const char* p,
                                                                       int32_t* out) {
  const Window window = FindWindow(p);
  // The window's last eight bytes count as no digits, so that the eight counts below never meet
  // a zero; eight numbers that reach them are not taken.
  constexpr uint64_t kLastEight = uint64_t{0xff} << 56;
  uint64_t other = window.other | kLastEight;
  std::array<unsigned, 8> ends{};  // the place after each number
#pragma GCC unroll 8
  for (size_t k = 0; k < ends.size(); ++k) {
    ends[k] = static_cast<unsigned>(__builtin_ctzll(other));
    other &= other - 1;
  }
  _mm_storeu_si128(
      reinterpret_cast<__m128i*>(out),
      Values(PairFours(p, 0, ends[0], ends[1]), PairFours(p, ends[1] + 1, ends[2], ends[3])));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4),
                   Values(PairFours(p, ends[3] + 1, ends[4], ends[5]),
                          PairFours(p, ends[5] + 1, ends[6], ends[7])));
  const unsigned last = ends[7];
  const bool taken = ends[0] != 0 && last < window.limit && last < 56;
  return taken ? last + 1 : 0;
}

// Eight numbers of each of two lines at a time (EightsSteps::two, take_rows_wide.h).
[[gnu::target("ssse3")]] int32_t TakeEights(const char*& a, const char*& b, const char* end,
                                            int32_t* outA, int32_t* outB, int32_t count) {
  const char* p = a;
  const char* q = b;
  int32_t x = 0;
  while (count - x >= 8 && end - q >= 80) {
    const unsigned takenA = TakeEight(p, outA + x);
    const unsigned takenB = TakeEight(q, outB + x);
    if (takenA == 0 || takenB == 0) break;
    p += takenA;
    q += takenB;
    x += 8;
  }
  a = p;
  b = q;
  return x;
}

// TakePairsWide where the processor has the shuffles. The numbers' places come from the bits of
// a 64-byte window, found once for the window: the next pair's place then waits only on clearing
// two bits, not on the load of the pair before it, so that pairs are read in parallel, and a pair
// needs no test of its own but that it ends by the window's limit. Past the limit, and past the
// last window, pairs are found one at a time (FindPair).
[[gnu::target("ssse3")]] const char* TakePairs(const char* p, const char* end, int32_t* out,
                                               int64_t& taken, int64_t keep, bool widest) {
  int64_t x = taken;
  // Eight at a time first, where the processor has the widest steps.
  static const EightsSteps* const avx512 = Avx512Eights();
  if (widest && avx512 != nullptr) x += avx512->one(p, end, out + x, keep - x);
  while (keep - x >= 2 && end - p >= 64) {
    const Window window = FindWindow(p);
    if ((window.other & 1) != 0) break;  // a window starts at a digit
    // Its bits before `at` cleared. The last byte counts as no digit, so that the counts below
    // never meet a zero; a pair that this would cut short has eight digits in a row, which the
    // limit stops.
    constexpr uint64_t kLast = uint64_t{1} << 63;
    uint64_t other = window.other | kLast;
    unsigned at = 0;  // the pair's first digit, in the window
    // A pair from `at` to the window's limit holds two numbers of 1..7 digits parted by one
    // space, so it ends within the sixteen bytes from `at`; with `at` up to 48, in the window.
    for (; at <= 48 && keep - x >= 2; other &= other - 1) {
      const auto space = static_cast<unsigned>(__builtin_ctzll(other));  // after the first
      other = (other & (other - 1)) | kLast;
      const auto next = static_cast<unsigned>(__builtin_ctzll(other));  // after the second
      if (next > window.limit) break;
      Pair pair{};
      pair.digits = _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at)),
                                 _mm_set1_epi8('0'));
      pair.first = space - at;
      pair.second = next - space - 1;
      StorePair(pair, out + x);
      x += 2;
      if ((window.space >> next & 1) == 0) {
        taken = x;
        return p + next;
      }
      at = next + 1;
    }
    p += at;
    // A pair that reaches past the limit is judged on its own sixteen bytes, as below: a number
    // of eight digits is taken so, and the windows go on after it.
    if (at <= 48 && keep - x >= 2) {
      const Pair pair = FindPair(p);
      if (pair.taken != 0) {
        StorePair(pair, out + x);
        x += 2;
        p += pair.length + pair.goesOn;
      }
      if ((pair.taken & pair.goesOn) == 0) break;
    }
  }
  while (keep - x >= 2 && end - p >= 16) {
    const Pair pair = FindPair(p);
    if (pair.taken == 0) break;
    StorePair(pair, out + x);
    x += 2;
    p += pair.length;
    if (pair.goesOn == 0) break;
    ++p;
  }
  taken = x;
  return p;
}

// TakeDigitsWide where the processor has the shuffles.
[[gnu::target("ssse3")]] const char* TakeDigits(const char* p, const char* end, int32_t* out,
                                                int64_t& taken, int64_t keep, char separator) {
  int64_t x = taken;
  while (keep - x >= 8 && end - p >= 16 && TakeEightDigits(p, separator, out + x)) {
    p += 16;
    x += 8;
  }
  taken = x;
  return p;
}

}  // namespace

const char* TakePairsWide(const char* p, const char* end, int32_t* out, int64_t& count,
                          int64_t keep, bool widest) {
  return HasWideRows() ? TakePairs(p, end, out, count, keep, widest) : p;
}

const char* TakeDigitsWide(const char* p, const char* end, int32_t* out, int64_t& count,
                           int64_t keep, char separator) {
  return HasWideRows() ? TakeDigits(p, end, out, count, keep, separator) : p;
}

[[gnu::target("ssse3")]] const char* TakeRowWide(const char* p, const char* end, int32_t* out,
                                                 int32_t count, bool widest) {
  int64_t eights = 0;
  p = TakeDigits(p, end, out, eights, count, ' ');
  auto x = static_cast<int32_t>(eights);
  while (count - x >= 4 && end - p >= 8 && TakeFourDigits(p, out + x)) {
    p += 8;
    x += 4;
  }
  while (kBlank[static_cast<unsigned char>(*p)]) ++p;
  if (IsDigit(*p)) {
    int64_t taken = x;
    p = TakePairs(p, end, out, taken, count, widest);
    x = static_cast<int32_t>(taken);
  }
  return TakeRow(p, end, out + x, count - x);  // the rest, as TakeRow reads it
}

[[gnu::target("ssse3")]] bool TakeTwoRowsWide(const char*& a, const char*& b, const char* end,
                                              int32_t* outA, int32_t* outB, int32_t count,
                                              bool widest) {
  // Eight numbers of each line at a time while both go on plainly, then a pair of each line at a
  // time, the two lines' loads overlapping as a window's pairs do.
  const char* p = a;
  const char* q = b;  // after p: its window ends first
  int32_t x = 0;
  while (kBlank[static_cast<unsigned char>(*p)]) ++p;
  while (kBlank[static_cast<unsigned char>(*q)]) ++q;
  if (IsDigit(*p) && IsDigit(*q)) {
    static const EightsSteps* const avx512 = Avx512Eights();
    x = widest && avx512 != nullptr ? avx512->two(p, q, end, outA, outB, count)
                                    : TakeEights(p, q, end, outA, outB, count);
    while (count - x >= 2 && end - q >= 16) {
      const Pair pairA = FindPair(p);
      const Pair pairB = FindPair(q);
      if ((pairA.taken & pairB.taken) == 0) break;
      StorePair(pairA, outA + x);
      StorePair(pairB, outB + x);
      x += 2;
      p += pairA.length;
      q += pairB.length;
      if ((pairA.goesOn & pairB.goesOn) == 0) break;
      ++p;
      ++q;
    }
  }
  // The rest of each line, as TakeRow reads it.
  p = TakeRow(p, end, outA + x, count - x);
  q = TakeRow(q, end, outB + x, count - x);
  if (p == nullptr || q == nullptr || q - 1 == end) return false;
  a = p;
  b = q;
  return true;
}
