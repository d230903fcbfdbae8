#include "engine/core/element/float_element.h"

#include <cstdlib>
#include <limits>
#include <ostream>

#include "engine/core/arith/int_arrays.h"
#include "engine/core/constraints/ct_demon.h"
#include "engine/core/constraints/member.h"
#include "engine/core/engine/engine.h"
#include "engine/core/farith/float_access.h"
#include "engine/core/floats/float_const.h"
#include "engine/core/manager/engine_handle.h"
#include "engine/core/manager/manager.h"
#include "engine/core/util/msort.h"

bool ForceSimpleFloatElement = std::getenv("QACZTR_FORCE_SIMPLE_FLOAT_ELEMENT") != nullptr;

namespace {
constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr long ElementInferenceLevel = 7;
constexpr long ShortArray = 7;

inline constexpr char ChangeName[] = "QacStaticFltElementEqChange";
inline constexpr char IndexValueName[] = "QacStaticFltElementEqIndexValue";
inline constexpr char IndexDemonName[] = "QacFltElementEqIndexDemon";
inline constexpr char ResultDemonName[] = "QacFltElementEqResultDemon";
using ChangeDemon = QacCtMemberDemonI<QacStaticFltElementEqI, &QacStaticFltElementEqI::whenChange, ChangeName>;
using IndexValueDemon =
    QacCtMemberDemonI<QacStaticFltElementEqI, &QacStaticFltElementEqI::whenIndexValue, IndexValueName>;
using IndexDemon = QacCtMemberDemonI<QacFltElementEqI, &QacFltElementEqI::indexChanged, IndexDemonName>;
using ResultDemon = QacCtMemberDemonI<QacFltElementEqI, &QacFltElementEqI::resultChanged, ResultDemonName>;

QacZTRConstraintI* falseConstraint(QacZTRManagerI* m) { return m->getTrueConstraint()->getOpposite(); }

// A copy of the array on m (an empty one for none), for the constraints
// made from an expression.
QacZTRFloatArray copyArray(QacZTRManagerI* m, QacZTRFloatArray array) {
  if (!array.getImpl()) return new (m) QacZTRFloatArrayI(m, 0L);
  return array.getImpl()->getCopy(m);
}
}  // namespace

// ---------------------------------------------------------------- scanning form

QacStaticFltElementEqI::QacStaticFltElementEqI(QacZTRFloatExpI* result, QacZTRFloatArray array, QacZTRIntVarI* index,
                                               const char* name, long)
    : QacZTRExprEventHandlerConstraintI(index->getManager()), _result(result), _array(array), _index(index) {
  if (name) setName(name);
}

QacStaticFltElementEqI::QacStaticFltElementEqI(QacZTRFloatVar result, QacZTRFloatArray array, QacZTRIntVar index,
                                               const char* name, long k)
    : QacStaticFltElementEqI(result.getImpl(), array, index.getVarImpl(), name, k) {}

void QacStaticFltElementEqI::post() {
  QacZTRManagerI* m = getManager();
  _result->whenRange(QacNewDemon<ChangeDemon>(m, this));
  if (_index->isBound()) return;
  _index->whenDomain(QacNewDemon<ChangeDemon>(m, this));
  _index->whenValue(QacNewDemon<IndexValueDemon>(m, this));
}

void QacStaticFltElementEqI::metaPostDemon(QacZTRDemonI* demon) {
  _result->whenRange(demon);
  _index->whenDomain(demon);
  _index->whenValue(demon);
  _index->setRange(0, size() - 1);
}

void QacStaticFltElementEqI::whenChange() {
  const long n = size();
  _index->setRange(0, n - 1);
  double lo = Inf, hi = -Inf;
  const double rmin = _result->getMin(), rmax = _result->getMax();
  const long last = _index->getMax();
  for (long p = _index->getMin();;) {
    const long next = _index->getNextHigher(p);
    const double v = value(p);
    if (rmin <= v && v <= rmax) {
      if (v < lo) lo = v;
      if (v > hi) hi = v;
    } else {
      _index->removeValue(p);
    }
    if (p >= last || next == p) break;
    p = next;
  }
  if (lo > hi) fail();
  _result->setRange(lo, hi);
}

void QacStaticFltElementEqI::whenIndexValue() {
  const double v = value(_index->getValue());
  _result->setRange(v, v);
}

long QacStaticFltElementEqI::searchSupport(long a, long b) const {
  const double rmin = _result->getMin(), rmax = _result->getMax();
  long p = a + 1;
  if (p < _index->getMin()) p = _index->getMin();
  const long last = b - 1 < _index->getMax() ? b - 1 : _index->getMax();
  if (p > last) return -1;
  if (!_index->isInDomain(p)) {
    const long q = _index->getNextHigher(p);
    if (q == p) return -1;
    p = q;
  }
  while (p <= last) {
    if (p >= 0 && p < size() && rmin <= value(p) && value(p) <= rmax) return p;
    const long q = _index->getNextHigher(p);
    if (q == p) break;
    p = q;
  }
  return -1;
}

bool QacStaticFltElementEqI::isViolated() const { return searchSupport(-1, size()) == -1; }

// ---------------------------------------------------------------- incremental form

QacFltElementEqI::QacFltElementEqI(QacZTRFloatExpI* result, QacZTRFloatArray array, QacZTRIntVarI* index,
                                   const char* name, long k)
    : QacStaticFltElementEqI(result, array, index, name, k),
      _minSupport(index->getManager(), 0),
      _maxSupport(index->getManager(), 0) {}

QacFltElementEqI::QacFltElementEqI(QacZTRFloatVar result, QacZTRFloatArray array, QacZTRIntVar index,
                                   const char* name, long k)
    : QacFltElementEqI(result.getImpl(), array, index.getVarImpl(), name, k) {}

int QacFltElementEqI::CompareCells(const Cell* a, const Cell* b) {
  if (a->value != b->value) return a->value < b->value ? -1 : 1;
  return a->position < b->position ? -1 : 1;
}

void QacFltElementEqI::prepropagate() {
  _index->setRange(0, size() - 1);
  double lo = Inf, hi = -Inf;
  const long last = _index->getMax();
  for (long p = _index->getMin();;) {
    const double v = value(p);
    if (v < lo) lo = v;
    if (v > hi) hi = v;
    const long next = _index->getNextHigher(p);
    if (p >= last || next == p) break;
    p = next;
  }
  _result->setRange(lo, hi);
}

void QacFltElementEqI::init() {
  QacZTRManagerI* m = getManager();
  const long n = size();
  auto* cells = static_cast<Cell*>(m->getAnyTmpArray(2 * n));
  for (long p = 0; p < n; ++p) cells[p] = Cell{p, value(p)};
  QacMsortWords(cells, n, 2, reinterpret_cast<QacMsortCompare>(&CompareCells));
  _rankOf = static_cast<int64_t*>(m->allocate(sizeof(int64_t) * n));
  _positionAtRank = static_cast<int64_t*>(m->allocate(sizeof(int64_t) * n));
  for (long r = 0; r < n; ++r) {
    _positionAtRank[r] = cells[r].position;
    _rankOf[cells[r].position] = r;
  }
  m->returnAnyTmpArray(cells);
  const double rmin = _result->getMin(), rmax = _result->getMax();
  long low = n, high = -1;
  const long last = _index->getMax();
  for (long p = _index->getMin();;) {
    const double v = value(p);
    if (v >= rmin && _rankOf[p] < low) low = _rankOf[p];
    if (v <= rmax && _rankOf[p] > high) high = _rankOf[p];
    const long next = _index->getNextHigher(p);
    if (p >= last || next == p) break;
    p = next;
  }
  if (low == n || high < 0) fail();
  _minSupport.setValue(m, _positionAtRank[low]);
  _maxSupport.setValue(m, _positionAtRank[high]);
}

void QacFltElementEqI::post() {
  QacZTRManagerI* m = getManager();
  init();
  if (!_result->isBound()) _result->whenRange(QacNewDemon<ResultDemon>(m, this));
  if (!_index->isBound()) _index->whenDomain(QacNewDemon<IndexDemon>(m, this));
}

void QacFltElementEqI::propagate() { _result->setRange(value(_minSupport), value(_maxSupport)); }

void QacFltElementEqI::moveMinSupport(long position, double bound) {
  const long n = size();
  _index->removeValue(position);
  for (long r = _rankOf[position] + 1; r < n; ++r) {
    const long q = _positionAtRank[r];
    if (value(q) >= bound && _index->isInDomain(q)) {
      _result->setRange(value(q), Inf);
      _minSupport.setValue(getManager(), q);
      return;
    }
    _index->removeValue(q);
  }
  fail();
}

void QacFltElementEqI::moveMaxSupport(long position, double bound) {
  _index->removeValue(position);
  for (long r = _rankOf[position] - 1; r >= 0; --r) {
    const long q = _positionAtRank[r];
    if (value(q) <= bound && _index->isInDomain(q)) {
      _result->setRange(-Inf, value(q));
      _maxSupport.setValue(getManager(), q);
      return;
    }
    _index->removeValue(q);
  }
  fail();
}

void QacFltElementEqI::indexChanged() {
  if (_index->isBound()) {
    const double v = value(_index->getValue());
    _result->setRange(v, v);
    return;
  }
  const double rmin = _result->getMin(), rmax = _result->getMax();
  if (!_index->isInDomain(_minSupport)) moveMinSupport(_minSupport, rmin);
  if (!_index->isInDomain(_maxSupport)) moveMaxSupport(_maxSupport, rmax);
}

void QacFltElementEqI::resultChanged() {
  const double rmin = _result->getMin(), rmax = _result->getMax();
  if (rmin == rmax && _index->isBound() && value(_index->getValue()) == rmin) return;
  // A support is passed only when the result's bound went beyond its value;
  // a bound that the result reports below it (a computed result) is raised
  // back instead of losing a valid position.
  const double low = value(_minSupport);
  if (rmin > low) moveMinSupport(_minSupport, rmin);
  else if (rmin < low) _result->setRange(low, Inf);
  const double high = value(_maxSupport);
  if (rmax < high) moveMaxSupport(_maxSupport, rmax);
  else if (rmax > high) _result->setRange(-Inf, high);
}

// ---------------------------------------------------------------- the expression

namespace {
// The index is an integer variable, which does not invalidate float caches
// itself: this demon does, on every change of its domain.
class RecomputeOnIndexI : public QacIDemonI {
public:
  explicit RecomputeOnIndexI(QacZTRFloatExpI* expression) : _expression(expression) {}
  void propagate() override { _expression->reComputePart(); }

private:
  QacZTRFloatExpI* _expression;
};
}  // namespace

QacElemFltCst::QacElemFltCst(QacZTRFloatArray array, QacZTRIntExp index)
    : QacZTRFloatExpI(index.getImpl()->getManager()), _array(array), _index(index) {
  _index._whenDomain(new (_manager->getHeap()) RecomputeOnIndexI(this));
}

void QacElemFltCst::indexWindow(long& lo, long& hi) const {
  if (!_array.getImpl()) fail();
  const long n = _array._getSize();
  const long imin = _index._getMin(), imax = _index._getMax();
  lo = imin > 0 ? imin : 0;
  hi = imax < n - 1 ? imax : n - 1;
  if (hi < 0 || lo >= n) fail();
}

void QacElemFltCst::extremes(double& min, double& max) const {
  long lo, hi;
  indexWindow(lo, hi);
  if (_index._getMin() < 0 || _index._getMax() >= _array._getSize()) {
    min = -Inf;
    max = Inf;
    return;
  }
  min = max = _array[lo];
  for (long p = lo; p < hi;) {
    p = _index._getNextHigher(p);
    const double v = _array[p];
    if (v < min) min = v;
    if (v > max) max = v;
  }
}

double QacElemFltCst::getMin() const {
  double m, M;
  extremes(m, M);
  return m;
}

double QacElemFltCst::getMax() const {
  double m, M;
  extremes(m, M);
  return M;
}

void QacElemFltCst::computeRange() { extremes(_min, _max); }

void QacElemFltCst::setRangeInternal(double a, double b) {
  double m, M;
  extremes(m, M);
  if (m > M) fail();
  if (a <= m && M <= b) return;
  if (M < a || m > b || a > b) fail();
  long lo, hi;
  indexWindow(lo, hi);
  auto fits = [&](long p) { return a <= _array[p] && _array[p] <= b; };
  long first = lo;
  if (!_index._isInDomain(first)) first = _index._getNextHigher(first);
  while (first < hi && !fits(first)) first = _index._getNextHigher(first);
  if (first >= hi) {
    if (!fits(hi)) fail();
    _index._setValue(hi);
    reComputePart();
    return;
  }
  long last = hi;
  if (!_index._isInDomain(last)) last = _index._getNextLower(last);
  while (last > first && !fits(last)) last = _index._getNextLower(last);
  _index._setRange(first, last);
  for (long p = _index._getNextHigher(first); p < last; p = _index._getNextHigher(p))
    if (!fits(p)) _index._removeValue(p);
  reComputePart();
}

void QacElemFltCst::whenValueInternal(QacIDemonI* demon) { _index._whenDomain(demon); }
void QacElemFltCst::whenRangeInternal(QacIDemonI* demon) { _index._whenDomain(demon); }
void QacElemFltCst::markDependency(QacIDemonI* demon) { _index.getVarImpl()->markDependency(demon); }

QacZTRFloatExpI* QacElemFltCst::createVariable() {
  QacZTRManagerI* m = _manager;
  QacZTRFloatArray copy = copyArray(m, _array);
  double lo, hi;
  extremes(lo, hi);
  QacZTRFloatExpI* var = QacZTRNewFloatVar(m, lo, hi);
  m->add(QacElementEqInternal(QacZTRFloatVar(var), copy, _index, nullptr), nullptr);
  return var;
}

QacZTRConstraintI* QacElemFltCst::getConstraintEq(QacZTRFloatExp y) {
  return QacElementEqInternal(QacZTRFloatVar(y), copyArray(_manager, _array), _index, nullptr);
}

void QacElemFltCst::display(std::ostream& out) const {
  out << "QacElem ";
  const long n = _array.getImpl() ? _array._getSize() : 0;
  const long a = _index._isInDomain(0) ? 0 : _index._getNextHigher(0);
  if (a >= 0 && _index._isInDomain(a) && a < n) {
    const long b = _index._isInDomain(n - 1) ? n - 1 : _index._getNextLower(n - 1);
    if (a == b) {
      out << _array[a];
      return;
    }
    out << "[";
    for (long p = a; p < b; p = _index._getNextHigher(p)) out << _array[p] << " ";
    out << _array[b] << "]";
    return;
  }
  out << "Bad Index:" << _index << ")";
}

// ---------------------------------------------------------------- builders

QacZTRConstraintI* QacElementEqInternal(QacZTRFloatVar result, QacZTRFloatArray array, QacZTRIntVar index,
                                        const char* name) {
  QacZTRFloatExpI* r = result.getImpl();
  if (r->_min == r->_max) return QacElementEqInternal(r->_min, array, index, name);
  QacZTRManagerI* m = index.getVarImpl()->getManager();
  const long n = array.getImpl() ? array._getSize() : 0;
  if (n <= 0) return falseConstraint(m);
  if (n < ShortArray || ForceSimpleFloatElement) return new (m) QacStaticFltElementEqI(result, array, index, name, 0);
  return new (m) QacFltElementEqI(result, array, index, name, 0);
}

QacZTRConstraintI* QacElementEqInternal(double v, QacZTRFloatArray array, QacZTRIntVar index, const char* name) {
  QacZTRManagerI* m = index.getVarImpl()->getManager();
  const long n = array.getImpl() ? array._getSize() : 0;
  long count = 0;
  for (long p = 0; p < n; ++p)
    if (array[p] == v) ++count;
  if (count == 0) return falseConstraint(m);
  QacZTRIntArray positions;
  positions._ctor(m, count, 0L);
  count = 0;
  for (long p = 0; p < n; ++p)
    if (array[p] == v) positions[count++] = p;
  QacZTRConstraintI* ct = QacMember(index.getVarImpl(), count, positions.getImpl());
  if (name) ct->setName(name);
  return ct;
}

QacZTRFloatExp QacElem(QacZTRFloatArray array, QacZTRIntExp index) {
  QacZTRManagerI* m = index.getImpl()->getManager();
  const long n = array.getImpl() ? array._getSize() : 0;
  if (index._isFixed()) {
    const long p = index._getValue();
    if (p >= 0 && p < n) return QacZTRFloatConst(m, array[p], nullptr);
  }
  auto* e = new (m) QacElemFltCst(array, index);
  QacCPEngineI* engine = QacFloatEngineOf(m).getImpl();
  if (!engine || engine->getInferenceLevel(ElementInferenceLevel) <= QacCPEngineParam::Low) return e;
  return e->createVariable();
}

QacZTRFloatExp QacZTRFloatArray::operator[](QacZTRIntExp index) const { return QacElem(*this, index); }
