// x86-64: the wide readers need SSSE3, and the two-line reader's widest step AVX-512's byte
// permutes and compresses, which the processor is asked for once.
#include "input/take_rows_wide.h"

bool HasWideRows() {
  static const bool has = __builtin_cpu_supports("ssse3") != 0;
  return has;
}

EightsStep Avx512Eights() {
  static const bool has = __builtin_cpu_supports("avx512bw") != 0 &&
                          __builtin_cpu_supports("avx512vbmi") != 0 &&
                          __builtin_cpu_supports("avx512vbmi2") != 0;
  return has ? TakeEightsAvx512 : nullptr;
}
