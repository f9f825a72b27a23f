#include "fail/fail.h"

#include <charconv>

namespace {

std::string UnitName(std::string_view file) {
  if (size_t slash = file.find_last_of('/'); slash != std::string_view::npos) {
    file.remove_prefix(slash + 1);
  }
  return std::string(file);
}

}  // namespace

void Fail(std::string message, int32_t code, const char* unit) {
  throw EAssertion(std::move(message), UnitName(unit), code);
}

void Fail(std::string message, int32_t code, FailureSite site, const char* unit) {
  throw EAssertion(std::move(message), UnitName(unit), code, std::move(site));
}

std::string IntToStr(int64_t value) {
  char text[24];
  auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}
