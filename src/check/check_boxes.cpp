#include "check/check_boxes.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "run/fail.h"

namespace {

struct Cell {
  int32_t z;
  int32_t y;
  int32_t x;
};

// A box under examination: its label, start cell, bounding box and number of cells.
struct Box {
  int32_t label;
  int32_t x, y, z;
  int32_t x0, x1, y0, y1, z0, z1;
  int64_t cells;
};

struct Grid {
  int32_t* cells;
  int32_t w, h, d;
  size_t row;    // w
  size_t layer;  // w * h

  size_t Index(int32_t x, int32_t y, int32_t z) const {
    return static_cast<size_t>(x) + row * static_cast<size_t>(y) + layer * static_cast<size_t>(z);
  }
};

// True when every cell of x in [x0, x1] at (y, z) holds `label`.
bool RowHolds(const Grid& g, int32_t x0, int32_t x1, int32_t y, int32_t z, int32_t label) {
  const int32_t* p = g.cells + g.Index(x0, y, z);
  for (int32_t n = x1 - x0; n >= 0; --n, ++p) {
    if (*p != label) return false;
  }
  return true;
}

// True when no cell of x in [x0, x1] at (y, z) holds `label`.
bool RowFree(const Grid& g, int32_t x0, int32_t x1, int32_t y, int32_t z, int32_t label) {
  const int32_t* p = g.cells + g.Index(x0, y, z);
  for (int32_t n = x1 - x0; n >= 0; --n, ++p) {
    if (*p == label) return false;
  }
  return true;
}

// The common case, a component that is a solid box: grows the box from its start cell (the
// component's first cell in scan order, so its lowest, frontmost, leftmost corner) along x,
// then y, then z, and checks that no face neighbour outside carries the label. Cells before the
// start cell in scan order are all taken or air, so faces that lie wholly before it need no
// test. On success the box's cells are marked as the flood would mark them. When anything is
// unusual it changes nothing and returns false, and the flood decides.
bool GrowSolidBox(const Grid& g, Box& box) {
  const int32_t label = box.label;
  const int32_t x0 = box.x, y0 = box.y, z0 = box.z;
  int32_t x1 = x0, y1 = y0, z1 = z0;
  const int32_t* start = g.cells + g.Index(x0, y0, z0);
  while (x1 + 1 < g.w && start[x1 + 1 - x0] == label) ++x1;
  while (y1 + 1 < g.h && RowHolds(g, x0, x1, y1 + 1, z0, label)) ++y1;
  auto layerHolds = [&](int32_t z) {
    for (int32_t y = y0; y <= y1; ++y) {
      if (!RowHolds(g, x0, x1, y, z, label)) return false;
    }
    return true;
  };
  while (z1 + 1 < g.d && layerHolds(z1 + 1)) ++z1;

  for (int32_t z = z0; z <= z1; ++z) {
    for (int32_t y = y0; y <= y1; ++y) {
      if (x0 > 0 && g.cells[g.Index(x0 - 1, y, z)] == label) return false;
      if (x1 + 1 < g.w && g.cells[g.Index(x1 + 1, y, z)] == label) return false;
    }
    if (z > z0 && y0 > 0 && !RowFree(g, x0, x1, y0 - 1, z, label)) return false;
    if (y1 + 1 < g.h && !RowFree(g, x0, x1, y1 + 1, z, label)) return false;
  }
  if (z1 + 1 < g.d) {
    for (int32_t y = y0; y <= y1; ++y) {
      if (!RowFree(g, x0, x1, y, z1 + 1, label)) return false;
    }
  }

  for (int32_t z = z0; z <= z1; ++z) {
    for (int32_t y = y0; y <= y1; ++y) {
      int32_t* p = g.cells + g.Index(x0, y, z);
      for (int32_t n = x1 - x0; n >= 0; --n, ++p) *p = -label;
    }
  }
  box.x0 = x0, box.x1 = x1, box.y0 = y0, box.y1 = y1, box.z0 = z0, box.z1 = z1;
  box.cells = int64_t{x1 - x0 + 1} * (y1 - y0 + 1) * (z1 - z0 + 1);
  return true;
}

// The general flood: breadth first from the start cell over a queue read by a running index,
// every cell marked with the negated label when it is queued.
void FloodBox(const Grid& g, Box& box) {
  const int32_t label = box.label;
  std::vector<Cell> queue;
  queue.push_back(Cell{box.z, box.y, box.x});
  box.x0 = box.x1 = box.x;
  box.y0 = box.y1 = box.y;
  box.z0 = box.z1 = box.z;
  g.cells[g.Index(box.x, box.y, box.z)] = -label;
  auto visit = [&](int32_t x, int32_t y, int32_t z) {
    int32_t& cell = g.cells[g.Index(x, y, z)];
    if (cell != label) return;
    cell = -label;
    queue.push_back(Cell{z, y, x});
    box.x0 = std::min(box.x0, x), box.x1 = std::max(box.x1, x);
    box.y0 = std::min(box.y0, y), box.y1 = std::max(box.y1, y);
    box.z0 = std::min(box.z0, z), box.z1 = std::max(box.z1, z);
  };
  for (size_t taken = 0; taken < queue.size();) {
    const Cell c = queue[taken++];
    if (g.cells[g.Index(c.x, c.y, c.z)] != -label) Fail(std::string(kUnexpectedText), 200);
    if (c.x > 0) visit(c.x - 1, c.y, c.z);
    if (c.x + 1 < g.w) visit(c.x + 1, c.y, c.z);
    if (c.y > 0) visit(c.x, c.y - 1, c.z);
    if (c.y + 1 < g.h) visit(c.x, c.y + 1, c.z);
    if (c.z > 0) visit(c.x, c.y, c.z - 1);
    if (c.z + 1 < g.d) visit(c.x, c.y, c.z + 1);
  }
  box.cells = static_cast<int64_t>(queue.size());
}

std::string Range(const Box& box) {
  return "[" + IntToStr(box.x0 + 1) + ".." + IntToStr(box.x1 + 1) + ", " + IntToStr(box.y0 + 1) +
         ".." + IntToStr(box.y1 + 1) + ", " + IntToStr(box.z0 + 1) + ".." + IntToStr(box.z1 + 1) +
         "]";
}

}  // namespace

void CheckBoxes(Solution& solution) {
  const Grid g{solution.cells.data(),
               solution.w,
               solution.h,
               solution.d,
               static_cast<size_t>(solution.w),
               static_cast<size_t>(solution.w) * static_cast<size_t>(solution.h)};
  const TestCase& testCase = *solution.testCase;
  // Most boxes of an entry share a few sizes: remember the last answer of the allowed-size set.
  BoxSize lastSize{0, 0, 0};
  bool lastAllowed = false;

  size_t i = 0;
  for (int32_t z = 0; z < g.d; ++z) {
    for (int32_t y = 0; y < g.h; ++y) {
      for (int32_t x = 0; x < g.w; ++x, ++i) {
        const int32_t label = g.cells[i];
        if (label <= 0) continue;
        Box box{label, x, y, z, 0, 0, 0, 0, 0, 0, 0};
        if (!GrowSolidBox(g, box)) FloodBox(g, box);

        const BoxSize size{box.x1 - box.x0 + 1, box.y1 - box.y0 + 1, box.z1 - box.z0 + 1};
        const int32_t volume = size.dx * size.dy * size.dz;
        if (box.cells != volume) {
          Fail("skupina " + IntToStr(box.cells) + " celic s stevilko " + IntToStr(label) +
                   ", ki ji pripada celica (" + IntToStr(x + 1) + ", " + IntToStr(y + 1) + ", " +
                   IntToStr(z + 1) + "), ne pokriva celega kvadra " + Range(box) +
                   ", saj bi morala potem imeti " + IntToStr(volume) + " celic.",
               215);
        }
        if (!(size == lastSize)) {
          lastSize = size;
          lastAllowed = testCase.IsAllowed(size);
        }
        if (!lastAllowed) {
          Fail("kvader s stevilko " + IntToStr(label) + " na " + Range(box) +
                   " je neveljavne oblike " + IntToStr(size.dx) + " * " + IntToStr(size.dy) +
                   " * " + IntToStr(size.dz) + ".",
               219);
        }
        ++solution.boxCount;
      }
    }
  }
}
