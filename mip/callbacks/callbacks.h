// Legacy callbacks of the MIP solver object: the classes users derive from,
// and the per-kind managers that carry the state of one call from the library.
#pragma once

#include <cstddef>

#include "mip/solver/carray.h"
#include "mip/solver/solver.h"

class QorEnvI;
class QorVoraxI;
class QorVoraxCallbackManager;
class QorCallbackManager;
class QorConstraintI;
class QorNumLinTermI;
class VrxEvaluatorI;
class QorNamedPropertySetI;
class QorNamedPropertyI;
class QorNumVar;
class QorNumExprArg;
class QorNumExprI;
class QorConstraint;
class QorConstraintArray;
class QorNumArray;
class QorIntArray;
class QorNumVarArray;

// Handle of one callback; end() deletes it.
class QorVorax::Callback {
 public:
  enum Type {
    Simplex = 0, Barrier = 1, Crossover = 2, Network = 3, MIP = 4, Probing = 5, FractionalCut = 6,
    DisjunctiveCut = 7, Branch = 8, UserCut = 9, Node = 10, Heuristic = 11, Incumbent = 12, Solve = 13,
    FlowMIRCut = 14, Continuous = 15, MIPInfo = 16, ProbingInfo = 17, FractionalCutInfo = 18,
    DisjunctiveCutInfo = 19, FlowMIRCutInfo = 20, Tuning = 21, LazyConstraint = 22
  };
  static const int NumTypes = 23;
  // The generic callback: one function object called in the contexts of its mask
  // (mip/callbacks/generic_context.h).
  class Context;
  class Function {
   public:
    virtual ~Function() {}
    virtual void invoke(const Context& context) = 0;
  };

  Callback(CallbackI* impl = nullptr) : _impl(impl) {}
  CallbackI* getImpl() const { return _impl; }
  void end();

 private:
  CallbackI* _impl;
};

class QorVorax::CallbackI {
 public:
  explicit CallbackI(QorEnv env);
  explicit CallbackI(QorEnvI* env);
  virtual void main() = 0;
  virtual CallbackI* duplicateCallback() const = 0;
  virtual Callback::Type getType() const = 0;
  virtual ~CallbackI();

  // Callbacks live in their environment's memory; the block remembers its environment.
  static void* operator new(size_t size, QorEnvI* env);
  static void* operator new(size_t size, QorEnv env);
  static void* operator new(size_t size);
  static void operator delete(void* p, size_t size);
  static void operator delete(void* p, QorEnvI* env);
  static void operator delete(void* p, QorEnv env);

  void abort();
  QorNamedPropertySetI* getProperties() const;
  QorNamedPropertyI* getProperty(const char* name) const;
  bool hasProperty(const char* name) const;
  double getVoraxTime() const;
  double getDetTime() const;
  double getStartTime() const;
  double getStartDetTime() const;
  double getEndTime() const;
  double getEndDetTime() const;
  // Deletes this callback and the rest of its chain.
  void calldelete();

  QorEnvI* getEnv() const { return env; }
  QorCallbackManager* getManager() const { return manager; }

  CallbackI* next = nullptr;
  QorCallbackManager* manager = nullptr;
  QorEnvI* env;

 protected:
  QorVoraxI* getSolver() const;
  // The manager of a callback in use; a callback outside a chain is refused.
  QorCallbackManager* inUseManager() const;
};

#define QOR_VORAX_CALLBACK_KIND(X, Base, TypeValue)        \
  class QorVorax::X : public QorVorax::Base {              \
   public:                                                 \
    using Base::Base;                                      \
    Callback::Type getType() const override { return Callback::TypeValue; } \
  };
#define QOR_VORAX_CALLBACK_ABSTRACT(X, Base) \
  class QorVorax::X : public QorVorax::Base { \
   public:                                   \
    using Base::Base;                        \
  };

QOR_VORAX_CALLBACK_ABSTRACT(OptimizationCallbackI, CallbackI)
QOR_VORAX_CALLBACK_KIND(ContinuousCallbackI, OptimizationCallbackI, Continuous)
QOR_VORAX_CALLBACK_KIND(CrossoverCallbackI, OptimizationCallbackI, Crossover)
QOR_VORAX_CALLBACK_KIND(NetworkCallbackI, OptimizationCallbackI, Network)
// Informational MIP callbacks read the progress of the search.
class QorVorax::MIPInfoCallbackI : public QorVorax::OptimizationCallbackI {
 public:
  using OptimizationCallbackI::OptimizationCallbackI;
  Callback::Type getType() const override { return Callback::MIPInfo; }
  long long getNnodes64() const;
  long long getNremainingNodes64() const;
  long long getNiterations64() const;
  long getNnodes() const { return static_cast<long>(getNnodes64()); }
  long getNremainingNodes() const { return static_cast<long>(getNremainingNodes64()); }
  long getNiterations() const { return static_cast<long>(getNiterations64()); }
  double getIncumbentObjValue() const;
  double getBestObjValue() const;
  double getCutoff() const;
  double getMIPRelativeGap() const;
  bool hasIncumbent() const;
  int getMyThreadNum() const;
  int getUserThreads() const;
  double getIncumbentValue(const QorNumVar& v) const;
  // Objective coefficients of the variables' columns in the solver object's problem.
  double getObjCoef(const QorNumVar& v) const;
  void getObjCoefs(QorNumArray& out, const QorNumVarArray& vars) const;
  long getNcols() const;
  long getNrows() const;
};
QOR_VORAX_CALLBACK_KIND(BarrierCallbackI, ContinuousCallbackI, Barrier)
QOR_VORAX_CALLBACK_KIND(SimplexCallbackI, ContinuousCallbackI, Simplex)
QOR_VORAX_CALLBACK_KIND(ProbingInfoCallbackI, MIPInfoCallbackI, ProbingInfo)
QOR_VORAX_CALLBACK_KIND(FractionalCutInfoCallbackI, MIPInfoCallbackI, FractionalCutInfo)
QOR_VORAX_CALLBACK_KIND(FlowMIRCutInfoCallbackI, MIPInfoCallbackI, FlowMIRCutInfo)
QOR_VORAX_CALLBACK_KIND(DisjunctiveCutInfoCallbackI, MIPInfoCallbackI, DisjunctiveCutInfo)

class QorVorax::MIPCallbackI : public QorVorax::MIPInfoCallbackI {
 public:
  using MIPInfoCallbackI::MIPInfoCallbackI;
  Callback::Type getType() const override { return Callback::MIP; }
  virtual long long getCurrentNodeDepth() const;
  // Node data attached to nodes of the search tree; the library deletes it with its node.
  class NodeData {
   public:
    virtual ~NodeData() {}
  };
  // The sequence number of a node of the search tree.
  class NodeId {
   public:
    long long _id = -1;
    bool operator==(const NodeId& o) const { return _id == o._id; }
    bool operator!=(const NodeId& o) const { return _id != o._id; }
  };
};

class QorVorax::NodeCallbackI : public QorVorax::MIPCallbackI {
 public:
  using MIPCallbackI::MIPCallbackI;
  Callback::Type getType() const override { return Callback::Node; }
  long long getCurrentNodeDepth() const override;
  NodeId getNodeId(long long node) const;
  double getObjValue(long long node) const;
  double getEstimatedObjValue(long long node) const;
  int getDepth(long long node) const;
  double getInfeasibilitySum(long long node) const;
  int getNinfeasibilities(long long node) const;
  NodeData* getNodeData(long long node) const;
  NodeData* setNodeData(long long node, NodeData* data);
  QorNumVar getBranchVar(long long node) const;
  long long getNodeNumber64(NodeId id) const;
  long getNodeNumber(NodeId id) const { return static_cast<long>(getNodeNumber64(id)); }
  void selectNode(long long node);
  void selectNode(NodeId id) { selectNode(getNodeNumber64(id)); }
};

// The callbacks that run at a node of the search and may steer it.
class QorVorax::ControlCallbackI : public QorVorax::MIPCallbackI {
 public:
  using MIPCallbackI::MIPCallbackI;
  enum IntegerFeasibility { ImpliedInfeasible = -1, Feasible = 0, Infeasible = 1, ImpliedFeasible = 2 };
  NodeId getNodeId() const;
  NodeData* getNodeData() const;
  NodeData* setNodeData(NodeData* data);
  double getObjValue() const;
  double getLB(const QorNumVar& v) const;
  double getUB(const QorNumVar& v) const;
  double getValue(const QorNumVar& v) const;
  double getValue(const QorNumExprArg& e) const;
  void getValues(QorNumArray& values, const QorNumVarArray& vars) const;
  void getLBs(QorNumArray& values, const QorNumVarArray& vars) const;
  void getUBs(QorNumArray& values, const QorNumVarArray& vars) const;
  IntegerFeasibility getFeasibility(const QorNumVar& v) const;
  // One entry per variable: 0 feasible, 1 infeasible, 2 implied feasible, -1 otherwise.
  void getFeasibilities(QorIntArray& out, const QorNumVarArray& vars) const;
  // Slacks (right-hand side minus activity) of ranges at the node solution.
  void getSlacks(QorNumArray& out, const QorConstraintArray& ranges) const;
  double getSlack(const QorConstraint& range) const;
  double getDownPseudoCost(const QorNumVar& v) const;
  double getUpPseudoCost(const QorNumVar& v) const;
};

class QorVorax::IncumbentCallbackI : public QorVorax::MIPCallbackI {
 public:
  using MIPCallbackI::MIPCallbackI;
  Callback::Type getType() const override { return Callback::Incumbent; }
  double getObjValue() const;
  double getValue(const QorNumVar& v) const;
  double getValue(const QorNumExprArg& e) const;
  void getValues(QorNumArray& values, const QorNumVarArray& vars) const;
  void getSlacks(QorNumArray& out, const QorConstraintArray& ranges) const;
  double getSlack(const QorConstraint& range) const;
  NodeId getNodeId() const;
  NodeData* getNodeData() const;
  NodeData* setNodeData(NodeData* data);
  void reject();
  int getSolutionSource() const;
};

QOR_VORAX_CALLBACK_KIND(ProbingCallbackI, MIPCallbackI, Probing)
QOR_VORAX_CALLBACK_KIND(FractionalCutCallbackI, MIPCallbackI, FractionalCut)
QOR_VORAX_CALLBACK_KIND(FlowMIRCutCallbackI, MIPCallbackI, FlowMIRCut)
QOR_VORAX_CALLBACK_KIND(DisjunctiveCutCallbackI, MIPCallbackI, DisjunctiveCut)

class QorVorax::BranchCallbackI : public QorVorax::ControlCallbackI {
 public:
  using ControlCallbackI::ControlCallbackI;
  Callback::Type getType() const override { return Callback::Branch; }
  enum BranchType { BranchOnVariable = '0', BranchOnSOS1 = '1', BranchOnSOS2 = '2', BranchOnAny = 'A', UserBranch = 'X' };
  int getNbranches() const;
  bool isIntegerFeasible() const { return getNbranches() == 0; }
  int getBranchType() const;
  // The constraints of proposed branch i; answers its estimate.
  double getBranch(QorConstraintArray ranges, long i) const;
  // Variables, bounds and directions (1 up, -1 down) of proposed branch i; answers its estimate.
  double getBranch(QorNumVarArray vars, QorNumArray bounds, QorIntArray dirs, long i) const;
  void prune();
  NodeId makeBranch(long i, NodeData* data = nullptr);
  NodeId makeBranch(const QorNumVar& v, double bound, BranchDirection dir, double estimate, NodeData* data = nullptr);
  NodeId makeBranch(QorNumVarArray vars, QorNumArray bounds, QorIntArray dirs, double estimate,
                    NodeData* data = nullptr);
  NodeId makeBranch(const QorConstraint& c, double estimate, NodeData* data = nullptr);
  NodeId makeBranch(QorConstraintArray cons, double estimate, NodeData* data = nullptr);
  NodeId makeBranch(QorConstraintArray cons, QorNumVarArray vars, QorNumArray bounds, QorIntArray dirs,
                    double estimate, NodeData* data = nullptr);
};

// Works on the LP of the current node: changes its bounds, solves it, hands a solution over.
class QorVorax::HeuristicCallbackI : public QorVorax::ControlCallbackI {
 public:
  using ControlCallbackI::ControlCallbackI;
  Callback::Type getType() const override { return Callback::Heuristic; }
  void setBounds(const QorNumVar& v, double lb, double ub);
  void setBounds(const QorNumVarArray& vars, const QorNumArray& lbs, const QorNumArray& ubs);
  bool solve(int alg = 0);
  QorAlgorithm::Status getStatus() const;
  QorVorax::VoraxStatus getVoraxStatus() const;
  bool isPrimalFeasible() const;
  bool isDualFeasible() const;
  // Columns not named keep their node values; without an objective it is computed.
  void setSolution(const QorNumVarArray& vars, const QorNumArray& values, double objective, bool objectiveGiven);
  void setSolution(const QorNumVarArray& vars, const QorNumArray& values) { setSolution(vars, values, 0, false); }
};

// Solves the LP of the current node in place of the library.
class QorVorax::SolveCallbackI : public QorVorax::ControlCallbackI {
 public:
  using ControlCallbackI::ControlCallbackI;
  Callback::Type getType() const override { return Callback::Solve; }
  bool solve(int alg = 0);
  QorAlgorithm::Status getStatus() const;
  QorVorax::VoraxStatus getVoraxStatus() const;
  bool isPrimalFeasible() const;
  bool isDualFeasible() const;
  // The library takes the node LP's current solution as the node's result.
  void useSolution();
  // A starting point for the node LP: values of variables and duals of ranges (either array may be empty).
  void setStart(const QorNumArray& x, const QorNumVarArray& vars, const QorNumArray& pi,
                const QorConstraintArray& ranges);
};

class QorVorax::UserCutCallbackI : public QorVorax::ControlCallbackI {
 public:
  using ControlCallbackI::ControlCallbackI;
  Callback::Type getType() const override { return Callback::UserCut; }
  QorConstraint add(QorConstraint cut, int management = 0);
  QorConstraint addLocal(QorConstraint cut);
  bool isAfterCutLoop() const;
  void abortCutLoop();
};

class QorVorax::LazyConstraintCallbackI : public QorVorax::ControlCallbackI {
 public:
  using ControlCallbackI::ControlCallbackI;
  Callback::Type getType() const override { return Callback::LazyConstraint; }
  QorConstraint add(QorConstraint cut, int management = 0);
  QorConstraint addLocal(QorConstraint cut);
  bool isUnboundedNode() const;
};

QOR_VORAX_CALLBACK_KIND(TuningCallbackI, CallbackI, Tuning)

#undef QOR_VORAX_CALLBACK_KIND
#undef QOR_VORAX_CALLBACK_ABSTRACT

// ---- Per-kind managers ----

class QorCallbackManager {
 public:
  explicit QorCallbackManager(QorVoraxI* s) : solver(s) {}
  virtual ~QorCallbackManager() {}
  virtual void init() {}
  virtual void finit() {}
  virtual void call(QorVorax::CallbackI* cb) { cb->main(); }

  void abort();
  void getInfo(int which, void* result) const;
  double getVoraxTime() const;
  double getDetTime() const;
  double getStartTime() const;
  double getStartDetTime() const;
  double getEndTime() const;
  double getEndDetTime() const;
  // Unregisters a callback from the solver object that owns this manager.
  void remove(QorVorax::CallbackI* cb);
  QorVoraxI* getSolver() const { return solver; }
  // Clears the call state before the arguments of a new call are written.
  void resetCall();

  QorVoraxI* solver;
  int status = 0;
  long long stopRequested = 0;
  void* reserved = nullptr;
  vrxenv* env = nullptr;
  void* cbdata = nullptr;
  int site = 0;
  QorVoraxCallbackManager* owner = nullptr;
  int* userAction = nullptr;
  // Kind-specific call data; unused words stay zero.
  union Word {
    void* ptr;
    long long value;
  } data[12] = {};
};

class QorTuningCallbackManager : public QorCallbackManager {
 public:
  using QorCallbackManager::QorCallbackManager;
};

class QorCutCallbackManager;
class QorBranchCallbackManager;

class QorOptimizationCallbackManager : public QorCallbackManager {
 public:
  using QorCallbackManager::QorCallbackManager;
  const vrxlp* getRedLP() const;
  static void addCoef(int column, double coef, QorCarray<int>& position, QorCarray<int>& indices,
                      QorCarray<double>& values);
  // The constraint as one solver row, each column once; M reaches the solver object.
  template <class M>
  static void getConstraint(const QorConstraintI* c, QorCarray<int>& indices, QorCarray<double>& values,
                            double& lb, double& ub, const M* m);
  template <class M>
  static bool getLinear(const QorNumLinTermI* term, double factor, QorCarray<int>& position,
                        QorCarray<int>& indices, QorCarray<double>& values, const M* m);
};

class QorLPCallbackManager : public QorOptimizationCallbackManager {
 public:
  using QorOptimizationCallbackManager::QorOptimizationCallbackManager;
  void call(QorVorax::CallbackI* cb) override {
    primalInfeasibility = -1.0;
    dualInfeasibility = -1.0;
    cb->main();
  }
  double primalInfeasibility = -1.0;
  double dualInfeasibility = -1.0;
};
class QorCrossoverCallbackManager : public QorOptimizationCallbackManager {
 public:
  using QorOptimizationCallbackManager::QorOptimizationCallbackManager;
};
class QorNetworkCallbackManager : public QorOptimizationCallbackManager {
 public:
  using QorOptimizationCallbackManager::QorOptimizationCallbackManager;
};

class QorMIPInfoCallbackManager : public QorOptimizationCallbackManager {
 public:
  using QorOptimizationCallbackManager::QorOptimizationCallbackManager;
  ~QorMIPInfoCallbackManager() override;
  void init() override;
  void finit() override;
  VrxEvaluatorI* evaluator = nullptr;
};
#define QOR_CB_MANAGER(X, Base)  \
  class X : public Base {        \
   public:                       \
    using Base::Base;            \
  };
QOR_CB_MANAGER(QorProbingInfoCallbackManager, QorMIPInfoCallbackManager)
QOR_CB_MANAGER(QorFractionalCutInfoCallbackManager, QorMIPInfoCallbackManager)
QOR_CB_MANAGER(QorFlowMIRCutInfoCallbackManager, QorMIPInfoCallbackManager)
QOR_CB_MANAGER(QorDisjunctiveCutInfoCallbackManager, QorMIPInfoCallbackManager)

class QorMIPCallbackManager : public QorMIPInfoCallbackManager {
 public:
  using QorMIPInfoCallbackManager::QorMIPInfoCallbackManager;
  virtual long long getCurrentNodeDepth() const;
};
class QorNodeCallbackManager : public QorMIPCallbackManager {
 public:
  using QorMIPCallbackManager::QorMIPCallbackManager;
  void call(QorVorax::CallbackI* cb) override {
    if (userAction) *userAction = 0;
    cb->main();
  }
  long long getCurrentNodeDepth() const override;
};
QOR_CB_MANAGER(QorIncumbentCallbackManager, QorMIPCallbackManager)
QOR_CB_MANAGER(QorProbingCallbackManager, QorMIPCallbackManager)
QOR_CB_MANAGER(QorFractionalCutCallbackManager, QorMIPCallbackManager)
QOR_CB_MANAGER(QorFlowMIRCutCallbackManager, QorMIPCallbackManager)
QOR_CB_MANAGER(QorDisjunctiveCutCallbackManager, QorMIPCallbackManager)

class QorControlCallbackManager : public QorMIPCallbackManager {
 public:
  using QorMIPCallbackManager::QorMIPCallbackManager;
  void call(QorVorax::CallbackI* cb) override;
  // Node information of node 0 (the current node).
  long long getNodeSeq() const;
  void* getNodeHandle() const;
  void* setNodeHandle(void* data);
  // Reads columns of the node solution, bounds or feasibility over [first, last].
  void readNode(int which, double* out, int first, int last) const;
  double getNodeValue(const QorNumExprI* e) const;
  double getObjValue() const;
  // The node LP of the call: its optimisation by algorithm, statuses and bounds.
  void optimizeNodeLP(int alg, bool raise);
  int nodeLPStatus() const;
  int nodeLPFlag(bool primal) const;
  QorAlgorithm::Status nodeLPAlgorithmStatus() const;
  void setNodeLPBounds(const QorNumVarArray& vars, const QorNumArray& lbs, const QorNumArray& ubs);
  vrxlp* nodeLP = nullptr;
};
class QorCutCallbackManager : public QorControlCallbackManager {
 public:
  using QorControlCallbackManager::QorControlCallbackManager;
  void addCut(const QorConstraintI* c, int management, bool local);
};
class QorBranchCallbackManager : public QorControlCallbackManager {
 public:
  using QorControlCallbackManager::QorControlCallbackManager;
  int getNbranches() const { return static_cast<int>(data[2].value); }
  int getBranchType() const;
  double getBranch(QorConstraintArray ranges, long i) const;
  double getBranch(QorNumVarArray vars, QorNumArray bounds, QorIntArray dirs, long i) const;
  void prune();
  long long makeBranch(long i, void* data);
  // One child with bound changes and rows; either may be empty.
  long long makeBranch(const QorConstraintArray* cons, const QorNumVarArray* vars, const QorNumArray* bounds,
                       const QorIntArray* dirs, double estimate, void* data);
  void accepted();
};
class QorHeuristicCallbackManager : public QorControlCallbackManager {
 public:
  using QorControlCallbackManager::QorControlCallbackManager;
  void call(QorVorax::CallbackI* cb) override {
    if (userAction) *userAction = 0;
    QorControlCallbackManager::call(cb);
  }
};
class QorSolveCallbackManager : public QorControlCallbackManager {
 public:
  using QorControlCallbackManager::QorControlCallbackManager;
  void call(QorVorax::CallbackI* cb) override {
    if (userAction) *userAction = 0;
    QorControlCallbackManager::call(cb);
  }
};
#undef QOR_CB_MANAGER
