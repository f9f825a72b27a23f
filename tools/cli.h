// What the command lines of the tools with options (CLI11) share: set up in one place, so that
// every such tool reads its arguments the same way on every system.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

#include "version/version.h"

// Names `app`, gives it --version, and takes options only as "-x" and "--name". CLI11 also
// takes "/name" and "/name:value" for options on Windows by default, which would read an
// absolute path such as "/contest/input.txt" (the current drive's root on Windows, and how wine
// and the Unix-like shells on Windows write every path) as an unknown option.
inline void ToolCommandLine(CLI::App& app, const std::string& name) {
  app.name(name);
  app.allow_windows_style_options(false);
  app.set_version_flag("--version", VersionLine(name));
}
