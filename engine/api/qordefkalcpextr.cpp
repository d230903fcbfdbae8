// The language's evaluation helper and extractor plug-in.
#include "engine/api/qordefkalcpextr.h"

#include <cmath>
#include <new>

#include "engine/api/kal_extractor.h"
#include "engine/api/kalcp_globals.h"
#include "engine/api/kalcp_maps.h"
#include "engine/api/qordefcpextr_helper.h"
#include "engine/core/base/parallel_lock.h"
#include "language/evaluator/adv_evaluator.h"
#include "modelling/constraints/alldiff.h"
#include "modelling/constraints/range_expr_bounds.h"
#include "modelling/env/algorithm.h"
#include "modelling/expr/count_nodes.h"

// ---------------------------------------------------------------------------
// Helper: kind tests
// ---------------------------------------------------------------------------

bool QorCPKALHelperI::isAllDiffConstraint(const QorExtractableI* x) const {
  return x && (x->isType(QorAllDiffI::GetTypeInfo()) || x->isType(QorAllDiffCollectedMapI::GetTypeInfo()));
}

bool QorCPKALHelperI::isAllMinDistanceConstraint(const QorExtractableI* x) const {
  return x && (x->isType(QorAllMinDistanceI::GetTypeInfo()) ||
               x->isType(QorAllMinDistanceCollectedMapI::GetTypeInfo()));
}

bool QorCPKALHelperI::isAggregableRange(QorRangeI* r) const {
  if (!r->isType(QorRangeWithExprBoundsI::GetTypeInfo())) return true;
  auto* ev = static_cast<QorModelEvaluatorI*>(_solver->getModelEvaluator());
  return ev && static_cast<QorRangeWithExprBoundsI*>(r)->updateBounds(ev);
}

// ---------------------------------------------------------------------------
// Helper: collected maps
// ---------------------------------------------------------------------------

namespace {

QorAdvModelEvaluatorI* languageEvaluator(QorCPI* solver) {
  auto* ev = static_cast<QorAdvModelEvaluatorI*>(solver->getModelEvaluator());
  if (!ev) throw QorAlgorithm::ExtractFailure(nullptr);
  return ev;
}

// Ends and frees an iterator whatever way the walk is left.
struct IteratorWalk {
  QorNumCollectedMapIteratorI* it;
  ~IteratorWalk() {
    it->end();
    delete it;
  }
};

// Ends a temporary array (not its elements) or expression on the way out.
struct EndArray {
  QorIntExprArray array;
  ~EndArray() { array.end(); }
};

}  // namespace

long QorCPKALHelperI::getSize(QorNumCollectedMapI* m) const {
  IteratorWalk walk{m->getIterator(languageEvaluator(_solver))};
  long n = 0;
  for (; walk.it->ok(); ++*walk.it) ++n;
  return n;
}

QorIntExprArray QorCPKALHelperI::getIntVarArray(QorNumCollectedMapI* m, QorExtractableI* context) const {
  try {
    long n = getSize(m);
    QorIntExprArray vars(QorEnv(_solver->getEnv()), n);
    try {
      IteratorWalk walk{m->getIterator(languageEvaluator(_solver))};
      for (long i = 0; walk.it->ok() && i < n; ++*walk.it, ++i) {
        if (m->getType() != QorNumCollectedMap::IntVar)
          throw QorWrongUsage("QorNumCollectedMap::Iterator::getIntVar : Bad type of item.");
        vars[i] = walk.it->getSubstitutionAsIntVar().getImpl();
      }
    } catch (...) {
      vars.end();
      throw;
    }
    return vars;
  } catch (QorNumCollectedMapUnboundException& x) {
    if (context) x.setContext(context);
    throw;
  }
}

namespace {

// The construct behind an evaluation hook, after its type test.
template <class X>
const X* construct(const QorExtractableI* e) {
  if (!e || !e->isType(X::GetTypeInfo())) throw QorAlgorithm::ExtractFailure(nullptr);
  return static_cast<const X*>(e);
}

// Value on the solver of an aggregate built over the map's variables; the
// aggregate is a temporary and is ended afterwards.
template <class Build>
double aggregateValue(QorCPI* solver, const QorIntExprArray& vars, Build build) {
  QorNumExprArg x = build(vars);
  struct EndExpr {
    QorNumExprArg x;
    ~EndExpr() { QorExtractable(x.getImpl()).end(); }
  } guard{x};
  return solver->getExprValue(x.getImpl());
}

}  // namespace

double QorCPKALHelperI::evalQorCountCollectedMapI(const QorExtractableI* e) const {
  const auto* count = construct<QorCountCollectedMapI>(e);
  EndArray vars{getIntVarArray(count->getCollectedMap(), nullptr)};
  if (!count->getValue()) throw QorWrongUsage("count (all...) ... wrong value expression");
  auto v = static_cast<long>(std::trunc(_solver->getExprValue(count->getValue())));
  // An empty map holds no value at all; the count builder refuses it.
  if (vars.array.getSize() == 0) return 0.0;
  return aggregateValue(_solver, vars.array, [v](const QorIntExprArray& a) { return QorCount(a, v); });
}

double QorCPKALHelperI::evalQorCountDiffCollectedMapI(const QorExtractableI* e) const {
  const auto* count = construct<QorCountDiffCollectedMapI>(e);
  EndArray vars{getIntVarArray(count->getCollectedMap(), nullptr)};
  if (vars.array.getSize() == 0) return 0.0;
  return aggregateValue(_solver, vars.array, [](const QorIntExprArray& a) { return QorCountDifferent(a); });
}

double QorCPKALHelperI::evalQorStandardDeviationCollectedMapI(const QorExtractableI* e) const {
  const auto* sd = construct<QorStandardDeviationCollectedMapI>(e);
  EndArray vars{getIntVarArray(sd->getCollectedMap(), nullptr)};
  return aggregateValue(_solver, vars.array,
                        [](const QorIntExprArray& a) { return QorStandardDeviation(a); });
}

// ---------------------------------------------------------------------------
// Hook entry points
// ---------------------------------------------------------------------------

namespace {

// The language helper of the solver given to eval; any other algorithm or
// helper cannot value the construct, which eval then handles.
const QorCPKALHelperI* languageHelper(const QorAlgorithm& alg) {
  auto* solver = static_cast<QorCPI*>(alg.getImpl());
  QorCPEvalHelperI* h = solver ? solver->getHelper() : nullptr;
  if (!h || !h->isType(QorCPKALHelperI::GetTypeInfo())) throw QorAlgorithm::ExtractFailure(nullptr);
  return static_cast<const QorCPKALHelperI*>(h);
}

}  // namespace

double QorCPKALEvalQorCountCollectedMapI(QorAlgorithm alg, const QorExtractableI* e) {
  return languageHelper(alg)->evalQorCountCollectedMapI(e);
}

double QorCPKALEvalQorCountDiffCollectedMapI(QorAlgorithm alg, const QorExtractableI* e) {
  return languageHelper(alg)->evalQorCountDiffCollectedMapI(e);
}

double QorCPKALEvalQorStandardDeviationCollectedMapI(QorAlgorithm alg, const QorExtractableI* e) {
  return languageHelper(alg)->evalQorStandardDeviationCollectedMapI(e);
}

// ---------------------------------------------------------------------------
// Plug-in
// ---------------------------------------------------------------------------

void QorZTRInitKALCPExtractor() {
  QacParallel::Lock();
  QorCountCollectedMapI::_evalCP = QorCPKALEvalQorCountCollectedMapI;
  QorCountDiffCollectedMapI::_evalCP = QorCPKALEvalQorCountDiffCollectedMapI;
  QorStandardDeviationCollectedMapI::_evalCP = QorCPKALEvalQorStandardDeviationCollectedMapI;
  QacParallel::Unlock();
}

QorZTRKALCPExtractorI::QorZTRKALCPExtractorI(QorCPI* solver) : QorZTRCPExtractorI(solver) {
  QorZTRInitKALCPExtractor();
  init();
}

QorZTRKALCPExtractorI::~QorZTRKALCPExtractorI() { QorZTRKALCPExtractorI::clear(); }

void QorZTRKALCPExtractorI::init() {
  QorLaExtractorI* current = _solver->getLayerExtractor();
  if (!current || !current->isForKAL()) {
    QorLaKalExtractorI* kal;
    try {
      kal = QacNewIn<QorLaKalExtractorI>(_solver->getPersistentAllocator(), _solver);
    } catch (const std::bad_alloc&) {
      throw QorMemoryException();
    }
    _solver->replaceLayerExtractor(kal);
  }
  installHelper<QorCPKALHelperI>();
}

void QorZTRKALCPExtractorI::clear() { destroyHelper(); }

QorZTRCPExtractorI* QorZTRKALCPExtractorI::makeCopy(QorCPI* solver) const {
  QorCPI* target = solver ? solver : _solver;
  return QacNewIn<QorZTRKALCPExtractorI>(target->getPersistentAllocator(), target);
}

void AddZTRKALCPExtractor(QorCPI* solver) {
  QorZTRSolverExtractorManagerI* manager = solver->getExtractorManager();
  if (!manager) throw QorWrongUsage("AddZTRKALCPExtractor: the solver has no extractor manager", 0);
  if (manager->hasOneOfType(QorZTRKALCPExtractorI::GetTypeInfo())) return;
  manager->add(QacNewIn<QorZTRKALCPExtractorI>(solver->getPersistentAllocator(), solver));
}
