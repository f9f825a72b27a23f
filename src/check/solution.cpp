#include "check/solution.h"

#include <string>
#include <utility>

#include "run/fail.h"

int32_t& Solution::LabelRef(int32_t x, int32_t y, int32_t z) {
  if (testCase == nullptr || x < 0 || y < 0 || z < 0) Fail(std::string(kUnexpectedText), 166);
  if (x >= testCase->w || y >= testCase->h || z >= testCase->d) {
    Fail(std::string(kUnexpectedText), 167);
  }
  const auto w = static_cast<size_t>(testCase->w);
  const auto h = static_cast<size_t>(testCase->h);
  return cells[static_cast<size_t>(x) + w * (static_cast<size_t>(y) + h * static_cast<size_t>(z))];
}

namespace {

[[noreturn, gnu::cold, gnu::noinline]] void FailCell(int32_t x, int32_t y, int32_t z,
                                                     int32_t height, bool air) {
  FailureSite site;
  site.kind = FailureSite::Kind::kCell;
  site.x = x, site.y = y, site.z = z;
  site.height = height;
  Fail("celica (" + IntToStr(x + 1) + ", " + IntToStr(y + 1) + ", " + IntToStr(z + 1) + ") " +
           (air ? "je" : "ni") + " prazna, ceprav je visina tam v[" + IntToStr(x) + ", " +
           IntToStr(y) + "] = " + IntToStr(height),
       air ? 184 : 185, std::move(site));
}

FailureSite RowSite(int32_t y, int32_t z, int64_t count) {
  FailureSite site;
  site.kind = FailureSite::Kind::kRow;
  site.y = y, site.z = z;
  site.count = count;
  return site;
}

// The failures of a label line, kept out of the line loop.
[[noreturn, gnu::cold, gnu::noinline]] void FailMissingRow(int32_t y, int32_t z) {
  Fail("manjka vrstica s podatki za z = " + IntToStr(z + 1) + ", y = " + IntToStr(y + 1), 178,
       RowSite(y, z, 0));
}

[[noreturn, gnu::cold, gnu::noinline]] void FailRowCount(int32_t y, int32_t z, int64_t count,
                                                         int32_t w) {
  Fail("v vrstici za z = " + IntToStr(z + 1) + ", y = " + IntToStr(y + 1) + " je " +
           IntToStr(count) + " stevil, moralo bi jih biti w = " + IntToStr(w),
       180, RowSite(y, z, count));
}

// Reads the d * h label lines into the bound solution's grid, checking each line against the
// height map `map` (four or one byte per height).
template <class Height>
[[gnu::noinline]] void ReadLayers(Solution& solution, LineReader& reader, int64_t& line,
                                  const Height* map) {
  const int32_t w = solution.w;
  const int32_t h = solution.h;
  const int32_t d = solution.d;
  int32_t* row = solution.cells.data();
  for (int32_t z = 0; z < d; ++z) {
    const Height* heights = map;
    for (int32_t y = 0; y < h; ++y, row += w, heights += w) {
      NumberScan scan;
      scan.out = row;
      scan.keep = w;
      if (!ReadNumberLine(reader, scan)) FailMissingRow(y, z);
      ++line;
      if (scan.count != w) FailRowCount(y, z, scan.count, w);
      // A cell is right when it is labelled exactly where it lies below the surface.
      unsigned wrong = 0;
      for (int32_t x = 0; x < w; ++x) {
        wrong |= static_cast<unsigned>(z < heights[x]) ^ static_cast<unsigned>(row[x] != 0);
      }
      if (wrong != 0) {
        for (int32_t x = 0; x < w; ++x) {
          if (z < heights[x] && row[x] == 0) FailCell(x, y, z, heights[x], true);
          if (z >= heights[x] && row[x] != 0) FailCell(x, y, z, heights[x], false);
        }
      }
    }
  }
}

}  // namespace

void ReadSolution(Solution& solution, LineReader& reader, int64_t& line, int32_t testNumber,
                  const TestCase& testCase) {
  solution.testNumber = testNumber;
  solution.testCase = &testCase;
  solution.w = testCase.w;
  solution.h = testCase.h;
  solution.d = testCase.d;
  solution.boxCount = 0;
  const auto w = static_cast<size_t>(solution.w);
  const auto h = static_cast<size_t>(solution.h);
  const auto d = static_cast<size_t>(solution.d);
  // Every cell is written by its label line before it is read: no zero fill needed.
  solution.cells.resize(w * h * d);

  // Each label line is tokenized straight into its row of the grid; the grid row is the line's
  // number list, so a label is stored where LabelRef(x, y, z) would put it.
  if (testCase.levels.empty()) {
    ReadLayers(solution, reader, line, testCase.heights.data());
  } else {
    ReadLayers(solution, reader, line, testCase.levels.data());
  }
}
