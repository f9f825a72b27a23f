#include "judge/adapters.h"

int main(int argc, char** argv) {
  return InputValidatorMain(argc, argv);
}
