#include "engine/core/minmax/minmax.h"

#include <algorithm>
#include <ostream>

#include "engine/core/arith/int_arrays.h"
#include "engine/core/engine/engine.h"
#include "engine/core/manager/manager.h"
#include "engine/core/manager/utilities.h"
#include "engine/core/minmax/array_ct.h"
#include "engine/core/minmax/dry_extremum.h"
#include "engine/core/vars/binary_var.h"
#include "engine/core/vars/int_handles.h"
#include "engine/core/util/usage_error.h"

namespace {

// Drawn at start-up in the order: constant minimum, minimum, constant
// maximum, maximum, array maximum, array minimum.
const long IntMinId = QacZTRNewClassId();
const long MinId = QacZTRNewClassId();
const long IntMaxId = QacZTRNewClassId();
const long MaxId = QacZTRNewClassId();
const long ArrayMaxId = QacZTRNewClassId();
const long ArrayMinId = QacZTRNewClassId();
const long BinaryArrayMaxId = QacZTRNewClassId();
const long BinaryArrayMinId = QacZTRNewClassId();

// SearchConfiguration bit that keeps arrays out of the active-term form.
constexpr long NoActiveTermForm = 0x10000000;

// The search configuration of the engine that owns m; 0 without one.
long SearchConfiguration(QacZTRManagerI* m) {
  auto* engine = dynamic_cast<QacCPEngineI*>(m->_master);
  return engine ? engine->getIntParameter(48) : 0;
}

QacZTRIntExpI* Constant(QacZTRManagerI* m, long c) { return new (m) QacZTRIntConstI(m, c); }

// The pair (a, b) seen from the maximum's side.
template <bool IsMax>
void ToSide(long& a, long& b) {
  if (!IsMax) {
    const long t = a;
    a = -b;
    b = -t;
  }
}

}  // namespace

template <>
long QacZTRIntExtremumI<false>::GetClassId() { return IntMinId; }
template <>
long QacZTRIntExtremumI<true>::GetClassId() { return IntMaxId; }
template <>
long QacZTRBinaryExtremumI<false>::GetClassId() { return MinId; }
template <>
long QacZTRBinaryExtremumI<true>::GetClassId() { return MaxId; }
template <>
long QacZTRArrayExtremumI<false>::GetClassId() { return ArrayMinId; }
template <>
long QacZTRArrayExtremumI<true>::GetClassId() { return ArrayMaxId; }
template <>
long QacBinaryArrayExtremumI<false>::GetClassId() { return BinaryArrayMinId; }
template <>
long QacBinaryArrayExtremumI<true>::GetClassId() { return BinaryArrayMaxId; }

// --- extremum with a constant ---

template <bool IsMax>
long QacZTRIntExtremumI<IsMax>::getMin() const {
  return IsMax ? std::max(_c, _x->getMin()) : std::min(_c, _x->getMin());
}

template <bool IsMax>
long QacZTRIntExtremumI<IsMax>::getMax() const {
  return IsMax ? std::max(_c, _x->getMax()) : std::min(_c, _x->getMax());
}

template <bool IsMax>
void QacZTRIntExtremumI<IsMax>::setRange(long a, long b) {
  ToSide<IsMax>(a, b);
  const long c = IsMax ? _c : -_c;
  if (c < a)
    S::setRange(_x, a, b);  // only x can reach a
  else if (c > b)
    fail();
  else
    S::setHi(_x, b);
}

template <bool IsMax>
void QacZTRIntExtremumI<IsMax>::display(std::ostream& out) const {
  out << S::name() << *_x << "," << _c << ")";
}

// --- extremum of two expressions ---

template <bool IsMax>
long QacZTRBinaryExtremumI<IsMax>::getMin() const {
  return IsMax ? std::max(_x->getMin(), _y->getMin()) : std::min(_x->getMin(), _y->getMin());
}

template <bool IsMax>
long QacZTRBinaryExtremumI<IsMax>::getMax() const {
  return IsMax ? std::max(_x->getMax(), _y->getMax()) : std::min(_x->getMax(), _y->getMax());
}

template <bool IsMax>
void QacZTRBinaryExtremumI<IsMax>::setRange(long a, long b) {
  ToSide<IsMax>(a, b);
  const long xlo = S::lo(_x), xhi = S::hi(_x), ylo = S::lo(_y), yhi = S::hi(_y);
  if (xhi < a || xhi < ylo) {
    S::setRange(_y, a, b);
  } else if (yhi < a || yhi < xlo) {
    S::setRange(_x, a, b);
  } else {
    S::setHi(_x, b);
    S::setHi(_y, b);
  }
}

template <bool IsMax>
void QacZTRBinaryExtremumI<IsMax>::markDependency(QacIDemonI* demon) {
  _x->markDependency(demon);
  _y->markDependency(demon);
}

template <bool IsMax>
void QacZTRBinaryExtremumI<IsMax>::display(std::ostream& out) const {
  out << S::name() << *_x << ", " << *_y << ")";
}

// --- extremum of an array ---

template <bool IsMax>
long QacZTRArrayExtremumI<IsMax>::sideLo() const {
  long v = S::lo(_terms[0]);
  for (long i = 1; i < _count; ++i) v = std::max(v, S::lo(_terms[i]));
  return v;
}

template <bool IsMax>
long QacZTRArrayExtremumI<IsMax>::sideHi() const {
  long v = S::hi(_terms[0]);
  for (long i = 1; i < _count; ++i) v = std::max(v, S::hi(_terms[i]));
  return v;
}

template <bool IsMax>
long QacZTRArrayExtremumI<IsMax>::getMin() const {
  return IsMax ? sideLo() : -sideHi();
}

template <bool IsMax>
long QacZTRArrayExtremumI<IsMax>::getMax() const {
  return IsMax ? sideHi() : -sideLo();
}

template <bool IsMax>
void QacZTRArrayExtremumI<IsMax>::setRange(long a, long b) {
  ToSide<IsMax>(a, b);
  const long f = sideLo(), h = sideHi();
  if (b < f || h < a || b < a) fail();
  if (f < a) {
    if (b < h) {
      // Every term is capped at b; a single term reaching a must reach it.
      long reaching = 0;
      QacZTRIntExpI* last = nullptr;
      for (long i = 0; i < _count; ++i) {
        QacZTRIntExpI* t = _terms[i];
        const long hi = S::hi(t);
        if (hi >= a) {
          ++reaching;
          last = t;
        }
        if (hi > b) S::setHi(t, b);
      }
      if (reaching == 1) S::setLo(last, a);
    } else {
      raiseLow(a);
    }
  } else if (b < h) {
    lowerHigh(b);
  }
}

template <bool IsMax>
void QacZTRArrayExtremumI<IsMax>::raiseLow(long v) {
  QacZTRIntExpI* only = nullptr;
  for (long i = 0; i < _count; ++i) {
    if (S::hi(_terms[i]) < v) continue;
    if (only) return;  // two candidates: nothing to say
    only = _terms[i];
  }
  if (only) S::setLo(only, v);
}

template <bool IsMax>
void QacZTRArrayExtremumI<IsMax>::lowerHigh(long v) {
  for (long i = 0; i < _count; ++i) S::setHi(_terms[i], v);
}

template <bool IsMax>
void QacZTRArrayExtremumI<IsMax>::markDependency(QacIDemonI* demon) {
  for (long i = 0; i < _count; ++i) _terms[i]->markDependency(demon);
}

template <bool IsMax>
void QacZTRArrayExtremumI<IsMax>::display(std::ostream& out) const {
  out << S::name();
  if (const char* name = getName())
    out << name;
  else
    out << static_cast<const void*>(this);
  out << ")[" << getMin() << ".." << getMax() << "]";
}

// --- 0-1 forms ---

template <bool IsMax>
bool QacBinaryArrayExtremumI<IsMax>::anyIs(long v) const {
  for (long i = 0; i < _count; ++i)
    if (v == 1 ? _terms[i]->getMin() == 1 : _terms[i]->getMax() == 0) return true;
  return false;
}

template <bool IsMax>
bool QacBinaryArrayExtremumI<IsMax>::anyCan(long v) const {
  for (long i = 0; i < _count; ++i)
    if (v == 1 ? _terms[i]->getMax() >= 1 : _terms[i]->getMin() <= 0) return true;
  return false;
}

// The bound on the decisive side is the decisive value once a term has it;
// the other bound leaves the other value once no term can have it.
template <bool IsMax>
long QacBinaryArrayExtremumI<IsMax>::getMin() const {
  return IsMax ? (anyIs(1) ? 1 : 0) : (anyCan(0) ? 0 : 1);
}

template <bool IsMax>
long QacBinaryArrayExtremumI<IsMax>::getMax() const {
  return IsMax ? (anyCan(1) ? 1 : 0) : (anyIs(0) ? 0 : 1);
}

template <bool IsMax>
void QacBinaryArrayExtremumI<IsMax>::setRange(long a, long b) {
  if (b < 0 || a > 1 || b < a) fail();
  const bool needDecisive = IsMax ? a == 1 : b == 0;
  const bool forbidDecisive = IsMax ? b == 0 : a == 1;
  if (needDecisive) {
    if (_count == 0) fail();
    QacZTRIntVarI* only = nullptr;
    long candidates = 0;
    for (long i = 0; i < _count && candidates < 2; ++i) {
      QacZTRIntVarI* x = _terms[i];
      if (Decisive == 1 ? x->getMin() == 1 : x->getMax() == 0) return;
      if (Decisive == 1 ? x->getMax() >= 1 : x->getMin() <= 0) {
        only = x;
        ++candidates;
      }
    }
    if (candidates == 0) fail();
    if (candidates == 1) only->setValue(Decisive);
  } else if (forbidDecisive) {
    for (long i = 0; i < _count; ++i) {
      QacZTRIntVarI* x = _terms[i];
      if (x->isBound()) {
        if (x->getMin() == Decisive) x->fail();
      } else {
        x->setValue(Other);
      }
    }
  }
}

template <bool IsMax>
QacZTRConstraintI* QacBinaryArrayExtremumI<IsMax>::getConstraintEq(QacZTRIntExp y) {
  QacZTRIntVarI* v = y.getImpl()->getVariable();
  return IsMax ? QacBinaryArrayMaxCt(_manager, _count, _terms, v) : QacBinaryArrayMinCt(_manager, _count, _terms, v);
}

template <bool IsMax>
void QacBinaryArrayExtremumI<IsMax>::markDependency(QacIDemonI* demon) {
  for (long i = 0; i < _count; ++i) _terms[i]->markDependency(demon);
}

template <bool IsMax>
QacZTRIntVarI* QacBinaryArrayExtremumI<IsMax>::createVariable() {
  QacZTRIntVarI* variable = QacZTRNewIntVar(_manager, 0, 1, getName());
  _manager->add(getConstraintEq(QacZTRIntExp(variable)), nullptr);
  return variable;
}

template <bool IsMax>
void QacBinaryArrayExtremumI<IsMax>::display(std::ostream& out) const {
  out << (IsMax ? "QacMax(" : "QacMin(") << static_cast<const void*>(this) << ")[" << getMin() << ".." << getMax()
      << "]";
}

template class QacBinaryArrayExtremumI<false>;
template class QacBinaryArrayExtremumI<true>;

template class QacZTRIntExtremumI<false>;
template class QacZTRIntExtremumI<true>;
template class QacZTRBinaryExtremumI<false>;
template class QacZTRBinaryExtremumI<true>;
template class QacZTRArrayExtremumI<false>;
template class QacZTRArrayExtremumI<true>;

// --- builders ---

namespace {

template <bool IsMax>
QacZTRIntExpI* ExtremumCst(QacZTRIntExpI* x, long c) {
  using S = QacExtremumSide<IsMax>;
  const long side = IsMax ? c : -c;
  if (S::lo(x) >= side) return x;
  if (side < S::hi(x)) return new (x->getManager()) QacZTRIntExtremumI<IsMax>(x, c);
  return Constant(x->getManager(), c);
}

template <bool IsMax>
QacZTRIntExpI* Extremum(QacZTRIntExpI* x, QacZTRIntExpI* y) {
  using S = QacExtremumSide<IsMax>;
  if (x == y) return x;
  if (x->isBound()) return ExtremumCst<IsMax>(y, x->getMin());
  if (y->isBound()) return ExtremumCst<IsMax>(x, y->getMin());
  if (S::lo(y) >= S::hi(x)) return y;
  if (S::lo(x) >= S::hi(y)) return x;
  return new (x->getManager()) QacZTRBinaryExtremumI<IsMax>(x, y);
}

template <bool IsMax>
QacZTRIntExpI* BuildArray(QacZTRManagerI* m, long n, QacZTRIntExpI** terms) {
  const size_t slots = size_t(n > 0 ? n : 1);
  auto** vars = static_cast<QacZTRIntVarI**>(m->allocate(sizeof(QacZTRIntVarI*) * slots));
  long binaries = 0;
  for (long i = 0; i < n; ++i) {
    vars[i] = terms[i]->getVariable();
    if (vars[i]->getClassId() == QacBinaryVarI::GetClassId()) ++binaries;
  }
  if (binaries == n) return new (m) QacBinaryArrayExtremumI<IsMax>(m, n, vars);
  auto** exps = static_cast<QacZTRIntExpI**>(m->allocate(sizeof(QacZTRIntExpI*) * slots));
  for (long i = 0; i < n; ++i) exps[i] = vars[i];
  return new (m) QacZTRArrayExtremumI<IsMax>(m, n, exps);
}

template <bool IsMax>
QacZTRIntExpI* ArrayExtremum(QacZTRManagerI* m, long n, QacZTRIntExpI** terms) {
  for (;;) {
    if (n == 1) return terms[0];
    if (n == 2) return Extremum<IsMax>(terms[0], terms[1]);
    // Terms beyond [0, 1] go to the active-term form unless the engine
    // keeps arrays out of it.
    if (n > 0 && !(SearchConfiguration(m) & NoActiveTermForm)) {
      long zeroOne = 0;
      for (long i = 0; i < n; ++i)
        if (terms[i]->getMin() >= 0 && terms[i]->getMax() <= 1) ++zeroOne;
      if (zeroOne < n) return IsMax ? QacBuildArrayDryMax(m, n, terms) : QacBuildArrayDryMin(m, n, terms);
    }
    // No term at all gives the 0-1 form without terms: 0 for an or, 1 for an and.
    const long g = n / QacZTRSumSize;
    if (g == 0) return BuildArray<IsMax>(m, n, terms);
    const long rest = n % QacZTRSumSize;
    const long groups = g + (rest ? 1 : 0);
    auto** results = static_cast<QacZTRIntExpI**>(m->allocate(sizeof(QacZTRIntExpI*) * groups));
    for (long k = 0; k < g; ++k) results[k] = BuildArray<IsMax>(m, QacZTRSumSize, terms + QacZTRSumSize * k);
    if (rest) results[g] = BuildArray<IsMax>(m, rest, terms + QacZTRSumSize * g);
    if (groups == 1) return results[0];
    n = groups;
    terms = results;
  }
}

}  // namespace

QacZTRIntExpI* QacZTRMin(QacZTRIntExpI* x, long c) { return ExtremumCst<false>(x, c); }
QacZTRIntExpI* QacZTRMax(QacZTRIntExpI* x, long c) { return ExtremumCst<true>(x, c); }
QacZTRIntExpI* QacZTRMin(QacZTRIntExpI* x, QacZTRIntExpI* y) { return Extremum<false>(x, y); }
QacZTRIntExpI* QacZTRMax(QacZTRIntExpI* x, QacZTRIntExpI* y) { return Extremum<true>(x, y); }
QacZTRIntExpI* QacZTRMin(QacZTRManagerI* m, long n, QacZTRIntExpI** terms) { return ArrayExtremum<false>(m, n, terms); }
QacZTRIntExpI* QacZTRMax(QacZTRManagerI* m, long n, QacZTRIntExpI** terms) { return ArrayExtremum<true>(m, n, terms); }
QacZTRIntExpI* QacBuildArrayMin(QacZTRManagerI* m, long n, QacZTRIntExpI** terms) { return BuildArray<false>(m, n, terms); }
QacZTRIntExpI* QacBuildArrayMax(QacZTRManagerI* m, long n, QacZTRIntExpI** terms) { return BuildArray<true>(m, n, terms); }

namespace {

template <bool IsMax>
QacZTRIntExpI* VarArrayExtremum(QacZTRIntVarArray a) {
  QacZTRManagerI* m = a._getManagerI();
  const long n = a._getSize();
  if (n == 0) m->getErrorReporter()->error(1, IsMax ? "QacMax(QacIntVarArray)" : "QacMin(QacIntVarArray)", "called with null array size");
  auto** copy = static_cast<QacZTRIntExpI**>(m->allocate(sizeof(QacZTRIntExpI*) * size_t(n)));
  for (long i = 0; i < n; ++i) copy[i] = a[i];
  return ArrayExtremum<IsMax>(m, n, copy);
}

template <bool IsMax>
long IntArrayExtremum(QacZTRIntArray a) {
  const long n = a._getSize();
  if (n == 0)
    a._getManagerI()->getErrorReporter()->error(1, IsMax ? "QacMax(QacIntArray)" : "QacMin(QacIntArray)",
                                                 "called with null array size");
  long v = a[0];
  for (long i = 1; i < n; ++i) v = IsMax ? std::max(v, a[i]) : std::min(v, a[i]);
  return v;
}

}  // namespace

QacZTRIntExp QacZTRMin(QacZTRIntVarArray a) { return VarArrayExtremum<false>(a); }
QacZTRIntExp QacZTRMax(QacZTRIntVarArray a) { return VarArrayExtremum<true>(a); }
long QacZTRMin(QacZTRIntArray a) { return IntArrayExtremum<false>(a); }
long QacZTRMax(QacZTRIntArray a) { return IntArrayExtremum<true>(a); }

QacZTRIntExp QacZTRMin(QacZTRIntExp x, long c) { return QacZTRMin(x.getImpl(), c); }
QacZTRIntExp QacZTRMin(long c, QacZTRIntExp x) { return QacZTRMin(x.getImpl(), c); }
QacZTRIntExp QacZTRMin(QacZTRIntExp x, QacZTRIntExp y) { return QacZTRMin(x.getImpl(), y.getImpl()); }
QacZTRIntExp QacZTRMax(QacZTRIntExp x, long c) { return QacZTRMax(x.getImpl(), c); }
QacZTRIntExp QacZTRMax(long c, QacZTRIntExp x) { return QacZTRMax(x.getImpl(), c); }
QacZTRIntExp QacZTRMax(QacZTRIntExp x, QacZTRIntExp y) { return QacZTRMax(x.getImpl(), y.getImpl()); }
