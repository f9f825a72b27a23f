#include "input/test_case.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "check/solution.h"
#include "test_support.h"

namespace {

const std::string kInternal = std::string(kUnexpectedText);

TestCase MakeMap() {
  TestCase t;
  t.w = 3;
  t.h = 2;
  t.heights = {1, 2, 3, 4, 5, 6};
  return t;
}

TEST(TestCase, HeightAtIndexesRowByRow) {
  TestCase t = MakeMap();
  EXPECT_EQ(t.HeightAt(2, 1), 6);
  EXPECT_EQ(t.HeightAt(0, 1), 4);
  t.HeightRef(1, 1) = 9;
  EXPECT_EQ(t.heights[4], 9);
}

TEST(TestCase, AccessOutsideTheMapFails) {
  TestCase t = MakeMap();
  const int32_t outside[][2] = {{3, 0}, {0, 2}, {-1, 0}, {0, -1}};
  for (const auto& xy : outside) {
    EXPECT_EQ(FailureOf([&] { t.HeightAt(xy[0], xy[1]); }), "94: " + kInternal);
    EXPECT_EQ(FailureOf([&] { t.HeightRef(xy[0], xy[1]) = 7; }), "93: " + kInternal);
  }
  EXPECT_EQ(t.heights, (BulkVector{1, 2, 3, 4, 5, 6}));
  TestCase fresh;
  EXPECT_EQ(FailureOf([&] { fresh.HeightAt(0, 0); }), "94: " + kInternal);
}

TEST(TestCase, LargeMapsAreReadFromTheirBytes) {
  TestCase t;
  t.w = 4000;
  t.h = 1;
  t.levels.assign(4000, 7);
  t.levels[3999] = 255;
  EXPECT_EQ(t.HeightAt(0, 0), 7);
  EXPECT_EQ(t.HeightAt(3999, 0), 255);
  EXPECT_EQ(FailureOf([&] { t.HeightAt(4000, 0); }), "94: " + kInternal);
  EXPECT_EQ(FailureOf([&] { t.HeightRef(0, 0); }), "93: " + kInternal);
}

// Maps of heights 0 and 1 kept a bit per height, rows of every width from 1 to 70 cells (whole
// bytes, a part of one, both), each row starting on its own byte: every height reads back, and
// unpacking writes exactly the map's bytes.
TEST(TestCase, MapsKeptInBitsReadBackEveryHeight) {
  std::mt19937 rng(20261217);
  for (int32_t w = 1; w <= 70; ++w) {
    SCOPED_TRACE("w " + std::to_string(w));
    TestCase t;
    t.w = w;
    t.h = 3;
    const auto cells = static_cast<size_t>(w) * 3;
    std::vector<uint8_t> heights(cells);
    for (uint8_t& height : heights) height = static_cast<uint8_t>(rng() % 2);
    t.bits.assign(BitRowBytes(w) * 3, 0xee);
    for (int32_t y = 0; y < 3; ++y) {
      PackBits(heights.data() + static_cast<size_t>(y) * w, w,
               t.bits.data() + static_cast<size_t>(y) * BitRowBytes(w));
    }
    for (int32_t y = 0; y < 3; ++y) {
      for (int32_t x = 0; x < w; ++x) {
        ASSERT_EQ(t.HeightAt(x, y), heights[static_cast<size_t>(x + y * w)]) << x << ", " << y;
      }
    }
    std::vector<uint8_t> unpacked(cells + 8, 7);  // bytes past the map stay as they are
    UnpackMap(t, unpacked.data());
    EXPECT_EQ(std::vector<uint8_t>(unpacked.begin(), unpacked.begin() + static_cast<long>(cells)),
              heights);
    EXPECT_EQ(std::vector<uint8_t>(unpacked.begin() + static_cast<long>(cells), unpacked.end()),
              std::vector<uint8_t>(8, 7));
    EXPECT_EQ(FailureOf([&] { t.HeightRef(0, 0); }), "93: " + kInternal);
    EXPECT_EQ(FailureOf([&] { t.HeightAt(w, 0); }), "94: " + kInternal);
  }
}

TEST(TestCase, AllowedSizesTurnTheFootprintOnly) {
  TestCase t;
  t.AllowSize(2, 3, 4);
  EXPECT_TRUE(t.IsAllowed({2, 3, 4}));
  EXPECT_TRUE(t.IsAllowed({3, 2, 4}));
  for (BoxSize tipped : {BoxSize{4, 3, 2}, BoxSize{2, 4, 3}, BoxSize{4, 2, 3}, BoxSize{3, 4, 2}}) {
    EXPECT_FALSE(t.IsAllowed(tipped));
  }
  t.AllowSize(3, 2, 4);
  t.AllowSize(5, 5, 1);
  EXPECT_EQ(t.allowedSizes.size(), 3u);
  t.allowedSizes.clear();
  EXPECT_FALSE(t.IsAllowed({2, 3, 4}));
}

TEST(TestCase, CopyIsIndependent) {
  auto original = std::make_unique<TestCase>(MakeMap());
  original->AllowSize(1, 2, 3);
  TestCase copy = *original;
  original->HeightRef(0, 0) = 42;
  original->allowedSizes.clear();
  original.reset();
  EXPECT_EQ(copy.HeightAt(0, 0), 1);
  EXPECT_TRUE(copy.IsAllowed({2, 1, 3}));
}

TEST(BoxSizeHash, ShiftsAndXors) {
  EXPECT_EQ(BoxSizeHash{}({1, 2, 3}), 66051u);
  EXPECT_EQ(BoxSizeHash{}({2, 3, 4}), 131844u);
  EXPECT_EQ(BoxSizeHash{}({3, 2, 4}), 197124u);
}

TEST(Solution, LabelRefGuardsTheGrid) {
  TestCase t = MakeMap();
  t.d = 2;
  Solution s;
  EXPECT_EQ(FailureOf([&] { s.LabelRef(0, 0, 0); }), "166: " + kInternal);
  s.testCase = &t;
  s.cells.assign(12, 0);
  s.LabelRef(2, 1, 1) = 5;
  EXPECT_EQ(s.cells[11], 5);
  s.LabelRef(1, 0, 1) = 6;
  EXPECT_EQ(s.cells[7], 6);
  const int32_t cases[][4] = {{-1, 0, 0, 166}, {0, -1, 0, 166}, {0, 0, -1, 166},
                              {3, 0, 0, 167},  {0, 2, 0, 167},  {0, 0, 2, 167}};
  for (const auto& c : cases) {
    EXPECT_EQ(FailureOf([&] { s.LabelRef(c[0], c[1], c[2]); }),
              std::to_string(c[3]) + ": " + kInternal);
  }
}

}  // namespace
