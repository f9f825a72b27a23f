#include "run/run_eval.h"

int main(int argc, char** argv) {
  return Main(argc, argv);
}
