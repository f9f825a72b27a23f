// A processor without byte shuffles that this build knows: the wide readers are never chosen.
#include "input/parse_numbers.h"
#include "input/take_rows_wide.h"

const char* TakePairsWide(const char* p, const char* /*end*/, int32_t* /*out*/, int64_t& /*count*/,
                          int64_t /*keep*/, bool /*widest*/) {
  return p;
}

const char* TakeDigitsWide(const char* p, const char* /*end*/, int32_t* /*out*/, int64_t& /*count*/,
                           int64_t /*keep*/, char /*separator*/) {
  return p;
}

bool HasWideRows() {
  return false;
}

const char* TakeRowWide(const char* p, const char* end, int32_t* out, int32_t count,
                        bool /*widest*/) {
  return TakeRow(p, end, out, count);
}

bool TakeTwoRowsWide(const char*& a, const char*& b, const char* end, int32_t* outA, int32_t* outB,
                     int32_t count, bool /*widest*/) {
  return TakeTwoRows(a, b, end, outA, outB, count);
}

const EightsSteps* Avx512Eights() {
  return nullptr;
}
