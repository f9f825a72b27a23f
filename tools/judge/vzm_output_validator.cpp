#include "judge/output_validator.h"

int main(int argc, char** argv) {
  return OutputValidatorMain(argc, argv);
}
