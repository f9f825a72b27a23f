#include "judge/input_validator.h"

int main(int argc, char** argv) {
  return InputValidatorMain(argc, argv);
}
