#include "judge/input_validator.h"
#include "platform/process.h"

int main(int argc, char** argv) {
  Utf8Arguments(argc, argv);
  return InputValidatorMain(argc, argv);
}
