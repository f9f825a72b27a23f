// Helpers shared by the unit tests: scratch files and the outcome of a call that may Fail.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

#include "fail/fail.h"
#include "run/run_eval.h"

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

// Runs the whole evaluation on the given file contents; returns the report's bytes. The exit
// code must be 0, as for every evaluation.
inline std::string ReportOf(const std::string& input, const std::string& submission) {
  ScratchFile in(input), sub(submission), report("");
  std::string args[] = {"Vzm38Terasovje", "eval", in.path, sub.path, report.path};
  char* argv[] = {args[0].data(), args[1].data(), args[2].data(), args[3].data(), args[4].data()};
  if (RunEval(5, argv) != 0) return "exit code not 0";
  std::ifstream file(report.path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}
