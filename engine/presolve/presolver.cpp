#include "engine/presolve/presolver.h"

#include <cfenv>
#include <cstring>
#include <new>

#include "engine/core/util/msort.h"
#include "engine/model/errors/reporter.h"
#include "engine/model/int_var_roles.h"
#include "engine/model/model.h"
#include "engine/model/presolve_pass.h"
#include "engine/presolve/model_checker.h"

long QacLaModelTransformer::getIntParameter(long id) const { return _presolver->getIntParameter(id); }
double QacLaModelTransformer::getNumParameter(long id) const { return _presolver->getNumParameter(id); }
bool QacLaModelTransformer::isPresolveOn() const { return _presolver->isPresolveOn(); }
long QacLaModelTransformer::getPresolveLevel() const { return _presolver->getPresolveLevel(); }
long QacLaModelTransformer::getPresolveIterations() const { return _presolver->getPresolveIterations(); }
long QacLaModelTransformer::getPresolveVerbosity() const { return _presolver->getPresolveVerbosity(); }
QacZTRRandomI* QacLaModelTransformer::getRandom() const { return _presolver->getRandom(); }
bool QacLaModelTransformer::isTimeLimitReached() const { return _presolver->isTimeLimitReached(); }

int QacLaModelTransformer::CompareObjectId(const QacLaObject* const* a, const QacLaObject* const* b) {
  long x = (*a)->getId(), y = (*b)->getId();
  return x < y ? -1 : x > y ? 1 : 0;
}

void QacLaModelTransformer::SortIdIncreasingly(QacZTRExtArray<QacLaObject*>* array) {
  static_assert(sizeof(QacLaObject*) == sizeof(uint64_t));
  QacMsortWords(array->getData(), uint64_t(array->getSize()), 1,
                reinterpret_cast<QacMsortCompare>(&QacLaModelTransformer::CompareObjectId));
}

int QacLaModelTransformer::CompareObjectArray(const QacZTRExtArray<QacLaObject*>* a,
                                              const QacZTRExtArray<QacLaObject*>* b) {
  if (a->getSize() != b->getSize()) return a->getSize() < b->getSize() ? -1 : 1;
  for (long i = 0; i < a->getSize(); ++i) {
    int c = CompareObjectId(&(*a)[i], &(*b)[i]);
    if (c) return c;
  }
  return 0;
}

// The fruit.

QacLaPresolveFruit::QacLaPresolveFruit() : _allocator(nullptr, "QacLaPresolveFruitAllocator"), _spare(&_allocator) {}

QacLaPresolveFruit::~QacLaPresolveFruit() {
  clear();
  _spare.reset();
}

void QacLaPresolveFruit::clear() {
  cleanObjectDegree();
  cleanConnex();
  releaseIntVarTags();
}

void QacLaPresolveFruit::cleanObjectDegree() {
  if (_degrees) _allocator.freeBlock(_degrees, sizeof(long) * static_cast<unsigned long>(_degreeCount));
  _degrees = nullptr;
  _degreeCount = 0;
}

void QacLaPresolveFruit::resetObjectDegree(long n) {
  cleanObjectDegree();
  if (n == 0) return;
  _degrees = static_cast<long*>(_allocator.allocBlock(sizeof(long) * static_cast<unsigned long>(n)));
  _degreeCount = n;
}

void QacLaPresolveFruit::cleanParts(Parts& parts) {
  for (long i = 0; i < parts.count; ++i)
    if (parts.lists[i]) _allocator.freeBlock(parts.lists[i], sizeof(long) * static_cast<unsigned long>(parts.sizes[i]));
  if (parts.count) {
    _allocator.freeBlock(parts.lists, sizeof(long*) * static_cast<unsigned long>(parts.count));
    _allocator.freeBlock(parts.sizes, sizeof(long) * static_cast<unsigned long>(parts.count));
  }
  parts = Parts();
}

void QacLaPresolveFruit::resetParts(Parts& parts, long n) {
  if (n == 0) return;
  parts.lists = static_cast<long**>(_allocator.allocBlock(sizeof(long*) * static_cast<unsigned long>(n)));
  parts.sizes = static_cast<long*>(_allocator.allocBlock(sizeof(long) * static_cast<unsigned long>(n)));
  std::memset(parts.lists, 0, sizeof(long*) * static_cast<unsigned long>(n));
  std::memset(parts.sizes, 0, sizeof(long) * static_cast<unsigned long>(n));
  parts.count = n;
}

void QacLaPresolveFruit::cleanConnex() {
  cleanParts(_ctParts);
  cleanParts(_varParts);
}

void QacLaPresolveFruit::resetConnex(long nCts, long nVars) {
  cleanConnex();
  resetParts(_ctParts, nCts);
  resetParts(_varParts, nVars);
}

void QacLaPresolveFruit::setPart(Parts& parts, long part, const QacZTRExtArray<long>& ids) {
  long n = ids.getSize();
  long* list = n ? static_cast<long*>(_allocator.allocBlock(sizeof(long) * static_cast<unsigned long>(n))) : nullptr;
  for (long i = 0; i < n; ++i) list[i] = ids[i];
  if (parts.lists[part])
    _allocator.freeBlock(parts.lists[part], sizeof(long) * static_cast<unsigned long>(parts.sizes[part]));
  parts.lists[part] = list;
  parts.sizes[part] = n;
}

void QacLaPresolveFruit::setCts(long part, const QacZTRExtArray<long>& ids) { setPart(_ctParts, part, ids); }
void QacLaPresolveFruit::setVars(long part, const QacZTRExtArray<long>& ids) { setPart(_varParts, part, ids); }

// The pipeline.

namespace {

template <class P>
QacLaModelTransformer* makePass(QacLaModelCPPresolver* presolver, const char*) {
  return new P(presolver);
}

// Tags the integer variables' roles into the results, for the search.
QacLaModelTransformer* MakeIntVarSingleAnalyser(QacLaModelCPPresolver* presolver, const char*) {
  using Param = QacLaPresolveParameter;
  QacLaPresolveFruit* fruit = presolver->getHost()->getPresolveFruit();
  auto* analyser = new QacLaIntVarSingleAnalyser(nullptr, fruit ? fruit->createIntVarTags() : nullptr);
  QacIntVarAnalysisParameters p;
  p.IntVarAnalysis = presolver->getIntParameter(Param::IntVarAnalysis);
  p.IntVarAnalysisDetectRole = presolver->getIntParameter(Param::IntVarAnalysisDetectRole);
  p.IntVarAnalysisLookAtObjective = presolver->getIntParameter(Param::IntVarAnalysisLookAtObjective);
  p.IntVarAnalysisSymbolicSizePoint = presolver->getIntParameter(Param::IntVarAnalysisSymbolicSizePoint);
  analyser->setParameters(p);
  return analyser;
}

using P = QacLaModelCPPresolver::Pass;
constexpr uint8_t PT = 1, PT2 = 2, NoMask = 0;
constexpr uint16_t On = P::PresolveOn, Med = P::Medium;

// Passes with a null maker come with the transformations that build them.
const P kPipeline[] = {
    {P::Opening, PT, 0, P::Always, "ModelChecker", &makePass<QacLaModelChecker>},
    {P::Opening, PT2, 11, P::Always, "InferredPresolver", nullptr},
    {P::Opening, PT, 52, P::Always, "MutableExprPresolver", nullptr},
    {P::Opening, PT, 6, P::Always, "InitialConstantFolder", nullptr},
    {P::Opening, PT2, 4, P::Always, "PrepareTransformer", nullptr},
    {P::Opening, PT2, 5, P::Always, "QacLaExpressionFlatener", nullptr},
    {P::Opening, PT, 1, P::Always, "IntervalVarDomainUpdater", nullptr},
    {P::Opening, PT, 2, P::Always, "CumulFunctionAggregator", nullptr},
    {P::Opening, PT, 3, P::Always, "ForbidTimesTransformer", nullptr},
    {P::Opening, PT2, 0, On, "ZeroTransitionMatrixEliminator", nullptr},
    {P::Opening, PT, 4, P::Always, "NoOverlapTransformer", nullptr},
    {P::Opening, PT, 27, P::Always, "NeutralElementTransformer", nullptr},
    {P::Opening, PT, 38, P::Always, "TableCtUniqueTuples", nullptr},
    {P::Opening, PT, 37, P::Always, "MemberArraySorter", nullptr},
    {P::Opening, PT2, 10, P::Always, "LexicographicMetaTransformer", nullptr},
    {P::Loop, PT, 7, Med, "CommonSubExpressionFactorizer", nullptr},
    {P::Loop, PT, 46, P::LinearizerOff, "ToBoolTransformer", nullptr},
    {P::Loop, PT, 9, P::Always, "SchedNumExprTransformer", nullptr},
    {P::Loop, PT, 10, P::Always, "LogNetAggregator", nullptr},
    {P::Loop, PT, 26, P::Always, "SimpleRewriter", nullptr},
    {P::Loop, PT, 47, P::Always, "MinMaxAndOrAggregator", nullptr},
    {P::Loop, PT, 49, P::Always, "UnaryFunctionAggregator", nullptr},
    {P::Loop, PT, 12, P::Always, "CountAggregator", nullptr},
    {P::Loop, PT, 13, P::Always, "StateConditionsAggregator", nullptr},
    {P::Loop, PT, 15, P::Always, "BoundReductionTransformer", nullptr},
    {P::Loop, PT, 51, P::Always, "DomainReductionAllowedTransformer", nullptr},
    {P::Loop, PT, 28, P::Always, "BooleanTransformer", nullptr},
    {P::Loop, PT, 16, P::Always, "DiffAggregator", nullptr},
    {P::Loop, NoMask, 0, P::Always, "TableProjectAffineExpr", nullptr},
    {P::Loop, NoMask, 0, P::Always, "TableRemoveDuplicatedVars", nullptr},
    {P::Loop, NoMask, 0, P::Always, "TableCtConstantRemover", nullptr},
    {P::Loop, PT, 5, Med | P::ReifierGroup, "TableCtReifier", nullptr},
    {P::Loop, PT, 21, Med | P::ReifierGroup, "PrecedenceStrengthener", nullptr},
    {P::Loop, PT, 17, Med | P::ReifierGroup, "PropagationBasedTransformer", nullptr},
    {P::Loop, PT, 8, P::Always, "ConstantFolder", nullptr},
    {P::Loop, PT, 18, P::Always, "Simplifier", nullptr},
    {P::Loop, PT, 35, P::Always, "ElementOptimizer", nullptr},
    {P::Loop, NoMask, 0, P::Factorise, "QacLaLinearExprFactorizer", nullptr},
    {P::Loop, PT, 19, P::Always, "LinearExpressionTransformer", nullptr},
    {P::Loop, PT, 41, P::Always, "DependentVarToExprTransformer", nullptr},
    {P::Loop, PT2, 1, P::Always, "AllMinDistanceTransformer", nullptr},
    {P::Loop, PT, 20, P::Always, "AlternativeExprSeeker", nullptr},
    {P::Loop, PT, 25, P::Always, "AlternativeTransformer", nullptr},
    {P::Loop, PT, 21, P::Always, "PrecedenceStrengthener", nullptr},
    {P::Loop, PT, 40, P::Always, "Intensity100Transformer", nullptr},
    {P::Loop, PT, 39, P::Always, "SizeOfExprTransformer", nullptr},
    {P::Loop, PT, 14, P::Always, "ComparisonConcentrator", nullptr},
    {P::Loop, PT, 49, P::Always, "UnaryFunctionAggregator", nullptr},
    {P::Loop, PT, 11, Med, "IntermediateVarInserter", nullptr},
    {P::Loop, PT2, 2, P::ObjectiveInductions, "QacLaIntegerObjectiveAnalyser", nullptr},
    {P::Loop, PT, 22, Med, "QacLaStrongTransformer", nullptr},
    {P::Closing, PT, 33, P::Scheduling, "LandscapeExtractor", nullptr},
    {P::Closing, PT, 5, P::ReifierNotHandled, "TableCtReifier", nullptr},
    {P::Closing, PT, 24, P::Always, "DegreeCalculator", nullptr},
    {P::Closing, PT2, 9, P::LinearizerOn | On, "LinOptLinearizer", nullptr},
    {P::Closing, PT, 50, P::BoundClauses | On, "QacLaBoundClauseSpecializer", nullptr},
    {P::Closing, PT, 32, P::Linear01 | On, "QacLaLinear01Specializer", nullptr},
    {P::Closing, PT, 29, On, "CPAdaptor", nullptr},
    {P::Closing, PT, 7, On | Med, "CommonSubExpressionFactorizer", nullptr},
    {P::Closing, PT, 23, P::Always, "SetTimesChecker", nullptr},
    {P::Closing, PT, 31, P::Always, "QacLaIntVarSingleAnalyser", MakeIntVarSingleAnalyser},
};

// The state of one run of the pipeline.
struct Run {
  QacLaModelCPPresolver* presolver;
  QacLaModel* model;
  uint64_t pt = 0, pt2 = 0;
  long conditions = 0;  // the Pass::Condition bits that hold now
  bool stopped = false;
  bool reifierHandled = false;

  bool holds(const P& pass) const {
    uint64_t mask = pass.mask == PT ? pt : pass.mask == PT2 ? pt2 : ~uint64_t(0);
    if (pass.mask != NoMask && !((mask >> pass.bit) & 1u)) return false;
    uint16_t wanted = pass.conditions & ~uint16_t(P::ReifierGroup);
    return (long(wanted) & conditions) == long(wanted);
  }

  bool mustStop() const {
    QacLaErrorReporter* reporter = model->getErrorReporter();
    return presolver->isTimeLimitReached() || model->getAddedFalseCount() > 0 ||
           (reporter && reporter->_errors->getNbMessages() > 0);
  }

  void run(const P& pass) {
    if (stopped) return;
    if (pass.conditions & P::ReifierGroup) reifierHandled = true;
    if (!holds(pass) || !pass.make) return;
    if (mustStop()) {
      stopped = true;
      return;
    }
    QacLaModelTransformer* t = pass.make(presolver, pass.name);
    model->setPresolveContextName(t->getName());
    try {
      t->setModel(model);
      t->process(model);
      t->setModel(nullptr);
      QacLaPresolveStat* stat = presolver->getHost()->getPresolveStat();
      if (stat) {
        stat->nbConstraintsAggregated += t->nbConstraintsAggregated;
        stat->nbConstraintsGenerated += t->nbConstraintsGenerated;
      }
      model->collect();
      model->reduceIdCount();
    } catch (...) {
      model->clearPresolveContext();
      delete t;
      throw;
    }
    model->setPresolveContextName(nullptr);
    delete t;
  }
};

bool isScheduling(const QacLaModel* model) {
  for (QacLaType t : {QacLaType::IntervalVar, QacLaType::SequenceVar, QacLaType::StateFunction,
                      QacLaType::ConstCumulAtom, QacLaType::CumulFunction})
    if (model->getNbOfType(t) > 0) return true;
  return false;
}

}  // namespace

const QacLaModelCPPresolver::Pass* QacLaModelCPPresolver::getPipeline(long& count) {
  count = long(sizeof kPipeline / sizeof kPipeline[0]);
  return kPipeline;
}

QacLaModel* QacLaModelCPPresolver::process(QacLaModel* model, QacMeteredAllocator*) {
  std::fesetround(FE_TONEAREST);
  if (QacLaPresolveFruit* fruit = _host->getPresolveFruit()) fruit->clear();
  model->testAcyclicity(_host->out());
  QacLaModel* working = model->clone("QacLaModel");
  working->removeUserModelMarks();
  working->setFastReplaceThreshold(getIntParameter(QacLaPresolveParameter::PresolveFastChildThreshold));
  working->removeUnusedExpressions();
  bool scheduling = isScheduling(working);
  using Param = QacLaPresolveParameter;
  // The condition bit when a parameter has a value, read when asked.
  auto when = [this](long param, long value, long bit) { return getIntParameter(param) == value ? bit : 0L; };
  constexpr long kLasting = P::PresolveOn | P::Medium | P::Scheduling;
  try {
    // The context names the running pass; none between passes.
    working->setPresolveContextName(nullptr);
    Run run{this, working};
    bool on = isPresolveOn();
    bool medium = getPresolveLevel() > 4;
    run.pt = uint64_t(getIntParameter(QacLaPresolveParameter::PresolveTransformers));
    run.pt2 = uint64_t(getIntParameter(QacLaPresolveParameter::PresolveTransformers2));
    run.conditions = (on ? P::PresolveOn : 0) | (medium ? P::Medium : 0) | (scheduling ? P::Scheduling : 0);
    for (const P& pass : kPipeline)
      if (pass.phase == P::Opening) run.run(pass);
    long iterations = on ? getPresolveIterations() : 0;
    for (long i = 0; i < iterations && !run.stopped; ++i) {
      run.conditions = (run.conditions & kLasting) | when(Param::LinearizerAfterPresolve, 0, P::LinearizerOff) |
                       when(Param::LinearExprFactorise, 1, P::Factorise) |
                       when(Param::IntegerObjectiveInductions, 1, P::ObjectiveInductions);
      for (const P& pass : kPipeline)
        if (pass.phase == P::Loop) run.run(pass);
    }
    // The reifier group counts as handled only where the level let it run.
    if (!medium) run.reifierHandled = false;
    run.conditions = (run.conditions & kLasting) | when(Param::LinearizerAfterPresolve, 1, P::LinearizerOn) |
                     when(Param::UseBoundClauseSpecializer, 1, P::BoundClauses) |
                     when(Param::UseLinear01Specializer, 1, P::Linear01) |
                     (run.reifierHandled ? 0 : P::ReifierNotHandled);
    for (const P& pass : kPipeline)
      if (pass.phase == P::Closing) run.run(pass);
  } catch (...) {
    working->clearPresolveContext();
    delete working;
    throw;
  }
  working->clearPresolveContext();
  return working;
}
