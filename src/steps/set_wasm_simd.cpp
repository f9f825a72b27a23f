// The wasm-simd set (the WebAssembly build, whose module is built for 128-bit SIMD): the ssse3
// set's code (sse_set.h), whose intrinsics emscripten's SSSE3 and SSE2 headers translate; this
// file is compiled with -mssse3 for them (CMakeLists.txt).
#include <immintrin.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "steps/row_flags.h"
#include "steps/set_tables.h"
#include "steps/steps.h"
#include "steps/take_rows.h"

namespace wasm_simd {
#include "steps/sse_set.h"
}  // namespace wasm_simd

const Steps kWasmSimdSteps = wasm_simd::SseSteps("wasm-simd");
