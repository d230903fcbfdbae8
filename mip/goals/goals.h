// Goals: user code that steers the MIP search node by node. Every node of a
// goal-driven search carries a node record with its goal stack; goals add
// cuts, fail nodes, or split them in two (Or goals).
#pragma once

#include "mip/callbacks/callback_manager.h"
#include "modelling/constraints/constraint.h"
#include "modelling/env/arrays.h"
#include "modelling/expr/expr_arrays.h"
#include "modelling/expr/num_var.h"

class QorRangeI;
class VrxNodeI;

// Handle on a goal, counting its uses; the goal is deleted with its last handle.
class QorVorax::Goal {
 public:
  Goal(GoalBaseI* impl = nullptr);
  Goal(const Goal& other);
  ~Goal();
  Goal& operator=(const Goal& other);
  // A local cut goal on the constraint, or on each constraint of the array.
  Goal(QorConstraint c);
  Goal(QorConstraintArray cons);
  GoalBaseI* getImpl() const { return _impl; }
  bool isEmpty() const { return _impl == nullptr; }

 private:
  GoalBaseI* _impl;
};

class QorVorax::GoalBaseI {
 public:
  explicit GoalBaseI(QorEnv env);
  explicit GoalBaseI(QorEnvI* env);
  virtual Goal execute() = 0;
  virtual Goal duplicateGoal() = 0;
  // 0 Or, 1 And, 2 user goal, 3 other built-in goal.
  virtual long getType() const { return 3; }
  virtual ~GoalBaseI() {}

  // Runs the goal at a node.
  Goal executeNode(VrxNodeI* n);
  // A new range equal to the constraint as one linear row; the caller owns it.
  QorRangeI* copyConstraint(QorConstraint c) const;
  QorEnvI* getEnv() const { return env; }
  VrxNodeI* getNode() const { return node; }

  long long refCount = 0;
  QorEnvI* env;
  VrxNodeI* node = nullptr;
};

// Base of user goals; its queries answer about the node the goal runs at.
class QorVorax::GoalI : public QorVorax::GoalBaseI {
 public:
  using GoalBaseI::GoalBaseI;
  using IntegerFeasibility = ControlCallbackI::IntegerFeasibility;
  long getType() const override { return 2; }

  // Built-in goals.
  static Goal BranchAsVoraxGoal(QorEnv env);
  static Goal FailGoal(QorEnv env);
  static Goal GlobalCutGoal(QorConstraint c);
  static Goal GlobalCutGoal(QorConstraintArray cons);
  static Goal SolutionGoal(QorNumVarArray vars, QorNumArray values);
  static Goal SolutionGoal(QorNumVarArray vars, QorNumArray values, double objValue);
  static Goal OrGoal(Goal g1, Goal g2);
  static Goal OrGoal(Goal g1, Goal g2, Goal g3);
  static Goal OrGoal(Goal g1, Goal g2, Goal g3, Goal g4);
  static Goal OrGoal(Goal g1, Goal g2, Goal g3, Goal g4, Goal g5);
  static Goal OrGoal(Goal g1, Goal g2, Goal g3, Goal g4, Goal g5, Goal g6);
  static Goal AndGoal(Goal g1, Goal g2);
  static Goal AndGoal(Goal g1, Goal g2, Goal g3);
  static Goal AndGoal(Goal g1, Goal g2, Goal g3, Goal g4);
  static Goal AndGoal(Goal g1, Goal g2, Goal g3, Goal g4, Goal g5);
  static Goal AndGoal(Goal g1, Goal g2, Goal g3, Goal g4, Goal g5, Goal g6);

  // Queries while the goal executes at a node.
  void abort();
  QorVorax::MIPCallbackI::NodeId getNodeId() const;
  long getNcols() const;
  long getNrows() const;
  double getBestObjValue() const;
  double getMIPRelativeGap() const;
  double getCutoff() const;
  int getMyThreadNum() const;
  int getUserThreads() const;
  long long getNiterations64() const;
  long long getNnodes64() const;
  long long getNremainingNodes64() const;
  long getNiterations() const { return static_cast<long>(getNiterations64()); }
  long getNnodes() const { return static_cast<long>(getNnodes64()); }
  long getNremainingNodes() const { return static_cast<long>(getNremainingNodes64()); }
  bool hasIncumbent() const;
  double getObjValue() const;
  double getValue(const QorNumVar& v) const;
  double getValue(const QorNumExprArg& e) const;
  void getValues(QorNumArray& values, const QorNumVarArray& vars) const;
  double getIncumbentObjValue() const;
  double getIncumbentValue(const QorNumVar& v) const;
  double getObjCoef(const QorNumVar& v) const;
  void getObjCoefs(QorNumArray& out, const QorNumVarArray& vars) const;
  double getLB(const QorNumVar& v) const;
  double getUB(const QorNumVar& v) const;
  bool isIntegerFeasible() const;
  IntegerFeasibility getFeasibility(const QorNumVar& v) const;
  int getNbranches() const;
  double getBranch(QorNumVarArray vars, QorNumArray bounds, QorIntArray dirs, long i) const;
  int getBranchType() const;
  double getDownPseudoCost(const QorNumVar& v) const;
  double getUpPseudoCost(const QorNumVar& v) const;

 private:
  QorVorax::BranchCallbackI* branchCallback() const;
  QorVorax::IncumbentCallbackI* incumbentCallback() const;
};

// ---- Node evaluators and search limits ----

class QorVorax::EvaluatorI {
 public:
  virtual ~EvaluatorI() {}
};

class QorVorax::NodeEvaluatorI : public QorVorax::EvaluatorI {
 public:
  NodeEvaluatorI() {}
  virtual double evaluate() const = 0;
  virtual NodeEvaluatorI* duplicateEvaluator() = 0;
  // Whether a node evaluated a is to be preferred to one evaluated b.
  virtual bool subsume(double a, double b) const { return a < b; }
  virtual void init() {}
  virtual NodeEvaluatorI* duplicateEvaluatorWithId();

  double evaluateNode(VrxNodeI* n, long long index);
  void initNode(VrxNodeI* n);
  // Queries inside evaluate about the node being evaluated.
  int getDepth() const;
  double getObjValue() const;
  double getEstimatedObjValue() const;
  double getInfeasibilitySum() const;
  int getNinfeasibilities() const;
  QorNumVar getBranchVar() const;

  VrxNodeI* node = nullptr;
  long long refCount = 0;
  long long nodeIndex = -1;
  long long id = -1;
  long initialised = 0;

 private:
  QorVorax::NodeCallbackI* nodeCallback() const;
};

class QorVorax::NodeEvaluator {
 public:
  NodeEvaluator(NodeEvaluatorI* impl = nullptr);
  NodeEvaluator(const NodeEvaluator& other);
  ~NodeEvaluator();
  NodeEvaluator& operator=(const NodeEvaluator& other);
  NodeEvaluatorI* getImpl() const { return _impl; }

 private:
  NodeEvaluatorI* _impl;
};

class QorVorax::SearchLimitI : public QorVorax::EvaluatorI {
 public:
  SearchLimitI() {}
  virtual SearchLimitI* duplicateLimit() = 0;
  virtual long check() = 0;
  virtual void init() {}
  virtual long checkNode(VrxNodeI* n);
  virtual void initNode(VrxNodeI* n);

  VrxNodeI* node = nullptr;
  long long refCount = 0;
  long reached = 0;
};

class QorVorax::SearchLimit {
 public:
  SearchLimit(SearchLimitI* impl = nullptr);
  SearchLimit(const SearchLimit& other);
  ~SearchLimit();
  SearchLimit& operator=(const SearchLimit& other);
  SearchLimitI* getImpl() const { return _impl; }

 private:
  SearchLimitI* _impl;
};

// Counts the nodes below it; reached after limit + 1 of them.
class VrxOrLimitI : public QorVorax::SearchLimitI {
 public:
  explicit VrxOrLimitI(long long l) : limit(l) {}
  SearchLimitI* duplicateLimit() override;
  long check() override;
  void init() override { count = 0; }
  long long limit;
  long long count = 0;
};

// ---- The node record of goal-driven search ----

class VrxNodeI : public QorVorax::MIPCallbackI::NodeData {
 public:
  struct GoalEntry {
    QorVorax::Goal goal;
    GoalEntry* next;
  };
  struct LimitEntry {
    QorVorax::SearchLimit limit;
    LimitEntry* next;
  };
  struct EvaluatorEntry {
    QorVorax::NodeEvaluator evaluator;
    double value;
    EvaluatorEntry* next;
  };

  VrxNodeI(QorVoraxI* solver, double estimate);
  ~VrxNodeI() override;
  virtual long getDataType() const { return 0; }

  void addGoalStack(QorVorax::Goal g);
  QorVorax::Goal popGoalStack();
  void addLimitStack(QorVorax::SearchLimit l);
  QorVorax::SearchLimit popLimitStack();
  void addEvaluator(QorVorax::NodeEvaluator e);
  void cleanEvaluators();
  void copyGoalStack(VrxNodeI* child);
  void copyLimitStack(VrxNodeI* child);
  void copyEvaluators(VrxNodeI* child);
  VrxNodeI* addNewNode(double estimate);
  VrxNodeI* makeBranch(QorVorax::Goal g, double estimate);
  void performBranch();
  void solve();
  void prepareToBranch();
  void delBranchInfo();
  void initCuts(long make);
  VrxNodeI* duplicate() const;
  long checkFeasibility(double tolerance) const;
  void evaluate(long long index);
  long subsume(const VrxNodeI* other) const;
  long checkLimits();
  // Ends and empties the global cuts of this record.
  void discardGlobalCuts();
  bool hasGoals() const { return goalStack != nullptr; }

  QorVoraxI* solver;
  QorVoraxMutex* mutex = nullptr;
  GoalEntry* goalStack = nullptr;
  LimitEntry* limitStack = nullptr;
  EvaluatorEntry* evaluators = nullptr;
  EvaluatorEntry* nextEvaluator = nullptr;
  double estimate;
  long long branchCount = 0;
  long pruned = 0;
  QorConstraintArray* localCuts = nullptr;
  QorConstraintArray* globalCuts = nullptr;
  VrxNodeI** children = nullptr;
  long long childCount = 0;
  long failed = 0;
  QorVorax::NodeCallbackI* nodeCallback = nullptr;
  QorVorax::BranchCallbackI* branchCallback = nullptr;
  QorVorax::IncumbentCallbackI* incumbentCallback = nullptr;
};

// ---- Built-in goals ----

class VrxAndI : public QorVorax::GoalBaseI {
 public:
  VrxAndI(QorEnvI* env, QorVorax::Goal a, QorVorax::Goal b) : GoalBaseI(env), first(a), second(b) {}
  QorVorax::Goal execute() override;
  QorVorax::Goal duplicateGoal() override;
  long getType() const override { return 1; }
  QorVorax::Goal first, second;
};

class VrxOrI : public QorVorax::GoalBaseI {
 public:
  VrxOrI(QorEnvI* env, QorVorax::Goal a, QorVorax::Goal b, double ea, double eb)
      : GoalBaseI(env), first(a), second(b), firstEstimate(ea), secondEstimate(eb) {}
  QorVorax::Goal execute() override;
  QorVorax::Goal duplicateGoal() override;
  long getType() const override { return 0; }
  QorVorax::Goal first, second;
  double firstEstimate, secondEstimate;
};

class VrxFailGoalI : public QorVorax::GoalBaseI {
 public:
  using GoalBaseI::GoalBaseI;
  QorVorax::Goal execute() override;
  QorVorax::Goal duplicateGoal() override;
};

class VrxBranchAsVoraxI : public QorVorax::GoalI {
 public:
  using GoalI::GoalI;
  QorVorax::Goal execute() override;
  QorVorax::Goal duplicateGoal() override;
};

class VrxCutGoalI : public QorVorax::GoalBaseI {
 public:
  VrxCutGoalI(QorEnvI* env, QorConstraintI* c) : GoalBaseI(env), constraint(c) {}
  ~VrxCutGoalI() override;
  QorVorax::Goal execute() override;
  QorVorax::Goal duplicateGoal() override;
  QorConstraintI* constraint;
};

class VrxGlobalCutGoalI : public VrxCutGoalI {
 public:
  using VrxCutGoalI::VrxCutGoalI;
  QorVorax::Goal execute() override;
  QorVorax::Goal duplicateGoal() override;
};

class VrxCutArrayGoalI : public QorVorax::GoalBaseI {
 public:
  VrxCutArrayGoalI(QorEnvI* env, QorConstraintArray c) : GoalBaseI(env), constraints(c) {}
  ~VrxCutArrayGoalI() override;
  QorVorax::Goal execute() override;
  QorVorax::Goal duplicateGoal() override;
  QorConstraintArray constraints;
};

class VrxGCutArrayGoalI : public VrxCutArrayGoalI {
 public:
  using VrxCutArrayGoalI::VrxCutArrayGoalI;
  QorVorax::Goal execute() override;
  QorVorax::Goal duplicateGoal() override;
};

class VrxSolutionGoalI : public QorVorax::GoalBaseI {
 public:
  VrxSolutionGoalI(QorEnvI* env, QorNumVarArray v, QorNumArray x, double obj, long long check)
      : GoalBaseI(env), vars(v), values(x), objValue(obj), checkObjective(check) {}
  ~VrxSolutionGoalI() override;
  QorVorax::Goal execute() override;
  QorVorax::Goal duplicateGoal() override;
  QorNumVarArray vars;
  QorNumArray values;
  double objValue;
  long long checkObjective;
};

class VrxApplyGoalI : public QorVorax::GoalBaseI {
 public:
  VrxApplyGoalI(QorVoraxI* s, QorVorax::NodeEvaluator e);
  QorVorax::Goal execute() override;
  QorVorax::Goal duplicateGoal() override;
  QorVorax::NodeEvaluator evaluator;
  QorVoraxI* solver;
};

class VrxLimitGoalI : public QorVorax::GoalBaseI {
 public:
  VrxLimitGoalI(QorVoraxI* s, QorVorax::SearchLimit l);
  QorVorax::Goal execute() override;
  QorVorax::Goal duplicateGoal() override;
  QorVorax::SearchLimit limit;
  QorVoraxI* solver;
};
