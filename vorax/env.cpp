// Environment, error texts, message channels, parameters and parameter sets.
#include "vrx_internal.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

namespace vrx {

namespace {

constexpr double kLongMax = 9223372036800000000.0;
constexpr double kIntMax = 2147483647.0;

// id, name, type, default, minimum, maximum, string default
const ParamDef kParams[] = {
    {1001, "VRX_PARAM_ADVIND", PT_INT, 1, 0, 2, nullptr},
    {1002, "VRX_PARAM_AGGIND", PT_INT, -1, -1, kIntMax, nullptr},
    {1006, "VRX_PARAM_CLOCKTYPE", PT_INT, 2, 0, 2, nullptr},
    {1014, "VRX_PARAM_EPOPT", PT_DBL, 1e-6, 1e-9, 1e-1, nullptr},
    {1016, "VRX_PARAM_EPRHS", PT_DBL, 1e-6, 1e-9, 1e-1, nullptr},
    {1019, "VRX_PARAM_SIMDISPLAY", PT_INT, 1, 0, 2, nullptr},
    {1020, "VRX_PARAM_ITLIM", PT_LONG, kLongMax, 0, kLongMax, nullptr},
    {1024, "VRX_PARAM_PERIND", PT_INT, 0, 0, 1, nullptr},
    {1027, "VRX_PARAM_PREDUAL", PT_INT, 0, 0, 1, nullptr},
    {1030, "VRX_PARAM_PREIND", PT_INT, 1, 0, 1, nullptr},
    {1035, "VRX_PARAM_SCRIND", PT_INT, 0, 0, 1, nullptr},
    {1039, "VRX_PARAM_TIMELIMIT", PT_DBL, 1e75, 0, 1e75, nullptr},
    {1056, "VRX_PARAM_DATACHECK", PT_INT, 1, 0, 2, nullptr},
    {1057, "VRX_PARAM_MIP_STRATEGY_SEARCH", PT_INT, 0, 0, 2, nullptr},
    {1062, "VRX_PARAM_LPMETHOD", PT_INT, 0, 0, 6, nullptr},
    {1063, "VRX_PARAM_QPMETHOD", PT_INT, 0, 0, 6, nullptr},
    {1065, "VRX_PARAM_RESOLVEAMBIGUOUS", PT_INT, 1, 0, 1, nullptr},
    {1067, "VRX_PARAM_THREADS", PT_INT, 0, 0, 1024, nullptr},
    {1077, "VRX_PARAM_SIFTALG", PT_INT, 0, 0, 4, nullptr},
    {1081, "VRX_PARAM_NUMERICALEMPHASIS", PT_INT, 0, 0, 1, nullptr},
    {1082, "VRX_PARAM_MEMORYEMPHASIS", PT_INT, 0, 0, 1, nullptr},
    {1083, "VRX_PARAM_PERTURBATIONIND", PT_INT, 0, 0, 1, nullptr},
    {1113, "VRX_PARAM_TUNE_DISPLAY", PT_INT, 1, 0, 3, nullptr},
    {1124, "VRX_PARAM_RANDOMSEED", PT_INT, 201903125, 0, kIntMax, nullptr},
    {1127, "VRX_PARAM_DETTIMELIMIT", PT_DBL, 1e75, 0, 1e75, nullptr},
    {1131, "VRX_PARAM_SOLUTIONTARGET", PT_INT, 0, 0, 3, nullptr},
    {1132, "VRX_PARAM_WARNINGLIMITIND", PT_INT, 0, 0, 1, nullptr},
    {1158, "VRX_PARAM_PARAMDISPLAY", PT_INT, 1, 0, 1, nullptr},
    {1162, "VRX_PARAM_CACHEMODE", PT_INT, 0, 0, 1, nullptr},
    {1163, "VRX_PARAM_RECORDIND", PT_INT, 0, 0, 1, nullptr},
    {1167, "VRX_PARAM_MIP_STRATEGY_HEURISTICCALLBACKS", PT_INT, 1, 0, 1, nullptr},
    {2008, "VRX_PARAM_MIP_TOLERANCES_ABSMIPGAP", PT_DBL, 1e-6, 0, 1e75, nullptr},
    {2009, "VRX_PARAM_MIP_TOLERANCES_MIPGAP", PT_DBL, 1e-4, 0, 1, nullptr},
    {2010, "VRX_PARAM_MIP_TOLERANCES_INTEGRALITY", PT_DBL, 1e-5, 0, 0.5, nullptr},
    {2012, "VRX_PARAM_MIP_DISPLAY", PT_INT, 2, 0, 5, nullptr},
    {2015, "VRX_PARAM_MIP_LIMITS_SOLUTIONS", PT_LONG, kLongMax, 1, kLongMax, nullptr},
    {2017, "VRX_PARAM_MIP_LIMITS_NODES", PT_LONG, kLongMax, 0, kLongMax, nullptr},
    {2018, "VRX_PARAM_MIP_STRATEGY_NODESELECT", PT_INT, 1, 0, 3, nullptr},
    {2020, "VRX_PARAM_MIP_STRATEGY_ORDER", PT_INT, 1, 0, 1, nullptr},
    {2025, "VRX_PARAM_MIP_STRATEGY_STARTALGORITHM", PT_INT, 0, 0, 6, nullptr},
    {2026, "VRX_PARAM_MIP_STRATEGY_SUBALGORITHM", PT_INT, 0, 0, 5, nullptr},
    {2031, "VRX_PARAM_MIP_STRATEGY_HEURISTICFREQ", PT_LONG, 0, -1, kLongMax, nullptr},
    {2055, "VRX_PARAM_MIP_STRATEGY_CALLBACKREDUCEDLP", PT_INT, 1, 0, 1, nullptr},
    {2056, "VRX_PARAM_MIP_LIMITS_CUTPASSES", PT_LONG, 0, -1, kLongMax, nullptr},
    {2059, "VRX_PARAM_MIP_LIMITS_REPEATPRESOLVE", PT_LONG, 0, 0, kLongMax, nullptr},
    {2063, "VRX_PARAM_MIP_STRATEGY_PROBE", PT_INT, 1, 0, 1, nullptr},
    {2070, "VRX_PARAM_MIP_STRATEGY_GOALSEARCH", PT_INT, 0, 0, 1, nullptr},
    {2103, "VRX_PARAM_MIP_POOL_CAPACITY", PT_INT, 2100000000, 0, kIntMax, nullptr},
    {2104, "VRX_PARAM_MIP_POOL_REPLACE", PT_INT, 0, 0, 2, nullptr},
    {2105, "VRX_PARAM_MIP_POOL_ABSGAP", PT_DBL, 1e75, 0, 1e75, nullptr},
    {2106, "VRX_PARAM_MIP_POOL_RELGAP", PT_DBL, 1e75, 0, 1e75, nullptr},
    {2107, "VRX_PARAM_MIP_POOL_INTENSITY", PT_INT, 0, 0, 4, nullptr},
    {2108, "VRX_PARAM_MIP_LIMITS_POPULATE", PT_INT, 20, 1, kIntMax, nullptr},
    {3018, "VRX_PARAM_MIP_STRATEGY_LINEARIZATION", PT_INT, 0, -1, 2, nullptr},
    {4001, "VRX_PARAM_WORKMEM", PT_INT, 2048, 0, kIntMax, nullptr},
    {4010, "VRX_PARAM_CPUMASKIND", PT_INT, 0, 0, 1, nullptr},
    {5001, "VRX_PARAM_WORKDIR", PT_STR, 0, 0, 0, "."},
};
constexpr std::size_t kNumParams = sizeof(kParams) / sizeof(kParams[0]);

std::string vformat(const char* fmt, va_list ap) {
  char buf[1024];
  vsnprintf(buf, sizeof buf, fmt, ap);
  return buf;
}

thread_local int lastStatus = 0;
thread_local std::string lastDetail;

bool checkEnv(vrxenv* env) { return env && E(env)->head.magic == VRX_ENV_MAGIC; }

}  // namespace

const ParamDef* paramTable(std::size_t* n) {
  *n = kNumParams;
  return kParams;
}

const ParamDef* findParam(int id) {
  const ParamDef* b = kParams;
  const ParamDef* e = kParams + kNumParams;
  const ParamDef* it = std::lower_bound(b, e, id, [](const ParamDef& d, int v) { return d.id < v; });
  return (it != e && it->id == id) ? it : nullptr;
}

void Channel::send(const char* text) const {
  if (!connected) return;
  for (const Dest& d : dests) d.fn(d.handle, text);
}

Env::Env() {
  head.magic = VRX_ENV_MAGIC;
  head.flags = 0;
  head.reserved[0] = head.reserved[1] = 0;
  head.inner = this;
  params.resize(kNumParams);
  for (std::size_t k = 0; k < kNumParams; ++k) {
    params[k].i = kParams[k].type == PT_DBL ? 0 : (int64_t)kParams[k].def;  // 1e75 has no int64
    params[k].d = kParams[k].def;
    if (kParams[k].sdef) params[k].s = kParams[k].sdef;
  }
  start = std::chrono::steady_clock::now();
}

ParamValue& Env::value(const ParamDef* d) { return params[d - kParams]; }
int64_t Env::intParam(int id) { return value(findParam(id)).i; }
double Env::dblParam(int id) { return value(findParam(id)).d; }

#define VRX_CHANNEL_PRINT(ch)          \
  va_list ap;                          \
  va_start(ap, fmt);                   \
  std::string s = vformat(fmt, ap);    \
  va_end(ap);                          \
  s += '\n';                           \
  ch.send(s.c_str());

void Env::logf(const char* fmt, ...) { VRX_CHANNEL_PRINT(log) }
void Env::warnf(const char* fmt, ...) { VRX_CHANNEL_PRINT(warning) }
void Env::errorf(const char* fmt, ...) { VRX_CHANNEL_PRINT(error) }

int fail(Env* env, int status, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::string s = vformat(fmt, ap);
  va_end(ap);
  lastStatus = status;
  lastDetail = "Vorax Error " + std::to_string(status) + ": " + s;
  if (lastDetail.size() > 510) lastDetail.resize(510);
  if (env) env->error.send((lastDetail + "\n").c_str());
  return status;
}

int notAvailable(Env* env, const char* what) {
  return fail(env, VRXERR_NOT_AVAILABLE, "%s is not available in this version of the library.", what);
}

const char* errorText(int status) {
  switch (status) {
    case 0: return "No error.";
    case VRXERR_NO_MEMORY: return "Out of memory.";
    case VRXERR_NO_ENVIRONMENT: return "No environment exists.";
    case VRXERR_BAD_ARGUMENT: return "Invalid argument.";
    case VRXERR_NULL_POINTER: return "Null pointer for a required argument.";
    case VRXERR_CALLBACK: return "Callback failed or asked to stop.";
    case VRXERR_NO_PROBLEM: return "No problem exists.";
    case VRXERR_BAD_PARAM_NUM: return "Unknown parameter number.";
    case VRXERR_PARAM_TOO_SMALL: return "Parameter value too small.";
    case VRXERR_PARAM_TOO_BIG: return "Parameter value too big.";
    case VRXERR_NOT_FOR_MIP: return "Not available for mixed-integer problems.";
    case VRXERR_NOT_FOR_QP: return "Not available for quadratic programs.";
    case VRXERR_NOT_MIP: return "Not available for problems without integer variables.";
    case VRXERR_NOT_FOR_QCP: return "Not available for quadratically constrained problems.";
    case VRXERR_INDEX_RANGE: return "Index is outside range.";
    case VRXERR_COL_INDEX_RANGE: return "Column index is outside range.";
    case VRXERR_ROW_INDEX_RANGE: return "Row index is outside range.";
    case VRXERR_NEGATIVE_SURPLUS: return "Insufficient array length.";
    case VRXERR_NO_SENSE: return "No objective sense.";
    case VRXERR_NO_SOLN: return "No solution exists.";
    case VRXERR_NO_NAMES: return "No names exist.";
    case VRXERR_DUP_ENTRY: return "Duplicate entry.";
    case VRXERR_NAN: return "Entry is not a number.";
    case VRXERR_BAD_TYPE: return "Parameter has another type.";
    case VRXERR_BAD_BOUND_TYPE: return "Invalid bound type.";
    case VRXERR_BAD_SENSE: return "Invalid row sense.";
    case VRXERR_BAD_CTYPE: return "Invalid column type.";
    case VRXERR_BAD_PROBTYPE: return "Invalid problem type.";
    case VRXERR_NO_BASIS: return "No basis exists.";
    case VRXERR_NO_NORMS: return "No norms available.";
    case VRXERR_NOT_UNBOUNDED: return "The problem is not unbounded.";
    case VRXERR_NOT_SUPPORTED: return "Problem type not supported by this library.";
    case VRXERR_NOT_AVAILABLE: return "Function not available in this version of the library.";
    case VRXERR_NO_CONFLICT: return "No conflict is available.";
    case VRXERR_NAME_NOT_FOUND: return "Name not found.";
    case VRXERR_FILE_OPEN: return "Could not open file.";
    case VRXERR_FILE_WRITE: return "Could not write file.";
    case VRXERR_FILE_FORMAT: return "Unknown file format.";
    case VRXERR_LP_SYNTAX: return "Syntax error in LP file.";
    case VRXERR_MPS_SYNTAX: return "Syntax error in MPS file.";
    case VRXERR_PARAM_FILE: return "Syntax error in parameter file.";
    case VRXERR_NOT_CONVEX: return "Quadratic objective is not convex.";
    case VRXERR_Q_NOT_INDEFINITE: return "Quadratic objective is not indefinite.";
    case VRXERR_PRESOLVE_INFEASIBLE: return "Presolve found the problem infeasible.";
    case VRXERR_SOLVER: return "The underlying solver failed.";
    default: return nullptr;
  }
}

const char* statusText(int st) {
  switch (st) {
    case 1: return "optimal";
    case 2: return "unbounded";
    case 3: return "infeasible";
    case 4: return "infeasible or unbounded";
    case 5: return "optimal with unscaled infeasibilities";
    case 6: return "best numerical solution";
    case 10: return "iteration limit exceeded";
    case 11: return "time limit exceeded";
    case 12: return "objective limit exceeded";
    case 13: return "aborted by user";
    case 23: return "feasible";
    case 25: return "deterministic time limit exceeded";
    case 101: return "integer optimal solution";
    case 102: return "integer optimal, tolerance";
    case 103: return "integer infeasible";
    case 104: return "solution limit exceeded";
    case 105: return "node limit exceeded, integer solution exists";
    case 106: return "node limit exceeded, no integer solution";
    case 107: return "time limit exceeded, integer solution exists";
    case 108: return "time limit exceeded, no integer solution";
    case 109: return "error, integer solution exists";
    case 110: return "error, no integer solution";
    case 113: return "aborted, integer solution exists";
    case 114: return "aborted, no integer solution";
    case 115: return "integer optimal with unscaled infeasibilities";
    case 118: return "integer unbounded";
    case 119: return "integer infeasible or unbounded";
    case 127: return "integer feasible";
    case 128: return "populate solution limit exceeded";
    case 129: return "optimal with all solutions populated";
    case 130: return "optimal with all solutions populated within tolerance";
    case 131: return "deterministic time limit exceeded, integer solution exists";
    case 132: return "deterministic time limit exceeded, no integer solution";
    default: return nullptr;
  }
}

}  // namespace vrx

using namespace vrx;

extern "C" {

vrxenv* VRXLopenVORAX(int* status) {
  Env* e = new (std::nothrow) Env();
  if (status) *status = e ? 0 : VRXERR_NO_MEMORY;
  return reinterpret_cast<vrxenv*>(e);
}
vrxenv* VRXopenVORAX(int* status) { return VRXLopenVORAX(status); }

int VRXLcloseVORAX(vrxenv** env) {
  if (!env || !*env) return 0;
  Env* e = E(*env);
  e->head.magic = 0;
  delete e;
  *env = nullptr;
  return 0;
}
int VRXcloseVORAX(vrxenv** env) { return VRXLcloseVORAX(env); }

const char* VRXLgeterrorstring(vrxenv* env, int status, char* buffer) {
  if (!buffer) return nullptr;
  std::string text;
  if (status == 0 && !env) {
    // asked about success without an environment: the missing environment is the news
    text = "Vorax Error 1002: No environment exists (the library environment could not be opened).";
  } else if (status != 0 && status == lastStatus && !lastDetail.empty()) {
    text = lastDetail;
  } else if (const char* t = errorText(status)) {
    text = "Vorax Error " + std::to_string(status) + ": " + t;
  } else if (const char* s = statusText(status)) {
    text = std::string("Vorax status ") + std::to_string(status) + ": " + s + ".";
  } else {
    text = "Vorax Error " + std::to_string(status) + ": Unknown error code.";
  }
  if (text.size() > 510) text.resize(510);
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return buffer;
}
const char* VRXgeterrorstring(vrxenv* env, int status, char* buffer) {
  return VRXLgeterrorstring(env, status, buffer);
}

const char* VRXgetstatstring(vrxenv* env, int status, char* buffer) {
  if (!buffer) return nullptr;
  const char* s = statusText(status);
  if (!s) {
    buffer[0] = 0;
    return nullptr;
  }
  std::snprintf(buffer, VRX_ERRBUF_SIZE, "%s", s);
  return buffer;
}

int VRXLgetchannels(vrxenv* env, vrxchannel** results, vrxchannel** warning, vrxchannel** error,
                    vrxchannel** log) {
  if (!checkEnv(env)) return VRXERR_NO_ENVIRONMENT;
  Env* e = E(env);
  if (results) *results = reinterpret_cast<vrxchannel*>(&e->results);
  if (warning) *warning = reinterpret_cast<vrxchannel*>(&e->warning);
  if (error) *error = reinterpret_cast<vrxchannel*>(&e->error);
  if (log) *log = reinterpret_cast<vrxchannel*>(&e->log);
  return 0;
}

int VRXLdisconnectchannel(vrxenv* env, vrxchannel* channel) {
  if (!checkEnv(env)) return VRXERR_NO_ENVIRONMENT;
  if (!channel) return VRXERR_NULL_POINTER;
  Channel* c = reinterpret_cast<Channel*>(channel);
  c->dests.clear();
  return 0;
}

int VRXLaddfuncdest(vrxenv* env, vrxchannel* channel, void* handle, vrxmsgfn fn) {
  if (!checkEnv(env)) return VRXERR_NO_ENVIRONMENT;
  if (!channel || !fn) return VRXERR_NULL_POINTER;
  Channel* c = reinterpret_cast<Channel*>(channel);
  for (auto& d : c->dests)
    if (d.handle == handle && d.fn == fn) return VRXERR_DUP_ENTRY;
  c->dests.push_back({handle, fn});
  return 0;
}

int VRXLdelfuncdest(vrxenv* env, vrxchannel* channel, void* handle, vrxmsgfn fn) {
  if (!checkEnv(env)) return VRXERR_NO_ENVIRONMENT;
  if (!channel) return VRXERR_NULL_POINTER;
  Channel* c = reinterpret_cast<Channel*>(channel);
  for (std::size_t k = 0; k < c->dests.size(); ++k)
    if (c->dests[k].handle == handle && c->dests[k].fn == fn) {
      c->dests.erase(c->dests.begin() + k);
      return 0;
    }
  return VRXERR_BAD_ARGUMENT;
}

const char* VRXLversion(vrxenv* env) { return env ? VRX_VERSION_TEXT : nullptr; }

int VRXLversionnumber(vrxenv* env, int* number) {
  if (!checkEnv(env)) return VRXERR_NO_ENVIRONMENT;
  if (!number) return VRXERR_NULL_POINTER;
  *number = VRX_VERSION_NUMBER;
  return 0;
}

int VRXLsetterminate(vrxenv* env, volatile int* flag) {
  if (!checkEnv(env)) return VRXERR_NO_ENVIRONMENT;
  E(env)->terminate = flag;
  return 0;
}
int VRXsetterminate(vrxenv* env, volatile int* flag) { return VRXLsetterminate(env, flag); }

int VRXLgettime(vrxenv* env, double* t) {
  if (!checkEnv(env)) return VRXERR_NO_ENVIRONMENT;
  if (!t) return VRXERR_NULL_POINTER;
  *t = std::chrono::duration<double>(std::chrono::steady_clock::now() - E(env)->start).count();
  return 0;
}

int VRXLgetdettime(vrxenv* env, double* t) {
  if (!checkEnv(env)) return VRXERR_NO_ENVIRONMENT;
  if (!t) return VRXERR_NULL_POINTER;
  *t = E(env)->detTicks;
  return 0;
}

int VRXLgetnumcores(vrxenv* env, int* n) {
  if (!checkEnv(env)) return VRXERR_NO_ENVIRONMENT;
  if (!n) return VRXERR_NULL_POINTER;
  unsigned c = std::thread::hardware_concurrency();
  *n = c ? (int)c : 1;
  return 0;
}

int VRXEgetmaxthreads(vrxenv* env) {
  if (!checkEnv(env)) return 1;
  Env* e = E(env);
  for (int k = 0; k < CB_COUNT; ++k)
    if (e->callbacks[k].fn) return 1;  // callbacks run single-threaded
  int t = (int)e->intParam(VRXPARAM_Threads);
  if (t <= 0) return 1;
  return t;
}

int VRXsetprofcallbackfunc(vrxenv* env, vrxproffn fn, void* handle) {
  if (!checkEnv(env)) return VRXERR_NO_ENVIRONMENT;
  E(env)->callbacks[CB_PROF] = {reinterpret_cast<void*>(fn), handle};
  return 0;
}

// ---- parameters ----

static int lookup(vrxenv* env, int id, const ParamDef** d) {
  if (!checkEnv(env)) return VRXERR_NO_ENVIRONMENT;
  *d = findParam(id);
  if (!*d) return fail(E(env), VRXERR_BAD_PARAM_NUM, "Unknown parameter number %d.", id);
  return 0;
}

int VRXLgetparamtype(vrxenv* env, int id, int* type) {
  if (!type) return VRXERR_NULL_POINTER;
  const ParamDef* d;
  if (int st = lookup(env, id, &d)) {
    *type = VRX_PARAMTYPE_NONE;
    return st;
  }
  *type = d->type;
  return 0;
}
int VRXgetparamtype(vrxenv* env, int id, int* type) { return VRXLgetparamtype(env, id, type); }

int VRXgetparamname(vrxenv* env, int id, char* name) {
  if (!name) return VRXERR_NULL_POINTER;
  if (!checkEnv(env)) return VRXERR_NO_ENVIRONMENT;
  const ParamDef* d = findParam(id);
  if (!d) return VRXERR_BAD_PARAM_NUM;  // walked over every number: no message
  std::strcpy(name, d->name);
  return 0;
}

// Short names modellers know the common parameters by; a parameter's own
// name (the one VRXgetparamname gives) stays the long one.
const struct {
  const char* name;
  int id;
} kParamAliases[] = {
    {"VRX_PARAM_TILIM", 1039},          {"VRX_PARAM_EPGAP", 2009},           {"VRX_PARAM_EPAGAP", 2008},
    {"VRX_PARAM_EPINT", 2010},          {"VRX_PARAM_NODELIM", 2017},         {"VRX_PARAM_INTSOLLIM", 2015},
    {"VRX_PARAM_MIPDISPLAY", 2012},     {"VRX_PARAM_NODESEL", 2018},         {"VRX_PARAM_MIPSEARCH", 1057},
    {"VRX_PARAM_STARTALG", 2025},       {"VRX_PARAM_SUBALG", 2026},          {"VRX_PARAM_MIPORDIND", 2020},
    {"VRX_PARAM_POPULATELIM", 2108},    {"VRX_PARAM_SOLNPOOLCAPACITY", 2103}, {"VRX_PARAM_SOLNPOOLREPLACE", 2104},
    {"VRX_PARAM_SOLNPOOLAGAP", 2105},   {"VRX_PARAM_SOLNPOOLGAP", 2106},     {"VRX_PARAM_SOLNPOOLINTENSITY", 2107},
    {"VRX_PARAM_DETTILIM", 1127},       {"VRX_PARAM_PROBE", 2063},
};

int VRXgetparamnum(vrxenv* env, const char* name, int* id) {
  if (!name || !id) return VRXERR_NULL_POINTER;
  if (!checkEnv(env)) return VRXERR_NO_ENVIRONMENT;
  for (const ParamDef& d : kParams)
    if (strcasecmp(d.name, name) == 0) {
      *id = d.id;
      return 0;
    }
  for (const auto& a : kParamAliases)
    if (strcasecmp(a.name, name) == 0) {
      *id = a.id;
      return 0;
    }
  return VRXERR_BAD_PARAM_NUM;
}

static int setNumber(vrxenv* env, int id, double v, int64_t iv, bool isInt) {
  const ParamDef* d;
  if (int st = lookup(env, id, &d)) return st;
  Env* e = E(env);
  ParamValue& pv = e->value(d);
  if (d->type == PT_STR) return fail(e, VRXERR_BAD_TYPE, "Parameter %d is a string parameter.", id);
  if (d->type == PT_DBL) {
    if (isInt) v = (double)iv;
    if (std::isnan(v)) return fail(e, VRXERR_NAN, "Parameter %d: not a number.", id);
  } else {
    if (!isInt) return fail(e, VRXERR_BAD_TYPE, "Parameter %d is an integer parameter.", id);
    v = (double)iv;
  }
  if (pv.fixed) return 0;  // accepted and ignored
  if (v < d->min) return fail(e, VRXERR_PARAM_TOO_SMALL, "Parameter %d: value below %g.", id, d->min);
  if (v > d->max) return fail(e, VRXERR_PARAM_TOO_BIG, "Parameter %d: value above %g.", id, d->max);
  if (d->type == PT_DBL) {
    pv.d = v;
  } else {
    pv.i = iv;
    pv.d = (double)iv;
  }
  return 0;
}

int VRXLsetintparam(vrxenv* env, int id, int value) {
  const ParamDef* d = findParam(id);
  if (d && d->type == PT_DBL) return fail(env ? E(env) : nullptr, VRXERR_BAD_TYPE, "Parameter %d is a float parameter.", id);
  return setNumber(env, id, 0, value, true);
}
int VRXLsetlongparam(vrxenv* env, int id, vrxlong value) {
  const ParamDef* d = findParam(id);
  if (d && d->type == PT_DBL) return fail(env ? E(env) : nullptr, VRXERR_BAD_TYPE, "Parameter %d is a float parameter.", id);
  return setNumber(env, id, 0, value, true);
}
int VRXLsetdblparam(vrxenv* env, int id, double value) {
  const ParamDef* d = findParam(id);
  if (d && d->type != PT_DBL && d->type != PT_STR)
    return fail(env ? E(env) : nullptr, VRXERR_BAD_TYPE, "Parameter %d is an integer parameter.", id);
  return setNumber(env, id, value, 0, false);
}

int VRXLgetintparam(vrxenv* env, int id, int* value) {
  if (!value) return VRXERR_NULL_POINTER;
  const ParamDef* d;
  if (int st = lookup(env, id, &d)) return st;
  if (d->type != PT_INT && d->type != PT_LONG)
    return fail(E(env), VRXERR_BAD_TYPE, "Parameter %d is not an integer parameter.", id);
  int64_t v = E(env)->value(d).i;
  *value = (int)std::clamp<int64_t>(v, INT_MIN, INT_MAX);
  return 0;
}
int VRXLgetlongparam(vrxenv* env, int id, vrxlong* value) {
  if (!value) return VRXERR_NULL_POINTER;
  const ParamDef* d;
  if (int st = lookup(env, id, &d)) return st;
  if (d->type != PT_INT && d->type != PT_LONG)
    return fail(E(env), VRXERR_BAD_TYPE, "Parameter %d is not an integer parameter.", id);
  *value = E(env)->value(d).i;
  return 0;
}
int VRXLgetdblparam(vrxenv* env, int id, double* value) {
  if (!value) return VRXERR_NULL_POINTER;
  const ParamDef* d;
  if (int st = lookup(env, id, &d)) return st;
  if (d->type != PT_DBL) return fail(E(env), VRXERR_BAD_TYPE, "Parameter %d is not a float parameter.", id);
  *value = E(env)->value(d).d;
  return 0;
}
int VRXLgetstrparam(vrxenv* env, int id, char* value) {
  if (!value) return VRXERR_NULL_POINTER;
  const ParamDef* d;
  if (int st = lookup(env, id, &d)) return st;
  if (d->type != PT_STR) return fail(E(env), VRXERR_BAD_TYPE, "Parameter %d is not a string parameter.", id);
  std::snprintf(value, VRX_ERRBUF_SIZE, "%s", E(env)->value(d).s.c_str());
  return 0;
}
int VRXLsetstrparam(vrxenv* env, int id, const char* value) {
  if (!value) return VRXERR_NULL_POINTER;
  const ParamDef* d;
  if (int st = lookup(env, id, &d)) return st;
  if (d->type != PT_STR) return fail(E(env), VRXERR_BAD_TYPE, "Parameter %d is not a string parameter.", id);
  if (std::strlen(value) > 510) return fail(E(env), VRXERR_BAD_ARGUMENT, "Parameter %d: text too long.", id);
  ParamValue& pv = E(env)->value(d);
  if (!pv.fixed) pv.s = value;
  return 0;
}

int VRXLinfointparam(vrxenv* env, int id, int* def, int* min, int* max) {
  const ParamDef* d;
  if (int st = lookup(env, id, &d)) return st;
  if (d->type != PT_INT && d->type != PT_LONG)
    return fail(E(env), VRXERR_BAD_TYPE, "Parameter %d is not an integer parameter.", id);
  auto c = [](double v) { return (int)std::clamp(v, (double)INT_MIN, (double)INT_MAX); };
  if (def) *def = c(d->def);
  if (min) *min = c(d->min);
  if (max) *max = c(d->max);
  return 0;
}
int VRXLinfolongparam(vrxenv* env, int id, vrxlong* def, vrxlong* min, vrxlong* max) {
  const ParamDef* d;
  if (int st = lookup(env, id, &d)) return st;
  if (d->type != PT_INT && d->type != PT_LONG)
    return fail(E(env), VRXERR_BAD_TYPE, "Parameter %d is not an integer parameter.", id);
  if (def) *def = (vrxlong)d->def;
  if (min) *min = (vrxlong)d->min;
  if (max) *max = (vrxlong)d->max;
  return 0;
}
int VRXLinfodblparam(vrxenv* env, int id, double* def, double* min, double* max) {
  const ParamDef* d;
  if (int st = lookup(env, id, &d)) return st;
  if (d->type != PT_DBL) return fail(E(env), VRXERR_BAD_TYPE, "Parameter %d is not a float parameter.", id);
  if (def) *def = d->def;
  if (min) *min = d->min;
  if (max) *max = d->max;
  return 0;
}
int VRXLinfostrparam(vrxenv* env, int id, char* def) {
  const ParamDef* d;
  if (int st = lookup(env, id, &d)) return st;
  if (d->type != PT_STR) return fail(E(env), VRXERR_BAD_TYPE, "Parameter %d is not a string parameter.", id);
  if (def) std::strcpy(def, d->sdef ? d->sdef : "");
  return 0;
}

int VRXgetintparam(vrxenv* env, int id, int* value) { return VRXLgetintparam(env, id, value); }
int VRXsetintparam(vrxenv* env, int id, int value) { return VRXLsetintparam(env, id, value); }
int VRXsetlongparam(vrxenv* env, int id, vrxlong value) { return VRXLsetlongparam(env, id, value); }
int VRXgetdblparam(vrxenv* env, int id, double* value) { return VRXLgetdblparam(env, id, value); }
int VRXsetdblparam(vrxenv* env, int id, double value) { return VRXLsetdblparam(env, id, value); }
int VRXgetstrparam(vrxenv* env, int id, char* value) { return VRXLgetstrparam(env, id, value); }
int VRXsetstrparam(vrxenv* env, int id, const char* value) { return VRXLsetstrparam(env, id, value); }

int VRXLsetdefaults(vrxenv* env) {
  if (!checkEnv(env)) return VRXERR_NO_ENVIRONMENT;
  Env* e = E(env);
  for (std::size_t k = 0; k < kNumParams; ++k) {
    ParamValue& pv = e->params[k];
    if (pv.fixed) continue;
    pv.i = kParams[k].type == PT_DBL ? 0 : (int64_t)kParams[k].def;
    pv.d = kParams[k].def;
    pv.s = kParams[k].sdef ? kParams[k].sdef : "";
  }
  return 0;
}

int VRXEfixparam(vrxenv* env, int id) {
  const ParamDef* d;
  if (int st = lookup(env, id, &d)) return st;
  E(env)->value(d).fixed = true;
  return 0;
}

static bool atDefault(const ParamDef& d, const ParamValue& v) {
  switch (d.type) {
    case PT_DBL: return v.d == d.def;
    case PT_STR: return v.s == (d.sdef ? d.sdef : "");
    default: return v.i == (int64_t)d.def;
  }
}

int VRXLgetchgparam(vrxenv* env, int* count, int* ids, int room, int* surplus) {
  if (!checkEnv(env)) return VRXERR_NO_ENVIRONMENT;
  if (!count || !surplus) return VRXERR_NULL_POINTER;
  Env* e = E(env);
  std::vector<int> changed;
  for (std::size_t k = 0; k < kNumParams; ++k)
    if (!atDefault(kParams[k], e->params[k])) changed.push_back(kParams[k].id);
  int n = (int)changed.size();
  *surplus = room - n;
  if (room < n) {
    *count = 0;
    return n == 0 ? 0 : VRXERR_NEGATIVE_SURPLUS;
  }
  if (n && !ids) return VRXERR_NULL_POINTER;
  std::copy(changed.begin(), changed.end(), ids);
  *count = n;
  return 0;
}

// Parameter files: a first line "VORAX Parameter File Version 22.1.2", then
// one "VRX_PARAM_NAME value" line per changed parameter.
static std::string formatValue(const ParamDef& d, const ParamValue& v) {
  char buf[64];
  switch (d.type) {
    case PT_DBL: std::snprintf(buf, sizeof buf, "%.17g", v.d); return buf;
    case PT_STR: return "\"" + v.s + "\"";
    default: return std::to_string(v.i);
  }
}

static int parseValue(Env* e, const ParamDef& d, const std::string& text, ParamValue& out, const char* file,
                      int line) {
  const char* s = text.c_str();
  char* end = nullptr;
  if (d.type == PT_STR) {
    std::string t = text;
    if (t.size() >= 2 && t.front() == '"' && t.back() == '"') t = t.substr(1, t.size() - 2);
    out.s = t;
    return 0;
  }
  if (d.type == PT_DBL) {
    out.d = std::strtod(s, &end);
  } else {
    out.i = std::strtoll(s, &end, 10);
    out.d = (double)out.i;
  }
  if (end == s || *end != 0 || (d.type == PT_DBL && std::isnan(out.d)))
    return fail(e, VRXERR_PARAM_FILE, "%s, line %d: bad value '%s'.", file, line, s);
  double v = d.type == PT_DBL ? out.d : (double)out.i;
  if (v < d.min || v > d.max)
    return fail(e, VRXERR_PARAM_FILE, "%s, line %d: value %s outside [%g, %g].", file, line, s, d.min, d.max);
  return 0;
}

struct ParamEntry {
  int id;
  ParamValue v;
};

static int readParamFile(Env* e, const char* file, std::vector<ParamEntry>& out) {
  std::ifstream in(file);
  if (!in) return fail(e, VRXERR_FILE_OPEN, "Could not open parameter file '%s'.", file);
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    std::size_t a = line.find_first_not_of(" \t\r");
    if (a == std::string::npos || line[a] == '#') continue;
    std::size_t b = line.find_last_not_of(" \t\r");
    line = line.substr(a, b - a + 1);
    if (lineNo == 1 && line.rfind("VORAX Parameter File", 0) == 0) continue;
    std::size_t sp = line.find_first_of(" \t");
    if (sp == std::string::npos)
      return fail(e, VRXERR_PARAM_FILE, "%s, line %d: expected a name and a value.", file, lineNo);
    std::string name = line.substr(0, sp);
    std::string val = line.substr(line.find_first_not_of(" \t", sp));
    const ParamDef* d = nullptr;
    for (const ParamDef& x : kParams)
      if (strcasecmp(x.name, name.c_str()) == 0) d = &x;
    if (!d) return fail(e, VRXERR_PARAM_FILE, "%s, line %d: unknown parameter '%s'.", file, lineNo, name.c_str());
    ParamEntry pe{d->id, {}};
    if (int st = parseValue(e, *d, val, pe.v, file, lineNo)) return st;
    out.push_back(pe);
  }
  return 0;
}

static int writeParamFile(Env* e, const char* file, const std::vector<ParamEntry>& entries) {
  FILE* f = std::fopen(file, "w");
  if (!f) return fail(e, VRXERR_FILE_OPEN, "Could not open '%s' for writing.", file);
  std::fprintf(f, "VORAX Parameter File Version %s\n", VRX_VERSION_TEXT);
  for (const ParamEntry& pe : entries) {
    const ParamDef* d = findParam(pe.id);
    std::fprintf(f, "%-40s %s\n", d->name, formatValue(*d, pe.v).c_str());
  }
  bool ok = std::fclose(f) == 0;
  return ok ? 0 : fail(e, VRXERR_FILE_WRITE, "Could not write '%s'.", file);
}

static void applyEntry(Env* e, const ParamEntry& pe) {
  const ParamDef* d = findParam(pe.id);
  ParamValue& pv = e->value(d);
  if (pv.fixed) return;
  bool keep = pv.fixed;
  pv = pe.v;
  pv.fixed = keep;
}

int VRXLreadcopyparam(vrxenv* env, const char* file) {
  if (!checkEnv(env)) return VRXERR_NO_ENVIRONMENT;
  if (!file) return VRXERR_NULL_POINTER;
  std::vector<ParamEntry> entries;
  if (int st = readParamFile(E(env), file, entries)) return st;
  VRXLsetdefaults(env);
  for (auto& pe : entries) applyEntry(E(env), pe);
  return 0;
}

int VRXLwriteparam(vrxenv* env, const char* file) {
  if (!checkEnv(env)) return VRXERR_NO_ENVIRONMENT;
  if (!file) return VRXERR_NULL_POINTER;
  Env* e = E(env);
  std::vector<ParamEntry> entries;
  for (std::size_t k = 0; k < kNumParams; ++k)
    if (!atDefault(kParams[k], e->params[k])) entries.push_back({kParams[k].id, e->params[k]});
  return writeParamFile(e, file, entries);
}

}  // extern "C"

// ---- parameter sets ----
struct vrxparamset {
  std::vector<ParamEntry> entries;  // in insertion order, one per id
  ParamEntry* find(int id) {
    for (auto& pe : entries)
      if (pe.id == id) return &pe;
    return nullptr;
  }
};

static int psAdd(vrxenv* env, vrxparamset* set, int id, int kind, int64_t iv, double dv, const char* sv) {
  if (!checkEnv(env)) return VRXERR_NO_ENVIRONMENT;
  if (!set) return VRXERR_NULL_POINTER;
  const ParamDef* d = findParam(id);
  Env* e = E(env);
  if (!d) return fail(e, VRXERR_BAD_PARAM_NUM, "Unknown parameter number %d.", id);
  bool intLike = d->type == PT_INT || d->type == PT_LONG;
  if ((kind == PT_DBL) != (d->type == PT_DBL) || (kind == PT_STR) != (d->type == PT_STR) ||
      (kind != PT_DBL && kind != PT_STR && !intLike))
    return fail(e, VRXERR_BAD_TYPE, "Parameter %d has another type.", id);
  double v = kind == PT_DBL ? dv : (double)iv;
  if (kind != PT_STR) {
    if (std::isnan(v)) return fail(e, VRXERR_NAN, "Parameter %d: not a number.", id);
    if (v < d->min) return fail(e, VRXERR_PARAM_TOO_SMALL, "Parameter %d: value below %g.", id, d->min);
    if (v > d->max) return fail(e, VRXERR_PARAM_TOO_BIG, "Parameter %d: value above %g.", id, d->max);
  }
  ParamEntry pe{id, {}};
  pe.v.i = iv;
  pe.v.d = kind == PT_DBL ? dv : (double)iv;
  if (sv) pe.v.s = sv;
  if (ParamEntry* old = set->find(id))
    *old = pe;
  else
    set->entries.push_back(pe);
  return 0;
}

static int psGet(vrxenv* env, vrxparamset* set, int id, ParamEntry** out, const ParamDef** d) {
  if (!checkEnv(env)) return VRXERR_NO_ENVIRONMENT;
  if (!set) return VRXERR_NULL_POINTER;
  *d = findParam(id);
  if (!*d) return fail(E(env), VRXERR_BAD_PARAM_NUM, "Unknown parameter number %d.", id);
  *out = set->find(id);
  if (!*out) return fail(E(env), VRXERR_BAD_ARGUMENT, "Parameter %d is not in the parameter set.", id);
  return 0;
}

extern "C" {

vrxparamset* VRXLparamsetcreate(vrxenv* env, int* status) {
  if (!checkEnv(env)) {
    if (status) *status = VRXERR_NO_ENVIRONMENT;
    return nullptr;
  }
  vrxparamset* s = new (std::nothrow) vrxparamset();
  if (status) *status = s ? 0 : VRXERR_NO_MEMORY;
  return s;
}

int VRXLparamsetfree(vrxenv* env, vrxparamset** set) {
  if (!set || !*set) return 0;
  delete *set;
  *set = nullptr;
  return 0;
}

int VRXLparamsetaddint(vrxenv* env, vrxparamset* set, int id, int value) {
  return psAdd(env, set, id, PT_INT, value, value, nullptr);
}
int VRXLparamsetaddlong(vrxenv* env, vrxparamset* set, int id, vrxlong value) {
  return psAdd(env, set, id, PT_LONG, value, (double)value, nullptr);
}
int VRXLparamsetadddbl(vrxenv* env, vrxparamset* set, int id, double value) {
  return psAdd(env, set, id, PT_DBL, 0, value, nullptr);
}
int VRXLparamsetaddstr(vrxenv* env, vrxparamset* set, int id, const char* value) {
  if (!value) return VRXERR_NULL_POINTER;
  return psAdd(env, set, id, PT_STR, 0, 0, value);
}

int VRXLparamsetgetids(vrxenv* env, vrxparamset* set, int* count, int* ids, int room, int* surplus) {
  if (!checkEnv(env)) return VRXERR_NO_ENVIRONMENT;
  if (!set || !count || !surplus) return VRXERR_NULL_POINTER;
  int n = (int)set->entries.size();
  *surplus = room - n;
  if (room < n) {
    *count = 0;
    return n ? VRXERR_NEGATIVE_SURPLUS : 0;
  }
  for (int k = 0; k < n; ++k) ids[k] = set->entries[k].id;
  *count = n;
  return 0;
}

int VRXLparamsetgetint(vrxenv* env, vrxparamset* set, int id, int* value) {
  ParamEntry* pe;
  const ParamDef* d;
  if (int st = psGet(env, set, id, &pe, &d)) return st;
  if (d->type != PT_INT && d->type != PT_LONG) return fail(E(env), VRXERR_BAD_TYPE, "Parameter %d has another type.", id);
  *value = (int)pe->v.i;
  return 0;
}
int VRXLparamsetgetlong(vrxenv* env, vrxparamset* set, int id, vrxlong* value) {
  ParamEntry* pe;
  const ParamDef* d;
  if (int st = psGet(env, set, id, &pe, &d)) return st;
  if (d->type != PT_INT && d->type != PT_LONG) return fail(E(env), VRXERR_BAD_TYPE, "Parameter %d has another type.", id);
  *value = pe->v.i;
  return 0;
}
int VRXLparamsetgetdbl(vrxenv* env, vrxparamset* set, int id, double* value) {
  ParamEntry* pe;
  const ParamDef* d;
  if (int st = psGet(env, set, id, &pe, &d)) return st;
  if (d->type != PT_DBL) return fail(E(env), VRXERR_BAD_TYPE, "Parameter %d has another type.", id);
  *value = pe->v.d;
  return 0;
}
int VRXLparamsetgetstr(vrxenv* env, vrxparamset* set, int id, char* value) {
  ParamEntry* pe;
  const ParamDef* d;
  if (int st = psGet(env, set, id, &pe, &d)) return st;
  if (d->type != PT_STR) return fail(E(env), VRXERR_BAD_TYPE, "Parameter %d has another type.", id);
  std::snprintf(value, VRX_ERRBUF_SIZE, "%s", pe->v.s.c_str());
  return 0;
}

int VRXLparamsetreadcopy(vrxenv* env, vrxparamset* set, const char* file) {
  if (!checkEnv(env)) return VRXERR_NO_ENVIRONMENT;
  if (!set || !file) return VRXERR_NULL_POINTER;
  std::vector<ParamEntry> entries;
  if (int st = readParamFile(E(env), file, entries)) return st;
  set->entries = entries;
  return 0;
}

int VRXLparamsetwrite(vrxenv* env, vrxparamset* set, const char* file) {
  if (!checkEnv(env)) return VRXERR_NO_ENVIRONMENT;
  if (!set || !file) return VRXERR_NULL_POINTER;
  return writeParamFile(E(env), file, set->entries);
}

int VRXLparamsetapply(vrxenv* env, vrxparamset* set) {
  if (!checkEnv(env)) return VRXERR_NO_ENVIRONMENT;
  if (!set) return VRXERR_NULL_POINTER;
  for (auto& pe : set->entries) applyEntry(E(env), pe);
  return 0;
}

// ---- callback registration: kept, but an optimisation with any of them set
// is refused (the search runs inside CBC, which cannot serve them yet) ----
#define VRX_SETCB(fname, kind, ftype)                                  \
  int fname(vrxenv* env, ftype fn, void* handle) {                      \
    if (!checkEnv(env)) return VRXERR_NO_ENVIRONMENT;                   \
    E(env)->callbacks[kind] = {reinterpret_cast<void*>(fn), fn ? handle : nullptr}; \
    return 0;                                                           \
  }
VRX_SETCB(VRXLsetlpcallbackfunc, CB_LP, vrxcallbackfn)
VRX_SETCB(VRXLsetnetcallbackfunc, CB_NET, vrxcallbackfn)
VRX_SETCB(VRXLsetmipcallbackfunc, CB_MIP, vrxcallbackfn)
VRX_SETCB(VRXLsetinfocallbackfunc, CB_INFO, vrxcallbackfn)
VRX_SETCB(VRXsetinfocallbackfunc, CB_INFO, vrxcallbackfn)
VRX_SETCB(VRXLsettuningcallbackfunc, CB_TUNING, vrxcallbackfn)
VRX_SETCB(VRXLsetbranchcallbackfunc, CB_BRANCH, vrxbranchcallbackfn)
VRX_SETCB(VRXLsetbranchnosolncallbackfunc, CB_BRANCHNOSOLN, vrxbranchcallbackfn)
VRX_SETCB(VRXLsetusercutcallbackfunc, CB_USERCUT, vrxcutcallbackfn)
VRX_SETCB(VRXLsetlazyconstraintcallbackfunc, CB_LAZY, vrxcutcallbackfn)
VRX_SETCB(VRXLsetheuristiccallbackfunc, CB_HEURISTIC, vrxheuristiccallbackfn)
VRX_SETCB(VRXLsetincumbentcallbackfunc, CB_INCUMBENT, vrxincumbentcallbackfn)
VRX_SETCB(VRXsetincumbentcallbackfunc, CB_INCUMBENT, vrxincumbentcallbackfn)
VRX_SETCB(VRXLsetsolvecallbackfunc, CB_SOLVE, vrxsolvecallbackfn)
VRX_SETCB(VRXSsetnodecallbackfunc, CB_NODE, vrxnodecallbackfn)
VRX_SETCB(VRXSsetdeletenodecallbackfunc, CB_DELETENODE, vrxdeletenodecallbackfn)

}  // extern "C"
