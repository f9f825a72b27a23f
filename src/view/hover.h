// What a pointer over a drawn cell tells: the cell's label and, for a labelled cell, the range
// of the box it belongs to, for pages that answer the pointer (the browser checker).
//
// Takes a Scene (MakeScene) with an entry. For every cell of the scene's window (x fastest,
// then y, then z, window-local) it gives the label (-1 for a row the run never read) and the
// group of face-adjacent cells of the same label it belongs to (-1 for air and unread rows),
// with that group's bounding range, 1-based as in the messages. A group is a box when the entry
// passes its check; for a failing entry it is what the flood of the check would reach within
// the window. Groups are found within the window only: `clipped` tells that one reaches the
// window's edge where the entry goes on. Nothing here fails beyond memory exhaustion.
#pragma once

#include <cstdint>
#include <vector>

#include "view/picture.h"

struct HoverGroup {
  int32_t label = 0;
  int32_t x0 = 0, x1 = 0, y0 = 0, y1 = 0, z0 = 0, z1 = 0;  // 1-based, inclusive
  int64_t cells = 0;
  bool clipped = false;
};

struct HoverCells {
  Window window;                // 0-based, as in the scene
  std::vector<int32_t> labels;  // per window cell; -1: row not read
  std::vector<int32_t> group;   // per window cell: index into `groups`; -1: none
  std::vector<HoverGroup> groups;
};

HoverCells MakeHoverCells(const Scene& scene);
