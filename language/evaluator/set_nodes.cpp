#include "language/evaluator/set_nodes.h"

#include <limits>

#include "language/arrays/end_collection.h"
#include "language/arrays/set_table.h"
#include "language/evaluator/adv_evaluator.h"
#include "language/evaluator/data_iterators.h"
#include "language/evaluator/leaf_nodes.h"
#include "language/tuples/set_exprs.h"
#include "language/tuples/tuple_cells.h"
#include "modelling/collections/notifier.h"
#include "modelling/collections/range.h"
#include "modelling/collections/set.h"
#include "modelling/objects/extractable.h"

namespace {
constexpr double Inf = std::numeric_limits<double>::infinity();
}

long QorEvalSortSenseOf(const QorExtractableI* object) {
  if (!object || !object->hasProperty(QorSortSetPropertyI::SortSet)) return 10;
  QorNamedPropertyI* p = object->getProperty(QorSortSetPropertyI::SortSet);
  if (!p) return 10;
  auto* sort = static_cast<QorSortSetPropertyI*>(p);
  return sort->getSense() == 11 ? 11 : 12;
}

void QorEvalReleaseCollection(QorEnvI* env, QorDataCollectionI* collection) {
  if (!collection) return;
  if (QorEndCollectionCallbackI::HasInstance(env)) {
    QorEndCollectionCallbackI* cb = QorEndCollectionCallbackI::GetInstance(env);
    if (cb->isSharing(collection)) return;
  }
  delete collection;
}

namespace {
long countShared(QorDataIterator* it) {
  if (!it || !it->ok) return 0;
  long n = 1;
  while ((it->ok = it->next())) ++n;
  return n;
}
}  // namespace

// --- integer sets ---

QorEvalIntCollectionExprI::QorEvalIntCollectionExprI(QorAdvModelEvaluatorI* ev, QorExtractableI* object)
    : QorEvalIntExprI(ev, object), value(nullptr), sortSense(QorEvalSortSenseOf(object)), exported(0), constant(0) {}

void QorEvalIntCollectionExprI::computeUpdateValue() {
  if (stamp == evaluator->currentStamp) return;
  computeValue();
  stamp = evaluator->currentStamp;
}

long QorEvalIntCollectionExprI::getCollectionSize() const {
  auto* self = const_cast<QorEvalIntCollectionExprI*>(this);
  return countShared(self->getOrMakeSharedIntCollectionIterator());
}

namespace {
// Iterates the node's current set when it is bound, nothing otherwise.
class QorEvalIntCollectionExprIIterator : public QorIntDataIterator {
 public:
  QorEvalIntCollectionExprIIterator(QorGenAlloc* alloc, QorEvalIntCollectionExprI* node)
      : QorIntDataIterator(alloc, nullptr, -QorEvalIntInf, QorEvalIntInf), node(node), inner(nullptr) {
    reset(true);
  }
  void reset(bool quiet) override {
    ok = 0;
    QorIntCollectionI* c = nullptr;
    try {
      if (node->isCollectionBound()) c = node->getSubstitutionAsIntCollection();
    } catch (const QorException&) {
      if (!quiet) throw;
      c = nullptr;
    }
    if (!c) return;
    if (!inner || inner->getCollection() != c) {
      delete inner;
      inner = static_cast<QorIntDataIterator*>(c->iterator(getAllocator()));
    }
    inner->reset(min, max, false);
    ok = inner->ok;
    if (ok) current = inner->current;
  }
  using QorIntDataIterator::reset;
  bool next() override {
    if (!inner || !inner->next()) return ok = 0;
    current = inner->current;
    return ok = 1;
  }
  ~QorEvalIntCollectionExprIIterator() override { delete inner; }
  QorEvalIntCollectionExprI* node;
  QorIntDataIterator* inner;
};
}  // namespace

QorDataIterator* QorEvalIntCollectionExprI::makeIntCollectionIterator_internal() {
  QorGenAlloc* alloc = evaluator->getNodeGenAlloc();
  return new (alloc->alloc(sizeof(QorEvalIntCollectionExprIIterator))) QorEvalIntCollectionExprIIterator(alloc, this);
}

void* QorEvalIntCollectionExprI::getFreeCopyOfValue() {
  computeUpdateValue();
  if (!value) throw QorWrongUsage("QorEvalExprI::getFreeCopyOfValue: null pointer", 0);
  return value->copy();
}

namespace {
// The cell of a set-valued tuple field: a copy of the node's current set.
void exportSetCell(QorEvalExprI* node, long& position, QorTupleCellArray cells) {
  if (position < 0 || position >= cells.getSize())
    throw QorWrongUsage("ASSERT FAILED: Index out of bounds operation: tuple cell of a set");
  cells[position++] = QorTuplePath::MakeAnyCell(node->getFreeCopyOfValue());
}
}  // namespace

void QorEvalIntCollectionExprI::exportSubstitutionAsTupleCellArray(long& position, QorTupleCellArray cells) {
  computeUpdateValue();
  if (!value && !isConst()) throw QorModelEvaluator::Unbound(extractable);
  exportSetCell(this, position, cells);
}

void QorEvalFloatCollectionExprI::exportSubstitutionAsTupleCellArray(long& position, QorTupleCellArray cells) {
  computeUpdateValue();
  if (!value) throw QorModelEvaluator::Unbound(extractable);
  exportSetCell(this, position, cells);
}

QorIntCollectionI* QorEvalIntCollectionExprI::getSubstitutionAsIntCollection() const {
  auto* self = const_cast<QorEvalIntCollectionExprI*>(this);
  self->computeUpdateValue();
  if (!value) throw QorModelEvaluator::Unbound(extractable);
  return value;
}

void QorEvalIntCollectionExprI::releaseResources() {
  QorEvalExprI::releaseResources();
  QorEvalReleaseCollection(evaluator->getEnv(), value);
  value = nullptr;
}

// --- float sets ---

QorEvalFloatCollectionExprI::QorEvalFloatCollectionExprI(QorAdvModelEvaluatorI* ev, QorExtractableI* object)
    : QorEvalFloatExprI(ev, object, -Inf, Inf), value(nullptr), sortSense(QorEvalSortSenseOf(object)), exported(0) {}

void QorEvalFloatCollectionExprI::computeUpdateValue() {
  if (stamp == evaluator->currentStamp) return;
  computeValue();
  stamp = evaluator->currentStamp;
}

long QorEvalFloatCollectionExprI::getCollectionSize() const {
  auto* self = const_cast<QorEvalFloatCollectionExprI*>(this);
  return countShared(self->getOrMakeSharedNumCollectionIterator());
}

namespace {
// Iterators over the current value of a set node: each reset reads the value
// again; a value that cannot be read yet gives an empty walk when tolerated.
class QorEvalNumCollectionExprIIterator : public QorNumDefaultDataIterator {
 public:
  QorEvalNumCollectionExprIIterator(QorGenAlloc* alloc, QorEvalFloatCollectionExprI* node)
      : QorNumDefaultDataIterator(alloc, nullptr), setNode(node) {
    reset(true);
  }
  void reset(bool tolerant) override {
    const QorDiscreteDataCollectionI* c = nullptr;
    try {
      c = setNode->getSubstitutionAsNumCollection();
    } catch (const QorException&) {
      setCollection(nullptr);
      if (!tolerant) throw;
    }
    setCollection(c);
    QorNumDataIterator::reset(tolerant);
  }
  using QorNumDataIterator::reset;
  QorEvalFloatCollectionExprI* setNode;
};

class QorEvalSymbolCollectionExprIIterator : public QorAnyDefaultDataIterator {
 public:
  QorEvalSymbolCollectionExprIIterator(QorGenAlloc* alloc, QorEvalSymbolCollectionExprI* node)
      : QorAnyDefaultDataIterator(alloc, nullptr), setNode(node) {
    reset(true);
  }
  bool refresh(bool tolerant) {
    const QorDiscreteDataCollectionI* c = nullptr;
    try {
      c = setNode->getSubstitutionAsAnyCollection();
    } catch (const QorException&) {
      setCollection(nullptr);
      if (!tolerant) throw;
    }
    setCollection(c);
    return c != nullptr;
  }
  void reset(bool tolerant) override {
    refresh(tolerant);
    QorAnyDataIterator::reset(tolerant);
  }
  void reset(QorAny item, bool tolerant) override {
    refresh(tolerant);
    QorAnyDataIterator::reset(item, tolerant);
  }
  QorEvalSymbolCollectionExprI* setNode;
};
}  // namespace

QorDataIterator* QorEvalFloatCollectionExprI::makeNumCollectionIterator_internal() {
  QorGenAlloc* alloc = evaluator->getNodeGenAlloc();
  return new (alloc->alloc(sizeof(QorEvalNumCollectionExprIIterator))) QorEvalNumCollectionExprIIterator(alloc, this);
}

void* QorEvalFloatCollectionExprI::getFreeCopyOfValue() {
  computeUpdateValue();
  if (!value) throw QorWrongUsage("QorEvalExprI::getFreeCopyOfValue: null pointer", 0);
  return value->copy();
}

QorDataCollectionI* QorEvalFloatCollectionExprI::getSubstitutionAsDataCollection() const {
  auto* self = const_cast<QorEvalFloatCollectionExprI*>(this);
  self->computeUpdateValue();
  if (!value) throw QorWrongUsage("QorEvalFloatCollectionExprI::getSubstitutionAsNumCollection : not bound", 0);
  return value;
}

QorNumCollectionI* QorEvalFloatCollectionExprI::getSubstitutionAsNumCollection() const {
  QorDataCollectionI* c = getSubstitutionAsDataCollection();
  if (!c->isNumCollection())
    throw QorWrongUsage("QorEvalFloatCollectionExprI::getSubstitutionAsNumCollection : not a discrete set", 0);
  return static_cast<QorNumCollectionI*>(c);
}

void QorEvalFloatCollectionExprI::releaseResources() {
  QorEvalExprI::releaseResources();
  QorEvalReleaseCollection(evaluator->getEnv(), value);
  value = nullptr;
}

// --- symbol sets ---

QorEvalSymbolCollectionExprI::QorEvalSymbolCollectionExprI(QorAdvModelEvaluatorI* ev, QorExtractableI* object)
    : QorEvalAnyExprI(ev, object), sortSense(QorEvalSortSenseOf(object)), exported(0) {}

long QorEvalSymbolCollectionExprI::getCollectionSize() const {
  auto* self = const_cast<QorEvalSymbolCollectionExprI*>(this);
  return countShared(self->getOrMakeSharedAnyCollectionIterator());
}

QorDataIterator* QorEvalSymbolCollectionExprI::makeAnyCollectionIterator_internal() {
  QorGenAlloc* alloc = evaluator->getNodeGenAlloc();
  return new (alloc->alloc(sizeof(QorEvalSymbolCollectionExprIIterator)))
      QorEvalSymbolCollectionExprIIterator(alloc, this);
}

QorAnyCollectionI* QorEvalSymbolCollectionExprI::getSubstitutionAsAnyCollection() const {
  auto* self = const_cast<QorEvalSymbolCollectionExprI*>(this);
  self->computeUpdateValue();
  if (!value) throw QorModelEvaluator::Unbound(extractable);
  return static_cast<QorAnyCollectionI*>(value);
}

// --- constants ---

QorEvalIntCollectionConstI::QorEvalIntCollectionConstI(QorAdvModelEvaluatorI* ev, QorExtractableI* object,
                                                       void* collection)
    : QorEvalIntCollectionExprI(ev, object) {
  value = static_cast<QorIntCollectionI*>(collection);
  constant = 1;
}

long QorEvalIntCollectionConstI::getCollectionSize() const { return value->getSize(); }

QorDataIterator* QorEvalIntCollectionConstI::makeIntCollectionIterator_internal() {
  return value->iterator(evaluator->getNodeGenAlloc());
}

void* QorEvalIntCollectionConstI::getFreeCopyOfValue() { return value->copy(); }

QorEvalFloatCollectionConstI::QorEvalFloatCollectionConstI(QorAdvModelEvaluatorI* ev, QorExtractableI* object,
                                                           void* collection)
    : QorEvalFloatCollectionExprI(ev, object) {
  value = static_cast<QorDataCollectionI*>(collection);
}

void QorEvalFloatCollectionConstI::accept(QorEvalExprVisitor* visitor) const { visitor->visit(this); }

long QorEvalFloatCollectionConstI::getCollectionSize() const {
  if (value->isNumCollection()) return static_cast<QorNumCollectionI*>(value)->getSize();
  throw QorWrongUsage("Should not be called", 0);
}

QorDataIterator* QorEvalFloatCollectionConstI::makeNumCollectionIterator_internal() {
  return getSubstitutionAsNumCollection()->iterator(evaluator->getNodeGenAlloc());
}

void* QorEvalFloatCollectionConstI::getFreeCopyOfValue() { return value->copy(); }

QorEvalSymbolCollectionConstI::QorEvalSymbolCollectionConstI(QorAdvModelEvaluatorI* ev, QorExtractableI* object,
                                                             void* collection)
    : QorEvalSymbolCollectionExprI(ev, object) {
  value = collection;
}

void QorEvalSymbolCollectionConstI::accept(QorEvalExprVisitor* visitor) const { visitor->visit(this); }

long QorEvalSymbolCollectionConstI::getCollectionSize() const {
  return static_cast<QorAnyCollectionI*>(value)->getSize();
}

QorDataIterator* QorEvalSymbolCollectionConstI::makeAnyCollectionIterator_internal() {
  return static_cast<QorAnyCollectionI*>(value)->iterator(evaluator->getNodeGenAlloc());
}

void* QorEvalSymbolCollectionConstI::getFreeCopyOfValue() {
  return static_cast<QorAnyCollectionI*>(value)->copy();
}

// --- integer range ---

QorEvalIntRangeExprI::QorEvalIntRangeExprI(QorAdvModelEvaluatorI* ev, QorExtractableI* object, QorEvalIntExprI* lo,
                                           QorEvalIntExprI* hi)
    : QorEvalIntCollectionExprI(ev, object), lower(lo), upper(hi) {
  lower->addObserver(this);
  upper->addObserver(this);
  ev->keepNode(this);
  if (lower->isConst() && upper->isConst()) {
    constant = 1;
    long l = lower->getMin(), h = upper->getMin();
    min = l < h ? l : h;
    long lu = lower->getMax(), hu = upper->getMax();
    max = lu > hu ? lu : hu;
  }
}

QorEvalIntRangeExprI::QorEvalIntRangeExprI(QorAdvModelEvaluatorI* ev, const QorIntRangeExprI* object,
                                           QorEvalIntExprI* lo, QorEvalIntExprI* hi)
    : QorEvalIntRangeExprI(ev, static_cast<QorExtractableI*>(const_cast<QorIntRangeExprI*>(object)), lo, hi) {}

void QorEvalIntRangeExprI::normalize(QorEvalNormalizer& normalizer) {
  lower->normalize(normalizer);
  upper->normalize(normalizer);
}

void QorEvalIntRangeExprI::accept(QorEvalExprVisitor* visitor) const {
  visitor->visit(this);
  visitor->visitChildren(this, lower);
  visitor->visitChildren(this, upper);
}

bool QorEvalIntRangeExprI::isCollectionBound() {
  if (constant) return true;
  return lower->isBound() && upper->isBound();
}

long QorEvalIntRangeExprI::getCollectionSize() const { return upper->getMin() - lower->getMin() + 1; }

bool QorEvalIntRangeExprI::getBounds(long& lo, long& hi) {
  if (!isCollectionBound()) return false;
  lo = lower->getMin();
  hi = upper->getMax();
  return true;
}

namespace {
// Follows the range's bounds at each reset.
class QorEvalIntRangeIterator : public QorIntDataIterator {
 public:
  QorEvalIntRangeIterator(QorGenAlloc* alloc, QorEvalIntRangeExprI* node)
      : QorIntDataIterator(alloc, nullptr, -QorEvalIntInf, QorEvalIntInf), node(node), last(0) {
    reset(true);
  }
  void reset(bool quiet) override {
    ok = 0;
    long lo, hi;
    try {
      if (!node->getBounds(lo, hi)) return;
    } catch (const QorException&) {
      if (!quiet) throw;
      return;
    }
    if (lo < min) lo = min;
    if (hi > max) hi = max;
    last = hi;
    current = lo;
    position = 0;
    ok = lo <= hi;
  }
  using QorIntDataIterator::reset;
  bool next() override {
    if (!ok || current >= last) return ok = 0;
    ++current;
    ++position;
    return ok = 1;
  }
  QorEvalIntRangeExprI* node;
  long last;
};
}  // namespace

QorDataIterator* QorEvalIntRangeExprI::makeIntCollectionIterator_internal() {
  QorGenAlloc* alloc = evaluator->getNodeGenAlloc();
  if (constant) {
    long lo = lower->getMin(), hi = upper->getMax();
    return new (alloc->alloc(sizeof(QorEvalIntCounterIterator))) QorEvalIntCounterIterator(alloc, lo, hi);
  }
  return new (alloc->alloc(sizeof(QorEvalIntRangeIterator))) QorEvalIntRangeIterator(alloc, this);
}

void* QorEvalIntRangeExprI::getFreeCopyOfValue() {
  computeUpdateValue();
  if (!value) throw QorWrongUsage("QorEvalExprI::getFreeCopyOfValue: null pointer", 0);
  // The caller takes the set; the node builds a new one at its next read.
  QorIntCollectionI* v = value;
  value = nullptr;
  stamp = 0;
  return v;
}

void QorEvalIntRangeExprI::computeRange() {
  if (constant) return;
  long l1 = lower->getMin(), l2 = upper->getMin();
  long u1 = lower->getMax(), u2 = upper->getMax();
  min = l1 < l2 ? l1 : l2;
  max = u1 > u2 ? u1 : u2;
}

void QorEvalIntRangeExprI::setRangeInternal(long lo, long hi) {
  if (lo < min) min = lo;
  if (hi > max) max = hi;
}

void QorEvalIntRangeExprI::computeValue() {
  if (!isCollectionBound()) {
    releaseResources();
    return;
  }
  releaseResources();
  long l = lower->getMin(), h = upper->getMax();
  if (h < l) {
    l = 0;
    h = -1;
  }
  value = new (evaluator->getEnv()) QorIntRangeI(evaluator->getEnv(), l, h);
}

QorEvalIntRangeAsIntSetExprI::QorEvalIntRangeAsIntSetExprI(QorAdvModelEvaluatorI* ev,
                                                           const QorIntRangeAsIntSetExprI* object,
                                                           QorEvalIntExprI* lo, QorEvalIntExprI* hi)
    : QorEvalIntRangeExprI(ev, static_cast<QorExtractableI*>(const_cast<QorIntRangeAsIntSetExprI*>(object)), lo, hi) {}

void QorEvalIntRangeAsIntSetExprI::computeValue() {
  releaseResources();
  if (!isCollectionBound()) return;
  QorEnvI* env = evaluator->getEnv();
  auto* set = new (env) QorIntSetI(env, true);
  value = set;
  long l = lower->getMin(), h = upper->getMax();
  for (long v = l; v <= h; ++v) set->addWithoutSort(v);
}

// --- float range ---

QorEvalNumRangeExprI::QorEvalNumRangeExprI(QorAdvModelEvaluatorI* ev, const QorNumRangeExprI* object,
                                           QorEvalNumExprI* lo, QorEvalNumExprI* hi)
    : QorEvalFloatCollectionExprI(ev, const_cast<QorNumRangeExprI*>(object)), lower(lo), upper(hi), constant(0) {
  lower->addObserver(this);
  upper->addObserver(this);
  ev->keepNode(this);
  if (lower->isConst() && upper->isConst()) constant = 1;
}

void QorEvalNumRangeExprI::normalize(QorEvalNormalizer& normalizer) {
  lower->normalize(normalizer);
  upper->normalize(normalizer);
}

void QorEvalNumRangeExprI::accept(QorEvalExprVisitor* visitor) const {
  visitor->visit(this);
  visitor->visitChildren(this, lower);
  visitor->visitChildren(this, upper);
}

bool QorEvalNumRangeExprI::isCollectionBound() {
  if (constant) return true;
  return lower->isBound() && upper->isBound();
}

void QorEvalNumRangeExprI::computeRange() {
  if (constant) return;
  double l1 = lower->getLB(), l2 = upper->getLB();
  double u1 = lower->getUB(), u2 = upper->getUB();
  lb = l1 < l2 ? l1 : l2;
  ub = u1 > u2 ? u1 : u2;
}

void QorEvalNumRangeExprI::setRangeInternal(double lo, double hi) {
  if (lo < lb) lb = lo;
  if (hi > ub) ub = hi;
}

void QorEvalNumRangeExprI::computeValue() {
  releaseResources();
  if (!isCollectionBound()) return;
  double l = lower->getLB(), h = upper->getUB();
  if (l > h) {
    l = 0;
    h = -1;
  }
  value = new (evaluator->getEnv()) QorNumRangeI(evaluator->getEnv(), l, h);
}
