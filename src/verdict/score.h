// Scores of a valid submission, as the tools compute them by default.
//
// Fewer boxes is better. For each test case of the input, the submission's count is the fewest
// boxes among its entries for that test case. Against a reference count (the jury's best known
// answer, or the best of a batch), a test case scores min(1, reference / boxes): 1 for matching
// or beating the reference, less in proportion to the extra boxes. An unanswered test case
// scores 0; without a reference count an answered test case scores 1; a count of 0 boxes (a
// test case with no cell under the surface) scores 1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "run/report.h"

// The fewest boxes per test case 1..testCount (index testNumber - 1); nullopt when unanswered.
std::vector<std::optional<int64_t>> FewestBoxes(const std::vector<ResultEntry>& results,
                                                size_t testCount);

double CaseScore(std::optional<int64_t> boxes, std::optional<int64_t> reference);

// The mean of CaseScore over the test cases; `reference` may be empty (no reference counts).
double MeanScore(const std::vector<std::optional<int64_t>>& boxes,
                 const std::vector<std::optional<int64_t>>& reference);

// A score as judge systems read it: the shortest decimal that reads back as the same double,
// always with a decimal point ("1.0", "0.0", "0.6666666666666666").
std::string FormatScore(double score);
