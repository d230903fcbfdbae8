#include "engine/core/tables/gac_schema.h"

#include <new>
#include <ostream>

#include "engine/core/arith/int_bounds.h"
#include "engine/core/manager/manager.h"
#include "engine/core/memory/size_allocator.h"
#include "engine/core/memory/stacks.h"
#include "engine/core/tables/tuple_set.h"
#include "engine/core/vars/iterators.h"

namespace {

template <class T>
T* SupportAlloc(QacZTRManagerI* m, size_t count = 1) {
  return static_cast<T*>(m->_supportAllocator->allocateCounted(sizeof(T) * count));
}

template <class T>
void SupportFree(QacZTRManagerI* m, T* block, size_t count = 1) {
  m->_supportAllocator->deallocateCounted(block, sizeof(T) * count);
}

}  // namespace

// --- waiting-list layer ---

void QacZTRWLValueI::print(std::ostream& out) const { out << "(" << _variable->_index << "," << _value << ")"; }

QacZTRWLVariableI::QacZTRWLVariableI(QacZTRManagerI* manager, QacZTRIntVarI* variable, long index)
    : _index(index), _variable(variable), _indexer(variable->getIndexer()), _size(_indexer->doGetSize()) {
  _values = static_cast<QacZTRWLValueI**>(manager->allocate(sizeof(QacZTRWLValueI*) * size_t(_size)));
  for (long k = 0; k < _size; ++k) _values[k] = nullptr;
}

QacZTRWLValueI* QacZTRWLVariableI::getValue(long v) const {
  const long k = _indexer->doGetIndex(v);
  if (k < 0 || k >= _size) return nullptr;
  QacZTRWLValueI* value = _values[k];
  return value && value->_value == v ? value : nullptr;
}

void QacZTRWLVariableI::updateDomain(QacZTRManagerI* manager) {
  QacDeltaIteratorI* it = _variable->getDeltaIterator(manager->_deltaMemory);
  for (long v; it->next(v);) {
    if (QacZTRWLValueI* value = getValue(v)) {
      value->_nextRemoved = _removed;
      _removed = value;
    }
  }
}

QacZTRWLConstraintI::QacZTRWLConstraintI(QacZTRManagerI* manager, QacZTRIntVarArray vars)
    : QacZTRConstraintI(manager), _n(vars._getSize()), _vars(vars) {}

void QacZTRWLConstraintI::post() {
  _waitingList = nullptr;
  _postStamp = _currentStamp = _manager->getStamp();
  wlPost();
  for (long i = 0; i < _n; ++i)
    if (!_vars[i]->isBound()) _vars[i]->whenDomain(QacZTRWLConstraintIVarDomain(_manager, this, i));
  // The posting level's restorer: nothing runs it.
  _restorer = defineRestorer();
}

void QacZTRWLConstraintI::checkStamp() {
  if (_manager->getStamp() <= _currentStamp) return;
  _currentStamp = _manager->getStamp();
  reinitWaitingList();
  _restorer = defineRestorer();
  _manager->addFastReversibleAction(_restorer);
}

void QacZTRWLConstraintI::reinitWaitingList() {
  for (QacZTRWLVariableI* x = _waitingList; x;) {
    QacZTRWLVariableI* next = x->_nextWaiting;
    x->clearRemoved();
    x->_nextWaiting = nullptr;
    x = next;
  }
  _waitingList = nullptr;
}

void QacZTRWLConstraintI::updateVariable(long position) {
  checkStamp();
  QacZTRWLVariableI* x = _variables[position];
  const bool wasWaiting = x->_removed != nullptr;
  x->updateDomain(_manager);
  if (!wasWaiting && x->_removed) {
    x->_nextWaiting = _waitingList;
    _waitingList = x;
  }
}

void QacZTRWLConstraintI::varDemon(long position) {
  updateVariable(position);
  push();
}

void QacZTRWLConstraintIVarDomainI::display(std::ostream& out) const { out << "QacZTRWLConstraintIVarDomain"; }

QacZTRWLConstraintIVarDomainI* QacZTRWLConstraintIVarDomain(QacZTRManagerI* manager, QacZTRWLConstraintI* ct,
                                                            long position) {
  return new (manager->getHeap()) QacZTRWLConstraintIVarDomainI(manager, ct, position);
}

// --- value objects, elements, tuples ---

QacECVariableI::QacECVariableI(QacZTRManagerI* manager, QacZTRIntVarI* variable, long index)
    : QacZTRWLVariableI(manager, variable, index) {
  const long max = variable->getMax();
  for (long v = variable->getMin();;) {
    const long k = _indexer->doGetIndex(v);
    if (k >= 0 && k < _size) _values[k] = new (manager->getHeap()) QacZTRECValueI(this, v);
    if (v >= max) break;
    v = variable->getNextHigher(v);
  }
}

bool QacZTRECValueI::isInDomain() const { return _variable->_variable->isInDomain(_value); }

void QacZTRECValueI::addEltToSC(QacZTRECEltOfTupleI* e) {
  e->_scPrev = nullptr;
  e->_scNext = _scList;
  if (_scList) _scList->_scPrev = e;
  _scList = e;
}

void QacZTRECValueI::removeEltFromSC(QacZTRECEltOfTupleI* e) {
  if (e->_scPrev) e->_scPrev->_scNext = e->_scNext;
  else _scList = e->_scNext;
  if (e->_scNext) e->_scNext->_scPrev = e->_scPrev;
  e->_scNext = e;
  e->_scPrev = nullptr;
}

void QacZTRECValueI::addEltToL(QacZTRECEltOfTupleI* e) {
  e->_lPrev = nullptr;
  e->_lNext = _lList;
  if (_lList) _lList->_lPrev = e;
  _lList = e;
}

void QacZTRECValueI::removeEltFromL(QacZTRECEltOfTupleI* e) {
  if (e->_lPrev) e->_lPrev->_lNext = e->_lNext;
  else _lList = e->_lNext;
  if (e->_lNext) e->_lNext->_lPrev = e->_lPrev;
  e->_lNext = e->_lPrev = nullptr;
}

QacZTRECTupleI* QacZTRECValueI::seekInferableSupport() {
  for (QacZTRECEltOfTupleI* e = _scList; e;) {
    QacZTRECEltOfTupleI* next = e->_scNext;
    QacZTRECTupleI* t = e->_tuple;
    if (!t->_invalid) {
      if (t->isValid()) return t;
      t->_schema->saveTuple(t);
    }
    removeEltFromSC(e);
    e = next;
  }
  return nullptr;
}

void QacZTRECValueI::printSC(std::ostream& out) const {
  out << "SC:";
  for (QacZTRECEltOfTupleI* e = _scList; e; e = e->_scNext) {
    e->_tuple->print(out);
    out << " ";
  }
  out << "\n";
}

void QacZTRECEltOfTupleI::init(QacZTRECValueI* value, QacZTRECTupleI* tuple) {
  _value = value;
  _tuple = tuple;
  _scNext = _scPrev = _lNext = _lPrev = nullptr;
}

void QacZTRECEltOfTupleI::print(std::ostream& out) const {
  out << "(" << getIndex() << "," << _value->_value << (_tuple->_lastOf == _value ? ",L" : ", ");
  bool linked = false;
  for (QacZTRECEltOfTupleI* e = _tuple->_sList; e; e = e->_value->_nextSupported) linked |= e == this;
  out << (linked ? ",S)" : ", )");
}

void QacZTRECTupleI::init(QacZTRGACSchemaI* schema, const long* values) {
  QacZTRManagerI* m = schema->getManager();
  const long n = schema->_n;
  _schema = schema;
  _invalid = 0;
  _sList = nullptr;
  _elements = SupportAlloc<QacZTRECEltOfTupleI*>(m, size_t(n));
  for (long i = 0; i < n; ++i) {
    QacZTRECEltOfTupleI* e = SupportAlloc<QacZTRECEltOfTupleI>(m);
    QacZTRECValueI* value = schema->valueAt(i, values[i]);
    e->init(value, this);
    value->addEltToSC(e);
    _elements[i] = e;
  }
  _nextSaved = this;
  _prevSaved = nullptr;
  _nextLast = this;
  _lastOf = nullptr;
  _sharedTuple = nullptr;
  _savedBy = nullptr;
}

void QacZTRECTupleI::destroy() {
  QacZTRManagerI* m = _schema->getManager();
  const long n = _schema->_n;
  for (long i = 0; i < n; ++i) SupportFree(m, _elements[i]);
  SupportFree(m, _elements, size_t(n));
  SupportFree(m, this);
}

void QacZTRECTupleI::removeAllEltFromSC() {
  for (long i = 0; i < _schema->_n; ++i)
    if (_elements[i]->_scNext != _elements[i]) _elements[i]->_value->removeEltFromSC(_elements[i]);
}

void QacZTRECTupleI::addAllEltToSC() {
  for (long i = 0; i < _schema->_n; ++i)
    if (_elements[i]->_scNext == _elements[i]) _elements[i]->_value->addEltToSC(_elements[i]);
}

void QacZTRECTupleI::removeAllEltFromL(QacZTRECValueI* value) {
  for (long i = 0; i < _schema->_n; ++i)
    if (_elements[i]->_value != value) _elements[i]->_value->removeEltFromL(_elements[i]);
}

void QacZTRECTupleI::addAllEltToL(QacZTRECValueI* value) {
  for (long i = 0; i < _schema->_n; ++i)
    if (_elements[i]->_value != value) _elements[i]->_value->addEltToL(_elements[i]);
}

bool QacZTRECTupleI::isValid() const {
  for (long i = 0; i < _schema->_n; ++i)
    if (!_elements[i]->_value->isInDomain()) return false;
  return true;
}

void QacZTRECTupleI::print(std::ostream& out) const {
  for (long i = 0; i < _schema->_n; ++i) {
    _elements[i]->print(out);
    out << " ";
  }
}

void QacZTRECTupleI::printSupp(std::ostream& out) const {
  out << " s:";
  for (QacZTRECEltOfTupleI* e = _sList; e; e = e->_value->_nextSupported) {
    e->print(out);
    out << " ";
  }
}

// --- restorers ---

void QacZTRRestorerI::display(std::ostream& out) const { out << "QacZTRRestorerI"; }

void QacZTRECRestorerI::addTupleToRestore(QacZTRECTupleI* t) {
  t->_savedBy = this;
  t->_prevSaved = nullptr;
  t->_nextSaved = _savedTuples;
  if (_savedTuples) _savedTuples->_prevSaved = t;
  _savedTuples = t;
}

void QacZTRECRestorerI::addLastToRestore(QacZTRECTupleI* t) {
  t->_nextLast = _lastList;
  _lastList = t;
}

void QacZTRECRestorerI::restoreTuples() {
  for (QacZTRECTupleI* t = _savedTuples; t;) {
    QacZTRECTupleI* next = t->_nextSaved;
    t->addAllEltToSC();
    t->_invalid = 0;
    t->_nextSaved = t;
    t->_prevSaved = nullptr;
    t->_savedBy = nullptr;
    t = next;
  }
  _savedTuples = nullptr;
}

namespace {

// v's last of this node is dropped; it dies when it supports nothing.
void DropLast(QacZTRGACSchemaI* schema, QacZTRECValueI* v) {
  QacZTRECTupleI* c = v->_last;
  v->_stamp = 0;
  if (!c) return;
  c->_lastOf = nullptr;
  if (!c->_sList) {
    c->removeAllEltFromSC();
    schema->removeTupleFromRestorer(c);
    c->destroy();
  }
}

}  // namespace

void QacZTRECRestorerI::restoreLastNull() {
  for (QacZTRECValueI* v = _lastNullList; v;) {
    QacZTRECValueI* next = v->_nextLastNull;
    DropLast(_schema, v);
    v->_last = nullptr;
    v->_nextLastNull = nullptr;
    v = next;
  }
  _lastNullList = nullptr;
}

void QacZTRECRestorerI::restoreLast() {
  for (QacZTRECTupleI* p = _lastList; p;) {
    QacZTRECTupleI* next = p->_nextLast;
    QacZTRECValueI* v = p->_lastOf;
    DropLast(_schema, v);
    v->_last = p;
    p->_nextLast = p;
    p = next;
  }
  _lastList = nullptr;
}

QacZTRGoalI* QacZTRECRestorerI::execute() {
  restoreTuples();
  restoreLastNull();
  restoreLast();
  return nullptr;
}

// --- the GAC schema ---

QacZTRGACSchemaI::QacZTRGACSchemaI(QacZTRManagerI* manager, QacZTRIntVarArray vars)
    : QacZTRWLConstraintI(manager, vars) {}

void QacZTRGACSchemaI::wlPost() {
  _restorer = nullptr;
  _waitingList = nullptr;
  _firstPropagation = 1;
  _variables = static_cast<QacZTRWLVariableI**>(_manager->allocate(sizeof(QacZTRWLVariableI*) * size_t(_n)));
  for (long i = 0; i < _n; ++i) _variables[i] = new (_manager->getHeap()) QacECVariableI(_manager, _vars[i], i);
}

QacZTRGoalI* QacZTRGACSchemaI::defineRestorer() {
  return new (_manager->getHeap()) QacZTRECRestorerI(_manager, this);
}

QacZTRECTupleI* QacZTRGACSchemaI::createTuple(const long* values) {
  QacZTRECTupleI* t = SupportAlloc<QacZTRECTupleI>(_manager);
  t->init(this, values);
  return t;
}

void QacZTRGACSchemaI::saveTuple(QacZTRECTupleI* t) {
  t->_invalid = 1;
  restorer()->addTupleToRestore(t);
}

void QacZTRGACSchemaI::removeTupleFromRestorer(QacZTRECTupleI* t) {
  if (t->_nextSaved == t) return;
  if (t->_prevSaved) t->_prevSaved->_nextSaved = t->_nextSaved;
  else if (t->_savedBy) t->_savedBy->_savedTuples = t->_nextSaved;
  if (t->_nextSaved) t->_nextSaved->_prevSaved = t->_prevSaved;
  t->_nextSaved = t;
  t->_prevSaved = nullptr;
  t->_savedBy = nullptr;
}

QacZTRECValueI* QacZTRGACSchemaI::removeSupportedValue(QacZTRECTupleI* t, QacZTRECValueI* after) {
  QacZTRECEltOfTupleI* gone = after ? after->_nextSupported : t->_sList;
  if (!gone) return nullptr;
  QacZTRECEltOfTupleI* rest = gone->_value->_nextSupported;
  if (after) after->_nextSupported = rest;
  else t->_sList = rest;
  return rest ? rest->_value : nullptr;
}

void QacZTRGACSchemaI::supportBy(QacZTRECValueI* v, QacZTRECTupleI* u) {
  v->_nextSupported = u->_sList;
  u->_sList = u->_elements[v->_variable->_index];
}

void QacZTRGACSchemaI::manageLast(QacZTRECValueI* v, QacZTRECTupleI* u) {
  const uint64_t s = _currentStamp;
  if (QacZTRECTupleI* p = v->_last) {
    if (v->_stamp < s) {
      restorer()->addLastToRestore(p);
      v->_stamp = s;
    } else if (p->_sList) {
      p->_lastOf = nullptr;
    } else {
      p->removeAllEltFromSC();
      removeTupleFromRestorer(p);
      p->destroy();
    }
  } else if (s != _postStamp) {
    v->_stamp = s;
    v->_nextLastNull = restorer()->_lastNullList;
    restorer()->_lastNullList = v;
  }
  v->_last = u;
  u->_lastOf = v;
}

QacZTRECTupleI* QacZTRGACSchemaI::findSupport(QacZTRECValueI* v) {
  if (QacZTRECTupleI* u = v->seekInferableSupport()) return u;
  QacZTRECTupleI* u = seekNextSupport(v);
  if (u) {
    manageLast(v, u);
    return u;
  }
  v->_variable->_variable->removeValue(v->_value);
  return nullptr;
}

void QacZTRGACSchemaI::firstPropagation() {
  for (long i = 0; i < _n; ++i) {
    QacZTRIntVarI* x = _vars[i];
    for (long a = x->getMin();;) {
      QacZTRECValueI* v = valueAt(i, a);
      if (!v) break;
      if (QacZTRECTupleI* u = findSupport(v)) supportBy(v, u);
      const long next = x->getNextHigher(a);
      if (next <= a) break;
      a = next;
    }
  }
  _firstPropagation = 0;
}

void QacZTRGACSchemaI::propagateVar(QacZTRWLVariableI* x) {
  for (QacZTRWLValueI* removed = x->_removed; removed; removed = removed->_nextRemoved) {
    auto* r = static_cast<QacZTRECValueI*>(removed);
    while (r->_scList) {
      QacZTRECTupleI* t = r->_scList->_tuple;
      if (!t->_invalid) saveTuple(t);
      t->removeAllEltFromSC();
      // Every live value t supported looks for another support.
      QacZTRECValueI* before = nullptr;
      for (QacZTRECEltOfTupleI* e = t->_sList; e;) {
        QacZTRECValueI* v = e->_value;
        if (!v->isInDomain()) {
          before = v;
          e = v->_nextSupported;
          continue;
        }
        if (QacZTRECTupleI* u = findSupport(v)) {
          removeSupportedValue(t, before);
          supportBy(v, u);
          e = before ? before->_nextSupported : t->_sList;
        } else {
          before = v;
          e = v->_nextSupported;
        }
      }
      if (!t->_sList && !t->_lastOf) {
        removeTupleFromRestorer(t);
        t->destroy();
      }
    }
  }
}

void QacZTRGACSchemaI::propagate() {
  if (_firstPropagation) return firstPropagation();
  while (QacZTRWLVariableI* x = _waitingList) {
    propagateVar(x);
    _waitingList = x->_nextWaiting;
    x->_nextWaiting = nullptr;
    x->clearRemoved();
  }
  if (_postStamp == _currentStamp) deleteCertainSavedTuples();
}

void QacZTRGACSchemaI::deleteCertainSavedTuples() {
  for (QacZTRECTupleI* t = restorer()->_savedTuples; t;) {
    QacZTRECTupleI* next = t->_nextSaved;
    QacZTRECValueI* owner = t->_lastOf;
    if (!(owner && owner->_last == t && owner->isInDomain())) {
      t->removeAllEltFromSC();
      removeTupleFromRestorer(t);
      // Values it still lists are gone for good at this level.
      if (owner && owner->_last == t) owner->_last = nullptr;
      t->destroy();
    }
    t = next;
  }
}

long QacZTRGACSchemaI::checkAllSupport(std::ostream& out) {
  for (long i = 0; i < _n; ++i) {
    QacZTRIntVarI* x = _vars[i];
    for (long a = x->getMin();;) {
      if (QacZTRECValueI* v = valueAt(i, a))
        for (QacZTRECEltOfTupleI* e = v->_scList; e; e = e->_scNext) {
          QacZTRECTupleI* t = e->_tuple;
          if (t->_invalid || t->isValid()) continue;
          out << "INVALID SUPPORT for " << "(" << i << "," << a << ")" << " :";
          t->print(out);
          out << "\n";
          for (long j = 0; j < _n; ++j) _vars[j]->display(out);
        }
      const long next = x->getNextHigher(a);
      if (next <= a) break;
      a = next;
    }
  }
  return 1;
}

long QacZTRGACSchemaI::checkNoSupportContainsThisValue(QacZTRECValueI* w, std::ostream& out) {
  const long position = w->_variable->_index;
  for (long i = 0; i < _n; ++i) {
    QacZTRIntVarI* x = _vars[i];
    for (long a = x->getMin();;) {
      if (QacZTRECValueI* v = valueAt(i, a))
        for (QacZTRECEltOfTupleI* e = v->_scList; e; e = e->_scNext) {
          QacZTRECTupleI* t = e->_tuple;
          if (t->_invalid || t->_elements[position]->_value != w) continue;
          out << "excludedVal: " << "(" << i << "," << a << ")" << "\n" << "Tuple: ";
          t->print(out);
          out << " rej:" << t->_invalid << " " << _currentStamp << "\n";
        }
      const long next = x->getNextHigher(a);
      if (next <= a) break;
      a = next;
    }
  }
  return 1;
}

// --- supports by a predicate ---

QacZTRGACSPredicateI::QacZTRGACSPredicateI(QacZTRManagerI* manager, QacZTRIntVarArray vars,
                                           QacZTRIntPredicateI* predicate)
    : QacZTRGACSchemaI(manager, vars), _predicate(predicate) {
  _work._ctor(manager, _n, 0L);
}

long QacZTRGACSPredicateI::isPredicateTrue(QacZTRIntArray tuple) { return _predicate->isTrue(tuple) ? 1 : 0; }

void QacZTRGACSPredicateI::resetAfter(long position, long i, long a) {
  for (long j = position + 1; j < _n; ++j) _work[j] = _vars[j]->getMin();
  _work[i] = a;
}

long QacZTRGACSPredicateI::nextTuple(QacZTRECValueI* v, long position) {
  const long i = v->_variable->_index;
  for (long k = position; k >= 0; --k) {
    if (k == i) continue;
    const long b = _vars[k]->getNextHigher(_work[k]);
    if (b <= _work[k]) continue;
    _work[k] = b;
    resetAfter(k, i, v->_value);
    _restart = k;
    return 1;
  }
  return 0;
}

long QacZTRGACSPredicateI::copyLastInTuple(long from, long to, QacZTRECTupleI* last, long& out) {
  for (long k = from; k < to; ++k) {
    const long value = last->_elements[k]->_value->_value;
    _work[k] = value;
    if (!_vars[k]->isInDomain(value)) {
      out = 0;
      return k;
    }
  }
  out = 1;
  return to - 1;
}

long QacZTRGACSPredicateI::seekCandidateTuple(QacZTRECValueI* v) {
  const long i = v->_variable->_index;
  const long a = v->_value;
  long p = _restart;
  while (p < _n) {
    QacZTRECValueI* owner = valueAt(p, _work[p]);
    QacZTRECTupleI* last = owner ? owner->_last : nullptr;
    if (!last) {
      ++p;
      continue;
    }
    long b = 0;
    while (b < _n && _work[b] == last->_elements[b]->_value->_value) ++b;
    if (b == _n || _work[b] > last->_elements[b]->_value->_value) {
      ++p;
      continue;
    }
    // The work tuple comes before the last support of (p, w(p)): nothing
    // between them holds.
    long k;
    long out;
    if (b < p) {
      if (!nextTuple(v, p)) return 0;
      p = _restart;
      continue;
    }
    if (i < b) {
      k = copyLastInTuple(b, _n, last, out);
    } else {
      k = copyLastInTuple(b, i, last, out);
      if (out) {
        const long li = last->_elements[i]->_value->_value;
        if (li == a) {
          k = copyLastInTuple(i + 1, _n, last, out);
        } else {
          _work[i] = a;
          if (li < a) {
            resetAfter(i, i, a);
            ++p;
            continue;
          }
          k = i;
        }
      }
    }
    if (!nextTuple(v, k)) return 0;
    p = _restart < p ? _restart : p + 1;
  }
  return 1;
}

QacZTRECTupleI* QacZTRGACSPredicateI::seekNextSupport(QacZTRECValueI* v) {
  const long i = v->_variable->_index;
  if (QacZTRECTupleI* last = v->_last) {
    long out;
    const long k = copyLastInTuple(0, _n, last, out);
    if (!nextTuple(v, k)) return nullptr;
  } else {
    for (long j = 0; j < _n; ++j) _work[j] = _vars[j]->getMin();
    _work[i] = v->_value;
  }
  _restart = 0;
  while (seekCandidateTuple(v)) {
    if (isPredicateTrue(_work)) return createTuple(_work.getImpl());
    if (!nextTuple(v, _n - 1)) break;
  }
  return nullptr;
}

bool QacZTRGACForbiddenI::isTrue(QacZTRIntArray tuple) { return !_set->isIn(tuple.getImpl(), tuple._getSize()); }

// --- supports among allowed tuples ---

QacZTRGACSAllowedI::QacZTRGACSAllowedI(QacZTRManagerI* manager, QacZTRIntVarArray vars,
                                       QacZTRECSetOfSharedTupleI* set)
    : QacZTRGACSchemaI(manager, vars), _set(set) {
  _fixedCursors = static_cast<QacZTRECSharedTupleI**>(manager->allocate(sizeof(QacZTRECSharedTupleI*) * size_t(_n)));
  for (long i = 0; i < _n; ++i) _fixedCursors[i] = nullptr;
}

long QacZTRGACSAllowedI::isSharedTupleValid(const QacZTRECSharedTupleI* t) const {
  for (long j = 0; j < _n; ++j)
    if (!_vars[j]->isInDomain(t->_values[j])) return 0;
  return 1;
}

QacZTRECTupleI* QacZTRGACSAllowedI::createNewTuple(QacZTRECSharedTupleI* t) {
  QacZTRECTupleI* u = createTuple(t->_values);
  u->_sharedTuple = t;
  return u;
}

QacZTRECTupleI* QacZTRGACSAllowedI::seekNextSupport(QacZTRECValueI* v) {
  const long i = v->_variable->_index;
  QacZTRECSharedTupleI* t;
  if (v->_last) {
    t = v->_last->_sharedTuple->_nextWithSameValue[i];
  } else {
    const long d = _set->_valueIndexes[i]->getIndex(v->_value);
    if (d < 0) return nullptr;
    t = _set->_valueIndexes[i]->_heads[d];
  }
  for (; t; t = t->_nextWithSameValue[i])
    if (isSharedTupleValid(t)) return createNewTuple(t);
  return nullptr;
}

void QacZTRGACSAllowedCallerCtI::propagate() {
  const long n = _vars._getSize();
  for (long j = 0; j < n; ++j) {
    const QacZTRECVarOfSharedTupleI* index = _set->_valueIndexes[j];
    long lo = QacIntMax, hi = -QacIntMax;
    for (long d = 0, count = index->getDistinctCount(); d < count; ++d) {
      const long value = index->_heads[d]->_values[j];
      if (value < lo) lo = value;
      if (value > hi) hi = value;
    }
    QacZTRIntVarI* x = _vars[j];
    x->setMin(lo);
    x->setMax(hi);
    for (long w = x->getMin();;) {
      if (index->getIndex(w) < 0) x->removeValue(w);
      const long next = x->getNextHigher(w);
      if (next <= w) break;
      w = next;
    }
  }
  _manager->add(new (_manager->getHeap()) QacZTRGACSAllowedI(_manager, _vars, _set), nullptr);
}

QacZTRConstraintI* QacZTRGACSAllowedCallerCtI::makeOpposite() {
  auto* forbidden = new (_manager->getHeap()) QacZTRGACForbiddenI(_set);
  return new (_manager->getHeap()) QacZTRGACSPredicateI(_manager, _vars, forbidden);
}
