#include "modelling/objects/typed_value.h"

#include <cstring>
#include <ostream>

#include "modelling/collections/handles.h"
#include "modelling/collections/range.h"
#include "modelling/env/env.h"
#include "modelling/env/symbol.h"
#include "modelling/objects/env_services.h"
#include "modelling/objects/extractable.h"

void (*QorSymbolConstTypeInfo)() = nullptr;
void* (*QorSymbolConstSymbol)(const void*) = nullptr;

QorObjectBase::QorObjectBase(long v) : _type(Int), _payload((uint64_t)v) {}

QorObjectBase::QorObjectBase(double v) : _type(Num), _payload(0) { std::memcpy(&_payload, &v, sizeof v); }

QorObjectBase::QorObjectBase(const QorSymbol& s) : _type(Symbol), _payload((uint64_t)(uintptr_t)s.getImpl()) {}

QorObjectBase::QorObjectBase(const char* text) : _type(String), _payload((uint64_t)(uintptr_t)text) {}

QorObjectBase::QorObjectBase(const QorIntCollection& c)
    : _type(IntCollection), _payload((uint64_t)(uintptr_t)c.getImpl()) {}

QorObjectBase::QorObjectBase(const QorNumCollection& c)
    : _type(NumCollection), _payload((uint64_t)(uintptr_t)c.getImpl()) {}

QorObjectBase::QorObjectBase(const QorAnyCollection& c) : _type(Untyped), _payload((uint64_t)(uintptr_t)c.getImpl()) {
  if (c.getImpl()) _type = c.getImpl()->isTupleCollection() ? TupleSet : SymbolCollection;
}

QorObjectBase::QorObjectBase(const QorNumRange&) : _type(Untyped), _payload(0) {
  throw QorWrongUsage("can not use range in MapItem");
}

QorObjectBase::QorObjectBase(Type type, void* pointer) : _type(type), _payload((uint64_t)(uintptr_t)pointer) {}

double QorObjectBase::getNum() const {
  double v;
  std::memcpy(&v, &_payload, sizeof v);
  return v;
}

bool QorObjectBase::operator==(const QorObjectBase& o) const {
  if (_type == Int) return o._type == Int && _payload == o._payload;
  if (_type == Num) return o._type == Num && getNum() == o.getNum();
  return _type == o._type && _payload == o._payload;
}

bool QorObjectBase::isTypeCompatible(Type t) const {
  if (t == Object) return isObject();
  return _type == (uint32_t)t;
}

QorObjectBase QorObjectBase::getClone(QorEnvI* env) const {
  if (isObject()) {
    QorExtractableI* x = static_cast<QorExtractableI*>(getPointer());
    QorExtractableI* c = x ? QorCloneIn(env, x) : nullptr;
    if (c && QorSymbolConstTypeInfo && c->getTypeInfo() == QorSymbolConstTypeInfo && QorSymbolConstSymbol)
      return QorObjectBase(Symbol, QorSymbolConstSymbol(c));
    return QorObjectBase((Type)_type, c);
  }
  if (_type & Num) return QorObjectBase(getNum());
  if (_type & Int) return QorObjectBase(getInt());
  QorObjectBase r;
  r._type = _type;
  r._payload = _payload;
  return r;
}

void QorObjectBase::display(std::ostream& os) const {
  if (isObject()) {
    if (getPointer()) static_cast<QorExtractableI*>(getPointer())->display(os);
    return;
  }
  switch (_type) {
    case Int:
      os << getInt();
      return;
    case Num:
      os << getNum();
      return;
    case Symbol:
      if (getPointer()) os << static_cast<QorSymbolI*>(getPointer())->getName();
      return;
    case String: {
      const char* s = static_cast<const char*>(getPointer());
      if (s)
        os << s;
      else
        os.setstate(std::ios::badbit);
      return;
    }
    default:
      os << "...";
  }
}

std::ostream& operator<<(std::ostream& os, const QorObjectBase& v) {
  v.display(os);
  return os;
}
