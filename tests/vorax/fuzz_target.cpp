// Entry point for a coverage-guided fuzzer of the library's LP file reader
// (built as fuzz_lp when KAL_FUZZ is on). The reader takes a file name, so
// each input goes through a scratch file of this process. The unit tests call
// it on the seed corpus.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "vorax.h"

namespace {
// One library environment for the whole run: opening one per input would
// measure the library's start-up, not the reader.
vrxenv* environment() {
  static vrxenv* env = [] {
    int status = 0;
    return VRXLopenVORAX(&status);
  }();
  return env;
}

const std::string& scratchFile() {
  static const std::string path = "/tmp/kal-fuzz-" + std::to_string(::getpid()) + ".lp";
  return path;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vrxenv* env = environment();
  if (!env) return 0;
  const std::string& path = scratchFile();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  int status = 0;
  vrxlp* lp = VRXLcreateprob(env, &status, "fuzz");
  if (lp) {
    VRXLreadcopyprob(env, lp, path.c_str(), "LP");
    VRXLfreeprob(env, &lp);
  }
  std::remove(path.c_str());
  return 0;
}
