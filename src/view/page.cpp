/*
 * Turns an evaluation into HTML: the report, the line or entry shown, and the entry drawn as
 * slices and boxes. The options functions choose what the evaluator must keep, so they come before
 * the evaluation, and the same entry number must reach PageScene afterwards. RenderPageBody writes
 * the content and RenderPage wraps it in a document with the style. The script finds its elements
 * by the ids and classes that RenderPageBody writes, so the two change together.
 */
#include "view/page.h"

#include <algorithm>
#include <string_view>

#include "fail/fail.h"
#include "verdict/shown.h"
#include "view/picture.h"

namespace {

constexpr WindowLimits kPageLimits = {kWholeCells, kWholeLayers, kWindowColumns, kWindowLayers};

constexpr std::string_view kStyle = R"(
body{font:15px/1.45 system-ui,sans-serif;margin:1.2em 2em;color:#222;background:#fff}
h1{font-size:1.3em;margin:0 0 .6em}h2{font-size:1.1em;margin:1.2em 0 .4em}
pre{background:#f5f5f5;border:1px solid #ddd;padding:.5em .7em;white-space:pre-wrap;
word-break:break-all;margin:.3em 0}
.what{border-left:5px solid #e8003d;padding:.3em .7em;background:#fff5f7;max-width:60em}
.legend span{display:inline-block;margin-right:1.4em}
.legend i{display:inline-block;width:1em;height:1em;border:1px solid #999;vertical-align:-.15em;
margin-right:.35em}
.views{display:flex;flex-wrap:wrap;gap:1.5em;align-items:flex-start}
.slices{display:flex;flex-wrap:wrap;gap:1em;align-items:flex-start}
figure{margin:0}figcaption{font-weight:600;font-size:.9em}
svg text{user-select:none}
)";

// The controls are hidden in the markup and revealed here, so without scripting the page shows its
// layers together and no dead slider. Layers are matched by comparing data-z with the slider's
// value as text, so both must be plain decimal numbers.
constexpr std::string_view kScript = R"(<script>
(function(){var c=document.getElementById('controls');if(!c)return;c.hidden=false;
var one=document.getElementById('one'),r=document.getElementById('layer'),
o=document.getElementById('layer-z'),f=document.querySelectorAll('figure.layer');
function show(){o.textContent='z = '+r.value;r.disabled=!one.checked;
for(var i=0;i<f.length;i++)f[i].hidden=one.checked&&f[i].dataset.z!==r.value;}
one.onchange=show;r.oninput=show;show();})();
</script>
)";

// The report's lines after the first, as the evaluator writes them, up to kShownResultLines;
// `more` counts the lines left out.
std::vector<std::string> ReportTail(const Evaluation& evaluation, int64_t& more) {
  // `lines` and `total` live outside the lambda because a report line may be split over several
  // pieces. With 151 lines, 101 are stored (the first and 100 results) and `more` becomes 50.
  std::vector<std::string> lines(1);  // line i is filled while `total` == i
  int64_t total = 0;                  // lines ended so far
  auto put = [&](std::string_view bytes) {
    for (char c : bytes) {
      if (c == '\n') {
        if (++total <= kShownResultLines) lines.emplace_back();
      } else if (total <= kShownResultLines && (total > 0 || lines[0].size() < 8)) {
        lines.back() += c;  // the first line is shown from ShownFirstLine: a little is enough
      }
    }
  };
  ReportPieces(evaluation, put);
  // Each line feed within the limit opens a new element, so the last one is empty when the report
  // ends in a line feed. Past the limit no such element was opened and nothing is removed.
  if (static_cast<int64_t>(lines.size()) > total) lines.pop_back();  // after the last line feed
  more = total - static_cast<int64_t>(lines.size());
  if (!lines.empty()) lines.erase(lines.begin());
  return lines;
}

// Escapes the text but not the id, which must already be fit for an attribute.
std::string Paragraph(std::string_view id, const std::string& text) {
  return "<p id=\"" + std::string(id) + "\">" + HtmlEscaped(text) + "</p>\n";
}

}  // namespace

EvalOptions FailurePageOptions(EvalOptions options) {
  options.keepFailedEntry = true;
  options.excerpt = true;
  return options;
}

EvalOptions PageOptions(int32_t entry) {
  if (entry > 0) {
    EvalOptions options = ShownOptions();
    options.keepEntry = entry;
    return options;
  }
  EvalOptions options = FailurePageOptions(ShownOptions());
  // Entry 1 is kept as the fallback for a run that passes; a failing entry is kept through
  // keepFailedEntry.
  options.keepEntry = 1;
  return options;
}

// For a named entry the scene is made only if the evaluation kept that very entry. Otherwise the
// result has no grid, and RenderPageBody stops after the text.
Scene PageScene(const std::vector<TestCase>& testCases, const Evaluation& evaluation,
                int32_t entry) {
  // A failure before any entry leaves nothing to draw.
  if (entry == 0 ? HasDefaultEntry(evaluation) : evaluation.grid.entry == entry) {
    return MakeScene(testCases, evaluation, kPageLimits);
  }
  return {};
}

std::string_view PageStyle() {
  return kStyle;
}

std::string RenderPageBody(const std::vector<TestCase>& testCases, const Evaluation& evaluation,
                           const PageSource& source) {
  // The scene points into `evaluation` and `testCases`, so both must stay alive and unchanged
  // while the page is built.
  const Scene scene = PageScene(testCases, evaluation, source.entry);

  std::string page;
  page.reserve(1 << 16);
  // The report.
  int64_t more = 0;
  const std::vector<std::string> tail = ReportTail(evaluation, more);
  page += "<pre id=\"report\">" + HtmlEscaped(ShownFirstLine(evaluation));
  // Printable works on the raw line and HtmlEscaped comes last, so that its entities are not
  // altered again.
  for (const std::string& line : tail) page += "\n" + HtmlEscaped(Printable(line));
  const PageWords& words = Words(source.lang);
  if (more > 0) {
    page += "\n" + HtmlEscaped(MoreLinesText(more, source.lang));
  }
  page += "</pre>\n";

  page += Paragraph("shown", ShownText(evaluation, scene, source.entry, source.lang));
  const std::string line = LineText(evaluation, scene, source.lang);
  if (!line.empty()) {
    page += "<p>" + HtmlEscaped(line) + "</p>\n<pre id=\"line\">" +
            HtmlEscaped(Printable(evaluation.excerpt)) + "</pre>\n";
  }
  if (scene.grid == nullptr) return page;

  const std::string what = FailureText(scene, source.lang);
  if (!what.empty()) page += "<p id=\"what\" class=\"what\">" + HtmlEscaped(what) + "</p>\n";
  page += "<p class=\"legend\">";
  if (scene.site != nullptr) {
    page += "<span><i style=\"background:" + std::string(kFailureColour) + "\"></i>" +
            std::string(words.failure) + "</span>";
  }
  page += "<span><i style=\"background:#fff\"></i>" + std::string(words.air) +
          "</span><span><i style=\"background:#d0d0d0\"></i>" + std::string(words.unread) +
          "</span><span>" + std::string(words.borders) + "</span><span>" + std::string(words.axes) +
          "</span></p>\n";

  const Window& win = scene.window;
  const int32_t wx = win.x1 - win.x0 + 1, wy = win.y1 - win.y0 + 1;
  page += "<div class=\"views\">\n<section>\n<h2>" + std::string(words.layers) + "</h2>\n";
  // One layer needs no slider. The same test guards the script at the end.
  if (win.z1 > win.z0) {
    int32_t first = win.z0 + 1;
    // Layers are 0-based in the scene and 1-based on the page: a site at z = 7 starts the slider
    // at 8. The clamp keeps the value between the slider's ends.
    if (scene.site != nullptr) first = std::clamp(scene.site->z + 1, win.z0 + 1, win.z1 + 1);
    page += "<div id=\"controls\" hidden><label><input type=\"checkbox\" id=\"one\">" +
            std::string(words.oneLayer) + "</label> <input type=\"range\" id=\"layer\" min=\"" +
            std::to_string(win.z0 + 1) + "\" max=\"" + std::to_string(win.z1 + 1) + "\" value=\"" +
            std::to_string(first) + "\"> <output id=\"layer-z\"></output></div>\n";
  }
  // A window of 10 columns gets 42 pixels a cell; one of 64 would get 6.6 and is raised to 7.
  const double cellPixels = std::clamp(420.0 / std::max(wx, wy), 7.0, 44.0);
  page += "<div class=\"slices\">\n";
  for (int32_t z = 0; z <= win.z1 - win.z0; ++z) {
    page += "<figure class=\"layer\" data-z=\"" + std::to_string(z + win.z0 + 1) +
            "\"><figcaption>z = " + std::to_string(z + win.z0 + 1) + "</figcaption>" +
            SliceSvg(scene, z, cellPixels) + "</figure>\n";
  }
  page += "</div>\n</section>\n<section>\n<h2>" + std::string(words.view3d) + "</h2>\n";
  // The limit counts the window's cells, not the entry's. A window of 64 * 64 * 32 = 131072 cells
  // gets the note instead, while one of 64 * 64 * 4 = 16384 is drawn.
  if (win.Cells() <= kWholeCells) {
    page += BoxesSvg(scene, 640) + "\n";
  } else {
    page += "<p>" + std::string(words.notDrawnBefore) + std::to_string(kWholeCells) +
            std::string(words.notDrawnAfter) + "</p>\n";
  }
  page += "</section>\n</div>\n";
  // The script runs as soon as it is parsed, so it must follow the controls and figures it looks
  // up.
  if (win.z1 > win.z0) page += kScript;
  return page;
}

std::string RenderPage(const std::vector<TestCase>& testCases, const Evaluation& evaluation,
                       const PageSource& source) {
  std::string page;
  page.reserve(1 << 16);
  const PageWords& words = Words(source.lang);
  page += "<!DOCTYPE html>\n<html lang=\"" + std::string(LangCode(source.lang)) +
          "\">\n<head>\n<meta charset=\"utf-8\">\n";
  page += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
  page += "<title>" + HtmlEscaped(std::string(words.verdictTitle) + source.submissionName) +
          "</title>\n<style>";
  // The style goes in unescaped, since entities are not decoded inside a style element.
  page += kStyle;
  page += "</style>\n</head>\n<body>\n";
  page += "<h1>" +
          HtmlEscaped(std::string(words.verdictOf) + source.submissionName + std::string(words.on) +
                      source.inputName) +
          "</h1>\n";
  page += RenderPageBody(testCases, evaluation, source);
  page += "</body>\n</html>\n";
  return page;
}
