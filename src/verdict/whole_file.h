// Writing an output file of a tool whole: a page, an image, a table, a feedback message.
//
// WriteWholeFile creates (or truncates) `path`, writes `bytes` and closes it. The result says
// whether the file could be created and, if anything failed, the errno of the first failure, so
// that each tool words the error its own way.
#pragma once

#include <string>
#include <string_view>

struct FileWrite {
  bool created = false;  // the file was opened for writing
  int error = 0;         // 0: written and closed; else the errno of what failed
};

FileWrite WriteWholeFile(const std::string& path, std::string_view bytes);
