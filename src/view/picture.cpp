/*
 * Prepares a scene from a kept entry and draws it as SVG, either one layer at a time or as an
 * isometric view of the boxes. MakeScene fixes the order of work: the failure site decides the
 * window, the window sizes the failure mask, and the cells inside the window get the colours. The
 * drawing functions then only read the scene, through a window-local view. Coordinates in the grid
 * and the failure site are 0-based and global, while drawing is window-local, and the printed
 * numbers are 1-based.
 */
#include "view/picture.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>

#include "fail/fail.h"
#include "verdict/shown.h"

namespace {

// Hues (degrees) and (saturation, lightness) pairs of the palette: no reds or pinks, so that
// nothing comes near the failure colour. Entry i has hue i % kHues and tone i / kHues.
constexpr std::array<double, 10> kHueDegrees = {48, 72, 95, 125, 155, 180, 200, 220, 240, 262};
constexpr std::array<std::pair<double, double>, 3> kTones = {
    {{0.80, 0.70}, {0.55, 0.50}, {0.70, 0.84}}};
constexpr int kHues = static_cast<int>(kHueDegrees.size());
// kPaletteSize sizes the arrays indexed by colour, so it must equal the 10 hues times the 3 tones
// of these tables.
static_assert(kPaletteSize == kHues * static_cast<int>(kTones.size()));

// The page's legend writes this colour out by itself, so a change here needs the same change
// there.
constexpr std::string_view kUnreadColour = "#d0d0d0";
constexpr std::string_view kBorderColour = "#1e1e1e";

// Scatters a label over 32 bits, so that consecutive labels start their colour search at unrelated
// places. It depends on the label alone, which gives a label the same preferred colour in each
// picture.
uint32_t Mix(uint32_t value) {
  value ^= value >> 16;
  value *= 0x7feb352dU;
  value ^= value >> 15;
  value *= 0x846ca68bU;
  value ^= value >> 16;
  return value;
}

// A number with at most two decimals, without trailing zeros.
std::string Num(double value) {
  // to_chars ignores the locale, so the decimal sign is a point, as SVG needs.
  std::array<char, 32> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                    std::chars_format::fixed, 2);
  std::string text(buffer.data(), result.ptr);
  // 12.50 becomes 12.5 and 3.00 becomes 3. Zeros are stripped only after a point has been found,
  // so that 100 could not shrink to 1.
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  // A tiny negative value such as -0.001 is rounded to -0.00 and stripped to -0.
  if (text == "-0") text = "0";
  return text;
}

// Appends the unit-square run of n cells from (x, y): "M{x} {y}h{n}v1h-{n}z".
void AddRun(std::string& d, int32_t x, int32_t y, int32_t n) {
  // Four cells from (2, 3) give "M2 3h4v1h-4z", a closed strip one unit high.
  const std::string count = IntToStr(n);
  d.append("M").append(IntToStr(x)).append(" ").append(IntToStr(y)).append("h").append(count);
  d.append("v1h-").append(count).append("z");
}

// Where a range [a, b] of an axis of n cells is placed in a window of `limit` cells: centred
// when it fits, else from a; clipped to the axis.
std::pair<int32_t, int32_t> Place(int32_t a, int32_t b, int32_t n, int32_t limit) {
  const int32_t span = b - a + 1;
  // With a = b = 50, n = 100 and limit = 24 the start is 50 - 23 / 2 = 39 and the window 39 to 62.
  int32_t start = span <= limit ? a - (limit - span) / 2 : a;
  // Near an end the window is shifted, not shortened: a = b = 95 gives 84, moved to 76, so 76 to
  // 99. On an axis shorter than the limit the start is 0 and the end is the last cell.
  start = std::clamp(start, 0, std::max(0, n - limit));
  return {start, std::min(n, start + limit) - 1};
}

// Cells of the failure inside the window, as a window-sized mask (x fastest).
std::vector<bool> FailureCells(const Scene& scene) {
  const Window& win = scene.window;
  const int32_t wx = win.x1 - win.x0 + 1, wy = win.y1 - win.y0 + 1, wz = win.z1 - win.z0 + 1;
  // The cast comes first so that the product is computed in size_t. The layout must match the
  // index in Local::Failed.
  std::vector<bool> mask(static_cast<size_t>(wx) * wy * wz, false);
  if (scene.site == nullptr) return mask;
  auto mark = [&](int32_t x, int32_t y, int32_t z) {
    // Cells of a group may lie beyond the window; they are dropped here, as the index below would
    // not be valid for them.
    if (x < win.x0 || x > win.x1 || y < win.y0 || y > win.y1 || z < win.z0 || z > win.z1) return;
    mask[static_cast<size_t>(x - win.x0) +
         static_cast<size_t>(wx) *
             (static_cast<size_t>(y - win.y0) + static_cast<size_t>(wy) * (z - win.z0))] = true;
  };
  const FailureSite& s = *scene.site;
  switch (s.kind) {
    case FailureSite::Kind::kNone:
      break;
    case FailureSite::Kind::kCell:
      mark(s.x, s.y, s.z);
      break;
    case FailureSite::Kind::kRow:
      for (int32_t x = win.x0; x <= win.x1; ++x) mark(x, s.y, s.z);
      break;
    case FailureSite::Kind::kGroup:
      for (const Cell& c : s.group) mark(c.x, c.y, c.z);
      break;
    case FailureSite::Kind::kBox:
      // The box is cut to the window before the loops, so a huge box costs no more than the
      // window's cells.
      for (int32_t z = std::max(s.z0, win.z0); z <= std::min(s.z1, win.z1); ++z) {
        for (int32_t y = std::max(s.y0, win.y0); y <= std::min(s.y1, win.y1); ++y) {
          for (int32_t x = std::max(s.x0, win.x0); x <= std::min(s.x1, win.x1); ++x) mark(x, y, z);
        }
      }
      break;
  }
  return mask;
}

// The window-local view of a scene: labels (-1 for rows not read), failure cells.
struct Local {
  // References into the scene, not copies: a Local must not outlive its scene, and the mask must
  // be filled before Failed is called.
  const Scene& scene;
  int32_t wx, wy, wz;
  const std::vector<bool>& failed;

  explicit Local(const Scene& s)
      : scene(s),
        wx(s.window.x1 - s.window.x0 + 1),
        wy(s.window.y1 - s.window.y0 + 1),
        wz(s.window.z1 - s.window.z0 + 1),
        failed(s.failed) {}

  bool Inside(int32_t x, int32_t y, int32_t z) const {
    return x >= 0 && x < wx && y >= 0 && y < wy && z >= 0 && z < wz;
  }
  // -1: a row that was not read.
  int32_t Label(int32_t x, int32_t y, int32_t z) const {
    const int32_t gy = y + scene.window.y0, gz = z + scene.window.z0;
    // The row is checked before its label is fetched, so an unread row yields -1 and is never
    // mistaken for air, which is 0.
    if (!scene.Read(gy, gz)) return -1;
    return scene.Label(x + scene.window.x0, gy, gz);
  }
  // Has no bounds check; callers test Inside first or loop within the window.
  bool Failed(int32_t x, int32_t y, int32_t z) const {
    return failed[static_cast<size_t>(x) +
                  static_cast<size_t>(wx) * (static_cast<size_t>(y) + static_cast<size_t>(wy) * z)];
  }
};

// Unit-square runs of the cells of layer z for which `take(x, y)` holds (window-local).
template <class Take>
std::string Runs(const Local& local, Take take) {
  // Joins neighbouring cells of a row into one strip, which keeps the SVG small. If no cell is
  // taken the text is empty, and SliceSvg then leaves the path out.
  std::string d;
  for (int32_t y = 0; y < local.wy; ++y) {
    int32_t x = 0;
    while (x < local.wx) {
      if (!take(x, y)) {
        ++x;
        continue;
      }
      const int32_t start = x;
      while (x < local.wx && take(x, y)) ++x;
      AddRun(d, start, y, x - start);
    }
  }
  return d;
}

std::string FailureStroke(double width, bool dashed) {
  std::string attributes = " fill=\"none\" stroke=\"" + std::string(kFailureColour) +
                           "\" stroke-width=\"" + Num(width) + "\"";
  // Dashes scale with the line: a width of 0.14 gives dashes of 0.28 and gaps of 0.14, in the
  // units of the viewBox.
  if (dashed) attributes += " stroke-dasharray=\"" + Num(width * 2) + " " + Num(width) + "\"";
  return attributes;
}

// A rectangle of cells [x0..x1] x [y0..y1] (global), clipped to the window, in local units.
std::string RangeRect(const Scene& scene, int32_t x0, int32_t x1, int32_t y0, int32_t y1,
                      const std::string& attributes) {
  const Window& win = scene.window;
  // In a window over x = 39 to 62, the range 35 to 41 becomes the local cells 0 to 2, so a width
  // of 3.
  const int32_t a = std::max(x0, win.x0) - win.x0, b = std::min(x1, win.x1) - win.x0;
  const int32_t c = std::max(y0, win.y0) - win.y0, e = std::min(y1, win.y1) - win.y0;
  // A range wholly outside the window ends up reversed and draws nothing.
  if (a > b || c > e) return "";
  return "<rect class=\"failure\" x=\"" + IntToStr(a) + "\" y=\"" + IntToStr(c) + "\" width=\"" +
         IntToStr(b - a + 1) + "\" height=\"" + IntToStr(e - c + 1) + "\"" + attributes + "/>";
}

}  // namespace

// Two colours are near when they share a hue in whatever tone, or are neighbouring hues of one
// tone. So 3 is near 13 and 4 but not 14. The hues do not wrap round: 0 and 9 are not near.
bool NearColours(int a, int b) {
  const int hueA = a % kHues, hueB = b % kHues;
  if (hueA == hueB) return true;
  return a / kHues == b / kHues && std::abs(hueA - hueB) == 1;
}

Window ChooseWindow(const EntryGrid& grid, const FailureSite* site, const WindowLimits& limits) {
  Window win;
  // Widened to 64 bits before multiplying, as the cell count of a large entry may not fit in 32.
  const int64_t cells = int64_t{grid.w} * grid.h * grid.d;
  if (cells <= limits.wholeCells && grid.d <= limits.wholeLayers) {
    win.x1 = grid.w - 1, win.y1 = grid.h - 1, win.z1 = grid.d - 1;
    win.whole = true;
    return win;
  }
  // The ranges to show: the site's, or the first labelled cell's.
  int32_t x0 = 0, x1 = 0, y0 = 0, y1 = 0, z0 = 0, z1 = 0;
  if (site != nullptr && site->kind != FailureSite::Kind::kNone) {
    x0 = x1 = site->x, y0 = y1 = site->y, z0 = z1 = site->z;
    if (site->kind == FailureSite::Kind::kRow) {
      // A failed row is shown from its left end, whatever x the site holds.
      x0 = x1 = 0;
    } else if ((site->kind == FailureSite::Kind::kGroup || site->kind == FailureSite::Kind::kBox) &&
               site->x1 - site->x0 < limits.columns && site->y1 - site->y0 < limits.columns &&
               site->z1 - site->z0 < limits.layers) {
      // The whole range is used only if it fits the limits along all three axes. Otherwise the
      // window stays around the site's single point, so that this point is in view.
      x0 = site->x0, x1 = site->x1, y0 = site->y0, y1 = site->y1, z0 = site->z0, z1 = site->z1;
    }
  } else {
    // Only cells of rows that were read are searched. The smaller of the two counts keeps the
    // index within the label array.
    const size_t read = std::min(grid.labels.size(),
                                 static_cast<size_t>(grid.rowsRead) * static_cast<size_t>(grid.w));
    for (size_t i = 0; i < read; ++i) {
      if (grid.labels[i] == 0) continue;
      const auto w = static_cast<size_t>(grid.w), h = static_cast<size_t>(grid.h);
      // Undoes the order x, then y, then z. With w = 5 and h = 4, index 47 is x = 2, y = 9 % 4 =
      // 1, z = 2. If no cell has a label the ranges stay 0 and the window sits at the origin.
      x0 = x1 = static_cast<int32_t>(i % w);
      y0 = y1 = static_cast<int32_t>(i / w % h);
      z0 = z1 = static_cast<int32_t>(i / w / h);
      break;
    }
  }
  std::tie(win.x0, win.x1) = Place(x0, x1, grid.w, limits.columns);
  std::tie(win.y0, win.y1) = Place(y0, y1, grid.h, limits.columns);
  std::tie(win.z0, win.z1) = Place(z0, z1, grid.d, limits.layers);
  return win;
}

bool HasDefaultEntry(const Evaluation& evaluation) {
  switch (evaluation.verdict) {
    case Verdict::kOk:
      return true;
    case Verdict::kUnexpected:
      return false;
    case Verdict::kFailed:
      break;
  }
  // A failure inside an entry can be drawn. For a failed entry line there must be an earlier
  // entry, and the kept grid must be the last one counted; otherwise there is nothing to show.
  return evaluation.stage == Stage::kEntry ||
         (evaluation.stage == Stage::kEntryLine && evaluation.entries > 0 &&
          evaluation.grid.entry == evaluation.entries);
}

Scene MakeScene(const std::vector<TestCase>& testCases, const Evaluation& evaluation,
                const WindowLimits& limits) {
  Scene scene;
  const EntryGrid& grid = evaluation.grid;
  // Checks what the drawing relies on: an entry was kept, its 1-based test number exists, and
  // there is one label per cell. If a check fails, the scene keeps a null grid, which callers test
  // before drawing.
  if (grid.entry == 0 || grid.testNumber < 1 ||
      static_cast<size_t>(grid.testNumber) > testCases.size() || grid.w <= 0 || grid.h <= 0 ||
      grid.labels.size() != static_cast<size_t>(grid.w) * grid.h * grid.d) {
    return scene;
  }
  // The scene borrows from its arguments: `grid`, `testCase` and `site` point into them, so
  // temporaries must not be passed by a caller that keeps the scene.
  scene.grid = &grid;
  scene.testCase = &testCases[static_cast<size_t>(grid.testNumber) - 1];
  // The site is attached only if the failure belongs to the entry drawn. When entry 2 is shown and
  // entry 5 failed, the picture has no failure mark.
  if (evaluation.verdict == Verdict::kFailed && evaluation.stage == Stage::kEntry &&
      evaluation.entries == grid.entry && evaluation.failure.has_value() &&
      evaluation.failure->site.kind != FailureSite::Kind::kNone) {
    scene.site = &evaluation.failure->site;
    scene.code = evaluation.failure->code;
  }
  // The order matters: the window is chosen around the site, the mask takes the window's size, and
  // the colours cover the labels inside the window.
  scene.window = ChooseWindow(grid, scene.site, limits);
  scene.failed = FailureCells(scene);
  AssignColours(scene);
  return scene;
}

std::string PaletteColour(int index, double shade) {
  const double hue = kHueDegrees[static_cast<size_t>(index % kHues)];
  const auto [saturation, lightness] = kTones[static_cast<size_t>(index / kHues % 3)];
  // HSL to RGB.
  const double chroma = (1 - std::abs(2 * lightness - 1)) * saturation;
  // Index 0 has hue 48, saturation 0.80 and lightness 0.70: chroma is 0.48, h is 0.8 and second is
  // 0.384. With m = 0.46 added, the channels 0.94, 0.844 and 0.46 give #f0d775.
  const double h = hue / 60;
  const double second = chroma * (1 - std::abs(std::fmod(h, 2.0) - 1));
  double r = 0, g = 0, b = 0;
  // Each branch covers 60 degrees of hue and says which channel gets the chroma and which the
  // second value; the third stays 0.
  if (h < 1) {
    r = chroma, g = second;
  } else if (h < 2) {
    r = second, g = chroma;
  } else if (h < 3) {
    g = chroma, b = second;
  } else if (h < 4) {
    g = second, b = chroma;
  } else if (h < 5) {
    r = second, b = chroma;
  } else {
    r = chroma, b = second;
  }
  const double m = lightness - chroma / 2;
  std::array<char, 8> text{};
  auto channel = [&](double value) {
    // The shade multiplies the finished channel, so a face gets darker but keeps its hue. The
    // clamp holds a channel to two hex digits, so the text fits the 8 bytes with its final zero.
    return static_cast<unsigned>(std::lround(std::clamp((value + m) * shade, 0.0, 1.0) * 255));
  };
  std::snprintf(text.data(), text.size(), "#%02x%02x%02x", channel(r), channel(g), channel(b));
  return {text.data()};
}

// A greedy colouring: labels are taken in ascending order, and each avoids the colours of the
// smaller labels it touches inside the window, which have been chosen by then. It clears the old
// map first, so it can be run again on the same scene.
void AssignColours(Scene& scene) {
  scene.colour.clear();
  if (scene.grid == nullptr) return;
  const Local local(scene);
  std::vector<int32_t> labels;
  std::vector<std::pair<int32_t, int32_t>> touching;  // (greater, smaller)
  for (int32_t z = 0; z < local.wz; ++z) {
    for (int32_t y = 0; y < local.wy; ++y) {
      for (int32_t x = 0; x < local.wx; ++x) {
        const int32_t label = local.Label(x, y, z);
        if (label <= 0) continue;
        // Skipping repeats along a run keeps the list short before the sort; the remaining
        // duplicates are removed below.
        if (labels.empty() || labels.back() != label) labels.push_back(label);
        // Looking only towards greater coordinates meets each pair of adjacent cells once.
        const std::array<std::array<int32_t, 3>, 3> next = {
            {{x + 1, y, z}, {x, y + 1, z}, {x, y, z + 1}}};
        for (const auto& n : next) {
          if (!local.Inside(n[0], n[1], n[2])) continue;
          const int32_t other = local.Label(n[0], n[1], n[2]);
          if (other > 0 && other != label) {
            // The greater label comes first, so that after sorting the pairs lie in the order in
            // which the labels are coloured.
            touching.emplace_back(std::max(label, other), std::min(label, other));
          }
        }
      }
    }
  }
  std::sort(labels.begin(), labels.end());
  labels.erase(std::unique(labels.begin(), labels.end()), labels.end());
  std::sort(touching.begin(), touching.end());
  touching.erase(std::unique(touching.begin(), touching.end()), touching.end());
  scene.colour.reserve(labels.size());
  // Moves through the pairs once for the whole loop. This works because pairs and labels are both
  // ascending and the greater label of a pair is itself in `labels`.
  size_t t = 0;
  std::vector<int> around;
  for (int32_t label : labels) {
    around.clear();
    for (; t < touching.size() && touching[t].first == label; ++t) {
      around.push_back(scene.colour.at(touching[t].second));
    }
    const int preferred = static_cast<int>(Mix(static_cast<uint32_t>(label)) % kPaletteSize);
    int chosen = -1;
    // The first pass refuses near colours, the second only equal ones. If 4 is preferred and a
    // neighbour has 3, then 4 is refused as the next hue and 5 is taken. A colour found in the
    // first pass leaves the second nothing to do.
    for (bool strict : {true, false}) {
      for (int k = 0; k < kPaletteSize && chosen < 0; ++k) {
        const int candidate = (preferred + k) % kPaletteSize;
        const bool clash = std::any_of(around.begin(), around.end(), [&](int other) {
          return strict ? NearColours(candidate, other) : candidate == other;
        });
        if (!clash) chosen = candidate;
      }
    }
    // When the neighbours use up the whole palette, the preferred colour is taken anyway; the
    // border lines still part the two boxes.
    scene.colour.emplace(label, chosen < 0 ? preferred : chosen);
  }
}

// `z` counts from the window's first layer. `left` and `top` place the slice inside an enclosing
// SVG, as the image does; the page leaves them out. The viewBox makes one cell one unit, so the
// paths need only whole numbers. The order of drawing matters, since later elements cover earlier
// ones: labels, unread rows, failure cells, borders, outlines.
std::string SliceSvg(const Scene& scene, int32_t z, double cellPixels, double left, double top) {
  const Local local(scene);
  const Window& win = scene.window;
  const int32_t gz = z + win.z0;
  const double font = 11.0 / cellPixels;  // 11 px numbers, in cell units
  // Room for the axis numbers: dividing by the cell size and scaling back gives 30.8 pixels on the
  // left and 14.3 on top at whatever cell size.
  const double marginLeft = font * 2.8, marginTop = font * 1.3, pad = font * 0.3;
  const double width = local.wx + marginLeft + pad, height = local.wy + marginTop + pad;
  std::string svg = "<svg class=\"slice\" data-z=\"" + IntToStr(gz + 1) + "\" data-x0=\"" +
                    IntToStr(win.x0 + 1) + "\" data-y0=\"" + IntToStr(win.y0 + 1) + "\"";
  if (left != 0 || top != 0) svg += " x=\"" + Num(left) + "\" y=\"" + Num(top) + "\"";
  svg += " width=\"" + Num(width * cellPixels) + "\" height=\"" + Num(height * cellPixels) +
         "\" viewBox=\"" + Num(-marginLeft) + " " + Num(-marginTop) + " " + Num(width) + " " +
         Num(height) + "\">";
  svg += "<rect width=\"" + IntToStr(local.wx) + "\" height=\"" + IntToStr(local.wy) +
         "\" fill=\"#fff\"/>";
  // Cell grid, faint.
  if (cellPixels >= 5) {
    std::string d;
    for (int32_t y = 1; y < local.wy; ++y) d += "M0 " + IntToStr(y) + "h" + IntToStr(local.wx);
    for (int32_t x = 1; x < local.wx; ++x) d += "M" + IntToStr(x) + " 0v" + IntToStr(local.wy);
    if (!d.empty()) svg += "<path d=\"" + d + "\" stroke=\"#e6e6e6\" stroke-width=\"0.04\"/>";
  }
  // Labels, one path per palette entry.
  std::vector<std::string> fills(kPaletteSize);
  for (int32_t y = 0; y < local.wy; ++y) {
    int32_t x = 0;
    while (x < local.wx) {
      const int32_t label = local.Label(x, y, z);
      const int32_t start = x;
      while (x < local.wx && local.Label(x, y, z) == label) ++x;
      // Air and unread cells get no fill here. `x` has already passed the run, so the loop moves
      // on.
      if (label <= 0) continue;
      // AssignColours gave a colour to each positive label in the window, so the lookup finds it.
      // Changing the window without running it again would break this.
      AddRun(fills[static_cast<size_t>(scene.colour.at(label))], start, y, x - start);
    }
  }
  for (int i = 0; i < kPaletteSize; ++i) {
    const std::string& d = fills[static_cast<size_t>(i)];
    if (!d.empty()) svg += "<path fill=\"" + PaletteColour(i) + "\" d=\"" + d + "\"/>";
  }
  const std::string unread =
      Runs(local, [&](int32_t, int32_t y) { return !scene.Read(y + win.y0, gz); });
  if (!unread.empty()) {
    svg +=
        "<path class=\"unread\" fill=\"" + std::string(kUnreadColour) + "\" d=\"" + unread + "\"/>";
  }
  // Cells of the failure.
  const std::string failed =
      Runs(local, [&](int32_t x, int32_t y) { return local.Failed(x, y, z); });
  if (!failed.empty()) {
    svg += "<path class=\"failure cells\" fill=\"" + std::string(kFailureColour) + "\" d=\"" +
           failed + "\"/>";
  }
  // Box borders: between face-adjacent cells of different labels (a row not read counts as
  // one label of its own), merged along their line.
  std::string borders;
  for (int32_t x = 1; x < local.wx; ++x) {
    int32_t y = 0;
    while (y < local.wy) {
      auto differs = [&](int32_t row) {
        // Air takes part as label 0, so a box also gets a border where it meets air. If columns 0
        // and 1 differ in rows 2 to 4, the result is one line, "M1 2v3".
        return local.Label(x - 1, row, z) != local.Label(x, row, z);
      };
      if (!differs(y)) {
        ++y;
        continue;
      }
      const int32_t start = y;
      while (y < local.wy && differs(y)) ++y;
      borders += "M" + IntToStr(x) + " " + IntToStr(start) + "v" + IntToStr(y - start);
    }
  }
  for (int32_t y = 1; y < local.wy; ++y) {
    int32_t x = 0;
    while (x < local.wx) {
      auto differs = [&](int32_t column) {
        return local.Label(column, y - 1, z) != local.Label(column, y, z);
      };
      if (!differs(x)) {
        ++x;
        continue;
      }
      const int32_t start = x;
      while (x < local.wx && differs(x)) ++x;
      borders += "M" + IntToStr(start) + " " + IntToStr(y) + "h" + IntToStr(x - start);
    }
  }
  if (!borders.empty()) {
    // Square caps reach half a line width past each end, which closes the corners where separate
    // lines meet.
    svg += "<path fill=\"none\" stroke=\"" + std::string(kBorderColour) +
           "\" stroke-width=\"0.1\" stroke-linecap=\"square\" d=\"" + borders + "\"/>";
  }
  svg += "<rect width=\"" + IntToStr(local.wx) + "\" height=\"" + IntToStr(local.wy) +
         "\" fill=\"none\" stroke=\"" + std::string(kBorderColour) + "\" stroke-width=\"0.1\"/>";
  // Outlines of the failure: the column's cells under the surface, the group's range, the box.
  if (scene.site != nullptr) {
    const FailureSite& s = *scene.site;
    switch (s.kind) {
      case FailureSite::Kind::kCell:
        // Dashes mark the failed cell's column in the layers below `height`; the cell's own layer
        // is left out because the cell is filled there.
        if (gz < s.height && gz != s.z) {
          svg += RangeRect(scene, s.x, s.x, s.y, s.y, FailureStroke(0.12, true));
        }
        break;
      case FailureSite::Kind::kGroup:
        if (gz >= s.z0 && gz <= s.z1) {
          svg += RangeRect(scene, s.x0, s.x1, s.y0, s.y1, FailureStroke(0.14, true));
        }
        break;
      case FailureSite::Kind::kBox:
        if (gz >= s.z0 && gz <= s.z1) {
          svg += RangeRect(scene, s.x0, s.x1, s.y0, s.y1, FailureStroke(0.2, false));
        }
        break;
      case FailureSite::Kind::kNone:
      case FailureSite::Kind::kRow:
        break;
    }
  }
  // Axis numbers, 1-based: x along the top, y down the left.
  const int32_t step = cellPixels >= 20 ? 1 : cellPixels >= 7 ? 5 : 10;
  // The first and last numbers always stand; a round one in between only where it keeps clear
  // of them.
  auto labelled = [step](int32_t i, int32_t count, int32_t shown) {
    if (i == 0 || i == count - 1) return true;
    // With 12 columns numbered from 1 and a step of 5, the numbers are 1, 5 and 12: 10 is only two
    // columns from 12, and three are needed.
    const int32_t clear = (step + 1) / 2;
    return shown % step == 0 && i >= clear && count - 1 - i >= clear;
  };
  svg += "<g font-size=\"" + Num(font) + "\" fill=\"#555\" font-family=\"sans-serif\">";
  svg += "<g text-anchor=\"middle\">";
  for (int32_t x = 0; x < local.wx; ++x) {
    const int32_t shown = x + win.x0 + 1;
    if (!labelled(x, local.wx, shown)) continue;
    svg += "<text x=\"" + Num(x + 0.5) + "\" y=\"" + Num(-font * 0.35) + "\">" + IntToStr(shown) +
           "</text>";
  }
  svg += "</g><g text-anchor=\"end\">";
  for (int32_t y = 0; y < local.wy; ++y) {
    const int32_t shown = y + win.y0 + 1;
    if (!labelled(y, local.wy, shown)) continue;
    svg += "<text x=\"" + Num(-font * 0.3) + "\" y=\"" + Num(y + 0.5 + font * 0.35) + "\">" +
           IntToStr(shown) + "</text>";
  }
  svg += "</g></g></svg>";
  return svg;
}

namespace {

// Isometric projection of window-local points: x to the lower right, y to the lower left.
int32_t IsoX(int32_t x, int32_t y) {
  // A step in x moves a point by (2, 1), a step in y by (-2, 1) and a step in z by (0, -2). Whole
  // cells therefore stay on whole numbers.
  return 2 * (x - y);
}
int32_t IsoY(int32_t x, int32_t y, int32_t z) {
  return x + y - 2 * z;
}
std::string IsoMove(int32_t x, int32_t y, int32_t z) {
  std::string move = "M";
  move.append(IntToStr(IsoX(x, y))).append(" ").append(IntToStr(IsoY(x, y, z)));
  return move;
}

// The twelve edges of the box of corners (x0, y0, z0) and (x1, y1, z1), as path data.
std::string Wire(int32_t x0, int32_t x1, int32_t y0, int32_t y1, int32_t z0, int32_t z1) {
  auto p = [&](int32_t x, int32_t y, int32_t z) {
    return IntToStr(IsoX(x, y)) + " " + IntToStr(IsoY(x, y, z));
  };
  std::string d;
  // The bottom and top rectangles give eight edges, the loop below the four uprights. The
  // arguments are corners, not cells, so the upper ones lie one past the last cell.
  for (int32_t z : {z0, z1}) {
    d += "M" + p(x0, y0, z) + "L" + p(x1, y0, z) + "L" + p(x1, y1, z) + "L" + p(x0, y1, z) + "Z";
  }
  for (int32_t x : {x0, x1}) {
    for (int32_t y : {y0, y1}) d += "M" + p(x, y, z0) + "L" + p(x, y, z1);
  }
  return d;
}

// The outline of a face after its first corner (see BoxesSvg): top, right (+x), left (+y).
constexpr std::array<std::string_view, 3> kFaceShape = {"l2 1-2 1-2-1z", "l-2 1 0-2 2-1z",
                                                        "l2 1 0-2-2-1z"};

}  // namespace

// Paints cells from back to front, so hidden parts are simply covered and no depth test is needed.
// Only the top, right and left faces are considered, because the others face away from the viewer.
std::string BoxesSvg(const Scene& scene, double widthPixels) {
  const Local local(scene);
  // A cell is drawn when it was read and holds a label, or is a cell of the failure.
  auto solid = [&](int32_t x, int32_t y, int32_t z) {
    // Outside the window counts as empty, so a box cut by the window shows a face at the cut. The
    // test must also come first, as Failed does not check its arguments.
    if (!local.Inside(x, y, z)) return false;
    return local.Failed(x, y, z) || local.Label(x, y, z) > 0;
  };
  // What tells faces apart: the failure, or the label.
  auto key = [&](int32_t x, int32_t y, int32_t z) {
    // -2 is used by no label here, so failure cells form one body whatever their labels and are
    // parted from the cells around them.
    return local.Failed(x, y, z) ? -2 : local.Label(x, y, z);
  };
  // Faces: 0 top (+z), 1 right (+x), 2 left (+y); their normals, and the two in-plane axes.
  const std::array<std::array<int32_t, 3>, 3> normal = {{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}};
  const std::array<std::array<int32_t, 2>, 3> axes = {{{0, 1}, {1, 2}, {0, 2}}};
  const std::array<double, 3> shade = {1.0, 0.8, 0.64};
  auto exposed = [&](int32_t x, int32_t y, int32_t z, int face) {
    return solid(x, y, z) && !solid(x + normal[face][0], y + normal[face][1], z + normal[face][2]);
  };

  // The bounds follow from the projection: x reaches from -2 * wy to 2 * wx and y from -2 * wz to
  // wx + wy, each with a margin for lines and axis names.
  const int32_t minX = -2 * local.wy - 4, maxX = 2 * local.wx + 4;
  const int32_t minY = -2 * local.wz - 2, maxY = local.wx + local.wy + 2;
  // A window of 4 * 4 * 4 cells spans 24 by 20 units; the limits are 26.7, 35 and 24, so it is
  // drawn at 24 pixels a unit, 576 by 480.
  const double scale = std::min({widthPixels / (maxX - minX), 700.0 / (maxY - minY), 24.0});
  std::string svg = "<svg class=\"boxes\" width=\"" + Num((maxX - minX) * scale) + "\" height=\"" +
                    Num((maxY - minY) * scale) + "\" viewBox=\"" + IntToStr(minX) + " " +
                    IntToStr(minY) + " " + IntToStr(maxX - minX) + " " + IntToStr(maxY - minY) +
                    "\">";
  // Ground: the window's footprint.
  svg += "<path fill=\"#f4f4f4\" stroke=\"#bbb\" stroke-width=\"0.08\" d=\"" + IsoMove(0, 0, 0) +
         "L" + IntToStr(IsoX(local.wx, 0)) + " " + IntToStr(IsoY(local.wx, 0, 0)) + "L" +
         IntToStr(IsoX(local.wx, local.wy)) + " " + IntToStr(IsoY(local.wx, local.wy, 0)) + "L" +
         IntToStr(IsoX(0, local.wy)) + " " + IntToStr(IsoY(0, local.wy, 0)) + "Z\"/>";

  // Rows back to front (z, then y, each ascending): faces of one row never overlap one another,
  // so within a row they are grouped by colour; a nearer row covers what it hides.
  std::vector<std::string> faces(static_cast<size_t>(kPaletteSize + 1) * 3);
  // Lists the buckets filled in the current row, so that writing a row does not visit the whole
  // table. A bucket is colour * 3 + face, and the extra colour at the end is the failure's.
  std::vector<size_t> used;
  for (int32_t z = 0; z < local.wz; ++z) {
    for (int32_t y = 0; y < local.wy; ++y) {
      std::string edges;
      for (int32_t x = 0; x < local.wx; ++x) {
        if (!solid(x, y, z)) continue;
        const int32_t k = key(x, y, z);
        // A solid cell that is not part of the failure has a positive label, so its colour is in
        // the map.
        const int colour = k == -2 ? kPaletteSize : scene.colour.at(k);
        for (int face = 0; face < 3; ++face) {
          if (!exposed(x, y, z, face)) continue;
          // The face's corner nearest the origin, and its two edges.
          const std::array<int32_t, 3> c = {x + normal[face][0], y + normal[face][1],
                                            z + normal[face][2]};
          std::array<std::array<int32_t, 3>, 4> corner{};
          std::array<int32_t, 3> u{}, v{};
          // u and v are the unit steps along the face's two axes. The corners run round the face:
          // start, +u, +u and +v, +v.
          u[axes[face][0]] = 1, v[axes[face][1]] = 1;
          corner[0] = c;
          for (int i = 0; i < 3; ++i) {
            corner[1][i] = c[i] + u[i];
            corner[2][i] = c[i] + u[i] + v[i];
            corner[3][i] = c[i] + v[i];
          }
          std::string& d = faces[static_cast<size_t>(colour) * 3 + static_cast<size_t>(face)];
          if (d.empty())
            used.push_back(static_cast<size_t>(colour) * 3 + static_cast<size_t>(face));
          d += IsoMove(corner[0][0], corner[0][1], corner[0][2]);
          // The fixed shape holds the same corners as relative moves: for the top face +x is "2 1"
          // and +y is "-2 1". A change to the projection or to `axes` needs new shapes.
          d += kFaceShape[static_cast<size_t>(face)];
          // Edges to in-plane neighbours that differ or whose face is not there. An edge to a
          // neighbour drawn later (at +u or +v) whose face is there is left to that neighbour.
          const std::array<std::array<int32_t, 3>, 4> step = {{{-u[0], -u[1], -u[2]},
                                                               {u[0], u[1], u[2]},
                                                               {-v[0], -v[1], -v[2]},
                                                               {v[0], v[1], v[2]}}};
          // The corners at the ends of each edge, in the order of `step`: the edge towards -u
          // joins corners 0 and 3, the one towards +u joins 1 and 2.
          const std::array<std::array<int, 2>, 4> side = {{{0, 3}, {1, 2}, {0, 1}, {3, 2}}};
          for (int e = 0; e < 4; ++e) {
            const int32_t nx = x + step[e][0], ny = y + step[e][1], nz = z + step[e][2];
            const bool later = e == 1 || e == 3;
            // No line parts two visible faces with the same key. Where the keys differ, the later
            // cell draws the line at its own -u or -v side, so it appears once and is not covered
            // by that cell's row.
            if (exposed(nx, ny, nz, face) && (later || key(nx, ny, nz) == k)) continue;
            const auto& a = corner[side[e][0]];
            const auto& b = corner[side[e][1]];
            edges += IsoMove(a[0], a[1], a[2]) + "l" +
                     IntToStr(IsoX(b[0], b[1]) - IsoX(a[0], a[1])) + " " +
                     IntToStr(IsoY(b[0], b[1], b[2]) - IsoY(a[0], a[1], a[2]));
          }
        }
      }
      // Fills come before the row's edges, and both before the next row, so a nearer row covers
      // lines as well as faces.
      for (size_t index : used) {
        const int colour = static_cast<int>(index / 3);
        const int face = static_cast<int>(index % 3);
        if (colour == kPaletteSize) {
          svg += "<path class=\"failure\" fill=\"" + std::string(kFailureColour) + "\"";
        } else {
          svg += "<path fill=\"" + PaletteColour(colour, shade[static_cast<size_t>(face)]) + "\"";
        }
        svg += " d=\"" + faces[index] + "\"/>";
        // Emptied for the next row: an empty bucket is what puts its index into `used` again.
        faces[index].clear();
      }
      used.clear();
      if (!edges.empty()) {
        svg += "<path fill=\"none\" stroke=\"" + std::string(kBorderColour) +
               "\" stroke-width=\"0.12\" stroke-linejoin=\"round\" d=\"" + edges + "\"/>";
      }
    }
  }
  // The failure's outline, on top of everything: the cell and its column, the row, the group's
  // range (dashed) or the box.
  if (scene.site != nullptr) {
    const FailureSite& s = *scene.site;
    const Window& win = scene.window;
    auto wire = [&](int32_t x0, int32_t x1, int32_t y0, int32_t y1, int32_t z0, int32_t z1,
                    bool dashed, double width) {
      // Turns an inclusive global range into window corners, one past the last cell. In a window
      // from x = 39, the cells 40 to 41 give corners 1 and 3. A range outside the window comes out
      // empty and is skipped.
      x0 = std::max(x0, win.x0) - win.x0, x1 = std::min(x1, win.x1) - win.x0 + 1;
      y0 = std::max(y0, win.y0) - win.y0, y1 = std::min(y1, win.y1) - win.y0 + 1;
      z0 = std::max(z0, win.z0) - win.z0, z1 = std::min(z1, win.z1) - win.z0 + 1;
      if (x0 >= x1 || y0 >= y1 || z0 >= z1) return;
      svg += "<path class=\"failure\"" + FailureStroke(width, dashed) + " d=\"" +
             Wire(x0, x1, y0, y1, z0, z1) + "\"/>";
    };
    switch (s.kind) {
      case FailureSite::Kind::kCell:
        wire(s.x, s.x, s.y, s.y, s.z, s.z, false, 0.25);
        // The column reaches from layer 0 to height - 1, with a thinner, dashed line to set it
        // apart from the cell.
        if (s.height > 0) wire(s.x, s.x, s.y, s.y, 0, s.height - 1, true, 0.15);
        break;
      case FailureSite::Kind::kRow:
        // Spans the entry's full width and leaves the cut to `wire`.
        wire(0, scene.grid->w - 1, s.y, s.y, s.z, s.z, false, 0.25);
        break;
      case FailureSite::Kind::kGroup:
        wire(s.x0, s.x1, s.y0, s.y1, s.z0, s.z1, true, 0.2);
        break;
      case FailureSite::Kind::kBox:
        wire(s.x0, s.x1, s.y0, s.y1, s.z0, s.z1, false, 0.25);
        break;
      case FailureSite::Kind::kNone:
        break;
    }
  }
  // Axis names at the far ends of the ground's edges.
  svg += "<g font-size=\"1.6\" fill=\"#555\" font-family=\"sans-serif\"><text x=\"" +
         IntToStr(IsoX(local.wx, 0) + 1) + "\" y=\"" + IntToStr(IsoY(local.wx, 0, 0) + 1) +
         "\">x</text><text x=\"" + IntToStr(IsoX(0, local.wy) - 2) + "\" y=\"" +
         IntToStr(IsoY(0, local.wy, 0) + 1) + "\" text-anchor=\"end\">y</text></g></svg>";
  return svg;
}

// Sorts a copy by dx, then dy, then dz, so the text does not depend on the order in the test case.
// Sizes 3, 1, 1 and 2, 3, 4 give "2 * 3 * 4, 3 * 1 * 1"; no sizes give an empty text.
std::string AllowedSizesText(const TestCase& testCase) {
  std::vector<BoxSize> sizes(testCase.allowedSizes.begin(), testCase.allowedSizes.end());
  std::sort(sizes.begin(), sizes.end(), [](const BoxSize& a, const BoxSize& b) {
    return std::tie(a.dx, a.dy, a.dz) < std::tie(b.dx, b.dy, b.dz);
  });
  std::string text;
  for (const BoxSize& size : sizes) {
    if (!text.empty()) text += ", ";
    text += IntToStr(size.dx) + " * " + IntToStr(size.dy) + " * " + IntToStr(size.dz);
  }
  return text;
}
