// Tokenizer throughput in bytes per second (bytes_per_second uses binary prefixes, M = 2^20; the
// bytes_si counter the same rate with decimal ones, M = 10^6): ParseNumbers on a line held in a
// string (it copies the line and sizes its output list on every call), ScanNumbers alone on an
// in-memory buffer that ends in the line feed the line reader places after its data, and the
// block path's TakeRow on the same buffer.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "input/parse_numbers.h"

namespace {

// 1000 labels of six digits, single spaces: a typical label line.
std::string SixDigitLine() {
  std::mt19937_64 rng(1);
  std::uniform_int_distribution<int32_t> label(100000, 999999);
  std::string line;
  for (int i = 0; i < 1000; ++i) {
    if (i > 0) line += ' ';
    line += std::to_string(label(rng));
  }
  return line;
}

// 1000 single digits: a line of one label or of air and unit heights.
std::string OneDigitLine() {
  std::string line;
  for (int i = 0; i < 1000; ++i) {
    if (i > 0) line += ' ';
    line += static_cast<char>('0' + i % 10);
  }
  return line;
}

// 1000 labels of one to six digits in random order, single spaces: the widths of a grid of
// many boxes, which a branch on each number's length mispredicts.
std::string MixedWidthLine() {
  std::mt19937_64 rng(2);
  std::uniform_int_distribution<int32_t> width(1, 6);
  std::string line;
  for (int i = 0; i < 1000; ++i) {
    if (i > 0) line += ' ';
    const int32_t digits = width(rng);
    line += std::to_string(std::uniform_int_distribution<int32_t>(
        digits == 1 ? 1 : static_cast<int32_t>(std::pow(10, digits - 1)),
        static_cast<int32_t>(std::pow(10, digits)) - 1)(rng));
  }
  return line;
}

// The costly forms the format allows: runs of spaces and tabs, leading zeros, and the largest
// value, 1000 numbers in all.
std::string WorstCaseLine() {
  std::string line;
  for (int i = 0; i < 1000; ++i) {
    line += "  \t \t  \r\v\f ";
    switch (i % 3) {
      case 0:
        line += "2147483647";
        break;
      case 1:
        line += "0000000000000000000042";
        break;
      default:
        line += "000000002147483647";
        break;
    }
  }
  line += "   \t  ";
  return line;
}

const std::string& Line(int64_t which) {
  static const std::string lines[4] = {SixDigitLine(), OneDigitLine(), WorstCaseLine(),
                                       MixedWidthLine()};
  return lines[which];
}

void LabelLine(benchmark::State& state) {
  static const char* names[4] = {"1000 six-digit", "1000 one-digit", "worst case",
                                 "1000 of 1-6 digits"};
  state.SetLabel(names[state.range(0)]);
}

// Bytes per second (also in 10^6 bytes), numbers per second and the line's name, for a line of
// 1000 numbers of `bytes` bytes scanned once per iteration.
void SetRates(benchmark::State& state, size_t bytes) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
  state.counters["bytes_si"] =
      benchmark::Counter(static_cast<double>(state.bytes_processed()), benchmark::Counter::kIsRate,
                         benchmark::Counter::kIs1000);
  state.counters["numbers/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * 1000.0,
                                                   benchmark::Counter::kIsRate);
  LabelLine(state);
}

void BM_ParseNumbers(benchmark::State& state) {
  const std::string& line = Line(state.range(0));
  std::vector<int32_t> numbers;
  for (auto _ : state) {
    ParseNumbers(line, numbers);
    benchmark::DoNotOptimize(numbers.data());
    benchmark::ClobberMemory();
  }
  if (numbers.size() != 1000) state.SkipWithError("wrong number count");
  SetRates(state, line.size());
}
BENCHMARK(BM_ParseNumbers)->DenseRange(0, 3);

void BM_ScanNumbers(benchmark::State& state) {
  std::string buffer = Line(state.range(0));
  buffer += '\n';  // the stop byte, outside the scanned piece
  const char* begin = buffer.data();
  const char* end = begin + buffer.size() - 1;
  std::vector<int32_t> numbers(1000);
  NumberScan scan;
  for (auto _ : state) {
    scan = NumberScan{numbers.data(), static_cast<int64_t>(numbers.size())};
    const char* stop = ScanNumbers(scan, begin, end);
    FinishNumbers(scan);
    benchmark::DoNotOptimize(stop);
    benchmark::ClobberMemory();
  }
  if (scan.count != 1000) state.SkipWithError("wrong number count");
  SetRates(state, buffer.size() - 1);
}
BENCHMARK(BM_ScanNumbers)->DenseRange(0, 3);

// The block path's tokenizer of a whole line of w numbers (label lines): TakeRow on the same
// buffer (not on the worst-case line, whose long numbers it leaves to the plain scan).
void BM_TakeRow(benchmark::State& state) {
  std::string buffer = Line(state.range(0));
  buffer += '\n';
  const size_t size = buffer.size();
  buffer.append(7, '\n');  // the rest of the line reader's slack after the stop byte
  std::vector<int32_t> numbers(1000);
  const char* next = nullptr;
  for (auto _ : state) {
    next = TakeRow(buffer.data(), buffer.data() + size - 1, numbers.data(), 1000);
    benchmark::DoNotOptimize(next);
    benchmark::ClobberMemory();
  }
  if (next != buffer.data() + size) state.SkipWithError("line not taken whole");
  SetRates(state, size - 1);
}
BENCHMARK(BM_TakeRow)->Arg(0)->Arg(1)->Arg(3);

}  // namespace
