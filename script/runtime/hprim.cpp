// Numbers, booleans, undefined, null, strings, symbols and the symbol table.
#include "script/runtime/hprim.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale>
#include <ostream>
#include <sstream>
#include <vector>

#include "script/runtime/config.h"
#include "script/runtime/vm.h"

// ---- number text ----

int QijHNumber::PrintToBuffer(char* buffer, double x, int mode) {
  int type = QijGetNumberType(x);
  if (type == 1) {
    std::strcpy(buffer, "NaN");
    return 3;
  }
  if (type == 2) {
    std::strcpy(buffer, "Infinity");
    return 8;
  }
  if (type == 3) {
    std::strcpy(buffer, "-Infinity");
    return 9;
  }
  if (x == 0) {
    std::strcpy(buffer, "0");
    return 1;
  }
  if (mode == 0 && NumIsInteger(x) && x >= -2147483647.0 && x <= 2147483647.0) {
    return std::snprintf(buffer, 101, "%d", (int)x);
  }
  std::ostringstream s;
  s.imbue(std::locale::classic());
  s.precision(9);
  double ax = std::fabs(x);
  if (mode == 1 || (ax >= 1e-05 && ax <= 10000000000.0))
    s << std::fixed << x;
  else
    s << std::scientific << x;
  std::string t = s.str();
  if (t.size() > 100) t.resize(100);
  // Trailing non-digits go; a blank ends the text.
  while (!t.empty() && !(t.back() >= '0' && t.back() <= '9')) t.pop_back();
  size_t blank = t.find(' ');
  if (blank != std::string::npos) t.resize(blank);
  if (t.find('e') == std::string::npos && t.find('.') != std::string::npos) {
    while (!t.empty() && t.back() == '0') t.pop_back();
    if (!t.empty() && t.back() == '.') t.pop_back();
  }
  std::memcpy(buffer, t.c_str(), t.size() + 1);
  return (int)t.size();
}

// ---- QijHNumber ----

namespace {
struct NumberPool {
  struct Free {
    Free* next;
  };
  Free* head = nullptr;
  int count = 0;
  bool dead = false;
  ~NumberPool() {
    dead = true;
    while (head) {
      Free* n = head->next;
      ::operator delete(head);
      head = n;
    }
  }
};
thread_local NumberPool numberPool;
}  // namespace

void* QijHNumber::operator new(size_t n) {
  if (n == sizeof(QijHNumber) && numberPool.head) {
    NumberPool::Free* f = numberPool.head;
    numberPool.head = f->next;
    numberPool.count--;
    return f;
  }
  return ::operator new(n);
}

void QijHNumber::operator delete(void* p, size_t n) {
  if (n == sizeof(QijHNumber) && numberPool.count < 4096 && !numberPool.dead) {
    NumberPool::Free* f = static_cast<NumberPool::Free*>(p);
    f->next = numberPool.head;
    numberPool.head = f;
    numberPool.count++;
    return;
  }
  ::operator delete(p);
}

int QijHNumber::equals(const QijHValuePtr& other) {
  if (other->getType() != QIJ_TYPE_NUMBER) return 0;
  double d;
  if (other->toNumberStd(d) != QIJ_STAT_OK) return 0;
  char a[100], b[100];
  std::snprintf(a, sizeof a, "%.10g", _value);
  std::snprintf(b, sizeof b, "%.10g", d);
  // NaN prints as nan or -nan depending on its sign; both are NaN.
  if (std::isnan(_value) && std::isnan(d)) return 1;
  return std::strcmp(a, b) == 0;
}
QijStatus QijHNumber::setNamedProperty(const QijHSymbolPtr&, const QijHValuePtr&) {
  return QIJ_STAT_OK;
}
QijStatus QijHNumber::putNamedProperty(const QijHSymbolPtr&, const QijHValuePtr&) {
  return QIJ_STAT_OK;
}
void QijHNumber::getTypeOf(QijHStringPtr& result) { result = _vm->_typeNumber; }
QijStatus QijHNumber::toStringDefault(QijHStringPtr& result) {
  char b[101];
  int n = PrintToBuffer(b, _value, _vm->getNumberPrintMode());
  result = new QijHString(_vm, b, n, 1);
  return QIJ_STAT_OK;
}
QijStatus QijHNumber::toNumber(double& result) {
  result = _value;
  return QIJ_STAT_OK;
}
QijStatus QijHNumber::toNumberStd(double& result) {
  result = _value;
  return QIJ_STAT_OK;
}
int QijHNumber::isTrue() { return !(std::isnan(_value) || _value == 0); }
QijStatus QijHNumber::applyOpEq(const QijHValuePtr& other, int, QijHValuePtr& result) {
  double d;
  if (other->toNumberStd(d) != QIJ_STAT_OK) {
    result = _vm->_false;
    return QIJ_STAT_OK;
  }
  bool eq;
  if (QijFinite(_value) && QijFinite(d)) {
    eq = _value == d;
  } else {
    int a = QijGetNumberType(_value), b = QijGetNumberType(d);
    eq = a != 1 && b != 1 && a == b;
  }
  result = _vm->getBoolean(eq);
  return QIJ_STAT_OK;
}
QijHValuePtr& QijHNumber::getPrototypeU() { return _vm->_numberPrototype; }

static inline bool numberOf(const QijHValuePtr& v, double& d) {
  if (v->getType() != QIJ_TYPE_NUMBER) return false;
  d = static_cast<QijHNumber*>(v.get())->getValue();
  return true;
}

QijStatus QijHNumber::applyOpAdd(const QijHValuePtr& other, int reversed, QijHValuePtr& result) {
  double b;
  if (!numberOf(other, b)) return QijHValue::applyOpAdd(other, reversed, result);
  _vm->getNumber(_value + b, result);
  return QIJ_STAT_OK;
}
QijStatus QijHNumber::applyOpSub(const QijHValuePtr& other, int reversed, QijHValuePtr& result) {
  double b;
  if (!numberOf(other, b)) return QijHValue::applyOpSub(other, reversed, result);
  _vm->getNumber(reversed ? b - _value : _value - b, result);
  return QIJ_STAT_OK;
}
QijStatus QijHNumber::applyOpMul(const QijHValuePtr& other, int reversed, QijHValuePtr& result) {
  double b;
  if (!numberOf(other, b)) return QijHValue::applyOpMul(other, reversed, result);
  _vm->getNumber(_value * b, result);
  return QIJ_STAT_OK;
}
// IEEE comparisons already answer false for NaN and order the infinities.
#define QIJ_NUMBER_COMPARE(method, op)                                                        \
  QijStatus QijHNumber::method(const QijHValuePtr& other, int reversed, QijHValuePtr& result) { \
    double b;                                                                                 \
    if (!numberOf(other, b)) return QijHValue::method(other, reversed, result);               \
    double l = reversed ? b : _value, r = reversed ? _value : b;                              \
    result = _vm->getBoolean(l op r);                                                         \
    return QIJ_STAT_OK;                                                                       \
  }
QIJ_NUMBER_COMPARE(applyOpLe, <=)
QIJ_NUMBER_COMPARE(applyOpGe, >=)
QIJ_NUMBER_COMPARE(applyOpLt, <)
QIJ_NUMBER_COMPARE(applyOpGt, >)
#undef QIJ_NUMBER_COMPARE

// ---- wrapper objects ----

QijHNumberObject::QijHNumberObject(QijVirtualMachine* vm, double value)
    : QijHNumber(vm, value), _properties(new QijHSymbolMap(vm, 0, 1.3)) {}
void QijHNumberObject::map(QijMapFn fn) {
  QijHNumber::map(fn);
  fn(&_properties);
}
QijStatus QijHNumberObject::getNamedProperty(const QijHSymbolPtr& name, QijHValuePtr& result) {
  QijStatus s = _properties->getNamedProperty(name, result);
  if (s != QIJ_STAT_NOT_FOUND) return s;
  return QijHNumber::getNamedProperty(name, result);
}
QijStatus QijHNumberObject::setNamedProperty(const QijHSymbolPtr& n, const QijHValuePtr& v) {
  return _properties->setNamedProperty(n, v);
}
QijStatus QijHNumberObject::putNamedProperty(const QijHSymbolPtr& n, const QijHValuePtr& v) {
  return _properties->putNamedProperty(n, v);
}
QijStatus QijHNumberObject::deleteNamedProperty(const QijHSymbolPtr& n) {
  return _properties->deleteNamedProperty(n);
}
QijStatus QijHNumberObject::getPropIterator(QijHPropIteratorPtr& result) {
  QijHPropIteratorPtr proto, own;
  if (QijHNumber::getPropIterator(proto) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
  if (_properties->getPropIterator(own) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
  return QijComposeOwnAndProto(_vm, own, proto, result);
}
void QijHNumberObject::getTypeOf(QijHStringPtr& result) { result = _vm->_typeObject; }
QijStatus QijHNumberObject::toString(QijHStringPtr& result) { return QijHValue::toString(result); }
QijStatus QijHNumberObject::applyOpEq(const QijHValuePtr& other, int, QijHValuePtr& result) {
  result = _vm->getBoolean(other.getData() == this);
  return QIJ_STAT_OK;
}

QijHBooleanObject::QijHBooleanObject(QijVirtualMachine* vm, int value)
    : QijHBoolean(vm, value), _properties(new QijHSymbolMap(vm, 0, 1.3)) {}
void QijHBooleanObject::map(QijMapFn fn) {
  QijHBoolean::map(fn);
  fn(&_properties);
}
QijStatus QijHBooleanObject::getNamedProperty(const QijHSymbolPtr& name, QijHValuePtr& result) {
  QijStatus s = _properties->getNamedProperty(name, result);
  if (s != QIJ_STAT_NOT_FOUND) return s;
  return QijHBoolean::getNamedProperty(name, result);
}
QijStatus QijHBooleanObject::setNamedProperty(const QijHSymbolPtr& n, const QijHValuePtr& v) {
  return _properties->setNamedProperty(n, v);
}
QijStatus QijHBooleanObject::putNamedProperty(const QijHSymbolPtr& n, const QijHValuePtr& v) {
  return _properties->putNamedProperty(n, v);
}
QijStatus QijHBooleanObject::deleteNamedProperty(const QijHSymbolPtr& n) {
  return _properties->deleteNamedProperty(n);
}
QijStatus QijHBooleanObject::getPropIterator(QijHPropIteratorPtr& result) {
  QijHPropIteratorPtr proto, own;
  if (QijHBoolean::getPropIterator(proto) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
  if (_properties->getPropIterator(own) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
  return QijComposeOwnAndProto(_vm, own, proto, result);
}
void QijHBooleanObject::getTypeOf(QijHStringPtr& result) { result = _vm->_typeObject; }
QijStatus QijHBooleanObject::toString(QijHStringPtr& result) { return QijHValue::toString(result); }
QijStatus QijHBooleanObject::applyOpEq(const QijHValuePtr& other, int, QijHValuePtr& result) {
  result = _vm->getBoolean(other == _vm->getBoolean(_value));
  return QIJ_STAT_OK;
}

// ---- QijHBoolean, QijHUndef, QijHNull ----

int QijHBoolean::equals(const QijHValuePtr& other) {
  return other->getType() == QIJ_TYPE_BOOLEAN && (other->isTrue() ? 1 : 0) == _value;
}
QijStatus QijHBoolean::setNamedProperty(const QijHSymbolPtr&, const QijHValuePtr&) {
  return QIJ_STAT_OK;
}
QijStatus QijHBoolean::putNamedProperty(const QijHSymbolPtr&, const QijHValuePtr&) {
  return QIJ_STAT_OK;
}
void QijHBoolean::getTypeOf(QijHStringPtr& result) { result = _vm->_typeBoolean; }
QijStatus QijHBoolean::toStringDefault(QijHStringPtr& result) {
  result = _value ? _vm->_strTrue : _vm->_strFalse;
  return QIJ_STAT_OK;
}
QijStatus QijHBoolean::toNumberStd(double& result) {
  result = _value ? 1 : 0;
  return QIJ_STAT_OK;
}
QijHValuePtr& QijHBoolean::getPrototypeU() { return _vm->_booleanPrototype; }

int QijHUndef::equals(const QijHValuePtr& other) { return other->getType() == QIJ_TYPE_UNDEFINED; }
void QijHUndef::getTypeOf(QijHStringPtr& result) { result = _vm->_typeUndefined; }
QijStatus QijHUndef::toStringDefault(QijHStringPtr& result) {
  result = _vm->_typeUndefined;
  return QIJ_STAT_OK;
}
QijStatus QijHUndef::toNumber(double& result) {
  if (QijConfig::GetInternalFlag(0)) return QIJ_STAT_NOT_NUMBER;
  result = _vm->_nan.get() ? static_cast<QijHNumber*>(_vm->_nan.get())->getValue() : QijCreateNan();
  return QIJ_STAT_OK;
}
QijHValuePtr& QijHUndef::getPrototypeU() { return _vm->_undefinedPrototype; }

QijStatus QijHNull::getNamedProperty(const QijHSymbolPtr&, QijHValuePtr&) {
  return QIJ_STAT_NOT_FOUND;
}
QijStatus QijHNull::setNamedProperty(const QijHSymbolPtr&, const QijHValuePtr&) {
  return QIJ_STAT_NOT_FOUND;
}
QijStatus QijHNull::putNamedProperty(const QijHSymbolPtr&, const QijHValuePtr&) {
  return _vm->returnError(RT_CANNOT_ADD_PROPERTIES, self());
}
QijStatus QijHNull::deleteNamedProperty(const QijHSymbolPtr&) { return QIJ_STAT_NOT_FOUND; }
QijStatus QijHNull::getPropIterator(QijHPropIteratorPtr& result) {
  result = new QijHValueArrayIterator(_vm, new QijValueArray(0));
  return QIJ_STAT_OK;
}
QijStatus QijHNull::toStringDefault(QijHStringPtr& result) {
  result = _vm->_strNull;
  return QIJ_STAT_OK;
}
QijStatus QijHNull::toNumberStd(double& result) {
  result = 0;
  return QIJ_STAT_OK;
}

// ---- number reader ----

bool QijStrtod(const char* text, int size, double& result, int& used) {
  used = 0;
  if (size <= 0) return false;
  std::string t(text, size);
  const char* s = t.c_str();
  const char* p = s;
  bool neg = false;
  const char* q = p;
  if (*q == '+' || *q == '-') {
    neg = *q == '-';
    q++;
  }
  // Hexadecimal integers.
  if (q[0] == '0' && (q[1] == 'x' || q[1] == 'X') && std::isxdigit((unsigned char)q[2])) {
    const char* r = q + 2;
    double v = 0;
    while (std::isxdigit((unsigned char)*r)) {
      int c = *r;
      int d = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
      v = v * 16 + d;
      r++;
    }
    result = neg ? -v : v;
    used = (int)(r - s);
    return std::isfinite(result);
  }
  // Decimal numbers; no leading blanks, no words like Infinity or NaN.
  if (!(std::isdigit((unsigned char)*q) || (*q == '.' && std::isdigit((unsigned char)q[1]))))
    return false;
  char* end = nullptr;
  double v = std::strtod(p, &end);
  if (end == p) return false;
  // strtod accepts hex floats and other forms we do not; keep to [digits][.digits][e[+-]digits].
  const char* r = q;
  while (std::isdigit((unsigned char)*r)) r++;
  if (*r == '.') {
    r++;
    while (std::isdigit((unsigned char)*r)) r++;
  }
  if ((*r == 'e' || *r == 'E')) {
    const char* e = r + 1;
    if (*e == '+' || *e == '-') e++;
    if (std::isdigit((unsigned char)*e)) {
      while (std::isdigit((unsigned char)*e)) e++;
      r = e;
    }
  }
  std::string num(p, r - p);
  v = std::strtod(num.c_str(), nullptr);
  result = v;
  used = (int)(r - s);
  return std::isfinite(v);
}

// ---- strings ----

QijHString::QijHString(QijVirtualMachine* vm, const char* text) : QijHPrimitive(vm), _text(text) {
  allocateMemory(_text.getMemory());
}
QijHString::QijHString(QijVirtualMachine* vm, const char* bytes, int length)
    : QijHPrimitive(vm), _text(bytes, length) {
  allocateMemory(_text.getMemory());
}
QijHString::QijHString(QijVirtualMachine* vm, char* bytes, int length, int copy)
    : QijHPrimitive(vm), _text(bytes, length, copy) {
  allocateMemory(_text.getMemory());
}
QijHString::QijHString(QijVirtualMachine* vm, const QijString& text)
    : QijHPrimitive(vm), _text(text) {
  allocateMemory(_text.getMemory());
}
QijHString::~QijHString() { freeMemory(_text.getMemory()); }

int QijHString::equals(const QijHValuePtr& other) {
  if (other->getType() != QIJ_TYPE_STRING) return 0;
  QijHString* o = dynamic_cast<QijHString*>(other.get());
  return o && _text.equals(o->_text);
}

QijStatus QijHString::getNamedProperty(const QijHSymbolPtr& name, QijHValuePtr& result) {
  if (name == _vm->_symLength) {
    _vm->getNumber(_text.getLength(), result);
    return QIJ_STAT_OK;
  }
  return QijHPrimitive::getNamedProperty(name, result);
}
QijStatus QijHString::setNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr&) {
  if (name == _vm->_symLength) return _vm->returnSetReadOnlyPropertyStatus(name, self());
  return QIJ_STAT_NOT_FOUND;
}
QijStatus QijHString::putNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr&) {
  if (name == _vm->_symLength) return _vm->returnSetReadOnlyPropertyStatus(name, self());
  return QIJ_STAT_OK;
}
QijStatus QijHString::deleteNamedProperty(const QijHSymbolPtr& name) {
  if (name == _vm->_symLength) return _vm->returnDeleteDontDeletePropertyStatus(name, self());
  return QIJ_STAT_NOT_FOUND;
}
QijStatus QijHString::getPropIterator(QijHPropIteratorPtr& result) {
  QijHPropIteratorPtr proto;
  QijStatus s = QijHPrimitive::getPropIterator(proto);
  if (s != QIJ_STAT_OK) return s;
  QijHStringPtr len;
  _vm->_symLength->getString(len);
  QijHPropIteratorPtr own(new QijHValueArrayIterator(_vm, new QijValueArray(QijHValuePtr(len))));
  return QijComposeOwnAndProto(_vm, own, proto, result);
}
void QijHString::getTypeOf(QijHStringPtr& result) { result = _vm->_typeString; }
QijStatus QijHString::toStringDefault(QijHStringPtr& result) {
  result = this;
  return QIJ_STAT_OK;
}
QijStatus QijHString::toNumber(double& result) {
  double d;
  int used;
  int size = _text.getSize();
  if (QijStrtod(_text.getStringU(), size, d, used) && used > 0 && used == size) {
    result = d;
    return QIJ_STAT_OK;
  }
  return QIJ_STAT_NOT_NUMBER;
}
QijStatus QijHString::toNumberStd(double& result) {
  double d;
  int used;
  int size = _text.getSize();
  const char* t = _text.getStringU();
  if (QijStrtod(t, size, d, used) && used > 0 && used == size) {
    result = d;
  } else if (std::strcmp(t, "Infinity") == 0) {
    result = QijCreatePosInfinity();
  } else if (std::strcmp(t, "-Infinity") == 0) {
    result = QijCreateNegInfinity();
  } else {
    result = QijCreateNan();
  }
  return QIJ_STAT_OK;
}
int QijHString::isTrue() { return _text.getLength() > 0; }

QijStatus QijHString::applyOpAdd(const QijHValuePtr& other, int reversed, QijHValuePtr& result) {
  QijHStringPtr t;
  if (other->toString(t) != QIJ_STAT_OK) return QIJ_STAT_ERROR;
  QijString text = reversed ? t->_text.catenate(_text) : _text.catenate(t->_text);
  result = new QijHString(_vm, text);
  return QIJ_STAT_OK;
}

QijStatus QijHString::applyOpEq(const QijHValuePtr& other, int reversed, QijHValuePtr& result) {
  if (other->getType() == QIJ_TYPE_NUMBER) {
    double d;
    other->toNumberStd(d);
    QijHValuePtr n;
    _vm->getNumber(d, n);
    return n->applyOpEq(self(), !reversed, result);
  }
  QijHStringPtr t;
  if (other->toString(t) != QIJ_STAT_OK) return QIJ_STAT_ERROR;
  result = _vm->getBoolean(_text.equals(t->_text));
  return QIJ_STAT_OK;
}

QijStatus QijHString::order(int op, const QijHValuePtr& other, int reversed, QijHValuePtr& result) {
  if (other->getType() == QIJ_TYPE_NUMBER) {
    QijHValuePtr me = self();
    switch (op) {
      case QIJ_OP_LE: return other->applyOpLe(me, !reversed, result);
      case QIJ_OP_GE: return other->applyOpGe(me, !reversed, result);
      case QIJ_OP_LT: return other->applyOpLt(me, !reversed, result);
      default: return other->applyOpGt(me, !reversed, result);
    }
  }
  QijHStringPtr t;
  if (other->toString(t) != QIJ_STAT_OK) return QIJ_STAT_ERROR;
  int c = _text.compare(t->_text);
  if (reversed) c = -c;
  bool v;
  switch (op) {
    case QIJ_OP_LE: v = c <= 0; break;
    case QIJ_OP_GE: v = c >= 0; break;
    case QIJ_OP_LT: v = c < 0; break;
    default: v = c > 0; break;
  }
  result = _vm->getBoolean(v);
  return QIJ_STAT_OK;
}
QijStatus QijHString::applyOpLe(const QijHValuePtr& o, int rev, QijHValuePtr& r) {
  return order(QIJ_OP_LE, o, rev, r);
}
QijStatus QijHString::applyOpGe(const QijHValuePtr& o, int rev, QijHValuePtr& r) {
  return order(QIJ_OP_GE, o, rev, r);
}
QijStatus QijHString::applyOpLt(const QijHValuePtr& o, int rev, QijHValuePtr& r) {
  return order(QIJ_OP_LT, o, rev, r);
}
QijStatus QijHString::applyOpGt(const QijHValuePtr& o, int rev, QijHValuePtr& r) {
  return order(QIJ_OP_GT, o, rev, r);
}
QijHValuePtr& QijHString::getPrototypeU() { return _vm->_stringPrototype; }

QijHStringObject::QijHStringObject(QijVirtualMachine* vm, const QijHStringPtr& text)
    : QijHString(vm, text->getText()), _properties(new QijHSymbolMap(vm, 0, 1.3)) {}
void QijHStringObject::map(QijMapFn fn) {
  QijHString::map(fn);
  fn(&_properties);
}
QijStatus QijHStringObject::getNamedProperty(const QijHSymbolPtr& name, QijHValuePtr& result) {
  if (name == _vm->_symLength) {
    _vm->getNumber(_text.getLength(), result);
    return QIJ_STAT_OK;
  }
  QijStatus s = _properties->getNamedProperty(name, result);
  if (s != QIJ_STAT_NOT_FOUND) return s;
  return QijHPrimitive::getNamedProperty(name, result);
}
QijStatus QijHStringObject::setNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr& v) {
  if (name == _vm->_symLength) return _vm->returnSetReadOnlyPropertyStatus(name, self());
  return _properties->setNamedProperty(name, v);
}
QijStatus QijHStringObject::putNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr& v) {
  if (name == _vm->_symLength) return _vm->returnSetReadOnlyPropertyStatus(name, self());
  return _properties->putNamedProperty(name, v);
}
QijStatus QijHStringObject::deleteNamedProperty(const QijHSymbolPtr& name) {
  if (name == _vm->_symLength) return _vm->returnDeleteDontDeletePropertyStatus(name, self());
  return _properties->deleteNamedProperty(name);
}
QijStatus QijHStringObject::getPropIterator(QijHPropIteratorPtr& result) {
  QijHPropIteratorPtr proto, own;
  if (QijHPrimitive::getPropIterator(proto) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
  if (_properties->getPropIterator(own) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
  return QijComposeOwnAndProto(_vm, own, proto, result);
}
void QijHStringObject::getTypeOf(QijHStringPtr& result) { result = _vm->_typeObject; }
QijStatus QijHStringObject::toString(QijHStringPtr& result) { return QijHValue::toString(result); }
QijStatus QijHStringObject::applyOpEq(const QijHValuePtr& other, int reversed,
                                      QijHValuePtr& result) {
  if (other->getType() == QIJ_TYPE_NUMBER) return other->applyOpEq(self(), !reversed, result);
  result = _vm->getBoolean(other.getData() == this);
  return QIJ_STAT_OK;
}

// ---- symbols ----

QijHSymbol::QijHSymbol(QijVirtualMachine* vm, const char* name, int length, QijSymbolTable* table)
    : QijHData(vm), _length(length), _table(table), _symPrevLink(nullptr), _nextSym(nullptr) {
  _name = new char[length + 1];
  if (length > 0) std::memcpy(_name, name, length);
  _name[length] = 0;
}

QijHSymbol::~QijHSymbol() {
  if (_table) {
    _table->_count--;
    if (_nextSym) _nextSym->_symPrevLink = _symPrevLink;
    *_symPrevLink = _nextSym;
  }
  delete[] _name;
}

void QijHSymbol::debugPrintValue(std::ostream& s) { s.write(_name, _length); }
int QijHSymbol::equals(const char* text) const { return std::strcmp(_name, text) == 0; }
void QijHSymbol::getString(QijHStringPtr& result) {
  result = new QijHString(_vm, _name, _length);
}

QijSymbolTable::QijSymbolTable(QijVirtualMachine* vm, int size, int threshold)
    : _size(0), _buckets(nullptr), _vm(vm), _count(0), _threshold(threshold) {
  createTable(size > 0 ? size : 1);
}

QijSymbolTable::~QijSymbolTable() {
  for (int i = 0; i < _size; i++)
    for (QijHSymbol* s = _buckets[i]; s; s = s->_nextSym) s->_table = nullptr;
  delete[] _buckets;
}

void QijSymbolTable::createTable(int size) {
  _size = size;
  _buckets = new QijHSymbol*[size];
  for (int i = 0; i < size; i++) _buckets[i] = nullptr;
}

int QijSymbolTable::hashpjw(const char* name, int length) const {
  if (length <= 0) return 0;
  uint32_t h = 0;
  for (int i = 0; i < length; i++) {
    h = (h << 4) + (unsigned char)name[i];
    uint32_t g = h & 0xF0000000u;
    if (g) h = (h & 0x0FFFFFFFu) ^ (g >> 24);
  }
  return (int)(h % (uint32_t)_size);
}

QijHSymbol* QijSymbolTable::getSymbolInternal(const char* name, int length) {
  int b = hashpjw(name, length);
  QijHSymbol** link = &_buckets[b];
  for (QijHSymbol* s = *link; s; s = s->_nextSym) {
    if (s->_length == length && std::memcmp(s->_name, name, length) == 0) return s;
    link = &s->_nextSym;
  }
  QijHSymbol* sym = new QijHSymbol(_vm, name, length, this);
  sym->_symPrevLink = link;
  *link = sym;
  _count++;
  if ((long long)_size * _threshold < _count) {
    int ns = 2 * _size + 1;
    if (ns % 3 == 0) ns = 2 * _size + 3;
    expand(ns);
  }
  return sym;
}

void QijSymbolTable::expand(int newSize) {
  QijHSymbol** old = _buckets;
  int oldSize = _size;
  createTable(newSize);
  for (int i = 0; i < oldSize; i++) {
    QijHSymbol* s = old[i];
    while (s) {
      QijHSymbol* next = s->_nextSym;
      rehashSymbol(s);
      s = next;
    }
  }
  delete[] old;
}

void QijSymbolTable::rehashSymbol(QijHSymbol* s) {
  int b = hashpjw(s->_name, s->_length);
  s->_nextSym = _buckets[b];
  if (s->_nextSym) s->_nextSym->_symPrevLink = &s->_nextSym;
  s->_symPrevLink = &_buckets[b];
  _buckets[b] = s;
}

void QijSymbolTable::getSymbol(const char* name, int length, QijHSymbolPtr& result) {
  result = getSymbolInternal(name, length);
}
void QijSymbolTable::getSymbol(const char* name, QijHSymbolPtr& result) {
  result = getSymbolInternal(name, (int)std::strlen(name));
}
void QijSymbolTable::getSymbol(const QijHStringPtr& text, QijHSymbolPtr& result) {
  const QijString& t = text->getText();
  result = getSymbolInternal(t.getStringU(), t.getSize());
}

void QijSymbolTable::debugCheckConsistency() {
  std::vector<QijHSymbol*> syms;
  int n = 0;
  for (int i = 0; i < _size; i++)
    for (QijHSymbol* s = _buckets[i]; s; s = s->_nextSym) {
      if (!(n < _count)) QijConfig::AssertFailed("n < _count", "src/idebug", 40);
      syms.push_back(s);
      n++;
    }
  if (n != _count) QijConfig::AssertFailed("n == _count", "src/idebug", 46);
  for (size_t j = 0; j < syms.size(); j++) {
    int b = hashpjw(syms[j]->_name, syms[j]->_length);
    QijHSymbol* found = nullptr;
    for (QijHSymbol* s = _buckets[b]; s; s = s->_nextSym)
      if (s->_length == syms[j]->_length && std::memcmp(s->_name, syms[j]->_name, s->_length) == 0) {
        found = s;
        break;
      }
    if (syms[j] != found) QijConfig::AssertFailed("syms[j] == sym", "src/idebug", 55);
  }
}
