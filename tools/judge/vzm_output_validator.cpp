#include <cstdio>
#include <cstring>

#include "judge/output_validator.h"
#include "platform/files.h"
#include "platform/process.h"
#include "steps/steps.h"
#include "version/version.h"

int main(int argc, char** argv) {
  Utf8Arguments(argc, argv);
  if (!ChooseSteps("vzm-output-validator"))
    return 2;  // VZM_STEPS names a step set this processor lacks
  BinaryStandardStreams();
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::fputs(VersionLine("vzm-output-validator").c_str(), stdout);
    return 0;
  }
  return OutputValidatorMain(argc, argv);
}
