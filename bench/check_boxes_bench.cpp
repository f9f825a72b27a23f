// CheckBoxes throughput in cells per second on three grids: 1000 x 1000 x 1 unit boxes with
// distinct labels, one 1000 x 1000 x 1 box, and a random tiling of a 200 x 200 map with heights
// 0..25 on 2 x 2 plateaus (20 allowed sizes, about 113,000 boxes; the cell count includes the
// air above the surface, 1,000,000 cells in all). CheckBoxes marks the cells it visits by negating
// them, so each iteration first restores the grid from a pristine copy with the timer paused: the
// time is that of CheckBoxes alone (plus the small cost of pausing the timer, well under 0.1%).
// The Solution is filled by hand, as ReadSolution leaves it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "check/check_boxes.h"
#include "check/solution.h"
#include "input/input_file.h"
#include "input/line_reader.h"
#include "input/test_case.h"
#include "instances.h"

namespace {

// The test case record as the evaluator itself reads it: the instance's block goes through a
// temporary file and ReadTestCase, whatever the record's layout.
TestCase CaseOf(const Instance& in) {
  const std::string text = "\n1\n" + MapBlockText(in);
  std::FILE* file = std::tmpfile();
  if (file == nullptr || std::fwrite(text.data(), 1, text.size(), file) != text.size() ||
      std::fflush(file) != 0) {
    std::perror("check_boxes_bench: temporary file");
    std::abort();
  }
  LineReader reader;
  AttachLineReader(reader, dup(fileno(file)));  // the file lives on while the copy is open
  std::fclose(file);
  lseek(reader.fd, 0, SEEK_SET);
  TestCase testCase;
  int64_t line = 2;
  ReadTestCase(testCase, reader, line);
  return testCase;
}

void RunCheck(benchmark::State& state, const Instance& in) {
  const TestCase tc = CaseOf(in);
  Solution solution;
  solution.testNumber = 1;
  solution.testCase = &tc;
  solution.w = in.w;
  solution.h = in.h;
  solution.d = in.d;
  solution.cells.assign(in.labels.begin(), in.labels.end());
  for (auto _ : state) {
    state.PauseTiming();
    std::copy(in.labels.begin(), in.labels.end(), solution.cells.begin());
    solution.boxCount = 0;
    state.ResumeTiming();
    CheckBoxes(solution);
    benchmark::ClobberMemory();
  }
  if (solution.boxCount != in.boxCount) state.SkipWithError("wrong box count");
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(in.labels.size()));
  state.counters["boxes"] = static_cast<double>(in.boxCount);
}

void BM_CheckBoxes_UnitBoxes(benchmark::State& state) {
  static const Instance in = UnitBoxesInstance(1000, 1000);
  RunCheck(state, in);
}
BENCHMARK(BM_CheckBoxes_UnitBoxes)->Unit(benchmark::kMillisecond);

void BM_CheckBoxes_OneBox(benchmark::State& state) {
  static const Instance in = SingleBoxInstance(1000, 1000, 1);
  RunCheck(state, in);
}
BENCHMARK(BM_CheckBoxes_OneBox)->Unit(benchmark::kMillisecond);

void BM_CheckBoxes_RandomTiling(benchmark::State& state) {
  static const Instance in = [] {
    std::mt19937_64 rng(1);
    RandomShape shape;
    shape.w = 200;
    shape.h = 200;
    shape.maxHeight = 25;
    shape.sizeCount = 19;
    shape.maxExtent = 4;
    shape.heightTile = 2;
    return RandomInstance(rng, shape);
  }();
  RunCheck(state, in);
}
BENCHMARK(BM_CheckBoxes_RandomTiling)->Unit(benchmark::kMillisecond);

}  // namespace
