#include "judge/cms_checker.h"
#include "platform/process.h"

int main(int argc, char** argv) {
  Utf8Arguments(argc, argv);
  return CmsCheckerMain(argc, argv);
}
