/*
 * Lays out one SVG from an evaluation: wrapped text on top, then the scene's layers as nested
 * slices in rows. RenderImage calls Image in a loop, with smaller window limits each time, until
 * the result fits kImageBytes or the window can shrink no further. Image places the slices before
 * it writes the opening tag, because the picture's width and height are known only then.
 */
#include "view/image.h"

#include <algorithm>

#include "verdict/shown.h"
#include "view/picture.h"
#include "view/words.h"

namespace {

constexpr double kLineHeight = 18;
constexpr double kMargin = 10;
constexpr size_t kTextColumns = 110;  // characters per line of text

// Text broken into lines of at most kTextColumns characters, at spaces where it can.
std::vector<std::string> Wrapped(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = std::min(text.size(), at + kTextColumns);
    if (end < text.size()) {
      // The search includes position `end`, so a space right after 110 characters stays on this
      // line. A space at or before `at` is refused: the line is then cut at 110 characters and the
      // loop still advances.
      const size_t space = text.rfind(' ', end);
      if (space != std::string::npos && space > at) end = space + 1;
    }
    lines.push_back(text.substr(at, end - at));
    at = end;
  }
  return lines;
}

std::string Image(const std::vector<TestCase>& testCases, const Evaluation& evaluation,
                  const WindowLimits& limits) {
  Scene scene;
  if (HasDefaultEntry(evaluation)) scene = MakeScene(testCases, evaluation, limits);

  std::vector<std::pair<std::string, bool>> lines;  // text, bold
  for (const std::string& line : Wrapped(ShownFirstLine(evaluation)))
    lines.emplace_back(line, true);
  for (const std::string& line : Wrapped(ShownText(evaluation, scene, 0, Lang::kEn))) {
    lines.emplace_back(line, false);
  }
  const std::string where = LineText(evaluation, scene, Lang::kEn);
  if (!where.empty()) {
    for (const std::string& line : Wrapped(where + " " + Printable(evaluation.excerpt, 200))) {
      lines.emplace_back(line, false);
    }
  }
  for (const std::string& line : Wrapped(FailureText(scene, Lang::kEn)))
    lines.emplace_back(line, false);

  double width = 8 * kTextColumns;
  double height = kMargin + kLineHeight * static_cast<double>(lines.size()) + kMargin;
  std::string slices;
  if (scene.grid != nullptr) {
    const Window& win = scene.window;
    const int32_t wx = win.x1 - win.x0 + 1, wy = win.y1 - win.y0 + 1, wz = win.z1 - win.z0 + 1;
    // A window 24 cells wide gets 220 / 24 = 9.2 pixels a cell; one of 4 cells would get 55 and is
    // held to 30.
    const double cellPixels = std::clamp(220.0 / std::max(wx, wy), 8.0, 30.0);
    // The extra 2.2 cells of height are 17.6 pixels at the smallest cell size, just what SliceSvg
    // adds for its axis numbers.
    const double sliceWidth = (wx + 3.6) * cellPixels + 60, sliceHeight = (wy + 2.2) * cellPixels;
    // At least one slice per row, since the count divides below.
    const int32_t perRow = std::max(1, static_cast<int32_t>(900 / sliceWidth));
    for (int32_t z = 0; z < wz; ++z) {
      const double left = kMargin + static_cast<double>(z % perRow) * sliceWidth;
      const int32_t row = z / perRow;
      // `height` is still the bottom of the text here; it grows only after the loop.
      const double top = height + static_cast<double>(row) * (sliceHeight + kLineHeight + 6);
      slices += "<text x=\"" + std::to_string(static_cast<int>(left)) + "\" y=\"" +
                std::to_string(static_cast<int>(top + 13)) +
                "\" font-weight=\"bold\">z = " + std::to_string(z + win.z0 + 1) + "</text>";
      slices += SliceSvg(scene, z, cellPixels, left, top + kLineHeight);
      width = std::max(width, left + sliceWidth);
    }
    const int32_t rows = (wz + perRow - 1) / perRow;
    height += static_cast<double>(rows) * (sliceHeight + kLineHeight + 6) + kMargin;
  }

  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                    std::to_string(static_cast<int>(width)) + "\" height=\"" +
                    std::to_string(static_cast<int>(height)) +
                    "\" font-family=\"sans-serif\" "
                    "font-size=\"13\">";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>";
  for (size_t i = 0; i < lines.size(); ++i) {
    svg += "<text x=\"" + std::to_string(static_cast<int>(kMargin)) + "\" y=\"" +
           std::to_string(static_cast<int>(kMargin + kLineHeight * static_cast<double>(i) + 13)) +
           "\"" + (lines[i].second ? " font-weight=\"bold\"" : "") + " xml:space=\"preserve\">" +
           HtmlEscaped(lines[i].first) + "</text>";
  }
  svg += slices + "</svg>\n";
  return svg;
}

}  // namespace

std::string RenderImage(const std::vector<TestCase>& testCases, const Evaluation& evaluation) {
  WindowLimits limits = {kImageWholeCells, kImageLayers, kImageColumns, kImageLayers};
  for (;;) {
    std::string svg = Image(testCases, evaluation, limits);
    // The columns go 24, 16, 10, 6, 4 and then the layers 4, 2, 1, so there are at most seven
    // renderings. The smallest window is returned whatever its size.
    if (svg.size() <= kImageBytes || (limits.columns <= 4 && limits.layers <= 1)) return svg;
    // Narrower first, then fewer layers.
    limits.wholeCells = 0;
    if (limits.columns > 4) {
      limits.columns = std::max(4, limits.columns * 2 / 3);
    } else {
      limits.layers = std::max(1, limits.layers / 2);
    }
  }
}
