// vzm-input-validator: the evaluator's input reader as the input validator of the problem
// package format (DOMjudge, Kattis, BAPCtools).
//
//   vzm-input-validator [--help] < input_file
//
// Reads standard input with LoadTask, every check of the input file. Empty arguments are
// skipped. Returns the exit code:
//   42  the input file passes every check
//   43  it does not: the failure line (printable, cut) on standard output
//   1   the evaluator itself failed (the unexpected text on standard output), or an argument
//       it does not know (one line on standard error)
//   0   --help: the usage on standard output
#pragma once

int InputValidatorMain(int argc, char** argv);
