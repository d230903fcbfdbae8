#include "language/tuples/tuple_index.h"

#include <new>
#include <ostream>

#include "language/evaluator/adv_evaluator.h"
#include "language/evaluator/eval_expr.h"
#include "language/tuples/column.h"
#include "language/tuples/comprehension.h"
#include "language/tuples/schema.h"
#include "language/tuples/set_exprs.h"
#include "language/tuples/tuple_cell_exprs.h"
#include "language/tuples/tupleset.h"
#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/env/evaluator.h"
#include "modelling/env/symbol.h"
#include "modelling/expr/lin_term.h"

QOR_CP_HOOKS_IMPL(QorTupleIndexI)
QOR_CP_HOOKS_IMPL(QorTuplePatternI)
QOR_CP_HOOKS_IMPL(QorTupleGeneratorI)
QOR_CP_HOOKS_IMPL(QorTupleSetGeneratorI)
QOR_CP_HOOKS_IMPL(QorTupleSetExprGeneratorI)

namespace {

// A modelling object that stands for a constant: a bare integer or float
// sum without terms, a symbol constant, a tuple constant or a set written in the model.
bool isConstantObject(const QorExtractableI* x) {
  if (!x) return true;
  QorTypeInfo t = x->getTypeInfo();
  if (t == QorIntLinTermI::GetTypeInfo()) {
    auto* s = static_cast<const QorIntLinTermI*>(x);
    return !s->hasTerms() && !s->getFirstExpr();
  }
  if (t == QorNumLinTermI::GetTypeInfo()) {
    auto* s = static_cast<const QorNumLinTermI*>(x);
    return !s->hasTerms() && !s->getFirstExpr();
  }
  uint32_t kind = 0;
  return t == QorSymbolConstI::GetTypeInfo() || t == QorTupleConstI::GetTypeInfo() ||
         QorConstantCollectionOf(x, &kind) != nullptr;
}

bool isPatternItem(const QorKalObject& v) { return (v.getType() & QorObjectBase::TuplePattern) != 0; }
bool holdsObject(const QorKalObject& v) {
  return (v.getType() & QorObjectBase::Object) || v.getType() == QorObjectBase::TuplePattern;
}

void displayItem(std::ostream& out, const QorKalObject* item) {
  if (item) item->display(out);
}

}  // namespace

// ---- tuple index -----------------------------------------------------------------------

QorTupleSetExprGeneratorI* QorTupleIndexI::within(QorTupleSetExprI* set) {
  return new (getEnv()) QorTupleSetExprGeneratorI(getEnv(), this, set);
}

QorTupleSetGeneratorI* QorTupleIndexI::within(QorTupleSetI* set) {
  checkCompatibility(set ? set->getSchema() : nullptr);
  return new (getEnv()) QorTupleSetGeneratorI(getEnv(), this, set);
}

void QorTupleIndexI::display(std::ostream& out) const {
  if (_keyProperty) out << "key:";
  const char* name = getName();
  out << (name ? name : "?X");
}

void QorTupleIndexI::visitSubExtractables(QorExtractableVisitor* visitor) {
  visitor->beginVisit(this);
  visitor->endVisit(this);
}

QorExtractableI* QorTupleIndexI::makeClone(QorEnvI* env) const {
  auto* clone = new (env) QorTupleIndexI(env, getName());
  if (_keyProperty) clone->setKeyProperty(1);
  if (_schema) clone->setSchema(_schema);
  return clone;
}

QorTupleIndex::QorTupleIndex(const QorEnv& env, const char* name)
    : QorTupleExprArg(new (env.getImpl()) QorTupleIndexI(env.getImpl(), name)) {
  getImpl()->incrExprUsed();
}

// ---- tuple pattern ---------------------------------------------------------------------

QorKalObject* QorTuplePatternI::AllocItems(QorEnvI* env, long count) {
  if (count <= 0) return nullptr;
  auto* items = static_cast<QorKalObject*>(env->alloc(sizeof(QorKalObject) * (size_t)count));
  for (long i = 0; i < count; ++i) new (items + i) QorKalObject();
  return items;
}

void QorTuplePatternI::FreeItems(QorEnvI* env, QorKalObject* items, long count) {
  if (!items) return;
  for (long i = 0; i < count; ++i) items[i].~QorKalObject();
  env->free(items, sizeof(QorKalObject) * (size_t)count);
}

QorTuplePatternI::QorTuplePatternI(QorEnvI* env, long count, QorKalObject* items)
    : QorTupleIndexI(env, nullptr), _status(Unknown), _count(count), _items(items) {
  isPatternConst();
  lockSubExpr();
}

QorTuplePatternI::QorTuplePatternI(QorEnvI* env, Status status, long count, QorKalObject* items)
    : QorTupleIndexI(env, nullptr), _status(status), _count(count), _items(items) {
  if (_status == Unknown) isPatternConst();
  lockSubExpr();
}

QorTuplePatternI::~QorTuplePatternI() {
  if (!getEnv()->isEnding()) releaseSubExpr(getEnv());
  FreeItems(getEnv(), _items, _count);
  _items = nullptr;
}

QorKalObject* QorTuplePatternI::getItem(long i) const {
  if (i < 0 || i >= _count) throw QorWrongUsage("ASSERT FAILED: Index out of bound.");
  return _items + i;
}

QorExtractableI* QorTuplePatternI::getExtractable(long i) const {
  return static_cast<QorExtractableI*>(getItem(i)->getPointer());
}

QorExtractableI* QorTuplePatternI::getIndexKey(long i) const {
  if (i < 0 || i >= _count) throw QorWrongUsage("Index out of bound.");
  const QorKalObject& v = _items[i];
  if (!holdsObject(v)) throw QorWrongUsage("Access key of const pattern item.");
  return static_cast<QorExtractableI*>(v.getPointer());
}

bool QorTuplePatternI::isPatternConst() {
  for (long i = 0; i < _count; ++i) {
    const QorKalObject& v = _items[i];
    bool constant = true;
    if (isPatternItem(v)) {
      auto* nested = static_cast<QorTuplePatternI*>(v.getPointer());
      constant = !nested || nested->isPatternConst();
    } else if (v.getType() & QorObjectBase::Object) {
      constant = isConstantObject(static_cast<const QorExtractableI*>(v.getPointer()));
    }
    if (!constant) {
      _status = NotConstant;
      return false;
    }
  }
  _status = Constant;
  return true;
}

bool QorTuplePatternI::hasConst() const {
  for (long i = 0; i < _count; ++i) {
    const QorKalObject& v = _items[i];
    if (isPatternItem(v)) {
      auto* nested = static_cast<const QorTuplePatternI*>(v.getPointer());
      if (nested && nested->hasConst()) return true;
    } else if (!(v.getType() & QorObjectBase::Object)) {
      return true;
    } else if (isConstantObject(static_cast<const QorExtractableI*>(v.getPointer()))) {
      return true;
    }
  }
  return false;
}

long QorTuplePatternI::getTotalArityForConstPattern() const {
  long n = 0;
  for (long i = 0; i < _count; ++i) {
    const QorKalObject& v = _items[i];
    if (isPatternItem(v) && v.getPointer())
      n += static_cast<const QorTuplePatternI*>(v.getPointer())->getTotalArityForConstPattern();
    else
      ++n;
  }
  return n;
}

void QorTuplePatternI::lockSubExpr() {
  for (long i = 0; i < _count; ++i) {
    const QorKalObject& v = _items[i];
    if (!holdsObject(v) || !v.getPointer()) continue;
    auto* x = static_cast<QorExtractableI*>(v.getPointer());
    if (x->isNumExpr())
      static_cast<QorNumExprI*>(x)->incrExprUsed();
    else if (x->isAnyExpr())
      static_cast<QorAnyExprI*>(x)->incrExprUsed();
  }
}

void QorTuplePatternI::releaseSubExpr(QorEnvI* env) {
  for (long i = 0; i < _count; ++i) {
    const QorKalObject& v = _items[i];
    if (!holdsObject(v) || !v.getPointer()) continue;
    auto* x = static_cast<QorExtractableI*>(v.getPointer());
    if (x->isNumExpr())
      env->release(static_cast<QorNumExprI*>(x));
    else if (x->isAnyExpr())
      QorReleaseAnyExpr(env, static_cast<QorAnyExprI*>(x));
  }
}

void QorTuplePatternI::setSchema(const QorTupleSchemaI* schema) {
  if (_schema) return;
  _schema = schema;
  long columns = schema ? schema->getSize() : _count;
  for (long i = 0; i < _count && i < columns; ++i) {
    const QorKalObject& v = _items[i];
    const QorTupleSchemaI* sub = nullptr;
    bool tupleColumn = schema && schema->getColumn(i)->isTuple();
    if (tupleColumn) sub = schema->getTupleColumn(i);
    if (isPatternItem(v) && v.getPointer()) {
      auto* nested = static_cast<QorTuplePatternI*>(v.getPointer());
      if (!schema)
        nested->_schema = nullptr;
      else if (tupleColumn)
        nested->setSchema(sub);
    } else if ((v.getType() & QorObjectBase::Tuple) && (v.getType() & QorObjectBase::Object) && v.getPointer()) {
      auto* e = static_cast<QorTupleExprI*>(v.getPointer());
      if (!schema)
        e->setSchema(nullptr);
      else if (tupleColumn)
        e->setSchema(sub);
    }
  }
}

void QorTuplePatternI::checkColumnCompatibility(const QorKalObject* item, const QorColumnDefinitionI* column,
                                                long position) const {
  uint32_t t = item->getType();
  int c = column->getType();
  bool ok;
  if (t & QorObjectBase::Int)
    ok = c == QorColInt || c == QorColNum;
  else if (t & QorObjectBase::Num)
    ok = c == QorColNum;
  else if (t & QorObjectBase::Symbol)
    ok = c == QorColSymbol;
  else if (t & QorObjectBase::String)
    ok = c == QorColSymbol;
  else if (t & QorObjectBase::Tuple)
    ok = column->isTuple();
  else if (t & QorObjectBase::TuplePattern) {
    ok = column->isTuple();
    if (ok && item->getPointer())
      static_cast<const QorTuplePatternI*>(item->getPointer())
          ->checkCompatibility(static_cast<const QorTupleDefinitionI*>(column)->getSchema());
  } else if (t & QorObjectBase::IntCollection)
    ok = c == QorColIntCollection;
  else if (t & QorObjectBase::NumCollection)
    ok = c == QorColNumCollection;
  else if (t & QorObjectBase::SymbolCollection)
    ok = c == QorColAnyCollection;
  else
    throw QorTuplePattern::InvalidPatternItem(this, item);
  if (!ok) throw QorTuplePattern::NoColumnMatching(this, item, column, position);
}

void QorTuplePatternI::checkCompatibility(const QorTupleSchemaI* schema) const {
  if (_schema && schema && (_schema == schema || _schema->isCompatibleWith(schema))) return;
  long columns = schema ? schema->getSize() : 0;
  if (_count == columns) {
    for (long i = 0; i < _count; ++i) checkColumnCompatibility(_items + i, schema->getColumn(i), i);
    return;
  }
  if (schema) {
    QorIntArray keys = schema->getOrMakeKeyIndexes();
    if (keys.getImpl() && _count == keys.getSize()) {
      for (long i = 0; i < _count; ++i) checkColumnCompatibility(_items + i, schema->getColumn(keys[i]), i);
      return;
    }
  }
  throw QorTuplePattern::NoArityMatching(this, schema);
}

void QorTuplePatternI::setKeyProperty(long flag) {
  _keyProperty = flag;
  for (long i = 0; i < _count; ++i) {
    const QorKalObject& v = _items[i];
    uint32_t t = v.getType();
    if (isPatternItem(v)) {
      if (v.getPointer()) static_cast<QorTuplePatternI*>(v.getPointer())->setKeyProperty(flag);
    } else if ((t & QorObjectBase::Object) && (t & QorObjectBase::Tuple)) {
      if (t & (QorObjectBase::Int | QorObjectBase::Num | QorObjectBase::Constraint))
        throw QorWrongUsage("ASSERT FAILED: Map Item is not an anyexpression.");
      auto* e = static_cast<QorTupleExprI*>(v.getPointer());
      if (!e) continue;
      if (e->isType(QorTupleIndexI::GetTypeInfo()))
        static_cast<QorTupleIndexI*>(e)->setKeyProperty(flag);
      else if (e->isType(QorTupleTupleCellExprI::GetTypeInfo()))
        static_cast<QorTupleTupleCellExprI*>(e)->setKeyProperty(flag);
    }
  }
}

void QorTuplePatternI::getItemNames(std::vector<const char*>& names) const {
  for (long i = 0; i < _count; ++i) {
    const QorKalObject& v = _items[i];
    if (isPatternItem(v) && v.getPointer()) {
      static_cast<const QorTuplePatternI*>(v.getPointer())->getItemNames(names);
      continue;
    }
    if (!(v.getType() & QorObjectBase::Object))
      throw QorWrongUsage("Can not get names from pattern with constant items");
    auto* x = static_cast<const QorExtractableI*>(v.getPointer());
    const char* name = x ? x->getName() : nullptr;
    if (!name) throw QorWrongUsage("Pattern has no name");
    names.push_back(name);
  }
}

void QorTuplePatternI::flattenPattern(QorAdvModelEvaluatorI* evaluator, QorMapIndexArray values) const {
  QorModelEvaluatorI* base = evaluator;
  for (long i = 0; i < _count; ++i) {
    const QorKalObject& v = _items[i];
    uint32_t t = v.getType();
    if (isPatternItem(v)) {
      if (v.getPointer()) static_cast<const QorTuplePatternI*>(v.getPointer())->flattenPattern(evaluator, values);
      continue;
    }
    if (t & QorObjectBase::Object) {
      auto* x = static_cast<QorExtractableI*>(v.getPointer());
      if (!x) throw QorWrongUsage("Using empty handle.");
      if (t & QorObjectBase::Int)
        values.add(QorKalObject(base->evaluate(static_cast<QorIntExprI*>(x))));
      else if (t & QorObjectBase::Num)
        values.add(QorKalObject(base->evaluate(static_cast<QorNumExprI*>(x))));
      else if (t & QorObjectBase::Symbol) {
        evaluator->extract(x);
        auto* node = static_cast<QorEvalAnyExprI*>(evaluator->getExpr(x));
        auto* symbol = node ? static_cast<QorSymbolI*>(node->getValue()) : nullptr;
        if (!symbol) throw QorIndex::NotSubstituted(x);
        values.add(QorKalObject(symbol->getName()));
      } else if (t & QorObjectBase::Tuple)
        values.add(QorAdvModelEvaluator(evaluator).evaluate(v, nullptr));
      continue;
    }
    if (t == QorObjectBase::Int || t == QorObjectBase::Num || t == QorObjectBase::String ||
        t == QorObjectBase::Symbol) {
      values.add(v);
    } else if (t & QorObjectBase::Tuple) {
      if (t != QorObjectBase::Tuple) throw QorWrongUsage("ASSERT FAILED: Map Item is not a tuple.");
      values.add(v);
    }
  }
}

QorTuplePatternI* QorTuplePatternI::copy() const {
  QorKalObject* items = AllocItems(getEnv(), _count);
  for (long i = 0; i < _count; ++i) items[i] = _items[i];
  auto* p = new (getEnv()) QorTuplePatternI(getEnv(), _status, _count, items);
  if (_schema) p->setSchema(_schema);
  if (_keyProperty) p->setKeyProperty(1);
  return p;
}

QorExtractableI* QorTuplePatternI::makeClone(QorEnvI* env) const {
  QorKalObject* items = AllocItems(env, _count);
  for (long i = 0; i < _count; ++i) items[i] = _items[i].getClone(env);
  auto* p = new (env) QorTuplePatternI(env, _status, _count, items);
  if (_schema && _schema->getNameText()) p->setSchema(_schema);
  if (_keyProperty) p->setKeyProperty(1);
  return p;
}

void QorTuplePatternI::visitSubExtractables(QorExtractableVisitor* visitor) {
  visitor->beginVisit(this);
  for (long i = 0; i < _count; ++i)
    if (holdsObject(_items[i]) && _items[i].getPointer())
      visitor->visitChildren(this, static_cast<QorExtractableI*>(_items[i].getPointer()));
  visitor->endVisit(this);
}

void QorTuplePatternI::display(std::ostream& out) const {
  if (_keyProperty) out << "key:";
  out << "<";
  for (long i = 0; i < _count; ++i) {
    if (i) out << ", ";
    _items[i].display(out);
  }
  out << ">";
}

QorTuplePattern::QorTuplePattern(const QorEnv& env, const QorKalObject& item) {
  QorEnvI* e = env.getImpl();
  QorKalObject* items = QorTuplePatternI::AllocItems(e, 1);
  items[0] = item;
  _impl = new (e) QorTuplePatternI(e, 1, items);
  getImpl()->incrExprUsed();
}

QorTuplePattern::QorTuplePattern(const QorEnv& env, QorMapIndexArray values) {
  QorEnvI* e = env.getImpl();
  long n = values.getSize();
  QorKalObject* items = QorTuplePatternI::AllocItems(e, n);
  for (long i = 0; i < n; ++i) items[i] = values[i];
  _impl = new (e) QorTuplePatternI(e, n, items);
  getImpl()->incrExprUsed();
}

void QorTuplePattern::NoArityMatching::print(std::ostream& out) const {
  out << "Different arities between pattern ";
  if (_pattern) _pattern->display(out);
  out << " and schema ";
  if (_schema) _schema->display(out);
}

void QorTuplePattern::InvalidPatternItem::print(std::ostream& out) const {
  out << "Invalid pattern item: ";
  displayItem(out, _item);
  out << " in ";
  if (_pattern) _pattern->display(out);
}

void QorTuplePattern::NoColumnMatching::print(std::ostream& out) const {
  out << "Invalid matching between item ";
  displayItem(out, _item);
  out << " of pattern ";
  if (_pattern) _pattern->display(out);
  out << ", and column ";
  if (_column && _column->getNameText()) out << _column->getNameText();
  out << " at position " << _position;
}

void QorTuplePattern::SchemaGeneration::print(std::ostream& out) const {
  out << "Impossible to generate tuple schema for ";
  if (_pattern) _pattern->display(out);
  out << " because of item ";
  displayItem(out, _item);
}

// ---- tuple generators ------------------------------------------------------------------

QorTupleGeneratorI::QorTupleGeneratorI(QorEnvI* env, QorTupleIndexI* index) : QorGeneratorI(env), _index(index) {
  _index->incrExprUsed();
}

QorTupleGeneratorI::~QorTupleGeneratorI() { QorReleaseAnyExpr(getEnv(), _index); }

void* QorTupleGeneratorI::getDiscreteDataCollection() const {
  throw QorNotSupportedOperation("QorTupleGeneratorI::getDiscreteDataCollection");
}

void QorTupleGeneratorI::visitIndexAndFilters(QorExtractableVisitor* visitor) {
  visitor->visitChildren(this, _index);
  QorGeneratorI::visitSubExtractables(visitor);
}

void QorTupleGeneratorI::visitSubExtractables(QorExtractableVisitor* visitor) { visitIndexAndFilters(visitor); }

QorTupleSetGeneratorI::QorTupleSetGeneratorI(QorEnvI* env, QorTupleIndexI* index, QorTupleSetI* set)
    : QorTupleGeneratorI(env, index), _set(set) {}

bool QorTupleSetGeneratorI::generatesDuplicates() const { return _set->supportDuplicates(); }

void QorTupleSetGeneratorI::display(std::ostream& out) const {
  _index->display(out);
  out << " in ";
  const char* name = _set ? _set->getName() : nullptr;
  out << (name ? name : "TupleSet");
  displayFilters(out);
}

void QorTupleSetGeneratorI::visitSubExtractables(QorExtractableVisitor* visitor) {
  visitor->beginVisit(this);
  visitIndexAndFilters(visitor);
  visitor->endVisit(this);
}

QorExtractableI* QorTupleSetGeneratorI::makeClone(QorEnvI* env) const {
  return new (env) QorTupleSetGeneratorI(env, static_cast<QorTupleIndexI*>(env->getClone(_index)), _set);
}

QorTupleSetExprGeneratorI::QorTupleSetExprGeneratorI(QorEnvI* env, QorTupleIndexI* index, QorTupleSetExprI* set)
    : QorTupleGeneratorI(env, index), _set(set) {
  _set->incrExprUsed();
}

QorTupleSetExprGeneratorI::~QorTupleSetExprGeneratorI() { QorReleaseAnyExpr(getEnv(), _set); }

bool QorTupleSetExprGeneratorI::hasDiscreteDataCollection() const {
  return _set->isType(QorTupleSetConstI::GetTypeInfo());
}

void* QorTupleSetExprGeneratorI::getDiscreteDataCollection() const {
  if (!hasDiscreteDataCollection())
    throw QorNotSupportedOperation("QorTupleSetExprGeneratorI::getDiscreteDataCollection");
  return static_cast<QorTupleSetConstI*>(_set)->getTupleSet();
}

void QorTupleSetExprGeneratorI::display(std::ostream& out) const {
  _index->display(out);
  out << " in " << _set->getRttiTypeName() << " ";
  _set->display(out);
  displayFilters(out);
}

void QorTupleSetExprGeneratorI::visitSubExtractables(QorExtractableVisitor* visitor) {
  visitor->beginVisit(this);
  visitor->visitChildren(this, _set);
  visitIndexAndFilters(visitor);
  visitor->endVisit(this);
}

QorExtractableI* QorTupleSetExprGeneratorI::makeClone(QorEnvI* env) const {
  return new (env) QorTupleSetExprGeneratorI(env, static_cast<QorTupleIndexI*>(env->getClone(_index)),
                                             static_cast<QorTupleSetExprI*>(env->getClone(_set)));
}

QorTupleIndex QorTupleSetExprGenerator::getIndex() const {
  if (!_impl) throw QorEmptyHandleException("Using empty QorTupleSetExprGenerator handle.");
  return QorTupleIndex(_impl->getIndex());
}

QorIndex::QorIndex(const QorTupleIndex& i) : _impl(i.getImpl()) {}
QorIndex::QorIndex(const QorTuplePattern& p) : _impl(p.getImpl()) {}
