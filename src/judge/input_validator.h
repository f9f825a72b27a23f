// vzm-input-validator: the evaluator's input reader as the input validator of the problem
// package format (DOMjudge, Kattis, BAPCtools).
//
//   vzm-input-validator [--lenient] < input_file
//
// Reads standard input with LoadTask, every check of the input file, then (unless --lenient)
// checks its canonical form (judge/canonical_input.h); a pipe is copied to a temporary file for
// the second reading. Arguments it does not know (a judge system's own) are ignored. Returns the
// exit code:
//   42  the input file passes every check
//   43  it does not: the failure line (printable, cut) on standard output, or "not canonical:
//       line L, column C: expected ..., found ... (--lenient accepts it)"
//   1   the evaluator itself failed (the unexpected text on standard output), or standard input
//       cannot be read (one line on standard error)
//   0   --help: the usage on standard output
#pragma once

int InputValidatorMain(int argc, char** argv);
