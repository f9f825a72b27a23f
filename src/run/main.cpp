#include "platform/process.h"
#include "run/run_eval.h"

int main(int argc, char** argv) {
  Utf8Arguments(argc, argv);
  return Main(argc, argv);
}
