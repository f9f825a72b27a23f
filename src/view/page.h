// The page of a verdict: one self-contained HTML document (inline SVG and CSS, no network, no
// external file) that shows the report of one evaluation and one entry of the submission, with
// the failed check drawn where it failed.
//
// The caller evaluates with PageOptions(entry) (LoadTask, then EvaluateSubmission) and hands
// the test cases and the evaluation to RenderPage. The page shows, from the evaluation alone
// (never from the report's text):
//   - the report as the evaluator writes it (the first line Printable and cut, the result list
//     cut after kShownResultLines lines), which test case and entry are shown;
//   - the entry's layers z = 1..d as w x h grids (labels filled in colours derived from the
//     labels, box borders as lines, rows that were not read shaded), and a 3D view of the boxes;
//   - the failure's site in one colour that nothing else uses, on every SVG element with the
//     CSS class `failure` (and no other element has it);
//   - for failures outside any entry (input file, header, entry lines): the line in question,
//     and no grid.
// Entries above kWholeCells cells (or kWholeLayers layers) are drawn as a window of at most
// kWindowColumns x kWindowColumns columns and kWindowLayers layers around the failure (or the
// first box), and the page says which window it shows. The page stays under 5 MB for every
// entry the task allows. Nothing here fails: a page is always made.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "input/test_case.h"
#include "run/evaluate.h"
#include "view/picture.h"
#include "view/words.h"

struct PageSource {
  std::string inputName;       // shown on the page
  std::string submissionName;  // shown on the page
  int32_t entry = 0;           // entry to show (1-based); 0: the failing entry, else the first
  Lang lang = Lang::kSl;       // the page's words (the report stays the evaluator's)
};

// Entries up to this many cells and layers are drawn whole (slices and the 3D view).
inline constexpr int64_t kWholeCells = 20000;
inline constexpr int32_t kWholeLayers = 64;
// The window of larger entries: columns along x and along y, and layers.
inline constexpr int32_t kWindowColumns = 64;
inline constexpr int32_t kWindowLayers = 32;
// Result lines of a successful report shown on the page; the rest are counted.
inline constexpr int64_t kShownResultLines = 100;

// The options the evaluation must be made with for the page of `entry` (0: the default choice):
// quoted lines cut as ShownOptions() cuts them, and the entry to draw kept.
EvalOptions PageOptions(int32_t entry);

// `options` with what the page of a failed evaluation needs added: the failing entry's labels
// and the line in question, both kept only when a check fails. A tool that draws pages for
// failures alone evaluates once with these, at no cost to the evaluations that pass; for a
// failed evaluation RenderPage then shows what it shows after PageOptions(0).
EvalOptions FailurePageOptions(EvalOptions options);

// The whole self-contained HTML page for an evaluation made with PageOptions(source.entry).
// `testCases` are those LoadTask read (empty when the input failed).
std::string RenderPage(const std::vector<TestCase>& testCases, const Evaluation& evaluation,
                       const PageSource& source);

// The scene the page draws for an evaluation made with PageOptions(entry): the default choice
// (entry 0) draws the failing entry, the last entry read before a failed entry line, or the
// first when the run passed; a scene without a grid when there is nothing to draw.
Scene PageScene(const std::vector<TestCase>& testCases, const Evaluation& evaluation,
                int32_t entry);

// What the page's body holds below its heading (report, shown entry, failure, layers, 3D view,
// and the layer slider's script), for a page that embeds it: the browser checker. Its CSS is
// PageStyle().
std::string RenderPageBody(const std::vector<TestCase>& testCases, const Evaluation& evaluation,
                           const PageSource& source);
std::string_view PageStyle();
