#include "engine/core/count/value_network.h"

#include <algorithm>
#include <new>
#include <ostream>

#include "engine/core/count/domain_union.h"
#include "engine/core/globals/domain_walk.h"
#include "engine/core/globals/heap_arrays.h"
#include "engine/core/manager/manager.h"
#include "engine/core/util/int_hash.h"
#include "engine/core/vars/int_exp.h"

// ------------------------------------------------------------ construction

QacZTRValueNetworkI::QacZTRValueNetworkI(QacZTRManagerI* manager, long flags)
    : _manager(manager), _arcRemover(this), _varSearch(this, 1), _valueSearch(this, 0), _filterFlags(flags) {}

QacZTRValueNetworkI::QacZTRValueNetworkI(QacZTRManagerI* manager, QacZTRIntVarI* const* variables, long n,
                                         long flags)
    : QacZTRValueNetworkI(manager, flags) {
  long count = 0;
  const long* values = QacDomainUnion(manager, variables, n, count);
  buildXandDNodes(variables, n, values, count);
  _sharedCardMax = 1;
}

void QacZTRValueNetworkI::init(QacZTRIntVarI* const* cards, const long* countedValues, long nbCards,
                               QacZTRIntVarI* const* variables, long n, long flags, const long* values,
                               long nbValues) {
  _filterFlags = flags;
  _cards = cards;
  _countedValues = countedValues;
  _nbCards = nbCards;
  buildXandDNodes(variables, n, values, nbValues);
  _sharedCardMax = n;
  for (long i = 0; i < nbCards; ++i) getDNode(countedValues[i])->_card = cards[i];
}

void QacZTRValueNetworkI::buildXandDNodes(QacZTRIntVarI* const* variables, long n, const long* values,
                                          long nbValues) {
  _nbVars = n;
  _previousMatching = QacHeapArray<long>(_manager, n);
  long* sorted = QacHeapArray<long>(_manager, nbValues);
  std::copy(values, values + nbValues, sorted);
  std::sort(sorted, sorted + nbValues);
  _minValue = nbValues > 0 ? sorted[0] : 0;
  long m = nbValues > 0 ? sorted[nbValues - 1] - _minValue + 1 : 0;
  if (nbValues < m) {
    _valueIndex = new (_manager) QacZTRNewHashTable(_manager, nbValues);
    for (long r = 0; r < nbValues; ++r) _valueIndex->add(sorted[r], r);
    _valueIndex->close(2);
    m = nbValues;
  }
  _nbValues = m;
  _varNodes = QacHeapArray<QacZTRVnXNodeI>(_manager, n);
  for (long i = 0; i < n; ++i) {
    _varNodes[i]._matched = unmatched();
    _varNodes[i]._var = variables[i];
  }
  _valueNodes = QacHeapArray<QacZTRVnDNodeI>(_manager, m);
}

QacZTRVnDNodeI* QacZTRValueNetworkI::getDNode(long value) const {
  if (!_valueIndex) return &_valueNodes[value - _minValue];
  return &_valueNodes[_valueIndex->getValue(value)];
}

long QacZTRValueNetworkI::cardMin(const QacZTRVnDNodeI* d) const { return d->_card ? d->_card->getMin() : 0; }
long QacZTRValueNetworkI::cardMax(const QacZTRVnDNodeI* d) const {
  return d->_card ? d->_card->getMax() : _sharedCardMax;
}

// ------------------------------------------------------------ matching

void QacZTRValueNetworkI::matchXNode(QacZTRVnXNodeI* node, long value) {
  QacZTRVnDNodeI* d = getDNode(value);
  node->_prevSame = nullptr;
  node->_nextSame = d->_head;
  if (d->_head) d->_head->_prevSame = node;
  d->_head = node;
  node->_matched = value;
  ++d->_count;
}

void QacZTRValueNetworkI::deleteMatching(QacZTRVnXNodeI* node) {
  QacZTRVnDNodeI* d = getDNode(node->_matched);
  if (node->_prevSame)
    node->_prevSame->_nextSame = node->_nextSame;
  else
    d->_head = node->_nextSame;
  if (node->_nextSame) node->_nextSame->_prevSame = node->_prevSame;
  node->_nextSame = node->_prevSame = nullptr;
  --d->_count;
  node->_matched = unmatched();
}

void QacZTRValueNetworkI::update() {
  for (long i = 0; i < _nbVars; ++i) {
    QacZTRVnXNodeI* x = &_varNodes[i];
    if (x->_matched != unmatched() && !x->_var->isInDomain(x->_matched)) deleteMatching(x);
  }
}

void QacZTRValueNetworkI::memorizePreviousMatching() {
  for (long i = 0; i < _nbVars; ++i) _previousMatching[i] = _varNodes[i]._matched;
}

void QacZTRValueNetworkI::restorePreviousMatching() {
  for (long i = 0; i < _nbVars; ++i) {
    QacZTRVnXNodeI* x = &_varNodes[i];
    const long saved = _previousMatching[i];
    if (x->_matched == saved) continue;
    if (x->_matched != unmatched()) deleteMatching(x);
    if (saved != unmatched()) matchXNode(x, saved);
  }
}

void QacZTRValueNetworkI::cleanAllXNode() {
  for (long i = 0; i < _nbVars; ++i) _varNodes[i]._visited = 0;
}

void QacZTRValueNetworkI::cleanAllDNode() {
  for (long i = 0; i < _nbValues; ++i) _valueNodes[i]._flags = 0;
}

// ------------------------------------------------------------ path search

bool QacZTRVnSearchForPathI::stopCondition(QacZTRVnXNodeI* node) {
  QacZTRValueNetworkI* net = _network;
  if (_mode == 0) {
    if (_value == _excluded || !node->_var->isInDomain(_value)) return false;
    _end = node;
    return true;
  }
  bool found = false;
  QacForEachValueAbove(node->_var, node->_var->getMin() - 1, [&](long v) {
    if (v == _excluded) return true;
    const QacZTRVnDNodeI* d = net->getDNode(v);
    if (d->_count < net->cardMax(d)) {
      _value = v;
      found = true;
      return false;
    }
    return true;
  });
  if (found) _end = node;
  return found;
}

void QacZTRVnSearchForPathI::pushOnQueue(QacZTRVnXNodeI* node) {
  node->_queueNext = nullptr;
  _tail->_queueNext = node;
  _tail = node;
}

void QacZTRVnSearchForPathI::cleanQueue(QacZTRVnXNodeI* node) {
  for (; node; node = node->_queueNext) node->_visited = 0;
}

bool QacZTRVnSearchForPathI::bfsC() {
  QacZTRValueNetworkI* net = _network;
  for (QacZTRVnXNodeI* x = _tail; x; x = x->_queueNext) {
    bool found = false;
    QacForEachValueAbove(x->_var, x->_var->getMin() - 1, [&](long v) {
      if (v == x->_matched || v == _excluded) return true;
      for (QacZTRVnXNodeI* y = net->getDNode(v)->_head; y; y = y->_nextSame) {
        if (y->_visited) continue;
        y->_parent = x;
        pushOnQueue(y);
        if (stopCondition(y)) {
          found = true;
          return false;
        }
        y->_visited = 1;
      }
      return true;
    });
    if (found) return true;
  }
  return false;
}

bool QacZTRVnSearchForPathI::perform(QacZTRVnXNodeI* start) {
  start->_parent = nullptr;
  start->_queueNext = nullptr;
  _tail = start;
  start->_visited = 1;
  if (!stopCondition(start) && !bfsC()) return false;
  _network->pathStep(this, _end);
  return true;
}

// Each node on the path takes the value its successor left; the end takes
// the found or target value.
void QacZTRValueNetworkI::pathStep(QacZTRVnSearchForPathI* search, QacZTRVnXNodeI* node) {
  long value = search->_value;
  for (QacZTRVnXNodeI* x = node; x; x = x->_parent) {
    const long left = x->_matched;
    if (left != unmatched()) deleteMatching(x);
    matchXNode(x, value);
    value = left;
  }
}

long QacZTRValueNetworkI::augmentXNode(QacZTRVnXNodeI* node) {
  cleanAllXNode();
  _varSearch._excluded = unmatched();
  return _varSearch.perform(node) ? 1 : 0;
}

long QacZTRValueNetworkI::reduceDNode(long value) {
  cleanAllXNode();
  _varSearch._excluded = value;
  for (long i = 0; i < _nbVars; ++i) {
    QacZTRVnXNodeI* x = &_varNodes[i];
    if (x->_matched != value || x->_visited) continue;
    if (_varSearch.perform(x)) return 1;
  }
  return 0;
}

long QacZTRValueNetworkI::augmentDNode(long value) {
  cleanAllXNode();
  _valueSearch._excluded = unmatched();
  for (long i = 0; i < _nbVars; ++i) {
    QacZTRVnXNodeI* x = &_varNodes[i];
    if (x->_visited || x->_matched == value) continue;
    if (x->_matched != unmatched()) {
      const QacZTRVnDNodeI* u = getDNode(x->_matched);
      if (u->_count <= cardMin(u)) continue;
    }
    _valueSearch._value = value;
    if (_valueSearch.perform(x)) return 1;
  }
  return 0;
}

long QacZTRValueNetworkI::isConsistent() {
  for (long i = 0; i < _nbCards; ++i) {
    const long v = _countedValues[i];
    const QacZTRVnDNodeI* d = getDNode(v);
    while (d->_count > cardMax(d))
      if (!reduceDNode(v)) return 0;
  }
  for (long i = 0; i < _nbVars; ++i)
    if (_varNodes[i]._matched == unmatched() && !augmentXNode(&_varNodes[i])) return 0;
  for (long i = 0; i < _nbCards; ++i) {
    const long v = _countedValues[i];
    const QacZTRVnDNodeI* d = getDNode(v);
    while (d->_count < cardMin(d))
      if (!augmentDNode(v)) return 0;
  }
  return 1;
}

long QacZTRValueNetworkI::performGAC() {
  memorizePreviousMatching();
  update();
  if (!isConsistent()) {
    restorePreviousMatching();
    return 0;
  }
  if (_filterFlags & Variables) variablesFiltering();
  if (_filterFlags & Values) valuesFiltering();
  return 1;
}

// ------------------------------------------------------------ variables filtering

void QacZTRValueNetworkI::variablesFiltering() {
  QacZTRVnRemoveArcI& r = _arcRemover;
  cleanAllDNode();
  r._counter = 0;
  r._sinkClosed = 0;
  r._top = nullptr;
  for (long i = 0; i < _nbVars; ++i) {
    QacZTRVnXNodeI* x = &_varNodes[i];
    if (x->_var->isBound()) continue;
    QacZTRVnDNodeI* q = getDNode(x->_matched);
    if (cardMin(q) < q->_count && !(q->_flags & QacZTRVnDNodeI::Visited)) r.perform(q, x->_matched);
  }
  // What is left on the stack is the sink's component.
  for (long i = 0; i < _nbValues; ++i) {
    QacZTRVnDNodeI* d = &_valueNodes[i];
    if ((d->_flags & QacZTRVnDNodeI::Finished) && !(d->_flags & QacZTRVnDNodeI::Closed))
      d->_flags |= QacZTRVnDNodeI::Closed;
  }
  r._top = nullptr;
  r._sinkClosed = 1;
  for (long i = 0; i < _nbVars; ++i) {
    QacZTRVnXNodeI* x = &_varNodes[i];
    if (x->_var->isBound()) continue;
    QacZTRVnDNodeI* q = getDNode(x->_matched);
    if (!(q->_flags & QacZTRVnDNodeI::Visited)) r.perform(q, x->_matched);
  }
}

void QacZTRVnRemoveArcI::previsit(QacZTRVnDNodeI* d, QacZTRVnXNodeI* parent) {
  d->_parent = parent;
  d->_number = ++_counter;
  d->_flags = QacZTRVnDNodeI::Visited;
  d->_low = (!_sinkClosed && d->_count < _network->cardMax(d)) ? 0 : d->_number;
  d->_stackNext = _top;
  _top = d;
}

QacZTRVnXNodeI* QacZTRVnRemoveArcI::skipBound(QacZTRVnXNodeI* node) const {
  while (node && node->_var->isBound()) node = node->_nextSame;
  return node;
}

void QacZTRVnRemoveArcI::emptyQueue(QacZTRVnDNodeI* d) {
  for (;;) {
    QacZTRVnDNodeI* top = _top;
    top->_flags |= QacZTRVnDNodeI::Closed;
    _top = top->_stackNext;
    if (top == d) return;
  }
}

// Iterative Tarjan over value nodes; a variable node's place in the walk is
// its parent link and the cursor in its domain.
void QacZTRVnRemoveArcI::perform(QacZTRVnDNodeI* q, long qValue) {
  QacZTRValueNetworkI* net = _network;
  previsit(q, nullptr);
  QacZTRVnDNodeI* d = q;  // the value node being explored
  long dValue = qValue;
  _current = skipBound(q->_head);
  bool startX = true;     // a fresh variable node: its cursor starts below its minimum
  for (;;) {
    if (_current) {
      QacZTRVnXNodeI* x = _current;
      if (startX) _cursor = x->_var->getMin() - 1;
      QacZTRVnDNodeI* descend = nullptr;
      long descendValue = 0;
      QacForEachValueAbove(x->_var, _cursor, [&](long w) {
        _cursor = w;
        QacZTRVnDNodeI* e = net->getDNode(w);
        if (!(e->_flags & QacZTRVnDNodeI::Visited)) {
          descend = e;
          descendValue = w;
          return false;
        }
        if (e->_flags & QacZTRVnDNodeI::Closed)
          x->_var->removeValue(w);
        else
          updateInf(d, e);
        return true;
      });
      if (descend) {
        previsit(descend, x);
        d = descend;
        dValue = descendValue;
        _current = skipBound(d->_head);
        startX = true;
        continue;
      }
      _current = skipBound(x->_nextSame);
      startX = true;
      continue;
    }
    // d is finished.
    d->_flags |= QacZTRVnDNodeI::Finished;
    QacZTRVnXNodeI* p = d->_parent;
    if (d->_low == d->_number) {
      emptyQueue(d);
      if (p) p->_var->removeValue(dValue);
    } else if (p) {
      updateInf(net->getDNode(p->_matched), d);
    }
    if (!p) return;
    // Back in p's domain just after d's value, p's value node explored again.
    _cursor = dValue;
    dValue = p->_matched;
    d = net->getDNode(dValue);
    _current = p;
    startX = false;
  }
}

// ------------------------------------------------------------ values filtering

void QacZTRValueNetworkI::valuesFiltering() {
  for (long i = 0; i < _nbCards; ++i) {
    const long v = _countedValues[i];
    QacZTRVnDNodeI* d = getDNode(v);
    QacZTRIntVarI* c = d->_card;
    const long lo = c->getMin();
    const long hi = c->getMax();
    long k = d->_count;
    if (k == 0) {
      QacZTRVnXNodeI* support = (d->_hint && d->_hint->_var->isInDomain(v)) ? d->_hint : nullptr;
      for (long j = 0; j < _nbVars && !support; ++j)
        if (_varNodes[j]._var->isInDomain(v)) support = &_varNodes[j];
      if (!support) {
        c->setValue(0);
        continue;
      }
      d->_hint = support;
    }
    while (lo < k && reduceDNode(v)) --k;
    long w = k;
    while (w < hi && augmentDNode(v)) ++w;
    c->setRange(k, w);
  }
}

// ------------------------------------------------------------ display

void QacZTRValueNetworkI::printXNode(std::ostream& out) const {
  for (long i = 0; i < _nbVars; ++i) {
    out << "i:" << i << " var:";
    _varNodes[i]._var->display(out);
    out << " matched:" << _varNodes[i]._matched << "\n";
  }
}

void QacZTRValueNetworkI::printDNode(std::ostream& out) const {
  for (long i = 0; i < _nbCards; ++i) {
    const QacZTRVnDNodeI* d = getDNode(_countedValues[i]);
    out << "i:" << i << " card:";
    d->_card->display(out);
    out << " nbMatched:" << d->_count << "\n";
  }
}

void QacZTRValueNetworkI::print(std::ostream& out) const {
  for (long i = 0; i < _nbVars; ++i) {
    _varNodes[i]._var->display(out);
    out << " ";
  }
  out << "\n";
}
