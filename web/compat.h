// What the libc++ of emscripten 3.1.6 (Debian's emscripten) lacks of C++20, forced into every
// WebAssembly compile by CMake, so that the evaluator's sources compile unchanged: std::to_chars
// of a double, the shortest form that reads back (plain, as the tools write scores) and the
// fixed form with a precision (as the view writes coordinates). Both give the bytes libstdc++
// gives: the shortest correctly rounded digits that read back, written in scientific notation
// only when that is shorter than the fixed notation.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000
namespace std {

inline to_chars_result vzm_put_chars(char* first, char* last, const char* text, size_t size) {
  if (static_cast<size_t>(last - first) < size) return {last, errc::value_too_large};
  memcpy(first, text, size);
  return {first + size, errc{}};
}

inline to_chars_result to_chars(char* first, char* last, double value, chars_format format,
                                int precision) {
  char text[400];
  int size = 0;
  if (format == chars_format::fixed) {
    size = snprintf(text, sizeof text, "%.*f", precision, value);
  } else if (format == chars_format::scientific) {
    size = snprintf(text, sizeof text, "%.*e", precision, value);
  } else {
    size = snprintf(text, sizeof text, "%.*g", precision, value);
  }
  return vzm_put_chars(first, last, text, static_cast<size_t>(size));
}

inline to_chars_result to_chars(char* first, char* last, double value) {
  char text[400];
  if (value != value || value - value != 0) {  // NaN or infinite: as printf writes them
    const int size = snprintf(text, sizeof text, "%g", value);
    return vzm_put_chars(first, last, text, static_cast<size_t>(size));
  }
  // The shortest precision whose correctly rounded digits read back as the same value.
  int digits = 1;
  char scientific[64];
  for (; digits <= 17; ++digits) {
    snprintf(scientific, sizeof scientific, "%.*e", digits - 1, value);
    if (strtod(scientific, nullptr) == value) break;
  }
  // scientific: [-]d[.ddd]e[+-]XX; its digits and exponent give the fixed form.
  const bool negative = scientific[0] == '-';
  const char* mantissa = scientific + (negative ? 1 : 0);
  const char* e = strchr(mantissa, 'e');
  char significant[20];
  int count = 0;
  for (const char* p = mantissa; p < e; ++p) {
    if (*p != '.') significant[count++] = *p;
  }
  const int exponent = atoi(e + 1);
  char fixed[400];
  int size = 0;
  if (negative) fixed[size++] = '-';
  if (exponent >= 0) {
    for (int i = 0; i <= exponent || i < count; ++i) {
      if (i == exponent + 1) fixed[size++] = '.';
      fixed[size++] = i < count ? significant[i] : '0';
    }
  } else {
    fixed[size++] = '0';
    fixed[size++] = '.';
    for (int i = 0; i < -exponent - 1; ++i) fixed[size++] = '0';
    for (int i = 0; i < count; ++i) fixed[size++] = significant[i];
  }
  const size_t scientificSize = strlen(scientific);
  if (scientificSize < static_cast<size_t>(size)) {
    return vzm_put_chars(first, last, scientific, scientificSize);
  }
  return vzm_put_chars(first, last, fixed, static_cast<size_t>(size));
}

}  // namespace std
#endif
