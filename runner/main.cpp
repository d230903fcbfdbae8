// Process entry of kalrun.
#include <cstdlib>
#include <iostream>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "modelling/env/exceptions.h"
#include "modelling/env/threads.h"
#include "runner/run_main.h"

namespace {

// Memory freed while a model is generated is kept for the next objects rather
// than handed back and faulted in again, and growing tables up to a few
// megabytes come from the heap instead of fresh mappings that are cleared on
// every move. Set in-process: the environment variable of the C library would
// need a second start of the program and would leak into every child process.
void tuneHeap() {
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
  if (std::getenv("GLIBC_TUNABLES")) return;  // the user tuned the allocator
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  mallopt(M_MMAP_THRESHOLD, 4 << 20);
#endif
}

}  // namespace

int main(int argc, char** argv) {
  tuneHeap();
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
