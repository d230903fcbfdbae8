#include "engine/search/solution_state.h"

#include <limits>
#include <new>

#include "engine/core/memory/allocators.h"
#include "engine/core/util/printf.h"
#include "engine/model/errors/reporter.h"
#include "engine/model/model.h"
#include "engine/model/node.h"
#include "engine/model/objective.h"
#include "engine/presolve/layer_solution.h"
#include "engine/presolve/stored_records.h"

namespace {

constexpr long IntMax = 9007199254740991L;  // 2^53 - 1

class NodeText : public QacFormatter {
public:
  explicit NodeText(const QacLaObject* node) : _node(node) {}
  void write(std::ostream& os) const override { _node->write(os); }

private:
  const QacLaObject* _node;
};

const QacStoredIntVar* intRecord(const QacLaSolution* s, const QacLaObject* var) {
  return static_cast<const QacStoredIntVar*>(s->getRecord(var->getId()));
}

const QacStoredFloatExpr* floatRecord(const QacLaSolution* s, const QacLaObject* var) {
  return static_cast<const QacStoredFloatExpr*>(s->getRecord(var->getId()));
}

}  // namespace

QacSolutionEngineState::QacSolutionEngineState(QacAllocator* allocator, const QacLaModel* model,
                                               const QacLaSolution* solution)
    : _allocator(allocator), _model(model), _solution(solution) {
  for (const QacLaObject* node : model->getNodeTable())
    if (node && node->getType() == QacLaType::Objective) {
      _objective = static_cast<const QacLaObjective*>(node);
      break;
    }
  _evaluator = new (allocator->allocBlock(sizeof(QacLaModelEvaluator))) QacLaModelEvaluator(nullptr);
  try {
    _evaluator->prepare(model, this);
  } catch (...) {
    _evaluator->~QacLaModelEvaluator();
    allocator->freeBlock(_evaluator, sizeof(QacLaModelEvaluator));
    throw;
  }
}

QacSolutionEngineState::~QacSolutionEngineState() {
  _evaluator->~QacLaModelEvaluator();
  _allocator->freeBlock(_evaluator, sizeof(QacLaModelEvaluator));
}

bool QacSolutionEngineState::isEvaluable(const QacLaObject* node) const {
  return _solution && _solution->getRecord(node->getId()) != nullptr;
}

QacIntRange QacSolutionEngineState::getIntVarBounds(const QacLaIntVar* var) const {
  const QacStoredIntVar* r = intRecord(_solution, reinterpret_cast<const QacLaObject*>(var));
  return {r->min, r->max};
}

QacFloatRange QacSolutionEngineState::getBounds(const QacLaFloatVar* var) const {
  const QacStoredFloatExpr* r = floatRecord(_solution, reinterpret_cast<const QacLaObject*>(var));
  return {r->min, r->max};
}

void QacSolutionEngineState::getIntVarBounds(const QacLaObject* var, long& min, long& max) const {
  const QacStoredIntVar* r = intRecord(_solution, var);
  min = r->min;
  max = r->max;
}

long QacSolutionEngineState::getNumberOfCriteria() const { return _objective ? _objective->getNbCriteria() : 0; }

bool QacSolutionEngineState::isMinimizing() const { return !_objective || _objective->isMinimize(); }

double QacSolutionEngineState::getObjValue(long index) const {
  if (!_objective) throw QacLaErrorReporter::exceptionModelHasNoObjective();
  const double lo = getObjMin(index);
  const double hi = getObjMax(index);
  if (lo != hi) throw QacLaErrorReporter::exceptionObjectiveCriterionNotFixed(index);
  return _objective->isMinimize() ? hi : -hi;
}

double QacSolutionEngineState::getObjMin(long index) const {
  if (!_objective) throw QacLaErrorReporter::exceptionModelHasNoObjective();
  return _solution->getObjMin(_objective, index);
}

double QacSolutionEngineState::getObjMax(long index) const {
  if (!_objective) throw QacLaErrorReporter::exceptionModelHasNoObjective();
  return _solution->getObjMax(_objective, index);
}

bool QacSolutionEngineState::isFixed(const QacLaObject* var) const {
  const QacStoredIntVar* r = intRecord(_solution, var);
  return r->min == r->max;
}

long QacSolutionEngineState::getValue(const QacLaObject* var) const {
  const QacStoredIntVar* r = intRecord(_solution, var);
  if (r->min != r->max) throw QacLaErrorReporter::exceptionIntVarNotFixed(NodeText(var));
  return r->min;
}

long QacSolutionEngineState::getUnsaturatedDomainSize(const QacLaObject* var) const {
  const QacStoredIntVar* r = intRecord(_solution, var);
  // Unsigned: a range wider than the type wraps instead of overflowing.
  return static_cast<long>(static_cast<uint64_t>(r->max) - static_cast<uint64_t>(r->min) + 1);
}

long QacSolutionEngineState::getDomainSize(const QacLaObject* var) const {
  const QacStoredIntVar* r = intRecord(_solution, var);
  const uint64_t width = static_cast<uint64_t>(r->max) - static_cast<uint64_t>(r->min);
  return width >= static_cast<uint64_t>(IntMax) ? IntMax : static_cast<long>(width + 1);
}

bool QacSolutionEngineState::isInDomain(const QacLaObject* var, long value) const {
  return intRecord(_solution, var)->min == value;
}

long QacSolutionEngineState::getMin(const QacLaObject* var) const { return intRecord(_solution, var)->min; }
long QacSolutionEngineState::getMax(const QacLaObject* var) const { return intRecord(_solution, var)->max; }

QacIntDomainIteratorI* QacSolutionEngineState::forwardDomainIterator(QacAllocator* allocator,
                                                                     const QacLaObject* var, long start) const {
  const QacStoredIntVar* r = intRecord(_solution, var);
  const long low = start > r->min ? start : static_cast<long>(r->min);
  return new (allocator->allocBlock(sizeof(QacSolutionForwardDomainIteratorI)))
      QacSolutionForwardDomainIteratorI(allocator, low, r->max);
}

QacIntDomainIteratorI* QacSolutionEngineState::backwardDomainIterator(QacAllocator* allocator,
                                                                      const QacLaObject* var, long start) const {
  const QacStoredIntVar* r = intRecord(_solution, var);
  const long high = start < r->max ? start : static_cast<long>(r->max);
  return new (allocator->allocBlock(sizeof(QacSolutionBackwardDomainIteratorI)))
      QacSolutionBackwardDomainIteratorI(allocator, r->min, high);
}

bool QacSolutionEngineState::isFloatFixed(const QacLaObject* var) const {
  return floatRecord(_solution, var)->fixed != 0;
}
double QacSolutionEngineState::getFloatMin(const QacLaObject* var) const { return floatRecord(_solution, var)->min; }
double QacSolutionEngineState::getFloatMax(const QacLaObject* var) const { return floatRecord(_solution, var)->max; }

double QacSolutionEngineState::getFloatValue(const QacLaObject* var) const {
  const QacStoredFloatExpr* r = floatRecord(_solution, var);
  if (r->min != r->max && !r->fixed) throw QacLaErrorReporter::exceptionFloatVarNotFixed(NodeText(var));
  return r->min;
}

void QacSolutionEngineState::evaluate(const QacLaObject* object) {
  if (!_evaluator->hasValue(object)) _evaluator->evaluate(object);
}

void QacSolutionEngineState::getIntRange(const QacLaObject* object, long& lo, long& hi) {
  evaluate(object);
  switch (_evaluator->getKind(object)) {
    case QacLaModelEvaluator::IntRangeKind: {
      const QacIntRange r = _evaluator->getIntRange(object);
      lo = r.min, hi = r.max;
      return;
    }
    case QacLaModelEvaluator::TruthKind: {
      const int32_t b = _evaluator->getTruth(object);
      lo = b == 1 ? 1 : 0;
      hi = b != 0 ? 1 : 0;
      return;
    }
    default:
      lo = -IntMax, hi = IntMax;
  }
}

void QacSolutionEngineState::getFloatRange(const QacLaObject* object, double& lo, double& hi) {
  evaluate(object);
  constexpr double inf = std::numeric_limits<double>::infinity();
  switch (_evaluator->getKind(object)) {
    case QacLaModelEvaluator::IntRangeKind: {
      const QacIntRange r = _evaluator->getIntRange(object);
      lo = r.min == -IntMax ? -inf : static_cast<double>(r.min);
      hi = r.max == IntMax ? inf : static_cast<double>(r.max);
      return;
    }
    case QacLaModelEvaluator::TruthKind: {
      const int32_t b = _evaluator->getTruth(object);
      lo = b == 1 ? 1 : 0;
      hi = b != 0 ? 1 : 0;
      return;
    }
    case QacLaModelEvaluator::FloatRangeKind: {
      const QacFloatRange r = _evaluator->getFloatRange(object);
      lo = r.min, hi = r.max;
      return;
    }
    default:
      lo = -inf, hi = inf;
  }
}

void QacSolutionDomainIteratorI::unref() {
  if (--_referenceCount > 0) return;
  QacAllocator* allocator = _allocator;
  const unsigned long size = getSize();
  this->~QacSolutionDomainIteratorI();
  allocator->freeBlock(this, size);
}
