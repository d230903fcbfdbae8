#include "language/evaluator/eval_expr.h"

#include <cmath>
#include <cstring>
#include <ostream>

#include "language/evaluator/adv_evaluator.h"
#include "language/arrays/map.h"
#include "language/evaluator/label_callback.h"
#include "modelling/constraints/constraint.h"
#include "language/evaluator/leaf_nodes.h"
#include "modelling/collections/iterator.h"
#include "modelling/objects/extractable.h"
#include "language/tuples/tuple_cells.h"
#include "language/tuples/tupleset.h"

void QorEvalExprVisitor::visitChildren(const QorEvalExprI*, const QorEvalExprI* child) { child->accept(this); }

// --- invalid expressions ---

QorInvalidExpression::QorInvalidExpression(QorInvalidExprType t, QorExtractableI* e)
    : QorException("Invalid expression", 0), extractable(e), value1(0L), value2(0L), type(t) {}

QorInvalidExpression::QorInvalidExpression(QorInvalidExprType t, QorExtractableI* e, QorKalObject v1,
                                           QorKalObject v2)
    : QorException("Invalid expression", 0), extractable(e), value1(v1), value2(v2), type(t) {}

const char* QorInvalidExpression::GetMessageKey(long type) {
  static const char* const keys[] = {
      "LOADER_INVALID_EXPRESSION_MODBYZERO",
      "LOADER_INVALID_EXPRESSION_DIVBYZERO",
      "LOADER_INVALID_EXPRESSION_POWOFNEG",
      "LOADER_INVALID_EXPRESSION_LOGOFNEG",
      "LOADER_INVALID_EXPRESSION_OTHER",
      "LOADER_INVALID_EXPRESSION_INVALID_INDEX",
      "LOADER_INVALID_EXPRESSION_ORD_VALUE_NOT_FOUND",
      "LOADER_INVALID_EXPRESSION_EMPTY_COLLECTION",
      "LOADER_INVALID_EXPRESSION_EMPTY_RANGE",
      "LOADER_INVALID_EXPRESSION_OUT_OF_RANGE_INTERVAL_VALUE",
      "LOADER_INVALID_EXPRESSION_CUMUL_NEGATIVE_VALUE",
      "LOADER_INVALID_EXPRESSION_NAN",
      "LOADER_INVALID_DOMAIN",
  };
  if (type < 0 || type > 12) return "LOADER_INVALID_EXPRESSION_OTHER";
  return keys[type];
}

// --- QorEvalExprI ---

void* QorEvalExprI::operator new(size_t size, QorAllocationStack* stack) { return ::operator new(size, stack); }

bool QorEvalExprI::generatesDuplicates(QorEvalComprehensionI* comprehension) const {
  QorEvalGeneratorI* only = nullptr;
  long count = 0;
  for (long i = 0; i < comprehension->getSize(); ++i) {
    QorEvalGeneratorI* g = comprehension->getGenerator(i);
    if (g->isDummy()) continue;
    only = g;
    ++count;
  }
  if (count == 0) return false;
  if (count >= 2) return true;
  // Only the generator's own index repeats exactly when its set does.
  if ((only == this || only->getIndexNode() == this) && only->getGenerator())
    return only->collectionGeneratesDuplicates();
  return true;
}

QorEvalExprI::QorEvalExprI(QorAdvModelEvaluatorI* ev, QorExtractableI* e)
    : evaluator(ev), indexKey(nullptr), valueKind(2), isAggregateSet(0), flags(0), extractable(e) {
  // isGround / isDecisionExpr may throw: nothing is owned yet, so the
  // exception simply leaves the constructor.
  if (!e) {
    flags = 1;
  } else {
    if (e->isGround()) flags |= 1;
    if (e->isDecisionExpr()) flags |= 2;
  }
  observers = nullptr;
  observerCount = 0;
  observerCapacity = 0;
  sharedIterator = nullptr;
  ownedIterators = nullptr;
  stamp = 0;
}

void QorEvalExprI::display(std::ostream& os) const {
  if (extractable)
    extractable->display(os);
  else
    os << "?";
}

void QorEvalExprI::substituteTo(QorTupleI*, long) { throw QorNotImplemented("QorEvalExprI::substituteTo"); }

bool QorEvalExprI::isCollectionBound() {
  throw QorWrongUsage("QorEvalExprI::isCollectionBound : Not a collection expression", 0);
}

long QorEvalExprI::getCollectionSize() const { throw QorWrongUsage("Should not be called", 0); }

QorDataIterator* QorEvalExprI::makeIntCollectionIterator_internal() {
  throw QorWrongUsage("QorEvalExprI::makeIntCollectionIterator : Not a int collection expression", 0);
}

QorDataIterator* QorEvalExprI::makeNumCollectionIterator_internal() {
  throw QorWrongUsage("QorEvalExprI::makeNumCollectionIterator : Not a float collection expression", 0);
}

QorDataIterator* QorEvalExprI::makeAnyCollectionIterator_internal() {
  throw QorWrongUsage("QorEvalExprI::makeAnyCollectionIterator : Not a collection expression", 0);
}

QorDataIterator* QorEvalExprI::makeTupleCollectionIterator_internal() {
  throw QorWrongUsage("QorEvalExprI::makeTupleCollectionIterator : Not a collection expression", 0);
}

void* QorEvalExprI::getFreeCopyOfValue() { throw QorWrongUsage("QorEvalExprI::getFreeCopyOfValue", 0); }

QorIntCollectionI* QorEvalExprI::getSubstitutionAsIntCollection() const {
  throw QorWrongUsage("QorEvalExprI::getSubstitutionAsIntCollection", 0);
}

QorNumCollectionI* QorEvalExprI::getSubstitutionAsNumCollection() const {
  throw QorWrongUsage("QorEvalExprI::getSubstitutionAsIntCollection", 0);
}

QorAnyCollectionI* QorEvalExprI::getSubstitutionAsAnyCollection() const {
  throw QorWrongUsage("QorEvalExprI::getSubstitutionAsIntCollection", 0);
}

QorDataIterator* QorEvalExprI::getOrMakeSharedIntCollectionIterator() { return getOrMakeShared(SharedInt); }
QorDataIterator* QorEvalExprI::getOrMakeSharedNumCollectionIterator() { return getOrMakeShared(SharedNum); }
QorDataIterator* QorEvalExprI::getOrMakeSharedAnyCollectionIterator() { return getOrMakeShared(SharedAny); }
QorDataIterator* QorEvalExprI::getOrMakeSharedTupleCollectionIterator() { return getOrMakeShared(SharedTuple); }

QorDataIterator* QorEvalExprI::getOrMakeShared(SharedKind kind) {
  if (sharedIterator) {
    // The collection may move with the indexes: point the iterator at the current one.
    QorEvalIteratorCell* head = ownedIterators;
    ownedIterators = nullptr;
    const QorDiscreteDataCollectionI* collection = nullptr;
    try {
      switch (kind) {
        case SharedInt: collection = getSubstitutionAsIntCollection(); break;
        case SharedNum: collection = getSubstitutionAsNumCollection(); break;
        default: collection = getSubstitutionAsAnyCollection(); break;
      }
    } catch (const QorModelEvaluator::Unbound&) {
      collection = nullptr;
    } catch (...) {
      ownedIterators = head;
      throw;
    }
    sharedIterator->setCollection(collection);
    sharedIterator->reset(false);
    ownedIterators = head;
    return sharedIterator;
  }
  QorDataIterator* it = nullptr;
  switch (kind) {
    case SharedInt: it = makeIntCollectionIterator_internal(); break;
    case SharedNum: it = makeNumCollectionIterator_internal(); break;
    case SharedAny: it = makeAnyCollectionIterator_internal(); break;
    case SharedTuple: it = makeTupleCollectionIterator_internal(); break;
  }
  evaluator->save(reinterpret_cast<void**>(&ownedIterators), ownedIterators);
  auto* cell = static_cast<QorEvalIteratorCell*>(evaluator->nodeAllocator->allocate(sizeof(QorEvalIteratorCell)));
  cell->next = ownedIterators;
  cell->iterator = it;
  ownedIterators = cell;
  sharedIterator = it;
  if (kind == SharedTuple) it->reset(false);
  return it;
}

void QorEvalExprI::updateStamp() { stamp = evaluator->currentStamp; }

void QorEvalExprI::releaseResources() {
  QorEvalIteratorCell* head = ownedIterators;
  ownedIterators = nullptr;
  for (QorEvalIteratorCell* c = head; c; c = c->next) {
    c->iterator->setCollection(nullptr);
    c->iterator->ok = 0;
  }
  ownedIterators = head;
  if (sharedIterator) {
    sharedIterator->setCollection(nullptr);
    sharedIterator->ok = 0;
  }
}

void QorEvalExprI::releaseAllResources() {
  ownedIterators = nullptr;
  releaseResources();
}

bool QorEvalExprI::isStale() const { return stamp != evaluator->currentStamp; }

bool QorEvalExprI::isObservedBy(QorEvalExprI* node) const {
  for (long i = 0; i < observerCount; ++i)
    if (observers[i] == node) return true;
  return false;
}

void QorEvalExprI::addObserver(QorEvalExprI* node) {
  if (isConst()) return;
  if (isType(QorEvalIntVarI::GetTypeInfo()) || isType(QorEvalFloatVarI::GetTypeInfo())) return;
  if (isObservedBy(node)) return;
  if (observerCount >= observerCapacity) {
    long capacity = observerCapacity ? 2 * observerCapacity : 1;
    QorAllocationStack* alloc = node->evaluator->nodeAllocator;
    auto** grown = static_cast<QorEvalExprI**>(alloc->allocate(capacity * sizeof(QorEvalExprI*)));
    if (observerCount) std::memcpy(grown, observers, observerCount * sizeof(QorEvalExprI*));
    if (observers) alloc->free(observers, observerCapacity * sizeof(QorEvalExprI*));
    observers = grown;
    observerCapacity = capacity;
  }
  evaluator->save(&observerCount, observerCount);
  observers[observerCount++] = node;
}

void QorEvalExprI::reset() {
  stamp = 0;
  for (long i = 0; i < observerCount; ++i) observers[i]->reset();
}

void QorEvalExprI::notify() {
  stamp = 0;
  notifyInternal();
  notifyObservers();
}

void QorEvalExprI::notifyObservers() {
  // observerCount is re-read: a notification may add observers.
  for (long i = 0; i < observerCount; ++i) observers[i]->notify();
}

void QorEvalExprI::fail() { evaluator->fail(); }

void QorEvalExprI::propagateIncorrectExpression(QorInvalidExprType type, QorExtractableI* e, QorKalObject v1,
                                                QorKalObject v2) {
  evaluator->makeIncorrectExpression(type, e, v1, v2);
}

long QorEvalIndexExprI::getAbsoluteIndex(QorMapI*) {
  throw QorNotImplemented("QorEvalIndexExprI::getAbsoluteIndex");
}

long QorEvalIntExprI::getAbsoluteIndex(QorMapI* map) {
  refresh();
  return map->fastGetAbsoluteIndex(QorKalObject(min));
}

long QorEvalFloatExprI::getAbsoluteIndex(QorMapI* map) { return map->fastGetAbsoluteIndex(QorKalObject(getLB())); }

// --- numeric ---

namespace {
QorTupleI* checkedTuple(QorTupleI* t) {
  if (!t) throw QorWrongUsage("substituteTo: no tuple to read", 0);
  return t;
}
}  // namespace

void QorEvalNumExprI::substituteTo(QorTupleI* tuple, long column) {
  checkedTuple(tuple);
  double v = tuple->getNumValue(column);
  setRange(v, v);
}

void QorEvalIntExprI::substituteTo(QorTupleI* tuple, long column) {
  checkedTuple(tuple);
  long v = tuple->getIntValue(column);
  setRange(v, v);
}

void QorEvalAnyExprI::substituteTo(QorTupleI* tuple, long column) {
  setValue(checkedTuple(tuple)->getAnyValue(column));
}

// --- export into tuple cells ---

namespace {
void putCell(long& position, QorTupleCellArray cells, QorTupleCell cell) {
  if (position < 0) throw QorWrongUsage("ASSERT FAILED: Index out of bounds operation: negative index");
  if (position >= cells.getSize())
    throw QorWrongUsage(
        "ASSERT FAILED: X& QorArray::operator[] (QorInt i) : Out of bounds operation: index superior to size of "
        "array");
  cells[position] = cell;
  ++position;
}
}  // namespace

void QorEvalExprI::exportSubstitutionAsTupleCellArray(long&, QorTupleCellArray) {
  throw QorNotImplemented("QorEvalExprI::exportSubstitutionAsTupleCellArray");
}

void QorEvalIntExprI::exportSubstitutionAsTupleCellArray(long& position, QorTupleCellArray cells) {
  refresh();
  if (min != max) throw QorModelEvaluator::Unbound(extractable);
  putCell(position, cells, QorTuplePath::MakeIntCell(min));
}

void QorEvalFloatExprI::exportSubstitutionAsTupleCellArray(long& position, QorTupleCellArray cells) {
  refresh();
  if (lb != ub) throw QorModelEvaluator::Unbound(extractable);
  putCell(position, cells, QorTuplePath::MakeNumCell(lb));
}

void QorEvalAnyExprI::exportSubstitutionAsTupleCellArray(long& position, QorTupleCellArray cells) {
  void* v = getValue();
  putCell(position, cells, QorTuplePath::MakeAnyCell(v));
}

static long RoundUp(double v) {
  if (v <= -static_cast<double>(QorEvalIntInf)) return -QorEvalIntInf;
  if (v >= static_cast<double>(QorEvalIntInf)) return QorEvalIntInf;
  return static_cast<long>(std::ceil(v));
}

static long RoundDown(double v) {
  if (v <= -static_cast<double>(QorEvalIntInf)) return -QorEvalIntInf;
  if (v >= static_cast<double>(QorEvalIntInf)) return QorEvalIntInf;
  return static_cast<long>(std::floor(v));
}

// --- integer ---

void QorEvalIntExprI::refresh() {
  if (stamp != evaluator->currentStamp) {
    computeRange();
    stamp = evaluator->currentStamp;
  }
}

bool QorEvalIntExprI::isBound() {
  refresh();
  return min == max;
}

void QorEvalIntExprI::getRange(double& lo, double& hi) {
  refresh();
  lo = static_cast<double>(min);
  hi = static_cast<double>(max);
}

double QorEvalIntExprI::getLB() {
  refresh();
  return static_cast<double>(min);
}

double QorEvalIntExprI::getUB() {
  refresh();
  return static_cast<double>(max);
}

void QorEvalIntExprI::setLB(double v) {
  if (std::isnan(v)) propagateIncorrectExpression(QorInvalidNaN, extractable, QorKalObject(v), QorKalObject(v));
  setMin(RoundUp(v));
}

void QorEvalIntExprI::setUB(double v) {
  if (std::isnan(v)) propagateIncorrectExpression(QorInvalidNaN, extractable, QorKalObject(v), QorKalObject(v));
  setMax(RoundDown(v));
}

void QorEvalIntExprI::setRange(double lo, double hi) {
  if (std::isnan(lo) || std::isnan(hi)) {
    double bad = std::isnan(lo) ? lo : hi;
    propagateIncorrectExpression(QorInvalidNaN, extractable, QorKalObject(bad), QorKalObject(bad));
  }
  setRange(RoundUp(lo), RoundDown(hi));
}

void QorEvalIntExprI::substituteTo(long) { throw QorWrongUsage("QorEvalIntExprI::substituteTo", 0); }

void QorEvalIntExprI::updateStamp(unsigned long) { throw QorWrongUsage("QorEvalIntExprI::updateStamp", 0); }

void QorEvalIntExprI::tighten(long lo, long hi) {
  long oldMin = min, oldMax = max;
  setRangeInternal(lo, hi);
  if (min != oldMin || max != oldMax) notifyObservers();
}

void QorEvalIntExprI::setMin(long v) {
  refresh();
  if (min >= v) return;
  if (max < v) fail();
  tighten(v, max);
}

void QorEvalIntExprI::setMax(long v) {
  refresh();
  if (v >= max) return;
  if (v < min) fail();
  tighten(min, v);
}

void QorEvalIntExprI::setRange(long a, long b) {
  if (a > b) fail();
  refresh();
  if (a <= min && b >= max) return;
  if (b < min || a > max) fail();
  tighten(a > min ? a : min, b < max ? b : max);
}

void QorEvalIntExprI::removeRange(long a, long b) {
  refresh();
  if (b < min || a > max) return;
  if (a <= min && b >= max) fail();
  tighten(min < a ? min : b + 1, max > b ? max : a - 1);
}

// --- float ---

QorEvalFloatExprI::QorEvalFloatExprI(QorAdvModelEvaluatorI* ev, QorExtractableI* e)
    : QorEvalNumExprI(ev, e), lb(-INFINITY), ub(INFINITY) {}

QorEvalFloatExprI::QorEvalFloatExprI(QorAdvModelEvaluatorI* ev, QorExtractableI* e, double lo, double hi)
    : QorEvalNumExprI(ev, e), lb(lo), ub(hi) {
  if (std::isnan(lb)) throw QorInvalidExpression(QorInvalidNaN, e, QorKalObject(lb), QorKalObject(lb));
  if (std::isnan(ub)) throw QorInvalidExpression(QorInvalidNaN, e, QorKalObject(ub), QorKalObject(ub));
}

void QorEvalFloatExprI::refresh() {
  if (stamp != evaluator->currentStamp) {
    computeRange();
    stamp = evaluator->currentStamp;
  }
}

bool QorEvalFloatExprI::isBound() {
  refresh();
  return lb == ub;
}

void QorEvalFloatExprI::getRange(double& lo, double& hi) {
  refresh();
  lo = lb;
  hi = ub;
}

double QorEvalFloatExprI::getLB() {
  refresh();
  return lb;
}

double QorEvalFloatExprI::getUB() {
  refresh();
  return ub;
}

void QorEvalFloatExprI::substituteTo(double) { throw QorWrongUsage("QorEvalFloatExprI::substituteTo", 0); }

void QorEvalFloatExprI::updateStamp(unsigned long) {
  throw QorWrongUsage("QorEvalFloatExprI::updateStamp", 0);
}

void QorEvalFloatExprI::tighten(double lo, double hi) {
  double oldLb = lb, oldUb = ub;
  setRangeInternal(lo, hi);
  if (lb != oldLb || ub != oldUb) notifyObservers();
}

// A NaN bound would slip through every comparison below; it is an invalid
// expression, not a silent no-op.
#define QOR_EVAL_REJECT_NAN(x) \
  if (std::isnan(x)) propagateIncorrectExpression(QorInvalidNaN, extractable, QorKalObject(x), QorKalObject(x))

void QorEvalFloatExprI::setLB(double x) {
  QOR_EVAL_REJECT_NAN(x);
  refresh();
  if (lb >= x) return;
  if (ub < x) fail();
  tighten(x, ub);
}

void QorEvalFloatExprI::setUB(double x) {
  QOR_EVAL_REJECT_NAN(x);
  refresh();
  if (ub <= x) return;
  if (lb > x) fail();
  tighten(lb, x);
}

void QorEvalFloatExprI::setRange(double a, double b) {
  QOR_EVAL_REJECT_NAN(a);
  QOR_EVAL_REJECT_NAN(b);
  if (a > b) fail();
  refresh();
  if (a <= lb && b >= ub) return;
  if (b < lb || a > ub) fail();
  tighten(a > lb ? a : lb, b < ub ? b : ub);
}

// --- constraints ---

void QorEvalConstraintI::notifyInternal() {
  if (!posted || notifyInhibited) return;
  if (!pushable)
    pushable = QorEvalNew<QorEvalConstraintPushable>(evaluator->nodeAllocator, evaluator->queue, this);
  pushable->push();
}

void QorEvalConstraintI::addObserver(QorEvalExprI* node) {
  QorEvalExprI::addObserver(node);
  post();
}

void QorEvalConstraintI::setRangeInternal(long a, long b) {
  min = 0;
  max = 1;
  if (a > 0) {
    min = 1;
    propagate();
  } else if (b > 0) {
    // still undetermined
  } else {
    max = 0;
    if (QorEvalConstraintI* opp = getOpposite()) opp->propagate();
  }
}

bool QorEvalConstraintI::isTrue() {
  refresh();
  return min > 0;
}

bool QorEvalConstraintI::isFalse() {
  refresh();
  return max < 1;
}

int QorEvalConstraintI::check() {
  refresh();
  if (min > 0) return 1;
  if (max <= 0) return 0;
  return 2;
}

QorEvalConstraintI* QorEvalConstraintI::getOpposite() {
  if (!opposite) opposite = makeOpposite();
  return opposite;
}

// --- symbol and tuple values ---

void QorEvalAnyExprI::computeUpdateValue() {
  if (stamp != evaluator->currentStamp) {
    computeValue();
    stamp = evaluator->currentStamp;
  }
}

bool QorEvalAnyExprI::isBound() {
  computeUpdateValue();
  return value != nullptr;
}

void* QorEvalAnyExprI::getValue() {
  computeUpdateValue();
  if (!value) throw QorModelEvaluator::Unbound(extractable);
  return value;
}

void QorEvalAnyExprI::setValue(void* v) {
  computeUpdateValue();
  if (!value) {
    if (!v) return;
    value = v;
    notifyObservers();
    setValueInternal(v);
    return;
  }
  if (!v || v != value) fail();
}

void QorEvalAnyExprI::removeValue(void* v) {
  computeUpdateValue();
  if (v == value) fail();
}

void QorEvalAnyExprI::substituteTo(void*) { throw QorWrongUsage("QorEvalAnyExprI::substituteTo", 0); }

void QorEvalAnyExprI::updateStamp(unsigned long) { throw QorWrongUsage("QorEvalAnyExprI::updateStamp", 0); }

// --- label assertion ---

void QorEvalConstraintI::assertFailed(QorExtractableI* constraint) {
  const char* property = QorAdvLabelCallbackI::CALLBACK_PROPERTY_NAME;
  if (!evaluator->hasProperty(property)) return;
  refresh();
  if (min != 0) return;
  if (constraint && constraint->hasProperty(QorAdvLabelCallbackI::LABEL_PROPERTY_NAME)) {
    auto* cb = static_cast<QorLabelCallbackI*>(evaluator->getAnyProperty(property));
    if (!cb) return;
    cb->initialize(evaluator);
    cb->initializeConstraint(static_cast<QorConstraintI*>(constraint));
    cb->callmain(constraint->getStringProperty(QorAdvLabelCallbackI::LABEL_PROPERTY_NAME));
    return;
  }
  assertMetaFailed();
}
