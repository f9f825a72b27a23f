// Label lines read with the processor's byte shuffles, where it has them.
//
// HasWideRows tells whether this build, on this processor, has them (x86-64 with SSSE3, and
// WebAssembly). When it does not, TakeRowWide and TakeTwoRowsWide must not be called; TakeRow and
// TakeTwoRows (parse_numbers.h) serve instead. TakeRowWide and TakeTwoRowsWide have exactly their
// contracts and results, and need readable bytes up to `end` + 8 as they do: numbers parted by
// one space, of up to eight digits, are taken two at a time from sixteen bytes at once, and
// everything else (other blanks, longer numbers, a line's last numbers, a bad byte) the way
// TakeRow takes it.
//
// TakePairsWide takes numbers two at a time from p (at a digit) into out[count..keep) while they
// are plainly parted by one space, have up to eight digits and end before `end` - 16; returns
// where it stopped: at the next number's first digit, at the byte after the last number taken,
// or one past it when that is a space (count then tells how many were taken). Where the processor
// lacks the shuffles, or the numbers are anything else, it takes nothing and returns p. The bytes
// from p to `end` must be readable.
//
// TakeDigitsWide takes numbers of one digit, each followed by one `separator`, eight at a time
// from p into out[count..keep) while eight of them lie before `end`; returns where it stopped
// (count then tells how many were taken). Where the processor lacks the shuffles it takes nothing
// and returns p. The bytes from p to `end` must be readable.
//
// TakeTwoRowsWide, TakeRowWide and TakePairsWide take the numbers that go on plainly (1..7
// digits, one space after each) with the processor's widest steps (Avx512Eights), where it has
// them, unless `widest` is false; both ways give the same results.
//
// EightsSteps: the steps that take numbers eight at a time while a line goes on plainly, with
// the bytes from the line's place to 80 past it before `end`. `two` takes numbers of the lines
// at a (a digit) and b (a digit, after a's line) eight of each at a time into outA and outB, up
// to `count` of each; `one` takes numbers of the line at p (a digit) into out, up to `count`.
// Both return how many they took (of each line), with the places moved past them and their
// spaces, onto the next number's first digit; `two` may also take the lines' last numbers (up to
// eight) when both are plain up to their ends, and then moves the places just past them.
// Avx512Eights gives the ones with AVX-512's byte permutes and compresses, where the processor
// has them (x86-64), or nullptr.
//
// None of them raises.
#pragma once

#include <cstdint>

bool HasWideRows();

const char* TakeRowWide(const char* p, const char* end, int32_t* out, int32_t count,
                        bool widest = true);

bool TakeTwoRowsWide(const char*& a, const char*& b, const char* end, int32_t* outA, int32_t* outB,
                     int32_t count, bool widest = true);

const char* TakePairsWide(const char* p, const char* end, int32_t* out, int64_t& count,
                          int64_t keep, bool widest = true);

const char* TakeDigitsWide(const char* p, const char* end, int32_t* out, int64_t& count,
                           int64_t keep, char separator);

struct EightsSteps {
  int32_t (*two)(const char*& a, const char*& b, const char* end, int32_t* outA, int32_t* outB,
                 int32_t count);
  int64_t (*one)(const char*& p, const char* end, int32_t* out, int64_t count);
};

const EightsSteps* Avx512Eights();

int32_t TakeTwoLinesEightsAvx512(const char*& a, const char*& b, const char* end, int32_t* outA,
                                 int32_t* outB, int32_t count);

int64_t TakeLineEightsAvx512(const char*& p, const char* end, int32_t* out, int64_t count);
