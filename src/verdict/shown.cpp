#include "verdict/shown.h"

#include <algorithm>

std::string Printable(std::string_view text, size_t limit) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const std::string_view shown = text.substr(0, limit);
  std::string out;
  out.reserve(shown.size() + kCutMark.size());
  for (char c : shown) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '\\') {
      out += "\\\\";
    } else if (byte >= 0x20 && byte < 0x7f) {
      out += c;
    } else {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    }
  }
  if (text.size() > limit) out += kCutMark;
  return out;
}

std::string ShownFirstLine(const Evaluation& evaluation, size_t limit) {
  switch (evaluation.verdict) {
    case Verdict::kOk:
      return "OK";
    case Verdict::kUnexpected:
      return std::string(kUnexpectedText);
    case Verdict::kFailed:
      break;
  }
  // The report's own failure form, up to its first line end and a byte past what is shown.
  std::string line;
  bool ended = false;
  FailureForm(*evaluation.failure, [&](std::string_view piece) {
    if (ended) return;
    const size_t feed = piece.find('\n');
    ended = feed != std::string_view::npos;
    piece = piece.substr(0, feed);
    line.append(piece.substr(0, limit + 1 - std::min(line.size(), limit + 1)));
  });
  return Printable(line, limit);
}

std::string VerdictName(const Evaluation& evaluation) {
  switch (evaluation.verdict) {
    case Verdict::kOk:
      return "OK";
    case Verdict::kUnexpected:
      return "unexpected";
    case Verdict::kFailed:
      break;
  }
  return IntToStr(evaluation.failure->code);
}

std::string HtmlEscaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

EvalOptions ShownOptions() {
  EvalOptions options;
  options.quoteLimit = 4 * kShownBytes;
  options.excerpt = true;
  return options;
}
