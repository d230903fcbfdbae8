#include "language/tuples/set_exprs.h"

#include <ostream>

#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/objects/typed_value.h"

QOR_CP_HOOKS_IMPL(QorIntCollectionConstI)
QOR_CP_HOOKS_IMPL(QorNumCollectionConstI)
QOR_CP_HOOKS_IMPL(QorIntRangeExprI)
QOR_CP_HOOKS_IMPL(QorNumRangeExprI)
QOR_CP_HOOKS_IMPL(QorIntRangeAsIntSetExprI)

// ---- constant sets ---------------------------------------------------------------

QorIntCollectionConstI::QorIntCollectionConstI(QorEnvI* env, QorIntCollectionI* collection, long owns)
    : QorIntCollectionExprI(env), _collection(collection), _ownsCollection(owns) {}

QorIntCollectionConstI::~QorIntCollectionConstI() {
  if (_ownsCollection && _collection) delete _collection;
}

// A clone never owns the collection.
QorExtractableI* QorIntCollectionConstI::makeClone(QorEnvI* env) const {
  return new (env) QorIntCollectionConstI(env, _collection, 0);
}

void QorIntCollectionConstI::visitSubExtractables(QorExtractableVisitor* visitor) {
  visitor->beginVisit(this);
  visitor->endVisit(this);
}

void QorIntCollectionConstI::display(std::ostream& out) const {
  if (_collection) _collection->display(out);
}

double QorIntCollectionConstI::eval(QorAlgorithm) const { throw QorWrongUsage("can not evaluate"); }

QorNumCollectionConstI::QorNumCollectionConstI(QorEnvI* env, QorNumCollectionI* collection, long owns)
    : QorNumCollectionExprI(env), _collection(collection), _ownsCollection(owns) {}

QorNumCollectionConstI::~QorNumCollectionConstI() {
  if (_ownsCollection && _collection) delete _collection;
}

QorExtractableI* QorNumCollectionConstI::makeClone(QorEnvI* env) const {
  return new (env) QorNumCollectionConstI(env, _collection, 0);
}

void QorNumCollectionConstI::visitSubExtractables(QorExtractableVisitor* visitor) {
  visitor->beginVisit(this);
  visitor->endVisit(this);
}

void QorNumCollectionConstI::display(std::ostream& out) const {
  if (_collection) _collection->display(out);
}

double QorNumCollectionConstI::eval(QorAlgorithm) const { throw QorWrongUsage("can not evaluate"); }

// ---- ranges --------------------------------------------------------------------------

QorIntRangeExprI::QorIntRangeExprI(QorEnvI* env, QorIntExprI* lowerBound, QorIntExprI* upperBound)
    : QorIntCollectionExprI(env), _lowerBound(lowerBound), _upperBound(upperBound) {
  _lowerBound->incrExprUsed();
  _upperBound->incrExprUsed();
}

QorIntRangeExprI::~QorIntRangeExprI() {
  getEnv()->release(_upperBound);
  getEnv()->release(_lowerBound);
}

QorExtractableI* QorIntRangeExprI::makeClone(QorEnvI* env) const {
  auto* lb = static_cast<QorIntExprI*>(env->getClone(_lowerBound));
  auto* ub = static_cast<QorIntExprI*>(env->getClone(_upperBound));
  return new (env) QorIntRangeExprI(env, lb, ub);
}

void QorIntRangeExprI::visitSubExtractables(QorExtractableVisitor* visitor) {
  visitor->beginVisit(this);
  visitor->visitChildren(this, _lowerBound);
  visitor->visitChildren(this, _upperBound);
  visitor->endVisit(this);
}

void QorIntRangeExprI::display(std::ostream& out) const {
  out << "range( ";
  _lowerBound->display(out);
  out << ", ";
  _upperBound->display(out);
  out << ") ";
}

double QorIntRangeExprI::eval(QorAlgorithm) const {
  throw QorWrongUsage("QorIntRangeExprI::eval : a collection expression cannot be evaluated to a number.");
}

QorNumRangeExprI::QorNumRangeExprI(QorEnvI* env, QorNumExprI* lowerBound, QorNumExprI* upperBound)
    : QorNumCollectionExprI(env), _lowerBound(lowerBound), _upperBound(upperBound) {
  _lowerBound->incrExprUsed();
  _upperBound->incrExprUsed();
}

QorNumRangeExprI::~QorNumRangeExprI() {
  getEnv()->release(_upperBound);
  getEnv()->release(_lowerBound);
}

QorExtractableI* QorNumRangeExprI::makeClone(QorEnvI* env) const {
  auto* lb = static_cast<QorNumExprI*>(env->getClone(_lowerBound));
  auto* ub = static_cast<QorNumExprI*>(env->getClone(_upperBound));
  return new (env) QorNumRangeExprI(env, lb, ub);
}

void QorNumRangeExprI::visitSubExtractables(QorExtractableVisitor* visitor) {
  visitor->beginVisit(this);
  visitor->visitChildren(this, _lowerBound);
  visitor->visitChildren(this, _upperBound);
  visitor->endVisit(this);
}

void QorNumRangeExprI::display(std::ostream& out) const {
  out << "range( ";
  _lowerBound->display(out);
  out << ", ";
  _upperBound->display(out);
  out << ") ";
}

double QorNumRangeExprI::eval(QorAlgorithm) const {
  throw QorWrongUsage("QorNumRangeExprI::eval : a collection expression cannot be evaluated to a number.");
}

QorIntRangeAsIntSetExprI::QorIntRangeAsIntSetExprI(QorEnvI* env, QorIntRangeExprI* source)
    : QorIntRangeExprI(env, source->getLowerBound(), source->getUpperBound()), _sourceRange(source) {
  _sourceRange->incrExprUsed();
}

QorIntRangeAsIntSetExprI::~QorIntRangeAsIntSetExprI() { getEnv()->release(_sourceRange); }

QorExtractableI* QorIntRangeAsIntSetExprI::makeClone(QorEnvI* env) const {
  auto* source = static_cast<QorIntRangeExprI*>(env->getClone(_sourceRange));
  return new (env) QorIntRangeAsIntSetExprI(env, source);
}

void QorIntRangeAsIntSetExprI::display(std::ostream& out) const {
  out << "set( ";
  getLowerBound()->display(out);
  out << "..";
  getUpperBound()->display(out);
  out << ") ";
}

// ---- constant symbol sets ----

QOR_CP_HOOKS_IMPL(QorSymbolCollectionConstI)

QorSymbolCollectionConstI::QorSymbolCollectionConstI(QorEnvI* env, QorAnyCollectionI* collection, long owns)
    : QorSymbolCollectionExprI(env), _collection(collection), _ownsCollection(owns) {}

QorSymbolCollectionConstI::~QorSymbolCollectionConstI() {
  if (_ownsCollection && _collection) delete _collection;
}

QorExtractableI* QorSymbolCollectionConstI::makeClone(QorEnvI* env) const {
  return new (env) QorSymbolCollectionConstI(env, _collection, 0);
}

void QorSymbolCollectionConstI::visitSubExtractables(QorExtractableVisitor* visitor) {
  visitor->beginVisit(this);
  visitor->endVisit(this);
}

void QorSymbolCollectionConstI::display(std::ostream& out) const {
  if (_collection) _collection->display(out);
}

QorDataCollectionI* QorConstantCollectionOf(const QorExtractableI* x, uint32_t* kind) {
  if (!x) return nullptr;
  if (x->isType(QorIntCollectionConstI::GetTypeInfo())) {
    *kind = QorObjectBase::IntCollection;
    return static_cast<const QorIntCollectionConstI*>(x)->getCollection();
  }
  if (x->isType(QorNumCollectionConstI::GetTypeInfo())) {
    *kind = QorObjectBase::NumCollection;
    return static_cast<const QorNumCollectionConstI*>(x)->getCollection();
  }
  if (x->isType(QorSymbolCollectionConstI::GetTypeInfo())) {
    *kind = QorObjectBase::SymbolCollection;
    return static_cast<const QorSymbolCollectionConstI*>(x)->getCollection();
  }
  return nullptr;
}
