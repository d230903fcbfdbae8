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

int VRXErunseeds(vrxenv* env, vrxlp* lp, int cnt) {
  return notAvailable(envOf(env), "VRXErunseeds");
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

int VRXLnewlongannotation(vrxenv* env, vrxlp* lp, const char* name, vrxlong defval) {
  return notAvailable(envOf(env), "VRXLnewlongannotation");
}

int VRXLnewdblannotation(vrxenv* env, vrxlp* lp, const char* name, double defval) {
  return notAvailable(envOf(env), "VRXLnewdblannotation");
}

int VRXLdellongannotation(vrxenv* env, vrxlp* lp, int begin, int end) {
  return notAvailable(envOf(env), "VRXLdellongannotation");
}

int VRXLdeldblannotation(vrxenv* env, vrxlp* lp, int begin, int end) {
  return notAvailable(envOf(env), "VRXLdeldblannotation");
}

int VRXLgetnumlongannotations(vrxenv* env, vrxlp* lp) {
  return 0;
}

int VRXLgetnumdblannotations(vrxenv* env, vrxlp* lp) {
  return 0;
}

int VRXLgetlongannotationindex(vrxenv* env, vrxlp* lp, const char* name, int* index) {
  return notAvailable(envOf(env), "VRXLgetlongannotationindex");
}

int VRXLgetdblannotationindex(vrxenv* env, vrxlp* lp, const char* name, int* index) {
  return notAvailable(envOf(env), "VRXLgetdblannotationindex");
}

int VRXLgetlongannotationname(vrxenv* env, vrxlp* lp, int which, char* buf, int room, int* surplus) {
  return notAvailable(envOf(env), "VRXLgetlongannotationname");
}

int VRXLgetdblannotationname(vrxenv* env, vrxlp* lp, int which, char* buf, int room, int* surplus) {
  return notAvailable(envOf(env), "VRXLgetdblannotationname");
}

int VRXLgetlongannotationdefval(vrxenv* env, vrxlp* lp, int which, vrxlong* defval) {
  return notAvailable(envOf(env), "VRXLgetlongannotationdefval");
}

int VRXLgetdblannotationdefval(vrxenv* env, vrxlp* lp, int which, double* defval) {
  return notAvailable(envOf(env), "VRXLgetdblannotationdefval");
}

int VRXLgetlongannotations(vrxenv* env, vrxlp* lp, int which, int objtype, vrxlong* values, int begin, int end) {
  return notAvailable(envOf(env), "VRXLgetlongannotations");
}

int VRXLgetdblannotations(vrxenv* env, vrxlp* lp, int which, int objtype, double* values, int begin, int end) {
  return notAvailable(envOf(env), "VRXLgetdblannotations");
}

int VRXLsetlongannotations(vrxenv* env, vrxlp* lp, int which, int objtype, int cnt, const int* indices, const vrxlong* values) {
  return notAvailable(envOf(env), "VRXLsetlongannotations");
}

int VRXLsetdblannotations(vrxenv* env, vrxlp* lp, int which, int objtype, int cnt, const int* indices, const double* values) {
  return notAvailable(envOf(env), "VRXLsetdblannotations");
}

int VRXLreadcopyannotations(vrxenv* env, vrxlp* lp, const char* file) {
  return notAvailable(envOf(env), "VRXLreadcopyannotations");
}

int VRXLwriteannotations(vrxenv* env, vrxlp* lp, const char* file) {
  return notAvailable(envOf(env), "VRXLwriteannotations");
}

int VRXLwritebendersannotation(vrxenv* env, vrxlp* lp, const char* file) {
  return notAvailable(envOf(env), "VRXLwritebendersannotation");
}

}  // extern "C"
