// RowFlagsWide, RowEndsWide, RowRunsWide and RowFitsMapWide: RowFlags(around, 0, w, out),
// RowEnds, RowRuns and RowFitsMap (row_flags.h), with the same results, sixteen cells at a time
// in vector registers where the processor has them (x86-64 and WebAssembly); elsewhere they are
// the plain ones. The first three take the processor's widest steps (Avx512RowSteps) unless
// `widest` is false.
//
// Avx512RowSteps: RowFlagsWide, RowEndsWide, RowRunsWide and RowSizes with AVX-512, where the
// processor has it (x86-64), or nullptr.
#pragma once

#include <cstdint>

#include "check/row_flags.h"

void RowFlagsWide(const RowAround& around, uint8_t* out, bool widest = true);

bool RowEndsWide(const uint8_t* out, const uint8_t* front, const uint8_t* down, int32_t w,
                 uint64_t* ends, int64_t& units, bool widest = true);

void RowRunsWide(const uint8_t* out, const uint8_t* frontRuns, uint8_t* runs, uint8_t* layerRuns,
                 int32_t w, bool widest = true);

struct RowSteps {
  void (*flags)(const RowAround& around, uint8_t* out);
  bool (*ends)(const uint8_t* out, const uint8_t* front, const uint8_t* down, int32_t w,
               uint64_t* ends, int64_t& units);
  void (*runs)(const uint8_t* out, const uint8_t* frontRuns, uint8_t* runs, uint8_t* layerRuns,
               int32_t w);
  int32_t (*sizes)(const uint8_t* out, const uint8_t* runs, const uint8_t* layerRuns, int32_t from,
                   int32_t to, uint64_t* ends, uint16_t* sizes);
};

const RowSteps* Avx512RowSteps();

void RowFlagsAvx512(const RowAround& around, uint8_t* out);

bool RowEndsAvx512(const uint8_t* out, const uint8_t* front, const uint8_t* down, int32_t w,
                   uint64_t* ends, int64_t& units);

void RowRunsAvx512(const uint8_t* out, const uint8_t* frontRuns, uint8_t* runs, uint8_t* layerRuns,
                   int32_t w);

bool RowFitsMapWide(const int32_t* row, const uint8_t* heights, int32_t w, int32_t z);

int32_t RowSizesAvx512(const uint8_t* out, const uint8_t* runs, const uint8_t* layerRuns,
                       int32_t from, int32_t to, uint64_t* ends, uint16_t* sizes);
