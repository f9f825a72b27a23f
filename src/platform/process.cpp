// The command line on POSIX systems: main's arguments are already the bytes given.
#include "platform/process.h"

void Utf8Arguments(int& /*argc*/, char**& /*argv*/) {}
