#include "engine/model/catalog/parsed_args.h"

#include <new>

#include "engine/model/catalog/number_writer.h"
#include "engine/model/errors/reporter.h"
#include "engine/model/model.h"
#include "engine/model/nodes.h"

QacLaParameter QacLaParameter::node(QacLaObject* n, const QacLaLocation& at) {
  QacLaParameter p;
  p.kind = Node;
  p.first = reinterpret_cast<uint64_t>(n);
  p.location = at;
  return p;
}

QacLaParameter QacLaParameter::number(double v, const QacLaLocation& at) {
  QacLaParameter p;
  p.kind = Number;
  p.first = bitsOf(v);
  p.location = at;
  return p;
}

QacLaParameter QacLaParameter::range(int64_t lo, int64_t hi, const QacLaLocation& at) {
  QacLaParameter p;
  p.kind = Range;
  p.first = uint64_t(lo);
  p.second = uint64_t(hi);
  p.location = at;
  return p;
}

QacLaParameter QacLaParameter::pair(double x, double y, const QacLaLocation& at, const QacLaLocation& secondAt) {
  QacLaParameter p;
  p.kind = Pair;
  p.first = bitsOf(x);
  p.second = bitsOf(y);
  p.location = at;
  p.secondLocation = secondAt;
  return p;
}

QacLaParameter QacLaParameter::triplet(double x, double y, double z, const QacLaLocation& at,
                                       const QacLaLocation& secondAt) {
  QacLaParameter p = pair(x, y, at, secondAt);
  p.kind = Triplet;
  p.third = bitsOf(z);
  return p;
}

QacLaParameter QacLaParameter::keyword(const char* word, const QacLaLocation& at) {
  QacLaParameter p;
  p.kind = Null;
  p.name = word;
  p.location = at;
  return p;
}

void QacLaErrorConstraintInExpression(QacLaErrorReporter* reporter, const QacLaObject* constraint) {
  const char* name = constraint->getFunctionName();
  reporter->errorNotInMetaconstraint(constraint, name ? name : QacLaGetTypeName(constraint->getType()));
}

bool QacLaUsableNode(QacLaErrorReporter* reporter, const QacLaObject* n) {
  if (!n || n->getFlavor() == QacLaFlavor::Unknown) return false;
  if (n->getFlavor() == QacLaFlavor::Constraint) {
    QacLaErrorConstraintInExpression(reporter, n);
    return false;
  }
  return true;
}

bool QacLaConstantValue(const QacLaObject* node, double& value) {
  if (!node || !node->isType(QacLaType::Constant)) return false;
  value = static_cast<const QacLaConstant*>(node)->getValue();
  return true;
}

bool QacLaParameter::setAttribute(const QacLaLocation& at, const char* attributeName) {
  name = attributeName;
  location = at;
  return true;
}

const char* QacLaParameter::getFlavorName() const {
  switch (kind) {
    case Node:
      return getNode() ? QacLaGetFlavorName(getNode()->getFlavor()) : "null";
    case Number:
      return QacIsExactInteger(getNumber()) ? "int" : "float";
    case Range:
      return "Range";
    case Pair:
      return "Pair";
    case Triplet:
      return "Triplet";
    case Null:
      break;
  }
  return "null";
}

bool QacLaParameter::convertToInt(int64_t& value) const {
  double v;
  if (kind == Number) {
    v = getNumber();
  } else if (kind != Node || !QacLaConstantValue(getNode(), v)) {
    return false;
  }
  if (!QacIsExactInteger(v)) return false;
  value = int64_t(v);
  return true;
}

bool QacLaParameter::convertAttributeToIntRangeInternal(QacLaErrorReporter* reporter, int64_t& lo, int64_t& hi,
                                                        int64_t min, int64_t max) const {
  int64_t l, h;
  if (kind == Range) {
    l = getMin();
    h = getMax();
  } else if (kind == Number && QacIsExactInteger(getNumber())) {
    l = h = int64_t(getNumber());
  } else {
    // A node, even a constant one, is no integer range here.
    reporter->errorAttributeNotIntRange(location, name);
    return false;
  }
  if (l < min || l > max || h < min || h > max) {
    reporter->errorAttributeOutOfRange(location, name, min, max);
    return false;
  }
  lo = l;
  hi = h;
  return true;
}

void QacLaParameter::writeFloat(std::ostream& stream, double value) { QacLaWriteFloat(stream, value); }

void QacLaParamList::append(const QacLaParameter& p) {
  if (_count == _capacity) {
    int64_t capacity = _capacity ? 2 * _capacity : 5;
    QacLaParameter* grown = new QacLaParameter[capacity];
    for (int64_t i = 0; i < _count; ++i) grown[i] = _params[i];
    delete[] _params;
    _params = grown;
    _capacity = capacity;
  }
  _params[_count++] = p;
}

void QacLaParamList::readArray(const int64_t* values, int64_t n) {
  int64_t i = 0;
  while (i < n) {
    int64_t v = values[i];
    // Compared without overflow: a value may be the largest integer.
    auto next = [](int64_t a, int64_t b) { return a < INT64_MAX && b == a + 1; };
    if (i + 2 < n && next(v, values[i + 1]) && next(values[i + 1], values[i + 2])) {
      int64_t j = i + 2;
      while (j + 1 < n && next(values[j], values[j + 1])) ++j;
      append(QacLaParameter::range(v, values[j]));
      i = j + 1;
    } else {
      append(QacLaParameter::number(double(v)));
      ++i;
    }
  }
}

void QacLaParamList::readFloatArray(const double* values, int64_t n) {
  for (int64_t i = 0; i < n; ++i) append(QacLaParameter::number(values[i]));
}

void QacSafeStrcpy(char* destination, const char* source, size_t size) {
  if (size == 0) return;
  size_t n = std::strlen(source);
  if (n > size - 1) n = size - 1;
  std::memcpy(destination, source, n);
  std::memset(destination + n, 0, size - n);
}

void QacSafeStrcat(char* destination, const char* source, size_t size) {
  if (size == 0) return;
  size_t l = strnlen(destination, size - 1);
  QacSafeStrcpy(destination + l, source, size - l);
}

void QacLaParamList::printParamFlavors(char* buffer, size_t size) const {
  QacSafeStrcpy(buffer, "", size);
  for (int64_t i = 0; i < _count; ++i) {
    QacSafeStrcat(buffer, _params[i].getFlavorName(), size);
    if (i + 1 < _count) QacSafeStrcat(buffer, ", ", size);
  }
}

int64_t QacLaParamList::getNamedParameterIndex() const {
  for (int64_t i = 0; i < _count; ++i) {
    if (_params[i].isNamed()) return i;
  }
  return -1;
}

bool QacLaParamList::verifyNotAttributes(QacLaErrorReporter* reporter) const {
  int64_t i = getNamedParameterIndex();
  if (i < 0) return true;
  reporter->errorNotAttribute(_params[i].location);
  return false;
}

bool QacLaParamList::verifyAllAttributes(QacLaErrorReporter* reporter) const {
  for (int64_t i = 0; i < _count; ++i) {
    const QacLaParameter& p = _params[i];
    if (!p.isNamed()) {
      reporter->errorNeedAttributes(p.location);
      return false;
    }
    for (int64_t j = 0; j < i; ++j) {
      if (std::strcmp(_params[j].name, p.name) == 0) {
        reporter->errorAttributeTwice(_params[j].location, p.name);
        return false;
      }
    }
  }
  return true;
}

bool QacLaParamList::verifyNotRanges(QacLaErrorReporter* reporter) const {
  for (const QacLaParameter& p : *this) {
    if (p.kind == QacLaParameter::Range) {
      reporter->errorRangeDisallowed(p.location);
      return false;
    }
  }
  return true;
}

bool QacLaParamList::verifyNotPairsOrTriplets(QacLaErrorReporter* reporter) const {
  for (const QacLaParameter& p : *this) {
    if (p.kind == QacLaParameter::Pair || p.kind == QacLaParameter::Triplet) {
      reporter->errorInvalidExpression(p.location);
      return false;
    }
  }
  return true;
}

namespace {

// A usable value: a number, or a present node of a flavor other than
// unknown and constraint (error 112 for a constraint; an unknown flavor or a
// missing node was reported where it failed).
bool usableValue(QacLaErrorReporter* reporter, const QacLaParameter& p, bool rangeToo) {
  switch (p.kind) {
    case QacLaParameter::Number:
      return true;
    case QacLaParameter::Range:
      return rangeToo;
    case QacLaParameter::Node:
      return QacLaUsableNode(reporter, p.getNode());
    default:
      return false;
  }
}

}  // namespace

bool QacLaParamList::verifyValidFlavors(QacLaErrorReporter* reporter) const {
  for (const QacLaParameter& p : *this) {
    if (!usableValue(reporter, p, false)) return false;
  }
  return true;
}

bool QacLaParamList::verifyValidArrayFlavors(QacLaErrorReporter* reporter) const {
  for (const QacLaParameter& p : *this) {
    if (!usableValue(reporter, p, true)) return false;
  }
  return true;
}

bool QacLaParamList::verifyNormalFunctionParams(QacLaErrorReporter* reporter) const {
  return verifyNotAttributes(reporter) && verifyNotRanges(reporter) && verifyNotPairsOrTriplets(reporter) &&
         verifyValidFlavors(reporter);
}

bool QacLaParamList::verifyArrayParams(QacLaErrorReporter* reporter) const {
  int64_t i = getNamedParameterIndex();
  if (i >= 0) {
    reporter->errorAttributeInArray(_params[i].location);
    return false;
  }
  return verifyNotPairsOrTriplets(reporter) && verifyValidArrayFlavors(reporter);
}

bool QacLaParamList::verifyStepFunction(QacLaErrorReporter* reporter, const char* functionName,
                                        int64_t smallestY) const {
  if (!verifyNotAttributes(reporter)) return false;
  double previousX = 0;
  for (int64_t i = 0; i < _count; ++i) {
    const QacLaParameter& p = _params[i];
    if (p.kind != QacLaParameter::Pair) {
      reporter->errorAllParamsMustBePairs(p.location);
      return false;
    }
    double x = p.getFirst(), y = p.getSecond();
    if (!QacIsExactInteger(x)) {
      reporter->errorIntegerExpected(p.location);
      return false;
    }
    if (x < double(QorIntervalMin) || x > double(QorIntervalMax)) {
      reporter->errorIntValueOutOfRange(p.location, long(x), QorIntervalMin, QorIntervalMax);
      return false;
    }
    if (!QacIsExactInteger(y)) {
      reporter->errorIntegerExpected(p.secondLocation);
      return false;
    }
    if (y < double(smallestY)) {
      reporter->errorIntValueOutOfRange(p.secondLocation, long(y), smallestY, QacIntMax);
      return false;
    }
    if (i > 0 && !(x > previousX)) {
      reporter->errorIntXValuesNotSorted(p.location, functionName, long(previousX), long(x));
      return false;
    }
    previousX = x;
  }
  return true;
}

namespace {
constexpr uint64_t kMaxExpandedValues = uint64_t(1) << 27;
}  // namespace

int64_t* QacLaParamList::getAsIntArray(QacLaModel* model, const char* what, uint64_t& count) const {
  uint64_t length = 0;
  for (const QacLaParameter& p : *this) {
    if (p.kind == QacLaParameter::Range) {
      if (p.getMax() >= p.getMin()) length += uint64_t(p.getMax()) - uint64_t(p.getMin()) + 1;
      if (length > kMaxExpandedValues) QacThrowExceptionNoMoreMemory();
      continue;
    }
    int64_t v;
    if (!p.convertToInt(v)) {
      if (QacLaErrorReporter* r = model->getErrorReporter()) r->errorIntParamsExpected(p.location, what);
      count = 1;
      return nullptr;
    }
    ++length;
  }
  // A range such as 0..intmax would take the memory and the time of the
  // machine; past this many values it counts as memory exhausted.
  if (length > kMaxExpandedValues) QacThrowExceptionNoMoreMemory();
  int64_t* values = new (std::nothrow) int64_t[length];
  if (!values) QacThrowExceptionNoMoreMemory();
  uint64_t k = 0;
  for (const QacLaParameter& p : *this) {
    if (p.kind == QacLaParameter::Range) {
      for (int64_t v = p.getMin(); v <= p.getMax(); ++v) values[k++] = v;
    } else {
      int64_t v = 0;
      p.convertToInt(v);
      values[k++] = v;
    }
  }
  count = length;
  return values;
}

double* QacLaParamList::getAsFloatArray(QacLaModel* model) const {
  QacLaErrorReporter* r = model->getErrorReporter();
  for (const QacLaParameter& p : *this) {
    if (p.kind == QacLaParameter::Range) {
      if (r) r->errorRangeDisallowed(p.location);
      return nullptr;
    }
  }
  double* values = new double[_count];
  for (int64_t i = 0; i < _count; ++i) {
    const QacLaParameter& p = _params[i];
    if (p.kind == QacLaParameter::Number) {
      values[i] = p.getNumber();
    } else if (!(p.kind == QacLaParameter::Node && QacLaConstantValue(p.getNode(), values[i]))) {
      if (r) r->errorArrayFloatExpected(p.location);
      delete[] values;
      return nullptr;
    }
  }
  return values;
}
