// Entry points whose features this version of the library does not offer:
// each reports "not available" with a text naming the function.
#include "vrx_internal.h"

using namespace vrx;

namespace {
Env* envOf(vrxenv* env) { return env && E(env)->head.magic == VRX_ENV_MAGIC ? E(env) : nullptr; }
}  // namespace

extern "C" {

int VRXLmdleave(vrxenv* env, vrxlp* lp, const int* indices, int cnt, double* downratio, double* upratio) {
  return notAvailable(envOf(env), "VRXLmdleave");
}

int VRXLreadcopystartinfo(vrxenv* env, vrxlp* lp, const char* file) {
  return notAvailable(envOf(env), "VRXLreadcopystartinfo");
}

int VRXLgetijdiv(vrxenv* env, vrxlp* lp, int* idiv, int* jdiv) {
  return notAvailable(envOf(env), "VRXLgetijdiv");
}

int VRXLgetprestat(vrxenv* env, vrxlp* lp, int* prestat, int* pcstat, int* prstat, int* ocstat, int* orstat) {
  return notAvailable(envOf(env), "VRXLgetprestat");
}

int VRXLgetweight(vrxenv* env, vrxlp* lp, int rcnt, const vrxlong* rmatbeg, const int* rmatind, const double* rmatval, double* weight, int dpriind) {
  return notAvailable(envOf(env), "VRXLgetweight");
}

int VRXLgetcallbacksosinfo(vrxenv* env, void* cbdata, int wherefrom, int sosindex, int member, int which, void* result) {
  return notAvailable(envOf(env), "VRXLgetcallbacksosinfo");
}

int VRXLmodelasstcallbacksetfunc(vrxenv* env, vrxlp* lp, vrxmodelasstcallbackfn fn, void* handle) {
  return notAvailable(envOf(env), "VRXLmodelasstcallbacksetfunc");
}

int VRXLclpwrite(vrxenv* env, vrxlp* lp, const char* file) {
  return notAvailable(envOf(env), "VRXLclpwrite");
}

int VRXLtuneparam(vrxenv* env, vrxlp* lp, int intcnt, const int* intnum, const int* intval, int dblcnt, const int* dblnum, const double* dblval, int strcnt, const int* strnum, char** strval, int* tunestat) {
  return notAvailable(envOf(env), "VRXLtuneparam");
}

int VRXLtuneparamprobset(vrxenv* env, int filecnt, char** filename, char** filetype, int intcnt, const int* intnum, const int* intval, int dblcnt, const int* dblnum, const double* dblval, int strcnt, const int* strnum, char** strval, int* tunestat) {
  return notAvailable(envOf(env), "VRXLtuneparamprobset");
}

}  // extern "C"
