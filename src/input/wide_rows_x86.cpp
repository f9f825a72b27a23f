// x86-64: the wide readers need SSSE3, which the processor is asked for once.
#include "input/take_rows_wide.h"

bool HasWideRows() {
  static const bool has = __builtin_cpu_supports("ssse3") != 0;
  return has;
}
