// A processor whose vector registers this build does not use: the plain flags.
#include "check/row_flags.h"
#include "check/row_flags_wide.h"

void RowFlagsWide(const RowAround& around, uint8_t* out, bool /*widest*/) {
  RowFlags(around, 0, around.w, out);
}

bool RowEndsWide(const uint8_t* out, const uint8_t* front, const uint8_t* down, int32_t w,
                 uint64_t* ends, int64_t& units, bool /*widest*/) {
  return RowEnds(out, front, down, w, ends, units);
}

void RowRunsWide(const uint8_t* out, const uint8_t* frontRuns, uint8_t* runs, uint8_t* layerRuns,
                 int32_t w, bool /*widest*/) {
  RowRuns(out, frontRuns, runs, layerRuns, w);
}

bool RowFitsMapWide(const int32_t* row, const uint8_t* heights, int32_t w, int32_t z) {
  return RowFitsMap(row, heights, w, z);
}

const RowSteps* Avx512RowSteps() {
  return nullptr;
}
