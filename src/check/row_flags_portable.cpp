// A processor whose vector registers this build does not use: the plain flags.
#include "check/row_flags.h"
#include "check/row_flags_wide.h"

void RowFlagsWide(const RowAround& around, uint8_t* out) {
  RowFlags(around, 0, around.w, out);
}

bool RowStartsWide(const uint8_t* out, const uint8_t* front, const uint8_t* down, int32_t w,
                   uint64_t* starts, int64_t& units) {
  return RowStarts(out, front, down, w, starts, units);
}
