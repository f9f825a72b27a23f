#include "version/version.h"

// The build passes both (CMake: the project's version; the commit at configure time, empty
// outside a git checkout); a build from bare sources knows neither.
#ifndef VZM_VERSION
#define VZM_VERSION "unknown"
#endif
#ifndef VZM_COMMIT
#define VZM_COMMIT ""
#endif

std::string VersionLine(std::string_view program) {
  std::string line(program);
  line += " ";
  line += VZM_VERSION;
  if (const std::string_view commit = VZM_COMMIT; !commit.empty()) {
    line += " (commit ";
    line += commit;
    line += ")";
  }
  line += "\n";
  return line;
}
