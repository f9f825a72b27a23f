#include "judge/adapters.h"

int main(int argc, char** argv) {
  return CmsCheckerMain(argc, argv);
}
