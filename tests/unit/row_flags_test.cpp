// The window pass's row flags and row ends: rows worked by hand, and every step set this
// processor has (steps/steps.h) against the plain steps on generated rows of every
// width up to 70 (every place of the last group of sixteen), and, for the ends, up to 200 (the
// last cells across two words of bits).
#include "steps/row_flags.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "steps/steps.h"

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
  ChosenSteps().rowFlags(around, wide.data());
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
      std::vector<uint8_t> plain(static_cast<size_t>(w) + 2, 0xee);
      RowFlags(around, 0, w, plain.data() + 1);
      for (const Steps* steps : AvailableSteps()) {
        std::vector<uint8_t> wide(static_cast<size_t>(w) + 2, 0xee);
        steps->rowFlags(around, wide.data() + 1);
        ASSERT_EQ(wide, plain) << "w " << w << " round " << round << " steps " << steps->name;
      }
    }
  }
}

// A row's flags with a zero byte before them and room after them, as the window pass keeps them.
struct FlagRow {
  std::vector<uint8_t> bytes;
  explicit FlagRow(const std::vector<uint8_t>& flags) : bytes(flags.size() + 17, 0) {
    std::copy(flags.begin(), flags.end(), bytes.begin() + 1);
  }
  const uint8_t* data() const { return bytes.data() + 1; }
};

TEST(RowEnds, FindsEndsUnitsAndWindowsOfThreeCells) {
  constexpr uint8_t kStart = kLabelled, kUnit = kLabelled | kAlone;
  constexpr uint8_t kOn = kLabelled | kSameX;  // a cell that goes on a box along x
  std::vector<uint8_t> flags(20, 0);
  flags[0] = kUnit, flags[2] = kStart, flags[3] = kOn, flags[4] = kOn | kAlone, flags[19] = kUnit;
  const FlagRow row(flags), zeros(std::vector<uint8_t>(20, 0));
  for (const Steps* steps : AvailableSteps()) {
    SCOPED_TRACE(steps->name);
    auto ends = [&](const FlagRow& of, const FlagRow& front, uint64_t& bits, int64_t& units) {
      return steps->rowEnds(of.data(), front.data(), zeros.data(), 20, &bits, units);
    };
    uint64_t bits = ~uint64_t{0};
    int64_t units = 5;
    ASSERT_TRUE(ends(row, zeros, bits, units));
    EXPECT_EQ(bits, uint64_t{1} << 4);  // the box of three cells; units are counted, not listed
    EXPECT_EQ(units, 5 + 2);
    // The row before along y holds a box of two cells at cells 2 and 3; here cell 2 goes on that
    // box along y (kSameY) and cell 3 starts another: the window of cells 2 and 3, here and
    // before, holds the box's label in three cells.
    std::vector<uint8_t> front(20, 0);
    front[2] = kStart, front[3] = kOn;
    std::vector<uint8_t> notched = flags;
    notched[2] = kStart | kSameY, notched[3] = kStart, notched[4] = kOn | kAlone;
    const FlagRow notchedRow(notched), frontRow(front);
    bits = 0, units = 0;
    EXPECT_FALSE(ends(notchedRow, frontRow, bits, units));
  }
}

// One window of three cells in each plane, each seen by its own term of the test: the cell at 5
// goes on a box along both axes of the plane, and the cells before it along them are not one box.
TEST(RowEnds, SeesAWindowOfThreeCellsInEachPlane) {
  struct Case {
    const char* plane;
    uint8_t cell, left, front, down;
  };
  constexpr uint8_t kL = kLabelled;
  const Case cases[] = {
      {"xy", kL | kSameX | kSameY, kL, kL, 0},
      {"xz", kL | kSameX | kSameZ, kL, 0, kL},
      {"yz", kL | kSameY | kSameZ, 0, kL | kSameY, kL | kSameZ},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> flags(20, 0), front(20, 0), down(20, 0);
    flags[4] = c.left, flags[5] = c.cell, front[5] = c.front, down[5] = c.down;
    const FlagRow row(flags), frontRow(front), downRow(down);
    for (const Steps* steps : AvailableSteps()) {
      SCOPED_TRACE(std::string(c.plane) + " " + steps->name);
      uint64_t bits = 0;
      int64_t units = 0;
      EXPECT_FALSE(steps->rowEnds(row.data(), frontRow.data(), downRow.data(), 20, &bits, units));
    }
  }
}

TEST(RowEnds, WideEndsAreThePlainOnes) {
  std::mt19937 rng(20261218);
  // Flags of cells in boxes along x alone (every window closes on an even number of cells), or
  // any flags at all (most rows then close a window of three cells).
  const std::array<uint8_t, 5> alongX{0, kLabelled, kLabelled | kSameX, kLabelled | kAlone,
                                      kLabelled | kSameX | kAlone};
  for (int32_t w = 16; w <= 200; ++w) {
    for (int round = 0; round < 20; ++round) {
      const bool any = round % 4 == 0;
      auto generated = [&](bool zero) {
        std::vector<uint8_t> flags(static_cast<size_t>(w), 0);
        for (uint8_t& f : flags) {
          f = zero ? 0 : any ? static_cast<uint8_t>(rng() % 32) : alongX[rng() % alongX.size()];
        }
        return FlagRow(flags);
      };
      const FlagRow row = generated(false), front = generated(!any), down = generated(!any);
      const size_t words = static_cast<size_t>(w + 63) / 64;
      std::vector<uint64_t> plainBits(words, 0xee);
      int64_t plainUnits = 3;
      const bool plain =
          RowEnds(row.data(), front.data(), down.data(), w, plainBits.data(), plainUnits);
      for (const Steps* steps : AvailableSteps()) {
        SCOPED_TRACE("w " + std::to_string(w) + " round " + std::to_string(round) + " " +
                     steps->name);
        std::vector<uint64_t> wideBits(words, 0xee);
        int64_t wideUnits = 3;
        const bool wide =
            steps->rowEnds(row.data(), front.data(), down.data(), w, wideBits.data(), wideUnits);
        ASSERT_EQ(wide, plain);
        if (!plain) continue;
        ASSERT_EQ(wideBits, plainBits);
        ASSERT_EQ(wideUnits, plainUnits);
      }
    }
  }
}

// The runs along y and z: counted on where the flag says the cell goes on, from 1 elsewhere,
// stopping at 255; the wide form writes the plain one's counts.
TEST(RowRuns, CountOnWhereCellsGoOnAndStopAt255) {
  constexpr uint8_t kOnBoth = kLabelled | kSameY | kSameZ;
  const std::vector<uint8_t> flags{
      0, kLabelled, kLabelled | kSameY, kLabelled | kSameZ, kOnBoth, kOnBoth, kOnBoth};
  const std::vector<uint8_t> front{9, 9, 9, 9, 3, 254, 255};
  const std::vector<uint8_t> layer{7, 7, 7, 7, 5, 255, 254};
  for (const Steps* steps : AvailableSteps()) {
    SCOPED_TRACE(steps->name);
    // Sixteen bytes each, as the vector steps may read and write.
    std::vector<uint8_t> out(16, 0), frontRuns(16, 0), runs(16, 0), layerRuns(16, 0);
    std::copy(flags.begin(), flags.end(), out.begin());
    std::copy(front.begin(), front.end(), frontRuns.begin());
    std::copy(layer.begin(), layer.end(), layerRuns.begin());
    const auto w = static_cast<int32_t>(flags.size());
    steps->rowRuns(out.data(), frontRuns.data(), runs.data(), layerRuns.data(), w);
    runs.resize(flags.size());
    layerRuns.resize(flags.size());
    EXPECT_EQ(runs, (std::vector<uint8_t>{1, 1, 10, 1, 4, 255, 255}));
    EXPECT_EQ(layerRuns, (std::vector<uint8_t>{1, 1, 1, 8, 6, 255, 255}));
  }
}

TEST(RowRuns, WideRunsAreThePlainOnes) {
  std::mt19937 rng(20261219);
  for (int32_t w = 1; w <= 100; ++w) {
    const size_t room = static_cast<size_t>(w + 15) / 16 * 16;
    std::vector<uint8_t> out(room), frontRuns(room), layer(room);
    for (size_t x = 0; x < room; ++x) {
      out[x] = static_cast<uint8_t>(rng() % 32);
      frontRuns[x] = static_cast<uint8_t>(rng() % 4 == 0 ? 250 + rng() % 6 : rng() % 8);
      layer[x] = static_cast<uint8_t>(rng() % 4 == 0 ? 250 + rng() % 6 : rng() % 8);
    }
    const auto used = static_cast<size_t>(w);
    std::vector<uint8_t> plainRuns(room, 0), plainLayer = layer;
    RowRuns(out.data(), frontRuns.data(), plainRuns.data(), plainLayer.data(), w);
    plainRuns.resize(used), plainLayer.resize(used);
    for (const Steps* steps : AvailableSteps()) {
      std::vector<uint8_t> wideRuns(room, 0), wideLayer = layer;
      steps->rowRuns(out.data(), frontRuns.data(), wideRuns.data(), wideLayer.data(), w);
      wideRuns.resize(used), wideLayer.resize(used);
      ASSERT_EQ(wideRuns, plainRuns) << "w " << w << " steps " << steps->name;
      ASSERT_EQ(wideLayer, plainLayer) << "w " << w << " steps " << steps->name;
    }
  }
}

// The sizes of the boxes that end in a row, worked by hand: runs along x of 1, 2, 16 and 17
// cells, and counts along y and z up to 16 and past it.
TEST(RowSizes, MeasuresBoxesOfUpTo16CellsASide) {
  constexpr uint8_t kStart = kLabelled, kOn = kLabelled | kSameX;
  std::vector<uint8_t> flags(40, 0);
  flags[0] = kStart;                  // 1 cell: ends at 0
  flags[1] = kStart, flags[2] = kOn;  // 2 cells: ends at 2
  flags[3] = kStart;                  // 16 cells: ends at 18
  for (int x = 4; x <= 18; ++x) flags[static_cast<size_t>(x)] = kOn;
  flags[19] = kStart;  // 17 cells: ends at 35
  for (int x = 20; x <= 35; ++x) flags[static_cast<size_t>(x)] = kOn;
  const FlagRow row(flags);
  std::vector<uint8_t> runs(48, 1), layerRuns(48, 1);
  runs[2] = 16, layerRuns[2] = 3;
  runs[18] = 17;  // too long along y
  const uint64_t ends = uint64_t{1} << 0 | uint64_t{1} << 2 | uint64_t{1} << 18 | uint64_t{1} << 35;
  // The plain step, then each set's that has its own (avx512).
  std::vector<const Steps*> sets{nullptr};
  for (const Steps* steps : AvailableSteps()) {
    if (steps->rowSizes != nullptr) sets.push_back(steps);
  }
  for (const Steps* steps : sets) {
    SCOPED_TRACE(steps == nullptr ? "plain" : steps->name);
    uint64_t left = ends;
    std::vector<uint16_t> sizes(40 + 64, 0xeeee);
    const int32_t n = steps == nullptr ? RowSizes(row.data(), runs.data(), layerRuns.data(), 0, 40,
                                                  &left, sizes.data())
                                       : steps->rowSizes(row.data(), runs.data(), layerRuns.data(),
                                                         0, 40, &left, sizes.data());
    ASSERT_EQ(n, 2);
    EXPECT_EQ(sizes[0], 0);                           // 1 x 1 x 1
    EXPECT_EQ(sizes[1], 1 | (16 - 1) << 4 | 2 << 8);  // 2 x 16 x 3
    EXPECT_EQ(left, uint64_t{1} << 18 | uint64_t{1} << 35);
  }
}

// The wide sizes against the plain ones on generated rows of every width up to 300: runs along
// x of 1 to 40 cells (across the 64-cell words), counts along y and z near 16 and near 255, any
// cells as ends (or few), and no counts at all.
TEST(RowSizes, WideSizesAreThePlainOnes) {
  const Steps* avx512 = nullptr;  // the set with a sizes step of its own
  for (const Steps* steps : AvailableSteps()) {
    if (steps->rowSizes != nullptr) avx512 = steps;
  }
  if (avx512 == nullptr) GTEST_SKIP() << "this processor has no AVX-512";
  std::mt19937 rng(20261218);
  for (int32_t w = 1; w <= 300; ++w) {
    for (int round = 0; round < 6; ++round) {
      std::vector<uint8_t> flags(static_cast<size_t>(w), 0);
      for (size_t x = 0; x < flags.size();) {
        const size_t run = 1 + rng() % (round % 2 == 0 ? 40 : 8);
        const bool air = rng() % 5 == 0;
        for (size_t k = 0; k < run && x < flags.size(); ++k, ++x) {
          flags[x] = air ? 0 : static_cast<uint8_t>(kLabelled | (k > 0 ? kSameX : 0));
        }
      }
      const FlagRow row(flags);
      const size_t room = static_cast<size_t>(w + 63) / 64 * 64;
      std::vector<uint8_t> runs(room), layerRuns(room);
      for (size_t x = 0; x < room; ++x) {
        runs[x] = static_cast<uint8_t>(rng() % 8 == 0 ? 250 + rng() % 6 : 1 + rng() % 20);
        layerRuns[x] = static_cast<uint8_t>(rng() % 8 == 0 ? 250 + rng() % 6 : 1 + rng() % 20);
      }
      // Ends at one cell in three, or so few that most words hold none.
      std::vector<uint64_t> ends(room / 64);
      const unsigned oneIn = round == 5 ? 90 : 3;
      for (int32_t x = 0; x < w; ++x) {
        if (rng() % oneIn == 0) ends[static_cast<size_t>(x / 64)] |= uint64_t{1} << (x % 64);
      }
      const bool counted = round % 3 != 2;
      const uint8_t* const y = counted ? runs.data() : nullptr;
      const uint8_t* const z = counted ? layerRuns.data() : nullptr;
      // The whole row, or the row from a word on, or up to a place.
      const int32_t from = round % 3 == 1 ? 64 * static_cast<int32_t>(rng() % ends.size()) : 0;
      const int32_t to = round % 4 == 3 ? from + static_cast<int32_t>(rng() % (w - from + 1)) : w;
      std::vector<uint64_t> plainEnds = ends, wideEnds = ends;
      std::vector<uint16_t> plainSizes(static_cast<size_t>(w) + 64, 0),
          wideSizes(plainSizes.size(), 0);
      const int32_t plain =
          RowSizes(row.data(), y, z, from, to, plainEnds.data(), plainSizes.data());
      const int32_t wide =
          avx512->rowSizes(row.data(), y, z, from, to, wideEnds.data(), wideSizes.data());
      SCOPED_TRACE("w " + std::to_string(w) + " round " + std::to_string(round) + " cells " +
                   std::to_string(from) + ".." + std::to_string(to));
      ASSERT_EQ(wide, plain);
      plainSizes.resize(static_cast<size_t>(plain)), wideSizes.resize(static_cast<size_t>(wide));
      ASSERT_EQ(wideSizes, plainSizes);
      ASSERT_EQ(wideEnds, plainEnds);
    }
  }
}

// A label row against its row of the map, where each cell may be wrong alone: the plain check
// finds exactly that cell, and the wide one agrees, for rows of every width up to 100 (the
// sixteen cells that end the row seen twice) and levels near 0 and past the bytes' 255.
TEST(RowFitsMap, FindsAWrongCellAnywhereAsThePlainCheckDoes) {
  std::mt19937 rng(20261220);
  for (int32_t w = 1; w <= 100; ++w) {
    for (const int32_t z : {0, 1, 7, 254, 255, 256, 100000}) {
      std::vector<uint8_t> heights(static_cast<size_t>(w));
      std::vector<int32_t> row(static_cast<size_t>(w));
      for (size_t x = 0; x < heights.size(); ++x) {
        heights[x] = static_cast<uint8_t>(rng() % 3 == 0 ? 255 - rng() % 3 : rng() % 9);
        row[x] = z < heights[x] ? 1 + static_cast<int32_t>(rng() % 1000) : 0;
      }
      ASSERT_TRUE(RowFitsMap(row.data(), heights.data(), w, z)) << "w " << w << " z " << z;
      for (const Steps* steps : AvailableSteps()) {
        ASSERT_TRUE(steps->rowFitsMap(row.data(), heights.data(), w, z))
            << "w " << w << " z " << z << " steps " << steps->name;
      }
      for (size_t x = 0; x < row.size(); ++x) {  // each cell wrong alone
        const int32_t kept = row[x];
        row[x] = kept == 0 ? 5 : 0;
        ASSERT_FALSE(RowFitsMap(row.data(), heights.data(), w, z)) << "w " << w << " x " << x;
        for (const Steps* steps : AvailableSteps()) {
          ASSERT_FALSE(steps->rowFitsMap(row.data(), heights.data(), w, z))
              << "w " << w << " x " << x << " steps " << steps->name;
        }
        row[x] = kept;
      }
    }
  }
}

}  // namespace
