// RowFlagsWide, RowEndsWide, RowRunsWide and RowFitsMapWide: RowFlags(around, 0, w, out),
// RowEnds, RowRuns and RowFitsMap (row_flags.h), with the same results, sixteen cells at a time
// in vector registers where the processor has them (x86-64 and WebAssembly); elsewhere they are
// the plain ones.
#pragma once

#include <cstdint>

#include "check/row_flags.h"

void RowFlagsWide(const RowAround& around, uint8_t* out);

bool RowEndsWide(const uint8_t* out, const uint8_t* front, const uint8_t* down, int32_t w,
                 uint64_t* ends, int64_t& units);

void RowRunsWide(const uint8_t* out, const uint8_t* frontRuns, uint8_t* runs, uint8_t* layerRuns,
                 int32_t w);

bool RowFitsMapWide(const int32_t* row, const uint8_t* heights, int32_t w, int32_t z);
