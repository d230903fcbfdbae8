#include "modelling/objects/solution.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <ostream>

#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/env/solution.h"
#include "modelling/expr/num_var.h"
#include "modelling/objects/objective.h"

namespace {

constexpr long kMaxInt = QorSavedNumVarI::MaxInt;

long getIntUp(double x) {
  if (x < -static_cast<double>(kMaxInt)) return -kMaxInt;
  if (x > static_cast<double>(kMaxInt)) return kMaxInt;
  return static_cast<long>(std::ceil(x));
}

long getIntDown(double x) {
  if (x < -static_cast<double>(kMaxInt)) return -kMaxInt;
  if (x > static_cast<double>(kMaxInt)) return kMaxInt;
  return static_cast<long>(std::floor(x));
}

bool boundsImplyValue(double lo, double hi, double tol) {
  if (lo == hi) return true;
  if (hi > DBL_MAX) return lo >= DBL_MAX;
  if (lo < -DBL_MAX) return hi <= -DBL_MAX;
  const double m = std::min(std::fabs(lo), std::fabs(hi));
  const double w = std::fabs(hi - lo);
  return m < 1 ? w <= tol : w <= m * tol;
}

// A value written as an integer when it is one.
void writeNumber(std::ostream& os, double x) {
  if (std::fabs(x) < 9.2e18 && std::trunc(x) == x)
    os << static_cast<long>(x);
  else
    os << x;
}

QorSolutionManagerI* managerOf(QorAlgorithmI* alg) { return alg ? alg->getSolutionManager() : nullptr; }

}  // namespace

// ---- saved integer domains ----

QorHashSavedIntDomainI::~QorHashSavedIntDomainI() {
  if (_values) _alloc->free(_values, sizeof(long) * static_cast<size_t>(_capacity));
}

long QorHashSavedIntDomainI::position(long v) const { return std::lower_bound(_values, _values + _size, v) - _values; }

bool QorHashSavedIntDomainI::contains(long v) const {
  const long i = position(v);
  return i < _size && _values[i] == v;
}

bool QorHashSavedIntDomainI::add(long v) {
  const long i = position(v);
  if (i < _size && _values[i] == v) return false;
  if (_size == _capacity) {
    const long capacity = _capacity ? 2 * _capacity : 8;
    auto* values = static_cast<long*>(_alloc->alloc(sizeof(long) * static_cast<size_t>(capacity)));
    if (_size) std::memcpy(values, _values, sizeof(long) * static_cast<size_t>(_size));
    if (_values) _alloc->free(_values, sizeof(long) * static_cast<size_t>(_capacity));
    _values = values;
    _capacity = capacity;
  }
  std::memmove(_values + i + 1, _values + i, sizeof(long) * static_cast<size_t>(_size - i));
  _values[i] = v;
  ++_size;
  return true;
}

bool QorHashSavedIntDomainI::remove(long v) {
  const long i = position(v);
  if (i == _size || _values[i] != v) return false;
  std::memmove(_values + i, _values + i + 1, sizeof(long) * static_cast<size_t>(_size - i - 1));
  --_size;
  return true;
}

bool QorHashSavedIntDomainI::isEquivalent(const QorHashSavedIntDomainI* other) const {
  return _size == other->_size && std::equal(_values, _values + _size, other->_values);
}

QorHashSavedIntDomainI* QorHashSavedIntDomainI::makeClone(QorGenAlloc* alloc) const {
  auto* d = new (alloc) QorHashSavedIntDomainI(alloc);
  for (long i = 0; i < _size; ++i) d->add(_values[i]);
  return d;
}

// ---- elements ----

void QorSolutionElementI::display(std::ostream& os) const {
  const char* name = _extractable ? _extractable->getName() : nullptr;
  os << (name ? name : "QorSolutionElement");
}

void QorSolutionElementI::store(QorAlgorithmI* alg, const QorSolutionManagerI*) {
  QorSolutionManagerI* m = managerOf(alg);
  if (!m) return;
  if (QorSolutionOperationsI* ops = m->getOperations(_extractable->getTypeIndex())) ops->store(alg, this);
}

void QorSolutionElementI::restore(QorAlgorithmI* alg, const QorSolutionManagerI*) const {
  if (!isRestorable()) return;
  QorSolutionManagerI* m = managerOf(alg);
  if (!m) return;
  if (QorSolutionOperationsI* ops = m->getOperations(_extractable->getTypeIndex())) ops->restore(alg, this);
}

bool QorSolutionElementI::isFeasible(QorAlgorithmI* alg, const QorSolutionManagerI*) const {
  if (!isRestorable()) return true;
  QorSolutionManagerI* m = managerOf(alg);
  if (!m) return true;
  QorSolutionOperationsI* ops = m->getOperations(_extractable->getTypeIndex());
  return ops ? ops->isFeasible(alg, this) : true;
}

QorSolutionElementI* QorSolutionElementI::copyAll(QorSolutionElementI* target) const {
  target->_flags = _flags;
  target->copy(this);
  return target;
}

// ---- saved numeric variables ----

QorSavedNumVarI::QorSavedNumVarI(QorGenAlloc* alloc, QorNumVarI* var)
    : QorSolutionElementI(alloc, var), _intTyped(var->getType() != QORFLOAT) {
  if (_intTyped) {
    _min.l = -kMaxInt;
    _max.l = kMaxInt;
  } else {
    _min.d = -HUGE_VAL;
    _max.d = HUGE_VAL;
  }
}

QorSavedNumVarI::QorSavedNumVarI(QorGenAlloc* alloc, QorNumVarI* var, bool)
    : QorSolutionElementI(alloc, var), _intTyped(true) {
  _min.l = -kMaxInt;
  _max.l = kMaxInt;
}

QorSavedNumVarI::~QorSavedNumVarI() { deleteDomain(); }

QorNumVarI* QorSavedNumVarI::getVar() const { return static_cast<QorNumVarI*>(_extractable); }

void QorSavedNumVarI::deleteDomain() {
  if (_intDomain) delete _intDomain;
  _intDomain = nullptr;
}

QorHashSavedIntDomainI* QorSavedNumVarI::getIntDomain() {
  if (!_intDomain) _intDomain = new (_alloc) QorHashSavedIntDomainI(_alloc);
  return _intDomain;
}

bool QorSavedNumVarI::isIntBound() const {
  if (_intDomain) return _intDomain->getSize() == 1;
  return _intTyped ? _min.l == _max.l : static_cast<long>(_min.d) == static_cast<long>(_max.d);
}

long QorSavedNumVarI::getIntValue() const {
  if (_intDomain) {
    if (_intDomain->getSize() == 1) return _intDomain->getMin();
  } else if (isIntBound()) {
    return _intTyped ? _min.l : static_cast<long>(_min.d);
  }
  throw QorSolution::Exception("QorSolution::getValue - saved domain not bound");
}

double QorSavedNumVarI::getValue(double tol) const {
  if (_intTyped || _intDomain) return static_cast<double>(getIntValue());
  if (_min.d == _max.d) return _min.d;
  if (!boundsImplyValue(_min.d, _max.d, tol))
    throw QorSolution::Exception("QorSavedNumVarI::getValue - saved domain not bound");
  return std::clamp((_min.d + _max.d) * 0.5, -DBL_MAX, DBL_MAX);
}

bool QorSavedNumVarI::isBound(double tol) const {
  if (_intTyped || _intDomain) return isIntBound();
  return boundsImplyValue(_min.d, _max.d, tol);
}

bool QorSavedNumVarI::isInIntDomain(long v) const {
  if (_intDomain) return _intDomain->contains(v);
  return getMin() <= static_cast<double>(v) && static_cast<double>(v) <= getMax();
}

bool QorSavedNumVarI::isInDomain(double x) const {
  if (_intTyped || _intDomain) return isInIntDomain(static_cast<long>(x));
  return _min.d <= x && x <= _max.d;
}

long QorSavedNumVarI::getNumberOfDomainElements() const {
  if (_intDomain) return _intDomain->getSize();
  if (!_intTyped) return 0;
  const long d = _max.l - _min.l;
  return d > kMaxInt - 1 ? kMaxInt : d + 1;
}

void QorSavedNumVarI::setValue(long v) {
  deleteDomain();
  if (_intTyped)
    _min.l = _max.l = v;
  else
    _min.d = _max.d = static_cast<double>(v);
}

void QorSavedNumVarI::setValue(double x) {
  deleteDomain();
  if (_intTyped)
    setValue(static_cast<long>(x));
  else
    _min.d = _max.d = x;
}

void QorSavedNumVarI::forceDomain(double lo, double hi) {
  deleteDomain();
  if (_intTyped) {
    _min.l = getIntUp(lo);
    _max.l = getIntDown(hi);
  } else {
    _min.d = lo;
    _max.d = hi;
  }
}

void QorSavedNumVarI::settleDomain() {
  if (!_intDomain) return;
  const long n = _intDomain->getSize();
  if (n == 0) {
    _min.l = kMaxInt;
    _max.l = -kMaxInt;
    deleteDomain();
    return;
  }
  _min.l = std::max(_intDomain->getMin(), -kMaxInt);
  _max.l = std::min(_intDomain->getMax(), kMaxInt);
  // An interval without holes stands for its values.
  if (n < 2 || n + _min.l == _max.l + 1) deleteDomain();
}

void QorSavedNumVarI::setDomain(const long* values, long n) {
  if (!_intTyped) throw QorSolution::Exception("QorSolution::setDomain(QorIntSet) not supported for floating point variables");
  QorHashSavedIntDomainI* d = getIntDomain();
  d->clear();
  for (long i = 0; i < n; ++i) d->add(values[i]);
  settleDomain();
}

void QorSavedNumVarI::setMax(double x) {
  if (!_intTyped) {
    _max.d = x;
    return;
  }
  const long n = getIntDown(x);
  if (!_intDomain) {
    _max.l = n;
    return;
  }
  if (n > _max.l) {
    for (long v = _max.l + 1; v <= n; ++v) _intDomain->add(v);
  } else {
    while (_intDomain->getSize() > 0 && _intDomain->getMax() > n) _intDomain->remove(_intDomain->getMax());
  }
  if (_intDomain->getSize() == 0) {
    _max.l = n;
    deleteDomain();
    return;
  }
  settleDomain();
}

void QorSavedNumVarI::setMin(double x) {
  if (!_intTyped) {
    _min.d = x;
    return;
  }
  const long n = getIntUp(x);
  if (!_intDomain) {
    _min.l = n;
    return;
  }
  if (n < _min.l) {
    for (long v = _min.l - 1; v >= n; --v) _intDomain->add(v);
  } else {
    while (_intDomain->getSize() > 0 && _intDomain->getMin() < n) _intDomain->remove(_intDomain->getMin());
  }
  if (_intDomain->getSize() == 0) {
    _min.l = n;
    deleteDomain();
    return;
  }
  settleDomain();
}

void QorSavedNumVarI::copy(const QorSolutionElementI* other) {
  const auto* o = static_cast<const QorSavedNumVarI*>(other);
  deleteDomain();
  if (_intTyped == o->_intTyped) {
    _min = o->_min;
    _max = o->_max;
  } else if (_intTyped) {
    _min.l = getIntUp(o->getMin());
    _max.l = getIntDown(o->getMax());
  } else {
    _min.d = o->getMin();
    _max.d = o->getMax();
  }
  if (o->_intDomain) _intDomain = o->_intDomain->makeClone(_alloc);
}

bool QorSavedNumVarI::isEquivalent(const QorSolutionElementI* other) const {
  const auto* o = static_cast<const QorSavedNumVarI*>(other);
  if (getMin() != o->getMin() || getMax() != o->getMax()) return false;
  if (_intDomain) return o->_intDomain && _intDomain->isEquivalent(o->_intDomain);
  return o->_intDomain == nullptr;
}

QorSolutionElementI* QorSavedNumVarI::makeClone(QorGenAlloc* alloc) const {
  auto* e = new (alloc) QorSavedNumVarI(alloc, getVar(), _intTyped);
  e->_intTyped = _intTyped;
  return copyAll(e);
}

void QorSavedNumVarI::display(std::ostream& os) const {
  const char* name = _extractable ? _extractable->getName() : nullptr;
  os << (name ? name : (_intTyped ? "QorSavedIntVar" : "QorSavedNumVar"));
  if (_intDomain) {
    os << "[";
    for (long i = 0; i < _intDomain->getSize(); ++i) os << (i ? " " : "") << _intDomain->getValue(i);
    os << "]";
    return;
  }
  if (!_intTyped) {
    if (_min.d == _max.d) {
      os << "[" << _min.d << "]";
      return;
    }
    os << (_min.d < -DBL_MAX ? "(" : "[") << _min.d << ".." << _max.d << (_max.d > DBL_MAX ? ")" : "]");
    return;
  }
  os << "[" << _min.l;
  if (_max.l != _min.l) os << ".." << _max.l;
  os << "]";
}

// ---- saved objectives ----

QorSavedObjectiveI::QorSavedObjectiveI(QorGenAlloc* alloc, QorObjectiveI* objective)
    : QorSolutionElementI(alloc, objective), _count(std::max(1L, objective->getNumCriteria())) {
  _values = static_cast<double*>(alloc->alloc(sizeof(double) * static_cast<size_t>(_count)));
  for (long i = 0; i < _count; ++i) _values[i] = 0;
}

QorSavedObjectiveI::~QorSavedObjectiveI() { _alloc->free(_values, sizeof(double) * static_cast<size_t>(_count)); }

QorObjectiveI* QorSavedObjectiveI::getObjective() const { return static_cast<QorObjectiveI*>(_extractable); }

double QorSavedObjectiveI::getValue() const {
  if (_count > 1) throw QorNotAllowedWithMultiCriterionException("QorSavedObjective::getValue");
  return _values[0];
}

void QorSavedObjectiveI::setValue(double x) {
  if (_count > 1) throw QorNotAllowedWithMultiCriterionException("QorSavedObjective::setValue");
  _values[0] = x;
}

bool QorSavedObjectiveI::isBetterThan(const QorSavedObjectiveI* other) const {
  const double f = getObjective()->getSense() == QorObjectiveI::Minimize ? 1.0 : -1.0;
  if (_count == 1) return f * _values[0] < f * other->_values[0];
  // Criteria in order of priority.
  for (long i = 0; i < _count; ++i) {
    if (f * _values[i] < f * other->_values[i]) return true;
    if (f * _values[i] > f * other->_values[i]) return false;
  }
  return false;
}

void QorSavedObjectiveI::copy(const QorSolutionElementI* other) {
  const auto* o = static_cast<const QorSavedObjectiveI*>(other);
  for (long i = 0; i < std::min(_count, o->_count); ++i) _values[i] = o->_values[i];
}

bool QorSavedObjectiveI::isEquivalent(const QorSolutionElementI* other) const {
  if (!other) return true;
  const auto* o = static_cast<const QorSavedObjectiveI*>(other);
  for (long i = 0; i < std::min(_count, o->_count); ++i)
    if (_values[i] != o->_values[i]) return false;
  return true;
}

QorSolutionElementI* QorSavedObjectiveI::makeClone(QorGenAlloc* alloc) const {
  return copyAll(new (alloc) QorSavedObjectiveI(alloc, getObjective()));
}

void QorSavedObjectiveI::display(std::ostream& os) const {
  const char* name = _extractable ? _extractable->getName() : nullptr;
  os << (name ? name : "QorSavedObjective") << (getObjective()->getSense() == QorObjectiveI::Minimize ? "{Min}" : "{Max}")
     << " [";
  for (long i = 0; i < _count; ++i) os << (i ? ", " : "") << _values[i];
  os << "]";
}

// ---- lookup table ----

QorSolutionHashTableI::QorSolutionHashTableI(QorGenAlloc* alloc, long buckets)
    : QorMemoryManagerObjectI(alloc), _size(buckets) {
  _buckets = static_cast<QorSolutionElementListI**>(alloc->alloc(sizeof(void*) * static_cast<size_t>(_size)));
  std::memset(_buckets, 0, sizeof(void*) * static_cast<size_t>(_size));
}

QorSolutionHashTableI::~QorSolutionHashTableI() { _alloc->free(_buckets, sizeof(void*) * static_cast<size_t>(_size)); }

bool QorSolutionHashTableI::add(QorSolutionElementListI* node) {
  const QorExtractableI* e = node->_element->getExtractable();
  const long b = bucket(e);
  for (QorSolutionElementListI* n = _buckets[b]; n; n = n->_bucketNext)
    if (n->_element->getExtractable() == e) return false;
  node->_bucketNext = _buckets[b];
  _buckets[b] = node;
  return true;
}

QorSolutionElementListI* QorSolutionHashTableI::find(const QorExtractableI* e) const {
  for (QorSolutionElementListI* n = _buckets[bucket(e)]; n; n = n->_bucketNext)
    if (n->_element->getExtractable() == e) return n;
  return nullptr;
}

void QorSolutionHashTableI::remove(QorSolutionElementListI* node) {
  QorSolutionElementListI** link = &_buckets[bucket(node->_element->getExtractable())];
  while (*link && *link != node) link = &(*link)->_bucketNext;
  if (*link) *link = node->_bucketNext;
  node->_bucketNext = nullptr;
}

// ---- solutions ----

QorSolutionI::QorSolutionI(QorGenAlloc* alloc, const char* name)
    : QorRttiMemoryManagerObjectI(alloc), _name(name ? alloc->intern(name) : nullptr) {
  InitTypeIndex();
}

QorSolutionI::~QorSolutionI() {
  if (_lookup) delete _lookup;
  for (QorSolutionElementListI* n = _first; n;) {
    QorSolutionElementListI* next = n->_next;
    delete n;
    n = next;
  }
}

void QorSolutionI::buildHash() {
  long buckets = 8;
  while (buckets < _count) buckets *= 2;
  if (_lookup) delete _lookup;
  _lookup = new (_alloc) QorSolutionHashTableI(_alloc, buckets);
  for (QorSolutionElementListI* n = _first; n; n = n->_next) {
    n->_bucketNext = nullptr;
    if (n->_element->getExtractable()) _lookup->add(n);
  }
}

void QorSolutionI::add(QorSolutionElementI* e) {
  auto* node = new (_alloc) QorSolutionElementListI(_alloc, e);
  bool fresh;
  if (!_lookup && _count > 12) buildHash();
  if (_lookup) {
    fresh = _lookup->add(node);
  } else {
    fresh = true;
    for (QorSolutionElementListI* n = _first; n && fresh; n = n->_next)
      fresh = n->_element->getExtractable() != e->getExtractable();
  }
  if (!fresh) {
    QorExtractableI* x = e->getExtractable();
    delete node;
    throw QorSolution::AlreadyPresentException(this, x);
  }
  node->_prev = _last;
  if (_last)
    _last->_next = node;
  else
    _first = node;
  _last = node;
  ++_count;
  if (_lookup && _count > _lookup->getBucketCount()) buildHash();
}

QorSolutionElementListI* QorSolutionI::getElementList(const QorExtractableI* e) const {
  if (_lookup) return _lookup->find(e);
  for (QorSolutionElementListI* n = _first; n; n = n->_next)
    if (n->_element->getExtractable() == e) return n;
  return nullptr;
}

QorSolutionElementI* QorSolutionI::getSafeElement(const QorExtractableI* e) const {
  QorSolutionElementListI* n = getElementList(e);
  if (!n) throw QorSolution::NotPresentException(this, e);
  return n->_element;
}

QorSavedNumVarI* QorSolutionI::getElement(const QorNumVarI* var) const {
  QorSolutionElementListI* n = getElementList(var);
  return n && var->isType(QorNumVarI::GetTypeInfo()) ? static_cast<QorSavedNumVarI*>(n->_element) : nullptr;
}

QorSavedObjectiveI* QorSolutionI::getElement(const QorObjectiveI* objective) const {
  QorSolutionElementListI* n = getElementList(objective);
  return n && objective->isType(QorObjectiveI::GetTypeInfo()) ? static_cast<QorSavedObjectiveI*>(n->_element) : nullptr;
}

QorSavedNumVarI* QorSolutionI::getSafeNumVar(const QorNumVarI* var) const {
  QorSavedNumVarI* e = getElement(var);
  if (!e) throw QorSolution::NotPresentException(this, var);
  return e;
}

QorSavedObjectiveI* QorSolutionI::getSafeObjective(const QorObjectiveI* objective) const {
  QorSavedObjectiveI* e = getElement(objective);
  if (!e) throw QorSolution::NotPresentException(this, objective);
  return e;
}

QorSavedNumVarI* QorSolutionI::getAndAddNumVar(QorNumVarI* var) {
  if (QorSavedNumVarI* e = getElement(var)) return e;
  auto* e = new (_alloc) QorSavedNumVarI(_alloc, var);
  add(e);
  return e;
}

QorSavedNumVarI* QorSolutionI::getAndAddIntVar(QorNumVarI* var) {
  if (QorSavedNumVarI* e = getElement(var)) return e;
  auto* e = new (_alloc) QorSavedNumVarI(_alloc, var, true);
  add(e);
  return e;
}

QorSavedObjectiveI* QorSolutionI::getAndAddObjective(QorObjectiveI* objective) {
  if (QorSavedObjectiveI* e = getElement(objective)) return e;
  auto* e = new (_alloc) QorSavedObjectiveI(_alloc, objective);
  add(e);
  if (!_objective) _objective = objective;
  return e;
}

void QorSolutionI::setObjective(QorObjectiveI* objective) {
  getAndAddObjective(objective);
  _objective = objective;
}

void QorSolutionI::remove(const QorExtractableI* e) {
  QorSolutionElementListI* n = getElementList(e);
  if (!n) throw QorSolution::NotPresentException(this, e);
  if (_lookup) _lookup->remove(n);
  (n->_prev ? n->_prev->_next : _first) = n->_next;
  (n->_next ? n->_next->_prev : _last) = n->_prev;
  if (e == _objective) _objective = nullptr;
  delete n;
  --_count;
}

void QorSolutionI::store(QorAlgorithmI* alg) {
  for (QorSolutionElementListI* n = _first; n; n = n->_next) n->_element->store(alg, nullptr);
}

void QorSolutionI::restore(QorAlgorithmI* alg, const QorSolutionI* except) const {
  for (QorSolutionElementListI* n = _first; n; n = n->_next) {
    if (except && except->getElementList(n->_element->getExtractable())) continue;
    n->_element->restore(alg, nullptr);
  }
}

bool QorSolutionI::isFeasible(QorAlgorithmI* alg) const {
  for (QorSolutionElementListI* n = _first; n; n = n->_next)
    if (!n->_element->isFeasible(alg, nullptr)) return false;
  return true;
}

void QorSolutionI::copy(const QorSolutionI* src) {
  for (QorSolutionElementListI* n = src->_first; n; n = n->_next) {
    const QorSolutionElementI* from = n->_element;
    if (QorSolutionElementListI* own = getElementList(from->getExtractable())) {
      own->_element->copy(from);
    } else {
      // makeClone carries the restorable mark along.
      add(from->makeClone(_alloc));
    }
  }
  if (!_objective) _objective = src->_objective;
}

bool QorSolutionI::isEquivalent(const QorSolutionI* other) const {
  if (_count != other->_count) return false;
  for (QorSolutionElementListI* n = other->_first; n; n = n->_next) {
    QorSolutionElementListI* own = getElementList(n->_element->getExtractable());
    if (!own || !own->_element->isEquivalent(n->_element)) return false;
  }
  return true;
}

bool QorSolutionI::isBetterThan(const QorSolutionI* other) const {
  if (!_objective || other->_objective != _objective) return false;
  const auto* a = static_cast<const QorSavedObjectiveI*>(getSafeElement(_objective));
  const auto* b = static_cast<const QorSavedObjectiveI*>(other->getSafeElement(_objective));
  return a->isBetterThan(b);
}

QorSolutionI* QorSolutionI::makeClone(QorGenAlloc* alloc) const {
  auto* s = new (alloc) QorSolutionI(alloc, _name);
  s->copy(this);
  return s;
}

void QorSolutionI::display(std::ostream& os) const {
  os << (_name ? _name : "QorSolution") << "[ ";
  for (QorSolutionElementListI* n = _first; n; n = n->_next) {
    n->_element->display(os);
    os << " ";
  }
  os << "]";
  if (_objective) {
    const auto* o = static_cast<const QorSavedObjectiveI*>(getSafeElement(_objective));
    os << " (Obj = ";
    for (long i = 0; i < o->getCount(); ++i) {
      if (i) os << ", ";
      writeNumber(os, o->getValue(i));
    }
    os << ")";
  }
}

// ---- handle ----

QorSolution::QorSolution(const QorEnv& env, const char* name)
    : _impl(new (env.getImpl()->getGeneralAllocator()) QorSolutionI(env.getImpl()->getGeneralAllocator(), name)) {}

QorSolution::QorSolution(const QorMemoryManager& mm, const char* name)
    : _impl(new (mm.getImpl()) QorSolutionI(mm.getImpl(), name)) {}

void QorSolution::end() {
  if (_impl) delete _impl;
  _impl = nullptr;
}

void QorSolution::add(const QorNumVar& var) const {
  _impl->add(new (_impl->getAllocator()) QorSavedNumVarI(_impl->getAllocator(), var.getImpl()));
}

void QorSolution::add(const QorIntVar& var) const {
  _impl->add(new (_impl->getAllocator()) QorSavedNumVarI(_impl->getAllocator(), var.getImpl(), true));
}

void QorSolution::add(const QorObjective& objective) const {
  auto* o = static_cast<QorObjectiveI*>(objective.getImpl());
  _impl->add(new (_impl->getAllocator()) QorSavedObjectiveI(_impl->getAllocator(), o));
  if (!_impl->getObjective()) _impl->setObjective(o);
}

void QorSolution::remove(const QorExtractableI* e) const { _impl->remove(e); }

double QorSolution::getValue(const QorNumVar& var) const { return _impl->getSafeNumVar(var.getImpl())->getValue(1e-10); }
long QorSolution::getValue(const QorIntVar& var) const { return _impl->getSafeNumVar(var.getImpl())->getIntValue(); }
double QorSolution::getValue(const QorObjective& objective) const {
  return _impl->getSafeObjective(static_cast<QorObjectiveI*>(objective.getImpl()))->getValue();
}
long QorSolution::getMin(const QorIntVar& var) const {
  return static_cast<long>(_impl->getSafeNumVar(var.getImpl())->getMin());
}
long QorSolution::getMax(const QorIntVar& var) const {
  return static_cast<long>(_impl->getSafeNumVar(var.getImpl())->getMax());
}
bool QorSolution::isInDomain(const QorIntVar& var, long v) const {
  return _impl->getSafeNumVar(var.getImpl())->isInIntDomain(v);
}
void QorSolution::setValue(const QorNumVar& var, double x) const { _impl->getAndAddNumVar(var.getImpl())->setValue(x); }
void QorSolution::setValue(const QorIntVar& var, long v) const { _impl->getAndAddIntVar(var.getImpl())->setValue(v); }
void QorSolution::setMin(const QorIntVar& var, long v) const {
  _impl->getAndAddIntVar(var.getImpl())->setMin(static_cast<double>(v));
}
void QorSolution::setMax(const QorIntVar& var, long v) const {
  _impl->getAndAddIntVar(var.getImpl())->setMax(static_cast<double>(v));
}
void QorSolution::setDomain(const QorIntVar& var, long min, long max) const {
  _impl->getAndAddIntVar(var.getImpl())->setDomain(static_cast<double>(min), static_cast<double>(max));
}
void QorSolution::setValue(const QorObjective& objective, double x) const {
  _impl->getAndAddObjective(static_cast<QorObjectiveI*>(objective.getImpl()))->setValue(x);
}
void QorSolution::setRestorable(const QorExtractableI* e) const { _impl->getSafeElement(e)->setRestorable(); }
void QorSolution::setNonRestorable(const QorExtractableI* e) const { _impl->getSafeElement(e)->setNonRestorable(); }
bool QorSolution::isRestorable(const QorExtractableI* e) const { return _impl->getSafeElement(e)->isRestorable(); }
void QorSolution::store(const QorAlgorithm& alg) const { _impl->store(alg.getImpl()); }
void QorSolution::restore(const QorAlgorithm& alg) const { _impl->restore(alg.getImpl(), nullptr); }
bool QorSolution::isFeasible(const QorAlgorithm& alg) const { return _impl->isFeasible(alg.getImpl()); }

std::ostream& operator<<(std::ostream& os, const QorSolution& s) {
  if (s.getImpl()) s.getImpl()->display(os);
  return os;
}
