// Defaults of the value protocol.
#include "script/runtime/hvalue.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "script/runtime/config.h"
#include "script/runtime/vm.h"

// ---- special doubles ----

int QijIsNan(double x) { return std::isnan(x) ? 1 : 0; }
int QijFinite(double x) { return std::isfinite(x) ? 1 : 0; }

double QijCreateNan() {
  uint64_t bits = 0x7FFFFFFFFFFFFFFFULL;
  double d;
  std::memcpy(&d, &bits, sizeof d);
  if (!QijIsNan(d)) QijConfig::AssertFailed("QijIsNan(d)", "src/common", 132);
  return d;
}
double QijCreatePosInfinity() {
  double d = HUGE_VAL;
  if (QijFinite(d)) QijConfig::AssertFailed("!QijFinite(d)", "src/common", 145);
  return d;
}
double QijCreateNegInfinity() {
  double d = -HUGE_VAL;
  if (QijFinite(d)) QijConfig::AssertFailed("!QijFinite(d)", "src/common", 159);
  return d;
}
int QijInfinite(double x, int& sign) {
  if (std::isfinite(x)) return 0;
  sign = std::signbit(x) ? 0x80 : 0;
  return 1;
}
int QijGetNumberType(double x) {
  if (std::isfinite(x)) return 0;
  if (std::isnan(x)) return 1;
  return x > 0 ? 2 : 3;
}
int NumIsInteger(double x) {
  if (x == 0) return 1;
  if (std::isnan(x)) return 0;
  if (x > 0) return x == std::floor(x);
  return x == std::ceil(x);
}

const char* GetOperatorString(int op) {
  static const char* const names[] = {"'+'",  "'-'",  "'*'",  "'/'",   "'%'",   "'&'",     "'|'",
                                      "'^'",  "'~'",  "'<<'", "'>>'",  "'>>>'", "'=='",    "'!='",
                                      "'<='", "'>='", "'<'",  "'>'",   "'!'",   "'void'", "'typeof'"};
  if (op < 0 || op > 20) return "UNKNOW";
  return names[op];
}

// ---- QijHValue ----

int QijHValue::getType() { return QIJ_TYPE_OBJECT; }
int QijHValue::equals(const QijHValuePtr& other) { return other.getData() == this; }

QijStatus QijHValue::getProperty(const QijHValuePtr& key, QijHValuePtr& result) {
  QijHSymbolPtr name;
  if (key->toSymbol(name) != QIJ_STAT_OK) return QIJ_STAT_ERROR;
  return getNamedProperty(name, result);
}
QijStatus QijHValue::getPropertyOrError(const QijHValuePtr& key, QijHValuePtr& result) {
  return getProperty(key, result);
}
QijStatus QijHValue::getNamedPropertyOrError(const QijHSymbolPtr& name, QijHValuePtr& result) {
  return getNamedProperty(name, result);
}
QijStatus QijHValue::putProperty(const QijHValuePtr& key, const QijHValuePtr& value) {
  QijHSymbolPtr name;
  if (key->toSymbol(name) != QIJ_STAT_OK) return QIJ_STAT_ERROR;
  return putNamedProperty(name, value);
}
QijStatus QijHValue::deleteProperty(const QijHValuePtr& key) {
  QijHSymbolPtr name;
  if (key->toSymbol(name) != QIJ_STAT_OK) return QIJ_STAT_ERROR;
  return deleteNamedProperty(name);
}

QijStatus QijHValue::toString(QijHStringPtr& result) {
  QijHValuePtr f;
  QijStatus s = getNamedProperty(_vm->_symToString, f);
  if (s == QIJ_STAT_NOT_FOUND) return toStringDefault(result);
  if (s != QIJ_STAT_OK) return s;
  if (!f->isCallable()) return _vm->returnError(RT_NOT_FUNCTION, f);
  QijHValuePtr r;
  QijHValuePtr me(this);
  s = f->funcall(me, 0, nullptr, r);
  if (s != QIJ_STAT_OK) return s;
  // A toString that answers another kind of value gives that value's own text.
  if (r && r->getType() == QIJ_TYPE_STRING && dynamic_cast<QijHString*>(r.get())) {
    result = QijHStringPtr(static_cast<QijHString*>(r.get()));
    return QIJ_STAT_OK;
  }
  if (!r) r = _vm->_undefined;
  return r->toStringDefault(result);
}

QijStatus QijHValue::toNumber(double& result) {
  int t = getType();
  if (t == QIJ_TYPE_BOOLEAN || t == QIJ_TYPE_DATE || t == QIJ_TYPE_NULL) return toNumberStd(result);
  return QIJ_STAT_NOT_NUMBER;
}
QijStatus QijHValue::toNumberStd(double& result) { return toNumber(result); }
int QijHValue::isTrue() { return 1; }

QijStatus QijHValue::funcall(const QijHValuePtr&, int, const QijHValuePtr*, QijHValuePtr&) {
  return _vm->returnError(RT_NOT_FUNCTION, self());
}
QijStatus QijHValue::construct(int, const QijHValuePtr*, QijHValuePtr&) {
  return _vm->returnError(RT_NOT_CONSTRUCTOR, self());
}
int QijHValue::getArithmeticWeight() { return 0; }

int QijHValue::toStringNoError(QijHStringPtr& result) {
  QijWithTrapErrors guard(_vm, 0);
  // Set the stored error aside while converting, and put it back after.
  QijException* saved = _vm->getException();
  _vm->setException(nullptr);
  QijStatus s = toString(result);
  if (s != QIJ_STAT_OK) {
    QijException* e = _vm->getException();
    _vm->setException(nullptr);
    if (e && e != saved) e->cleanUp();
    _vm->setException(saved);
    return 1;
  }
  _vm->setException(saved);
  return 0;
}

QijStatus QijHValue::toSymbol(QijHSymbolPtr& result) {
  QijHStringPtr s;
  if (toString(s) != QIJ_STAT_OK) return QIJ_STAT_ERROR;
  _vm->getSymbolTable()->getSymbol(s, result);
  return QIJ_STAT_OK;
}

QijStatus QijHValue::toNumberCheck(double& result) {
  if (toNumber(result) != QIJ_STAT_OK) return _vm->returnError(RT_CANNOT_CONVERT_TO_NUMBER, self());
  return QIJ_STAT_OK;
}
QijStatus QijHValue::toNumberStdCheck(double& result) {
  if (toNumberStd(result) != QIJ_STAT_OK)
    return _vm->returnError(RT_CANNOT_CONVERT_TO_NUMBER, self());
  return QIJ_STAT_OK;
}

QijStatus QijHValue::toInt32(int& result) {
  double d;
  QijStatus s = toNumber(d);
  if (s != QIJ_STAT_OK) return QIJ_STAT_NOT_NUMBER;
  if (d > 2147483647.0 || d < -2147483647.0) return QIJ_STAT_INT_OVERFLOW;
  if (std::isnan(d)) {
    result = 0;
    return QIJ_STAT_NOT_INTEGER;
  }
  int i = (int)d;
  result = i;
  return (double)i != d ? QIJ_STAT_NOT_INTEGER : QIJ_STAT_OK;
}
QijStatus QijHValue::toInt32Check(int& result) {
  if (toInt32(result) != QIJ_STAT_OK) return _vm->returnError(RT_CANNOT_CONVERT_TO_INT, self());
  return QIJ_STAT_OK;
}

static uint32_t toUint32Bits(double d) {
  if (!std::isfinite(d)) return 0;
  double t = std::trunc(d);
  double m = std::fmod(t, 4294967296.0);
  if (m < 0) m += 4294967296.0;
  return (uint32_t)m;
}

QijStatus QijHValue::toInt32Std(int& result) {
  double d;
  QijStatus s = toNumberStd(d);
  if (s != QIJ_STAT_OK) {
    if (s != QIJ_STAT_NOT_NUMBER) QijConfig::AssertFailed("s == QIJ_STAT_NOT_NUMBER", "src/hvalue", 207);
    return s;
  }
  result = (int)(int32_t)toUint32Bits(d);
  return QIJ_STAT_OK;
}
QijStatus QijHValue::toInt32StdCheck(int& result) {
  if (toInt32Std(result) != QIJ_STAT_OK) return _vm->returnError(RT_CANNOT_CONVERT_TO_INT, self());
  return QIJ_STAT_OK;
}
QijStatus QijHValue::toUInt32(unsigned int& result) {
  double d;
  QijStatus s = toNumberStd(d);
  if (s != QIJ_STAT_OK) {
    if (s != QIJ_STAT_NOT_NUMBER) QijConfig::AssertFailed("s == QIJ_STAT_NOT_NUMBER", "src/hvalue", 271);
    return s;
  }
  result = toUint32Bits(d);
  return QIJ_STAT_OK;
}
QijStatus QijHValue::toUInt32Check(unsigned int& result) {
  if (toUInt32(result) != QIJ_STAT_OK) return _vm->returnError(RT_CANNOT_CONVERT_TO_INT, self());
  return QIJ_STAT_OK;
}

QijStatus QijHValue::getNumberArgs(const QijHValuePtr& other, double& mine, double& theirs) {
  if (toNumberStdCheck(mine) != QIJ_STAT_OK) return QIJ_STAT_ERROR;
  return other->toNumberStdCheck(theirs);
}
QijStatus QijHValue::getLRNumberArgs(const QijHValuePtr& other, double& left, double& right,
                                     int reversed) {
  double mine, theirs;
  if (toNumberStdCheck(mine) != QIJ_STAT_OK) return QIJ_STAT_ERROR;
  if (other->toNumberStdCheck(theirs) != QIJ_STAT_OK) return QIJ_STAT_ERROR;
  if (reversed) {
    left = theirs;
    right = mine;
  } else {
    left = mine;
    right = theirs;
  }
  return QIJ_STAT_OK;
}
QijStatus QijHValue::getIntArgs(const QijHValuePtr& other, int& mine, int& theirs) {
  if (toInt32StdCheck(mine) != QIJ_STAT_OK) return QIJ_STAT_ERROR;
  return other->toInt32StdCheck(theirs);
}
QijStatus QijHValue::getLRIntArgs(const QijHValuePtr& other, int& left, int& right, int reversed) {
  int mine, theirs;
  if (toInt32StdCheck(mine) != QIJ_STAT_OK) return QIJ_STAT_ERROR;
  if (other->toInt32StdCheck(theirs) != QIJ_STAT_OK) return QIJ_STAT_ERROR;
  if (reversed) {
    left = theirs;
    right = mine;
  } else {
    left = mine;
    right = theirs;
  }
  return QIJ_STAT_OK;
}

QijStatus QijHValue::applyPlus(QijHValuePtr& result) {
  double d;
  if (toNumberStdCheck(d) != QIJ_STAT_OK) return QIJ_STAT_ERROR;
  _vm->getNumber(d, result);
  return QIJ_STAT_OK;
}
QijStatus QijHValue::applyMinus(QijHValuePtr& result) {
  double d;
  if (toNumberStdCheck(d) != QIJ_STAT_OK) return QIJ_STAT_ERROR;
  _vm->getNumber(-d, result);
  return QIJ_STAT_OK;
}
QijStatus QijHValue::applyBitNot(QijHValuePtr& result) {
  int i;
  if (toInt32StdCheck(i) != QIJ_STAT_OK) return QIJ_STAT_ERROR;
  _vm->getNumber((double)~i, result);
  return QIJ_STAT_OK;
}
QijStatus QijHValue::applyLognot(QijHValuePtr& result) {
  result = _vm->getBoolean(!isTrue());
  return QIJ_STAT_OK;
}

// Arithmetic with the special values chosen explicitly; the plain IEEE
// results agree with the rules except for the signs of zero, which
// getNumber folds away.
QijStatus QijHValue::applyOpAdd(const QijHValuePtr& other, int, QijHValuePtr& result) {
  double a, b;
  if (getNumberArgs(other, a, b) != QIJ_STAT_OK) return QIJ_STAT_ERROR;
  _vm->getNumber(a + b, result);
  return QIJ_STAT_OK;
}
QijStatus QijHValue::applyOpSub(const QijHValuePtr& other, int reversed, QijHValuePtr& result) {
  double l, r;
  if (getLRNumberArgs(other, l, r, reversed) != QIJ_STAT_OK) return QIJ_STAT_ERROR;
  _vm->getNumber(l - r, result);
  return QIJ_STAT_OK;
}
QijStatus QijHValue::applyOpMul(const QijHValuePtr& other, int, QijHValuePtr& result) {
  double a, b;
  if (getNumberArgs(other, a, b) != QIJ_STAT_OK) return QIJ_STAT_ERROR;
  _vm->getNumber(a * b, result);
  return QIJ_STAT_OK;
}
QijStatus QijHValue::applyOpDiv(const QijHValuePtr& other, int reversed, QijHValuePtr& result) {
  double l, r;
  if (getLRNumberArgs(other, l, r, reversed) != QIJ_STAT_OK) return QIJ_STAT_ERROR;
  double q;
  if (std::isnan(l) || std::isnan(r)) {
    q = QijCreateNan();
  } else if (std::isinf(l)) {
    if (std::isinf(r)) {
      q = QijCreateNan();
    } else {
      bool neg = (l < 0) != (r < 0);  // a zero divisor counts as positive
      q = neg ? QijCreateNegInfinity() : QijCreatePosInfinity();
    }
  } else if (r == 0) {
    if (l == 0)
      q = QijCreateNan();
    else
      q = l < 0 ? QijCreateNegInfinity() : QijCreatePosInfinity();
  } else if (std::isinf(r)) {
    q = 0;
  } else {
    q = l / r;
  }
  _vm->getNumber(q, result);
  return QIJ_STAT_OK;
}
QijStatus QijHValue::applyOpMod(const QijHValuePtr& other, int reversed, QijHValuePtr& result) {
  double l, r;
  if (getLRNumberArgs(other, l, r, reversed) != QIJ_STAT_OK) return QIJ_STAT_ERROR;
  double m;
  if (std::isnan(l) || std::isnan(r) || std::isinf(l) || r == 0)
    m = QijCreateNan();
  else if (std::isinf(r))
    m = l;
  else
    m = std::fmod(l, r);
  _vm->getNumber(m, result);
  return QIJ_STAT_OK;
}
QijStatus QijHValue::applyOpBitand(const QijHValuePtr& other, int, QijHValuePtr& result) {
  int a, b;
  if (getIntArgs(other, a, b) != QIJ_STAT_OK) return QIJ_STAT_ERROR;
  _vm->getNumber((double)(a & b), result);
  return QIJ_STAT_OK;
}
QijStatus QijHValue::applyOpBitor(const QijHValuePtr& other, int, QijHValuePtr& result) {
  int a, b;
  if (getIntArgs(other, a, b) != QIJ_STAT_OK) return QIJ_STAT_ERROR;
  _vm->getNumber((double)(a | b), result);
  return QIJ_STAT_OK;
}
QijStatus QijHValue::applyOpBitxor(const QijHValuePtr& other, int, QijHValuePtr& result) {
  int a, b;
  if (getIntArgs(other, a, b) != QIJ_STAT_OK) return QIJ_STAT_ERROR;
  _vm->getNumber((double)(a ^ b), result);
  return QIJ_STAT_OK;
}
// Shift counts outside 0..31: 32..63 shift everything out; other counts use
// their low five bits.
QijStatus QijHValue::applyOpLShift(const QijHValuePtr& other, int reversed, QijHValuePtr& result) {
  int l, r;
  if (getLRIntArgs(other, l, r, reversed) != QIJ_STAT_OK) return QIJ_STAT_ERROR;
  uint32_t v;
  if (r >= 32 && r <= 63)
    v = 0;
  else
    v = (uint32_t)l << (r & 31);
  _vm->getNumber((double)(int32_t)v, result);
  return QIJ_STAT_OK;
}
QijStatus QijHValue::applyOpRShift(const QijHValuePtr& other, int reversed, QijHValuePtr& result) {
  int l, r;
  if (getLRIntArgs(other, l, r, reversed) != QIJ_STAT_OK) return QIJ_STAT_ERROR;
  int32_t v;
  if (r >= 32 && r <= 63)
    v = l < 0 ? -1 : 0;
  else
    v = (int32_t)l >> (r & 31);
  _vm->getNumber((double)v, result);
  return QIJ_STAT_OK;
}
QijStatus QijHValue::applyOpURShift(const QijHValuePtr& other, int reversed,
                                    QijHValuePtr& result) {
  int l, r;
  if (getLRIntArgs(other, l, r, reversed) != QIJ_STAT_OK) return QIJ_STAT_ERROR;
  uint32_t v;
  if (r >= 32 && r <= 63)
    v = 0;
  else
    v = (uint32_t)l >> (r & 31);
  _vm->getNumber((double)v, result);
  return QIJ_STAT_OK;
}

QijStatus QijHValue::applyOpEq(const QijHValuePtr& other, int, QijHValuePtr& result) {
  result = _vm->getBoolean(other.getData() == this);
  return QIJ_STAT_OK;
}
QijStatus QijHValue::applyOpNEq(const QijHValuePtr& other, int reversed, QijHValuePtr& result) {
  if (applyOpEq(other, reversed, result) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
  result = _vm->getBoolean(!result->isTrue());
  return QIJ_STAT_OK;
}

QijStatus QijHValue::compareOp(int op, const QijHValuePtr& other, int reversed,
                               QijHValuePtr& result) {
  double l, r;
  if (getLRNumberArgs(other, l, r, reversed) != QIJ_STAT_OK) return QIJ_STAT_ERROR;
  bool v;
  if (std::isnan(l) || std::isnan(r)) {
    v = false;
  } else {
    switch (op) {
      case QIJ_OP_LE: v = l <= r; break;
      case QIJ_OP_GE: v = l >= r; break;
      case QIJ_OP_LT: v = l < r; break;
      default: v = l > r; break;
    }
  }
  result = _vm->getBoolean(v);
  return QIJ_STAT_OK;
}
QijStatus QijHValue::applyOpLe(const QijHValuePtr& o, int rev, QijHValuePtr& r) {
  return compareOp(QIJ_OP_LE, o, rev, r);
}
QijStatus QijHValue::applyOpGe(const QijHValuePtr& o, int rev, QijHValuePtr& r) {
  return compareOp(QIJ_OP_GE, o, rev, r);
}
QijStatus QijHValue::applyOpLt(const QijHValuePtr& o, int rev, QijHValuePtr& r) {
  return compareOp(QIJ_OP_LT, o, rev, r);
}
QijStatus QijHValue::applyOpGt(const QijHValuePtr& o, int rev, QijHValuePtr& r) {
  return compareOp(QIJ_OP_GT, o, rev, r);
}

// ---- QijHPrimitive and QijHFunction ----

QijStatus QijHPrimitive::getNamedProperty(const QijHSymbolPtr& name, QijHValuePtr& result) {
  QijHValuePtr& proto = getPrototypeU();
  if (!proto) return QIJ_STAT_NOT_FOUND;
  return proto->getNamedProperty(name, result);
}
QijStatus QijHPrimitive::setNamedProperty(const QijHSymbolPtr&, const QijHValuePtr&) {
  return QIJ_STAT_NOT_FOUND;
}
QijStatus QijHPrimitive::putNamedProperty(const QijHSymbolPtr&, const QijHValuePtr&) {
  return _vm->returnError(RT_CANNOT_ADD_PROPERTIES, self());
}
QijStatus QijHPrimitive::deleteNamedProperty(const QijHSymbolPtr&) { return QIJ_STAT_NOT_FOUND; }
QijStatus QijHPrimitive::getPropIterator(QijHPropIteratorPtr& result) {
  QijHValuePtr& proto = getPrototypeU();
  if (!proto) {
    result = new QijHValueArrayIterator(_vm, new QijValueArray(0));
    return QIJ_STAT_OK;
  }
  return proto->getPropIterator(result);
}
QijStatus QijHPrimitive::toString(QijHStringPtr& result) { return toStringDefault(result); }

QijHValuePtr& QijHFunction::getPrototypeU() { return _vm->_functionPrototype; }
void QijHFunction::getTypeOf(QijHStringPtr& result) { result = _vm->_typeFunction; }

// ---- operator dispatch ----

QijStatus QijApplyBinaryOp(QijVirtualMachine* vm, int op, const QijHValuePtr& left,
                           const QijHValuePtr& right, QijHValuePtr& result) {
  const QijHValuePtr* recv = &left;
  const QijHValuePtr* other = &right;
  int reversed = 0;
  if (right->getArithmeticWeight() > left->getArithmeticWeight()) {
    recv = &right;
    other = &left;
    reversed = 1;
  }
  QijHValue* r = recv->get();
  switch (op) {
    case QIJ_OP_ADD: return r->applyOpAdd(*other, reversed, result);
    case QIJ_OP_SUB: return r->applyOpSub(*other, reversed, result);
    case QIJ_OP_MUL: return r->applyOpMul(*other, reversed, result);
    case QIJ_OP_DIV: return r->applyOpDiv(*other, reversed, result);
    case QIJ_OP_MOD: return r->applyOpMod(*other, reversed, result);
    case QIJ_OP_BITAND: return r->applyOpBitand(*other, reversed, result);
    case QIJ_OP_BITOR: return r->applyOpBitor(*other, reversed, result);
    case QIJ_OP_BITXOR: return r->applyOpBitxor(*other, reversed, result);
    case QIJ_OP_LSHIFT: return r->applyOpLShift(*other, reversed, result);
    case QIJ_OP_RSHIFT: return r->applyOpRShift(*other, reversed, result);
    case QIJ_OP_URSHIFT: return r->applyOpURShift(*other, reversed, result);
    case QIJ_OP_EQ: return r->applyOpEq(*other, reversed, result);
    case QIJ_OP_NEQ: return r->applyOpNEq(*other, reversed, result);
    case QIJ_OP_LE: return r->applyOpLe(*other, reversed, result);
    case QIJ_OP_GE: return r->applyOpGe(*other, reversed, result);
    case QIJ_OP_LT: return r->applyOpLt(*other, reversed, result);
    case QIJ_OP_GT: return r->applyOpGt(*other, reversed, result);
    default:
      QijConfig::InternalError("Bad binary operator", "src/rcodeexpr", 100);
      result = vm->_undefined;
      return QIJ_STAT_OK;
  }
}

QijStatus QijApplyUnaryOp(QijVirtualMachine* vm, int op, const QijHValuePtr& value,
                          QijHValuePtr& result) {
  switch (op) {
    case QIJ_OP_ADD: return value->applyPlus(result);
    case QIJ_OP_SUB: return value->applyMinus(result);
    case QIJ_OP_BITNOT: return value->applyBitNot(result);
    case QIJ_OP_LOGNOT: return value->applyLognot(result);
    case QIJ_OP_VOID: result = vm->_undefined; return QIJ_STAT_OK;
    case QIJ_OP_TYPEOF: {
      QijHStringPtr t;
      value->getTypeOf(t);
      result = t;
      return QIJ_STAT_OK;
    }
    default:
      QijConfig::InternalError("Bad unary operator", "src/rcodeexpr", 80);
      result = vm->_undefined;
      return QIJ_STAT_OK;
  }
}
