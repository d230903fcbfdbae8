// The context that the generic callback's function object is called with:
// what it reads about the search at that moment and what it may do there.
#pragma once

#include "mip/callbacks/callbacks.h"

class QorRange;
class QorIntVar;

class QorVorax::Callback::Context {
 public:
  struct Id {
    enum { Candidate = 0x0020, Relaxation = 0x0040, Branching = 0x0080 };
  };
  struct Info {
    enum Infos {
      ThreadId = 0, NodeCount = 1, IterationCount = 2, BestSolution = 3, BestBound = 4, Threads = 5, Feasible = 6,
      Time = 7, DeterministicTime = 8, NodeUID = 9, NodeDepth = 10, CandidateSource = 11, AfterCutLoop = 13,
      NodesLeft = 14
    };
  };
  struct SolutionStrategy {
    enum Types { NoCheck = -1, CheckFeasible = 0, Propagate = 1, Solve = 2 };
  };

  Context(vrxcallbackcontext* c, long long id, QorEnvI* e, QorVoraxI* s) : context(c), contextId(id), env(e), solver(s) {}

  long long getId() const { return contextId; }
  bool inCandidate() const { return contextId == Id::Candidate; }
  bool inRelaxation() const { return contextId == Id::Relaxation; }
  bool inBranching() const { return contextId == Id::Branching; }

  int getIntInfo(Info::Infos what) const;
  long long getLongInfo(Info::Infos what) const;
  double getDoubleInfo(Info::Infos what) const;
  bool isCandidatePoint() const;
  bool isCandidateRay() const;

  double getCandidatePoint(const QorNumVar& v) const;
  double getRelaxationPoint(const QorNumVar& v) const;
  double getIncumbent(const QorNumVar& v) const;
  double getLocalLB(const QorNumVar& v) const;
  double getLocalUB(const QorNumVar& v) const;
  double getGlobalLB(const QorNumVar& v) const;
  double getGlobalUB(const QorNumVar& v) const;
  void getCandidatePoint(const QorNumVarArray& vars, QorNumArray& out) const;
  void getRelaxationPoint(const QorNumVarArray& vars, QorNumArray& out) const;
  void getIncumbent(const QorNumVarArray& vars, QorNumArray& out) const;
  void getLocalLB(const QorNumVarArray& vars, QorNumArray& out) const;
  void getLocalUB(const QorNumVarArray& vars, QorNumArray& out) const;
  void getGlobalLB(const QorNumVarArray& vars, QorNumArray& out) const;
  void getGlobalUB(const QorNumVarArray& vars, QorNumArray& out) const;
  double getCandidateObjective() const;
  double getRelaxationObjective() const;
  double getIncumbentObjective() const;
  double getCandidateValue(const QorNumExprArg& e) const;
  double getRelaxationValue(const QorNumExprArg& e) const;
  double getIncumbentValue(const QorNumExprArg& e) const;
  int getRelaxationStatusInt(long long flags) const;
  QorVorax::VoraxStatus getRelaxationStatus(long long flags) const;

  void pruneCurrentNode() const;
  void exitCutLoop() const;
  void abort() const;
  // A range with no handle rejects the candidate without rows.
  QorRange rejectCandidate(QorRange range) const;
  QorRange rejectCandidateLocal(QorRange range) const;
  void rejectCandidate(const QorConstraintArray& ranges) const;
  void rejectCandidateLocal(const QorConstraintArray& ranges) const;
  QorRange addUserCut(QorRange cut, int management, long local) const;
  long long makeBranch(const QorNumVar& v, double bound, BranchDirection dir, double estimate) const;
  long long makeBranch(const QorNumVarArray& vars, const QorNumArray& bounds, const QorIntArray& dirs,
                       double estimate) const;
  long long makeBranch(const QorNumVarArray& vars, const QorNumArray& bounds, const QorIntArray& dirs,
                       const QorConstraintArray& ranges, double estimate) const;
  long long makeBranch(const QorConstraintArray& ranges, double estimate) const;
  void postHeuristicSolution(const QorNumVarArray& vars, const QorNumArray& values, double objective,
                             SolutionStrategy::Types strategy) const;
  void getIndices(const QorNumVarArray& vars, QorIntArray& out) const;

  vrxcallbackcontext* context;
  long long contextId;
  QorEnvI* env;
  QorVoraxI* solver;
};

// Registers the generic callback of a solver object and the contexts it runs in; a null function or an
// empty mask removes it. It is installed at the start of each solve.
void QorVoraxUseGeneric(QorVoraxI* solver, QorVorax::Callback::Function* fn, long long contextMask);

// The library's entry point of the generic callback; the handle is the manager's handle record.
extern "C" int QorGenericCallback(vrxcallbackcontext* context, vrxlong contextId, void* handle);
