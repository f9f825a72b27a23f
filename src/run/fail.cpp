#include "run/fail.h"

#include <charconv>

void Fail(std::string message, int32_t code, const char* unit) {
  std::string_view file = unit;
  if (size_t slash = file.find_last_of('/'); slash != std::string_view::npos) {
    file.remove_prefix(slash + 1);
  }
  throw EAssertion(std::move(message), std::string(file), code);
}

std::string IntToStr(int64_t value) {
  char text[24];
  auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}
