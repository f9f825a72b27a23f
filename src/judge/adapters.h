// The judge adapters' programs: the evaluator as the judge systems call their validators and
// checkers. Each takes its command line and returns its exit code; each evaluates in process
// through judge/judging.h and writes nothing but what its protocol reads back.
//
// vzm-output-validator input_file answer_file feedback_dir [--score-multiplier] < submission
//   Problem package format (DOMjudge, Kattis, BAPCtools). feedback_dir may end with a slash or
//   not. Exit 42: accepted; judgemessage.txt and teammessage.txt get the success text, and
//   score.txt (score_multiplier.txt with --score-multiplier) the score. Exit 43: the submission
//   fails a check; both messages get the failure line, no score is written. Exit 1: a judge
//   error (the input or answer file fails a check, the evaluator fails, an unknown flag):
//   judgemessage.txt gets the reason, its first line naming the file at fault; a usage error or
//   a feedback file that cannot be written is told in one line on standard error. Empty
//   arguments (a judge splitting empty flags) are skipped.
//
// vzm-input-validator [flags] < input_file
//   Exit 42: the input file passes every check of the evaluator's input reader. Exit 43: it
//   does not; the failure line on standard output. Exit 1: the evaluator itself failed (the
//   unexpected text on standard output), or an unknown flag (one line on standard error).
//
// vzm-cms-checker input correct_output contestant_output
//   CMS, output-only task with a comparator. Exit 0 with the outcome (a float in [0, 1]) as the
//   first line on standard output and the contestant's message, one line of printable ASCII, on
//   standard error: the success text as one line, or the failure line with outcome 0.0. A
//   contestant file that cannot be opened reads as an empty one (as the evaluator reads it),
//   with an ADMIN_MESSAGE line after the message. Exit 1: a jury fault or the evaluator's own
//   failure, the reason on standard error; exit 2: a usage error.
//
// Every program prints its usage on standard output for --help and exits 0.
#pragma once

int OutputValidatorMain(int argc, char** argv);
int InputValidatorMain(int argc, char** argv);
int CmsCheckerMain(int argc, char** argv);
