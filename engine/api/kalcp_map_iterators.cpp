// Iterators of the collected maps and the visitors that change an
// algorithm's use counts over a whole expression tree.
#include <utility>

#include "engine/api/kalcp_maps.h"
#include "language/arrays/map.h"
#include "language/arrays/map_handles.h"
#include "language/arrays/sub_map.h"
#include "language/evaluator/adv_evaluator.h"
#include "language/evaluator/extract_submap_nodes.h"
#include "language/tuples/comprehension.h"
#include "language/tuples/set_exprs.h"
#include "language/tuples/tuple_index.h"
#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/expr/num_var.h"

namespace {

// The per-identifier counts live in the algorithm's table; the walks below
// change them in place, without extracting or building nodes.
struct QorUseCounts : QorAlgorithmI {
  static long* table(QorAlgorithmI* algorithm) { return algorithm->*(&QorUseCounts::_useCounts); }
};

void addUse(QorAlgorithmI* algorithm, const QorExtractableI* x) {
  long id = x->getId();
  if (id < 0) return;
  algorithm->setMaxId(id);
  ++QorUseCounts::table(algorithm)[id];
}

// Never below zero: a count that went negative would make the next extract
// of the object look like a second use and skip building its node.
void dropUse(QorAlgorithmI* algorithm, const QorExtractableI* x) {
  long id = x->getId();
  if (id < 0 || id >= algorithm->getTableSize()) return;
  long& count = QorUseCounts::table(algorithm)[id];
  if (count > 0) --count;
}

void clearUses(QorAlgorithmI* algorithm, const QorExtractableI* x) {
  long id = x->getId();
  if (id < 0 || id >= algorithm->getTableSize()) return;
  QorUseCounts::table(algorithm)[id] = 0;
}

bool isComprehensionIndex(const QorExtractableI* x) {
  return x->isType(QorIntIndexI::GetTypeInfo()) || x->isType(QorNumIndexI::GetTypeInfo()) ||
         x->isType(QorTupleIndexI::GetTypeInfo()) || x->isType(QorSymbolIndexI::GetTypeInfo());
}

// Whether one of the subscripts of a sub-array node depends on decisions.
bool hasDecisionExprIndex(const QorEvalSubMapLink& last) {
  for (const QorEvalSubMapLink* link = &last; link; link = link->parent)
    if (link->index && link->index->isDecision()) return true;
  return false;
}

[[noreturn]] void badContext() { throw QorWrongUsage("bad CP context"); }

// A leaf of a language array read as a number.
double leafAsNum(const QorKalObject& item) {
  return item.getType() == QorObjectBase::Num ? item.getNum() : static_cast<double>(item.getInt());
}
long leafAsInt(const QorKalObject& item) {
  return item.getType() == QorObjectBase::Num ? static_cast<long>(item.getNum()) : item.getInt();
}

QorEvalNumExprI* numNode(QorAdvModelEvaluatorI* evaluator, const QorExtractableI* e) {
  QorEvalExprI* node = evaluator->doGetExpr(e);
  if (!node || !node->isType(QorEvalNumExprI::GetTypeInfo())) badContext();
  return static_cast<QorEvalNumExprI*>(node);
}

// The value of an extracted numeric expression: its lower bound, the range
// recomputed first when the node is out of date.
double nodeAsNum(QorAdvModelEvaluatorI* evaluator, const QorExtractableI* e) { return numNode(evaluator, e)->getLB(); }
long nodeAsInt(QorAdvModelEvaluatorI* evaluator, const QorExtractableI* e) {
  QorEvalNumExprI* node = numNode(evaluator, e);
  if (!node->isType(QorEvalIntExprI::GetTypeInfo())) return static_cast<long>(node->getLB());
  return static_cast<QorEvalIntExprI*>(node)->getMin();
}

// The node of an extracted expression that stands for a modelling
// expression now (normalised under the current instantiation).
template <class Node>
Node* substitutionNode(QorAdvModelEvaluatorI* evaluator, QorNumExprI* e) {
  evaluator->normalizeEvaluated(e);
  QorEvalExprI* node = evaluator->getExpr(e);
  if (!node || !node->isType(Node::GetTypeInfo())) badContext();
  auto* typed = static_cast<Node*>(node);
  if (!typed->hasSubstitutionExpr(1)) badContext();
  return typed;
}
QorNumExprArg substitutionAsNumVar(QorAdvModelEvaluatorI* evaluator, QorNumExprI* e) {
  return QorNumExprArg(substitutionNode<QorEvalNumExprI>(evaluator, e)->getSubstitutionAsNumExpr());
}
QorIntExprArg substitutionAsIntVar(QorAdvModelEvaluatorI* evaluator, QorNumExprI* e) {
  QorIntExprI* x = substitutionNode<QorEvalIntExprI>(evaluator, e)->getSubstitutionAsIntExpr();
  if (!x) badContext();
  return QorIntExprArg(x);
}

// ---------------------------------------------------------------------------
// Comprehension iterators
// ---------------------------------------------------------------------------

// Takes the uses of a comprehension map's body that its iterator holds
// until end(), checking once that the body may stand as an element.
template <class Check>
void takeBodyUses(QorAdvModelEvaluatorI* evaluator, bool empty, QorExtractableI* body, QorIntRangeExprI* range,
                  bool clearBelow, Check check) {
  if (empty) {
    evaluator->setMaxId();
    addUse(evaluator, body);
    QorFastUseVisitor use(evaluator);
    body->visitSubExtractables(&use);
    return;
  }
  if (evaluator->uses(body->getId())) {
    addUse(evaluator, body);
    evaluator->setMaxId();
    QorFastUseVisitor use(evaluator);
    body->visitSubExtractables(&use);
    check();
  } else {
    evaluator->activateTrail();
    try {
      evaluator->extract(body);
      if (clearBelow) {
        QorFastReleaseVBVisitor clear(evaluator);
        body->visitSubExtractables(&clear);
      }
      check();
    } catch (const QorAlgorithm::ExtractFailure&) {
      evaluator->inhibitTrail();
      throw QorWrongUsage("Invalid all statement : impossible to extract sub expression");
    } catch (...) {
      evaluator->inhibitTrail();
      throw;
    }
    evaluator->inhibitTrail();
  }
  if (range) {
    evaluator->activateTrail();
    try {
      evaluator->extract(range);
    } catch (...) {
      evaluator->inhibitTrail();
      throw;
    }
    evaluator->inhibitTrail();
  }
}

void giveBodyUses(QorAdvModelEvaluatorI* evaluator, QorExtractableI* body) {
  dropUse(evaluator, body);
  QorFastReleaseVisitor release(evaluator);
  body->visitSubExtractables(&release);
}

long comprehensionIndex(QorAdvModelEvaluatorI* evaluator, QorIntRangeExprI* range, long pos) {
  if (!range) return pos;
  return QorAdvModelEvaluator(evaluator).getValue(QorIntExprArg(range->getLowerBound())) + pos;
}

class QorRealNumCollectedMapIteratorI : public QorNumCollectedMapIteratorI {
 public:
  QorRealNumCollectedMapIteratorI(QorGenAlloc* alloc, const QorRealNumCollectedMapI* map,
                                  QorAdvModelEvaluatorI* evaluator)
      : QorNumCollectedMapIteratorI(alloc, map),
        _evaluator(evaluator),
        _iterator(evaluator, map->getComprehension()),
        _pos(0) {
    takeBodyUses(evaluator, !_iterator.ok(), map->getBody(), map->getRange(), true, [&] { checkExprValidity(map); });
  }

  QorNumExprArg getSubstitutionAsNumVar() override { return substitutionAsNumVar(_evaluator, body()); }
  QorIntExprArg getSubstitutionAsIntVar() override { return substitutionAsIntVar(_evaluator, body()); }
  double getSubstitutionAsNum() override { return nodeAsNum(_evaluator, body()); }
  long getSubstitutionAsInt() override { return nodeAsInt(_evaluator, body()); }
  long getPos() const override { return _pos; }
  long getIndex() const override { return comprehensionIndex(_evaluator, real()->getRange(), _pos); }
  bool ok() const override { return _iterator.ok(); }
  QorNumCollectedMapIteratorI& operator++() override {
    ++_iterator;
    ++_pos;
    return *this;
  }
  void end() override {
    _iterator.end();
    giveBodyUses(_evaluator, body());
  }

  bool isBound() const {
    QorEvalExprI* node = _evaluator->doGetExpr(body());
    return node && node->isType(QorEvalIndexExprI::GetTypeInfo()) && static_cast<QorEvalIndexExprI*>(node)->isBound();
  }

  // A body that depends on decisions must be an integer expression of an
  // integer-variable map, not subscripted by a decision.
  void checkExprValidity(const QorRealNumCollectedMapI* map) {
    QorNumExprI* b = map->getBody();
    if (!_evaluator->isDecisionExpr(b)) return;
    QorNumCollectedMap::Type type = map->getType();
    if (type != QorNumCollectedMap::NumVar && type != QorNumCollectedMap::IntVar)
      throw QorNumCollectedMapUnboundException(map, b, nullptr);
    if (type != QorNumCollectedMap::IntVar || !b->isType(QorIntExprI::GetTypeInfo()))
      throw QorWrongUsage("Invalid all statement : Bad type of item.");
    if (b->isType(QorIntExprSubMapExprI::GetTypeInfo())) {
      QorEvalExprI* node = _evaluator->getExpr(b);
      if (node && node->isType(QorEvalIntExprSubMapExprI::GetTypeInfo()) &&
          hasDecisionExprIndex(static_cast<QorEvalIntExprSubMapExprI*>(node)->link))
        throw QorNumCollectedMapUnboundException(map, b, nullptr);
    }
  }

 private:
  const QorRealNumCollectedMapI* real() const { return static_cast<const QorRealNumCollectedMapI*>(_map); }
  QorNumExprI* body() const { return real()->getBody(); }

  QorAdvModelEvaluatorI* _evaluator;
  QorAdvModelEvaluator::Iterator _iterator;
  long _pos;
};

class QorRealExtractableCollectedMapIteratorI : public QorExtractableCollectedMapIteratorI {
 public:
  QorRealExtractableCollectedMapIteratorI(QorGenAlloc* alloc, const QorRealExtractableCollectedMapI* map,
                                          QorAdvModelEvaluatorI* evaluator)
      : QorExtractableCollectedMapIteratorI(alloc, map),
        _evaluator(evaluator),
        _iterator(evaluator, map->getComprehension()),
        _pos(0),
        _holdsUses(map->getType() == QorExtractableCollectedMap::IntervalVar) {
    if (_holdsUses)
      takeBodyUses(evaluator, !_iterator.ok(), map->getBody(), map->getRange(), false,
                   [&] { checkExprValidity(map); });
  }

  QorExtractable getSubstitutionAsIntervalVar() override {
    QorExtractableI* b = real()->getBody();
    if (QorIntervalVarTypeInfo && b->isType(QorIntervalVarTypeInfo)) return QorExtractable(b);
    badContext();
  }
  long getPos() const override { return _pos; }
  long getIndex() const override { return comprehensionIndex(_evaluator, real()->getRange(), _pos); }
  bool ok() const override { return _iterator.ok(); }
  QorExtractableCollectedMapIteratorI& operator++() override {
    ++_iterator;
    ++_pos;
    return *this;
  }
  void end() override {
    _iterator.end();
    if (_holdsUses) giveBodyUses(_evaluator, real()->getBody());
  }

  void checkExprValidity(const QorRealExtractableCollectedMapI* map) {
    if (map->getType() != QorExtractableCollectedMap::IntervalVar) return;
    QorExtractableI* b = map->getBody();
    if (QorIntervalVarTypeInfo && b->isType(QorIntervalVarTypeInfo)) return;
    // Sub-arrays of interval variables are scheduling objects, which this
    // system does not build.
    throw QorWrongUsage("Invalid all statement : Bad type of item.");
  }

 private:
  const QorRealExtractableCollectedMapI* real() const {
    return static_cast<const QorRealExtractableCollectedMapI*>(_map);
  }

  QorAdvModelEvaluatorI* _evaluator;
  QorAdvModelEvaluator::Iterator _iterator;
  long _pos;
  bool _holdsUses;
};

// ---------------------------------------------------------------------------
// Array iterators: the leaves, last dimension fastest
// ---------------------------------------------------------------------------

template <class Base, class Map>
class QorArrayIteratorT : public Base {
 public:
  QorArrayIteratorT(QorGenAlloc* alloc, const Map* map, QorAdvModelEvaluatorI* evaluator)
      : Base(alloc, map), _evaluator(evaluator), _leaves(alloc, map->getMap()), _pos(0) {}
  long getPos() const override { return _pos; }
  long getIndex() const override { return _pos; }
  bool ok() const override { return _leaves.ok(); }
  Base& operator++() override {
    _leaves.next();
    ++_pos;
    return *this;
  }
  void end() override {}

 protected:
  QorKalObject leaf() const { return _leaves.current(); }
  template <class T>
  T* leafObject() const {
    return static_cast<T*>(_leaves.current().getPointer());
  }

  QorAdvModelEvaluatorI* _evaluator;
  QorMapIterator _leaves;
  long _pos;
};

class QorMapAsNumCollectedMapIteratorI : public QorArrayIteratorT<QorNumCollectedMapIteratorI, QorMapAsNumCollectedMapI> {
 public:
  using QorArrayIteratorT::QorArrayIteratorT;
  QorNumExprArg getSubstitutionAsNumVar() override { return QorNumExprArg(leafObject<QorNumExprI>()); }
  QorIntExprArg getSubstitutionAsIntVar() override { return QorIntExprArg(leafObject<QorIntExprI>()); }
  double getSubstitutionAsNum() override { return leafAsNum(leaf()); }
  long getSubstitutionAsInt() override { return leafAsInt(leaf()); }
};

// Leaves are expressions: each read extracts the leaf into the evaluator.
class QorMapExprAsNumCollectedMapIteratorI : public QorMapAsNumCollectedMapIteratorI {
 public:
  using QorMapAsNumCollectedMapIteratorI::QorMapAsNumCollectedMapIteratorI;
  QorNumExprArg getSubstitutionAsNumVar() override {
    QorNumExprI* e = leafObject<QorNumExprI>();
    if (!e) badContext();
    if (e->isType(QorNumVarI::GetTypeInfo())) return QorNumExprArg(e);
    _evaluator->extract(e);
    return substitutionAsNumVar(_evaluator, e);
  }
  QorIntExprArg getSubstitutionAsIntVar() override {
    QorNumExprI* e = leafObject<QorNumExprI>();
    if (!e) badContext();
    if (e->isType(QorNumVarI::GetTypeInfo())) return QorIntExprArg(static_cast<QorIntExprI*>(e));
    _evaluator->extract(e);
    return substitutionAsIntVar(_evaluator, e);
  }
  double getSubstitutionAsNum() override { return nodeAsNum(_evaluator, extracted()); }
  long getSubstitutionAsInt() override { return nodeAsInt(_evaluator, extracted()); }

 private:
  QorNumExprI* extracted() {
    QorNumExprI* e = leafObject<QorNumExprI>();
    if (!e) badContext();
    _evaluator->extract(e);
    return e;
  }
};

class QorMapAsExtractableCollectedMapIteratorI
    : public QorArrayIteratorT<QorExtractableCollectedMapIteratorI, QorMapAsExtractableCollectedMapI> {
 public:
  using QorArrayIteratorT::QorArrayIteratorT;
  QorExtractable getSubstitutionAsIntervalVar() override { return QorExtractable(leafObject<QorExtractableI>()); }
};

class QorMapExprAsExtractableCollectedMapIteratorI : public QorMapAsExtractableCollectedMapIteratorI {
 public:
  using QorMapAsExtractableCollectedMapIteratorI::QorMapAsExtractableCollectedMapIteratorI;
  // Interval expressions are scheduling objects: only variables stand for themselves.
  QorExtractable getSubstitutionAsIntervalVar() override {
    QorExtractableI* e = leafObject<QorExtractableI>();
    if (e && QorIntervalVarTypeInfo && e->isType(QorIntervalVarTypeInfo)) return QorExtractable(e);
    badContext();
  }
};

// ---------------------------------------------------------------------------
// Concatenation iterators: the left map's elements, then the right map's
// ---------------------------------------------------------------------------

template <class Base, class Map>
class QorAppendedIteratorT : public Base {
 public:
  QorAppendedIteratorT(QorGenAlloc* alloc, const Map* map, QorAdvModelEvaluatorI* evaluator)
      : Base(alloc, map), _evaluator(evaluator), _current(map->getLeft()->getIterator(evaluator)), _onRight(false),
        _pos(0) {
    if (!_current->ok()) switchToRight();
  }
  long getPos() const override { return _pos; }
  long getIndex() const override { return _pos; }
  bool ok() const override { return _current->ok(); }
  Base& operator++() override {
    ++*_current;
    if (!_current->ok() && !_onRight) switchToRight();
    ++_pos;
    return *this;
  }
  void end() override {
    _current->end();
    delete _current;
  }

 protected:
  void switchToRight() {
    _current->end();
    delete _current;
    _current = nullptr;
    _current = static_cast<const Map*>(this->_map)->getRight()->getIterator(_evaluator);
    _onRight = true;
  }
  // The type of the map the current part iterates.
  auto partType() const { return _current->getMap()->getType(); }

  QorAdvModelEvaluatorI* _evaluator;
  Base* _current;
  bool _onRight;
  long _pos;
};

class QorAppendedNumCollectedMapIteratorI
    : public QorAppendedIteratorT<QorNumCollectedMapIteratorI, QorAppendedNumCollectedMapI> {
 public:
  using QorAppendedIteratorT::QorAppendedIteratorT;
  QorNumExprArg getSubstitutionAsNumVar() override {
    if (partType() != QorNumCollectedMap::NumVar)
      throw QorWrongUsage("QorNumCollectedMap::Iterator::getNumVar : Bad type of item.");
    return _current->getSubstitutionAsNumVar();
  }
  QorIntExprArg getSubstitutionAsIntVar() override {
    if (partType() != QorNumCollectedMap::IntVar)
      throw QorWrongUsage("QorNumCollectedMap::Iterator::getIntVar : Bad type of item.");
    return _current->getSubstitutionAsIntVar();
  }
  double getSubstitutionAsNum() override { return _current->getSubstitutionAsNum(); }
  long getSubstitutionAsInt() override { return _current->getSubstitutionAsInt(); }
};

class QorAppendedExtractableCollectedMapIteratorI
    : public QorAppendedIteratorT<QorExtractableCollectedMapIteratorI, QorAppendedExtractableCollectedMapI> {
 public:
  using QorAppendedIteratorT::QorAppendedIteratorT;
  QorExtractable getSubstitutionAsIntervalVar() override {
    if (partType() != QorExtractableCollectedMap::IntervalVar)
      throw QorWrongUsage("QorExtractableCollectedMap::Iterator::getIntVar : Bad type of item.");
    return _current->getSubstitutionAsIntervalVar();
  }
};

// A comprehension iterator may refuse its body while it is built: its
// memory then goes back to the allocator at once.
template <class Iterator, class Map>
Iterator* makeIterator(const Map* map, QorAdvModelEvaluatorI* evaluator) {
  QorGenAlloc* alloc = map->getEnv()->getGeneralAllocator();
  void* memory = alloc->alloc(sizeof(Iterator));
  try {
    return new (memory) Iterator(alloc, map, evaluator);
  } catch (...) {
    alloc->free(memory, sizeof(Iterator));
    throw;
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// The maps' iterator factories and bound tests
// ---------------------------------------------------------------------------

QorNumCollectedMapIteratorI* QorRealNumCollectedMapI::getIterator(QorAdvModelEvaluatorI* evaluator) const {
  return makeIterator<QorRealNumCollectedMapIteratorI>(this, evaluator);
}
QorNumCollectedMapIteratorI* QorMapAsNumCollectedMapI::getIterator(QorAdvModelEvaluatorI* evaluator) const {
  return makeIterator<QorMapAsNumCollectedMapIteratorI>(this, evaluator);
}
QorNumCollectedMapIteratorI* QorMapExprAsNumCollectedMapI::getIterator(QorAdvModelEvaluatorI* evaluator) const {
  return makeIterator<QorMapExprAsNumCollectedMapIteratorI>(this, evaluator);
}
QorNumCollectedMapIteratorI* QorAppendedNumCollectedMapI::getIterator(QorAdvModelEvaluatorI* evaluator) const {
  return makeIterator<QorAppendedNumCollectedMapIteratorI>(this, evaluator);
}
QorExtractableCollectedMapIteratorI* QorRealExtractableCollectedMapI::getIterator(
    QorAdvModelEvaluatorI* evaluator) const {
  return makeIterator<QorRealExtractableCollectedMapIteratorI>(this, evaluator);
}
QorExtractableCollectedMapIteratorI* QorMapAsExtractableCollectedMapI::getIterator(
    QorAdvModelEvaluatorI* evaluator) const {
  return makeIterator<QorMapAsExtractableCollectedMapIteratorI>(this, evaluator);
}
QorExtractableCollectedMapIteratorI* QorMapExprAsExtractableCollectedMapI::getIterator(
    QorAdvModelEvaluatorI* evaluator) const {
  return makeIterator<QorMapExprAsExtractableCollectedMapIteratorI>(this, evaluator);
}
QorExtractableCollectedMapIteratorI* QorAppendedExtractableCollectedMapI::getIterator(
    QorAdvModelEvaluatorI* evaluator) const {
  return makeIterator<QorAppendedExtractableCollectedMapIteratorI>(this, evaluator);
}

bool QorRealNumCollectedMapI::areAllElementsBound(QorAdvModelEvaluatorI* evaluator) const {
  bool bound = true;
  QorForEachCollectedElement(makeIterator<QorRealNumCollectedMapIteratorI>(this, evaluator),
                             [&](QorRealNumCollectedMapIteratorI& it) {
                               bound = it.isBound();
                               return bound;
                             });
  return bound;
}

// ---------------------------------------------------------------------------
// Visitors
// ---------------------------------------------------------------------------

void QorFastCountVisitor::visitChildren(QorExtractableI*, QorExtractableMap) {}

void QorFastUseVisitor::visitChildren(QorExtractableI*, QorExtractableI* child) {
  if (!child) return;
  addUse(_algorithm, child);
  child->visitSubExtractables(this);
}

void QorFastReleaseVisitor::visitChildren(QorExtractableI*, QorExtractableI* child) {
  if (!child) return;
  dropUse(_algorithm, child);
  child->visitSubExtractables(this);
}

void QorFastReleaseVBVisitor::visitChildren(QorExtractableI*, QorExtractableI* child) {
  if (!child || isComprehensionIndex(child)) return;
  clearUses(_algorithm, child);
  child->visitSubExtractables(this);
}
