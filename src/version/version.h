// The version every tool shows with --version: the project's version and, when it was built
// from a git checkout, the commit, both as the build configured them.
#pragma once

#include <string>
#include <string_view>

// "PROGRAM VERSION" or "PROGRAM VERSION (commit HASH)", with a line end.
std::string VersionLine(std::string_view program);
