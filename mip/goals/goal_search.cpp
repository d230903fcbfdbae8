// Goal-driven branch and bound: the node records with their goal stacks, the
// solver object's goal state, and the five callbacks that drive the search.
#include <cmath>
#include <deque>
#include <limits>
#include <new>
#include <vector>

#include "mip/goals/goals.h"
#include "modelling/constraints/comparison.h"
#include "modelling/constraints/range.h"
#include "modelling/expr/lin_term.h"

void VrxSetGoalSolver(QorVoraxI* s);

namespace {

constexpr double kPlusInf = std::numeric_limits<double>::infinity();
constexpr double kMaxFinite = std::numeric_limits<double>::max();

// Bounds at or beyond 1e20 are infinite for the modelling layer as for the library.
bool isFiniteBound(double b) { return std::fabs(b) < 1e20; }

}  // namespace

// ---- Node records ----

VrxNodeI::VrxNodeI(QorVoraxI* s, double est) : solver(s), estimate(est) {
  try {
    mutex = new QorVoraxMutex(0);
  } catch (...) {
    mutex = nullptr;
  }
}

VrxNodeI::~VrxNodeI() {
  while (goalStack) popGoalStack();
  while (limitStack) popLimitStack();
  delBranchInfo();
  cleanEvaluators();
  delete mutex;
}

void VrxNodeI::addGoalStack(QorVorax::Goal g) {
  if (g.isEmpty()) return;
  goalStack = new GoalEntry{g, goalStack};
}

QorVorax::Goal VrxNodeI::popGoalStack() {
  if (!goalStack) return QorVorax::Goal();
  GoalEntry* top = goalStack;
  QorVorax::Goal g = top->goal;
  goalStack = top->next;
  delete top;
  return g;
}

void VrxNodeI::addLimitStack(QorVorax::SearchLimit l) {
  if (!l.getImpl()) return;
  limitStack = new LimitEntry{l, limitStack};
}

QorVorax::SearchLimit VrxNodeI::popLimitStack() {
  if (!limitStack) return QorVorax::SearchLimit();
  LimitEntry* top = limitStack;
  QorVorax::SearchLimit l = top->limit;
  limitStack = top->next;
  delete top;
  return l;
}

void VrxNodeI::addEvaluator(QorVorax::NodeEvaluator e) {
  if (!e.getImpl()) return;
  auto* entry = new EvaluatorEntry{e, 0.0, nullptr};
  EvaluatorEntry** at = &evaluators;
  while (*at) at = &(*at)->next;
  *at = entry;
  if (!nextEvaluator) nextEvaluator = entry;
}

void VrxNodeI::cleanEvaluators() {
  while (evaluators) {
    EvaluatorEntry* e = evaluators;
    evaluators = e->next;
    delete e;
  }
  nextEvaluator = nullptr;
}

void VrxNodeI::copyGoalStack(VrxNodeI* child) {
  std::vector<QorVorax::Goal> goals;
  for (GoalEntry* e = goalStack; e; e = e->next) goals.push_back(e->goal);
  for (auto it = goals.rbegin(); it != goals.rend(); ++it) {
    if (branchCount == 0 || it->isEmpty()) child->addGoalStack(*it);
    else child->addGoalStack(it->getImpl()->duplicateGoal());
  }
}

void VrxNodeI::copyLimitStack(VrxNodeI* child) {
  std::vector<QorVorax::SearchLimit> limits;
  for (LimitEntry* e = limitStack; e; e = e->next) limits.push_back(e->limit);
  for (auto it = limits.rbegin(); it != limits.rend(); ++it) {
    if (branchCount == 0) child->addLimitStack(*it);
    else child->addLimitStack(QorVorax::SearchLimit(it->getImpl()->duplicateLimit()));
  }
}

void VrxNodeI::copyEvaluators(VrxNodeI* child) {
  child->cleanEvaluators();
  for (EvaluatorEntry* e = evaluators; e; e = e->next) {
    if (branchCount == 0) child->addEvaluator(e->evaluator);
    else child->addEvaluator(QorVorax::NodeEvaluator(e->evaluator.getImpl()->duplicateEvaluatorWithId()));
  }
}

VrxNodeI* VrxNodeI::addNewNode(double est) {
  auto* child = new VrxNodeI(solver, est);
  child->branchCallback = branchCallback;
  child->incumbentCallback = incumbentCallback;
  if (!children) {
    children = new VrxNodeI*[2]();
    childCount = 0;
  } else if (childCount >= 2 && (childCount & (childCount - 1)) == 0) {
    auto** grown = new VrxNodeI*[2 * childCount]();  // more than the two children an Or goal makes
    for (long long k = 0; k < childCount; ++k) grown[k] = children[k];
    delete[] children;
    children = grown;
  }
  children[childCount++] = child;
  return child;
}

VrxNodeI* VrxNodeI::makeBranch(QorVorax::Goal g, double est) {
  VrxNodeI* child = addNewNode(est);
  copyGoalStack(child);
  copyLimitStack(child);
  copyEvaluators(child);
  child->branchCallback = branchCallback;
  child->nodeCallback = nodeCallback;
  child->incumbentCallback = incumbentCallback;
  child->addGoalStack(g);
  child->prepareToBranch();
  child->performBranch();
  ++branchCount;
  return child;
}

void VrxNodeI::performBranch() {
  while (goalStack) {
    long t = goalStack->goal.getImpl()->getType();
    if (t == 0 || t == 2) return;
    QorVorax::Goal g = popGoalStack();
    addGoalStack(g.getImpl()->executeNode(this));
  }
}

void VrxNodeI::solve() {
  if (!goalStack) return;
  QorVorax::Goal g = popGoalStack();
  while (g.getImpl()->getType() != 0) {
    addGoalStack(g.getImpl()->executeNode(this));
    if (!goalStack) {
      if (localCuts && localCuts->getSize() > 0) makeBranch(QorVorax::Goal(), kPlusInf);
      return;
    }
    g = popGoalStack();
    if (g.getImpl()->getType() == 2 && localCuts && localCuts->getSize() > 0) {
      makeBranch(g, kPlusInf);  // the goal runs where the cuts already hold
      return;
    }
  }
  addGoalStack(g.getImpl()->executeNode(this));  // an Or goal: two children
}

void VrxNodeI::prepareToBranch() {
  delBranchInfo();
  children = new VrxNodeI*[2]();
  initCuts(1);
}

void VrxNodeI::delBranchInfo() {
  delete[] children;
  children = nullptr;
  childCount = 0;
  initCuts(0);
}

void VrxNodeI::initCuts(long make) {
  if (localCuts) {
    if (localCuts->getImpl()) {
      localCuts->endElements();
      localCuts->end();
    }
    delete localCuts;
    localCuts = nullptr;
  }
  if (globalCuts) {
    if (globalCuts->getImpl()) globalCuts->end();
    delete globalCuts;
    globalCuts = nullptr;
  }
  if (make) {
    QorEnv env(solver->getEnv());
    localCuts = new QorConstraintArray(env);
    globalCuts = new QorConstraintArray(env);
  }
}

void VrxNodeI::discardGlobalCuts() {
  if (!globalCuts || !globalCuts->getImpl()) return;
  globalCuts->endElements();
  globalCuts->clear();
}

VrxNodeI* VrxNodeI::duplicate() const {
  auto* copy = new VrxNodeI(solver, kPlusInf);
  std::vector<QorVorax::Goal> goals;
  for (GoalEntry* e = goalStack; e; e = e->next) goals.push_back(e->goal);
  for (auto it = goals.rbegin(); it != goals.rend(); ++it)
    if (!it->isEmpty()) copy->addGoalStack(it->getImpl()->duplicateGoal());
  return copy;
}

long VrxNodeI::checkFeasibility(double tol) const {
  QorVorax::IncumbentCallbackI* ic = incumbentCallback;
  if (!ic) return 1;
  for (const QorConstraintArray* cuts : {localCuts, globalCuts}) {
    if (!cuts) continue;
    for (long i = 0; i < cuts->getSize(); ++i) {
      const QorConstraintI* c = cuts->get(i);
      if (!c) continue;
      if (c->getTypeInfo() == QorRangeI::GetTypeInfo()) {
        auto* r = static_cast<const QorRangeI*>(c);
        double v = ic->getValue(QorNumExprArg(r->getExpr()));
        if (isFiniteBound(r->getLB())) {
          if (v <= r->getLB() - tol) return 0;
        }
        if (isFiniteBound(r->getUB()) && v >= r->getUB() + tol) return 0;
        continue;
      }
      bool eq = c->getTypeInfo() == QorNumEqI::GetTypeInfo();
      bool le = c->getTypeInfo() == QorNumLeI::GetTypeInfo();
      bool ge = c->getTypeInfo() == QorNumGeI::GetTypeInfo();
      if (!eq && !le && !ge) continue;
      auto* b = static_cast<const QorBinaryNumConstraintI*>(c);
      double d = ic->getValue(QorNumExprArg(b->getLeft())) - ic->getValue(QorNumExprArg(b->getRight()));
      if (eq && (d <= -tol || d >= tol)) return 0;
      if (le && d >= tol) return 0;
      if (ge && d <= -tol) return 0;
    }
  }
  return 1;
}

void VrxNodeI::evaluate(long long index) {
  if (!nextEvaluator || pruned) return;
  if (mutex) mutex->lock();
  try {
    for (; nextEvaluator; nextEvaluator = nextEvaluator->next) {
      QorVorax::NodeEvaluatorI* ev = nextEvaluator->evaluator.getImpl();
      if (!ev->initialised) ev->initNode(this);
      nextEvaluator->value = ev->evaluateNode(this, index);
      if (nextEvaluator->value > kMaxFinite) {
        pruned = 1;
        break;
      }
    }
  } catch (...) {
    if (mutex) mutex->unlock();
    throw;
  }
  if (mutex) mutex->unlock();
}

long VrxNodeI::subsume(const VrxNodeI* other) const {
  if (!other || !evaluators || !other->evaluators) return 1;
  const EvaluatorEntry* a = evaluators;
  const EvaluatorEntry* b = other->evaluators;
  for (; a && b && a->evaluator.getImpl()->id == b->evaluator.getImpl()->id; a = a->next, b = b->next) {
    const QorVorax::NodeEvaluatorI* ev = a->evaluator.getImpl();
    if (ev->subsume(b->value, a->value)) return 1;
    if (ev->subsume(a->value, b->value)) return 0;
  }
  return 1;
}

long VrxNodeI::checkLimits() {
  for (LimitEntry* e = limitStack; e; e = e->next) {
    QorVorax::SearchLimitI* l = e->limit.getImpl();
    if (l->reached || l->checkNode(this)) {
      l->reached = 1;
      return 0;
    }
  }
  return 1;
}

// ---- The solver object's goal state ----

void QorVoraxI::setGoal(QorVorax::GoalBaseI* g) {
  if (g) ++g->refCount;
  QorVorax::GoalBaseI* old = goal;
  goal = g;
  if (old && --old->refCount <= 0) delete old;
}

long long QorVoraxI::takeEvaluatorId() {
  if (evaluatorIdMutex) evaluatorIdMutex->lock();
  long long id = nextEvaluatorId++;
  if (evaluatorIdMutex) evaluatorIdMutex->unlock();
  return id;
}

void QorVoraxI::initGoals(long long& savedBool, long long& savedInt) {
  int b = 0, i = 0;
  VRXLgetintparam(env, 2070, &b);
  VRXLgetintparam(env, 1001, &i);
  savedBool = b;
  savedInt = i;
  if (goal) {
    int n = VRXEgetmaxthreads(env);
    if (n < 1) n = 1;
    QorEnv e(getEnv());
    threadGlobalCuts = new QorConstraintArray[n];
    threadCutMutexes = new QorVoraxMutex*[n]();
    for (int t = 0; t < n; ++t) {
      threadGlobalCuts[t] = QorConstraintArray(e);
      try {
        threadCutMutexes[t] = new QorVoraxMutex(0);
      } catch (...) {
        threadCutMutexes[t] = nullptr;
      }
    }
    nThreadCutStores = n;
    try {
      evaluatorIdMutex = new QorVoraxMutex(0);
    } catch (...) {
      evaluatorIdMutex = nullptr;
    }
    rootNode = new VrxNodeI(this, std::numeric_limits<double>::infinity());
    rootNode->addGoalStack(QorVorax::Goal(goal));
    VRXLsetintparam(env, 2070, 1);
    VRXLsetintparam(env, 1001, 0);
    goalInForce = goal;
    VrxSetGoalSolver(this);
  } else if (goalInForce) {
    VRXLsetintparam(env, 1001, 0);
    goalInForce = nullptr;
  }
}

void QorVoraxI::finitGoals(long long savedBool, long long savedInt) {
  if (goal) {
    for (long t = 0; t < nThreadCutStores; ++t) {
      if (threadGlobalCuts[t].getImpl()) {
        threadGlobalCuts[t].endElements();
        threadGlobalCuts[t].end();
      }
      delete threadCutMutexes[t];
    }
    delete[] threadGlobalCuts;
    delete[] threadCutMutexes;
    threadGlobalCuts = nullptr;
    threadCutMutexes = nullptr;
    nThreadCutStores = 0;
    delete evaluatorIdMutex;
    evaluatorIdMutex = nullptr;
    delete rootNode;
    rootNode = nullptr;
    setGoal(nullptr);
    evaluatorsInUse = 0;
    VRXLsetintparam(env, 2070, static_cast<int>(savedBool));
    VrxSetGoalSolver(nullptr);
  }
  VRXLsetintparam(env, 1001, static_cast<int>(savedInt));
}

void QorVoraxI::addGlobalCuts(long thread, QorConstraintArray cuts) {
  if (thread < 0 || thread >= nThreadCutStores) thread = 0;
  if (nThreadCutStores == 0) return;
  QorVoraxMutex* m = threadCutMutexes[thread];
  if (m) m->lock();
  for (long i = 0; i < cuts.getSize(); ++i) threadGlobalCuts[thread].add(QorExtractable(cuts[i]));
  if (m) m->unlock();
}

void QorVoraxI::clearGlobalCuts(long thread) {
  if (thread < 0 || thread >= nThreadCutStores) return;
  threadGlobalCuts[thread].endElements();
  threadGlobalCuts[thread].clear();
}

// A run that raises before the goal search took the goal over leaves it set for the next solve.
bool QorVoraxI::solve(QorVorax::Goal g) {
  setGoal(g.getImpl());
  bool ok = solve() != 0;
  setGoal(nullptr);  // a run that took no goal-driven path still lets the goal go
  return ok;
}

bool QorVorax::solve(Goal goal) const { return getImpl()->solve(goal); }

// ---- Goal callbacks ----

namespace {

// The record of the current node: the root's for node 0, else the node data.
template <class C>
VrxNodeI* recordOf(C* cb, QorVoraxI* solver) {
  if (cb->getNodeId()._id == 0) return solver->rootNode;
  return dynamic_cast<VrxNodeI*>(cb->getNodeData());
}

void appendAll(QorConstraintArray& to, const QorConstraintArray* from) {
  if (!from) return;
  for (long i = 0; i < from->getSize(); ++i) to.add(QorExtractable((*from)[i]));
}

}  // namespace

void VrxGoalBCallbackI::main() {
  VrxSetGoalSolver(solver);
  VrxNodeI* rec = recordOf(this, solver);
  if (!rec) return;
  QorCallbackManager* m = getManager();
  if (m && m->site == 113) {
    prune();  // no solution here: nothing below this node has one either
    return;
  }
  rec->branchCallback = this;
  QorConstraintArray collected{QorEnv(env)};
  std::vector<VrxNodeI*> unused;
  try {
    if (rec->pruned || !rec->checkLimits()) {
      prune();
    } else {
      rec->prepareToBranch();
      rec->solve();
      appendAll(collected, rec->globalCuts);
      if (rec->failed) {
        prune();
        for (long long i = 0; i < rec->childCount; ++i) {
          appendAll(collected, rec->children[i]->globalCuts);
          unused.push_back(rec->children[i]);
        }
      } else if (rec->childCount > 0) {
        double obj = 0.0;
        try {
          obj = getObjValue();
        } catch (...) {
          obj = 0.0;
        }
        long long failedChildren = 0;
        for (long long i = 0; i < rec->childCount; ++i) {
          VrxNodeI* child = rec->children[i];
          appendAll(collected, child->globalCuts);
          if (child->failed) {
            ++failedChildren;
            unused.push_back(child);
            continue;
          }
          QorConstraintArray cons{QorEnv(env)};
          appendAll(cons, rec->localCuts);
          appendAll(cons, child->localCuts);
          double est = child->estimate <= std::numeric_limits<double>::max() ? child->estimate : obj;
          try {
            makeBranch(cons, est, child);
          } catch (...) {
            cons.end();
            unused.push_back(child);
            for (long long k = i + 1; k < rec->childCount; ++k) unused.push_back(rec->children[k]);
            throw;
          }
          cons.end();
          child->delBranchInfo();
        }
        if (failedChildren == rec->childCount) prune();
      }
    }
  } catch (...) {
    for (VrxNodeI* n : unused) delete n;
    if (collected.getSize() > 0) solver->addGlobalCuts(getMyThreadNum(), collected);
    collected.end();
    throw;
  }
  if (collected.getSize() > 0) solver->addGlobalCuts(getMyThreadNum(), collected);
  collected.end();
  for (VrxNodeI* n : unused) delete n;
}

void VrxGoalNCallbackI::main() {
  if (!solver->evaluatorsInUse) return;
  long long n = getNremainingNodes64();
  if (n == 0) return;
  long long chosen = 0;
  VrxNodeI* choice = dynamic_cast<VrxNodeI*>(getNodeData(0));
  for (long long i = 0; i < n; ++i) {
    VrxNodeI* d = dynamic_cast<VrxNodeI*>(getNodeData(i));
    if (!d) continue;
    d->nodeCallback = this;
    d->evaluate(i);
    if (!d->pruned && !d->subsume(choice)) {
      choice = d;
      chosen = i;
    }
  }
  selectNode(chosen);
}

namespace {
template <class C>
void drainCuts(C* cb, QorVoraxI* solver) {
  for (long t = 0; t < solver->getNThreadCutStores(); ++t) {
    QorVoraxMutex* m = solver->getThreadCutMutex(t);
    if (m) m->lock();
    try {
      QorConstraintArray& store = solver->threadGlobalCuts[t];
      for (long i = 0; i < store.getSize(); ++i) cb->add(QorConstraint(store.get(i)), 0);
      solver->clearGlobalCuts(t);
    } catch (...) {
      if (m) m->unlock();
      throw;
    }
    if (m) m->unlock();
  }
}
}  // namespace

void VrxGoalLCCallbackI::main() { drainCuts(this, solver); }
void VrxGoalUCCallbackI::main() { drainCuts(this, solver); }

void VrxGoalICallbackI::main() {
  VrxSetGoalSolver(solver);
  VrxNodeI* rec = recordOf(this, solver);
  if (!rec || !rec->hasGoals()) return;
  std::deque<VrxNodeI*> queue;
  queue.push_back(rec->duplicate());
  bool accepted = false;
  auto dropChildren = [](VrxNodeI* r, long long from) {
    for (long long k = from; k < r->childCount; ++k) {
      r->children[k]->discardGlobalCuts();
      delete r->children[k];
    }
  };
  try {
    while (!queue.empty() && !accepted) {
      VrxNodeI* r = queue.front();
      queue.pop_front();
      r->incumbentCallback = this;
      try {
        r->prepareToBranch();
        r->solve();
      } catch (...) {
        r->discardGlobalCuts();
        dropChildren(r, 0);
        delete r;
        throw;
      }
      if (r->failed || !r->checkFeasibility(tolerance)) {
        r->discardGlobalCuts();
        dropChildren(r, 0);
        delete r;
        continue;
      }
      if (r->childCount == 0) {
        r->discardGlobalCuts();
        delete r;
        accepted = true;
        break;
      }
      for (long long i = 0; i < r->childCount; ++i) {
        VrxNodeI* c = r->children[i];
        bool pass = c->checkFeasibility(tolerance) != 0;
        c->discardGlobalCuts();
        if (pass && !c->hasGoals()) {
          delete c;
          dropChildren(r, i + 1);
          accepted = true;
          break;
        }
        if (pass) queue.push_back(c);
        else delete c;
      }
      r->discardGlobalCuts();
      delete r;
    }
  } catch (...) {
    for (VrxNodeI* q : queue) delete q;
    throw;
  }
  for (VrxNodeI* q : queue) delete q;
  if (!accepted) reject();
}
