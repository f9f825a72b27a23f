// RowFlagsWide, RowEndsWide and RowRunsWide: RowFlags(around, 0, w, out), RowEnds and RowRuns
// (row_flags.h), with the same results, sixteen cells at a time in vector registers where the
// processor has them (x86-64 and WebAssembly); elsewhere they are RowFlags, RowEnds and RowRuns.
#pragma once

#include <cstdint>

#include "check/row_flags.h"

void RowFlagsWide(const RowAround& around, uint8_t* out);

bool RowEndsWide(const uint8_t* out, const uint8_t* front, const uint8_t* down, int32_t w,
                 uint64_t* ends, int64_t& units);

void RowRunsWide(const uint8_t* out, const uint8_t* frontRuns, uint8_t* runs, uint8_t* layerRuns,
                 int32_t w);
