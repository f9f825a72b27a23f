// WebAssembly: the module is built for 128-bit SIMD (the page needs it anyway), in which the wide
// readers' shuffles always exist, and nothing wider.
#include "check/row_flags_wide.h"
#include "input/take_rows_wide.h"

bool HasWideRows() {
  return true;
}

const EightsSteps* Avx512Eights() {
  return nullptr;
}

const RowSteps* Avx512RowSteps() {
  return nullptr;
}
