// RowFlagsWide: the flags of a whole row (row_flags.h), the same as RowFlags(around, 0, w, out)
// writes, sixteen cells at a time in vector registers where the processor has them (x86-64 and
// WebAssembly), by RowFlags elsewhere.
#pragma once

#include <cstdint>

#include "check/row_flags.h"

void RowFlagsWide(const RowAround& around, uint8_t* out);
