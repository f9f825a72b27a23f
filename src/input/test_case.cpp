#include "input/test_case.h"

#include <string>

#include "run/fail.h"

int32_t& TestCase::HeightRef(int32_t x, int32_t y) {
  if (x < 0 || x >= w || y < 0 || y >= h || !levels.empty()) {
    Fail(std::string(kUnexpectedText), 93);
  }
  return heights[static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(w)];
}

int32_t TestCase::HeightAt(int32_t x, int32_t y) const {
  if (x < 0 || x >= w || y < 0 || y >= h) Fail(std::string(kUnexpectedText), 94);
  const size_t at = static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(w);
  return levels.empty() ? heights[at] : levels[at];
}

void TestCase::AllowSize(int32_t a, int32_t b, int32_t c) {
  allowedSizes.insert(BoxSize{a, b, c});
  allowedSizes.insert(BoxSize{b, a, c});
}
