// The plain label-line readers, which the block path reads lines with and which the step sets
// (steps.h) fall back on for what their own steps leave: white space, one number at a time, four
// one-digit numbers in a word, a whole line of `count` numbers (TakeRow) and two lines side by
// side (TakeTwoRows). None of them raises: what is not plain is left to the plain scan
// (input/parse_numbers.h), which finds its failure.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

// White space inside a line: tab, vertical tab, form feed, carriage return and space. A line
// feed is white space too, but in a file it ends the line, so the scan stops at it.
inline constexpr auto kBlank = [] {
  std::array<bool, 256> blank{};
  for (unsigned char c : {'\t', '\v', '\f', '\r', ' '}) blank[c] = true;
  return blank;
}();

// Reads the number whose first digit is at p into `value` and returns the byte after it, or
// nullptr when it is written with more than ten digits or exceeds 2147483647 (the plain scan then
// finds the failure, or takes leading zeros). The digits must be followed by a byte that is not
// a digit. The value is checked once, after the last digit: ten digits cannot wrap.
[[gnu::always_inline]] inline const char* TakeNumber(const char* p, uint64_t& value) {
  const char* const first = p;
  unsigned digit = static_cast<unsigned char>(*p) - 48u;
  value = digit;
  while ((digit = static_cast<unsigned char>(*++p) - 48u) < 10) value = value * 10 + digit;
  return p - first > 10 || value > 2147483647u ? nullptr : p;
}

// Takes four numbers of one digit each, each followed by one `separator` (a space: four numbers
// of a line; a line feed: four lines of one number each), from the eight bytes at p into
// out[0..4) and returns true; returns false, taking nothing, when the bytes are anything else.
// Heights and small labels are mostly written so: this reads them a word at a time.
template <char separator = ' '>
[[gnu::always_inline]] inline bool TakeFourDigits(const char* p, int32_t* out) {
  uint64_t word = 0;
  std::memcpy(&word, p, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  // Digits become 0..9 in the even bytes (in memory order), separators 0 in the odd ones; a
  // digit byte is at most 9 exactly when adding 6 does not reach 16.
  constexpr uint64_t kPair = uint64_t{static_cast<unsigned char>(separator)} << 8 | 0x30;
  const uint64_t x = word ^ (kPair * 0x0001000100010001);
  if (((x & 0xfff0fff0fff0fff0) | ((x + 0x0006000600060006) & 0x0010001000100010)) != 0) {
    return false;
  }
  out[0] = static_cast<int32_t>(x & 15);
  out[1] = static_cast<int32_t>(x >> 16 & 15);
  out[2] = static_cast<int32_t>(x >> 32 & 15);
  out[3] = static_cast<int32_t>(x >> 48 & 15);
  return true;
}

// The block path for a line that must hold exactly `count` (1 or more) numbers: tokenizes the
// line at p straight into out[0..count) and returns the byte after the line's line feed. Returns
// nullptr, with out[] partly written, when the line is anything but `count` numbers of at most
// ten digits each (more or fewer numbers, a bad character, a number above 2147483647 or written
// with more than ten digits): the plain scan then reads it again to find its count or its
// failure, so this path raises nothing and decides nothing. The line must end in a readable
// line feed at or before `end` (a reader's stop byte serves; the caller sees from the result
// that the line ran into it), and the bytes from p to `end` must be readable.
[[gnu::always_inline]] inline const char* TakeRow(const char* p, const char* end, int32_t* out,
                                                  int32_t count) {
  int32_t x = 0;
  // A line of one-digit numbers (heights, small labels) is taken four numbers at a time for as
  // long as it goes on so; the rest of it, and any other line, a number at a time.
  while (count - x >= 4 && end - p >= 8 && TakeFourDigits(p, out + x)) {
    p += 8;
    x += 4;
  }
  if (x < count) {
    while (kBlank[static_cast<unsigned char>(*p)]) ++p;
    if (static_cast<unsigned>(static_cast<unsigned char>(*p)) - 48u >= 10) return nullptr;
    for (;;) {  // at a digit
      uint64_t value = 0;
      p = TakeNumber(p, value);
      if (p == nullptr) return nullptr;
      out[x] = static_cast<int32_t>(value);
      if (++x == count) break;
      // Numbers are mostly parted by one space: that, and the digit after it, are told apart
      // from the rest without the table.
      if (*p == ' ' && static_cast<unsigned>(static_cast<unsigned char>(p[1])) - 48u < 10) {
        ++p;
        continue;
      }
      while (kBlank[static_cast<unsigned char>(*p)]) ++p;
      if (static_cast<unsigned>(static_cast<unsigned char>(*p)) - 48u >= 10) return nullptr;
    }
  }
  while (kBlank[static_cast<unsigned char>(*p)]) ++p;
  return *p == '\n' ? p + 1 : nullptr;
}

// TakeNumber from the word at p, for a number of up to seven digits: the digits are found in
// the word and moved to its top bytes, behind zeros, and combined pairwise by three
// multiplications, with no branch on the number's length (a longer one is read as TakeNumber
// reads it). The eight bytes from p on must be readable. Slower than TakeNumber's loop on one
// line, whose branches the processor predicts, but it keeps no branch between two numbers of
// different lines, which TakeTwoRows reads side by side.
[[gnu::always_inline]] inline const char* TakeNumberWord(const char* p, uint64_t& value) {
  uint64_t word = 0;
  std::memcpy(&word, p, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  // Digits become 0..9 (in memory order from the low byte); a byte is a digit exactly when it is
  // at most 9 after this, which adding 6 then shows (a carry out of a byte that is not a digit
  // reaches only bytes after it).
  const uint64_t x = word ^ 0x3030303030303030;
  const uint64_t other = (x & 0xf0f0f0f0f0f0f0f0) | ((x + 0x0606060606060606) & 0x1010101010101010);
  if (other == 0) return TakeNumber(p, value);     // eight digits or more
  const int digits = std::countr_zero(other) / 8;  // 1..7: the byte at p is a digit
  uint64_t v = x << (64 - 8 * digits);             // eight digits, the first ones 0
  v = v * 10 + (v >> 8);                           // pairs of digits, in every other byte
  v = ((v & 0x000000ff000000ff) * (100 + (uint64_t{1000000} << 32)) +
       ((v >> 16) & 0x000000ff000000ff) * (1 + (uint64_t{10000} << 32))) >>
      32;
  value = v;
  return p + digits;
}

// TakeRow for two lines at once, line A at *a and line B at *b (the byte after A's line feed),
// each to hold exactly `count` numbers, into outA and outB: the two lines' numbers are read
// alternately, so that the processor works on both at once. True, with *a and *b moved past
// their line feeds, when both lines are plainly `count` numbers and B's line feed lies before
// `end` (the reader's stop byte); false otherwise, taking nothing (out[] may be partly written),
// and the caller reads line A alone. The bytes from *a to `end` + 8 must be readable.
inline bool TakeTwoRows(const char*& a, const char*& b, const char* end, int32_t* outA,
                        int32_t* outB, int32_t count) {
  const char* p = a;
  const char* q = b;
  for (int32_t x = 0; x < count; ++x) {
    while (kBlank[static_cast<unsigned char>(*p)]) ++p;
    while (kBlank[static_cast<unsigned char>(*q)]) ++q;
    if ((static_cast<unsigned>(static_cast<unsigned char>(*p)) - 48u >= 10) ||
        (static_cast<unsigned>(static_cast<unsigned char>(*q)) - 48u >= 10)) {
      return false;
    }
    uint64_t valueA = 0, valueB = 0;
    p = TakeNumberWord(p, valueA);
    q = TakeNumberWord(q, valueB);
    if (p == nullptr || q == nullptr) return false;
    outA[x] = static_cast<int32_t>(valueA);
    outB[x] = static_cast<int32_t>(valueB);
  }
  while (kBlank[static_cast<unsigned char>(*p)]) ++p;
  while (kBlank[static_cast<unsigned char>(*q)]) ++q;
  if (*p != '\n' || *q != '\n' || q == end) return false;
  a = p + 1;
  b = q + 1;
  return true;
}
