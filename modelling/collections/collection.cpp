// The abstract collection tree: naming, properties, locking, default lookups,
// handles and the collection exceptions.
#include "modelling/collections/collection.h"

#include <cmath>
#include <cstring>
#include <ostream>
#include <sstream>
#include <string>

#include "modelling/env/env.h"
#include "modelling/env/symbol.h"
#include "modelling/expr/num_expr.h"
#include "modelling/objects/typed_value.h"

namespace {

[[noreturn]] void notImplemented(const char* text) { throw QorNotImplemented(text); }

// Texts built on demand by the exceptions below, kept per thread so that the
// pointer stays valid until the next message is asked for.
const char* keep(std::string text) {
  thread_local std::string held[4];
  thread_local int slot = 0;
  slot = (slot + 1) & 3;
  held[slot] = std::move(text);
  return held[slot].c_str();
}

}  // namespace

// ---- QorDataCollectionI -------------------------------------------------

QOR_EXTENSION_OWNER_IMPL(QorDataCollectionI, generalAllocator())

QorDataCollectionI::~QorDataCollectionI() {
  if (_extension) QorExtension::End(generalAllocator(), _extension);
  _extension = nullptr;
}

QorGenAlloc* QorDataCollectionI::generalAllocator() const { return _env->getGeneralAllocator(); }

void QorDataCollectionI::copyNameTo(QorDataCollectionI* target) const {
  const char* name = getName();
  if (name) target->setName(name);
}

// ---- default lookups ----------------------------------------------------

QorDataIterator* QorDiscreteDataCollectionI::iterator(QorGenAlloc*) const {
  notImplemented("QorDiscreteDataCollectionI::iterator(QorGenAlloc*) is not implemented");
}
QorInt QorDiscreteDataCollectionI::getIndex(QorInt) const {
  notImplemented("QorDiscreteDataCollectionI::getIndex(QorInt) is not implemented");
}
QorInt QorDiscreteDataCollectionI::getIndex(QorNum) const {
  notImplemented("QorDiscreteDataCollectionI::getIndex(QorNum) is not implemented");
}
QorInt QorDiscreteDataCollectionI::getIndex(QorAny) const {
  notImplemented("QorDiscreteDataCollectionI::getIndex(QorAny) is not implemented");
}
QorInt QorDiscreteDataCollectionI::getIntValue(QorInt) const {
  notImplemented("QorDiscreteDataCollectionI::getIntValue(QorInt) is not implemented");
}
QorNum QorDiscreteDataCollectionI::getNumValue(QorInt) const {
  notImplemented("QorDiscreteDataCollectionI::getNumValue(QorInt) is not implemented");
}
QorAny QorDiscreteDataCollectionI::getAnyValue(QorInt) const {
  notImplemented("QorDiscreteDataCollectionI::getAnyValue(QorInt) is not implemented");
}
QorInt QorDiscreteDataCollectionI::getMapItemIndex(const QorObjectBase&) const {
  throw QorWrongUsage("not Implemented");
}

QorInt QorDiscreteDataCollectionI::getIntCellIndex(const QorObjectBase& cell) const {
  if (!(cell.getType() & QorObjectBase::Int)) throw QorWrongUsage("unsupported array slot index");
  return getIndexOfInt(cell.getInt());
}

const char* QorDiscreteDataCollectionI::getStringValue(QorInt position) const {
  QorSymbolI* symbol = getSymbolValue(position);
  return symbol ? symbol->getName() : nullptr;
}

QorInt QorIntCollectionI::getIndex(QorInt) const {
  notImplemented("QorIntCollectionI::getIndex(QorInt) is not implemented");
}
QorInt QorIntCollectionI::getIndex(QorNum value) const {
  return getIndex(static_cast<QorInt>(std::floor(value)));
}
QorInt QorIntCollectionI::getIndex(QorAny) const {
  notImplemented("QorIntCollectionI::getIndex(QorAny) is not implemented");
}
QorInt QorIntCollectionI::getIntValue(QorInt) const {
  notImplemented("QorIntCollectionI::getIntValue(QorInt) is not implemented");
}
QorNum QorIntCollectionI::getNumValue(QorInt) const {
  notImplemented("QorIntCollectionI::getNumValue(QorInt) is not implemented");
}
QorAny QorIntCollectionI::getAnyValue(QorInt) const {
  notImplemented("QorIntCollectionI::getAnyValue(QorInt) is not implemented");
}

QorInt QorNumCollectionI::getIndex(QorInt value) const { return getIndex(static_cast<QorNum>(value)); }
QorInt QorNumCollectionI::getIndex(QorNum) const {
  notImplemented("QorNumCollectionI::getIndex(QorNum) is not implemented");
}
QorInt QorNumCollectionI::getIndex(QorAny) const {
  notImplemented("QorNumCollectionI::getIndex(QorAny) is not implemented");
}
QorInt QorNumCollectionI::getIntValue(QorInt) const {
  notImplemented("QorNumCollectionI::getIntValue(QorInt) is not implemented");
}
QorNum QorNumCollectionI::getNumValue(QorInt) const {
  notImplemented("QorNumCollectionI::getNumValue(QorInt) is not implemented");
}
QorAny QorNumCollectionI::getAnyValue(QorInt) const {
  notImplemented("QorNumCollectionI::getAnyValue(QorInt) is not implemented");
}

QorInt QorAnyCollectionI::getIndex(QorInt) const {
  notImplemented("QorAnyCollectionI::getIndex(QorInt) is not implemented");
}
QorInt QorAnyCollectionI::getIndex(QorNum) const {
  notImplemented("QorAnyCollectionI::getIndex(QorNum) is not implemented");
}
QorInt QorAnyCollectionI::getIndex(QorAny) const {
  notImplemented("QorAnyCollectionI::getIndex(QorAny) is not implemented");
}
QorInt QorAnyCollectionI::getIntValue(QorInt) const {
  notImplemented("QorAnyCollectionI::getIntValue(QorInt) is not implemented");
}
QorNum QorAnyCollectionI::getNumValue(QorInt) const {
  notImplemented("QorAnyCollectionI::getNumValue(QorInt) is not implemented");
}
QorAny QorAnyCollectionI::getAnyValue(QorInt) const {
  notImplemented("QorAnyCollectionI::getAnyValue(QorInt) is not implemented");
}

// Smallest and largest item by a scan; NaN never replaces a running bound.
QorInt QorIntAbstractSetI::getLB() const {
  QorInt lb = QorIntMax;
  for (QorInt i = 0, n = getSize(); i < n; ++i) {
    QorInt v = getValue(i);
    if (v < lb) lb = v;
  }
  return lb;
}
QorInt QorIntAbstractSetI::getUB() const {
  QorInt ub = -QorIntMax;
  for (QorInt i = 0, n = getSize(); i < n; ++i) {
    QorInt v = getValue(i);
    if (v > ub) ub = v;
  }
  return ub;
}
QorNum QorNumAbstractSetI::getLB() const {
  QorNum lb = HUGE_VAL;
  for (QorInt i = 0, n = getSize(); i < n; ++i) {
    QorNum v = getValue(i);
    if (v < lb) lb = v;
  }
  return lb;
}
QorNum QorNumAbstractSetI::getUB() const {
  QorNum ub = -HUGE_VAL;
  for (QorInt i = 0, n = getSize(); i < n; ++i) {
    QorNum v = getValue(i);
    if (v > ub) ub = v;
  }
  return ub;
}

// ---- exceptions ---------------------------------------------------------

QorDataCollection::ImmutableException::ImmutableException(const QorDataCollectionI* collection)
    : QorException("the Collection is referenced by another and is immutable", 0), _collection(collection) {}

const char* QorDataCollection::ImmutableException::getMessage() const {
  return "the Collection is referenced by another and is immutable";
}

void QorDataCollection::ImmutableException::print(std::ostream& out) const {
  const char* name = _collection ? _collection->getName() : nullptr;
  out << "the Collection ";
  if (name) {
    out << " " << name;
  } else {
    out << "unamed collection";
  }
  out << " is referenced by another and is immutable";
}

const char* QorOperatorException::getOperatorName() const {
  std::string name = _next ? "next" : "prev";
  if (_circular) name += "c";
  name += "()";
  return keep(name);
}

QorNum QorOperatorException::getNumValue() const {
  QorNum value;
  std::memcpy(&value, &_bits, sizeof value);
  return value;
}

const char* QorFirstLastElementNotFoundException::getMessage() const {
  std::ostringstream out;
  print(out);
  return keep(out.str());
}

void QorFirstLastElementNotFoundException::print(std::ostream& out) const {
  out << " : " << getOperatorName() << " element does not exist";
}

const char* QorIndexOutOfBoundsException::getMessage() const {
  if (_message) return _message;
  std::ostringstream out;
  print(out);
  return keep(out.str());
}

void QorIndexOutOfBoundsException::print(std::ostream& out) const {
  const char* name = getName();
  out << "Index out of bounds for " << (name ? name : "unamed collection") << " :" << _index;
}

QorInt QorSubOverflow0(QorNum a, QorNum b) {
  QorNum d = a - b;
  if (d > 9007199254740991.0 || d < -9007199254740991.0) {
    throw QorIntExpr::QorOverflowOccurred("overflow occurred in substraction");
  }
  return static_cast<QorInt>(d);
}

// ---- generic handles ----------------------------------------------------

QorDataCollectionI* QorDataCollection::impl() const {
  if (!_impl) throw QorEmptyHandleException("QorDataCollection: Using empty handle");
  return _impl;
}
QorEnvI* QorDataCollection::getEnv() const { return impl()->getEnv(); }
const char* QorDataCollection::getName() const {
  if (!_impl) throw QorEmptyHandleException("QorDataCollection::getName");
  return _impl->getName();
}
void QorDataCollection::end() {
  if (!_impl) return;
  delete _impl;
  _impl = nullptr;
}
QorDataCollection::QorDataType QorDataCollection::getDataType() const { return impl()->getDataType(); }
bool QorDataCollection::isIntRange() const { return impl()->isIntRange(); }
bool QorDataCollection::isNumRange() const { return impl()->isNumRange(); }
bool QorDataCollection::isIntSet() const { return impl()->isIntSet(); }
bool QorDataCollection::isNumSet() const { return impl()->isNumSet(); }
bool QorDataCollection::isSymbolSet() const { return impl()->isSymbolSet(); }
bool QorDataCollection::isAnySet() const { return impl()->isAnySet(); }
bool QorDataCollection::isIntDataColumn() const { return impl()->isIntDataColumn(); }
bool QorDataCollection::isNumDataColumn() const { return impl()->isNumDataColumn(); }
bool QorDataCollection::isAnyDataColumn() const { return impl()->isAnyDataColumn(); }
bool QorDataCollection::isTupleSet() const { return impl()->isTupleSet(); }
bool QorDataCollection::isIntCollectionColumn() const { return impl()->isIntCollectionColumn(); }
bool QorDataCollection::isNumCollectionColumn() const { return impl()->isNumCollectionColumn(); }
bool QorDataCollection::isAnyCollectionColumn() const { return impl()->isAnyCollectionColumn(); }
void QorDataCollection::display(std::ostream& out) const { impl()->display(out); }

std::ostream& operator<<(std::ostream& out, const QorDataCollection& collection) {
  if (collection.getImpl()) collection.getImpl()->display(out);
  return out;
}
