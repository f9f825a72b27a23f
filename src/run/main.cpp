#include "platform/process.h"
#include "run/run_eval.h"
#include "steps/steps.h"

int main(int argc, char** argv) {
  Utf8Arguments(argc, argv);
  if (!ChooseSteps("Vzm38Terasovje")) return 2;  // VZM_STEPS names a step set this processor lacks
  return Main(argc, argv);
}
