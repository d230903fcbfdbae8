// links: vorax2212
// Reads an LP file into our Vorax library and solves it; prints the optimum.
// The baseline of the script bridge benchmark (bench/bridge/run.sh).
#include <cstdio>

#include "vorax.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s file.lp\n", argv[0]);
    return 2;
  }
  int status = 0;
  vrxenv* env = VRXLopenVORAX(&status);
  vrxlp* lp = VRXLcreateprob(env, &status, "lp");
  if (VRXLreadcopyprob(env, lp, argv[1], nullptr) != 0 || VRXLlpopt(env, lp) != 0) {
    std::fprintf(stderr, "could not solve %s\n", argv[1]);
    return 1;
  }
  double obj = 0;
  VRXLgetobjval(env, lp, &obj);
  std::printf("objective %.10g\n", obj);
  VRXLfreeprob(env, &lp);
  VRXLcloseVORAX(&env);
  return 0;
}
