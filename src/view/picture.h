// Drawing one entry of an evaluation as SVG: the pieces the page and the output visualizer's
// image share.
//
// A Scene is what is drawn: the kept entry (EntryGrid), its test case, the window of cells
// drawn, the colour of every label in the window, and the failure's site when the failure lies
// in this entry. Coordinates inside are 0-based as in the evaluator; everything shown is
// 1-based as in the messages (cells, ranges, layers), except the height-map index v[x, y],
// which the messages count from 0.
//
// Colours: a label's colour is a palette entry picked from a hash of the label; where two
// touching labels (face-adjacent cells in the window) would get the same or a near entry, the
// greater label moves on to the next entry that is far from all its coloured neighbours. So the
// same label has the same colour on every layer and view of one picture, touching boxes differ,
// and the failure colour (kFailureColour) is not in the palette. Shades of a colour for the 3D
// view keep its hue, so they never meet the failure colour either.
//
// Every SVG element that marks the failure has the CSS class `failure`; those that cover cells
// of the failure (the cell, the row, the group's cells, the box) also have `cells` and are
// paths of unit squares "M{x} {y}h{n}v1h-{n}z" in the slice's window coordinates (the slice's
// `svg` element carries data-z, data-x0 and data-y0, 1-based). No other element has `failure`.
// Nothing here fails or throws beyond memory exhaustion.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "fail/failure_site.h"
#include "input/test_case.h"
#include "run/evaluate.h"

inline constexpr std::string_view kFailureColour = "#e8003d";
// Entries of the label palette.
inline constexpr int kPaletteSize = 30;

// Cells x0..x1, y0..y1, z0..z1 (0-based, inclusive) of the entry.
struct Window {
  int32_t x0 = 0, x1 = -1, y0 = 0, y1 = -1, z0 = 0, z1 = -1;
  bool whole = false;  // the window is the whole entry

  int64_t Cells() const {
    return int64_t{x1 - x0 + 1} * int64_t{y1 - y0 + 1} * int64_t{z1 - z0 + 1};
  }
};

// How large a drawing may be: an entry of at most wholeCells cells and wholeLayers layers is
// drawn whole, any other one as a window of at most columns x columns x layers cells.
struct WindowLimits {
  int64_t wholeCells = 0;
  int32_t wholeLayers = 0;
  int32_t columns = 0;
  int32_t layers = 0;
};

struct Scene {
  const EntryGrid* grid = nullptr;     // null: no entry to draw
  const TestCase* testCase = nullptr;  // the entry's test case
  const FailureSite* site = nullptr;   // null: no failure drawn in this entry
  int32_t code = 0;                    // the failed check's code when `site` is set
  Window window;
  std::unordered_map<int32_t, int> colour;  // label -> palette index
  std::vector<bool> failed;                 // cells of the failure in the window (x fastest)

  int32_t Label(int32_t x, int32_t y, int32_t z) const {
    return grid->labels[static_cast<size_t>(x) +
                        static_cast<size_t>(grid->w) *
                            (static_cast<size_t>(y) + static_cast<size_t>(grid->h) * z)];
  }
  bool Read(int32_t y, int32_t z) const { return y + int64_t{grid->h} * z < grid->rowsRead; }
};

// True when the default choice (no entry asked for) has an entry to draw: the first entry of a
// valid submission, the entry whose check failed, or the last entry read before a line where an
// entry was to begin failed. False for failures of the input file or the header.
bool HasDefaultEntry(const Evaluation& evaluation);

// The scene of the evaluation's kept entry. The failure is drawn when it was raised while that
// entry was read or checked and its site names a cell, row, group or box.
Scene MakeScene(const std::vector<TestCase>& testCases, const Evaluation& evaluation,
                const WindowLimits& limits);

// The window for an entry of w x h x d cells around the failure's site (or the first labelled
// cell when there is none), clipped to the entry.
Window ChooseWindow(const EntryGrid& grid, const FailureSite* site, const WindowLimits& limits);

// Palette entries that could be taken for one another: the same hue, or neighbouring hues of
// the same tone.
bool NearColours(int a, int b);
// "#rrggbb" of a palette entry, at `shade` (1: as is; less: darker).
std::string PaletteColour(int index, double shade = 1.0);
// Gives every label in the scene's window its palette index (see the header comment).
void AssignColours(Scene& scene);

// One layer z (0-based, inside the window) as an `svg` element of `cellPixels` pixels per cell,
// with axis numbers, placed at (left, top) inside an enclosing SVG (0, 0 for a page).
std::string SliceSvg(const Scene& scene, int32_t z, double cellPixels, double left = 0,
                     double top = 0);

// The window's cells as an isometric view (x to the lower right, y to the lower left, z up),
// drawn back to front, as an `svg` element about `widthPixels` wide.
std::string BoxesSvg(const Scene& scene, double widthPixels);

// The allowed sizes of a test case, both footprint turns, sorted: "1 * 1 * 1, 1 * 2 * 2".
std::string AllowedSizesText(const TestCase& testCase);

// What the picture says in words (FailureText, ShownText, LineText): view/words.h.
