// The window pass's row flags: one row worked by hand, and the vector flags against the plain ones
// on generated rows of every width up to 70 (every place of the last group of sixteen).
#include "check/row_flags.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "check/row_flags_wide.h"

namespace {

TEST(RowFlags, FlagsEachCellByItsNeighbours) {
  // Cells 7 7 0 5 with rows around them: before 7 1 0 5, below 2 7 0 9, next 3 3 0 5, above 7 4
  // 4 5.
  const std::array<int32_t, 4> row{7, 7, 0, 5}, before{7, 1, 0, 5}, below{2, 7, 0, 9};
  const std::array<int32_t, 4> next{3, 3, 0, 5}, above{7, 4, 4, 5};
  const RowAround around{row.data(), before.data(), below.data(), next.data(), above.data(),
                         true,       true,          true,         true,        4};
  std::array<uint8_t, 4> plain{}, wide{};
  RowFlags(around, 0, 4, plain.data());
  RowFlagsWide(around, wide.data());
  const std::array<uint8_t, 4> expected{
      kSameY | kLabelled,  // 7: equals the one before along y, goes on along x and z
      kSameX | kSameZ | kLabelled | kAlone,  // 7: equals its left and lower cells, none after it
      0,                                     // air
      kSameY | kLabelled,                    // 5: goes on along y and z
  };
  EXPECT_EQ(plain, expected);
  EXPECT_EQ(wide, expected);

  // With no rows before and after it (the row itself stands in), only x counts.
  const RowAround alone{row.data(), row.data(), row.data(), row.data(), row.data(),
                        false,      false,      false,      false,      4};
  RowFlags(alone, 0, 4, plain.data());
  const std::array<uint8_t, 4> lone{kLabelled, kSameX | kLabelled | kAlone, 0, kLabelled | kAlone};
  EXPECT_EQ(plain, lone);
}

TEST(RowFlags, WideFlagsAreThePlainOnes) {
  std::mt19937 rng(20261217);
  // Few labels, so that neighbours are often equal; air and the largest label among them.
  const std::array<int32_t, 5> labels{0, 1, 2, 3, 2147483647};
  for (int32_t w = 2; w <= 70; ++w) {
    for (int round = 0; round < 40; ++round) {
      std::array<std::vector<int32_t>, 5> rows;
      for (auto& r : rows) {
        r.resize(static_cast<size_t>(w));
        for (int32_t& cell : r) cell = labels[rng() % labels.size()];
      }
      // Runs of one label along the row too.
      for (size_t x = 1; x < rows[0].size(); ++x) {
        if (rng() % 2 == 0) rows[0][x] = rows[0][x - 1];
      }
      const unsigned has = rng() % 16;
      auto pick = [&](int k) { return (has >> k & 1) != 0 ? rows[1 + k].data() : rows[0].data(); };
      const RowAround around{
          rows[0].data(), pick(0),        pick(1),        pick(2),        pick(3),
          (has & 1) != 0, (has & 2) != 0, (has & 4) != 0, (has & 8) != 0, w};
      // A byte past the row on each side: neither may be written.
      std::vector<uint8_t> plain(static_cast<size_t>(w) + 2, 0xee), wide(plain);
      RowFlags(around, 0, w, plain.data() + 1);
      RowFlagsWide(around, wide.data() + 1);
      ASSERT_EQ(wide, plain) << "w " << w << " round " << round;
    }
  }
}

}  // namespace
