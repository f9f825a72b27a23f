// Valid instances for tests, benchmarks and stress files: a test case (height map and allowed
// sizes) together with a labelling that the evaluator accepts, and writers for both files.
//
// RandomInstance tiles every column stack under a random height map with boxes of the allowed
// sizes (footprints turned at random), so the labelling is valid by construction and its box
// count is known.
#pragma once

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "input/test_case.h"

struct Instance {
  int32_t w = 0;
  int32_t h = 0;
  int32_t d = 0;
  std::vector<int32_t> heights;  // x + y * w
  std::vector<BoxSize> allowed;  // as listed in the input file
  std::vector<int32_t> labels;   // x + w * (y + h * z); 0 is air
  int32_t boxCount = 0;

  int32_t& Label(int32_t x, int32_t y, int32_t z) {
    return labels[static_cast<size_t>(x) +
                  static_cast<size_t>(w) * (y + static_cast<size_t>(h) * z)];
  }
};

struct RandomShape {
  int32_t w = 8;
  int32_t h = 8;
  int32_t maxHeight = 6;
  int32_t sizeCount = 4;     // allowed sizes besides 1 1 1 (which is always allowed)
  int32_t maxExtent = 3;     // greatest extent of a random size along each axis
  bool reuseLabels = false;  // give non-touching boxes the same label where possible
  int32_t heightTile = 1;    // columns share one random height per square tile of this side
};

// A random valid instance; w * h * maxHeight must not exceed 1,000,000.
Instance RandomInstance(std::mt19937_64& rng, const RandomShape& shape);

// A w x h map of height 1 tiled by unit boxes labelled 1..w * h in scan order; allowed: 1 1 1.
// w * h must not exceed 1,000,000.
Instance UnitBoxesInstance(int32_t w, int32_t h);
// A w x h map of height d filled by one box labelled 1; allowed: w h d. w * h * d must not
// exceed 1,000,000.
Instance SingleBoxInstance(int32_t w, int32_t h, int32_t d);

// Writes an input file holding `instances` as test cases 1..N, or a submission answering test
// case i with instances[i - 1] for every entry number in `entries` (1-based).
void WriteInput(std::FILE* out, const std::vector<const Instance*>& instances);
void WriteSubmission(std::FILE* out, const std::vector<const Instance*>& instances,
                     const std::vector<int32_t>& entries);

// The same, into strings (small instances in tests).
std::string InputText(const std::vector<const Instance*>& instances);
std::string SubmissionText(const std::vector<const Instance*>& instances,
                           const std::vector<int32_t>& entries);

// The parts of the files that do not depend on the test number, for writing one instance many
// times: a test-case block after its test-number line (map size, height rows, size count and
// sizes), and an entry after its entry line (the d * h label lines).
std::string MapBlockText(const Instance& in);
std::string LabelLinesText(const Instance& in);
