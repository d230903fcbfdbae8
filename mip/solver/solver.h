// The MIP solver object: one problem of the Vorax library as an algorithm of the modelling layer.
#pragma once

#include <pthread.h>

#include <iosfwd>
#include <new>

#include "mip/solver/cache.h"
#include "mip/solver/carray.h"
#include "mip/solver/index_manager.h"
#include "modelling/env/algorithm.h"
#include "modelling/env/arrays.h"
#include "modelling/env/env.h"
#include "vorax.h"

class QorVoraxI;
class QorVoraxCallbackManager;
class VrxGoalBCallbackI;
class VrxGoalNCallbackI;
class VrxGoalICallbackI;
class VrxGoalUCCallbackI;
class VrxGoalLCCallbackI;
class QorObjectiveI;
class QorRangeI;
class QorForAllRangeI;
class QorNumVarArray;
class QorNumExprI;
class QorConstraintI;
class QorLPExtractorManager;
class QorDefaultLPExtractor;
class QorColumnExtractor;
class QorExprParser;
class QorConstraintArray;
class QorConstraint;
class QorModel;
class QorNumVarI;
class QorNumExprArray;
class QorObjective;
class QorExtractableArray;
class VrxNodeI;
struct QorVoraxAnnotationTable;

typedef vrxenv* (*QorVoraxOpener)(const char* name, int number, char** arguments, int* status);

class QorVorax : public QorAlgorithm {
 public:
  enum Algorithm {
    NoAlg = -1, AutoAlg = 0, Primal = 1, Dual = 2, Network = 3, Barrier = 4, Sifting = 5, Concurrent = 6,
    FeasOpt = 11, MIP = 12
  };
  enum BasisStatus { AtLower = 0, Basic = 1, AtUpper = 2, FreeOrSuperbasic = 3 };
  enum BranchDirection { BranchGlobal = 0, BranchUp = 1, BranchDown = -1 };
  enum MIPStartEffort {
    MIPStartAuto = 0,
    MIPStartCheckFeas = 1,
    MIPStartSolveFixed = 2,
    MIPStartSolveMIP = 3,
    MIPStartRepair = 4
  };
  enum ConflictStatus { ConflictExcluded = -1, ConflictPossibleMember = 0, ConflictMember = 3 };
  // Annotation handles: the slot that holds the annotation's library index;
  // the tag keeps long and num handles apart.
  template <class Tag>
  class AnnotationHandle {
   public:
    explicit AnnotationHandle(int* slot = nullptr) : _impl(slot) {}
    int* getImpl() const { return _impl; }

   private:
    int* _impl;
  };
  using LongAnnotation = AnnotationHandle<struct LongAnnotationTag>;
  using NumAnnotation = AnnotationHandle<struct NumAnnotationTag>;
  static const char* const BendersAnnotation;
  // A solution quality measure: the library's code, passed on unchanged.
  enum Quality : int {
    MaxPrimalInfeas = 1, MaxScaledPrimalInfeas = 2, SumPrimalInfeas = 3, SumScaledPrimalInfeas = 4,
    MaxDualInfeas = 5, MaxScaledDualInfeas = 6, SumDualInfeas = 7, SumScaledDualInfeas = 8, MaxIntInfeas = 9,
    SumIntInfeas = 10, MaxPrimalResidual = 11, MaxScaledPrimalResidual = 12, SumPrimalResidual = 13,
    SumScaledPrimalResidual = 14, MaxX = 23, MaxScaledX = 24, MaxPi = 25, MaxScaledPi = 26, MaxSlack = 27,
    MaxScaledSlack = 28, MaxRedCost = 29, MaxScaledRedCost = 30, SumX = 31, SumScaledX = 32, SumSlack = 35,
    SumScaledSlack = 36, ObjGap = 40, MaxQCPrimalResidual = 43, SumQCPrimalResidual = 44, MaxQCSlackInfeas = 45,
    SumQCSlackInfeas = 46, MaxQCSlack = 47, SumQCSlack = 48, MaxIndSlackInfeas = 49, SumIndSlackInfeas = 50,
    KappaStable = 52, KappaMax = 57, MaxPWLSlackInfeas = 58, SumPWLSlackInfeas = 59
  };
  // What the library tells of one level of a multi-objective run.
  enum MultiObjIntInfo { MultiObjError = 0, MultiObjStatus = 1, MultiObjPriority = 17, MultiObjMethod = 18 };
  enum MultiObjNumInfo { MultiObjTime = 2, MultiObjDetTime = 3, MultiObjObjValue = 14, MultiObjBestObjValue = 15 };
  enum MultiObjInt64Info {
    MultiObjNbarrierIterations = 4, MultiObjNsiftingIterations = 5, MultiObjNsiftingPhase1Iterations = 6,
    MultiObjNdegenerateIterations = 7, MultiObjNiterations = 8, MultiObjNphase1Iterations = 9,
    MultiObjNprimalPushes = 10, MultiObjNprimalExchanges = 11, MultiObjNdualPushes = 12,
    MultiObjNdualExchanges = 13, MultiObjNnodes = 16, MultiObjNnodesLeft = 19
  };
  enum VoraxStatus {
    Unknown = 0, Optimal = 1, Unbounded = 2, Infeasible = 3, InfOrUnbd = 4, OptimalInfeas = 5, NumBest = 6,
    AbortItLim = 10, AbortTimeLim = 11, AbortObjLim = 12, AbortUser = 13, FeasibleRelaxedSum = 14,
    OptimalRelaxedSum = 15, FeasibleRelaxedInf = 16, OptimalRelaxedInf = 17, FeasibleRelaxedQuad = 18,
    OptimalRelaxedQuad = 19, OptimalFaceUnbounded = 20, AbortPrimObjLim = 21, AbortDualObjLim = 22,
    Feasible = 23, FirstOrder = 24, AbortDetTimeLim = 25, ConflictFeasible = 30, ConflictMinimal = 31,
    ConflictAbortContradiction = 32, ConflictAbortTimeLim = 33, ConflictAbortItLim = 34,
    ConflictAbortNodeLim = 35, ConflictAbortObjLim = 36, ConflictAbortMemLim = 37, ConflictAbortUser = 38,
    ConflictAbortDetTimeLim = 39, OptimalTol = 102, SolLim = 104, NodeLimFeas = 105, NodeLimInfeas = 106,
    FailFeas = 109, FailInfeas = 110, MemLimFeas = 111, MemLimInfeas = 112, FailFeasNoTree = 116,
    FailInfeasNoTree = 117, AbortRelaxed = 126, PopulateSolLim = 128, OptimalPopulated = 129,
    OptimalPopulatedTol = 130, MultiObjOptimal = 301, MultiObjInfeasible = 302, MultiObjInfOrUnbd = 303,
    MultiObjUnbounded = 304, MultiObjNonOptimal = 305, MultiObjStopped = 306
  };
  // Parameter kinds: each value is a library parameter id.
  enum IntParam : int {
    RootAlg = 1062, NodeAlg = 2026, Threads = 1067, RandomSeed = 1124, DataCheck = 1056, ScreenOutput = 1035,
    CacheMode = 1162
  };
  enum LongParam : int { NodeLim = 2017 };
  enum BoolParam : int { PreInd = 1030 };
  enum NumParam : int { TiLim = 1039, EpGap = 2009, EpAGap = 2008, EpRHS = 1016 };
  enum StringParam : int {};

  class Exception : public QorAlgorithm::Exception {
   public:
    Exception(int status = 0, const char* message = nullptr)
        : QorAlgorithm::Exception(message, 1), _status(status) {}
    Exception(const char* message, int status) : QorAlgorithm::Exception(message, 1), _status(status) {}
    int getStatus() const { return _status; }

   private:
    int _status;
  };
  class UnknownExtractableException : public Exception {
   public:
    explicit UnknownExtractableException(const QorExtractableI* e)
        : Exception("UnknownExtractableException: extractable is not known to QorVorax algorithm", -1),
          extractable(e) {}
    const QorExtractableI* extractable;
  };
  class ExtractedConstraintException : public Exception {
   public:
    explicit ExtractedConstraintException(const QorExtractableI* e)
        : Exception("ExtractedConstraintException: constraint already extracted", -1), extractable(e) {}
    const QorExtractableI* extractable;
  };
  class InvalidCutException : public Exception {
   public:
    explicit InvalidCutException(const QorExtractableI* e)
        : Exception("InvalidCutException: invalid cut", -1), extractable(e) {}
    const QorExtractableI* extractable;
  };

  // Legacy callbacks (mip/callbacks/callbacks.h).
  class Callback;
  class CallbackI;
  class OptimizationCallbackI;
  class ContinuousCallbackI;
  class CrossoverCallbackI;
  class NetworkCallbackI;
  class MIPInfoCallbackI;
  class BarrierCallbackI;
  class SimplexCallbackI;
  class ProbingInfoCallbackI;
  class FractionalCutInfoCallbackI;
  class FlowMIRCutInfoCallbackI;
  class DisjunctiveCutInfoCallbackI;
  class MIPCallbackI;
  class NodeCallbackI;
  class ControlCallbackI;
  class IncumbentCallbackI;
  class ProbingCallbackI;
  class FractionalCutCallbackI;
  class FlowMIRCutCallbackI;
  class DisjunctiveCutCallbackI;
  class BranchCallbackI;
  class HeuristicCallbackI;
  class SolveCallbackI;
  class UserCutCallbackI;
  class LazyConstraintCallbackI;
  class TuningCallbackI;

  // Goals and goal-driven search (mip/goals/goals.h).
  class GoalBaseI;
  class GoalI;
  class Goal;
  class EvaluatorI;
  class NodeEvaluatorI;
  class NodeEvaluator;
  class SearchLimitI;
  class SearchLimit;
  // Solves with goal-driven branch and bound; the goal is released afterwards.
  using QorAlgorithm::solve;
  bool solve(Goal goal) const;
  static Goal Apply(QorVorax vorax, Goal goal, NodeEvaluator evaluator);
  static Goal LimitSearch(QorVorax vorax, Goal goal, SearchLimit limit);
  static SearchLimit OrLimit(long limit);

  class ParameterSetI;
  class ParameterSet {
   public:
    ParameterSet(ParameterSetI* impl = nullptr) : _impl(impl) {}
    explicit ParameterSet(QorEnv env);
    ParameterSetI* getImpl() const { return _impl; }
    void end();

   private:
    ParameterSetI* _impl;
  };

  QorVorax(QorEnv env);
  QorVorax(QorVoraxI* impl);
  QorVoraxI* getImpl() const;
  void construct(QorEnvI* env, QorVoraxOpener opener, const char* name, int number, char** arguments,
                 void* extra);

  static char* GetVersion(char* buffer, int length);
  static vrxenv* localInit(const char* name, int number, char** arguments, int* status);
};

std::ostream& operator<<(std::ostream& os, QorVorax::Algorithm a);
std::ostream& operator<<(std::ostream& os, QorVorax::BasisStatus s);
std::ostream& operator<<(std::ostream& os, QorVorax::BranchDirection d);
std::ostream& operator<<(std::ostream& os, QorVorax::VoraxStatus s);
const char* QorGetQorVoraxVersionString();

// Parameter values kept outside the library, applied in one go.
class QorVorax::ParameterSetI {
 public:
  static void* operator new(size_t size, QorEnvI* env);
  static void operator delete(void*, QorEnvI*) {}
  void operator delete(ParameterSetI* p, std::destroying_delete_t, size_t size);
  explicit ParameterSetI(QorEnvI* env) : env(env) {}
  ~ParameterSetI();
  void setParam(IntParam id, int v);
  void setParam(LongParam id, long long v);
  void setParam(BoolParam id, long v);
  void setParam(NumParam id, double v);
  void setParam(StringParam id, const char* v);
  int getParam(IntParam id) const;
  long long getParam(LongParam id) const;
  long getParam(BoolParam id) const;
  double getParam(NumParam id) const;
  const char* getParam(StringParam id) const;
  void clear();
  void read(const char* file);
  void write(const char* file) const;
  void applyTo(QorVoraxI* solver);
  void extractFrom(QorVoraxI* solver);

  QorEnvI* env;
  QorCarray<int> intIds;
  QorCarray<int> intValues;
  QorCarray<int> boolIds;
  QorCarray<long> boolValues;
  QorCarray<int> numIds;
  QorCarray<double> numValues;
  QorCarray<int> strIds;
  QorCarray<char*> strValues;
  QorCarray<int> longIds;
  QorCarray<long long> longValues;
};

class QorVoraxMutex {
 public:
  explicit QorVoraxMutex(long);
  virtual int lock() { return pthread_mutex_lock(&mutex); }
  virtual int unlock() { return pthread_mutex_unlock(&mutex); }
  virtual ~QorVoraxMutex() { pthread_mutex_destroy(&mutex); }

 private:
  pthread_mutex_t mutex;
};

struct QorVoraxSolnCache {
  QorCarray<double> values;
  long valid = 0;
};
struct QorVoraxIntSolnCache {
  QorCarray<int> values;
  long valid = 0;
};
struct QorVoraxPoolCache {
  QorCarray<double> values;
  long valid = 0;
  long solnIndex = -1;
};

class QorVoraxI : public QorAlgorithmI {
 public:
  enum Type { Continuous = 'C', Integer = 'I', Boolean = 'B', SemiCont = 'S', SemiInt = 'N' };

  QorVoraxI(QorEnvI* env, QorVoraxOpener opener, const char* name, int number, char** arguments, void* extra);
  ~QorVoraxI() override;

  // Library handles, channels and errors.
  void init(QorVoraxOpener opener, const char* name, int number, char** arguments);
  [[noreturn]] void vrxthrow(int status) const;
  [[noreturn]] void throwNotExtracted(const QorExtractableI* object) const;
  vrxenv* getVoraxEnv() const { return env; }
  vrxlp* getVoraxLP() const { return lp; }
  const char* probName(char* buffer) const;
  const char* getVersion() const;
  int getVersionNumber() const;
  int getVoraxNcols() const { return nCols; }
  int getVoraxNrows() const { return nRows; }
  int getVoraxNQCs() const { return nQCs; }
  int getVoraxNindicators() const;
  int getVoraxNLCs() const;
  int getVoraxNUCs() const;
  void minTmpSize(long n) const;

  // Algorithm entry points.
  void extract(const QorExtractableI* e) override;
  long apply(const QorChange& c, const QorExtractableI* e) override;
  long apply(const QorChange& c) override;
  void remove(const QorExtractableI* e) override;
  long doExtract(const QorExtractableI*, void**) override { return 0; }
  long doRemove(const QorExtractableI*, void*) override { return 0; }
  long doApply(const QorChange*, void**, const QorExtractableI*) override { return 0; }
  void clear() override;

  // Index cells of extracted objects.
  int* getVarIndexOrException(const QorExtractableI* object) const;
  int* getVarIndexOrNull(const QorExtractableI* object) const;  // null when the object has no column
  int* getConIndexOrException(const QorExtractableI* object) const;
  int* getConIndexOrNull(const QorExtractableI* object) const;  // null when the object has no row cell
  void getVarIndices(QorCarray<int*>& cells, QorExtractableArray objects) const;
  void getConIndices(QorCarray<int*>& cells, QorExtractableArray objects) const;
  void getVarIndicesOrException(QorCarray<int*>& cells, QorExtractableArray objects) const;
  void getConIndicesOrException(QorCarray<int*>& cells, QorExtractableArray objects) const;
  void copyIndices(QorCarray<int>& indices, const QorCarray<int*>& cells) const;
  // The row cell recorded for an object (a constraint turned into another row kind).
  void setConCell(const QorExtractableI* object, int* cell);

  // Extraction helpers.
  QorLPExtractorManager* getExtractorManager() const { return extractorManager; }
  QorDefaultLPExtractor* getDefaultExtractor() const { return defaultExtractor; }
  QorColumnExtractor* getColumnExtractor() const { return columnExtractor; }
  QorExprParser* getCurrentBaseExprParser() const { return exprParser; }
  QorExprParser* popExprParser();
  void pushExprParser(QorExprParser* parser);
  // Keeps the algorithm's per-id use mark in line with the manager's records.
  void syncUse(long id);

  // Rows, columns and flush.
  int* makeCol(QorExtractableI* object, double lb, double ub, int type, const char* name);
  int* makeRow(QorExtractableI* object, double lb, double ub, const char* name);
  void invalidate() const;
  void flush(long force) const;
  void doflush() const;
  void flushCtype() const;
  void flushOrder() const;
  void unflushOrder();
  bool isMIP() const;
  // Appends the instances that the extraction added for a forall constraint.
  void getForAllRanges(QorExtractableArray output, const QorConstraintI* forall) const;
  bool hasGeneralConstraints() const;
  void fixProbType() const;

  // Column types and removal of rows and columns.
  void setType(const int* cell, Type letter);
  void setType(const QorCarray<int*>& cells, const QorCarray<char>& letters);
  void getType(QorCarray<char>& out, const QorCarray<int*>& cells) const;
  void setConvType(const QorCarray<int*>& cells, const QorCarray<char>& letters);
  void getConvType(QorCarray<char>& out, const QorCarray<int*>& cells) const;
  void removeFromCtype(const int* cell);
  void removeFromCtype(const QorCarray<int*>& cells, QorCarray<int>& marks);
  void markColumns(const QorCarray<int*>& cells, QorCarray<int>& marks) const;
  void removeFromOrder(const int* cell);
  void removeFromOrder(const QorCarray<int*>& cells, QorCarray<int>& marks);
  void removeRow(const int* cell);
  void removeRows(const QorCarray<int*>& cells);
  void removeColumn(const int* cell);
  void removeColumns(const QorCarray<int*>& cells);
  int getNIntCols() const { return nIntCols; }

  // Bound, range, coefficient and objective changes.
  void setBounds(const int* cell, double lb, double ub);
  void setBounds(const QorCarray<int*>& cells, const QorCarray<double>& lbs, const QorCarray<double>& ubs);
  void setBounds(const QorCarray<int*>& cells, const QorNumArray& lbs, const QorNumArray& ubs);
  bool setRange(const int* cell, double lb, double ub);
  bool setRange(const QorCarray<int*>& cells, const QorCarray<double>& lbs, const QorCarray<double>& ubs);
  bool setRange(const QorCarray<int*>& cells, const QorNumArray& lbs, const QorNumArray& ubs);
  bool setUB(int n, const int* rows, const double* values);
  bool setUB(const int* cell, double v);
  bool setUB(const QorCarray<int*>& cells, const QorNumArray& values);
  bool setLB(int n, const int* rows, const double* values);
  bool setLB(const int* cell, double v);
  bool setLB(const QorCarray<int*>& cells, const QorNumArray& values);
  void setCoef(double value, const int* rowCell, const int* colCell);
  void setRowCoefs(const int* rowCell, const QorNumArray& values, const QorCarray<int*>& colCells);
  // A row's bounds as lb <= a'x <= ub (infinite sides at -/+1e20), and its
  // coefficient on a column.
  void getRowBounds(const int* rowCell, double& lb, double& ub);
  double getCoef(const int* rowCell, const int* colCell);
  void clearRow(const int* rowCell);
  void setObjCoef(double value, const int* cell);
  void setObjCoefs(const QorNumArray& values, const QorCarray<int*>& cells);
  void setObj(int sense, const QorNumArray& values, const QorCarray<int*>& cells, double offset);
  void setObj(int sense, const QorCarray<double>& values, const QorCarray<int*>& cells, double offset);
  void setObjSense(int sense);
  void setObjOffset(double offset);
  void copyQ(const long long* starts, const int* counts, const int* indices, const double* values);
  void setObjQuadCoef(double value, const int* cellI, const int* cellJ);
  void clearQ();
  void setNumObjs(long n);
  void setMultiObj(long k, const QorCarray<double>& values, const QorCarray<int*>& cells, double offset,
                   double weight, int priority, double absTol, double relTol);
  bool isMultiObj() const;
  int getNumPrios() const;
  long hasQuadraticObjective() const { return hasQuadObj; }
  // Pieces of the list changes, shared by their forms.
  bool setRangeRows(int n, const int* rows, const char* senses, const double* rhs, const double* rng);
  void setObjSenseAndOffset(int sense, double offset);
  void writeObjective(long n, const int* idx, const double* vals);

  // Special rows, their removal and names.
  int* addSOS(const QorExtractableI* object, int type, const QorCarray<int*>& cells, const QorCarray<double>& weights,
              const char* name);
  int* addAbs(const QorExtractableI* object, const int* y, const int* x, const char* name);
  int* addMin(const QorExtractableI* object, const int* y, const QorCarray<int*>& operands, double c,
              const char* name);
  int* addMax(const QorExtractableI* object, const int* y, const QorCarray<int*>& operands, double c,
              const char* name);
  int* addPWL(const QorExtractableI* object, const int* y, const QorNumArray& breakpoints, const QorNumArray& slopes,
              double a, double fa, const int* x, const char* name);
  int* addIndicator(const QorExtractableI* object, const int* z, int flag, double rhs, int sense,
                    const QorCarray<int*>& cells, const QorCarray<double>& coefs);
  int* addQC(const QorExtractableI* object, const QorCarray<double>& linCoefs, const QorCarray<int*>& linCells,
             const QorCarray<double>& quadCoefs, const QorCarray<int*>& quadRows, const QorCarray<int*>& quadCols,
             int sense, double rhs, const char* name);
  int* makeGC(const QorExtractableI* object, int kind);
  void removeQC(const int* cell);
  void removeQCs(const QorCarray<int*>& cells);
  void removeSOS(const int* cell);
  void removeGC(const int* cell, int kind);
  void fixQCs();
  void setName(const char* name);
  void setObjName(const char* name);
  void setQCName(const int* cell, const char* name);
  void setSOSName(const int* cell, const char* name);
  void deleteNames();
  void replaceObject(const int* cell, const QorExtractableI* oldObject, const QorExtractableI* newObject);
  int getGCType(const QorExtractableI* object) const;
  long getGCTypeSize() const { return gcType.num; }
  int getNSOS() const { return nSOS; }

  // Conflicts of an infeasible problem and its feasibility relaxation
  // (conflict.cpp). A candidate is one group of the rows, bounds and special
  // rows it was extracted into.
  bool refineConflict(QorConstraintArray cts, QorNumArray prefs);
  bool refineMIPStartConflict(long mipStart, QorConstraintArray cts, QorNumArray prefs);
  QorVorax::ConflictStatus getConflict(const QorConstraintI* ct) const;
  void getConflict(QorCarray<int>& statuses, QorConstraintArray cts) const;
  // Ranges (or forall ranges) with a preference per side, variables with one per bound.
  bool feasOpt(QorExtractableArray rngs, QorNumArray rnglb, QorNumArray rngub, QorExtractableArray vars,
               QorNumArray varlb, QorNumArray varub);
  // One preference per constraint, for all the rows it was extracted into.
  bool feasOpt(QorConstraintArray cts, QorNumArray prefs);
  double getInfeasibility(const QorConstraintI* ct) const;
  bool fillElement(const QorExtractableI* ext, QorCarray<int>& indices, QorCarray<char>& types) const;
  void fillGroup(const QorExtractableI* ext, QorCarray<int>& indices, QorCarray<char>& types, long withSubs) const;
  // Re-solves the continuous problem left when the integer variables are fixed
  // at a pool solution (-1: the incumbent); true when it has a solution.
  bool solveFixed(long soln);
  // Fills the solution pool with further solutions; true when one is feasible.
  bool populate();
  void delSolnPoolSolns(long begin, long end);

  // Solution-pool filters: kept here in terms of column cells and sent to the
  // library lazily, so that the library's filters are always the first ones
  // of this list. A filter is named to the outside by its cell.
  enum FilterType { DiversityFilter = 1, RangeFilter = 2 };
  struct Filter {
    int type = DiversityFilter;
    int count = 0;
    double lowerBound = 0, upperBound = 0;
    double* weights = nullptr;
    int** cells = nullptr;
    double* refValues = nullptr;
    char* name = nullptr;
    Filter() = default;
    Filter(const Filter&) = delete;
    Filter& operator=(const Filter&) = delete;
    ~Filter();
  };
  int* addDiversityFilter(double lower, double upper, const QorNumVarArray& vars, const QorNumArray& weights,
                          const QorNumArray& refValues, const char* name);
  int* addRangeFilter(double lower, double upper, const QorNumVarArray& vars, const QorNumArray& coefs,
                      const char* name);
  int* getFilterIndex(const char* name) const;
  int getFilterType(const int* cell) const;
  double getFilterLowerBound(const int* cell) const;
  double getFilterUpperBound(const int* cell) const;
  void getFilterVars(const int* cell, QorNumVarArray out) const;
  void getFilterWeights(const int* cell, QorNumArray out) const;
  void getFilterRefVals(const int* cell, QorNumArray out) const;
  void delFilter(const int* cell);
  void delFilters();
  void delFiltersFromLP() const;
  void flushFilters() const;
  void writeFilters(const char* file) const;
  void readFilters(const char* file, QorCarray<int*>& cells);
  void removeFromFilters(const int* cell);
  void removeFromFilters(const QorCarray<int*>& cells, QorCarray<int>& marks);
  // Progress and size of the problem and of the last run (counters.cpp).
  double getBestObjValue() const;
  double getCutoff() const;
  double getVoraxTime() const;
  double getDetTime() const;
  double getSolnPoolMeanObjValue() const;
  long long getNiterations() const;
  long long getNnodes() const;
  long long getNnodesLeft() const;
  long long getIncumbentNode() const;
  long long getNNZs() const;
  long long getNbinVars() const;
  long long getNsemiContVars() const;
  long long getNsemiIntVars() const;
  long long getNbarrierIterations() const;
  long long getNcrossDExch() const;
  long long getNcrossDPush() const;
  long long getNcrossPExch() const;
  long long getNcrossPPush() const;
  long long getNdualSuperbasics() const;
  long long getNprimalSuperbasics() const;
  long long getNphaseOneIterations() const;
  long long getNsiftingIterations() const;
  long long getNsiftingPhaseOneIterations() const;
  long long getNumCores() const;
  long long getNfilters() const;  // the filters kept, sent or not
  long long getSolnPoolNreplaced() const;
  long long getSolnPoolNsolns() const;
  // Sensitivity ranges of the last LP solve, one entry per object, read fresh
  // from the library on every call.
  void getObjSA(QorNumArray lows, QorNumArray highs, QorExtractableArray vars) const;
  void getRHSSA(QorNumArray lows, QorNumArray highs, QorExtractableArray ranges) const;
  void getRangeSA(QorNumArray lbLows, QorNumArray lbHighs, QorNumArray ubLows, QorNumArray ubHighs,
                  QorExtractableArray ranges) const;
  void getBoundSA(QorNumArray lbLows, QorNumArray lbHighs, QorNumArray ubLows, QorNumArray ubHighs,
                  QorExtractableArray vars) const;
  // Rays, certificates and presolve results of the library (analysis.cpp).
  void makeRay(QorNumArray& values, QorNumVarArray& vars, long n, const double* ray) const;
  void getRay(QorNumArray values, QorNumVarArray vars) const;
  QorExtractableI* getDiverging() const;
  double dualFarkas(QorExtractableArray cts, QorNumArray values);
  void qpIndefCertificate(QorExtractableArray vars, QorNumArray values);
  void basicPresolve(const QorNumVarArray& vars, QorNumArray redLb, QorNumArray redUb, const QorExtractableArray& ranges,
                     QorBoolArray redundant) const;
  void freePresolve();
  double getInfeasibilities(QorNumArray values, const QorNumVarArray& vars) const;
  double getObjCoef(const int* colCell) const;
  long getMultiObjNsolves() const;
  int getMultiObjInfo(QorVorax::MultiObjIntInfo what, long sub) const;
  double getMultiObjInfo(QorVorax::MultiObjNumInfo what, long sub) const;
  long long getMultiObjInfo(QorVorax::MultiObjInt64Info what, long sub) const;
  // Reads a problem file into model: the full form also hands out what it
  // made (an empty handle: not wanted; for lazy constraints and user cuts,
  // not read).
  void importModel(QorModel& model, const char* file, QorObjective& objective, QorNumVarArray variables,
                   QorExtractableArray ranges, QorExtractableArray sos1, QorExtractableArray sos2,
                   QorExtractableArray implications, QorExtractableArray lazy, QorExtractableArray cuts) const;
  void importModel(QorModel& model, const char* file) const;
  void importModel(QorModel& model, const char* file, QorObjective& objective, QorNumVarArray variables,
                   QorExtractableArray ranges, QorExtractableArray lazy, QorExtractableArray cuts) const;
  // Basis statuses by object, and the basis given back (basis.cpp).
  void validateRowStatus() const;
  void validateColumnStatus() const;
  QorVorax::BasisStatus getBasisStatus(const QorConstraintI* c) const;
  QorVorax::BasisStatus getBasisStatus(const QorNumVarI* v) const;
  void getBasisStatuses(QorIntArray stats, const QorConstraintArray& cons) const;
  void getBasisStatuses(QorIntArray stats, const QorNumVarArray& vars) const;
  void getBasisStatuses(QorIntArray cstats, const QorNumVarArray& vars, QorIntArray rstats,
                        const QorConstraintArray& cons) const;
  void setBasisStatuses(const QorIntArray& cstats, const QorNumVarArray& vars, const QorIntArray& rstats,
                        const QorConstraintArray& cons);
  // Pricing norms, dual weights, strong branching and Driebeek penalties (basis.cpp).
  void getPnorms(QorNumArray& columnNorms, const QorNumVarArray& vars, QorNumArray& rowNorms,
                 const QorConstraintArray& ranges) const;
  void setPnorms(const QorNumArray& columnNorms, const QorNumVarArray& vars, const QorNumArray& rowNorms,
                 const QorConstraintArray& ranges);
  void deletePnorms();
  void getDnorms(QorNumArray& norms, const QorNumVarArray& vars, const QorConstraintArray& ranges) const;
  void setDnorms(const QorNumArray& norms, const QorNumVarArray& vars, const QorConstraintArray& ranges);
  void deleteDnorms();
  void getDualNorms(const QorNumExprArray& exprs, QorNumArray& weights, int pricing) const;
  void getStrongBranch(const QorExtractableArray& vars, QorNumArray& down, QorNumArray& up, long long limit) const;
  void getDriebeekPenalties(const QorExtractableArray& vars, QorNumArray& down, QorNumArray& up) const;
  void branchValues(const QorExtractableArray& vars, QorNumArray& first, QorNumArray& second, long long limit,
                    bool strong) const;
  // The solution manager that stores variable and objective values (solution_ops.cpp).
  void initSolutionManager();
  void finitSolutionManager();
  int getMultiObjSubVoraxStatus(int sub) const;
  QorAlgorithm::Status getMultiObjSubStatus(int sub) const;
  // A quality measure of the current solution (soln -1) or of a pool member,
  // and the column, row or quadratic constraint where it is reached.
  double getQuality(QorVorax::Quality kind, long soln, int*& varCell, int*& rowCell, int*& qcCell) const;
  double getQuality(QorVorax::Quality kind, long soln, QorNumVar* var, QorConstraint* con) const;
  // Annotations of columns, rows and the objective (annotations.cpp).
  QorVorax::LongAnnotation newLongAnnotation(const char* name, long long def);
  QorVorax::NumAnnotation newNumAnnotation(const char* name, double def);
  long numLongAnnotations() const;
  long numNumAnnotations() const;
  QorVorax::LongAnnotation findLongAnnotation(long index) const;
  QorVorax::NumAnnotation findNumAnnotation(long index) const;
  QorVorax::LongAnnotation findLongAnnotation(const char* name) const;
  QorVorax::NumAnnotation findNumAnnotation(const char* name) const;
  bool hasLongAnnotation(const char* name) const;
  bool hasNumAnnotation(const char* name) const;
  const char* getName(QorVorax::LongAnnotation a) const;
  const char* getName(QorVorax::NumAnnotation a) const;
  long long getDefaultValue(QorVorax::LongAnnotation a) const;
  double getDefaultValue(QorVorax::NumAnnotation a) const;
  void delAnnotation(QorVorax::LongAnnotation a);
  void delAnnotation(QorVorax::NumAnnotation a);
  long long getAnnotation(QorVorax::LongAnnotation a, const QorExtractableI* object) const;
  double getAnnotation(QorVorax::NumAnnotation a, const QorExtractableI* object) const;
  void getAnnotation(QorVorax::LongAnnotation a, const QorExtractableArray& objects, QorIntArray out) const;
  void getAnnotation(QorVorax::NumAnnotation a, const QorExtractableArray& objects, QorNumArray out) const;
  void setAnnotation(QorVorax::LongAnnotation a, const QorExtractableI* object, long long value);
  void setAnnotation(QorVorax::NumAnnotation a, const QorExtractableI* object, double value);
  void setAnnotation(QorVorax::LongAnnotation a, const QorExtractableArray& objects, const QorIntArray& values);
  void setAnnotation(QorVorax::NumAnnotation a, const QorExtractableArray& objects, const QorNumArray& values);
  void readAnnotations(const char* file);
  void writeAnnotations(const char* file) const;
  void writeBendersAnnotation(const char* file) const;
  void freeAnnotations();
  // The library's object type of an object (0 objective, 1 column, 2 row,
  // 3 special ordered set, 4 indicator, 5 quadratic constraint) and its index.
  int getAnnotationData(const QorExtractableI* object, int* index) const;
  QorVoraxAnnotationTable* getAnnotationTable() const { return annotations; }

 private:
  // One body per value type (K: the library functions of longs or of nums).
  template <class K> int* newAnnotation(const char* name, typename K::Value def);
  template <class K> int* findAnnotation(long index) const;
  template <class K> int* findAnnotation(const char* name) const;
  template <class K> long countAnnotations() const;
  template <class K> const char* annotationName(const int* slot) const;
  template <class K> typename K::Value annotationDefault(const int* slot) const;
  template <class K> void deleteAnnotation(const int* slot);
  template <class K> typename K::Value annotationValue(const int* slot, const QorExtractableI* object) const;
  template <class K> void setAnnotationValue(const int* slot, const QorExtractableI* object, typename K::Value v);
  template <class K, class Values>
  void setAnnotationValues(const int* slot, const QorExtractableArray& objects, const Values& values);
  template <class K> void readAnnotationSide();

 public:
  // Problem files.
  void exportModel(const char* file) const;
  void writeOrder(const char* file) const;
  void writeConflict(const char* file) const;
  void writeParam(const char* file) const;
  void writeBasis(const char* file) const;
  void writeSolution(const char* file, long soln) const;
  void writeSolutions(const char* file) const;
  void writeMIPStarts(const char* file, long first, long count) const;
  void readOrder(const char* file);
  void readParam(const char* file);
  void readBasis(const char* file);
  void readStartInfo(const char* file);
  void readMIPStarts(const char* file);
  void qreport(long what) const;
  void qreport(std::ostream& stream, long what);
  long getNMIPStarts() const;
  // User cuts and lazy constraints: rows of the library's pools, made from
  // modelling constraints over this problem's columns.
  QorConstraintArray addUserCuts(const QorConstraintArray& cuts);
  QorConstraint addUserCut(const QorConstraint& cut);
  QorConstraintArray addLazyConstraints(const QorConstraintArray& cuts);
  QorConstraint addLazyConstraint(const QorConstraint& cut);
  void clearUserCuts();
  void clearLazyConstraints();
  bool hasUserCuts() const;
  bool hasLazyConstraints() const;
  // Branching order per column, handed to the library at the next flush of a
  // MIP; getters read the pending order.
  void setPriority(const QorNumVarI* var, double priority);
  void setPriorities(const QorNumVarArray& vars, const QorNumArray& priorities);
  void setDirection(const QorNumVarI* var, QorVorax::BranchDirection dir);
  void setDirections(const QorNumVarArray& vars, const QorIntArray& dirs);
  void delPriority(const QorNumVarI* var);
  void delPriorities(const QorNumVarArray& vars);
  void delDirection(const QorNumVarI* var);
  void delDirections(const QorNumVarArray& vars);
  double getPriority(const QorNumVarI* var) const;
  void getPriorities(const QorNumVarArray& vars, QorNumArray out) const;
  QorVorax::BranchDirection getDirection(const QorNumVarI* var) const;
  void getDirections(const QorNumVarArray& vars, QorIntArray out) const;
  // Hands the variables' columns to the library as protected from presolve.
  void protectVariables(const QorNumVarArray& vars);
  // MIP starts live in the library only; these talk to it in terms of variables.
  long addMIPStart(const QorNumVarArray& vars, const QorNumArray& values, QorVorax::MIPStartEffort effort,
                   const char* name);
  void changeMIPStart(long index, const QorNumVarArray& vars, const QorNumArray& values);
  void changeMIPStart(long index, const QorNumVarArray& vars, const QorNumArray& values,
                      QorVorax::MIPStartEffort effort);
  void deleteMIPStarts(long first, long count);
  QorVorax::MIPStartEffort getMIPStart(long index, const QorNumVarArray& vars, QorNumArray values,
                                       QorBoolArray isSet) const;
  const char* getMIPStartName(long index) const;
  long getMIPStartIndex(const char* name) const;

  // Builders and the empty deleter.
  void setEmptyDeleter(long flag);
  void unsetDeleter();

  // Parameters.
  void setParam(QorVorax::IntParam id, int v);
  void setParam(QorVorax::LongParam id, long long v);
  void setParam(QorVorax::BoolParam id, long v);
  void setParam(QorVorax::NumParam id, double v);
  void setParam(QorVorax::StringParam id, const char* v);
  int getParam(QorVorax::IntParam id) const;
  long long getParam(QorVorax::LongParam id) const;
  long getParam(QorVorax::BoolParam id) const;
  double getParam(QorVorax::NumParam id) const;
  const char* getParam(QorVorax::StringParam id) const;
  int getDefault(QorVorax::IntParam id) const;
  int getMin(QorVorax::IntParam id) const;
  int getMax(QorVorax::IntParam id) const;
  long getDefault(QorVorax::BoolParam id) const;
  long long getDefault(QorVorax::LongParam id) const;
  long long getMin(QorVorax::LongParam id) const;
  long long getMax(QorVorax::LongParam id) const;
  double getDefault(QorVorax::NumParam id) const;
  double getMin(QorVorax::NumParam id) const;
  double getMax(QorVorax::NumParam id) const;
  const char* getDefault(QorVorax::StringParam id) const;
  void setDefaults();
  void applyParameterSet(QorVorax::ParameterSetI* set);
  void extractParameterSet(QorVorax::ParameterSetI* set);
  static int makeParSet(vrxenv* env, vrxparamset*& out, QorVorax::ParameterSetI* set);
  // Tuning: tries the library's list of settings on the problem with the
  // fixed set held at its values and leaves the chosen settings on the
  // solver; answers the tuning status (0 when the search ran to its end).
  // The callback, when given, hears the progress after each trial.
  int tuneParam(QorVorax::ParameterSetI* fixed, QorVorax::TuningCallbackI* callback = nullptr);
  // Parameters the solver object holds at its own values (no setting changes them).
  static bool IsPinnedParam(int id) { return id == 2055 || id == VRXPARAM_ScrInd; }
  // The percentage of the running tuning done, as its callback is told.
  double getTuneProgress() const { return tuneProgress; }

  // Solving and status.
  long solve() override;
  bool solve(QorVorax::ParameterSetI* const* sets, long n, bool hasSets);
  QorAlgorithm::Status getStatus() const override;
  QorVorax::VoraxStatus getVoraxStatus() const;
  QorVorax::VoraxStatus getVoraxSubStatus() const;
  bool isPrimalFeasible() const;
  bool isDualFeasible() const;
  QorVorax::Algorithm getAlgorithm() const;
  static int handleSolveStatus(int code);
  static QorAlgorithm::Status VoraxToAlgorithmStatus(int status, int primalFeasible, int dualFeasible);

  // Solution values.
  double getObjValue() const override;
  double getValue(const QorNumVarI* v) const override;
  double getValue(const QorObjectiveI* o) const override;
  double getValue(const QorConstraintI* c) const override;
  void getValues(QorNumVarArray vars, QorNumArray vals) const override;
  void getValues(QorIntVarArray vars, QorNumArray vals) const override;
  void validateX() const;
  void validateSlack() const;
  void validatePi() const;
  void validateDj() const;
  void validateLb() const;
  void validateUb() const;
  void validateQCSlack() const;
  void validateSolnPoolX(long soln) const;
  void validateSolnPoolSlack(long soln) const;
  void validateSolnPoolQCSlack(long soln) const;
  double getObjValue(long soln) const;
  double getValue(const QorObjectiveI* o, long soln) const;
  double getValue(const QorNumVarI* v, long soln) const;
  double getValue(const QorConstraintI* c, long soln) const;
  void getValues(QorNumVarArray vars, QorNumArray vals, long soln) const;
  double getSlack(const QorRangeI* r, long soln = -1) const;
  double getSlack(const QorForAllRangeI* r, long soln = -1) const;
  void getSlacks(QorNumArray values, QorExtractableArray ranges, long soln = -1) const;
  double getDual(const QorExtractableI* range) const;
  void getDuals(QorNumArray values, QorExtractableArray ranges) const;
  double getReducedCost(const QorNumVarI* v) const;
  void getReducedCosts(QorNumArray values, QorNumVarArray vars) const;
  double getAX(const QorExtractableI* range) const;
  // Activities of an array of ranges: one library call for the linear rows, one for the quadratic ones.
  void getAX(QorNumArray values, QorExtractableArray ranges) const;
  // Dual slack vector of a quadratic constraint, as values and their variables.
  void getQCDSlack(const QorExtractableI* range, QorNumArray& values, QorNumVarArray& vars) const;
  // Value of an expression in a pool solution.
  double getValue(const QorNumExprI* e, long soln) const;
  double getQCAX(const int* cell) const;
  // Whether a row cell of the object denotes one of its quadratic constraints.
  bool isQCCell(const int* cell, const QorExtractableI* object) const;
  double slackAt(const int* cell, const QorExtractableI* r, long soln, bool current) const;

  // Values by cell, for the extraction and callers that hold cells.
  double getColValue(const int* cell) const;
  double getRowSlack(const int* cell) const;
  double getRowDual(const int* cell) const;
  double getReducedCost(const int* cell) const;
  double getAX(const int* cell) const;

  QorVoraxCallbackManager* getCallbackManager() const { return callbackManager; }
  // The solver object's own callbacks of goal-driven search.
  VrxGoalBCallbackI* getGoalBranchCallback() const { return goalBranchCallback; }
  VrxGoalNCallbackI* getGoalNodeCallback() const { return goalNodeCallback; }
  VrxGoalICallbackI* getGoalIncumbentCallback() const { return goalIncumbentCallback; }
  VrxGoalUCCallbackI* getGoalUserCutCallback() const { return goalUserCutCallback; }
  VrxGoalLCCallbackI* getGoalLazyConstraintCallback() const { return goalLazyConstraintCallback; }

  // Goal-driven search (mip/goals/): the goal of the next solve, and the state of a running one.
  bool solve(QorVorax::Goal goal);
  void setGoal(QorVorax::GoalBaseI* g);  // counts a use of g, releases the previous goal
  QorVorax::GoalBaseI* getGoal() const { return goal; }
  void initGoals(long long& savedBool, long long& savedInt);
  void finitGoals(long long savedBool, long long savedInt);
  void addGlobalCuts(long thread, QorConstraintArray cuts);
  void clearGlobalCuts(long thread);
  long getNThreadCutStores() const { return nThreadCutStores; }
  QorVoraxMutex* getThreadCutMutex(long thread) const { return threadCutMutexes[thread]; }
  // A fresh evaluator id, taken under the evaluator-id mutex.
  long long takeEvaluatorId();
  QorVorax::GoalBaseI* goal = nullptr;
  const void* goalInForce = nullptr;
  VrxNodeI* rootNode = nullptr;
  long evaluatorsInUse = 0;
  long long nextEvaluatorId = 0;
  QorConstraintArray* threadGlobalCuts = nullptr;
  QorVoraxMutex** threadCutMutexes = nullptr;
  long nThreadCutStores = 0;
  QorVoraxMutex* evaluatorIdMutex = nullptr;
  // Legacy callbacks: add appends to its kind, use replaces every callback of its kind.
  QorVorax::CallbackI* add(QorVorax::CallbackI* cb);
  QorVorax::CallbackI* use(QorVorax::CallbackI* cb);
  void remove(QorVorax::CallbackI* cb);
  bool inUse(const QorVorax::CallbackI* cb) const;
  void clear(int callbackType);
  void setObjective(QorObjectiveI* o) { objective = o; }
  QorObjectiveI* getObjective() const { return objective; }
  long isExternalCache() const { return externalCache; }
  QorVoraxCache* getCache() const { return cache; }
  const QorCarray<char>& getCtype() const { return ctype; }
  long getDataCheck() const { return dataCheck; }

  QorVoraxAnnotationTable* annotations = nullptr;
  QorVoraxIndexManager* rowIndexManager = nullptr;
  QorVoraxIndexManager* colIndexManager = nullptr;
  QorVoraxIndexManager* qcIndexManager = nullptr;
  QorVoraxIndexManager* sosIndexManager = nullptr;
  QorVoraxIndexManager* filterIndexManager = nullptr;
  QorCarray<Filter*> filters;
  QorVoraxIndexManager* gcIndexManagers[10] = {};

 private:
  friend class QorVorax;
  friend class QorAbstractHandle;
  friend class QorSolve;
  friend class QorVoraxColumn;
  friend class QorVoraxRow;
  static void errorChannel(void* handle, const char* text);
  static void warningChannel(void* handle, const char* text);
  static void logChannel(void* handle, const char* text);
  void prologue(bool withFlush);
  void recordKind(const QorExtractableI* object, int kind);
  void relaxProbType();
  void objWrite(long n, const int* idx, const double* vals);
  bool boundRowsWrite(int n, const int* rows, const char* senses, const double* rhs, const double* rng);
  void readRows(int n, const int* rows, char* senses, double* rhs, double* rng);
  void fillCache(QorVoraxSolnCache& c, int n, int (*read)(vrxenv*, vrxlp*, double*, int, int)) const;
  void freeProblem();

  QorVoraxCallbackManager* callbackManager = nullptr;
  QorCarray<int> gcType;
  char defaultProbName[256] = {};
  vrxenv* env = nullptr;
  double tuneProgress = 0;
  long ending = 0;  // set while the object is destroyed
  vrxlp* lp = nullptr;
  int initStatus = 0;
  char* initMessage = nullptr;
  QorObjectiveI* objective = nullptr;
  long dataCheck = 0;
  mutable char errorText[512] = {};
  mutable char paramText[512] = {};
  long externalCache = 0;
  mutable QorCarray<int> tmpInt;
  mutable QorCarray<char> tmpChar;
  mutable QorCarray<double> tmpNum;
  QorCarray<long> conflictIds;  // candidates of the last refinement, ascending: position = group
  QorVoraxCache* cache = nullptr;
  QorCarray<char> ctype;
  mutable long ctypeFlushed = 0;
  QorCarray<char> convType;
  mutable long orderPending = 0;
  QorCarray<int> priority;
  QorCarray<int> direction;
  int nIntCols = 0;
  int nCols = 0;
  int nRows = 0;
  int nQCs = 0;
  int nSOS = 0;
  long hasQuadObj = 0;
  mutable QorVoraxSolnCache lbCache, ubCache;
  int voraxStatus = 0;
  mutable QorVoraxSolnCache qcSlackCache, slackCache, xCache, piCache, djCache;
  mutable QorVoraxIntSolnCache rowStatusCache, colStatusCache;
  mutable QorVoraxPoolCache poolXCache, poolSlackCache, poolQCSlackCache;
  mutable QorVoraxSolnCache objSACache[2], rhsSACache[2], rangeSACache[4], boundSACache[4];
  VrxGoalBCallbackI* goalBranchCallback = nullptr;
  VrxGoalNCallbackI* goalNodeCallback = nullptr;
  VrxGoalICallbackI* goalIncumbentCallback = nullptr;
  VrxGoalUCCallbackI* goalUserCutCallback = nullptr;
  VrxGoalLCCallbackI* goalLazyConstraintCallback = nullptr;
  QorLPExtractorManager* extractorManager = nullptr;
  QorDefaultLPExtractor* defaultExtractor = nullptr;
  QorColumnExtractor* columnExtractor = nullptr;
  QorExprParser* exprParser = nullptr;
  void* lpAddonMakers = nullptr;
  void* lpAddonEnders = nullptr;
  void* columnAddonMakers = nullptr;
  void* columnAddonEnders = nullptr;
  void* parserAddonMakers = nullptr;
  void* parserAddonEnders = nullptr;
};

// One library run: installs what the run needs and removes it on every exit path.
class QorAbstractHandle {
 public:
  explicit QorAbstractHandle(QorVoraxI* s) : solver(s) {}
  virtual ~QorAbstractHandle();
  virtual void init(int parts);
  virtual void finit();
  virtual void undoParam(int id, int value);

  int installed = 0;
  int undoParamIds[1] = {0};
  int undoValues[1] = {0};
  int nUndo = 0;
  long long goalSave1 = -1;
  long long goalSave2 = -1;
  QorVoraxI* solver;
  QorVoraxI* deleterOwner = nullptr;
  long long deleterInstalled = 0;
  int result = 0;
};

class QorSolve : public QorAbstractHandle {
 public:
  explicit QorSolve(QorVoraxI* s) : QorAbstractHandle(s) {}
  ~QorSolve() override;
  void setParams(QorVorax::ParameterSetI* const* sets, long n);
  void start();
  bool stop();

  int probType = 0;
  int feasible = 0;
  int rootAlg = -1;
  QorCarray<vrxparamset*> paramSets;
};

// Short-lived handles on one column or row.
class QorVoraxColumn {
 public:
  QorVoraxColumn(QorVoraxI* s, const int* cell) : solver(s), index(*cell) {}
  QorVoraxColumn(QorVoraxI* s, int i) : solver(s), index(i) {}
  void add(double coef, int row);
  void add(double coef, const int* rowCell) { add(coef, *rowCell); }
  void add(const int* rowCell, double coef) { add(coef, *rowCell); }
  void setName(const char* name);
  QorVoraxI* solver;
  int index;
};

class QorVoraxRow {
 public:
  QorVoraxRow(QorVoraxI* s, const int* cell) : solver(s), index(*cell) {}
  QorVoraxRow(QorVoraxI* s, int i) : solver(s), index(i) {}
  void add(double coef, int col);
  void add(double coef, const int* colCell) { add(coef, *colCell); }
  void add(const int* colCell, double coef) { add(coef, *colCell); }
  void setName(const char* name);
  QorVoraxI* solver;
  int index;
};
