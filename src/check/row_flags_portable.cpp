// A processor whose vector registers this build does not use: the plain flags.
#include "check/row_flags.h"
#include "check/row_flags_wide.h"

void RowFlagsWide(const RowAround& around, uint8_t* out) {
  RowFlags(around, 0, around.w, out);
}
