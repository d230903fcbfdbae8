// Goals, their handles and combinations, the built-in goals, node evaluators and search limits.
#include "mip/goals/goals.h"

#include <cmath>
#include <limits>

#include "modelling/constraints/comparison.h"
#include "modelling/constraints/range.h"
#include "modelling/expr/lin_term.h"
#include "modelling/expr/operators.h"

namespace {

constexpr double kPlusInf = std::numeric_limits<double>::infinity();

// The solver of the goal search running in this thread, for goals not yet at a node.
thread_local QorVoraxI* currentSolver = nullptr;

QorVoraxI* solverOf(const VrxNodeI* n) { return n ? n->solver : currentSolver; }

QorVorax::Goal counted(QorVorax::GoalBaseI* g) { return QorVorax::Goal(g); }

}  // namespace

// Set while a goal search runs in this thread (the solve and its callbacks).
void VrxSetGoalSolver(QorVoraxI* s) { currentSolver = s; }

// ---- Handles ----

QorVorax::Goal::Goal(GoalBaseI* impl) : _impl(impl) {
  if (_impl) ++_impl->refCount;
}

QorVorax::Goal::Goal(const Goal& other) : _impl(other._impl) {
  if (_impl) ++_impl->refCount;
}

QorVorax::Goal::~Goal() {
  if (_impl && --_impl->refCount <= 0) delete _impl;
}

QorVorax::Goal& QorVorax::Goal::operator=(const Goal& other) {
  if (_impl == other._impl) return *this;
  if (_impl && --_impl->refCount <= 0) delete _impl;
  _impl = other._impl;
  if (_impl) ++_impl->refCount;
  return *this;
}

QorVorax::Goal::Goal(QorConstraint c) : _impl(nullptr) {
  if (!c.getImpl()) return;
  _impl = new VrxCutGoalI(c.getImpl()->getEnv(), c.getImpl());
  ++_impl->refCount;
}

QorVorax::Goal::Goal(QorConstraintArray cons) : _impl(nullptr) {
  if (!cons.getImpl()) return;
  _impl = new VrxCutArrayGoalI(cons.getEnvI(), cons);
  ++_impl->refCount;
}

QorVorax::NodeEvaluator::NodeEvaluator(NodeEvaluatorI* impl) : _impl(impl) {
  if (_impl) ++_impl->refCount;
}
QorVorax::NodeEvaluator::NodeEvaluator(const NodeEvaluator& other) : _impl(other._impl) {
  if (_impl) ++_impl->refCount;
}
QorVorax::NodeEvaluator::~NodeEvaluator() {
  if (_impl && --_impl->refCount <= 0) delete _impl;
}
QorVorax::NodeEvaluator& QorVorax::NodeEvaluator::operator=(const NodeEvaluator& other) {
  if (_impl == other._impl) return *this;
  if (_impl && --_impl->refCount <= 0) delete _impl;
  _impl = other._impl;
  if (_impl) ++_impl->refCount;
  return *this;
}

QorVorax::SearchLimit::SearchLimit(SearchLimitI* impl) : _impl(impl) {
  if (_impl) ++_impl->refCount;
}
QorVorax::SearchLimit::SearchLimit(const SearchLimit& other) : _impl(other._impl) {
  if (_impl) ++_impl->refCount;
}
QorVorax::SearchLimit::~SearchLimit() {
  if (_impl && --_impl->refCount <= 0) delete _impl;
}
QorVorax::SearchLimit& QorVorax::SearchLimit::operator=(const SearchLimit& other) {
  if (_impl == other._impl) return *this;
  if (_impl && --_impl->refCount <= 0) delete _impl;
  _impl = other._impl;
  if (_impl) ++_impl->refCount;
  return *this;
}

// ---- Goal base ----

QorVorax::GoalBaseI::GoalBaseI(QorEnv e) : env(e.getImpl()) {}
QorVorax::GoalBaseI::GoalBaseI(QorEnvI* e) : env(e) {}

QorVorax::Goal QorVorax::GoalBaseI::executeNode(VrxNodeI* n) {
  node = n;
  return execute();
}

QorRangeI* QorVorax::GoalBaseI::copyConstraint(QorConstraint c) const {
  QorVoraxI* s = solverOf(node);
  if (!s) throw QorVorax::InvalidCutException(c.getImpl());
  QorCarray<int> idx;
  QorCarray<double> vals;
  double lb = -1e20, ub = 1e20;
  QorOptimizationCallbackManager::getConstraint(c.getImpl(), idx, vals, lb, ub, s);
  QorExpr e{QorEnv(env)};
  QorVoraxIndexManager* im = s->colIndexManager;
  for (long k = 0; k < idx.num; ++k) {
    int col = idx[k];
    if (!im || col < 0 || col >= im->getSize() || !im->getObject(col)) throw QorVorax::InvalidCutException(c.getImpl());
    e += vals[k] * QorNumVar(static_cast<QorNumVarI*>(im->getObject(col)));
  }
  QorRange r(QorEnv(env), lb <= -1e20 ? -kPlusInf : lb, e, ub >= 1e20 ? kPlusInf : ub);
  e.end();
  return r.getImpl();
}

// ---- Factories and combinations ----

QorVorax::Goal QorVorax::GoalI::BranchAsVoraxGoal(QorEnv env) { return counted(new VrxBranchAsVoraxI(env)); }
QorVorax::Goal QorVorax::GoalI::FailGoal(QorEnv env) { return counted(new VrxFailGoalI(env)); }
QorVorax::Goal QorVorax::GoalI::GlobalCutGoal(QorConstraint c) {
  if (!c.getImpl()) return Goal();
  return counted(new VrxGlobalCutGoalI(c.getImpl()->getEnv(), c.getImpl()));
}
QorVorax::Goal QorVorax::GoalI::GlobalCutGoal(QorConstraintArray cons) {
  if (!cons.getImpl()) return Goal();
  return counted(new VrxGCutArrayGoalI(cons.getEnvI(), cons));
}
QorVorax::Goal QorVorax::GoalI::SolutionGoal(QorNumVarArray vars, QorNumArray values) {
  return counted(new VrxSolutionGoalI(vars.getEnvI(), vars, values, 0.0, 0));
}
QorVorax::Goal QorVorax::GoalI::SolutionGoal(QorNumVarArray vars, QorNumArray values, double objValue) {
  return counted(new VrxSolutionGoalI(vars.getEnvI(), vars, values, objValue, 1));
}

namespace {
QorVorax::Goal orOf(QorVorax::Goal a, QorVorax::Goal b) {
  if (a.isEmpty()) return b;
  return QorVorax::Goal(new VrxOrI(a.getImpl()->getEnv(), a, b, kPlusInf, kPlusInf));
}
QorVorax::Goal andOf(QorVorax::Goal a, QorVorax::Goal b) {
  if (a.isEmpty()) return b;
  return QorVorax::Goal(new VrxAndI(a.getImpl()->getEnv(), a, b));
}
}  // namespace

QorVorax::Goal QorVorax::GoalI::OrGoal(Goal g1, Goal g2) { return orOf(g1, g2); }
QorVorax::Goal QorVorax::GoalI::OrGoal(Goal g1, Goal g2, Goal g3) { return orOf(g1, OrGoal(g2, g3)); }
QorVorax::Goal QorVorax::GoalI::OrGoal(Goal g1, Goal g2, Goal g3, Goal g4) { return orOf(g1, OrGoal(g2, g3, g4)); }
QorVorax::Goal QorVorax::GoalI::OrGoal(Goal g1, Goal g2, Goal g3, Goal g4, Goal g5) {
  return orOf(g1, OrGoal(g2, g3, g4, g5));
}
QorVorax::Goal QorVorax::GoalI::OrGoal(Goal g1, Goal g2, Goal g3, Goal g4, Goal g5, Goal g6) {
  return orOf(g1, OrGoal(g2, g3, g4, g5, g6));
}
QorVorax::Goal QorVorax::GoalI::AndGoal(Goal g1, Goal g2) { return andOf(g1, g2); }
QorVorax::Goal QorVorax::GoalI::AndGoal(Goal g1, Goal g2, Goal g3) { return andOf(AndGoal(g1, g2), g3); }
QorVorax::Goal QorVorax::GoalI::AndGoal(Goal g1, Goal g2, Goal g3, Goal g4) {
  return andOf(AndGoal(g1, g2, g3), g4);
}
QorVorax::Goal QorVorax::GoalI::AndGoal(Goal g1, Goal g2, Goal g3, Goal g4, Goal g5) {
  return andOf(AndGoal(g1, g2, g3, g4), g5);
}
QorVorax::Goal QorVorax::GoalI::AndGoal(Goal g1, Goal g2, Goal g3, Goal g4, Goal g5, Goal g6) {
  return andOf(AndGoal(g1, g2, g3, g4, g5), g6);
}

QorVorax::Goal QorVorax::Apply(QorVorax vorax, Goal goal, NodeEvaluator evaluator) {
  return GoalI::AndGoal(Goal(new VrxApplyGoalI(vorax.getImpl(), evaluator)), goal);
}

QorVorax::Goal QorVorax::LimitSearch(QorVorax vorax, Goal goal, SearchLimit limit) {
  return GoalI::AndGoal(Goal(new VrxLimitGoalI(vorax.getImpl(), limit)), goal);
}

QorVorax::SearchLimit QorVorax::OrLimit(long limit) { return SearchLimit(new VrxOrLimitI(limit)); }

// ---- Queries of user goals ----

QorVorax::BranchCallbackI* QorVorax::GoalI::branchCallback() const {
  if (!node || !node->branchCallback) throw QorVorax::Exception("The goal is not executing at a node", 1006);
  return node->branchCallback;
}

QorVorax::IncumbentCallbackI* QorVorax::GoalI::incumbentCallback() const {
  return node ? node->incumbentCallback : nullptr;
}

// Answered by the incumbent callback while a candidate is tested, else by the branch callback.
#define QOR_GOAL_QUERY(Type, name, Params, Args)                       \
  Type QorVorax::GoalI::name Params const {                            \
    if (IncumbentCallbackI* ic = incumbentCallback()) return ic->name Args; \
    return branchCallback()->name Args;                                \
  }
QOR_GOAL_QUERY(long, getNcols, (), ())
QOR_GOAL_QUERY(long, getNrows, (), ())
QOR_GOAL_QUERY(double, getBestObjValue, (), ())
QOR_GOAL_QUERY(double, getMIPRelativeGap, (), ())
QOR_GOAL_QUERY(double, getCutoff, (), ())
QOR_GOAL_QUERY(int, getMyThreadNum, (), ())
QOR_GOAL_QUERY(int, getUserThreads, (), ())
QOR_GOAL_QUERY(long long, getNiterations64, (), ())
QOR_GOAL_QUERY(long long, getNnodes64, (), ())
QOR_GOAL_QUERY(long long, getNremainingNodes64, (), ())
QOR_GOAL_QUERY(bool, hasIncumbent, (), ())
QOR_GOAL_QUERY(double, getObjValue, (), ())
QOR_GOAL_QUERY(double, getValue, (const QorNumVar& v), (v))
QOR_GOAL_QUERY(double, getValue, (const QorNumExprArg& e), (e))
QOR_GOAL_QUERY(QorVorax::MIPCallbackI::NodeId, getNodeId, (), ())
QOR_GOAL_QUERY(double, getObjCoef, (const QorNumVar& v), (v))
#undef QOR_GOAL_QUERY

void QorVorax::GoalI::getValues(QorNumArray& values, const QorNumVarArray& vars) const {
  if (IncumbentCallbackI* ic = incumbentCallback()) return ic->getValues(values, vars);
  branchCallback()->getValues(values, vars);
}

void QorVorax::GoalI::getObjCoefs(QorNumArray& out, const QorNumVarArray& vars) const {
  if (IncumbentCallbackI* ic = incumbentCallback()) return ic->getObjCoefs(out, vars);
  branchCallback()->getObjCoefs(out, vars);
}

void QorVorax::GoalI::abort() {
  if (IncumbentCallbackI* ic = incumbentCallback()) return ic->abort();
  branchCallback()->abort();
}

double QorVorax::GoalI::getIncumbentObjValue() const {
  if (IncumbentCallbackI* ic = incumbentCallback()) return ic->getObjValue();
  return branchCallback()->getIncumbentObjValue();
}
double QorVorax::GoalI::getIncumbentValue(const QorNumVar& v) const {
  if (IncumbentCallbackI* ic = incumbentCallback()) return ic->getValue(v);
  return branchCallback()->getIncumbentValue(v);
}
double QorVorax::GoalI::getLB(const QorNumVar& v) const {
  if (IncumbentCallbackI* ic = incumbentCallback()) return ic->getValue(v);
  return branchCallback()->getLB(v);
}
double QorVorax::GoalI::getUB(const QorNumVar& v) const {
  if (IncumbentCallbackI* ic = incumbentCallback()) return ic->getValue(v);
  return branchCallback()->getUB(v);
}
bool QorVorax::GoalI::isIntegerFeasible() const {
  if (incumbentCallback()) return true;
  return branchCallback()->isIntegerFeasible();
}
QorVorax::GoalI::IntegerFeasibility QorVorax::GoalI::getFeasibility(const QorNumVar& v) const {
  if (incumbentCallback()) return ControlCallbackI::Feasible;
  return branchCallback()->getFeasibility(v);
}
int QorVorax::GoalI::getNbranches() const {
  if (incumbentCallback()) return 0;
  return branchCallback()->getNbranches();
}
double QorVorax::GoalI::getBranch(QorNumVarArray vars, QorNumArray bounds, QorIntArray dirs, long i) const {
  if (incumbentCallback()) return 0.0;
  return branchCallback()->getBranch(vars, bounds, dirs, i);
}
int QorVorax::GoalI::getBranchType() const {
  if (incumbentCallback()) return 'X';
  return branchCallback()->getBranchType();
}
double QorVorax::GoalI::getDownPseudoCost(const QorNumVar& v) const {
  if (incumbentCallback()) return 0.0;
  return branchCallback()->getDownPseudoCost(v);
}
double QorVorax::GoalI::getUpPseudoCost(const QorNumVar& v) const {
  if (incumbentCallback()) return 0.0;
  return branchCallback()->getUpPseudoCost(v);
}

// ---- Built-in goals ----

QorVorax::Goal VrxAndI::execute() {
  node->addGoalStack(second);
  node->addGoalStack(first);
  return QorVorax::Goal();
}
QorVorax::Goal VrxAndI::duplicateGoal() {
  QorVorax::Goal a = first.isEmpty() ? QorVorax::Goal() : first.getImpl()->duplicateGoal();
  QorVorax::Goal b = second.isEmpty() ? QorVorax::Goal() : second.getImpl()->duplicateGoal();
  return QorVorax::GoalI::AndGoal(a, b);
}

QorVorax::Goal VrxOrI::execute() {
  node->makeBranch(first, firstEstimate);
  node->makeBranch(second, secondEstimate);
  return QorVorax::Goal();
}
QorVorax::Goal VrxOrI::duplicateGoal() {
  QorVorax::Goal a = first.isEmpty() ? QorVorax::Goal() : first.getImpl()->duplicateGoal();
  QorVorax::Goal b = second.isEmpty() ? QorVorax::Goal() : second.getImpl()->duplicateGoal();
  return QorVorax::GoalI::OrGoal(a, b);
}

QorVorax::Goal VrxFailGoalI::execute() {
  node->failed = 1;
  return QorVorax::Goal();
}
QorVorax::Goal VrxFailGoalI::duplicateGoal() { return QorVorax::Goal(new VrxFailGoalI(env)); }

VrxCutGoalI::~VrxCutGoalI() {
  if (constraint) constraint->end();
}
QorVorax::Goal VrxCutGoalI::execute() {
  node->localCuts->add(QorExtractable(copyConstraint(QorConstraint(constraint))));
  return QorVorax::Goal();
}
QorVorax::Goal VrxCutGoalI::duplicateGoal() {
  try {
    return QorVorax::Goal(new VrxCutGoalI(env, copyConstraint(QorConstraint(constraint))));
  } catch (const QorException&) {
    return QorVorax::Goal();
  }
}

QorVorax::Goal VrxGlobalCutGoalI::execute() {
  node->globalCuts->add(QorExtractable(copyConstraint(QorConstraint(constraint))));
  node->localCuts->add(QorExtractable(copyConstraint(QorConstraint(constraint))));
  return QorVorax::Goal();
}
QorVorax::Goal VrxGlobalCutGoalI::duplicateGoal() {
  try {
    return QorVorax::Goal(new VrxGlobalCutGoalI(env, copyConstraint(QorConstraint(constraint))));
  } catch (const QorException&) {
    return QorVorax::Goal();
  }
}

VrxCutArrayGoalI::~VrxCutArrayGoalI() {
  if (constraints.getImpl()) {
    constraints.endElements();
    constraints.end();
  }
}
QorVorax::Goal VrxCutArrayGoalI::execute() {
  for (long i = 0; i < constraints.getSize(); ++i)
    node->localCuts->add(QorExtractable(copyConstraint(QorConstraint(constraints.get(i)))));
  return QorVorax::Goal();
}
QorVorax::Goal VrxCutArrayGoalI::duplicateGoal() {
  QorConstraintArray copy{QorEnv(env)};
  for (long i = 0; i < constraints.getSize(); ++i) copy.add(QorExtractable(copyConstraint(QorConstraint(constraints.get(i)))));
  return QorVorax::Goal(new VrxCutArrayGoalI(env, copy));
}

QorVorax::Goal VrxGCutArrayGoalI::execute() {
  for (long i = 0; i < constraints.getSize(); ++i)
    node->globalCuts->add(QorExtractable(copyConstraint(QorConstraint(constraints.get(i)))));
  for (long i = 0; i < constraints.getSize(); ++i)
    node->localCuts->add(QorExtractable(copyConstraint(QorConstraint(constraints.get(i)))));
  return QorVorax::Goal();
}
QorVorax::Goal VrxGCutArrayGoalI::duplicateGoal() {
  QorConstraintArray copy{QorEnv(env)};
  for (long i = 0; i < constraints.getSize(); ++i) copy.add(QorExtractable(copyConstraint(QorConstraint(constraints.get(i)))));
  return QorVorax::Goal(new VrxGCutArrayGoalI(env, copy));
}

VrxSolutionGoalI::~VrxSolutionGoalI() {
  if (vars.getImpl()) vars.end();
  if (values.getImpl()) values.end();
}

QorVorax::Goal VrxSolutionGoalI::execute() {
  if (checkObjective) {
    QorVoraxI* s = node->solver;
    int sense = VRXLgetobjsen(s->getVoraxEnv(), s->getVoraxLP());
    double inc = node->incumbentCallback ? node->incumbentCallback->getObjValue()
                                         : node->branchCallback->getIncumbentObjValue();
    if ((sense == 1 && objValue >= inc) || (sense == -1 && objValue <= inc)) return QorVorax::GoalI::FailGoal(QorEnv(env));
  }
  QorConstraintArray fix{QorEnv(env)};
  for (long i = 0; i < vars.getSize() && i < values.getSize(); ++i) fix.add(vars(i) == values[i]);
  return QorVorax::Goal(fix);
}

QorVorax::Goal VrxSolutionGoalI::duplicateGoal() {
  QorNumVarArray v{QorEnv(env)};
  QorNumArray x(QorEnv(env), 0);
  for (long i = 0; i < vars.getSize(); ++i) v.add(vars(i));
  for (long i = 0; i < values.getSize(); ++i) x.add(values[i]);
  return QorVorax::Goal(new VrxSolutionGoalI(env, v, x, objValue, checkObjective));
}

VrxApplyGoalI::VrxApplyGoalI(QorVoraxI* s, QorVorax::NodeEvaluator e) : GoalBaseI(s->getEnv()), evaluator(e), solver(s) {}

QorVorax::Goal VrxApplyGoalI::execute() {
  QorVorax::NodeEvaluatorI* ev = evaluator.getImpl();
  if (!ev) return QorVorax::Goal();
  if (ev->id == -1) ev->id = solver->takeEvaluatorId();
  node->addEvaluator(QorVorax::NodeEvaluator(ev->duplicateEvaluatorWithId()));
  solver->evaluatorsInUse = 1;
  return QorVorax::Goal();
}

QorVorax::Goal VrxApplyGoalI::duplicateGoal() {
  QorVorax::NodeEvaluatorI* ev = evaluator.getImpl();
  if (!ev) return QorVorax::Goal(new VrxApplyGoalI(solver, evaluator));
  if (ev->id == -1) ev->id = solver->takeEvaluatorId();
  return QorVorax::Goal(new VrxApplyGoalI(solver, QorVorax::NodeEvaluator(ev->duplicateEvaluatorWithId())));
}

VrxLimitGoalI::VrxLimitGoalI(QorVoraxI* s, QorVorax::SearchLimit l) : GoalBaseI(s->getEnv()), limit(l), solver(s) {}

QorVorax::Goal VrxLimitGoalI::execute() {
  if (!limit.getImpl()) return QorVorax::Goal();
  QorVorax::SearchLimit copy(limit.getImpl()->duplicateLimit());
  copy.getImpl()->initNode(node);
  node->addLimitStack(copy);
  return QorVorax::Goal();
}

QorVorax::Goal VrxLimitGoalI::duplicateGoal() {
  if (!limit.getImpl()) return QorVorax::Goal(new VrxLimitGoalI(solver, limit));
  return QorVorax::Goal(new VrxLimitGoalI(solver, QorVorax::SearchLimit(limit.getImpl()->duplicateLimit())));
}

QorVorax::Goal VrxBranchAsVoraxI::execute() {
  QorVorax::Goal result;
  if (node->incumbentCallback) return result;
  QorVorax::BranchCallbackI* bc = node->branchCallback;
  int n = bc->getNbranches();
  if (n <= 0) return result;
  QorEnv e(env);
  double previous = 0;
  for (int i = 0; i < n; ++i) {
    QorConstraintArray cons{e};
    QorNumVarArray vars{e};
    QorNumArray bounds(e, 0);
    QorIntArray dirs(e, 0);
    if (bc->getBranchType() == 'A') bc->getBranch(cons, i);
    double est = bc->getBranch(vars, bounds, dirs, i);
    for (long k = 0; k < vars.getSize(); ++k) {
      if (dirs[k] == 1) cons.add(vars(k) >= std::ceil(bounds[k]));
      else cons.add(vars(k) <= std::floor(bounds[k]));
    }
    QorVorax::Goal branch(cons);
    if (result.isEmpty()) result = branch;
    else result = QorVorax::Goal(new VrxOrI(env, result, branch, previous, est));
    previous = est;
    vars.end();
    bounds.end();
    dirs.end();
  }
  return result;
}

QorVorax::Goal VrxBranchAsVoraxI::duplicateGoal() { return QorVorax::Goal(new VrxBranchAsVoraxI(QorEnv(env))); }

// ---- Evaluators and limits ----

double QorVorax::NodeEvaluatorI::evaluateNode(VrxNodeI* n, long long index) {
  node = n;
  nodeIndex = index;
  return evaluate();
}

void QorVorax::NodeEvaluatorI::initNode(VrxNodeI* n) {
  node = n;
  initialised = 1;
  init();
}

QorVorax::NodeEvaluatorI* QorVorax::NodeEvaluatorI::duplicateEvaluatorWithId() {
  NodeEvaluatorI* copy = duplicateEvaluator();
  if (copy) {
    copy->id = id;
    copy->initialised = initialised;
  }
  return copy;
}

QorVorax::NodeCallbackI* QorVorax::NodeEvaluatorI::nodeCallback() const {
  if (!node || !node->nodeCallback) throw QorVorax::Exception("The evaluator is not evaluating a node", 1006);
  return node->nodeCallback;
}

int QorVorax::NodeEvaluatorI::getDepth() const { return nodeCallback()->getDepth(nodeIndex); }
double QorVorax::NodeEvaluatorI::getObjValue() const { return nodeCallback()->getObjValue(nodeIndex); }
double QorVorax::NodeEvaluatorI::getEstimatedObjValue() const {
  return nodeCallback()->getEstimatedObjValue(nodeIndex);
}
double QorVorax::NodeEvaluatorI::getInfeasibilitySum() const {
  return nodeCallback()->getInfeasibilitySum(nodeIndex);
}
int QorVorax::NodeEvaluatorI::getNinfeasibilities() const { return nodeCallback()->getNinfeasibilities(nodeIndex); }
QorNumVar QorVorax::NodeEvaluatorI::getBranchVar() const { return nodeCallback()->getBranchVar(nodeIndex); }

long QorVorax::SearchLimitI::checkNode(VrxNodeI* n) {
  node = n;
  return check();
}

void QorVorax::SearchLimitI::initNode(VrxNodeI* n) {
  node = n;
  reached = 0;
  init();
}

QorVorax::SearchLimitI* VrxOrLimitI::duplicateLimit() {
  auto* copy = new VrxOrLimitI(limit);
  copy->count = count;
  return copy;
}

long VrxOrLimitI::check() {
  long r = count > limit ? 1 : 0;
  ++count;
  return r;
}
