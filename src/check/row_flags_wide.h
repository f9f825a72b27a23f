// RowFlagsWide and RowStartsWide: RowFlags(around, 0, w, out) and RowStarts (row_flags.h), with the
// same results, sixteen cells at a time in vector registers where the processor has them (x86-64
// and WebAssembly); elsewhere they are RowFlags and RowStarts.
#pragma once

#include <cstdint>

#include "check/row_flags.h"

void RowFlagsWide(const RowAround& around, uint8_t* out);

bool RowStartsWide(const uint8_t* out, const uint8_t* front, const uint8_t* down, int32_t w,
                   uint64_t* starts, int64_t& units);
