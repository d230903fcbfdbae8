// |x|, x^2, the maximum and minimum of an expression and a constant or of
// two expressions, and of arrays of expressions built as trees.
#include <cmath>
#include <ostream>

#include "engine/core/base/rtti.h"
#include "engine/core/farith/float_nodes.h"
#include "engine/core/farith/float_ops.h"

namespace {
const long AbsId = QacZTRNewClassId();
const long SquareId = QacZTRNewClassId();
const long CstMaxId = QacZTRNewClassId();
const long CstMinId = QacZTRNewClassId();
const long MaxId = QacZTRNewClassId();
const long MinId = QacZTRNewClassId();

void writeCall(std::ostream& out, const char* word, const QacZTRFloatExpI* x) {
  out << word;
  x->display(out);
}
}  // namespace

long QacZTRFloatAbsI::GetClassId() { return AbsId; }
long QacZTRFloatSquareI::GetClassId() { return SquareId; }
long QacZTRFloatCstMaxI::GetClassId() { return CstMaxId; }
long QacZTRFloatCstMinI::GetClassId() { return CstMinId; }
long QacZTRFloatMaxI::GetClassId() { return MaxId; }
long QacZTRFloatMinI::GetClassId() { return MinId; }

// ---------------------------------------------------------------- |x|

void QacZTRFloatAbsI::computeRange() {
  const double l = _operand->getMin(), u = _operand->getMax();
  if (l >= 0) {
    _min = l, _max = u;
  } else if (u <= 0) {
    _min = -u, _max = -l;
  } else {
    _min = 0, _max = u > -l ? u : -l;
  }
}

void QacZTRFloatAbsI::setRangeInternal(double lo, double hi) {
  QacZTRFloatExpI* x = _operand;
  if (lo > 0) {
    if (lo > std::fabs(x->getMin())) x->setRange(lo, QacFloatInf);
    if (lo > std::fabs(x->getMax())) x->setRange(-QacFloatInf, -lo);
  }
  if (hi < 0) fail();
  x->setRange(-hi, hi);
}

void QacZTRFloatAbsI::display(std::ostream& out) const {
  if (getName()) return QacZTRFloatExpI::display(out);
  writeCall(out, "QacAbs(", _operand);
  out << ")";
}

// ---------------------------------------------------------------- x^2

void QacZTRFloatSquareI::computeRange() {
  const double l = _operand->getMin(), u = _operand->getMax();
  const QacZTRRoundMode saved = QacZTRGetRoundMode();
  if (l >= 0) {
    _min = QacZTRMulDown(l, l), _max = QacZTRMulUp(u, u);
  } else if (u <= 0) {
    _min = QacZTRMulDown(u, u), _max = QacZTRMulUp(l, l);
  } else {
    const double m = std::fabs(l) < std::fabs(u) ? u : l;
    _min = 0, _max = QacZTRMulUp(m, m);
  }
  QacZTRSetRoundMode(saved);
}

void QacZTRFloatSquareI::setRangeInternal(double lo, double hi) {
  QacZTRFloatExpI* x = _operand;
  if (hi < 0) fail();
  const double xl = x->getMin(), xu = x->getMax();
  const QacZTRRoundMode saved = QacZTRGetRoundMode();
  const double r = QacZTRSqrtUp(hi);
  double l = -r, u = r;
  if (lo > 0) {
    const double s = QacZTRSqrtDown(lo);
    if (s > xu) u = -s;
    if (xl > -s) l = s;
  }
  QacZTRSetRoundMode(saved);
  x->setRange(l, u);
}

void QacZTRFloatSquareI::display(std::ostream& out) const {
  if (getName()) return QacZTRFloatExpI::display(out);
  writeCall(out, "QacSquare(", _operand);
  out << ")";
}

QacZTRFloatExpI* QacZTRFloatSquareI::getDerivativeI(QacZTRFloatExpI* v) {
  QacZTRFloatExpI* dx = _operand->getDerivative(v);
  if (!dx) return nullptr;
  return QacMul(QacMul(2.0, dx), _operand);
}

// ---------------------------------------------------------------- max(x, c), min(x, c)

void QacZTRFloatCstMaxI::computeRange() {
  const double l = _operand->getMin(), u = _operand->getMax(), c = _constant;
  _min = l < c ? c : l;
  _max = c > u ? c : u;
}

void QacZTRFloatCstMaxI::setRangeInternal(double lo, double hi) {
  const double c = _constant;
  if (c < lo) return _operand->setRange(lo, hi);
  if (c <= hi) return _operand->setRange(-QacFloatInf, hi);
  fail();
}

void QacZTRFloatCstMaxI::display(std::ostream& out) const {
  if (getName()) return QacZTRFloatExpI::display(out);
  writeCall(out, "QacMax(", _operand);
  out << ", " << _constant << ")";
}

void QacZTRFloatCstMinI::computeRange() {
  const double l = _operand->getMin(), u = _operand->getMax(), c = _constant;
  _min = l > c ? c : l;
  _max = c < u ? c : u;
}

void QacZTRFloatCstMinI::setRangeInternal(double lo, double hi) {
  const double c = _constant;
  if (c > hi) return _operand->setRange(lo, hi);
  if (c >= lo) return _operand->setRange(lo, QacFloatInf);
  fail();
}

void QacZTRFloatCstMinI::display(std::ostream& out) const {
  if (getName()) return QacZTRFloatExpI::display(out);
  writeCall(out, "QacMin(", _operand);
  out << ", " << _constant << ")";
}

// ---------------------------------------------------------------- max(x, y), min(x, y)

void QacZTRFloatMaxI::computeRange() {
  const double xl = _x->getMin(), yl = _y->getMin();
  const double xu = _x->getMax(), yu = _y->getMax();
  _min = xl > yl ? xl : yl;
  _max = xu > yu ? xu : yu;
}

void QacZTRFloatMaxI::setRangeInternal(double lo, double hi) {
  const double xl = _x->getMin(), xu = _x->getMax();
  const double yl = _y->getMin(), yu = _y->getMax();
  if (lo > xu || xu < yl) {
    _y->setRange(lo, hi);
    _x->setRange(-QacFloatInf, QacFloatInf);
  } else if (lo > yu || yu < xl) {
    _x->setRange(lo, hi);
    _y->setRange(-QacFloatInf, QacFloatInf);
  } else {
    _x->setRange(-QacFloatInf, hi);
    _y->setRange(-QacFloatInf, hi);
  }
}

void QacZTRFloatMaxI::display(std::ostream& out) const {
  if (getName()) return QacZTRFloatExpI::display(out);
  writeCall(out, "QacMax(", _x);
  out << ", ";
  _y->display(out);
  out << ")";
}

void QacZTRFloatMinI::computeRange() {
  const double xl = _x->getMin(), yl = _y->getMin();
  const double xu = _x->getMax(), yu = _y->getMax();
  _min = xl < yl ? xl : yl;
  _max = xu < yu ? xu : yu;
}

void QacZTRFloatMinI::setRangeInternal(double lo, double hi) {
  const double xl = _x->getMin(), xu = _x->getMax();
  const double yl = _y->getMin(), yu = _y->getMax();
  if (hi < xl || yu < xl) {
    _y->setRange(lo, hi);
    _x->setRange(-QacFloatInf, QacFloatInf);
  } else if (hi < yl || xu < yl) {
    _x->setRange(lo, hi);
    _y->setRange(-QacFloatInf, QacFloatInf);
  } else {
    _x->setRange(lo, QacFloatInf);
    _y->setRange(lo, QacFloatInf);
  }
}

void QacZTRFloatMinI::display(std::ostream& out) const {
  if (getName()) return QacZTRFloatExpI::display(out);
  writeCall(out, "QacMin(", _x);
  out << ", ";
  _y->display(out);
  out << ")";
}

QacZTRFloatExpI* QacSquare(QacZTRFloatExpI* x) { return new (x->_manager) QacZTRFloatSquareI(x); }

// ---------------------------------------------------------------- arrays

namespace {
// The maximum and the minimum are mirror images: Max reads the elements
// as they are, Min through negation, so one body serves both.
template <bool IsMax>
struct Side {
  static double lo(QacZTRFloatExpI* e) { return IsMax ? e->getMin() : -e->getMax(); }
  static double hi(QacZTRFloatExpI* e) { return IsMax ? e->getMax() : -e->getMin(); }
  // Imposes [l, h] in the mirrored space.
  static void set(QacZTRFloatExpI* e, double l, double h) {
    if (IsMax) e->setRange(l, h);
    else e->setRange(-h, -l);
  }
};

template <bool IsMax, class Node>
void arrayRange(Node* node) {
  double l = -QacFloatInf, h = -QacFloatInf;
  for (long i = 0; i < node->_size; ++i) {
    QacZTRFloatExpI* e = node->_elements[i];
    const double el = Side<IsMax>::lo(e), eh = Side<IsMax>::hi(e);
    // Only the maximum refuses an undefined element.
    if (IsMax && e->_undefined) node->fail();
    if (el > l) l = el;
    if (eh > h) h = eh;
  }
  if (IsMax) node->_min = l, node->_max = h;
  else node->_min = -h, node->_max = -l;
}

// The mirrored backward propagation, with [lo, hi] already mirrored and
// [L, U] the node's mirrored range.
template <bool IsMax, class Node>
void arrayNarrow(Node* node, double lo, double hi, double L, double U) {
  using S = Side<IsMax>;
  const long n = node->_size;
  QacZTRFloatExpI** e = node->_elements;
  if (lo <= L) {
    for (long i = 0; i < n; ++i) S::set(e[i], -QacFloatInf, hi < U ? hi : QacFloatInf);
    return;
  }
  if (hi >= U) {
    long reach = -1, count = 0;
    for (long i = 0; i < n && count < 2; ++i)
      if (S::hi(e[i]) >= lo) reach = i, ++count;
    if (count == 1) S::set(e[reach], lo, QacFloatInf);
    for (long i = 0; i < n; ++i) S::set(e[i], -QacFloatInf, QacFloatInf);
    return;
  }
  long reach = -1, count = 0;
  for (long i = 0; i < n; ++i) {
    if (S::hi(e[i]) >= lo) {
      S::set(e[i], -QacFloatInf, hi);
      reach = i, ++count;
    } else if (!IsMax || e[i]->isUndefined()) {
      S::set(e[i], -QacFloatInf, QacFloatInf);
    }
  }
  if (count == 1) S::set(e[reach], lo, QacFloatInf);
}

template <class Node>
void arrayRegister(Node* node) {
  for (long i = 0; i < node->_size; ++i) node->_elements[i]->isUsed(node);
}

void arrayDisplay(std::ostream& out, const QacZTRFloatExpI* node, const char* word) {
  if (node->hasEventHandler()) return node->QacZTRFloatExpI::display(out);
  out << word;
  if (const char* name = node->getName()) out << name;
  else out << static_cast<const void*>(node);
  out << ")[" << node->getMin() << ".." << node->getMax() << "]";
}
}  // namespace

QacZTRArrayFloatMax::QacZTRArrayFloatMax(QacZTRManagerI* m, long n, QacZTRFloatExpI** elements)
    : QacZTRFloatExpI(m), _size(n), _elements(elements) {
  arrayRegister(this);
}

QacZTRArrayFloatMin::QacZTRArrayFloatMin(QacZTRManagerI* m, long n, QacZTRFloatExpI** elements)
    : QacZTRFloatExpI(m), _size(n), _elements(elements) {
  arrayRegister(this);
}

void QacZTRArrayFloatMax::computeRange() { arrayRange<true>(this); }
void QacZTRArrayFloatMin::computeRange() { arrayRange<false>(this); }

void QacZTRArrayFloatMax::setRangeInternal(double lo, double hi) {
  const double L = getMin(), U = getMax();
  if (hi < L || lo > U || hi < lo) fail();
  arrayNarrow<true>(this, lo, hi, L, U);
}

void QacZTRArrayFloatMin::setRangeInternal(double lo, double hi) {
  const double L = getMin(), U = getMax();
  if (hi < L || lo > U || hi < lo) fail();
  arrayNarrow<false>(this, -hi, -lo, -U, -L);
}

void QacZTRArrayFloatMax::whenValueInternal(QacIDemonI* d) {
  for (long i = 0; i < _size; ++i) _elements[i]->whenValue(d);
}
void QacZTRArrayFloatMin::whenValueInternal(QacIDemonI* d) {
  for (long i = 0; i < _size; ++i) _elements[i]->whenValue(d);
}
void QacZTRArrayFloatMax::whenRangeInternal(QacIDemonI* d) {
  for (long i = 0; i < _size; ++i) _elements[i]->whenRange(d);
}
void QacZTRArrayFloatMin::whenRangeInternal(QacIDemonI* d) {
  for (long i = 0; i < _size; ++i) _elements[i]->whenRange(d);
}

void QacZTRArrayFloatMax::display(std::ostream& out) const { arrayDisplay(out, this, "QacMax("); }
void QacZTRArrayFloatMin::display(std::ostream& out) const { arrayDisplay(out, this, "QacMin("); }

void QacZTRArrayFloatMax::setArrayMaxMin(double v) {
  long reach = -1, count = 0;
  for (long i = 0; i < _size && count < 2; ++i)
    if (_elements[i]->getMax() >= v) reach = i, ++count;
  if (count == 1) _elements[reach]->setRange(v, QacFloatInf);
}

void QacZTRArrayFloatMin::setArrayMinMax(double v) {
  long reach = -1, count = 0;
  for (long i = 0; i < _size && count < 2; ++i)
    if (_elements[i]->getMin() <= v) reach = i, ++count;
  if (count == 1) _elements[reach]->setRange(-QacFloatInf, v);
}

void QacZTRArrayFloatMax::checkAllNaNs() {
  for (long i = 0; i < _size; ++i) _elements[i]->setRange(-QacFloatInf, QacFloatInf);
}
void QacZTRArrayFloatMin::checkAllNaNs() {
  for (long i = 0; i < _size; ++i) _elements[i]->setRange(-QacFloatInf, QacFloatInf);
}

namespace {
template <class Node>
QacZTRFloatExpI* arrayTree(QacZTRManagerI* m, long n, QacZTRFloatExpI** e,
                           QacZTRFloatExpI* (*pair)(QacZTRFloatExpI*, QacZTRFloatExpI*)) {
  if (n == 1) return e[0];
  while (n >= QacZTRSumSize) {
    const long g = n / QacZTRSumSize;
    const long k = g + (n % QacZTRSumSize ? 1 : 0);
    auto** level = static_cast<QacZTRFloatExpI**>(m->allocate(sizeof(QacZTRFloatExpI*) * k));
    for (long j = 0; j < k; ++j) {
      const long count = j < g ? QacZTRSumSize : n - QacZTRSumSize * g;
      Node* node = new (m) Node(m, count, e + QacZTRSumSize * j);
      node->createEventHandler();
      level[j] = node;
    }
    if (k == 1) return level[0];
    e = level;
    n = k;
  }
  if (n == 2) return pair(e[0], e[1]);
  return new (m) Node(m, n, e);
}

QacZTRFloatExpI* maxPair(QacZTRFloatExpI* x, QacZTRFloatExpI* y) { return new (x->_manager) QacZTRFloatMaxI(x, y); }
QacZTRFloatExpI* minPair(QacZTRFloatExpI* x, QacZTRFloatExpI* y) { return new (x->_manager) QacZTRFloatMinI(x, y); }
}  // namespace

QacZTRFloatExpI* QacZTRMax(QacZTRManagerI* m, long n, QacZTRFloatExpI** e) {
  return arrayTree<QacZTRArrayFloatMax>(m, n, e, maxPair);
}
QacZTRFloatExpI* QacZTRMin(QacZTRManagerI* m, long n, QacZTRFloatExpI** e) {
  return arrayTree<QacZTRArrayFloatMin>(m, n, e, minPair);
}
