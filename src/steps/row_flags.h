// The window pass's flags of one row of cells.
//
// A cell's flags: kSameX, kSameY and kSameZ when it equals the cell before it along that axis
// (where there is one), kLabelled for every labelled cell, and kAlone when it equals none of the
// cells after it along x, y and z; air (a label of 0 or below) has no flags at all.
//
// RowFlags writes the flags of the cells [from, to) of a row into out[from..to), w >= 2.
// `before`, `below`, `next` and `above` are the rows before and after it along y and z; where
// there is none, the row itself stands in, and `hasBefore` and the like say so.
//
// RowEnds reads a row's flags, out[0..w) (w >= 16, out[-1] a byte of 0), with `front` and
// `down`, the flags of the rows before it along y and z (zero flags where there is none), all
// three readable 16 bytes past w. False when a 2 x 2 window whose last cell lies in this row holds
// one positive label in exactly three of its cells. Otherwise it writes the row's box ends as
// bits, 64 cells to a word (bit x % 64 of ends[x / 64], every one of the (w + 63) / 64 words
// written), for the cells that end a box of more than one cell (labelled, kAlone, and equal to a
// cell before them), and adds to `units` the number of boxes of one cell in the row.
//
// RowRuns counts, for each cell of a row with flags out[0..w), the cells of its label in a row
// along y and along z that end at it: runs[x] is 1 + frontRuns[x] where the cell has kSameY, and
// 1 otherwise; layerRuns[x] becomes 1 + layerRuns[x] where it has kSameZ, and 1 otherwise. Both
// counts stop at 255.
//
// RowSizes measures the boxes that end in the cells [from, to) of a row (`ends`, as RowEnds
// writes them; `from` a multiple of 64) and are at most 16 cells along each axis: the run of the
// label along x from the row's flags out[0..w) (out[-1] a byte of 0), along y and z the counts
// `runs` and `layerRuns` (RowRuns; nullptr: runs of 1). It writes each such box's place in a
// table of 16 x 16 x 16 sizes, (dx - 1) + 16 (dy - 1) + 256 (dz - 1), to `sizes` in the order of
// the cells, and returns their number; the ends of the other boxes stay in `ends` (the ends of
// these are cleared). `sizes` must have room for to - from + 64.
//
// RowFitsMap tells whether a label row at height z fits its row of the map, `heights`, one byte
// per height: every cell labelled (not 0) exactly where z lies below its height.
//
// Each step set (steps.h) has these steps, with the same results, in its own terms.
#pragma once

#include <cstdint>

constexpr uint8_t kSameX = 1, kSameY = 2, kSameZ = 4, kLabelled = 8, kAlone = 16;

struct RowAround {
  const int32_t* row;
  const int32_t* before;
  const int32_t* below;
  const int32_t* next;
  const int32_t* above;
  bool hasBefore, hasBelow, hasNext, hasAbove;
  int32_t w;
};

void RowFlags(const RowAround& around, int32_t from, int32_t to, uint8_t* out);

bool RowEnds(const uint8_t* out, const uint8_t* front, const uint8_t* down, int32_t w,
             uint64_t* ends, int64_t& units);

void RowRuns(const uint8_t* out, const uint8_t* frontRuns, uint8_t* runs, uint8_t* layerRuns,
             int32_t w);

int32_t RowSizes(const uint8_t* out, const uint8_t* runs, const uint8_t* layerRuns, int32_t from,
                 int32_t to, uint64_t* ends, uint16_t* sizes);

bool RowFitsMap(const int32_t* row, const uint8_t* heights, int32_t w, int32_t z);
