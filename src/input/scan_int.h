// The "%d" conversion of a line holding one count or identifier (the input's test count, the
// submission's contestant number and entry lines), as sscanf converts it on the line taken as
// a C string: leading white space (bytes 9..13, 32) skipped, an optional sign, then one or
// more decimal digits; whatever follows is ignored, and a NUL byte ends the string.
// A value beyond signed 32 bits saturates to the nearest bound, as strtol does.
// Raises nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

std::optional<int32_t> ScanInt(std::string_view text);
