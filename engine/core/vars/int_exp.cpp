#include "engine/core/vars/int_exp.h"

#include <algorithm>
#include <new>
#include <ostream>

#include "engine/core/constraints/comparison_builders.h"
#include "engine/core/manager/manager.h"
#include "engine/core/manager/utilities.h"
#include "engine/core/util/usage_error.h"
#include "engine/core/vars/domain_var.h"
#include "engine/core/vars/int_handles.h"
#include "engine/core/vars/int_set.h"
#include "engine/core/vars/iterators.h"
#include "engine/core/vars/links.h"

long QacZTRIntExpI::_classId = QacZTRNewClassId();
long QacZTRIntConstI::_classId = QacZTRNewClassId();

// ---------------------------------------------------------------------------
// Integer expressions

QacZTRConstraintI* QacZTRIntExpI::getConstraintEq(QacZTRIntExp) { return nullptr; }

void QacZTRIntExpI::setName(const char* name) { QacZTRExtensionHolder::setName(_manager, _extension, name); }

void QacZTRIntExpI::setObject(void* object) { QacZTRExtensionHolder::setObject(_manager, _extension, object); }

QacZTRErrorReporter* QacZTRIntExpI::getErrorReporter() const { return _manager->getErrorReporter(); }

void QacZTRIntExpI::fail() const { _manager->fail(nullptr); }

void QacZTRIntExpI::reportNotFixed() const {
  getErrorReporter()->error(10, "QacIntExpI::getValue", "non-fixed constrained variable", this);
}

std::ostream& operator<<(std::ostream& out, const QacZTRIntExpI& expression) {
  expression.display(out);
  return out;
}

std::ostream& operator<<(std::ostream& out, QacVarPrinter printer) {
  if (!printer._expression->getName()) out << "IntVar(" << static_cast<const void*>(printer._expression) << ")";
  printer._expression->display(out);
  return out;
}

// ---------------------------------------------------------------------------
// Variables: text form and the domain operations built on the elementary ones

namespace {
// The last value of the run of consecutive values that starts at `start`.
// Runs of a tree of holes can be very long: their end is searched through
// the tree's n-th value instead of walked.
long runEnd(const QacZTRIntVarI* x, long start, long max) {
  const QacAbstractIntDomainI* holes = nullptr;
  if (x->getClassId() == QacDomainIntVarI::GetClassId()) {
    holes = static_cast<const QacDomainIntVarI*>(x)->getHoles();
    if (holes && holes->getClassId() != QacTreeDomainI::GetClassId()) holes = nullptr;
  }
  if (!holes) {
    long end = start;
    while (end < max) {
      const long after = x->getNextHigher(end);
      if (after != end + 1) break;
      end = after;
    }
    return end;
  }
  // [start, v] has no hole exactly when the (v - start)-th value above start is v.
  auto unbroken = [&](long v) { return holes->getNthHigher(start, uint64_t(v - start)) == v; };
  long good = start, bad = max + 1;
  for (long step = 1; good < max;) {
    const long probe = std::min(max, good + step);
    if (!unbroken(probe)) {
      bad = probe;
      break;
    }
    good = probe;
    step *= 2;
  }
  while (bad - good > 1) {
    const long mid = good + (bad - good) / 2;
    if (unbroken(mid)) good = mid;
    else bad = mid;
  }
  return good;
}

// Walks x's values upward and removes those the test picks.
template <class Test>
void removeValuesWhere(QacZTRIntVarI* x, Test remove) {
  for (long v = x->getNextHigher(x->getMin() - 1);;) {
    if (remove(v)) x->removeValue(v);
    const long next = x->getNextHigher(v);
    if (next == v) return;
    v = next;
  }
}
}  // namespace

void QacZTRIntVarI::display(std::ostream& out) const {
  if (const char* name = getName()) out << name;
  const long min = getMin(), max = getMax();
  out << "[";
  _manager->displayDomainValue(out, min);
  if (min == max) {
    out << "]";
    return;
  }
  if (isRange()) {
    out << "..";
    _manager->displayDomainValue(out, max);
    out << "]";
    return;
  }
  long last = min;
  while (last < max) {
    const long next = getNextHigher(last);
    if (next == last) break;
    if (next != last + 1) {
      out << " ";
      _manager->displayDomainValue(out, next);
      last = next;
      continue;
    }
    const long end = runEnd(this, next, max);
    out << (end == last + 1 ? " " : "..");
    _manager->displayDomainValue(out, end);
    last = end;
  }
  out << "]";
}

void QacZTRIntVarI::markDependency(QacIDemonI* demon) {
  if (_manager->isInEditMode()) _manager->add(new (_manager) QacAwakenIntVarI(_manager, this, demon), nullptr);
  else whenRange(demon);
}

void QacZTRIntVarI::setDomain(long n, const long* values) {
  setRange(values[0], values[n - 1]);
  for (long i = 0; i + 1 < n; ++i)
    if (values[i] + 1 < values[i + 1]) removeInterval(values[i] + 1, values[i + 1] - 1);
}

void QacZTRIntVarI::removeDomain(long n, const long* values) {
  if (2 * n < getSize()) {
    const long max = getMax();
    for (long i = 0; i < n && values[i] <= max; ++i) removeValue(values[i]);
    return;
  }
  const long start = getMin() - 1;
  long c = getNextHigher(start);
  if (c == start) return;
  long i = 0;
  while (i < n) {
    if (values[i] == c) {
      removeValue(c);
      ++i;
      const long next = getNextHigher(c);
      if (next == c) return;
      c = next;
    } else if (values[i] < c) {
      ++i;
    } else {
      const long next = getNextHigher(c);
      if (next == c) return;
      c = next;
    }
  }
}

void QacZTRIntVarI::removeInterval(long lo, long hi) {
  long v = getNextHigher(lo - 1);
  while (lo <= v && v <= hi) {
    removeValue(v);
    const long w = getNextHigher(v);
    if (w == v || w > hi) return;
    v = w;
  }
}

void QacZTRIntVarI::setDomainUsingVar(QacZTRIntVarI* x) {
  setRange(x->getMin(), x->getMax());
  if (x->isRange()) return;
  // Walk the smaller domain: x's gaps, or the own values.
  if (x->getSize() < getSize()) {
    for (long a = x->getMin(), max = x->getMax(); a < max;) {
      const long b = x->getNextHigher(a);
      if (b == a) break;
      if (b > a + 1) removeInterval(a + 1, b - 1);
      a = b;
    }
    return;
  }
  removeValuesWhere(this, [x](long v) { return !x->isInDomain(v); });
}

void QacZTRIntVarI::setDomainUsingSet(QacZTRIntSetI* set) {
  if (set->isEmpty()) set->raiseEmptySetError("getMin");
  const long min = set->getMin(), max = set->getMax();
  setRange(min, max);
  if (set->getSize() == max - min + 1) return;
  if (set->getSize() < getSize()) {
    for (long p = set->getMinIndex(), q; (q = set->getNextHigherIndex(p)) >= 0; p = q) {
      const long a = set->getValue(p), b = set->getValue(q);
      if (b > a + 1) removeInterval(a + 1, b - 1);
    }
    return;
  }
  removeValuesWhere(this, [set](long v) { return !set->isIn(v); });
}

void QacZTRIntVarI::removeDomainUsingSet(QacZTRIntSetI* set) {
  if (set->isEmpty()) set->raiseEmptySetError("getMin");
  const long min = set->getMin(), max = set->getMax();
  if (set->getSize() == max - min + 1) return removeInterval(min, max);
  if (set->getSize() < getSize()) {
    for (long p = set->getNextHigherIndex(-1); p >= 0; p = set->getNextHigherIndex(p)) removeValue(set->getValue(p));
    return;
  }
  removeValuesWhere(this, [set](long v) { return set->isIn(v); });
}

// ---------------------------------------------------------------------------
// Computed expressions

long QacRealIntExpI::getValue() const {
  const long min = getMin();
  if (min == getMax()) return min;
  reportNotFixed();
  return min;
}

QacZTRIntVarI* QacRealIntExpI::getVariable() {
  if (_variable) return _variable;
  QacZTRIntVarI* variable = createVariable();
  _manager->saveValue(&_variable);
  _variable = variable;
  return variable;
}

// ---------------------------------------------------------------------------
// Constants

QacZTRIntConstI::QacZTRIntConstI(QacZTRManagerI* manager, long value, const char* name)
    : QacZTRIntVarI(manager), _value(value) {
  QacZTRExtension* extension = new (manager) QacZTRExtension(manager, nullptr, name);
  manager->saveValue(&_extension);
  _extension = extension;
}

void QacZTRIntConstI::setDomain(long n, const long* values) {
  for (long i = 0; i < n; ++i)
    if (values[i] == _value) return;
  fail();
}

QacDomainIndexerI* QacZTRIntConstI::getIndexer() { return new (_manager) QacIntConstIndexerI(_value); }

QacDeltaIteratorI* QacZTRIntConstI::getDeltaIterator(void* buffer) const {
  return buffer ? new (buffer) QacEmptyDeltaIterator() : nullptr;
}

QacDeltaIteratorI* QacZTRIntConstI::getHoleIterator(void* buffer) const {
  return buffer ? new (buffer) QacEmptyDeltaIterator() : nullptr;
}

QacZTRIntVarI* QacRealIntExpI::createVariable() {
  QacZTRIntVarI* variable = QacZTRNewIntVar(_manager, getMin(), getMax(), getName());
  QacLinkRealIntExpVariable(this, variable);
  return variable;
}

QacZTRIntVarI* QacEnsureEventHandler(QacZTRManagerI* manager, QacZTRIntVarI* x) {
  if (x->getEventHandler()) return x;
  QacZTRIntVarI* y = QacZTRNewIntVar(manager, x->getMin(), x->getMax(), nullptr);
  manager->add(QacEq(y, x), nullptr);
  return y;
}
