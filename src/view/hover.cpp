#include "view/hover.h"

#include <algorithm>
#include <array>
#include <cstddef>

HoverCells MakeHoverCells(const Scene& scene) {
  HoverCells hover;
  hover.window = scene.window;
  const Window& win = scene.window;
  const int32_t wx = win.x1 - win.x0 + 1, wy = win.y1 - win.y0 + 1, wz = win.z1 - win.z0 + 1;
  if (scene.grid == nullptr || wx <= 0 || wy <= 0 || wz <= 0) return hover;
  const size_t cells = static_cast<size_t>(win.Cells());
  hover.labels.resize(cells);
  hover.group.assign(cells, -1);
  for (int32_t z = 0; z < wz; ++z) {
    for (int32_t y = 0; y < wy; ++y) {
      const bool read = scene.Read(y + win.y0, z + win.z0);
      for (int32_t x = 0; x < wx; ++x) {
        hover.labels[static_cast<size_t>(x + wx * (y + int64_t{wy} * z))] =
            read ? scene.Label(x + win.x0, y + win.y0, z + win.z0) : -1;
      }
    }
  }

  const EntryGrid& grid = *scene.grid;
  std::vector<size_t> queue;
  for (size_t start = 0; start < cells; ++start) {
    const int32_t label = hover.labels[start];
    if (label <= 0 || hover.group[start] >= 0) continue;
    const auto id = static_cast<int32_t>(hover.groups.size());
    HoverGroup g;
    g.label = label;
    g.x0 = g.y0 = g.z0 = INT32_MAX;
    g.x1 = g.y1 = g.z1 = INT32_MIN;
    queue.assign(1, start);
    hover.group[start] = id;
    while (!queue.empty()) {
      const size_t at = queue.back();
      queue.pop_back();
      const auto x = static_cast<int32_t>(at % static_cast<size_t>(wx));
      const auto y = static_cast<int32_t>(at / static_cast<size_t>(wx) % static_cast<size_t>(wy));
      const auto z = static_cast<int32_t>(at / (static_cast<size_t>(wx) * static_cast<size_t>(wy)));
      ++g.cells;
      g.x0 = std::min(g.x0, x), g.x1 = std::max(g.x1, x);
      g.y0 = std::min(g.y0, y), g.y1 = std::max(g.y1, y);
      g.z0 = std::min(g.z0, z), g.z1 = std::max(g.z1, z);
      const std::array<std::array<int32_t, 3>, 6> steps = {
          {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}}};
      for (const auto& [dx, dy, dz] : steps) {
        const int32_t nx = x + dx, ny = y + dy, nz = z + dz;
        if (nx < 0 || nx >= wx || ny < 0 || ny >= wy || nz < 0 || nz >= wz) {
          // The entry goes on beyond the window's edge here: the group may go on with it.
          const int32_t gx = nx + win.x0, gy = ny + win.y0, gz = nz + win.z0;
          if (gx >= 0 && gx < grid.w && gy >= 0 && gy < grid.h && gz >= 0 && gz < grid.d &&
              scene.Read(gy, gz) && scene.Label(gx, gy, gz) == label) {
            g.clipped = true;
          }
          continue;
        }
        const size_t next = static_cast<size_t>(nx + wx * (ny + int64_t{wy} * nz));
        if (hover.group[next] < 0 && hover.labels[next] == label) {
          hover.group[next] = id;
          queue.push_back(next);
        }
      }
    }
    // Window-local to 1-based entry coordinates.
    g.x0 += win.x0 + 1, g.x1 += win.x0 + 1;
    g.y0 += win.y0 + 1, g.y1 += win.y0 + 1;
    g.z0 += win.z0 + 1, g.z1 += win.z0 + 1;
    hover.groups.push_back(g);
  }
  return hover;
}
