// Inner records of the Vorax library: environment, problem store, solution.
#pragma once

#include "vorax.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace vrx {

constexpr double kInf = VRX_INFBOUND;

enum ParamType { PT_INT = 1, PT_DBL = 2, PT_STR = 3, PT_LONG = 4 };

struct ParamDef {
  int id;
  const char* name;
  int type;
  double def, min, max;  // long values fit a double's 53 bits for every default we use
  const char* sdef;
};

const ParamDef* findParam(int id);
const ParamDef* paramTable(std::size_t* n);

struct ParamValue {
  int64_t i = 0;
  double d = 0;
  std::string s;
  bool fixed = false;
};

struct Channel {
  struct Dest {
    void* handle;
    vrxmsgfn fn;
  };
  std::vector<Dest> dests;
  bool connected = true;
  void send(const char* text) const;
};

// The environment record begins with the signature and carries its inner
// handle at byte 24; callers outside the library peek at both.
struct EnvHead {
  uint32_t magic;
  uint32_t flags;
  uint64_t reserved[2];
  void* inner;
};
static_assert(offsetof(EnvHead, inner) == 24);

struct CallbackSlot {
  void* fn = nullptr;
  void* handle = nullptr;
};

enum CallbackKind {
  CB_LP, CB_NET, CB_MIP, CB_INFO, CB_TUNING, CB_BRANCH, CB_BRANCHNOSOLN, CB_USERCUT, CB_LAZY, CB_HEURISTIC,
  CB_INCUMBENT, CB_SOLVE, CB_NODE, CB_DELETENODE, CB_PROF, CB_COUNT
};

struct Env {
  EnvHead head;
  std::vector<ParamValue> params;  // parallel to the parameter table
  Channel results, warning, error, log;
  volatile int* terminate = nullptr;
  CallbackSlot callbacks[CB_COUNT];
  std::chrono::steady_clock::time_point start;
  double detTicks = 0;

  Env();
  ParamValue& value(const ParamDef* d);
  int64_t intParam(int id);
  double dblParam(int id);
  void logf(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
  void warnf(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
  void errorf(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
};

struct SparseVec {
  std::vector<int> idx;  // sorted
  std::vector<double> val;
  void set(int j, double v);  // v == 0 removes
  void add(int j, double v) {  // appending in column order is the common, cheap case
    if (idx.empty() || j > idx.back()) {
      if (v != 0) {
        idx.push_back(j);
        val.push_back(v);
      }
    } else {
      set(j, get(j) + v);
    }
  }
  double get(int j) const;
};

struct Sos {
  char type;  // '1' or '2'
  std::vector<int> idx;
  std::vector<double> wt;
  std::string name;
};

struct CutRow {
  std::vector<int> idx;
  std::vector<double> val;
  double rhs;
  char sense;
  std::string name;
};

// z (or its complement) at the active value implies the row (type 1), the row
// implies it (type 2), or both (type 3).
struct Indicator {
  int type = 1;
  int z = -1;
  int complemented = 0;
  std::vector<int> idx;
  std::vector<double> val;
  double rhs = 0;
  char sense = 'L';
  std::string name;
};

// General constraints: kind 7 holds abs and piecewise-linear ones, 8 min, 9 max.
struct GenConstr {
  int kind = 7;
  bool isAbs = false;
  int y = -1, x = -1;
  std::vector<double> breaks, slopes;  // piecewise-linear: slopes has one more entry
  double a = 0, fa = 0;
  std::vector<int> cols;               // min/max operands
  double constant = 0;
  std::string name;
};

// Hidden columns, rows and sets that carry indicators and general constraints into CBC.
struct Linearised {
  std::vector<double> lb, ub;
  std::vector<char> integer;
  std::vector<std::vector<std::pair<int, double>>> rows;
  std::vector<double> rlo, rhi;
  std::vector<Sos> sos;
  int addCol(double l, double u, bool isInt) {
    lb.push_back(l);
    ub.push_back(u);
    integer.push_back(isInt);
    return (int)lb.size() - 1;
  }
};

struct FlatPool {  // a cut pool handed out as flat arrays
  std::vector<double> rhs, val;
  std::vector<char> sense;
  std::vector<int64_t> beg;
  std::vector<int> ind;
};

struct MipStart {
  std::vector<int> idx;
  std::vector<double> val;
  int effort = 0;
  std::string name;
};

struct Solution {
  bool have = false;    // a run took place
  int stat = 0;         // status code of the run
  int method = 0;
  int solnType = VRX_NO_SOLN;
  int pfeas = 0, dfeas = 0;
  double obj = 0;
  double bestBound = 0;
  std::vector<double> x, ax, pi, dj;
  std::vector<double> qpi;        // duals of the quadratic constraints, when known
  std::vector<int> cstat, rstat;  // basis, when basic
  int64_t itcnt = 0, phase1 = 0, baritcnt = 0, nodecnt = 0, nodeleft = 0, mipitcnt = 0, nodeint = 0;
  int64_t siftitcnt = 0;
  int64_t poolReplaced = 0;  // solutions found by the MIP search that the pool did not keep
  std::vector<int> cuts;     // cuts added, by cut type (VRX_CUT_...)
  bool isMip = false;
};

// The outcome of the last conflict refinement, by group and by element.
struct Conflict {
  bool have = false;
  int stat = 0;
  std::vector<int> groupStat;
  std::vector<int> rowInd, rowStat, colInd, colStat;
};

// One criterion of a multi-objective problem: dense coefficients over the
// columns, and its place in the lexicographic order.
struct MultiObj {
  std::vector<double> coef;
  double offset = 0, weight = 1, abstol = 0, reltol = 0;
  int priority = 0;
  std::string name;
};

// What one priority level of the last multi-objective run gave.
struct MultiObjLevel {
  int priority = 0, nobjs = 0, stat = 0, method = 0, pfeas = 0, dfeas = 0;
  double obj = 0, bound = 0, time = 0;
  int64_t itcnt = 0, nodecnt = 0, phase1 = 0, baritcnt = 0, siftitcnt = 0, nodeleft = 0;
};

struct PoolSolution {
  std::vector<double> x;
  double obj;
};

// A filter of the solution pool: a diversity filter bounds the weighted
// distance sum_k w_k |x_k - ref_k|, a range filter the sum_k val_k x_k.
struct PoolFilter {
  int type = VRX_FILTER_DIVERSITY;
  double lower = 0, upper = 0;
  std::vector<int> ind;
  std::vector<double> val, ref;
  std::string name;
};

// A quadratic constraint: lin'x + sum_t qv[t] x[qi[t]] x[qj[t]] (sense) rhs,
// sense 'L' or 'G'.
struct QConstr {
  SparseVec lin;
  std::vector<int> qi, qj;
  std::vector<double> qv;
  double rhs = 0;
  char sense = 'L';
  std::string name;
};

// A named value on the objective (type 0), the columns (1), the rows (2), the
// special ordered sets (3), the indicators (4) and the quadratic constraints
// (5); objects beyond the end of a list carry the default.
template <class T>
struct Annotation {
  std::string name;
  T def{};
  std::vector<T> vals[6];
};

struct Problem {
  Env* env;
  // the generic callback of this problem and the contexts it asked for
  vrxgenericcallbackfn genFn = nullptr;
  vrxlong genMask = 0;
  void* genHandle = nullptr;
  bool nodeCopy = false;  // the node problem a callback works on: its runs call no callback
  std::string name, objName;
  int objSense = VRX_MIN;
  double objOffset = 0;
  int probType = VRXPROB_LP;
  // columns
  std::vector<double> obj, lb, ub;
  std::vector<char> ctype;  // always sized; 'C' when untyped
  std::vector<std::string> colNames;
  bool hasColNames = false;
  // rows
  std::vector<double> rhs, rng;
  std::vector<char> sense;
  std::vector<std::string> rowNames;
  bool hasRowNames = false;
  std::vector<SparseVec> rows;  // row-wise matrix
  std::vector<SparseVec> qcols; // quadratic objective, column-wise, full symmetric; empty when none
  std::vector<QConstr> qcs;     // quadratic constraints
  std::vector<Sos> sos;
  std::vector<int> priority, direction;  // branching order; empty when none
  std::vector<int> protectedCols;
  std::vector<MipStart> mipStarts;
  std::vector<CutRow> userCuts, lazyCons;
  FlatPool flatCuts, flatLazy;
  std::vector<Indicator> inds;
  std::vector<GenConstr> gcs;
  std::vector<double> fixedX;  // integer values for the fixed problem types
  std::vector<PoolSolution> pool;  // solutions of the last MIP run, best first
  std::vector<PoolFilter> filters;  // the pool admits only solutions that pass them all
  std::vector<MultiObj> mobjs;     // empty for a single objective
  std::vector<MultiObjLevel> mobjRun;  // levels solved by the last multi-objective run
  std::vector<Annotation<vrxlong>> longAnns;
  std::vector<Annotation<double>> dblAnns;
  vrxcache cache{};
  Solution sol;
  Conflict conflict;
  std::vector<int> startCstat, startRstat;  // basis to start from
  std::vector<double> startX;  // column values to start from
  bool valuesPass = false;     // the start is not a vertex: a primal values pass crosses to a basis
  std::unordered_map<std::string, int> colIndex, rowIndex;
  bool colIndexOk = false, rowIndexOk = false;

  explicit Problem(Env* e);
  int ncols() const { return (int)obj.size(); }
  int nrows() const { return (int)rhs.size(); }
  int64_t nnz() const;
  bool isMipType() const { return probType == 1 || probType == 7 || probType == 11; }
  bool hasQuad() const;
  void changed();   // a change to the model: the solution goes stale
  void syncCache();
  std::string colName(int j) const;
  std::string rowName(int i) const;
  int findCol(const std::string& n);
  int findRow(const std::string& n);
  void addCols(int n, const double* o, const double* l, const double* u, const char* ct, char** names);
  void addRows(int n, const double* r, const char* s, const double* rg, char** names);
  void deleteCols(const std::vector<int>& keepMap);  // keepMap[j] = new index or -1
  void deleteRows(const std::vector<int>& keepMap);
  void clearAll();
};

// Values of a point: objective, row activities, bounds of row i, whether it
// meets bounds, integrality and rows, and how far row i misses.
double objOf(const Problem* p, const double* x);
void activities(const Problem* p, const double* x, std::vector<double>& ax);
void rowBounds(const Problem* p, int i, double& lo, double& hi);
bool meets(const Problem* p, const std::vector<double>& x);
double rowViolation(const Problem* p, int i, double ax);

// The value of a piecewise-linear constraint's function at x (at a jump, the
// value after it, or before it when fromLeft).
double pwlValue(const GenConstr& g, double x, bool fromLeft);

// One quality measure (VRX_MAX_PRIMAL_INFEAS, ...) of the point x; duals are
// read from sol when given (the current solution), refused otherwise.
int qualityMeasure(Problem* p, const std::vector<double>& x, const Solution* sol, int what, double& value,
                   int& at);

// Quadratic constraints: the value of the left side at x, and the solve of a
// problem that holds them. denseSemidefinite tests the k x k symmetric
// matrix A (destroyed) for positive semi-definiteness.
double qcActivity(const QConstr& q, const double* x);
int qcpSolve(Problem* p, bool mip);
bool denseSemidefinite(std::vector<double>& A, int k);
bool quadConvex(const Problem* p);  // the quadratic objective, in the sense of the objective
int textOut(const std::string& s, char* buf, int room, int* surplus);

// A copy of what the optimisers read of a problem, without callbacks and
// with a zero objective.
std::unique_ptr<Problem> solveCopy(const Problem* p);

// The pool: whether a point passes every filter, and its admission after a
// MIP run (duplicates refused, filters checked, capacity kept by the
// replacement policy). Returns whether it was kept.
bool passesFilters(const Problem* p, const std::vector<double>& x);
bool admitToPool(Problem* p, PoolSolution&& s);

// Builds the hidden parts; columns of the problem keep their indices, new ones follow them.
int linearise(Problem* p, Linearised& out);
int gcCount(const Problem* p, int kind);

// Status helpers
int fail(Env* env, int status, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
int notAvailable(Env* env, const char* what);
const char* errorText(int status);
inline Env* E(vrxenv* e) { return reinterpret_cast<Env*>(e); }
inline bool envOk(vrxenv* env) { return env && E(env)->head.magic == VRX_ENV_MAGIC; }

// The first checks of an entry point that takes an environment and a problem.
#define CHECK_LP()                                       \
  do {                                                   \
    if (!vrx::envOk(env)) return VRXERR_NO_ENVIRONMENT;  \
    if (!lp) return VRXERR_NO_PROBLEM;                   \
  } while (0)
inline Problem* P(vrxlp* lp) { return reinterpret_cast<Problem*>(lp); }

// Row starts of a sparse list: within [0, nz] and never decreasing.
template <class T>
int checkStarts(Env* env, const T* beg, int64_t count, int64_t nz, const char* what) {
  if (count <= 0) return 0;
  if (!beg) return VRXERR_NULL_POINTER;
  for (int64_t k = 0; k < count; ++k) {
    int64_t b = (int64_t)beg[k], e = k + 1 < count ? (int64_t)beg[k + 1] : nz;
    if (b < 0 || b > e || e > nz)
      return fail(env, VRXERR_BAD_ARGUMENT, "Invalid start %lld of the %s.", (long long)k, what);
  }
  return 0;
}

// The branch and bound run when control callbacks are set.
bool bnbWanted(const Problem* p);
int bnbSolve(Problem* p);
bool isBnbCtx(const void* cbdata);
int bnbInfo(void* cbdata, int which, void* result);
int bnbIncumbent(void* cbdata, double* x, int begin, int end);

// Annotations follow a deletion of objects of one type (keepMap as in deleteCols).
void renumberAnnotations(Problem* p, int type, const std::vector<int>& keepMap);
// ... and a deletion of the objects begin..end of one type.
void eraseAnnotations(Problem* p, int type, int begin, int end);

// Files
int writeLp(Problem* p, const char* file);
int readLp(Problem* p, const char* file);
int writeMps(Problem* p, const char* file);
int readMps(Problem* p, const char* file);

}  // namespace vrx
