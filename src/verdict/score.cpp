#include "verdict/score.h"

#include <algorithm>
#include <charconv>

std::vector<std::optional<int64_t>> FewestBoxes(const std::vector<ResultEntry>& results,
                                                size_t testCount) {
  std::vector<std::optional<int64_t>> fewest(testCount);
  for (const ResultEntry& entry : results) {
    if (entry.testNumber < 1 || static_cast<size_t>(entry.testNumber) > testCount) continue;
    std::optional<int64_t>& best = fewest[static_cast<size_t>(entry.testNumber) - 1];
    if (!best || entry.boxCount < *best) best = entry.boxCount;
  }
  return fewest;
}

double CaseScore(std::optional<int64_t> boxes, std::optional<int64_t> reference) {
  if (!boxes) return 0.0;
  if (!reference || *boxes <= *reference) return 1.0;
  return static_cast<double>(*reference) / static_cast<double>(*boxes);
}

double MeanScore(const std::vector<std::optional<int64_t>>& boxes,
                 const std::vector<std::optional<int64_t>>& reference) {
  if (boxes.empty()) return 0.0;
  double sum = 0.0;
  for (size_t i = 0; i < boxes.size(); ++i) {
    sum += CaseScore(boxes[i], i < reference.size() ? reference[i] : std::nullopt);
  }
  return std::clamp(sum / static_cast<double>(boxes.size()), 0.0, 1.0);
}

std::string FormatScore(double score) {
  char text[64];
  char* end = std::to_chars(text, text + sizeof text, score).ptr;
  std::string out(text, end);
  if (out.find_first_of(".e") == std::string::npos) out += ".0";
  return out;
}
