// <sys/mman.h> as a POSIX system without Linux's transparent huge pages has it (macOS, the
// BSDs): no MADV_HUGEPAGE. Included before the platform layer's POSIX sources, which must
// compile all the same (tests/CMakeLists.txt).
#include <sys/mman.h>
#undef MADV_HUGEPAGE
