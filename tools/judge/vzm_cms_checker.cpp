#include "judge/cms_checker.h"

int main(int argc, char** argv) {
  return CmsCheckerMain(argc, argv);
}
