// x86-64: the wide readers need SSSE3, and the widest steps of the readers and of the row flags
// AVX-512 with its byte permutes and compresses, which the processor is asked for once.
#include "check/row_flags_wide.h"
#include "input/take_rows_wide.h"

namespace {

bool HasAvx512() {
  static const bool has =
      __builtin_cpu_supports("avx512f") != 0 && __builtin_cpu_supports("avx512bw") != 0 &&
      __builtin_cpu_supports("avx512vl") != 0 && __builtin_cpu_supports("avx512vbmi") != 0 &&
      __builtin_cpu_supports("avx512vbmi2") != 0 && __builtin_cpu_supports("popcnt") != 0;
  return has;
}

}  // namespace

bool HasWideRows() {
  static const bool has = __builtin_cpu_supports("ssse3") != 0;
  return has;
}

const EightsSteps* Avx512Eights() {
  static constexpr EightsSteps kSteps{TakeTwoLinesEightsAvx512, TakeLineEightsAvx512};
  return HasAvx512() ? &kSteps : nullptr;
}

const RowSteps* Avx512RowSteps() {
  static constexpr RowSteps kSteps{RowFlagsAvx512, RowEndsAvx512, RowRunsAvx512,
                                   RowSizesAvx512};
  return HasAvx512() ? &kSteps : nullptr;
}
