// Check failures: the one way any check of the evaluator ends the run.
//
// Every check builds its Slovene message and calls Fail with it and the check's fixed code.
// Fail throws an EAssertion (no base class, thrown and caught by value); nothing catches it
// before RunEval's top-level handler, which turns it into the report's failure form.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "fail/failure_site.h"

// The unit name shown in every failure line of the report.
inline constexpr std::string_view kUnitName = "Vzm38Terasovje";

// Message of every internal consistency check, and first line of the unexpected report form.
inline constexpr std::string_view kUnexpectedText =
    "Nepricakovana napaka.  Predlagamo, da obvestis organizatorje tekmovanja.";

class EAssertion {
 public:
  EAssertion(std::string message_, std::string unit_, int32_t code_, FailureSite site_ = {})
      : message(std::move(message_)), unit(std::move(unit_)), code(code_), site(std::move(site_)) {}

  std::string message;  // complete Slovene text of the failure
  std::string unit;     // source file of the failed check; for diagnosis, never reported
  int32_t code;         // the check site's fixed code
  FailureSite site;     // where the check failed, for tools that draw it; never reported
};

// Throws EAssertion(message, <calling source file>, code, site). Never returns.
[[noreturn]] void Fail(std::string message, int32_t code, const char* unit = __builtin_FILE());
[[noreturn]] void Fail(std::string message, int32_t code, FailureSite site,
                       const char* unit = __builtin_FILE());

// Decimal rendering as "%d" writes it: "-" for negatives, no "+", no leading zeros.
// Takes 64 bits so that line numbers and counts past 2^31 still print their true value;
// every 32-bit value renders exactly as "%d" renders it.
std::string IntToStr(int64_t value);
