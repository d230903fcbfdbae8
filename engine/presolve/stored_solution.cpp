#include "engine/presolve/stored_solution.h"

#include <iostream>
#include <new>

namespace {

constexpr long kClasses = QacNbStorageClasses;
constexpr long kIntVar = 0, kInterval = 1, kDemand = 2, kSequence = 3, kState = 4, kObjective = 5, kFloat = 7;
// Compared, copied and hashed, in this order.
constexpr long kCompared[] = {kIntVar, kInterval, kDemand, kSequence, kState};

unsigned long recordSize(long kind) {
  switch (kind) {
    case 0: return sizeof(QacStoredIntVar);
    case 1: return sizeof(QacStoredIntervalVar);
    case 2: return sizeof(QacStoredVarCumulAtom);
    case 3: return sizeof(QacStoredSequenceVar);
    case 4: return sizeof(QacStoredStateFunction);
    case 5: return sizeof(QacStoredObjective);
    case 6: return sizeof(QacStoredIntExpr);
    case 7: return sizeof(QacStoredFloatExpr);
    default: return 0;
  }
}

void construct(void* at, long kind, QacAllocator* allocator) {
  switch (kind) {
    case 0: new (at) QacStoredIntVar(); break;
    case 1: new (at) QacStoredIntervalVar(); break;
    case 2: new (at) QacStoredVarCumulAtom(); break;
    case 3: new (at) QacStoredSequenceVar(allocator); break;
    case 4: new (at) QacStoredStateFunction(allocator); break;
    case 5: new (at) QacStoredObjective(allocator); break;
    case 6: new (at) QacStoredIntExpr(); break;
    case 7: new (at) QacStoredFloatExpr(); break;
    default: break;
  }
}

}  // namespace

QacSolution::QacSolution(QacAllocator* allocator) : _allocator(allocator) {
  _counts = static_cast<long*>(allocator->allocBlock(sizeof(long) * kClasses));
  _records = static_cast<char**>(allocator->allocBlock(sizeof(char*) * kClasses));
  for (long c = 0; c < kClasses; ++c) {
    _counts[c] = -1;
    _records[c] = nullptr;
  }
}

QacSolution::~QacSolution() {
  for (long c : {kIntVar, kFloat, kInterval, kDemand, kSequence, kState, kObjective, 6L}) dropClass(c);
  _allocator->freeBlock(_counts, sizeof(long) * kClasses);
  _allocator->freeBlock(_records, sizeof(char*) * kClasses);
}

QacStoredObject* QacSolution::getRecord(long classId, long index) const {
  if (_counts[classId] <= index || index < 0) return nullptr;
  return reinterpret_cast<QacStoredObject*>(_records[classId] + recordSize(classId) * static_cast<unsigned long>(index));
}

void QacSolution::dropClass(long c) {
  if (_counts[c] < 0) return;
  for (long i = 0; i < _counts[c]; ++i) {
    QacStoredObject* r = getRecord(c, i);
    switch (c) {
      case kSequence: static_cast<QacStoredSequenceVar*>(r)->end(); break;
      case kState: static_cast<QacStoredStateFunction*>(r)->end(); break;
      case kObjective: static_cast<QacStoredObjective*>(r)->end(); break;
      default: break;
    }
  }
  if (_counts[c] > 0) _allocator->freeBlock(_records[c], recordSize(c) * static_cast<unsigned long>(_counts[c]));
  _records[c] = nullptr;
  _counts[c] = -1;
}

void QacSolution::makeClass(long c, long n) {
  _records[c] = n > 0 ? static_cast<char*>(_allocator->allocBlock(recordSize(c) * static_cast<unsigned long>(n))) : nullptr;
  _counts[c] = n;
  for (long i = 0; i < n; ++i) construct(_records[c] + recordSize(c) * static_cast<unsigned long>(i), c, _allocator);
}

QacStoredObject* QacSolution::getOrAdd(long classId, long index, const QacSolutionStorables* storables) {
  if (_counts[classId] < 0) makeClass(classId, storables->getCount(classId));
  return getRecord(classId, index);
}

QacStoredObjective* QacSolution::getOrAddObjective(long nbCriteria) {
  if (_counts[kObjective] < 0) makeClass(kObjective, 1);
  QacStoredObjective* o = static_cast<QacStoredObjective*>(getRecord(kObjective, 0));
  o->clear(nbCriteria);
  return o;
}

bool QacSolution::contains(long classId, long index) const {
  QacStoredObject* r = getRecord(classId, index);
  return r && r->isValued();
}

bool QacSolution::hasObjective() const { return _counts[kObjective] == 1 && getRecord(kObjective, 0)->isValued(); }

void QacSolution::copy(const QacSolution* other) {
  if (other == this) return;
  for (long c : kCompared) {
    long n = other->_counts[c];
    if (n < 0) continue;
    if (_counts[c] != n) {
      dropClass(c);
      makeClass(c, n);
    }
    for (long i = 0; i < n; ++i) {
      QacStoredObject* to = getRecord(c, i);
      const QacStoredObject* from = other->getRecord(c, i);
      switch (c) {
        case kIntVar: static_cast<QacStoredIntVar*>(to)->copy(static_cast<const QacStoredIntVar*>(from)); break;
        case kInterval:
          static_cast<QacStoredIntervalVar*>(to)->copy(static_cast<const QacStoredIntervalVar*>(from));
          break;
        case kDemand:
          static_cast<QacStoredVarCumulAtom*>(to)->copy(static_cast<const QacStoredVarCumulAtom*>(from));
          break;
        case kSequence:
          static_cast<QacStoredSequenceVar*>(to)->copy(static_cast<const QacStoredSequenceVar*>(from));
          break;
        case kState:
          static_cast<QacStoredStateFunction*>(to)->copy(static_cast<const QacStoredStateFunction*>(from));
          break;
        default: break;
      }
    }
  }
  if (other->_counts[kObjective] >= 0) {
    if (_counts[kObjective] != 1) {
      dropClass(kObjective);
      makeClass(kObjective, 1);
    }
    static_cast<QacStoredObjective*>(getRecord(kObjective, 0))
        ->copy(static_cast<const QacStoredObjective*>(other->getRecord(kObjective, 0)));
  }
}

QacSolution* QacSolution::makeClone(QacAllocator* allocator) const {
  QacSolution* clone = new (allocator->allocBlock(sizeof(QacSolution))) QacSolution(allocator);
  clone->copy(this);
  return clone;
}

bool QacSolution::isSameAs(const QacSolution* other) const {
  if (_hashCached && other->_hashCached && _hashValue != other->_hashValue) return false;
  for (long c : kCompared) {
    long a = _counts[c], b = other->_counts[c];
    if (a != b) return false;
    for (long i = 0; i < a; ++i)
      if (!QacSameStoredObjects(getRecord(c, i), other->getRecord(c, i))) return false;
  }
  return true;
}

uint64_t QacSolution::calcHash() const {
  if (_hashCached) return _hashValue;
  QacFnvSink f;
  for (long c : kCompared) {
    long n = _counts[c];
    if (n == 0) f.value(c + 17);
    for (long i = 0; i < n; ++i) {
      const QacStoredObject* r = getRecord(c, i);
      if (r->isValued())
        QacFeedStoredValues(f, r);
      else
        f.marker(37);
    }
  }
  return f.h;
}

uint64_t QacSolution::hash() {
  if (!_hashCached) {
    _hashValue = calcHash();
    _hashCached = 1;
  }
  return _hashValue;
}

bool QacSolution::isBetterThan(const QacSolution* other) const {
  if (!hasObjective() || !other->hasObjective()) return false;
  return static_cast<const QacStoredObjective*>(getRecord(kObjective, 0))
      ->isBetterThan(static_cast<const QacStoredObjective*>(other->getRecord(kObjective, 0)));
}

void QacSolution::display(std::ostream& out) const {
  for (long c = 0; c < kClasses; ++c) {
    for (long i = 0; i < _counts[c]; ++i) {
      const QacStoredObject* r = getRecord(c, i);
      if (!r->isValued()) continue;
      out << c << " " << i << " ";
      QacDisplayStoredObject(r, out);
      out << "\n";
    }
  }
}

void QacSolution::display() const { display(std::cout); }
