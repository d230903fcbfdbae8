#include "engine/presolve/layer_solution.h"

#include <algorithm>
#include <cstring>
#include <iostream>

#include "engine/model/objective.h"
#include "engine/model/var_nodes.h"
#include "engine/presolve/md5.h"

namespace {

// The digest reads the same stream as the hash.
struct Md5Sink : QacByteStream<Md5Sink> {
  QacMd5 md5;
  void byte(unsigned char b) { md5.update(b); }
};

int64_t bitsOf(double v) {
  int64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

const char* const kTags[] = {"IntVar", "IntervalVar", "CumulAtom", "SequenceVar",
                             "StateFunction", "Objective", "IntExpr", "FloatExpr"};
const char* const kMaskWords[] = {"Value", "Pres",  "Start", "End",  "Length", "Size", "Before",
                                  "After", "Prev", "Next",  "Alt", "Height", "State"};

}  // namespace

template <class Sink>
void QacLaSolution::feed(Sink& s) const {
  for (long i = 0; i < _records.getSize(); ++i) {
    const QacStoredObject* r = _records[i];
    if (!r) continue;
    long kind = r->getKind();
    if (kind >= QacNbStorageClasses || kind == QacStoredObjective::_ClassId || kind == QacStoredIntExpr::_ClassId)
      continue;
    if (!r->isValued()) {
      s.marker(37);
      continue;
    }
    if (kind == QacStoredFloatExpr::_ClassId) {
      auto* x = static_cast<const QacStoredFloatExpr*>(r);
      s.value(bitsOf(x->min)), s.value(bitsOf(x->max)), s.value(x->fixed);
    } else {
      QacFeedStoredValues(s, r);
    }
  }
}

QacLaSolution::QacLaSolution(QacAllocator* allocator)
    : _allocator(allocator), _records(allocator), _locations(allocator) {}

QacLaSolution::~QacLaSolution() { clear(); }

void QacLaSolution::clear() {
  for (long i = 0; i < _records.getSize(); ++i)
    if (_records[i]) QacEndStoredObject(_allocator, _records[i]);
  _records.reset();
  _locations.reset();
  _hashValue = 0;
  _hashComputed = 0;
}

QacLaSolution* QacLaSolution::makeClone(QacAllocator* allocator) const {
  QacLaSolution* clone = new (allocator->allocBlock(sizeof(QacLaSolution))) QacLaSolution(allocator);
  try {
    clone->copy(this);
  } catch (...) {
    clone->clear();
    allocator->freeBlock(clone, sizeof(QacLaSolution));
    throw;
  }
  return clone;
}

void QacLaSolution::copy(const QacLaSolution* other) {
  if (other == this) return;
  clear();
  _hashValue = other->_hashValue;
  _hashComputed = other->_hashComputed;
  for (long i = 0; i < other->_records.getSize(); ++i) {
    const QacStoredObject* r = other->_records[i];
    _records.add(r ? QacCopyStoredObject(_allocator, r) : nullptr);
  }
  for (long i = 0; i < other->_locations.getSize(); ++i) _locations.add(other->_locations[i]);
}

uint64_t QacLaSolution::calcHash() const {
  if (_hashComputed) return _hashValue;
  QacFnvSink sink;
  feed(sink);
  return sink.h;
}

uint64_t QacLaSolution::hash() {
  if (!_hashComputed) {
    _hashValue = calcHash();
    _hashComputed = 1;
  }
  return _hashValue;
}

void QacLaSolution::calcMD5Hash(unsigned char* digest) const {
  Md5Sink sink;
  feed(sink);
  sink.md5.finish(digest);
}

bool QacLaSolution::isSameAs(const QacLaSolution* other) const {
  if (other == this) return true;
  if (_records.getSize() != other->_records.getSize()) return false;
  if (_hashComputed && other->_hashComputed && _hashValue != other->_hashValue) return false;
  for (long i = 0; i < _records.getSize(); ++i) {
    const QacStoredObject* a = _records[i];
    if (!a) continue;
    const QacStoredObject* b = other->_records[i];
    if (!b || a->getKind() != b->getKind()) return false;
    long kind = a->getKind();
    if (kind >= QacNbStorageClasses) continue;
    if (a->isValued() != b->isValued()) return false;
    if (kind == QacStoredObjective::_ClassId || kind == QacStoredIntExpr::_ClassId) continue;
    if (!QacSameStoredObjects(a, b)) return false;
  }
  return true;
}

double QacLaSolution::getObjMin(const QacLaObjective* objective, long i) const {
  return static_cast<const QacStoredObjective*>(_records[objective->getId()])->mins[i];
}

double QacLaSolution::getObjMax(const QacLaObjective* objective, long i) const {
  return static_cast<const QacStoredObjective*>(_records[objective->getId()])->maxs[i];
}

std::pair<int64_t, int64_t> QacLaSolution::getBounds(const QacLaIntVar* var) const {
  const QacStoredIntVar* r = static_cast<const QacStoredIntVar*>(_records[var->getId()]);
  return {r->min, r->max};
}

void QacLaSolution::display(std::ostream& out) const {
  for (long i = 0; i < _records.getSize(); ++i) {
    const QacStoredObject* r = _records[i];
    if (!r || !r->isValued() || r->getKind() >= QacNbStorageClasses || r->getKind() == QacStoredIntExpr::_ClassId)
      continue;
    out << kTags[r->getKind()] << " " << i << " ";
    QacDisplayStoredObject(r, out);
    out << " restore:";
    for (int b = 0; b < 13; ++b)
      if (r->flags & (uint64_t(1) << b)) out << " " << kMaskWords[b];
    out << "\n";
  }
}

void QacLaSolution::display() const { display(std::cout); }

void QacLaSolution::setRecord(long id, QacStoredObject* record) {
  while (_records.getSize() <= id) _records.add(nullptr);
  if (_records[id]) QacEndStoredObject(_allocator, _records[id]);
  _records[id] = record;
}

void QacLaSolution::setLocation(long id, const QacLaLocation& location) {
  while (_locations.getSize() <= id) _locations.add(QacLaLocation());
  _locations[id] = location;
}

QacLaLocation QacLaSolution::getLocation(long id) const {
  return id >= 0 && id < _locations.getSize() ? _locations[id] : QacLaLocation();
}

void QacLaSolution::remapIds(const QacZTRExtArray<long>* newIds) {
  if (_records.getSize() == 0) return;
  long m = 0;
  for (long i = 0; i < newIds->getSize(); ++i) m = std::max(m, (*newIds)[i]);
  QacZTRExtArray<QacStoredObject*> records(_allocator, m + 1);
  for (long i = 0; i <= m; ++i) records.add(nullptr);
  bool withLocations = _locations.getSize() > 0;
  QacZTRExtArray<QacLaLocation> locations(_allocator, withLocations ? m + 1 : 0);
  if (withLocations)
    for (long i = 0; i <= m; ++i) locations.add(QacLaLocation());
  long lastRecord = -1, lastLocation = -1;
  for (long i = 0; i < _records.getSize(); ++i) {
    long t = i < newIds->getSize() ? (*newIds)[i] : -1;
    QacStoredObject* r = _records[i];
    if (t < 0 || !r) continue;
    records[t] = r;
    lastRecord = std::max(lastRecord, t);
    if (i < _locations.getSize() && _locations[i].isValued()) {
      locations[t] = _locations[i];
      lastLocation = std::max(lastLocation, t);
    }
    if (r->getKind() == QacStoredSequenceVar::_ClassId) {
      QacZTRExtArray<long>& ids = static_cast<QacStoredSequenceVar*>(r)->ids;
      for (long k = 0; k < ids.getSize(); ++k) ids[k] = (*newIds)[ids[k]];
    }
  }
  // Records left out are gone with the solution's old arrays.
  for (long i = 0; i < _records.getSize(); ++i) {
    long t = i < newIds->getSize() ? (*newIds)[i] : -1;
    if (_records[i] && t < 0) QacEndStoredObject(_allocator, _records[i]);
  }
  _records.reset();
  _locations.reset();
  for (long i = 0; i <= lastRecord; ++i) {
    if (i == 0) _records.reallocToSize(lastRecord + 1);
    _records.add(records[i]);
  }
  for (long i = 0; i <= lastLocation; ++i) {
    if (i == 0) _locations.reallocToSize(lastLocation + 1);
    _locations.add(locations[i]);
  }
  records.reset();
  locations.reset();
}
