// WebAssembly: the module is built for 128-bit SIMD (the page needs it anyway), in which the
// wasm-simd set always runs, and nothing wider.
#include <array>
#include <span>

#include "steps/set_tables.h"

std::span<const Steps* const> AvailableSteps() {
  static constexpr std::array<const Steps*, 2> kSets{&kWasmSimdSteps, &kPortableSteps};
  return kSets;
}
