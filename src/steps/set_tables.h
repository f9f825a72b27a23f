// Each step set's table (steps.h), defined by its own file, set_<name>.cpp; a build has the
// portable set and those of its processor (CMakeLists.txt), and the processor's file of
// choice (choose_x86.cpp, choose_wasm.cpp, choose_portable.cpp) lists those it may take
// (AvailableSteps, steps.h).
#pragma once

#include "steps/steps.h"

extern const Steps kPortableSteps;
extern const Steps kSsse3Steps;
extern const Steps kAvx512Steps;
extern const Steps kWasmSimdSteps;

// The names of every set there is, whether this build has them or not.
std::span<const char* const> StepSetNames();
