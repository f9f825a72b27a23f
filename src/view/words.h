// What the view says in words, in Slovene (the contestants' language, the tools' default) or in
// English: the failure, which entry is shown, the line in question, and the page's own labels.
// The report itself is never translated: it stays the evaluator's, byte for byte.
//
// Everything shown is 1-based as in the evaluator's messages (cells, ranges, layers), except
// the height-map index v[x, y], which the messages count from 0. Nothing here fails.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "run/evaluate.h"
#include "view/picture.h"

enum class Lang : uint8_t { kSl, kEn };

// "sl" or "en"; nullopt for anything else.
std::optional<Lang> ParseLang(std::string_view code);
// "sl" or "en", as in an HTML lang attribute.
std::string_view LangCode(Lang lang);

// What the failure is ("Box 3 at [3..3, 1..1, 1..2] ..."); empty when the scene draws no
// failure. Allowed sizes are listed for 219, the offending bytes (escaped) for 58 and 64.
std::string FailureText(const Scene& scene, Lang lang);

// Which entry the scene shows and how (whole, or which window of how large an entry), or why
// there is no grid; `requested` is the entry asked for (0: the default choice).
std::string ShownText(const Evaluation& evaluation, const Scene& scene, int32_t requested,
                      Lang lang);

// "Line N of the input file:" (or of the submission) when the failure names a line that is
// worth showing (failures outside an entry, and label lines); empty otherwise.
std::string LineText(const Evaluation& evaluation, const Scene& scene, Lang lang);

// The page's own labels.
struct PageWords {
  std::string_view verdictOf, on, verdictTitle;          // "Verdict of S on I", "Verdict: S"
  std::string_view failure, air, unread, borders, axes;  // the legend
  std::string_view layers, oneLayer, view3d;
  std::string_view notDrawnBefore, notDrawnAfter;  // "Not drawn: ... N cells."
  std::string_view moreBefore, moreAfter;          // "[... N more lines]"
};
const PageWords& Words(Lang lang);
