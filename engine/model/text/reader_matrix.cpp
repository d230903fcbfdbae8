// The reader's side of transition matrices: the simple and the modifier
// forms, their checks, and the finished node.
#include <cmath>
#include <memory>

#include "engine/model/errors/reporter.h"
#include "engine/model/model.h"
#include "engine/model/text/reader.h"
#include "engine/model/transition_matrix.h"

namespace {

constexpr long kIntMax = 9007199254740991L;

bool integral(double v) { return v >= -double(kIntMax) && v <= double(kIntMax) && v == std::trunc(v); }

// n * n for messages, held at the engine's integer limit.
long squareOf(long n) { return n > 94906265 ? kIntMax : n * n; }

}  // namespace

void QacLaModelReader::setTMatrixDefaults() {
  _tmatrix = QacLaTMatrixState();
  _switches.inTransitionMatrix = false;
}

bool QacLaModelReader::startTMatrix() {
  setTMatrixDefaults();
  _tmatrix.inside = true;
  _switches.inTransitionMatrix = true;
  return true;
}

void QacLaModelReader::destroyTMatrix() {
  if (_tmatrix.node) _model->release(_tmatrix.node);
  setTMatrixDefaults();
}

bool QacLaModelReader::readSimpleTMatrix(QacLaParamList* list) {
  std::unique_ptr<QacLaParamList> owned(list);
  QacLaErrorReporter* r = reporter();
  if (!list->verifyNotAttributes(r) || !list->verifyNotPairsOrTriplets(r) || !list->verifyNotRanges(r)) return false;
  uint64_t count = 0;
  std::unique_ptr<int64_t[]> values(list->getAsIntArray(_model, "transitionMatrix", count));
  if (!values && count > 0) return false;
  const long n = long(std::sqrt(double(count)));
  if (uint64_t(n) * uint64_t(n) != count) {
    r->errorMatrixNotSquare((*list)[0].location, long(count));
    return false;
  }
  owned.reset();
  _tmatrix.node = _model->createTransitionMatrix(n, nullptr);
  _tmatrix.size = n;
  QacTransitionMatrix* m = _tmatrix.node->getMatrix();
  for (long i = 0; i < long(count); ++i) m->setIdxValue(i / n, i % n, values[size_t(i)]);
  return true;
}

bool QacLaModelReader::setTMatrixSize(const QacLaLocation& location, double c) {
  if (_tmatrix.node) {
    reporter()->errorAttributeTwice(location, "matrixSize");
    return false;
  }
  if (!integral(c)) {
    reporter()->errorAttributeNotInteger(location, "matrixSize");
    return false;
  }
  if (c < 0) {
    reporter()->errorAttributeOutOfRange(location, "matrixSize", 0, kIntMax);
    return false;
  }
  _tmatrix.size = long(c);
  _tmatrix.node = _model->createTransitionMatrix(_tmatrix.size, nullptr);
  return true;
}

bool QacLaModelReader::setTMatrixYesNo(const QacLaLocation& location, const char* name, int32_t& field, long yes) {
  if (field != 2) {
    reporter()->errorAttributeTwice(location, name);
    return false;
  }
  field = yes ? 0 : 1;
  return true;
}

bool QacLaModelReader::setTMatrixCompacted(const QacLaLocation& location, long yes) {
  return setTMatrixYesNo(location, "compacted", _tmatrix.compacted, yes);
}

bool QacLaModelReader::setTMatrixSemiConvexity(const QacLaLocation& location, long yes) {
  return setTMatrixYesNo(location, "semiConvex", _tmatrix.semiConvex, yes);
}

bool QacLaModelReader::setTMatrixLMinTI(const QacLaLocation& location, double c) {
  if (_tmatrix.lMinGiven) {
    reporter()->errorAttributeTwice(location, "lMinForTI");
    return false;
  }
  if (!integral(c)) {
    reporter()->errorAttributeNotInteger(location, "lMinForTI");
    return false;
  }
  _tmatrix.lMinGiven = true;
  _tmatrix.lMin = long(c);
  return true;
}

bool QacLaModelReader::setTMatrixLMinTIWildcard(const QacLaLocation& location, double c) {
  const char* name = "lMinForTIUsingWildcard";
  if (_tmatrix.lMinWildcardGiven) {
    reporter()->errorAttributeTwice(location, name);
    return false;
  }
  if (!_tmatrix.lMinGiven) {
    reporter()->errorOtherAttributeFirst(location, "lMinForTI", name);
    return false;
  }
  if (_tmatrix.wildcardIndex < 0) {
    reporter()->errorOtherAttributeFirst(location, "wildcardIndex", name);
    return false;
  }
  if (!integral(c)) {
    reporter()->errorAttributeNotInteger(location, name);
    return false;
  }
  _tmatrix.lMinWildcardGiven = true;
  _tmatrix.lMinWildcard = long(c);
  return true;
}

bool QacLaModelReader::setTMatrixWildcardIndex(const QacLaLocation& location, double c) {
  if (!_tmatrix.node) {
    reporter()->errorOtherAttributeFirst(location, "matrixSize", "wildcardIndex");
    return false;
  }
  if (_tmatrix.wildcardIndex >= 0) {
    reporter()->errorAttributeTwice(location, "wildcardIndex");
    return false;
  }
  if (!integral(c)) {
    reporter()->errorAttributeNotInteger(location, "wildcardIndex");
    return false;
  }
  if (c < 0 || c >= double(_tmatrix.size)) {
    reporter()->errorAttributeOutOfRange(location, "wildcardIndex", 0, _tmatrix.size - 1);
    return false;
  }
  _tmatrix.wildcardIndex = long(c);
  return true;
}

bool QacLaModelReader::startTMatrixValues(const QacLaLocation& location) {
  _tmatrix.row = _tmatrix.column = 0;
  if (!_tmatrix.node) {
    reporter()->errorOtherAttributeFirst(location, "matrixSize", "matrix");
    return false;
  }
  return true;
}

bool QacLaModelReader::setNextTMatrixValue(const QacLaLocation& location, double v) {
  const long n = _tmatrix.size;
  if (_tmatrix.row >= n) {
    reporter()->errorMatrixTooManyValues(location, squareOf(n));
    return false;
  }
  if (!integral(v)) {
    reporter()->errorIntegerExpected(location);
    return false;
  }
  _tmatrix.node->getMatrix()->setIdxValue(_tmatrix.row, _tmatrix.column, long(v));
  if (++_tmatrix.column == n) {
    _tmatrix.column = 0;
    ++_tmatrix.row;
  }
  return true;
}

bool QacLaModelReader::endTMatrixValues(const QacLaLocation& location) {
  // row * n + column counts the values read: it cannot overflow.
  const long n = _tmatrix.size;
  const bool full = _tmatrix.row == n && _tmatrix.column == 0;
  if (!full) {
    reporter()->errorMatrixWrongNumberOfValues(location, squareOf(n), _tmatrix.column + _tmatrix.row * n);
    return false;
  }
  return true;
}

bool QacLaModelReader::startTMatrixMapping(const QacLaLocation& location) {
  if (!_tmatrix.node) {
    reporter()->errorOtherAttributeFirst(location, "matrixSize", "mapping");
    return false;
  }
  _tmatrix.node->getMatrix()->flags &= ~uint64_t(QacTransitionMatrix::TypesAreIndices);
  return true;
}

bool QacLaModelReader::setTMatrixMapping(const QacLaLocation& typeLocation, double t, const QacLaLocation& indexLocation,
                                         double i) {
  if (!integral(t)) {
    reporter()->errorIntegerExpected(typeLocation);
    return false;
  }
  if (!integral(i)) {
    reporter()->errorIntegerExpected(indexLocation);
    return false;
  }
  if (i < 0 || i >= double(_tmatrix.size)) {
    reporter()->errorIntValueOutOfRange(indexLocation, long(i), 0, _tmatrix.size - 1);
    return false;
  }
  QacTransitionMatrix* m = _tmatrix.node->getMatrix();
  if (m->hasType(long(t))) {
    reporter()->errorMatrixTypeAlreadyExists(typeLocation, long(t));
    return false;
  }
  m->addType(long(t), long(i));
  return true;
}

QacLaTransitionMatrix* QacLaModelReader::finishTMatrix(const QacLaLocation& location) {
  if (_tmatrix.size < 0) {
    reporter()->errorMatrixValuesNotSpecified(location);
    return nullptr;
  }
  if (_tmatrix.wildcardIndex >= 0 && _tmatrix.lMinGiven && !_tmatrix.lMinWildcardGiven) {
    reporter()->errorMissingAttribute(location, "lMinForTIUsingWildcard");
    return nullptr;
  }
  QacLaTransitionMatrix* node = _tmatrix.node;
  QacTransitionMatrix* m = node->getMatrix();
  if (_tmatrix.compacted == 0) m->markCompacted();
  if (_tmatrix.semiConvex != 2) {
    m->markSemiConvexityChecked();
    if (_tmatrix.semiConvex == 0) m->markSemiConvex();
  }
  if (_tmatrix.lMinGiven)
    m->markTriangleInequalityComputed(_tmatrix.lMin, _tmatrix.wildcardIndex >= 0 ? _tmatrix.lMinWildcard : -1);
  if (_tmatrix.wildcardIndex >= 0) m->setWildcardIndex(_tmatrix.wildcardIndex);
  m->flags &= ~uint64_t(QacTransitionMatrix::Fresh);
  setTMatrixDefaults();
  return node;
}
