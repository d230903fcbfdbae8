// Process entry of kalrun.
#include <cstdlib>
#include <cstring>
#include <iostream>

#if defined(__linux__)
#include <unistd.h>
#endif

#include "modelling/env/exceptions.h"
#include "modelling/env/threads.h"
#include "runner/run_main.h"

namespace {

// Large models touch hundreds of megabytes of small objects; backing the heap
// with transparent huge pages saves most of the page faults and TLB misses.
// The C library reads that choice only at start-up, so the process starts
// itself again once with it, unless the user already tuned the allocator or
// the program runs under a tool that must keep hold of it.
void restartWithHugePages(char** argv) {
#if defined(__linux__) && !defined(__SANITIZE_ADDRESS__)
  if (std::getenv("GLIBC_TUNABLES") || std::getenv("KALRUN_PLAIN_HEAP")) return;
  if (const char* preload = std::getenv("LD_PRELOAD"))
    if (std::strstr(preload, "vgpreload") || std::strstr(preload, "asan") || std::strstr(preload, "tsan")) return;
  // Memory freed on the way is kept for the next objects rather than handed
  // back and faulted in again; growing tables up to a few megabytes come from
  // that heap too instead of fresh mappings that are cleared on every move.
  if (setenv("GLIBC_TUNABLES",
             "glibc.malloc.hugetlb=1:glibc.malloc.trim_threshold=4294967296:glibc.malloc.mmap_threshold=4194304",
             1) != 0)
    return;
  execv("/proc/self/exe", argv);
  unsetenv("GLIBC_TUNABLES");  // no restart: carry on with the plain heap
#else
  (void)argv;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  restartWithHugePages(argv);
  int status = 0;
  bool ran = false;
  try {
    QorInitMT();
    status = QorKalRunMainZtrLpGen(argc, const_cast<const char**>(argv));
    ran = true;
    QorEndMT();
  } catch (const QorException& e) {
    e.print(std::cout);
    std::cout << std::endl;
    // A run that failed before giving its status must not look like a success.
    return ran ? status : 10;
  } catch (...) {
    return ran ? status : 10;
  }
  return status;
}
