/* vorax.h: C interface of the Vorax callable library (libvorax2212.so).
 *
 * Conventions
 * - Every function returns an int status, 0 for success, unless it is a
 *   counter or a creator. Creators return the handle and report the status
 *   through an out-parameter.
 * - Sized queries take the room of the caller's arrays and a surplus
 *   out-argument; with too little room they answer VRXERR_NEGATIVE_SURPLUS
 *   and a surplus of minus the room needed.
 * - Index ranges (begin, end) include both ends. VRXL functions take 32-bit
 *   indices and counts and 64-bit nonzero counts and starts; VRX functions are
 *   32-bit throughout; VRXE functions are extensions.
 * - Row senses 'L' 'G' 'E' 'R' (a range row covers [rhs, rhs+rng], or
 *   [rhs+rng, rhs] when rng < 0); bound kinds 'L' 'U' 'B'; column types
 *   'C' 'I' 'B' 'S' (semi-continuous) 'N' (semi-integer). +-1e20 is infinite.
 * - The objective is c'x + 1/2 x'Qx + offset with Q symmetric.
 * - Slack of a row: rhs - a'x.
 *
 * What runs where
 * - LP and convex QP through CLP; MILP (binaries, integers, semi-continuous and
 *   semi-integer columns, SOS, indicator constraints, abs/min/max/piecewise
 *   linear constraints, lazy constraints) through CBC. Convex quadratic
 *   constraints: Ipopt alone without integer columns (with duals), Bonmin's
 *   branch and bound over Ipopt with them; a non-convex one answers 5002.
 * - Callbacks served: LP, MIP information, incumbent, profiling, and the control
 *   callbacks (branch, branch without solution, node, user cut, lazy constraint,
 *   heuristic, solve). The node problem a callback gets (VRXLgetcallbacknodelp)
 *   is a continuous copy with the node's bounds; a solve callback that solved it
 *   and answers 2 gives the node its result; a heuristic solution is checked
 *   before it becomes the incumbent.
 *   With a control callback set, a MIP runs the library's own branch and bound
 *   over CLP (node selection by parameter 2018: 0 depth first, else best bound),
 *   which refuses special ordered sets, semi-continuous columns, indicator and
 *   general constraints and quadratic objectives. Registering any other kind
 *   succeeds, but an optimisation with it set answers VRXERR_NOT_AVAILABLE.
 * - The generic callback (VRXLcallbacksetfunc) with the candidate, relaxation or
 *   branching context also runs a MIP in that search: relaxation after each node
 *   LP (cuts, pruning, heuristic solutions), candidate at each integer point
 *   (rejection with or without rows), branching before the search branches
 *   (VRXLcallbackmakebranch children, pruning).
 * - Call-site codes of that search: branch 105, branch without solution 113,
 *   node selection 106, user cuts 115, lazy constraints 119, incumbent 111,
 *   solve 120, heuristic 121,
 *   information 101. Node information (VRXSgetcallbacknodeinfo, index 0 is the
 *   current node outside the node callback): 201 infeasibility sum, 202 number
 *   of infeasibilities, 203 estimate, 204 depth, 205 objective, 207 branching
 *   column, 210 user handle, 220 sequence number, 221 open-node index, 222 depth.
 * - Conflicts: a deletion filter over the caller's groups (each test a run of
 *   the problem without the removed groups), so the groups left are a minimal
 *   conflict; groups of negative preference are left out, the others are
 *   tried for removal from the highest preference down. FeasOpt: elastic
 *   columns costing 1/preference per unit (a preference <= 0 keeps the side
 *   hard), phase one minimises their sum, phase two the objective with that
 *   sum held (statuses 15 and 121; 14 and 120 when phase two fails).
 * - Solution pool: the solutions a MIP run found, then populate, which
 *   re-solves with no-good rows excluding every integer assignment found so
 *   far (a general integer through two indicator columns) until the populate
 *   limit, the pool gaps or the end of the enumeration. Filters are checked
 *   when a solution is admitted; a full pool drops by the replacement policy.
 * - Annotations live in the library and in annotation files of its own.
 * - Entry points of features not built yet (norms, dual weights, strong
 *   branching, diverging rows and columns, cut callbacks and the generic
 *   callback contexts not listed above) answer VRXERR_NOT_AVAILABLE with a
 *   text naming them.
 */
#ifndef VORAX_H
#define VORAX_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int64_t vrxlong;
typedef int64_t vrxcnt;

typedef struct vrxenv vrxenv;
typedef struct vrxlp vrxlp;
typedef struct vrxchannel vrxchannel;
typedef struct vrxparamset vrxparamset;
typedef struct vrxcallbackcontext vrxcallbackcontext;
typedef struct vrxnet vrxnet;

#define VRX_INFBOUND 1.0e20
#define VRX_VERSION_TEXT "22.1.2"
#define VRX_VERSION_NUMBER 22010200
#define VRX_ENV_MAGIC 0x56725865u /* "VrXe" */
#define VRX_ERRBUF_SIZE 512

/* Objective sense */
#define VRX_MIN 1
#define VRX_MAX (-1)

/* Problem types */
#define VRXPROB_LP 0
#define VRXPROB_MILP 1
#define VRXPROB_FIXEDMILP 3
#define VRXPROB_QP 5
#define VRXPROB_MIQP 7
#define VRXPROB_FIXEDMIQP 8
#define VRXPROB_QCP 10
#define VRXPROB_MIQCP 11

/* Parameter types */
#define VRX_PARAMTYPE_NONE 0
#define VRX_PARAMTYPE_INT 1
#define VRX_PARAMTYPE_DOUBLE 2
#define VRX_PARAMTYPE_STRING 3
#define VRX_PARAMTYPE_LONG 4

/* Parameter ids */
#define VRXPARAM_AdvInd 1001
#define VRXPARAM_AggInd 1002
#define VRXPARAM_ClockType 1006
#define VRXPARAM_EpRHS 1016
#define VRXPARAM_EpOpt 1014
#define VRXPARAM_ItLim 1020
#define VRXPARAM_PreInd 1030
#define VRXPARAM_ScrInd 1035
#define VRXPARAM_TimeLimit 1039
#define VRXPARAM_DataCheck 1056
#define VRXPARAM_MIP_Strategy_Search 1057
#define VRXPARAM_MIP_Strategy_Probe 2063
#define VRXPARAM_LPMethod 1062
#define VRXPARAM_QPMethod 1063
#define VRXPARAM_ResolveAmbiguous 1065
#define VRXPARAM_Threads 1067
#define VRXPARAM_SiftAlg 1077
#define VRXPARAM_TuningDisplay 1113
#define VRXPARAM_RandomSeed 1124
#define VRXPARAM_DetTimeLimit 1127
#define VRXPARAM_SolutionTarget 1131
#define VRXPARAM_CacheMode 1162
#define VRXPARAM_MIP_Strategy_HeuristicCallbacks 1167
#define VRXPARAM_MIP_Tolerances_AbsMIPGap 2008
#define VRXPARAM_MIP_Tolerances_MIPGap 2009
#define VRXPARAM_MIP_Tolerances_Integrality 2010
#define VRXPARAM_MIP_Limits_Solutions 2015
#define VRXPARAM_MIP_Limits_Nodes 2017
#define VRXPARAM_MIP_Strategy_NodeSelect 2018
#define VRXPARAM_MIP_Strategy_StartAlgorithm 2025
#define VRXPARAM_MIP_Strategy_SubAlgorithm 2026
#define VRXPARAM_MIP_Strategy_HeuristicFreq 2031
#define VRXPARAM_MIP_Limits_CutPasses 2056
#define VRXPARAM_MIP_Strategy_CallbackReducedLP 2055
#define VRXPARAM_MIP_Display 2012
#define VRXPARAM_MIP_Pool_Capacity 2103
#define VRXPARAM_MIP_Pool_Replace 2104
#define VRXPARAM_MIP_Pool_AbsGap 2105
#define VRXPARAM_MIP_Pool_RelGap 2106
#define VRXPARAM_MIP_Pool_Intensity 2107
#define VRXPARAM_MIP_Limits_Populate 2108

/* Algorithm (method) codes */
#define VRX_ALG_NONE (-1)
#define VRX_ALG_AUTOMATIC 0
#define VRX_ALG_PRIMAL 1
#define VRX_ALG_DUAL 2
#define VRX_ALG_NET 3
#define VRX_ALG_BARRIER 4
#define VRX_ALG_SIFTING 5
#define VRX_ALG_CONCURRENT 6
#define VRX_ALG_FEASOPT 11
#define VRX_ALG_MIP 12

/* Solution types (VRXLsolninfo) */
#define VRX_NO_SOLN 0
#define VRX_BASIC_SOLN 1
#define VRX_NONBASIC_SOLN 2
#define VRX_PRIMAL_SOLN 3

/* Basis statuses */
#define VRX_AT_LOWER 0
#define VRX_BASIC 1
#define VRX_AT_UPPER 2
#define VRX_FREE_SUPER 3

/* Solution statuses (VRXLgetstat) */
#define VRX_STAT_OPTIMAL 1
#define VRX_STAT_UNBOUNDED 2
#define VRX_STAT_INFEASIBLE 3
#define VRX_STAT_INForUNBD 4
#define VRX_STAT_OPTIMAL_INFEAS 5
#define VRX_STAT_NUM_BEST 6
#define VRX_STAT_ABORT_IT_LIM 10
#define VRX_STAT_ABORT_TIME_LIM 11
#define VRX_STAT_ABORT_OBJ_LIM 12
#define VRX_STAT_ABORT_USER 13
#define VRX_STAT_FEASIBLE_RELAXED_SUM 14
#define VRX_STAT_OPTIMAL_RELAXED_SUM 15
#define VRX_STAT_FEASIBLE 23
#define VRX_STAT_CONFLICT_FEASIBLE 30
#define VRX_STAT_CONFLICT_MINIMAL 31
#define VRX_STAT_CONFLICT_ABORT_TIME_LIM 33
#define VRX_STAT_ABORT_DETTIME_LIM 25
#define VRXMIP_OPTIMAL 101
#define VRXMIP_OPTIMAL_TOL 102
#define VRXMIP_INFEASIBLE 103
#define VRXMIP_SOL_LIM 104
#define VRXMIP_NODE_LIM_FEAS 105
#define VRXMIP_NODE_LIM_INFEAS 106
#define VRXMIP_TIME_LIM_FEAS 107
#define VRXMIP_TIME_LIM_INFEAS 108
#define VRXMIP_FAIL_FEAS 109
#define VRXMIP_FAIL_INFEAS 110
#define VRXMIP_ABORT_FEAS 113
#define VRXMIP_ABORT_INFEAS 114
#define VRXMIP_OPTIMAL_INFEAS 115
#define VRXMIP_UNBOUNDED 118
#define VRXMIP_INForUNBD 119
#define VRXMIP_FEASIBLE_RELAXED_SUM 120
#define VRXMIP_OPTIMAL_RELAXED_SUM 121
#define VRXMIP_FEASIBLE 127
#define VRXMIP_DETTIME_LIM_FEAS 131
#define VRXMIP_DETTIME_LIM_INFEAS 132
#define VRXMIP_POPULATESOL_LIM 128
#define VRXMIP_OPTIMAL_POPULATED 129
#define VRXMIP_OPTIMAL_POPULATED_TOL 130

/* Solution-pool filter types (VRXLEgetsolnpoolfilter) */
#define VRX_FILTER_DIVERSITY 1
#define VRX_FILTER_RANGE 2
#define VRX_STAT_MULTIOBJ_OPTIMAL 301
#define VRX_STAT_MULTIOBJ_INFEASIBLE 302
#define VRX_STAT_MULTIOBJ_INForUNBD 303
#define VRX_STAT_MULTIOBJ_UNBOUNDED 304
#define VRX_STAT_MULTIOBJ_NON_OPTIMAL 305
#define VRX_STAT_MULTIOBJ_STOPPED 306

/* Error codes */
#define VRXERR_NO_MEMORY 1001
#define VRXERR_NO_ENVIRONMENT 1002
#define VRXERR_BAD_ARGUMENT 1003
#define VRXERR_NULL_POINTER 1004
#define VRXERR_CALLBACK 1006
#define VRXERR_NO_PROBLEM 1009
#define VRXERR_BAD_PARAM_NUM 1013
#define VRXERR_PARAM_TOO_SMALL 1014
#define VRXERR_PARAM_TOO_BIG 1015
#define VRXERR_NOT_FOR_MIP 1017
#define VRXERR_NOT_FOR_QP 1018
#define VRXERR_NOT_FOR_QCP 1031
#define VRXERR_INDEX_RANGE 1200
#define VRXERR_COL_INDEX_RANGE 1201
#define VRXERR_ROW_INDEX_RANGE 1203
#define VRXERR_NEGATIVE_SURPLUS 1207
#define VRXERR_NO_SENSE 1215
#define VRXERR_NO_SOLN 1217
#define VRXERR_NO_NAMES 1219
#define VRXERR_DUP_ENTRY 1222
#define VRXERR_NAN 1225
#define VRXERR_BAD_TYPE 1226
#define VRXERR_BAD_BOUND_TYPE 1228
#define VRXERR_BAD_SENSE 1230
#define VRXERR_BAD_CTYPE 1231
#define VRXERR_BAD_PROBTYPE 1232
#define VRXERR_NO_BASIS 1262
#define VRXERR_NOT_UNBOUNDED 1254
#define VRXERR_NO_NORMS 1264
#define VRXERR_NOT_SUPPORTED 1270
#define VRXERR_NOT_AVAILABLE 1271
#define VRXERR_NAME_NOT_FOUND 1280
#define VRXERR_FILE_OPEN 1422
#define VRXERR_FILE_WRITE 1423
#define VRXERR_FILE_FORMAT 1424
#define VRXERR_LP_SYNTAX 1434
#define VRXERR_MPS_SYNTAX 1435
#define VRXERR_PARAM_FILE 1436
#define VRXERR_NO_CONFLICT 1719
#define VRXERR_NOT_CONVEX 5002
#define VRXERR_Q_NOT_INDEFINITE 5012
#define VRXERR_PRESOLVE_INFEASIBLE 1290
#define VRXERR_SOLVER 5100
#define VRXERR_NOT_MIP 3003

/* Quality measures (VRXLgetdblquality, VRXLgetsolnpool*quality). The
 * integer form tells where a maximum is reached: for the primal and dual
 * infeasibilities, |x| and the reduced costs a column j >= 0 or a row i as
 * -i-1; for the residuals, duals and slacks a row; for the measures of
 * quadratic constraints, indicators and piecewise-linear constraints their
 * index; -1 when nothing reaches it. The library keeps no scaled copy of the
 * problem: a scaled measure equals its unscaled one. */
#define VRX_MAX_PRIMAL_INFEAS 1
#define VRX_MAX_SCALED_PRIMAL_INFEAS 2
#define VRX_SUM_PRIMAL_INFEAS 3
#define VRX_SUM_SCALED_PRIMAL_INFEAS 4
#define VRX_MAX_DUAL_INFEAS 5
#define VRX_MAX_SCALED_DUAL_INFEAS 6
#define VRX_SUM_DUAL_INFEAS 7
#define VRX_SUM_SCALED_DUAL_INFEAS 8
#define VRX_MAX_INT_INFEAS 9
#define VRX_SUM_INT_INFEAS 10
#define VRX_MAX_PRIMAL_RESIDUAL 11
#define VRX_MAX_SCALED_PRIMAL_RESIDUAL 12
#define VRX_SUM_PRIMAL_RESIDUAL 13
#define VRX_SUM_SCALED_PRIMAL_RESIDUAL 14
#define VRX_MAX_X 23
#define VRX_MAX_SCALED_X 24
#define VRX_MAX_PI 25
#define VRX_MAX_SCALED_PI 26
#define VRX_MAX_SLACK 27
#define VRX_MAX_SCALED_SLACK 28
#define VRX_MAX_RED_COST 29
#define VRX_MAX_SCALED_RED_COST 30
#define VRX_SUM_X 31
#define VRX_SUM_SCALED_X 32
#define VRX_SUM_SLACK 35
#define VRX_SUM_SCALED_SLACK 36
#define VRX_OBJ_GAP 40
#define VRX_MAX_QCPRIMAL_RESIDUAL 43
#define VRX_SUM_QCPRIMAL_RESIDUAL 44
#define VRX_MAX_QCSLACK_INFEAS 45
#define VRX_SUM_QCSLACK_INFEAS 46
#define VRX_MAX_QCSLACK 47
#define VRX_SUM_QCSLACK 48
#define VRX_MAX_INDSLACK_INFEAS 49
#define VRX_SUM_INDSLACK_INFEAS 50
#define VRX_KAPPA_STABLE 52 /* 52..57: basis condition statistics, not kept */
#define VRX_KAPPA_MAX 57
#define VRX_MAX_PWLSLACK_INFEAS 58
#define VRX_SUM_PWLSLACK_INFEAS 59

/* The problem's row and column cache record, at fixed byte offsets. */
typedef struct vrxcache {
  int32_t colBase;          /* 0 */
  int32_t rowBase;          /* 4 */
  int32_t reserved8[2];     /* 8 */
  int32_t clean;            /* 16 */
  int32_t nPendingCols;     /* 20 */
  int32_t colRoom;          /* 24 */
  int32_t reserved28;       /* 28 */
  double* pendingObj;       /* 32 */
  double* pendingLb;        /* 40 */
  double* pendingUb;        /* 48 */
  char* pendingCtype;       /* 56 */
  void* colNames;           /* 64 */
  int32_t nPendingRows;     /* 72 */
  int32_t rowRoom;          /* 76 */
  double* pendingRhs;       /* 80 */
  char* pendingSense;       /* 88 */
  double* pendingRng;       /* 96 */
  void* rowNames;           /* 104 */
  int32_t nzState;          /* 112 */
  int32_t reserved116[3];   /* 116 */
  int64_t nPendingNZ;       /* 128 */
  int64_t nzRoom;           /* 136 */
  int32_t* nzRow;           /* 144 */
  int32_t* nzCol;           /* 152 */
  void* reserved160[3];     /* 160 */
  double* nzVal;            /* 184 */
  void* hook;               /* 192 */
  void* owner;              /* 200: the library's own bookkeeping */
} vrxcache;

/* Contexts of the generic callback: the bits of a context mask */
#define VRX_CALLBACKCONTEXT_CANDIDATE 0x0020
#define VRX_CALLBACKCONTEXT_RELAXATION 0x0040
#define VRX_CALLBACKCONTEXT_BRANCHING 0x0080
/* Information items of the generic callback context */
#define VRX_CALLBACKINFO_THREADID 0      /* int */
#define VRX_CALLBACKINFO_NODECOUNT 1     /* int, long */
#define VRX_CALLBACKINFO_ITCOUNT 2       /* int, long */
#define VRX_CALLBACKINFO_BEST_SOL 3      /* double */
#define VRX_CALLBACKINFO_BEST_BND 4      /* double */
#define VRX_CALLBACKINFO_THREADS 5       /* int */
#define VRX_CALLBACKINFO_FEASIBLE 6      /* int: an incumbent exists */
#define VRX_CALLBACKINFO_TIME 7          /* double */
#define VRX_CALLBACKINFO_DETTIME 8       /* double */
#define VRX_CALLBACKINFO_NODEUID 9       /* int, long: sequence number of the node */
#define VRX_CALLBACKINFO_NODEDEPTH 10    /* int, long */
#define VRX_CALLBACKINFO_CANDIDATE_SOURCE 11 /* int */
#define VRX_CALLBACKINFO_AFTERCUTLOOP 13 /* int */
#define VRX_CALLBACKINFO_NODESLEFT 14    /* int, long */

/* Callback function types */
typedef void (*vrxmsgfn)(void* handle, const char* text);
typedef int (*vrxcallbackfn)(vrxenv* env, void* cbdata, int wherefrom, void* cbhandle);
typedef int (*vrxcutcallbackfn)(vrxenv* env, void* cbdata, int wherefrom, void* cbhandle, int* useraction);
typedef int (*vrxbranchcallbackfn)(vrxenv* env, void* cbdata, int wherefrom, void* cbhandle, int brtype,
                                  int brset, int nodecnt, int bdcnt, const int* nodebeg, const int* indices,
                                  const char* lu, const double* bd, const double* nodeest, int* useraction);
typedef int (*vrxincumbentcallbackfn)(vrxenv* env, void* cbdata, int wherefrom, void* cbhandle, double objval,
                                      double* x, int* isfeas, int* useraction);
typedef int (*vrxheuristiccallbackfn)(vrxenv* env, void* cbdata, int wherefrom, void* cbhandle, double* objval,
                                      double* x, int* checkfeas, int* useraction);
typedef int (*vrxnodecallbackfn)(vrxenv* env, void* cbdata, int wherefrom, void* cbhandle, int* nodeindex,
                                 int* useraction);
typedef int (*vrxsolvecallbackfn)(vrxenv* env, void* cbdata, int wherefrom, void* cbhandle, int* useraction);
typedef void (*vrxdeletenodecallbackfn)(vrxenv* env, int wherefrom, void* cbhandle, vrxlong seqnum, void* handle);
typedef int (*vrxgenericcallbackfn)(vrxcallbackcontext* context, vrxlong contextid, void* handle);
typedef int (*vrxmodelasstcallbackfn)(int issueid, const char* message, void* handle);
typedef void (*vrxproffn)(vrxenv* env, int id, void* handle);

/* ---- Environment, messages, clocks, termination ---- */
vrxenv* VRXLopenVORAX(int* status);
vrxenv* VRXopenVORAX(int* status);
int VRXLcloseVORAX(vrxenv** env);
int VRXcloseVORAX(vrxenv** env);
const char* VRXLgeterrorstring(vrxenv* env, int status, char* buffer);
const char* VRXgeterrorstring(vrxenv* env, int status, char* buffer);
const char* VRXgetstatstring(vrxenv* env, int status, char* buffer);
int VRXLgetchannels(vrxenv* env, vrxchannel** results, vrxchannel** warning, vrxchannel** error, vrxchannel** log);
int VRXLdisconnectchannel(vrxenv* env, vrxchannel* channel);
int VRXLaddfuncdest(vrxenv* env, vrxchannel* channel, void* handle, vrxmsgfn fn);
int VRXLdelfuncdest(vrxenv* env, vrxchannel* channel, void* handle, vrxmsgfn fn);
const char* VRXLversion(vrxenv* env);
int VRXLversionnumber(vrxenv* env, int* number);
int VRXLsetterminate(vrxenv* env, volatile int* flag);
int VRXsetterminate(vrxenv* env, volatile int* flag);
int VRXLgettime(vrxenv* env, double* t);
int VRXLgetdettime(vrxenv* env, double* t);
int VRXLgetnumcores(vrxenv* env, int* n);
int VRXEgetmaxthreads(vrxenv* env);
int VRXsetprofcallbackfunc(vrxenv* env, vrxproffn fn, void* handle);

/* ---- Parameters ---- */
int VRXLgetparamtype(vrxenv* env, int id, int* type);
int VRXgetparamtype(vrxenv* env, int id, int* type);
int VRXgetparamname(vrxenv* env, int id, char* name);
int VRXgetparamnum(vrxenv* env, const char* name, int* id);
int VRXLgetintparam(vrxenv* env, int id, int* value);
int VRXLsetintparam(vrxenv* env, int id, int value);
int VRXLgetlongparam(vrxenv* env, int id, vrxlong* value);
int VRXLsetlongparam(vrxenv* env, int id, vrxlong value);
int VRXLgetdblparam(vrxenv* env, int id, double* value);
int VRXLsetdblparam(vrxenv* env, int id, double value);
int VRXLgetstrparam(vrxenv* env, int id, char* value);
int VRXLsetstrparam(vrxenv* env, int id, const char* value);
int VRXLinfointparam(vrxenv* env, int id, int* def, int* min, int* max);
int VRXLinfolongparam(vrxenv* env, int id, vrxlong* def, vrxlong* min, vrxlong* max);
int VRXLinfodblparam(vrxenv* env, int id, double* def, double* min, double* max);
int VRXLinfostrparam(vrxenv* env, int id, char* def);
int VRXgetintparam(vrxenv* env, int id, int* value);
int VRXsetintparam(vrxenv* env, int id, int value);
int VRXsetlongparam(vrxenv* env, int id, vrxlong value);
int VRXgetdblparam(vrxenv* env, int id, double* value);
int VRXsetdblparam(vrxenv* env, int id, double value);
int VRXgetstrparam(vrxenv* env, int id, char* value);
int VRXsetstrparam(vrxenv* env, int id, const char* value);
int VRXLsetdefaults(vrxenv* env);
int VRXEfixparam(vrxenv* env, int id);
int VRXLgetchgparam(vrxenv* env, int* count, int* ids, int room, int* surplus);
int VRXLreadcopyparam(vrxenv* env, const char* file);
int VRXLwriteparam(vrxenv* env, const char* file);
vrxparamset* VRXLparamsetcreate(vrxenv* env, int* status);
int VRXLparamsetfree(vrxenv* env, vrxparamset** set);
int VRXLparamsetaddint(vrxenv* env, vrxparamset* set, int id, int value);
int VRXLparamsetaddlong(vrxenv* env, vrxparamset* set, int id, vrxlong value);
int VRXLparamsetadddbl(vrxenv* env, vrxparamset* set, int id, double value);
int VRXLparamsetaddstr(vrxenv* env, vrxparamset* set, int id, const char* value);
int VRXLparamsetgetids(vrxenv* env, vrxparamset* set, int* count, int* ids, int room, int* surplus);
int VRXLparamsetgetint(vrxenv* env, vrxparamset* set, int id, int* value);
int VRXLparamsetgetlong(vrxenv* env, vrxparamset* set, int id, vrxlong* value);
int VRXLparamsetgetdbl(vrxenv* env, vrxparamset* set, int id, double* value);
int VRXLparamsetgetstr(vrxenv* env, vrxparamset* set, int id, char* value);
int VRXLparamsetreadcopy(vrxenv* env, vrxparamset* set, const char* file);
int VRXLparamsetwrite(vrxenv* env, vrxparamset* set, const char* file);
int VRXLparamsetapply(vrxenv* env, vrxparamset* set);

/* ---- Building the problem ---- */
vrxlp* VRXLcreateprob(vrxenv* env, int* status, const char* name);
vrxlp* VRXcreateprob(vrxenv* env, int* status, const char* name);
int VRXLfreeprob(vrxenv* env, vrxlp** lp);
int VRXfreeprob(vrxenv* env, vrxlp** lp);
int VRXcopylp(vrxenv* env, vrxlp* lp, int ncols, int nrows, int objsense, const double* obj, const double* rhs,
              const char* sense, const int* matbeg, const int* matcnt, const int* matind, const double* matval,
              const double* lb, const double* ub, const double* rngval);
int VRXLnewcols(vrxenv* env, vrxlp* lp, int ccnt, const double* obj, const double* lb, const double* ub,
                const char* ctype, char** colname);
int VRXLnewrows(vrxenv* env, vrxlp* lp, int rcnt, const double* rhs, const char* sense, const double* rngval,
                char** rowname);
int VRXLaddrows(vrxenv* env, vrxlp* lp, int ccnt, int rcnt, vrxlong nzcnt, const double* rhs, const char* sense,
                const vrxlong* rmatbeg, const int* rmatind, const double* rmatval, char** colname, char** rowname);
int VRXLaddcols(vrxenv* env, vrxlp* lp, int ccnt, vrxlong nzcnt, const double* obj, const vrxlong* cmatbeg,
                const int* cmatind, const double* cmatval, const double* lb, const double* ub, char** colname);
int VRXLchgcoeflist(vrxenv* env, vrxlp* lp, vrxlong n, const int* rows, const int* cols, const double* vals);
int VRXLchgcoef(vrxenv* env, vrxlp* lp, int i, int j, double value);
vrxcache* VRXEgetCache(vrxlp* lp);
int VRXLEcacheNewCols(vrxenv* env, vrxlp* lp, int n, const double* obj, const double* lb, const double* ub,
                      const char* ctype, char** names);
int VRXLEcacheNewRows(vrxenv* env, vrxlp* lp, int n, const double* rhs, const char* sense, const double* rng,
                      char** names);
int VRXLEcacheNewNZsByNZ(vrxenv* env, vrxlp* lp, vrxlong n, const int* rows, const int* cols, const double* vals);
/* Separate caches (the external cache mode); the environment argument is the inner handle. */
vrxcache* VRXEcacheCreate(void* innerenv, int* status);
int VRXEcacheFree(void* innerenv, vrxcache** cache);
int VRXEcacheGrow(void* innerenv, vrxcache* cache, int cols, int rows, vrxlong nzs);
int VRXEcacheSetNames(void* innerenv, vrxcache* cache, int isRow, int count, int index, const char* name);
int VRXEcacheSetLastName(void* innerenv, vrxcache* cache, int isRow, const char* name);
char** VRXEcacheNameList(void* innerenv, vrxcache* cache, int isRow);
int VRXEcacheReset(void* innerenv, vrxcache* cache);
int VRXEcacheFreeCtype(void* innerenv, vrxcache* cache);
int VRXLcopyctype(vrxenv* env, vrxlp* lp, const char* ctype);
int VRXcopyctype(vrxenv* env, vrxlp* lp, const char* ctype);
int VRXLchgctype(vrxenv* env, vrxlp* lp, int cnt, const int* indices, const char* ctype);
int VRXLcopyorder(vrxenv* env, vrxlp* lp, int cnt, const int* indices, const int* priority, const int* direction);
int VRXcopyorder(vrxenv* env, vrxlp* lp, int cnt, const int* indices, const int* priority, const int* direction);
int VRXLcopyprotected(vrxenv* env, vrxlp* lp, int cnt, const int* indices);
int VRXLcopyquad(vrxenv* env, vrxlp* lp, const vrxlong* qmatbeg, const int* qmatcnt, const int* qmatind,
                 const double* qmatval);
int VRXchgqpcoef(vrxenv* env, vrxlp* lp, int i, int j, double value);
int VRXLaddqconstr(vrxenv* env, vrxlp* lp, int linnzcnt, vrxlong quadnzcnt, double rhs, int sense,
                   const int* linind, const double* linval, const int* quadrow, const int* quadcol,
                   const double* quadval, const char* name);
int VRXLaddsos(vrxenv* env, vrxlp* lp, int numsos, vrxlong numsosnz, const char* sostype, const vrxlong* sosbeg,
               const int* sosind, const double* soswt, char** sosname);
int VRXLaddindconstraints(vrxenv* env, vrxlp* lp, int indcnt, const int* type, const int* indvar,
                          const int* complemented, vrxlong nzcnt, const double* rhs, const char* sense,
                          const vrxlong* linbeg, const int* linind, const double* linval, char** indname);
int VRXLaddindconstr(vrxenv* env, vrxlp* lp, int indvar, int complemented, int nzcnt, double rhs, int sense,
                     const int* linind, const double* linval, const char* indname);
int VRXEaddabs(vrxenv* env, vrxlp* lp, int y, int x, const char* name);
int VRXEaddminexpr(vrxenv* env, vrxlp* lp, int y, const double* ones1, int nvars, int nexprs, const int* positions,
                   const int* cols, const double* coefs, const char* name, double constant);
int VRXEaddmaxexpr(vrxenv* env, vrxlp* lp, int y, const double* ones1, int nvars, int nexprs, const int* positions,
                   const int* cols, const double* coefs, const char* name, double constant);
int VRXEaddpwl(vrxenv* env, vrxlp* lp, int y, int nbreaks, const double* breakpoints, int nslopes,
               const double* slopes, double a, double fa, int x, const char* name);
int VRXLaddusercuts(vrxenv* env, vrxlp* lp, int rcnt, vrxlong nzcnt, const double* rhs, const char* sense,
                    const vrxlong* rmatbeg, const int* rmatind, const double* rmatval, char** rowname);
int VRXLaddlazyconstraints(vrxenv* env, vrxlp* lp, int rcnt, vrxlong nzcnt, const double* rhs, const char* sense,
                           const vrxlong* rmatbeg, const int* rmatind, const double* rmatval, char** rowname);
int VRXLchgprobname(vrxenv* env, vrxlp* lp, const char* name);
int VRXchgprobname(vrxenv* env, vrxlp* lp, const char* name);
int VRXLcopyobjname(vrxenv* env, vrxlp* lp, const char* name);
int VRXLchgcolname(vrxenv* env, vrxlp* lp, int cnt, const int* indices, char** names);
int VRXchgcolname(vrxenv* env, vrxlp* lp, int cnt, const int* indices, char** names);
int VRXLchgrowname(vrxenv* env, vrxlp* lp, int cnt, const int* indices, char** names);
int VRXLchgname(vrxenv* env, vrxlp* lp, int key, int index, const char* name);
int VRXEchgqcname(vrxenv* env, vrxlp* lp, int cnt, int index, const char* name);
int VRXEchgsosname(vrxenv* env, vrxlp* lp, int cnt, int index, const char* name);

/* ---- Changes and deletions ---- */
int VRXLchgbds(vrxenv* env, vrxlp* lp, int cnt, const int* indices, const char* lu, const double* bd);
int VRXchgbds(vrxenv* env, vrxlp* lp, int cnt, const int* indices, const char* lu, const double* bd);
int VRXLchgrhs(vrxenv* env, vrxlp* lp, int cnt, const int* indices, const double* values);
int VRXchgrhs(vrxenv* env, vrxlp* lp, int cnt, const int* indices, const double* values);
int VRXLchgrngval(vrxenv* env, vrxlp* lp, int cnt, const int* indices, const double* values);
int VRXchgrngval(vrxenv* env, vrxlp* lp, int cnt, const int* indices, const double* values);
int VRXLchgsense(vrxenv* env, vrxlp* lp, int cnt, const int* indices, const char* sense);
int VRXchgsense(vrxenv* env, vrxlp* lp, int cnt, const int* indices, const char* sense);
int VRXLchgobj(vrxenv* env, vrxlp* lp, int cnt, const int* indices, const double* values);
int VRXchgobj(vrxenv* env, vrxlp* lp, int cnt, const int* indices, const double* values);
int VRXLchgobjsen(vrxenv* env, vrxlp* lp, int objsense);
int VRXLchgobjoffset(vrxenv* env, vrxlp* lp, double offset);
int VRXLchgprobtype(vrxenv* env, vrxlp* lp, int type);
int VRXLchgprobtypesolnpool(vrxenv* env, vrxlp* lp, int type, int soln);
int VRXLdelrows(vrxenv* env, vrxlp* lp, int begin, int end);
int VRXLdelcols(vrxenv* env, vrxlp* lp, int begin, int end);
int VRXdelcols(vrxenv* env, vrxlp* lp, int begin, int end);
int VRXLdelsetrows(vrxenv* env, vrxlp* lp, int* delstat);
int VRXLdelsetcols(vrxenv* env, vrxlp* lp, int* delstat);
int VRXLdelqconstrs(vrxenv* env, vrxlp* lp, int begin, int end);
int VRXLdelsos(vrxenv* env, vrxlp* lp, int begin, int end);
int VRXEdelgconstrs(vrxenv* env, vrxlp* lp, int kind, int begin, int end);
int VRXLdelindconstrs(vrxenv* env, vrxlp* lp, int begin, int end);
int VRXLdelnames(vrxenv* env, vrxlp* lp);
int VRXLfreeusercuts(vrxenv* env, vrxlp* lp);
int VRXLfreelazyconstraints(vrxenv* env, vrxlp* lp);

/* ---- Reading the problem back ---- */
int VRXLgetnumrows(vrxenv* env, vrxlp* lp);
int VRXgetnumrows(vrxenv* env, vrxlp* lp);
int VRXLgetnumcols(vrxenv* env, vrxlp* lp);
int VRXgetnumcols(vrxenv* env, vrxlp* lp);
vrxlong VRXLgetnumnz(vrxenv* env, vrxlp* lp);
int VRXLgetnumint(vrxenv* env, vrxlp* lp);
int VRXLgetnumbin(vrxenv* env, vrxlp* lp);
int VRXLgetnumsemicont(vrxenv* env, vrxlp* lp);
int VRXLgetnumsemiint(vrxenv* env, vrxlp* lp);
int VRXLgetnumsos(vrxenv* env, vrxlp* lp);
int VRXLgetnumquad(vrxenv* env, vrxlp* lp);
vrxlong VRXLgetnumqpnz(vrxenv* env, vrxlp* lp);
int VRXLgetnumqconstrs(vrxenv* env, vrxlp* lp);
int VRXLgetnumindconstrs(vrxenv* env, vrxlp* lp);
int VRXLgetnumpwl(vrxenv* env, vrxlp* lp);
int VRXLgetnumusercuts(vrxenv* env, vrxlp* lp);
int VRXLgetnumlazyconstraints(vrxenv* env, vrxlp* lp);
int VRXLgetnumobjs(vrxenv* env, vrxlp* lp);
int VRXLgetprobtype(vrxenv* env, vrxlp* lp);
int VRXLgetobj(vrxenv* env, vrxlp* lp, double* obj, int begin, int end);
int VRXLgetlb(vrxenv* env, vrxlp* lp, double* lb, int begin, int end);
int VRXLgetub(vrxenv* env, vrxlp* lp, double* ub, int begin, int end);
int VRXLgetrhs(vrxenv* env, vrxlp* lp, double* rhs, int begin, int end);
int VRXLgetsense(vrxenv* env, vrxlp* lp, char* sense, int begin, int end);
int VRXLgetrngval(vrxenv* env, vrxlp* lp, double* rng, int begin, int end);
int VRXLgetctype(vrxenv* env, vrxlp* lp, char* ctype, int begin, int end);
int VRXLgetrows(vrxenv* env, vrxlp* lp, vrxlong* nzcnt, vrxlong* rmatbeg, int* rmatind, double* rmatval,
                vrxlong room, vrxlong* surplus, int begin, int end);
int VRXLgetcols(vrxenv* env, vrxlp* lp, vrxlong* nzcnt, vrxlong* cmatbeg, int* cmatind, double* cmatval,
                vrxlong room, vrxlong* surplus, int begin, int end);
int VRXLgetcoef(vrxenv* env, vrxlp* lp, int i, int j, double* value);
int VRXLgetobjsen(vrxenv* env, vrxlp* lp);
int VRXLgetobjoffset(vrxenv* env, vrxlp* lp, double* offset);
int VRXLgetorder(vrxenv* env, vrxlp* lp, int* cnt, int* indices, int* priority, int* direction, int room,
                 int* surplus);
int VRXLgetquad(vrxenv* env, vrxlp* lp, vrxlong* nzcnt, vrxlong* qmatbeg, int* qmatind, double* qmatval,
                vrxlong room, vrxlong* surplus, int begin, int end);
int VRXLgetqconstr(vrxenv* env, vrxlp* lp, int* linnzcnt, vrxlong* quadnzcnt, double* rhs, char* sense,
                   int* linind, double* linval, int linroom, int* linsurplus, int* quadrow, int* quadcol,
                   double* quadval, vrxlong quadroom, vrxlong* quadsurplus, int which);
int VRXLgetsos(vrxenv* env, vrxlp* lp, vrxlong* nzcnt, char* sostype, vrxlong* sosbeg, int* sosind,
               double* soswt, vrxlong room, vrxlong* surplus, int begin, int end);
int VRXLgetpwl(vrxenv* env, vrxlp* lp, int which, int* y, int* x, double* a, double* fa, int* nbreaks,
               double* breakpoints, int* nslopes, double* slopes, int room, int* surplus);
int VRXgetindconstraints(vrxenv* env, vrxlp* lp, int* type, int* indvar, int* complemented, int* nzcnt,
                         double* rhs, char* sense, int* linbeg, int* linind, double* linval, int room,
                         int* surplus, int begin, int end);
int VRXLgetcolname(vrxenv* env, vrxlp* lp, char** name, char* store, vrxlong room, vrxlong* surplus, int begin,
                   int end);
int VRXgetcolname(vrxenv* env, vrxlp* lp, char** name, char* store, int room, int* surplus, int begin, int end);
int VRXLgetrowname(vrxenv* env, vrxlp* lp, char** name, char* store, vrxlong room, vrxlong* surplus, int begin,
                   int end);
int VRXLgetprobname(vrxenv* env, vrxlp* lp, char* buf, int room, int* surplus);
int VRXLgetobjname(vrxenv* env, vrxlp* lp, char* buf, int room, int* surplus);
int VRXLgetsosname(vrxenv* env, vrxlp* lp, char** name, char* store, vrxlong room, vrxlong* surplus, int begin,
                   int end);
int VRXLgetqconstrname(vrxenv* env, vrxlp* lp, char* buf, int room, int* surplus, int which);
int VRXLgetpwlname(vrxenv* env, vrxlp* lp, char* buf, int room, int* surplus, int which);
int VRXgetindconstrname(vrxenv* env, vrxlp* lp, char* buf, int room, int* surplus, int which);
int VRXgetcolindex(vrxenv* env, vrxlp* lp, const char* name, int* index);
int VRXLgetcolindex(vrxenv* env, vrxlp* lp, const char* name, int* index);
int VRXLgetrowindex(vrxenv* env, vrxlp* lp, const char* name, int* index);
/* The pools as flat arrays owned by the library (valid until the next change): width code 14
 * (32-bit indices and count, 64-bit begins and nonzero count). */
int VRXEgetlazyconstraints(vrxenv* env, vrxlp* lp, int* width, vrxlong* rcnt, vrxlong* nzcnt, const double** rhs,
                           const char** sense, const void** rmatbeg, const void** rmatind, const double** rmatval);
int VRXEgetusercuts(vrxenv* env, vrxlp* lp, int* width, vrxlong* rcnt, vrxlong* nzcnt, const double** rhs,
                    const char** sense, const void** rmatbeg, const void** rmatind, const double** rmatval);
int VRXEgetlazyconstraintname(const vrxenv* env, const vrxlp* lp, char* buf, int room, int* surplus, int which);
int VRXEgetusercutname(const vrxenv* env, const vrxlp* lp, char* buf, int room, int* surplus, int which);

/* ---- Solving ---- */
int VRXLlpopt(vrxenv* env, vrxlp* lp);
int VRXLprimopt(vrxenv* env, vrxlp* lp);
int VRXLdualopt(vrxenv* env, vrxlp* lp);
int VRXLbaropt(vrxenv* env, vrxlp* lp);
int VRXLqpopt(vrxenv* env, vrxlp* lp);
int VRXLhybbaropt(vrxenv* env, vrxlp* lp, int method);
int VRXLhybnetopt(vrxenv* env, vrxlp* lp, int method);
int VRXLmipopt(vrxenv* env, vrxlp* lp);
int VRXmipopt(vrxenv* env, vrxlp* lp);
int VRXLmultiobjopt(vrxenv* env, vrxlp* lp, vrxparamset** paramsets);
int VRXLpopulate(vrxenv* env, vrxlp* lp);
int VRXLpresolve(vrxenv* env, vrxlp* lp, int method);
int VRXLfreepresolve(vrxenv* env, vrxlp* lp);
int VRXLbasicpresolve(vrxenv* env, vrxlp* lp, double* redlb, double* redub, int* rstat);
int VRXLstrongbranch(vrxenv* env, vrxlp* lp, const int* indices, int cnt, double* downobj, double* upobj,
                     vrxlong itlim);
int VRXLmdleave(vrxenv* env, vrxlp* lp, const int* indices, int cnt, double* downratio, double* upratio);
int VRXErunseeds(vrxenv* env, vrxlp* lp, int cnt);

/* ---- Status and solution ---- */
int VRXLgetstat(vrxenv* env, vrxlp* lp);
int VRXgetstat(vrxenv* env, vrxlp* lp);
int VRXLgetmethod(vrxenv* env, vrxlp* lp);
int VRXLgetsubmethod(vrxenv* env, vrxlp* lp);
int VRXLgetsubstat(vrxenv* env, vrxlp* lp);
int VRXLsolninfo(vrxenv* env, vrxlp* lp, int* method, int* type, int* pfeas, int* dfeas);
int VRXLsolution(vrxenv* env, vrxlp* lp, int* stat, double* objval, double* x, double* pi, double* slack,
                 double* dj);
int VRXLgetobjval(vrxenv* env, vrxlp* lp, double* objval);
int VRXgetobjval(vrxenv* env, vrxlp* lp, double* objval);
int VRXLgetx(vrxenv* env, vrxlp* lp, double* x, int begin, int end);
int VRXgetx(vrxenv* env, vrxlp* lp, double* x, int begin, int end);
int VRXLgetslack(vrxenv* env, vrxlp* lp, double* slack, int begin, int end);
int VRXLgetax(vrxenv* env, vrxlp* lp, double* ax, int begin, int end);
int VRXLgetpi(vrxenv* env, vrxlp* lp, double* pi, int begin, int end);
int VRXLgetdj(vrxenv* env, vrxlp* lp, double* dj, int begin, int end);
int VRXLgetxqxax(vrxenv* env, vrxlp* lp, double* values, int begin, int end);
int VRXLgetqconstrslack(vrxenv* env, vrxlp* lp, double* values, int begin, int end);
int VRXLgetqconstrdslack(vrxenv* env, vrxlp* lp, int which, int* nz, int* ind, double* val, int room,
                         int* surplus);
int VRXLgetbestobjval(vrxenv* env, vrxlp* lp, double* value);
int VRXLgetcutoff(vrxenv* env, vrxlp* lp, double* value);
int VRXLgetmiprelgap(vrxenv* env, vrxlp* lp, double* gap);
int VRXgetmiprelgap(vrxenv* env, vrxlp* lp, double* gap);
vrxlong VRXLgetitcnt(vrxenv* env, vrxlp* lp);
vrxlong VRXLgetphase1cnt(vrxenv* env, vrxlp* lp);
vrxlong VRXLgetbaritcnt(vrxenv* env, vrxlp* lp);
vrxlong VRXLgetsiftitcnt(vrxenv* env, vrxlp* lp);
vrxlong VRXLgetsiftphase1cnt(vrxenv* env, vrxlp* lp);
vrxlong VRXLgetcrossdexchcnt(vrxenv* env, vrxlp* lp);
vrxlong VRXLgetcrossdpushcnt(vrxenv* env, vrxlp* lp);
vrxlong VRXLgetcrosspexchcnt(vrxenv* env, vrxlp* lp);
vrxlong VRXLgetcrossppushcnt(vrxenv* env, vrxlp* lp);
vrxlong VRXLgetdsbcnt(vrxenv* env, vrxlp* lp);
vrxlong VRXLgetpsbcnt(vrxenv* env, vrxlp* lp);
vrxlong VRXLgetmipitcnt(vrxenv* env, vrxlp* lp);
vrxlong VRXLgetnodecnt(vrxenv* env, vrxlp* lp);
vrxlong VRXLgetnodeleftcnt(vrxenv* env, vrxlp* lp);
vrxlong VRXLgetnodeint(vrxenv* env, vrxlp* lp);
/* Cut families of VRXLgetnumcuts (cuts the last MIP run added); the codes
 * 0-10, 14-17 and 21 are accepted, families without a generator here count 0. */
#define VRX_CUT_COVER 0
#define VRX_CUT_FLOWCOVER 2
#define VRX_CUT_CLIQUE 3
#define VRX_CUT_FRAC 4
#define VRX_CUT_MIR 5
#define VRX_CUT_IMPLBD 8
int VRXLgetnumcuts(vrxenv* env, vrxlp* lp, int cuttype, int* num);
int VRXLgetrowinfeas(vrxenv* env, vrxlp* lp, const double* x, double* infeas, int begin, int end);
int VRXLgetcolinfeas(vrxenv* env, vrxlp* lp, const double* x, double* infeas, int begin, int end);
int VRXLgetqconstrinfeas(vrxenv* env, vrxlp* lp, const double* x, double* infeas, int begin, int end);
int VRXLgetsosinfeas(vrxenv* env, vrxlp* lp, const double* x, double* infeas, int begin, int end);
int VRXLgetindconstrinfeas(vrxenv* env, vrxlp* lp, const double* x, double* infeas, int begin, int end);
int VRXLgetdblquality(vrxenv* env, vrxlp* lp, double* quality, int what);
int VRXEshowquality(vrxenv* env, vrxlp* lp, int what);
int VRXLslackfromx(vrxenv* env, vrxlp* lp, const double* x, double* slack);
int VRXLqconstrslackfromx(vrxenv* env, vrxlp* lp, const double* x, double* slack);
double VRXEobjfromx(vrxlp* lp, const double* x);

/* ---- Basis, starts, norms, sensitivity, rays ---- */
int VRXLgetbase(vrxenv* env, vrxlp* lp, int* cstat, int* rstat);
int VRXgetbase(vrxenv* env, vrxlp* lp, int* cstat, int* rstat);
int VRXLcopybase(vrxenv* env, vrxlp* lp, const int* cstat, const int* rstat);
int VRXcopybase(vrxenv* env, vrxlp* lp, const int* cstat, const int* rstat);
int VRXEcangetbase(vrxenv* env, vrxlp* lp);
int VRXLcopystart(vrxenv* env, vrxlp* lp, const int* cstat, const int* rstat, const double* cprim,
                  const double* rprim, const double* cdual, const double* rdual);
int VRXLreadcopystartinfo(vrxenv* env, vrxlp* lp, const char* file);
int VRXLreadcopybase(vrxenv* env, vrxlp* lp, const char* file);
int VRXLmbasewrite(vrxenv* env, vrxlp* lp, const char* file);
int VRXLobjsa(vrxenv* env, vrxlp* lp, int begin, int end, double* lower, double* upper);
int VRXLrhssa(vrxenv* env, vrxlp* lp, int begin, int end, double* lower, double* upper);
int VRXLboundsa(vrxenv* env, vrxlp* lp, int begin, int end, double* lblower, double* lbupper, double* ublower,
                double* ubupper);
int VRXErangesa(vrxenv* env, vrxlp* lp, int begin, int end, double* lblower, double* lbupper, double* ublower,
                double* ubupper);
int VRXLgetray(vrxenv* env, vrxlp* lp, double* z);
int VRXLdualfarkas(vrxenv* env, vrxlp* lp, double* y, double* proof);
int VRXLgetijdiv(vrxenv* env, vrxlp* lp, int* idiv, int* jdiv);
int VRXLgetpnorms(vrxenv* env, vrxlp* lp, double* cnorm, double* rnorm, int* len);
int VRXLgetdnorms(vrxenv* env, vrxlp* lp, double* norm, int* head, int* len);
int VRXLcopypnorms(vrxenv* env, vrxlp* lp, const double* cnorm, const double* rnorm, int len);
int VRXLcopydnorms(vrxenv* env, vrxlp* lp, const double* norm, const int* head, int len);
void VRXLkillpnorms(vrxlp* lp);
void VRXLkilldnorms(vrxlp* lp);
int VRXLcrushx(vrxenv* env, vrxlp* lp, const double* x, double* prex);
int VRXLcrushpi(vrxenv* env, vrxlp* lp, const double* pi, double* prepi);
int VRXLgetprestat(vrxenv* env, vrxlp* lp, int* prestat, int* pcstat, int* prstat, int* ocstat, int* orstat);
int VRXLgetredlp(vrxenv* env, vrxlp* lp, const vrxlp** redlp);
int VRXLgetweight(vrxenv* env, vrxlp* lp, int rcnt, const vrxlong* rmatbeg, const int* rmatind,
                  const double* rmatval, double* weight, int dpriind);
int VRXLqpindefcertificate(vrxenv* env, vrxlp* lp, double* x);

/* ---- Callbacks ---- */
int VRXLsetlpcallbackfunc(vrxenv* env, vrxcallbackfn fn, void* handle);
int VRXLsetnetcallbackfunc(vrxenv* env, vrxcallbackfn fn, void* handle);
int VRXLsetmipcallbackfunc(vrxenv* env, vrxcallbackfn fn, void* handle);
int VRXLsetinfocallbackfunc(vrxenv* env, vrxcallbackfn fn, void* handle);
int VRXsetinfocallbackfunc(vrxenv* env, vrxcallbackfn fn, void* handle);
int VRXLsettuningcallbackfunc(vrxenv* env, vrxcallbackfn fn, void* handle);
int VRXLsetbranchcallbackfunc(vrxenv* env, vrxbranchcallbackfn fn, void* handle);
int VRXLsetbranchnosolncallbackfunc(vrxenv* env, vrxbranchcallbackfn fn, void* handle);
int VRXLsetusercutcallbackfunc(vrxenv* env, vrxcutcallbackfn fn, void* handle);
int VRXLsetlazyconstraintcallbackfunc(vrxenv* env, vrxcutcallbackfn fn, void* handle);
int VRXLsetheuristiccallbackfunc(vrxenv* env, vrxheuristiccallbackfn fn, void* handle);
int VRXLsetincumbentcallbackfunc(vrxenv* env, vrxincumbentcallbackfn fn, void* handle);
int VRXsetincumbentcallbackfunc(vrxenv* env, vrxincumbentcallbackfn fn, void* handle);
int VRXLsetsolvecallbackfunc(vrxenv* env, vrxsolvecallbackfn fn, void* handle);
int VRXSsetnodecallbackfunc(vrxenv* env, vrxnodecallbackfn fn, void* handle);
int VRXSsetdeletenodecallbackfunc(vrxenv* env, vrxdeletenodecallbackfn fn, void* handle);
int VRXLgetcallbackinfo(vrxenv* env, void* cbdata, int wherefrom, int which, void* result);
int VRXgetcallbackinfo(vrxenv* env, void* cbdata, int wherefrom, int which, void* result);
int VRXLgetcallbackincumbent(vrxenv* env, void* cbdata, int wherefrom, double* x, int begin, int end);
int VRXLgetcallbacknodelp(vrxenv* env, void* cbdata, int wherefrom, vrxlp** nodelp);
int VRXLgetcallbacknodex(vrxenv* env, void* cbdata, int wherefrom, double* x, int begin, int end);
int VRXLgetcallbacknodelb(vrxenv* env, void* cbdata, int wherefrom, double* lb, int begin, int end);
int VRXLgetcallbacknodeub(vrxenv* env, void* cbdata, int wherefrom, double* ub, int begin, int end);
int VRXLgetcallbacknodeobjval(vrxenv* env, void* cbdata, int wherefrom, double* objval);
int VRXLgetcallbacknodeintfeas(vrxenv* env, void* cbdata, int wherefrom, int* feas, int begin, int end);
int VRXLgetcallbackpseudocosts(vrxenv* env, void* cbdata, int wherefrom, double* uppc, double* downpc, int begin,
                               int end);
int VRXLgetcallbacksosinfo(vrxenv* env, void* cbdata, int wherefrom, int sosindex, int member, int which,
                           void* result);
int VRXLgetcallbackbranchconstraints(vrxenv* env, void* cbdata, int wherefrom, int which, int* rcnt,
                                     vrxlong* nzcnt, double* rhs, char* sense, vrxlong* rmatbeg, int* rmatind,
                                     double* rmatval, vrxlong room, vrxlong* surplus);
int VRXSgetcallbacknodeinfo(vrxenv* env, void* cbdata, int wherefrom, vrxlong nodeindex, int which,
                            void* result);
int VRXSgetcallbackseqinfo(vrxenv* env, void* cbdata, int wherefrom, vrxlong seqid, int which, void* result);
int VRXLcutcallbackadd(vrxenv* env, void* cbdata, int wherefrom, int nzcnt, double rhs, int sense,
                       const int* cutind, const double* cutval, int purgeable);
int VRXLcutcallbackaddlocal(vrxenv* env, void* cbdata, int wherefrom, int nzcnt, double rhs, int sense,
                            const int* cutind, const double* cutval);
int VRXLbranchcallbackbranchconstraints(vrxenv* env, void* cbdata, int wherefrom, int rcnt, int nzcnt,
                                        const double* rhs, const char* sense, const int* rmatbeg,
                                        const int* rmatind, const double* rmatval, double nodeest,
                                        void* userhandle, vrxlong* seqnum);
int VRXLbranchcallbackbranchgeneral(vrxenv* env, void* cbdata, int wherefrom, int varcnt, const int* varind,
                                    const char* varlu, const double* varbd, int rcnt, int nzcnt,
                                    const double* rhs, const char* sense, const int* rmatbeg, const int* rmatind,
                                    const double* rmatval, double nodeest, void* userhandle, vrxlong* seqnum);
int VRXSbranchcallbackbranchbds(vrxenv* env, void* cbdata, int wherefrom, int cnt, const int* indices,
                                const char* lu, const double* bd, double nodeest, void* userhandle,
                                vrxlong* seqnum);
int VRXSbranchcallbackbranchasVORAX(vrxenv* env, void* cbdata, int wherefrom, int num, void* userhandle,
                                    vrxlong* seqnum);
int VRXLcallbacksetuserhandle(vrxenv* env, void* cbdata, int wherefrom, void* userhandle, void** oldhandle);
int VRXLcallbacksetnodeuserhandle(vrxenv* env, void* cbdata, int wherefrom, int nodeindex, void* userhandle,
                                  void** olduserhandle);
int VRXEgetThreadNumber(vrxenv* env, void* cbdata, int wherefrom, void* handle);
int VRXLcallbacksetfunc(vrxenv* env, vrxlp* lp, vrxlong contextmask, vrxgenericcallbackfn fn, void* handle);
int VRXLmodelasstcallbacksetfunc(vrxenv* env, vrxlp* lp, vrxmodelasstcallbackfn fn, void* handle);
int VRXLcallbackabort(vrxcallbackcontext* context);
int VRXLcallbackexitcutloop(vrxcallbackcontext* context);
int VRXLcallbackprunenode(vrxcallbackcontext* context);
int VRXLcallbackgetinfoint(vrxcallbackcontext* context, int what, int* data);
int VRXLcallbackgetinfolong(vrxcallbackcontext* context, int what, vrxlong* data);
int VRXLcallbackgetinfodbl(vrxcallbackcontext* context, int what, double* data);
int VRXLcallbackgetrelaxationpoint(vrxcallbackcontext* context, double* x, int begin, int end, double* obj);
int VRXLcallbackgetrelaxationstatus(vrxcallbackcontext* context, int* status, vrxlong flags);
int VRXLcallbackgetcandidatepoint(vrxcallbackcontext* context, double* x, int begin, int end, double* obj);
int VRXLcallbackgetcandidateray(vrxcallbackcontext* context, double* x, int begin, int end);
int VRXLcallbackcandidateispoint(vrxcallbackcontext* context, int* ispoint);
int VRXLcallbackcandidateisray(vrxcallbackcontext* context, int* isray);
int VRXLcallbackgetincumbent(vrxcallbackcontext* context, double* x, int begin, int end, double* obj);
int VRXLcallbackgetlocallb(vrxcallbackcontext* context, double* lb, int begin, int end);
int VRXLcallbackgetlocalub(vrxcallbackcontext* context, double* ub, int begin, int end);
int VRXLcallbackgetgloballb(vrxcallbackcontext* context, double* lb, int begin, int end);
int VRXLcallbackgetglobalub(vrxcallbackcontext* context, double* ub, int begin, int end);
int VRXLcallbackaddusercuts(vrxcallbackcontext* context, int rcnt, vrxlong nzcnt, const double* rhs,
                            const char* sense, const vrxlong* rmatbeg, const int* rmatind, const double* rmatval,
                            const int* purgeable, const int* local);
int VRXLcallbackrejectcandidate(vrxcallbackcontext* context, int rcnt, vrxlong nzcnt, const double* rhs,
                                const char* sense, const vrxlong* rmatbeg, const int* rmatind,
                                const double* rmatval);
int VRXLcallbackrejectcandidatelocal(vrxcallbackcontext* context, int rcnt, vrxlong nzcnt, const double* rhs,
                                     const char* sense, const vrxlong* rmatbeg, const int* rmatind,
                                     const double* rmatval);
int VRXLcallbackpostheursoln(vrxcallbackcontext* context, int cnt, const int* ind, const double* val,
                             double obj, int strategy);
int VRXLcallbackmakebranch(vrxcallbackcontext* context, int varcnt, const int* varind, const char* varlu,
                           const double* varbd, int rcnt, vrxlong nzcnt, const double* rhs, const char* sense,
                           const vrxlong* rmatbeg, const int* rmatind, const double* rmatval, double nodeest,
                           vrxlong* seqnum);

/* ---- Conflicts and feasibility relaxation ---- */
int VRXLrefineconflictext(vrxenv* env, vrxlp* lp, vrxlong grpcnt, vrxlong concnt, const double* grppref,
                          const vrxlong* grpbeg, const int* grpind, const char* grptype);
int VRXLrefinemipstartconflictext(vrxenv* env, vrxlp* lp, int mipstartindex, vrxlong grpcnt, vrxlong concnt,
                                  const double* grppref, const vrxlong* grpbeg, const int* grpind,
                                  const char* grptype);
int VRXLgetconflictext(vrxenv* env, vrxlp* lp, int* grpstat, vrxlong begin, vrxlong end);
int VRXLgetconflict(vrxenv* env, vrxlp* lp, int* confstat, int* rowind, int* rowbdstat, int* confnumrows,
                    int* colind, int* colbdstat, int* confnumcols);
int VRXLclpwrite(vrxenv* env, vrxlp* lp, const char* file);
int VRXEfeasopt(vrxenv* env, vrxlp* lp, const double* rhs, const double* rng, const double* lb, const double* ub,
                const double* qc);
int VRXLfeasoptext(vrxenv* env, vrxlp* lp, int grpcnt, vrxlong concnt, const double* grppref,
                   const vrxlong* grpbeg, const int* grpind, const char* grptype);

/* ---- Tuning ---- */
int VRXLtuneparam(vrxenv* env, vrxlp* lp, int intcnt, const int* intnum, const int* intval, int dblcnt,
                  const int* dblnum, const double* dblval, int strcnt, const int* strnum, char** strval,
                  int* tunestat);
int VRXLtuneparamprobset(vrxenv* env, int filecnt, char** filename, char** filetype, int intcnt,
                         const int* intnum, const int* intval, int dblcnt, const int* dblnum,
                         const double* dblval, int strcnt, const int* strnum, char** strval, int* tunestat);

/* ---- Solution pool and MIP starts ---- */
int VRXLgetsolnpoolnumsolns(vrxenv* env, vrxlp* lp);
int VRXLgetsolnpoolnumreplaced(vrxenv* env, vrxlp* lp);
int VRXLgetsolnpoolmeanobjval(vrxenv* env, vrxlp* lp, double* value);
int VRXLgetsolnpoolobjval(vrxenv* env, vrxlp* lp, int soln, double* value);
int VRXLgetsolnpoolx(vrxenv* env, vrxlp* lp, int soln, double* x, int begin, int end);
int VRXLgetsolnpoolslack(vrxenv* env, vrxlp* lp, int soln, double* slack, int begin, int end);
int VRXLgetsolnpoolqconstrslack(vrxenv* env, vrxlp* lp, int soln, double* slack, int begin, int end);
int VRXLgetsolnpoolintquality(vrxenv* env, vrxlp* lp, int soln, int* quality, int what);
int VRXLgetsolnpooldblquality(vrxenv* env, vrxlp* lp, int soln, double* quality, int what);
int VRXLdelsolnpoolsolns(vrxenv* env, vrxlp* lp, int begin, int end);
int VRXLaddsolnpooldivfilter(vrxenv* env, vrxlp* lp, double lowercutoff, double uppercutoff, int nzcnt,
                             const int* ind, const double* weight, const double* refval, const char* name);
int VRXLaddsolnpoolrngfilter(vrxenv* env, vrxlp* lp, double lb, double ub, int nzcnt, const int* ind,
                             const double* val, const char* name);
int VRXLdelsolnpoolfilters(vrxenv* env, vrxlp* lp, int begin, int end);
int VRXLgetsolnpoolnumfilters(vrxenv* env, vrxlp* lp);
int VRXLgetsolnpoolfiltername(vrxenv* env, vrxlp* lp, char* buf, int room, int* surplus, int which);
int VRXLEgetsolnpoolfilter(vrxenv* env, vrxlp* lp, int which, int* type, double* lower, double* upper,
                           int* nzcnt, int* ind, double* val, double* refval, int room, int* surplus);
int VRXLreadcopysolnpoolfilters(vrxenv* env, vrxlp* lp, const char* file);
int VRXLfltwrite(vrxenv* env, vrxlp* lp, const char* file);
int VRXLsolwritesolnpool(vrxenv* env, vrxlp* lp, int soln, const char* file);
int VRXLsolwritesolnpoolall(vrxenv* env, vrxlp* lp, const char* file);
int VRXLaddmipstarts(vrxenv* env, vrxlp* lp, int mcnt, vrxlong nzcnt, const vrxlong* beg, const int* varindices,
                     const double* values, const int* effortlevel, char** mipstartname);
int VRXaddmipstarts(vrxenv* env, vrxlp* lp, int mcnt, int nzcnt, const int* beg, const int* varindices,
                    const double* values, const int* effortlevel, char** mipstartname);
int VRXLchgmipstarts(vrxenv* env, vrxlp* lp, int mcnt, const int* mipstartindices, vrxlong nzcnt,
                     const vrxlong* beg, const int* varindices, const double* values, const int* effortlevel);
int VRXLdelmipstarts(vrxenv* env, vrxlp* lp, int begin, int end);
int VRXdelmipstarts(vrxenv* env, vrxlp* lp, int begin, int end);
int VRXLgetmipstarts(vrxenv* env, vrxlp* lp, vrxlong* nzcnt, vrxlong* beg, int* varindices, double* values,
                     int* effortlevel, vrxlong room, vrxlong* surplus, int begin, int end);
int VRXgetmipstarts(vrxenv* env, vrxlp* lp, int* nzcnt, int* beg, int* varindices, double* values,
                    int* effortlevel, int room, int* surplus, int begin, int end);
int VRXLgetnummipstarts(vrxenv* env, vrxlp* lp);
int VRXgetnummipstarts(vrxenv* env, vrxlp* lp);
int VRXLgetmipstartname(vrxenv* env, vrxlp* lp, char** name, char* store, vrxlong room, vrxlong* surplus,
                        int begin, int end);
int VRXLgetmipstartindex(vrxenv* env, vrxlp* lp, const char* name, int* index);
int VRXLreadcopymipstarts(vrxenv* env, vrxlp* lp, const char* file);
int VRXLwritemipstarts(vrxenv* env, vrxlp* lp, const char* file, int begin, int end);

/* ---- Multiple objectives ---- */
/* Criteria are solved by priority, highest first; the criteria of one priority
 * are summed with their weights. Information on each solved level: */
#define VRX_MULTIOBJ_ERROR 0       /* int: the library status of the level's run */
#define VRX_MULTIOBJ_STATUS 1      /* int: status of the level's run */
#define VRX_MULTIOBJ_TIME 2        /* dbl: seconds of the level's run */
#define VRX_MULTIOBJ_DETTIME 3     /* dbl: the same, the library keeps no deterministic clock */
#define VRX_MULTIOBJ_BARITCNT 4    /* cnt: barrier iterations */
#define VRX_MULTIOBJ_SIFTITCNT 5   /* cnt: sifting iterations */
#define VRX_MULTIOBJ_SIFTPHASE1CNT 6
#define VRX_MULTIOBJ_DEGCNT 7
#define VRX_MULTIOBJ_ITCNT 8       /* cnt: simplex iterations */
#define VRX_MULTIOBJ_PHASE1CNT 9   /* cnt: phase-one iterations */
#define VRX_MULTIOBJ_PPUSH 10      /* cnt 10..13: crossover steps, not counted (-1) */
#define VRX_MULTIOBJ_PEXCH 11
#define VRX_MULTIOBJ_DPUSH 12
#define VRX_MULTIOBJ_DEXCH 13
#define VRX_MULTIOBJ_OBJVAL 14     /* dbl: the level's optimum */
#define VRX_MULTIOBJ_BESTOBJVAL 15 /* dbl: the level's best bound */
#define VRX_MULTIOBJ_NODECNT 16    /* cnt: nodes of the level's run */
#define VRX_MULTIOBJ_PRIORITY 17   /* dim: the level's priority */
#define VRX_MULTIOBJ_METHOD 18     /* int: the method of the level's run */
#define VRX_MULTIOBJ_NODELEFTCNT 19 /* cnt: nodes left when the run stopped */
#define VRX_MULTIOBJ_NOBJS 20      /* dim: criteria in the level */
#define VRX_MULTIOBJ_PFEAS 21      /* int: 1 when the level's run found a primal feasible point */
#define VRX_MULTIOBJ_DFEAS 22      /* int: 1 when it found a dual feasible point */
int VRXLsetnumobjs(vrxenv* env, vrxlp* lp, int n);
int VRXLmultiobjsetobj(vrxenv* env, vrxlp* lp, int objind, int objnz, const int* indices, const double* values,
                       double offset, double weight, int priority, double abstol, double reltol,
                       const char* objname);
int VRXmultiobjgetobj(vrxenv* env, vrxlp* lp, int n, double* coeffs, int begin, int end, double* offset,
                      double* weight, int* priority, double* abstol, double* reltol);
int VRXEismultiobj(vrxenv* env, vrxlp* lp);
int VRXEgetnumprios(vrxenv* env, vrxlp* lp);
int VRXLmultiobjgetintinfo(vrxenv* env, vrxlp* lp, int subprob, int* value, int what);
int VRXLmultiobjgetdblinfo(vrxenv* env, vrxlp* lp, int subprob, double* value, int what);
int VRXLmultiobjgetcntinfo(vrxenv* env, vrxlp* lp, int subprob, vrxlong* value, int what);
int VRXLmultiobjgetdiminfo(vrxenv* env, vrxlp* lp, int subprob, int* value, int what);
int VRXLmultiobjgetnumsolves(vrxenv* env, vrxlp* lp);

/* ---- Annotations ---- */
int VRXLnewlongannotation(vrxenv* env, vrxlp* lp, const char* name, vrxlong defval);
int VRXLnewdblannotation(vrxenv* env, vrxlp* lp, const char* name, double defval);
int VRXLdellongannotation(vrxenv* env, vrxlp* lp, int begin, int end);
int VRXLdeldblannotation(vrxenv* env, vrxlp* lp, int begin, int end);
int VRXLgetnumlongannotations(vrxenv* env, vrxlp* lp);
int VRXLgetnumdblannotations(vrxenv* env, vrxlp* lp);
int VRXLgetlongannotationindex(vrxenv* env, vrxlp* lp, const char* name, int* index);
int VRXLgetdblannotationindex(vrxenv* env, vrxlp* lp, const char* name, int* index);
int VRXLgetlongannotationname(vrxenv* env, vrxlp* lp, int which, char* buf, int room, int* surplus);
int VRXLgetdblannotationname(vrxenv* env, vrxlp* lp, int which, char* buf, int room, int* surplus);
int VRXLgetlongannotationdefval(vrxenv* env, vrxlp* lp, int which, vrxlong* defval);
int VRXLgetdblannotationdefval(vrxenv* env, vrxlp* lp, int which, double* defval);
int VRXLgetlongannotations(vrxenv* env, vrxlp* lp, int which, int objtype, vrxlong* values, int begin, int end);
int VRXLgetdblannotations(vrxenv* env, vrxlp* lp, int which, int objtype, double* values, int begin, int end);
int VRXLsetlongannotations(vrxenv* env, vrxlp* lp, int which, int objtype, int cnt, const int* indices,
                           const vrxlong* values);
int VRXLsetdblannotations(vrxenv* env, vrxlp* lp, int which, int objtype, int cnt, const int* indices,
                          const double* values);
int VRXLreadcopyannotations(vrxenv* env, vrxlp* lp, const char* file);
int VRXLwriteannotations(vrxenv* env, vrxlp* lp, const char* file);
int VRXLwritebendersannotation(vrxenv* env, vrxlp* lp, const char* file);

/* ---- Files ---- */
int VRXLwriteprob(vrxenv* env, vrxlp* lp, const char* file, const char* filetype);
int VRXwriteprob(vrxenv* env, vrxlp* lp, const char* file, const char* filetype);
int VRXLreadcopyprob(vrxenv* env, vrxlp* lp, const char* file, const char* filetype);
int VRXLordwrite(vrxenv* env, vrxlp* lp, const char* file);
int VRXLreadcopyorder(vrxenv* env, vrxlp* lp, const char* file);

/* ---- Tuning ----
 * Solves the problem under each setting of the library's list and keeps the
 * fastest; the parameters named in fixedids keep their current values. On
 * return the environment holds the chosen settings (held ones included).
 * timelimit bounds the whole search in seconds; progress, when given, is told
 * the percentage done after each solve and stops the search by answering
 * non-zero. tunestat: 0 when the list was tried to the end, otherwise
 * VRX_TUNE_ABORT or VRX_TUNE_TIME_LIM. */
#define VRX_TUNE_ABORT 1
#define VRX_TUNE_TIME_LIM 2
typedef int (*vrxtuneprogressfn)(void* handle, double percent);
int VRXEtuneparam(vrxenv* env, vrxlp* lp, int fixedcnt, const int* fixedids, double timelimit,
                  vrxtuneprogressfn progress, void* handle, int* tunestat);

#ifdef __cplusplus
}
#endif

#endif
