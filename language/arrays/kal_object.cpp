#include "language/arrays/kal_object.h"

#include <ostream>

#include "language/arrays/map.h"
#include "language/tuples/comprehension.h"
#include "language/tuples/set_expr_args.h"
#include "language/tuples/tuple_index.h"
#include "language/tuples/tuple_object.h"
#include "modelling/collections/handles.h"
#include "modelling/collections/range.h"
#include "modelling/constraints/constraint.h"
#include "modelling/env/symbol.h"
#include "modelling/expr/num_var.h"
#include "modelling/objects/extractable.h"

namespace {

uint64_t wordOf(const void* p) { return (uint64_t)(uintptr_t)p; }

bool exactly(const QorExtractableI* x, QorTypeInfo t) { return x && x->getTypeInfo() == t; }

}  // namespace

QorKalObject::QorKalObject(const QorIntExprArg& e) {
  _type = exactly(e.getImpl(), QorIntIndexI::GetTypeInfo()) ? 7 : 5;
  _payload = wordOf(e.getImpl());
}

QorKalObject::QorKalObject(const QorIntVar& v) : QorObjectBase((Type)5, v.getImpl()) {}

QorKalObject::QorKalObject(const QorIntIndex& i) : QorObjectBase((Type)7, i.getImpl()) {}

QorKalObject::QorKalObject(const QorNumExprArg& e) {
  _type = exactly(e.getImpl(), QorNumIndexI::GetTypeInfo()) ? 11 : 9;
  _payload = wordOf(e.getImpl());
}

QorKalObject::QorKalObject(const QorNumVar& v) : QorObjectBase((Type)9, v.getImpl()) {}

QorKalObject::QorKalObject(const QorNumIndex& i) : QorObjectBase((Type)11, i.getImpl()) {}

// Indexes over sets do not exist yet, so set expressions are always plain.
QorKalObject::QorKalObject(const QorIntCollectionExprArg& e) : QorObjectBase((Type)129, e.getImpl()) {}

QorKalObject::QorKalObject(const QorNumCollectionExprArg& e) : QorObjectBase((Type)257, e.getImpl()) {}

QorKalObject::QorKalObject(const QorIntCollection& c) : QorObjectBase(IntCollection, c.getImpl()) {}

QorKalObject::QorKalObject(const QorNumCollection& c) : QorObjectBase(NumCollection, c.getImpl()) {}

QorKalObject::QorKalObject(const QorNumRange&) { throw QorWrongUsage("can not use range in mapItems"); }

QorKalObject::QorKalObject(const QorAnyCollection& c) : QorObjectBase(Untyped, c.getImpl()) {
  if (c.getImpl()) _type = c.getImpl()->isTupleCollection() ? TupleSet : SymbolCollection;
}

QorKalObject::QorKalObject(const QorDiscreteDataCollection& c) : QorObjectBase(Untyped, c.getImpl()) {
  QorDiscreteDataCollectionI* impl = c.getImpl();
  if (!impl) throw QorEmptyHandleException("QorKalObject::QorKalObject QorDiscreteDataCollection: Using empty handle");
  if (impl->isIntCollection())
    _type = IntCollection;
  else if (impl->isNumCollection())
    _type = NumCollection;
  else if (impl->isTupleSet() || impl->isTupleCollection())
    _type = TupleSet;
  else
    _type = SymbolCollection;
}

QorKalObject::QorKalObject(const QorExtractable& e) : QorObjectBase(GetType(e), e.getImpl()) {}

QorKalObject::QorKalObject(const QorConstraint& c) : QorObjectBase((Type)4097, c.getImpl()) {}

QorKalObject::QorKalObject(QorMapI* map) : QorObjectBase(Map, map) {}

QorKalObject::QorKalObject(const QorTupleExprArg& e) {
  QorTupleExprI* x = e.getImpl();
  _payload = wordOf(x);
  if (!x)
    _type = (Type)33;
  else if (exactly(x, QorTuplePatternI::GetTypeInfo()))
    _type = static_cast<QorTuplePatternI*>(x)->getStatus() == QorTuplePatternI::Constant ? TuplePattern : (Type)67;
  else if (exactly(x, QorTupleIndexI::GetTypeInfo()))
    _type = (Type)35;
  else
    _type = (Type)33;
}

QorKalObject::QorKalObject(const QorSymbolExprArg& e) {
  _type = exactly(e.getImpl(), QorSymbolIndexI::GetTypeInfo()) ? 19 : 17;
  _payload = wordOf(e.getImpl());
}

QorKalObject::QorKalObject(const QorTuple& t) : QorObjectBase(Tuple, t.getImpl()) {}

QorKalObject::QorKalObject(const QorTupleSetExprArg& e) : QorObjectBase(GetType(e), e.getImpl()) {}

QorKalObject::QorKalObject(const QorSymbolCollectionExprArg& e) : QorObjectBase((Type)513, e.getImpl()) {}

QorObjectBase::Type QorKalObject::GetType(const QorExtractable& e) {
  QorExtractableI* x = e.getImpl();
  if (!x) return Object;
  QorTypeInfo t = x->getTypeInfo();
  if (t == QorIntIndexI::GetTypeInfo()) return (Type)7;
  if (t == QorNumIndexI::GetTypeInfo()) return (Type)11;
  if (t == QorSymbolIndexI::GetTypeInfo()) return (Type)19;
  if (t == QorTupleIndexI::GetTypeInfo()) return (Type)35;
  if (t == QorConstraintI::GetTypeInfo()) return (Type)4097;
  if (x->isType(QorIntExprI::GetTypeInfo())) return (Type)5;
  if (x->isType(QorNumExprI::GetTypeInfo())) return (Type)9;
  if (QorIntervalVarTypeInfo && t == QorIntervalVarTypeInfo) return (Type)65537;
  return Object;
}

void QorKalObject::display(std::ostream& os) const {
  if (isObject() || _type == Int || _type == Num || _type == Symbol || _type == String) {
    QorObjectBase::display(os);
    return;
  }
  if (_type == Tuple) {
    if (!getPointer()) throw QorWrongUsage("ASSERT FAILED: Use empty handle.");
    QorObjectBase::display(os);
    return;
  }
  if (_type & Map) {
    if (getPointer()) static_cast<const QorAbstractMapI*>(getPointer())->display(os);
    return;
  }
  os << "_";
}

std::ostream& operator<<(std::ostream& os, const QorKalObject& v) {
  v.display(os);
  return os;
}
