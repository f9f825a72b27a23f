// The picture a problem package's output visualizer leaves for the judge system: one
// standalone SVG (no script, no external file) with the verdict line, the entry's layers (or a
// small window of them around the failure) and the failure marked as on the page.
//
// The caller evaluates with PageOptions(0) and hands over the test cases and the evaluation.
// The image is at most kImageBytes: it starts from a window of kImageColumns x kImageColumns
// columns and kImageLayers layers around the failure (entries of at most kImageWholeCells cells
// and kImageLayers layers are drawn whole) and narrows the window until the SVG fits. Nothing
// here fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "input/test_case.h"
#include "run/evaluate.h"

inline constexpr size_t kImageBytes = 60000;
inline constexpr int64_t kImageWholeCells = 1024;
inline constexpr int32_t kImageColumns = 24;
inline constexpr int32_t kImageLayers = 4;

std::string RenderImage(const std::vector<TestCase>& testCases, const Evaluation& evaluation);
