#include "engine/core/minmax/minmax.h"

#include <algorithm>
#include <ostream>

#include "engine/core/manager/utilities.h"

namespace {

// Drawn at start-up in the order: constant minimum, minimum, constant
// maximum, maximum, array maximum, array minimum.
const long IntMinId = QacZTRNewClassId();
const long MinId = QacZTRNewClassId();
const long IntMaxId = QacZTRNewClassId();
const long MaxId = QacZTRNewClassId();
const long ArrayMaxId = QacZTRNewClassId();
const long ArrayMinId = QacZTRNewClassId();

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
  auto** vars = static_cast<QacZTRIntExpI**>(m->allocate(sizeof(QacZTRIntExpI*) * (n > 0 ? n : 1)));
  for (long i = 0; i < n; ++i) vars[i] = terms[i]->getVariable();
  return new (m) QacZTRArrayExtremumI<IsMax>(m, n, vars);
}

template <bool IsMax>
QacZTRIntExpI* ArrayExtremum(QacZTRManagerI* m, long n, QacZTRIntExpI** terms) {
  // No term: the neutral bound of an or (maximum) or an and (minimum).
  if (n <= 0) return Constant(m, IsMax ? 0 : 1);
  for (;;) {
    if (n == 1) return terms[0];
    if (n == 2) return Extremum<IsMax>(terms[0], terms[1]);
    const long g = n / QacZTRSumSize;
    if (g == 0) return BuildArray<IsMax>(m, n, terms);
    const long rest = n % QacZTRSumSize;
    const long groups = g + (rest ? 1 : 0);
    auto** results = static_cast<QacZTRIntExpI**>(m->allocate(sizeof(QacZTRIntExpI*) * groups));
    for (long k = 0; k < g; ++k) results[k] = BuildArray<IsMax>(m, QacZTRSumSize, terms + QacZTRSumSize * k);
    if (rest) results[g] = BuildArray<IsMax>(m, rest, terms + QacZTRSumSize * g);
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

QacZTRIntExp QacZTRMin(QacZTRIntExp x, long c) { return QacZTRMin(x.getImpl(), c); }
QacZTRIntExp QacZTRMin(long c, QacZTRIntExp x) { return QacZTRMin(x.getImpl(), c); }
QacZTRIntExp QacZTRMin(QacZTRIntExp x, QacZTRIntExp y) { return QacZTRMin(x.getImpl(), y.getImpl()); }
QacZTRIntExp QacZTRMax(QacZTRIntExp x, long c) { return QacZTRMax(x.getImpl(), c); }
QacZTRIntExp QacZTRMax(long c, QacZTRIntExp x) { return QacZTRMax(x.getImpl(), c); }
QacZTRIntExp QacZTRMax(QacZTRIntExp x, QacZTRIntExp y) { return QacZTRMax(x.getImpl(), y.getImpl()); }
