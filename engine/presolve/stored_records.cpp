#include "engine/presolve/stored_records.h"

#include <new>
#include <ostream>

#include "engine/presolve/layer_solution.h"

long QacLaSolution::_NbStorageClasses = 0;

long QacLaSolution::GetNewStorageClassId() {
  QacParallel::Lock();
  long id = _NbStorageClasses++;
  QacParallel::Unlock();
  return id;
}

// In this order: the ids are the kinds written in the records.
const long QacStoredIntVar::_ClassId = QacLaSolution::GetNewStorageClassId();
const long QacStoredIntervalVar::_ClassId = QacLaSolution::GetNewStorageClassId();
const long QacStoredVarCumulAtom::_ClassId = QacLaSolution::GetNewStorageClassId();
const long QacStoredSequenceVar::_ClassId = QacLaSolution::GetNewStorageClassId();
const long QacStoredStateFunction::_ClassId = QacLaSolution::GetNewStorageClassId();
const long QacStoredObjective::_ClassId = QacLaSolution::GetNewStorageClassId();
const long QacStoredIntExpr::_ClassId = QacLaSolution::GetNewStorageClassId();
const long QacStoredFloatExpr::_ClassId = QacLaSolution::GetNewStorageClassId();

namespace {

// Valued bits equal, and both unvalued or Same on the values.
template <class Same>
bool sameWhenValued(const QacStoredObject* a, const QacStoredObject* b, Same same) {
  if (a->isValued() != b->isValued()) return false;
  return !a->isValued() || same();
}

template <class T>
void copyList(QacZTRExtArray<T>& to, const QacZTRExtArray<T>& from) {
  to.reset();
  if (from.getSize() == 0) return;
  to.reallocToSize(from.getSize());
  for (long i = 0; i < from.getSize(); ++i) to.add(from[i]);
}

template <class R, class... A>
R* make(QacAllocator* allocator, A... args) {
  return new (allocator->allocBlock(sizeof(R))) R(args...);
}

}  // namespace

void QacStoredIntVar::copy(const QacStoredIntVar* o) { *this = *o; }
bool QacStoredIntVar::isSameAs(const QacStoredIntVar* o) const {
  return sameWhenValued(this, o, [&] { return min == o->min && max == o->max; });
}
void QacStoredIntVar::display(std::ostream& out) const {
  if (min == max)
    out << "value: " << min;
  else
    out << "min: " << min << " max: " << max;
}

void QacStoredIntervalVar::copy(const QacStoredIntervalVar* o) { *this = *o; }
bool QacStoredIntervalVar::isSameAs(const QacStoredIntervalVar* o) const {
  return sameWhenValued(this, o, [&] {
    if (isAbsent()) return o->isAbsent();
    return isPresent() == o->isPresent() && !o->isAbsent() && sMin == o->sMin && sMax == o->sMax &&
           eMin == o->eMin && eMax == o->eMax && lMin == o->lMin && lMax == o->lMax && szMin == o->szMin &&
           szMax == o->szMax;
  });
}
void QacStoredIntervalVar::display(std::ostream& out) const {
  out << "status: " << flags << " sMin: " << sMin << " sMax: " << sMax << " eMin: " << eMin << " eMax: " << eMax
      << " lMin: " << lMin << " lMax: " << lMax << " szMin: " << szMin << " szMax: " << szMax;
}

void QacStoredVarCumulAtom::copy(const QacStoredVarCumulAtom* o) { *this = *o; }
bool QacStoredVarCumulAtom::isSameAs(const QacStoredVarCumulAtom* o) const {
  return sameWhenValued(this, o, [&] { return hMin == o->hMin && hMax == o->hMax; });
}
void QacStoredVarCumulAtom::display(std::ostream& out) const { out << "hMin: " << hMin << " hMax: " << hMax; }

void QacStoredSequenceVar::copy(const QacStoredSequenceVar* o) {
  flags = o->flags;
  copyList(ids, o->ids);
}
bool QacStoredSequenceVar::isSameAs(const QacStoredSequenceVar* o) const {
  // The completeness bit counts even without a value.
  if (has(StatusA) != o->has(StatusA)) return false;
  return sameWhenValued(this, o, [&] {
    if (ids.getSize() != o->ids.getSize()) return false;
    for (long i = 0; i < ids.getSize(); ++i)
      if (ids[i] != o->ids[i]) return false;
    return true;
  });
}
void QacStoredSequenceVar::display(std::ostream& out) const {
  if (!has(StatusA)) return;
  for (long i = 0; i < ids.getSize(); ++i) out << (i ? " " : "") << ids[i];
}

void QacStoredStateFunction::Segment::display(std::ostream& out) const {
  out << "start: " << start << " end: " << end << " state: " << state;
}
void QacStoredStateFunction::copy(const QacStoredStateFunction* o) {
  flags = o->flags;
  copyList(segments, o->segments);
}
bool QacStoredStateFunction::isSameAs(const QacStoredStateFunction* o) const {
  return sameWhenValued(this, o, [&] {
    if (has(StatusA) != o->has(StatusA) || segments.getSize() != o->segments.getSize()) return false;
    for (long i = 0; i < segments.getSize(); ++i) {
      const Segment &a = segments[i], &b = o->segments[i];
      if (a.start != b.start || a.end != b.end || a.state != b.state) return false;
    }
    return true;
  });
}
void QacStoredStateFunction::display(std::ostream& out) const {
  if (!has(StatusA)) return;
  for (long i = 0; i < segments.getSize(); ++i) {
    out << (i ? " (" : "(");
    segments[i].display(out);
    out << ")";
  }
}

void QacStoredObjective::clear(long n) {
  if (n == count) return;
  end();
  count = n;
  if (n > 0) {
    mins = static_cast<double*>(allocator->allocBlock(sizeof(double) * static_cast<unsigned long>(n)));
    maxs = static_cast<double*>(allocator->allocBlock(sizeof(double) * static_cast<unsigned long>(n)));
  }
}
void QacStoredObjective::copy(const QacStoredObjective* o) {
  flags = o->flags;
  clear(o->count);
  for (long i = 0; i < count; ++i) {
    mins[i] = o->mins[i];
    maxs[i] = o->maxs[i];
  }
}
bool QacStoredObjective::isBetterThan(const QacStoredObjective* o) const {
  if (count != o->count) return false;
  if (count == 1) return maxs[0] < o->mins[0];
  if (!has(StatusA) || !o->has(StatusA)) return false;
  for (long i = 0; i < count; ++i) {
    if (maxs[i] < o->mins[i]) return true;
    if (maxs[i] > o->mins[i]) return false;
  }
  return false;
}
void QacStoredObjective::end() {
  if (count > 0) {
    allocator->freeBlock(mins, sizeof(double) * static_cast<unsigned long>(count));
    allocator->freeBlock(maxs, sizeof(double) * static_cast<unsigned long>(count));
  }
  count = 0;
  mins = maxs = nullptr;
}
void QacStoredObjective::display(std::ostream& out) const {
  for (long i = 0; i < count; ++i) {
    if (i) out << " ";
    if (mins[i] == maxs[i])
      out << mins[i];
    else
      out << "(" << mins[i] << ", " << maxs[i] << ")";
  }
}

void QacStoredIntExpr::copy(const QacStoredIntExpr* o) { *this = *o; }

void QacStoredFloatExpr::copy(const QacStoredFloatExpr* o) { *this = *o; }
bool QacStoredFloatExpr::isSameAs(const QacStoredFloatExpr* o) const {
  return sameWhenValued(this, o, [&] { return fixed == o->fixed && min == o->min && max == o->max; });
}
void QacStoredFloatExpr::display(std::ostream& out) const {
  if (fixed)
    out << "value: " << min;
  else
    out << "min: " << min << " max: " << max;
}

QacStoredObject* QacNewStoredObject(QacAllocator* allocator, long kind) {
  switch (kind) {
    case 0: return make<QacStoredIntVar>(allocator);
    case 1: return make<QacStoredIntervalVar>(allocator);
    case 2: return make<QacStoredVarCumulAtom>(allocator);
    case 3: return make<QacStoredSequenceVar>(allocator, allocator);
    case 4: return make<QacStoredStateFunction>(allocator, allocator);
    case 5: return make<QacStoredObjective>(allocator, allocator);
    case 6: return make<QacStoredIntExpr>(allocator);
    case 7: return make<QacStoredFloatExpr>(allocator);
    default: return nullptr;
  }
}

namespace {

// Calls F with the record seen as its own class; the kind is the type test.
template <class F>
void byKind(QacStoredObject* r, F f) {
  switch (r->getKind()) {
    case 0: f(static_cast<QacStoredIntVar*>(r)); break;
    case 1: f(static_cast<QacStoredIntervalVar*>(r)); break;
    case 2: f(static_cast<QacStoredVarCumulAtom*>(r)); break;
    case 3: f(static_cast<QacStoredSequenceVar*>(r)); break;
    case 4: f(static_cast<QacStoredStateFunction*>(r)); break;
    case 5: f(static_cast<QacStoredObjective*>(r)); break;
    case 6: f(static_cast<QacStoredIntExpr*>(r)); break;
    case 7: f(static_cast<QacStoredFloatExpr*>(r)); break;
    default: break;
  }
}

}  // namespace

QacStoredObject* QacCopyStoredObject(QacAllocator* allocator, const QacStoredObject* other) {
  long kind = other->getKind();
  if (kind == QacStoredIntExpr::_ClassId || kind >= QacNbStorageClasses) return nullptr;
  QacStoredObject* r = QacNewStoredObject(allocator, kind);
  byKind(r, [other](auto* to) { to->copy(static_cast<decltype(to)>(const_cast<QacStoredObject*>(other))); });
  return r;
}

void QacEndStoredObject(QacAllocator* allocator, QacStoredObject* record) {
  unsigned long size = 0;
  byKind(record, [&size](auto* r) {
    r->end();
    size = sizeof(*r);
  });
  if (size) allocator->freeBlock(record, size);
}

bool QacSameStoredObjects(const QacStoredObject* a, const QacStoredObject* b) {
  if (a->getKind() != b->getKind()) return false;
  bool same = true;
  byKind(const_cast<QacStoredObject*>(a), [&same, b](auto* x) {
    using R = std::remove_pointer_t<decltype(x)>;
    if constexpr (requires(const R* r) { r->isSameAs(r); })
      same = x->isSameAs(static_cast<const R*>(b));
  });
  return same;
}

void QacDisplayStoredObject(const QacStoredObject* record, std::ostream& out) {
  byKind(const_cast<QacStoredObject*>(record), [&out](auto* r) {
    using R = std::remove_pointer_t<decltype(r)>;
    if constexpr (requires(const R* x) { x->display(out); }) r->display(out);
  });
}

QacSolutionStorables::QacSolutionStorables(QacAllocator* allocator) {
  for (long c = 0; c < QacNbStorageClasses; ++c) {
    // Default-made rows own nothing: remake them on the allocator.
    new (&_objects[c]) QacZTRExtArray<void*>(allocator);
    new (&_companions[c]) QacZTRExtArray<void*>(allocator);
  }
}

long QacSolutionStorables::add(long classId, void* object, void* companion) {
  long position = _objects[classId].getSize();
  _objects[classId].add(object);
  _companions[classId].add(companion);
  return position;
}

void QacSolutionStorables::reset() {
  for (long c = 0; c < QacNbStorageClasses; ++c) {
    _objects[c].reset();
    _companions[c].reset();
  }
}

bool QacSolutionStorables::isEmpty() const {
  for (long c = 0; c < QacNbStorageClasses; ++c)
    if (_objects[c].getSize() > 0) return false;
  return true;
}

void QacSolutionStorables::saveMemory() {
  for (QacZTRExtArray<void*>* rows : {_objects, _companions}) {
    for (long c = 0; c < QacNbStorageClasses; ++c) {
      if (rows[c].getSize() == 0)
        rows[c].reset();
      else if (rows[c].getCapacity() != rows[c].getSize())
        rows[c].reallocToSize(rows[c].getSize());
    }
  }
}

int QacsCompareTwoInts(const QacsTwoInts* x, const QacsTwoInts* y) { return x->a > y->a ? 1 : x->a < y->a ? -1 : 0; }
int QacsCompareFourInts(const QacsFourInts* x, const QacsFourInts* y) {
  return x->a > y->a ? 1 : x->a < y->a ? -1 : 0;
}
