// The report file and its three forms.
//
//   success     "OK\n{K}\n" then "{testNumber} {boxCount}\n" per entry, in submission order
//   failure     "Napaka [Vzm38Terasovje:{code}]: {message}\n-1\n", the message cut at its first NUL
//   unexpected  kUnexpectedText "\n-1\n"
//
// The report is created before anything is read. It is refused when it names the same file as
// the input or the submission (nothing is truncated then), and a report that cannot be created,
// written or closed is an error of the run, told on standard error, never a silent success.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "fail/fail.h"

struct ResultEntry {
  int32_t testNumber = 0;
  int32_t boxCount = 0;
};

struct ReportFile {
  std::FILE* file = nullptr;
  std::string path;
  std::string error;  // why opening, writing or closing failed; empty while all is well
};

// Creates or truncates the report at `reportPath`, unless it is the same file (by identity,
// however its path is spelled) as one of `readPaths`. False, with `error` set, when it is
// refused or cannot be made.
bool CreateReport(ReportFile& report, const char* reportPath,
                  const std::vector<const char*>& readPaths);

// The three forms, handed to `put` piece by piece (a huge message is not copied).
using ReportSink = std::function<void(std::string_view)>;
void SuccessForm(const std::vector<ResultEntry>& results, const ReportSink& put);
void FailureForm(const EAssertion& failure, const ReportSink& put);
void UnexpectedForm(const ReportSink& put);

// Appends bytes to the open report; errors are collected for CloseReport.
void PutReport(ReportFile& report, std::string_view bytes);

// Flushes and closes the report. False, with `error` set, when any write or the close failed.
bool CloseReport(ReportFile& report);
