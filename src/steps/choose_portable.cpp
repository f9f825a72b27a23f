// A processor whose vector instructions this build does not use (arm64 and the rest): the
// portable set alone.
#include <array>
#include <span>

#include "steps/set_tables.h"

std::span<const Steps* const> AvailableSteps() {
  static constexpr std::array<const Steps*, 1> kSets{&kPortableSteps};
  return kSets;
}
