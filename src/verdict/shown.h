// Verdicts as tools show them to people: one line of printable ASCII, cut to a bounded length.
//
// Messages can quote a contestant's bytes (any byte, any length); judge systems, terminals and
// pages want short, printable, valid text. Printable keeps bytes 0x20..0x7e except the
// backslash, writes a backslash as "\\" and every other byte as "\xHH" (two upper-case hex
// digits), and cuts after `limit` bytes of the text with kCutMark, so the result is at most
// 4 * limit + kCutMark.size() bytes of plain ASCII.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "run/evaluate.h"

inline constexpr std::string_view kCutMark = " [...]";
// Bytes of a message shown by the tools: enough for every message of the evaluator that does
// not quote a long line.
inline constexpr size_t kShownBytes = 300;

std::string Printable(std::string_view text, size_t limit = kShownBytes);

// The report's first line, as the evaluator writes it (the message up to its first NUL byte),
// made Printable: "OK", "Napaka [Vzm38Terasovje:CODE]: MESSAGE" or the unexpected text.
std::string ShownFirstLine(const Evaluation& evaluation, size_t limit = kShownBytes);

// The verdict in a word: "OK", the failed check's code ("219"), or "unexpected".
std::string VerdictName(const Evaluation& evaluation);

// Text for an HTML page: & < > " ' written as character references, everything else as it is.
std::string HtmlEscaped(std::string_view text);

// What a tool passes to the evaluation when it shows messages Printable: quoted lines are cut
// a little past what is shown, so a gigabyte line is never held, and the line in question is
// kept as an excerpt.
EvalOptions ShownOptions();
