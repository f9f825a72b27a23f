// Helpers shared by the unit tests: scratch files and the outcome of a call that may Fail.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <unistd.h>

#include "run/fail.h"

// A file with the given bytes, removed when the object goes.
struct ScratchFile {
  explicit ScratchFile(std::string_view bytes) {
    char pattern[] = "/tmp/vzm-unit-XXXXXX";
    int fd = mkstemp(pattern);
    path = pattern;
    size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
      if (n <= 0) std::abort();
      done += static_cast<size_t>(n);
    }
    close(fd);
  }
  ~ScratchFile() { std::remove(path.c_str()); }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  std::string path;
};

// "" when `call` returns normally, else "{code}: {message}" of the EAssertion it raised.
inline std::string FailureOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const EAssertion& failure) {
    return std::to_string(failure.code) + ": " + failure.message;
  }
  return "";
}
