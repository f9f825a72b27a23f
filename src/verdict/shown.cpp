#include "verdict/shown.h"

#include <cstring>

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
  const EAssertion& failure = *evaluation.failure;
  const std::string prefix =
      "Napaka [" + std::string(kUnitName) + ":" + IntToStr(failure.code) + "]: ";
  // The report writes the message as a C string: it ends at its first NUL byte.
  const std::string_view message(failure.message.c_str(),
                                 strnlen(failure.message.c_str(), failure.message.size()));
  return Printable(prefix + std::string(message.substr(0, limit + 1)), limit);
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
