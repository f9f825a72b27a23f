// Random valid decompositions are accepted with their exact box counts, and a single random
// change is rejected with the exact failure line that a simple reference model of the rules
// predicts.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "instances.h"
#include "test_support.h"

namespace {

// Reference model of an entry's checks, written for clarity: the cells against the height map
// in label-line order, then the components (depth first, a different walk from the evaluator's)
// in scan order of their first cell. Returns the failing code, or 0 with `boxes` set; `line`
// gets the failure line of the report.
int ExpectedCode(const Instance& in, int32_t& boxes, std::string& line) {
  // Coordinates are printed from 1, while the v[...] part of the height message keeps them from 0:
  // x 0, y 2, z 1 reads "(1, 3, 2)" beside "v[0, 2]".
  auto cell = [](int32_t x, int32_t y, int32_t z) {
    return "(" + std::to_string(x + 1) + ", " + std::to_string(y + 1) + ", " +
           std::to_string(z + 1) + ")";
  };
  // Fills the caller's `line` and hands the code back, so each check can report and leave in one
  // return statement.
  auto fail = [&](int code, const std::string& message) {
    line = "Napaka [Vzm38Terasovje:" + std::to_string(code) + "]: " + message + "\n-1\n";
    return code;
  };
  auto at = [&](int32_t x, int32_t y, int32_t z) {
    // Cells are stored with x running fastest, then y, then z. Mutate steps through the same
    // layout with offsets of 1, w and w * h.
    return in.labels[static_cast<size_t>(x + in.w * (y + in.h * z))];
  };
  for (int32_t z = 0; z < in.d; ++z) {
    for (int32_t y = 0; y < in.h; ++y) {
      for (int32_t x = 0; x < in.w; ++x) {
        const int32_t height = in.heights[static_cast<size_t>(x + y * in.w)];
        const bool below = z < height;
        // A cell is right when "below the height" and "labelled" agree. With height 2, layers 0
        // and 1 need a label and layers from 2 up need 0; an empty cell below gives 184, a
        // labelled one above gives 185.
        if (below == (at(x, y, z) != 0)) continue;
        return fail(below ? 184 : 185, "celica " + cell(x, y, z) + (below ? " je" : " ni") +
                                           " prazna, ceprav je visina tam v[" + std::to_string(x) +
                                           ", " + std::to_string(y) +
                                           "] = " + std::to_string(height));
      }
    }
  }
  // Reached only once the whole map agrees, so a wrong cell anywhere is reported before any badly
  // shaped group, even one that comes earlier in the scan.
  std::vector<bool> seen(in.labels.size(), false);
  boxes = 0;
  for (int32_t z = 0; z < in.d; ++z) {
    for (int32_t y = 0; y < in.h; ++y) {
      for (int32_t x = 0; x < in.w; ++x) {
        size_t start = static_cast<size_t>(x + in.w * (y + in.h * z));
        if (at(x, y, z) == 0 || seen[start]) continue;
        const int32_t label = at(x, y, z);
        int32_t lo[3] = {x, y, z}, hi[3] = {x, y, z};
        int64_t count = 0;
        std::vector<std::array<int32_t, 3>> stack{{x, y, z}};
        // Cells are marked when pushed, not when popped; otherwise a cell reached from two
        // neighbours would be stacked and counted twice.
        seen[start] = true;
        while (!stack.empty()) {
          auto c = stack.back();
          stack.pop_back();
          ++count;
          for (int a = 0; a < 3; ++a) {
            lo[a] = std::min(lo[a], c[a]);
            hi[a] = std::max(hi[a], c[a]);
          }
          for (int a = 0; a < 3; ++a) {
            for (int step : {-1, 1}) {
              auto n = c;
              n[a] += step;
              if (n[0] < 0 || n[1] < 0 || n[2] < 0 || n[0] >= in.w || n[1] >= in.h ||
                  n[2] >= in.d) {
                continue;
              }
              size_t ni = static_cast<size_t>(n[0] + in.w * (n[1] + in.h * n[2]));
              // Only face neighbours with the same label join the group, so a label used again
              // elsewhere without touching starts a group of its own.
              if (seen[ni] || in.labels[ni] != label) continue;
              seen[ni] = true;
              stack.push_back(n);
            }
          }
        }
        BoxSize size{hi[0] - lo[0] + 1, hi[1] - lo[1] + 1, hi[2] - lo[2] + 1};
        std::string range = "[";
        for (int a = 0; a < 3; ++a) {
          range +=
              std::to_string(lo[a] + 1) + ".." + std::to_string(hi[a] + 1) + (a < 2 ? ", " : "]");
        }
        const int64_t volume = int64_t{size.dx} * size.dy * size.dz;
        // Each cell is counted once and lies within lo..hi, so the counts match only if the group
        // fills its bounding box. Three cells in an L span 2 * 2 * 1 = 4, and 3 differs from 4,
        // giving 215.
        if (count != volume) {
          return fail(215, "skupina " + std::to_string(count) + " celic s stevilko " +
                               std::to_string(label) + ", ki ji pripada celica " + cell(x, y, z) +
                               ", ne pokriva celega kvadra " + range +
                               ", saj bi morala potem imeti " + std::to_string(volume) + " celic.");
        }
        bool allowed = false;
        for (const BoxSize& s : in.allowed) {
          // A listed size also fits with x and y swapped, but z stays upright: 1 * 2 * 3 admits 2
          // * 1 * 3, not 3 * 2 * 1.
          allowed |= (s == size) || (BoxSize{s.dy, s.dx, s.dz} == size);
        }
        if (!allowed) {
          return fail(219, "kvader s stevilko " + std::to_string(label) + " na " + range +
                               " je neveljavne oblike " + std::to_string(size.dx) + " * " +
                               std::to_string(size.dy) + " * " + std::to_string(size.dz) + ".");
        }
        ++boxes;
      }
    }
  }
  return 0;
}

// The ranges reach down to the edge cases: a single column, a maximum height of 0 and a size count
// of 0.
RandomShape SmallShape(std::mt19937_64& rng) {
  auto in = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  RandomShape shape;
  shape.w = in(1, 7);
  shape.h = in(1, 7);
  shape.maxHeight = in(0, 5);
  shape.sizeCount = in(0, 4);
  shape.maxExtent = in(1, 3);
  shape.reuseLabels = in(0, 1) == 1;
  return shape;
}

TEST(Property, RandomDecompositionsAreAcceptedWithTheirBoxCounts) {
  for (uint64_t seed = 1; seed <= 150; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937_64 rng(seed);
    std::vector<Instance> instances;
    for (int i = 0; i < 3; ++i) instances.push_back(RandomInstance(rng, SmallShape(rng)));
    if (seed % 10 == 0) {  // a map large enough to be kept one byte per height
      instances[1] = RandomInstance(rng, RandomShape{70, 60, 3, 4, 3, true});
    }
    std::vector<const Instance*> all{&instances[0], &instances[1], &instances[2]};
    // Entries name instances from 1, here out of order and with instance 2 twice. The report is
    // expected to keep this order and repeat the result.
    const std::vector<int32_t> entries{2, 1, 3, 2};
    std::string expected = "OK\n4\n";
    for (int32_t e : entries) {
      int32_t boxes = -1;
      std::string line;
      // The model is first checked against the generator's own box count, so a mismatch in the
      // report below is not blamed on a faulty model.
      ASSERT_EQ(ExpectedCode(instances[static_cast<size_t>(e - 1)], boxes, line), 0) << line;
      ASSERT_EQ(boxes, instances[static_cast<size_t>(e - 1)].boxCount);
      expected += std::to_string(e) + " " + std::to_string(boxes) + "\n";
    }
    EXPECT_EQ(ReportOf(InputText(all), SubmissionText(all, entries)), expected);
  }
}

// One random change of a valid labelling: a label moved to a neighbouring box's cell, a new
// label on one cell, two touching boxes merged under one label, a cell emptied, an air cell
// filled.
bool Mutate(std::mt19937_64& rng, Instance& in, std::string& what) {
  // A false return leaves the instance unchanged, and the caller skips that seed.
  if (in.labels.empty()) return false;
  // Needs n of at least 1, since n - 1 would wrap around at 0; hence the emptiness checks before
  // its uses.
  auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
  std::vector<size_t> labelled, air;
  for (size_t i = 0; i < in.labels.size(); ++i) (in.labels[i] ? labelled : air).push_back(i);
  if (labelled.empty()) return false;
  const size_t cell = labelled[pick(labelled.size())];
  const size_t layer = static_cast<size_t>(in.w) * static_cast<size_t>(in.h);
  std::vector<size_t> neighbours;
  // With w 4 and h 3, cell 17 gives x = 17 % 4 = 1 and y = 17 / 4 % 3 = 1.
  const size_t x = cell % static_cast<size_t>(in.w),
               y = cell / static_cast<size_t>(in.w) % static_cast<size_t>(in.h);
  // Without the x and y limits, an offset could land in the neighbouring row or layer, which does
  // not touch the cell. Along z the index range alone is enough.
  if (x > 0) neighbours.push_back(cell - 1);
  if (x + 1 < static_cast<size_t>(in.w)) neighbours.push_back(cell + 1);
  if (y > 0) neighbours.push_back(cell - static_cast<size_t>(in.w));
  if (y + 1 < static_cast<size_t>(in.h)) neighbours.push_back(cell + static_cast<size_t>(in.w));
  if (cell >= layer) neighbours.push_back(cell - layer);
  if (cell + layer < in.labels.size()) neighbours.push_back(cell + layer);
  std::vector<size_t> other;
  for (size_t n : neighbours) {
    if (in.labels[n] != 0 && in.labels[n] != in.labels[cell]) other.push_back(n);
  }
  switch (pick(5)) {
    case 0:
      if (other.empty()) return false;
      what = "label moved";
      in.labels[cell] = in.labels[other[pick(other.size())]];
      return true;
    case 1:
      what = "new label";
      // If the cell was a whole box by itself, this merely renames it and the labelling stays
      // valid.
      in.labels[cell] = 2147483647;
      return true;
    case 2: {
      if (other.empty()) return false;
      what = "boxes merged";
      // Both labels are copied before the loop overwrites cells. Every cell labelled `from`
      // changes, including other boxes that reuse that label.
      const int32_t from = in.labels[other[pick(other.size())]], to = in.labels[cell];
      for (int32_t& v : in.labels) v = v == from ? to : v;
      return true;
    }
    case 3:
      what = "cell emptied";
      in.labels[cell] = 0;
      return true;
    default:
      if (air.empty()) return false;
      what = "air filled";
      in.labels[air[pick(air.size())]] = 5;
      return true;
  }
}

TEST(Property, ASingleChangeIsRejectedWithThePredictedFailure) {
  int rejected = 0;
  for (uint64_t seed = 1; seed <= 600; ++seed) {
    // The multiplier keeps these seeds apart from the 1 to 150 of the test above.
    std::mt19937_64 rng(seed * 7919);
    Instance in = RandomInstance(rng, SmallShape(rng));
    std::string what;
    if (!Mutate(rng, in, what)) continue;
    int32_t boxes = 0;
    std::string line;
    const int code = ExpectedCode(in, boxes, line);
    // A change can leave a valid labelling, so the count comes from the model rather than the
    // generator: two single cells merged into an allowed 2 * 1 * 1 box make one box fewer.
    const std::string expected = code ? line : "OK\n1\n1 " + std::to_string(boxes) + "\n";
    EXPECT_EQ(ReportOf(InputText({&in}), SubmissionText({&in}, {1})), expected)
        << "seed " << seed << ", " << what;
    rejected += code != 0;
  }
  // Skipped seeds and changes that stay valid both count against this bound, which keeps the test
  // from passing with few failures exercised.
  EXPECT_GT(rejected, 300);  // the changes mostly break the labelling, as they should
}

}  // namespace
