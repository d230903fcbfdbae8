#include "language/tuples/comprehension.h"

#include <ostream>
#include <sstream>
#include <string>

#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/env/evaluator.h"
#include "modelling/env/symbol.h"

QOR_CP_HOOKS_IMPL(QorIntIndexI)
QOR_CP_HOOKS_IMPL(QorNumIndexI)
QOR_CP_HOOKS_IMPL(QorIntGeneratorI)
QOR_CP_HOOKS_IMPL(QorIntCollectionGeneratorI)
QOR_CP_HOOKS_IMPL(QorIntCollectionExprGeneratorI)
QOR_CP_HOOKS_IMPL(QorNumGeneratorI)
QOR_CP_HOOKS_IMPL(QorNumCollectionGeneratorI)
QOR_CP_HOOKS_IMPL(QorNumCollectionExprGeneratorI)
QOR_CP_HOOKS_IMPL(QorSymbolIndexI)
QOR_CP_HOOKS_IMPL(QorSymbolGeneratorI)
QOR_CP_HOOKS_IMPL(QorSymbolCollectionGeneratorI)
QOR_CP_HOOKS_IMPL(QorSymbolCollectionExprGeneratorI)

namespace {

void displayIndex(const QorExtractableI* index, std::ostream& out) {
  const char* name = index->getName();
  out << (name ? name : "?X");
}

template <class Index>
Index* cloneOf(QorEnvI* env, Index* x) {
  return static_cast<Index*>(env->getClone(x));
}

}  // namespace

// ---- indexes ---------------------------------------------------------------------

QorIntCollectionExprGeneratorI* QorIntIndexI::within(QorIntCollectionExprI* set) {
  return new (getEnv()) QorIntCollectionExprGeneratorI(getEnv(), this, set);
}
QorIntCollectionGeneratorI* QorIntIndexI::within(QorIntCollectionI* collection) {
  return new (getEnv()) QorIntCollectionGeneratorI(getEnv(), this, collection);
}
void QorIntIndexI::display(std::ostream& out) const { displayIndex(this, out); }
void QorIntIndexI::visitSubExtractables(QorExtractableVisitor* visitor) {
  visitor->beginVisit(this);
  visitor->endVisit(this);
}
QorExtractableI* QorIntIndexI::makeClone(QorEnvI* env) const { return new (env) QorIntIndexI(env, getName()); }

// The evaluator that enumerates the comprehension knows the binding.
double QorIntIndexI::eval(QorAlgorithm) const {
  auto* evaluator = static_cast<QorModelEvaluatorI*>(getEnv()->getModelEvaluator());
  return static_cast<double>(evaluator->evaluate(const_cast<QorIntIndexI*>(this)));
}

QorNumCollectionExprGeneratorI* QorNumIndexI::within(QorNumCollectionExprI* set) {
  return new (getEnv()) QorNumCollectionExprGeneratorI(getEnv(), this, set);
}
QorNumCollectionGeneratorI* QorNumIndexI::within(QorNumCollectionI* collection) {
  return new (getEnv()) QorNumCollectionGeneratorI(getEnv(), this, collection);
}
void QorNumIndexI::display(std::ostream& out) const { displayIndex(this, out); }
void QorNumIndexI::visitSubExtractables(QorExtractableVisitor* visitor) {
  visitor->beginVisit(this);
  visitor->endVisit(this);
}
QorExtractableI* QorNumIndexI::makeClone(QorEnvI* env) const { return new (env) QorNumIndexI(env, getName()); }
double QorNumIndexI::eval(QorAlgorithm) const {
  auto* evaluator = static_cast<QorModelEvaluatorI*>(getEnv()->getModelEvaluator());
  return evaluator->evaluate(const_cast<QorNumIndexI*>(static_cast<const QorNumIndexI*>(this)));
}

// The handle adds one use; the model builder gives it back at once.
QorIntIndex::QorIntIndex(const QorEnv& env, const char* name)
    : QorIntExprArg(new (env.getImpl()) QorIntIndexI(env.getImpl(), name)) {
  getImpl()->incrExprUsed();
}
QorNumIndex::QorNumIndex(const QorEnv& env, const char* name)
    : QorNumExprArg(new (env.getImpl()) QorNumIndexI(env.getImpl(), name)) {
  getImpl()->incrExprUsed();
}

void QorIndex::NotSubstituted::print(std::ostream& out) const {
  out << "Index ";
  if (_index) _index->display(out);
  out << " is not substituted; cannot access its value";
}

// ---- integer generators ---------------------------------------------------------------

QorIntGeneratorI::QorIntGeneratorI(QorEnvI* env, QorIntIndexI* index) : QorGeneratorI(env), _index(index) {
  _index->incrExprUsed();
}
QorIntGeneratorI::~QorIntGeneratorI() { getEnv()->release(_index); }

void QorIntGeneratorI::visitIndexAndFilters(QorExtractableVisitor* visitor) {
  visitor->visitChildren(this, _index);
  QorGeneratorI::visitSubExtractables(visitor);
}
void QorIntGeneratorI::visitSubExtractables(QorExtractableVisitor* visitor) { visitIndexAndFilters(visitor); }

void QorIntCollectionGeneratorI::display(std::ostream& out) const {
  _index->display(out);
  out << " in ";
  _collection->display(out);
  displayFilters(out);
}
void QorIntCollectionGeneratorI::visitSubExtractables(QorExtractableVisitor* visitor) {
  visitor->beginVisit(this);
  visitIndexAndFilters(visitor);
  visitor->endVisit(this);
}
QorExtractableI* QorIntCollectionGeneratorI::makeClone(QorEnvI* env) const {
  return new (env) QorIntCollectionGeneratorI(env, cloneOf(env, _index), _collection);
}

QorIntCollectionExprGeneratorI::QorIntCollectionExprGeneratorI(QorEnvI* env, QorIntIndexI* index,
                                                               QorIntCollectionExprI* set)
    : QorIntGeneratorI(env, index), _set(set) {
  _set->incrExprUsed();
}
QorIntCollectionExprGeneratorI::~QorIntCollectionExprGeneratorI() { getEnv()->release(_set); }

bool QorIntCollectionExprGeneratorI::hasDiscreteDataCollection() const {
  return _set->isType(QorIntCollectionConstI::GetTypeInfo());
}
void* QorIntCollectionExprGeneratorI::getDiscreteDataCollection() const {
  if (!hasDiscreteDataCollection()) throw QorNotSupportedOperation("QorIntCollectionExprGeneratorI::getDiscreteDataCollection");
  return static_cast<QorIntCollectionConstI*>(_set)->getCollection();
}
void QorIntCollectionExprGeneratorI::display(std::ostream& out) const {
  _index->display(out);
  out << " in " << _set->getRttiTypeName() << " ";
  _set->display(out);
  displayFilters(out);
}
void QorIntCollectionExprGeneratorI::visitSubExtractables(QorExtractableVisitor* visitor) {
  visitor->beginVisit(this);
  visitor->visitChildren(this, _set);
  visitIndexAndFilters(visitor);
  visitor->endVisit(this);
}
QorExtractableI* QorIntCollectionExprGeneratorI::makeClone(QorEnvI* env) const {
  return new (env) QorIntCollectionExprGeneratorI(env, cloneOf(env, _index), cloneOf(env, _set));
}

// ---- float generators -----------------------------------------------------------------

QorNumGeneratorI::QorNumGeneratorI(QorEnvI* env, QorNumIndexI* index) : QorGeneratorI(env), _index(index) {
  _index->incrExprUsed();
}
QorNumGeneratorI::~QorNumGeneratorI() { getEnv()->release(_index); }
void* QorNumGeneratorI::getDiscreteDataCollection() const {
  throw QorNotSupportedOperation("QorNumGeneratorI::getDiscreteDataCollection");
}
void QorNumGeneratorI::visitIndexAndFilters(QorExtractableVisitor* visitor) {
  visitor->visitChildren(this, _index);
  QorGeneratorI::visitSubExtractables(visitor);
}
void QorNumGeneratorI::visitSubExtractables(QorExtractableVisitor* visitor) { visitIndexAndFilters(visitor); }

void QorNumCollectionGeneratorI::display(std::ostream& out) const {
  _index->display(out);
  out << " in ";
  _collection->display(out);
  displayFilters(out);
}
void QorNumCollectionGeneratorI::visitSubExtractables(QorExtractableVisitor* visitor) {
  visitor->beginVisit(this);
  visitIndexAndFilters(visitor);
  visitor->endVisit(this);
}
QorExtractableI* QorNumCollectionGeneratorI::makeClone(QorEnvI* env) const {
  return new (env) QorNumCollectionGeneratorI(env, cloneOf(env, _index), _collection);
}

QorNumCollectionExprGeneratorI::QorNumCollectionExprGeneratorI(QorEnvI* env, QorNumIndexI* index,
                                                               QorNumCollectionExprI* set)
    : QorNumGeneratorI(env, index), _set(set) {
  _set->incrExprUsed();
}
QorNumCollectionExprGeneratorI::~QorNumCollectionExprGeneratorI() { getEnv()->release(_set); }

bool QorNumCollectionExprGeneratorI::hasDiscreteDataCollection() const {
  return _set->isType(QorNumCollectionConstI::GetTypeInfo());
}
void* QorNumCollectionExprGeneratorI::getDiscreteDataCollection() const {
  if (!hasDiscreteDataCollection()) throw QorNotSupportedOperation("QorNumCollectionExprGeneratorI::getDiscreteDataCollection");
  return static_cast<QorNumCollectionConstI*>(_set)->getCollection();
}
void QorNumCollectionExprGeneratorI::display(std::ostream& out) const {
  _index->display(out);
  out << " in " << _set->getRttiTypeName() << " ";
  _set->display(out);
  displayFilters(out);
}
void QorNumCollectionExprGeneratorI::visitSubExtractables(QorExtractableVisitor* visitor) {
  visitor->beginVisit(this);
  visitor->visitChildren(this, _set);
  visitIndexAndFilters(visitor);
  visitor->endVisit(this);
}
QorExtractableI* QorNumCollectionExprGeneratorI::makeClone(QorEnvI* env) const {
  return new (env) QorNumCollectionExprGeneratorI(env, cloneOf(env, _index), cloneOf(env, _set));
}

// ---- symbol index and generators ------------------------------------------------------

QorSymbolCollectionExprGeneratorI* QorSymbolIndexI::within(QorSymbolCollectionExprI* set) {
  return new (getEnv()) QorSymbolCollectionExprGeneratorI(getEnv(), this, set);
}
QorSymbolCollectionGeneratorI* QorSymbolIndexI::within(QorAnyCollectionI* collection) {
  return new (getEnv()) QorSymbolCollectionGeneratorI(getEnv(), this, collection);
}
void QorSymbolIndexI::display(std::ostream& out) const { displayIndex(this, out); }
void QorSymbolIndexI::visitSubExtractables(QorExtractableVisitor* visitor) {
  visitor->beginVisit(this);
  visitor->endVisit(this);
}
QorExtractableI* QorSymbolIndexI::makeClone(QorEnvI* env) const { return new (env) QorSymbolIndexI(env, getName()); }

QorSymbolIndex::QorSymbolIndex(const QorEnv& env, const char* name)
    : _impl(new (env.getImpl()) QorSymbolIndexI(env.getImpl(), name)) {
  _impl->incrExprUsed();
}

QorSymbolGeneratorI::QorSymbolGeneratorI(QorEnvI* env, QorSymbolIndexI* index) : QorGeneratorI(env), _index(index) {
  _index->incrExprUsed();
}
QorSymbolGeneratorI::~QorSymbolGeneratorI() { QorReleaseAnyExpr(getEnv(), _index); }
void* QorSymbolGeneratorI::getDiscreteDataCollection() const {
  throw QorNotSupportedOperation("QorSymbolGeneratorI::getDiscreteDataCollection");
}
void QorSymbolGeneratorI::visitIndexAndFilters(QorExtractableVisitor* visitor) {
  visitor->visitChildren(this, _index);
  QorGeneratorI::visitSubExtractables(visitor);
}
void QorSymbolGeneratorI::visitSubExtractables(QorExtractableVisitor* visitor) { visitIndexAndFilters(visitor); }

void QorSymbolCollectionGeneratorI::display(std::ostream& out) const {
  _index->display(out);
  out << " in [ ";
  for (long i = 0, n = _collection->getSize(); i < n; ++i) {
    auto* symbol = static_cast<QorSymbolI*>(_collection->getValue(i));
    if (symbol) symbol->display(out);
    out << " ";
  }
  out << "]";
  displayFilters(out);
}
void QorSymbolCollectionGeneratorI::visitSubExtractables(QorExtractableVisitor* visitor) {
  visitor->beginVisit(this);
  visitIndexAndFilters(visitor);
  visitor->endVisit(this);
}
QorExtractableI* QorSymbolCollectionGeneratorI::makeClone(QorEnvI* env) const {
  return new (env) QorSymbolCollectionGeneratorI(env, cloneOf(env, _index), _collection);
}

QorSymbolCollectionExprGeneratorI::QorSymbolCollectionExprGeneratorI(QorEnvI* env, QorSymbolIndexI* index,
                                                                     QorSymbolCollectionExprI* set)
    : QorSymbolGeneratorI(env, index), _set(set) {
  _set->incrExprUsed();
}
QorSymbolCollectionExprGeneratorI::~QorSymbolCollectionExprGeneratorI() { QorReleaseAnyExpr(getEnv(), _set); }

bool QorSymbolCollectionExprGeneratorI::hasDiscreteDataCollection() const {
  return _set->isType(QorSymbolCollectionConstI::GetTypeInfo());
}
void* QorSymbolCollectionExprGeneratorI::getDiscreteDataCollection() const {
  if (!hasDiscreteDataCollection())
    throw QorNotSupportedOperation("QorSymbolCollectionExprGeneratorI::getDiscreteDataCollection");
  return static_cast<QorSymbolCollectionConstI*>(_set)->getCollection();
}
void QorSymbolCollectionExprGeneratorI::display(std::ostream& out) const {
  _index->display(out);
  out << " in " << _set->getRttiTypeName() << " ";
  _set->display(out);
  displayFilters(out);
}
void QorSymbolCollectionExprGeneratorI::visitSubExtractables(QorExtractableVisitor* visitor) {
  visitor->beginVisit(this);
  visitor->visitChildren(this, _set);
  visitIndexAndFilters(visitor);
  visitor->endVisit(this);
}
QorExtractableI* QorSymbolCollectionExprGeneratorI::makeClone(QorEnvI* env) const {
  return new (env) QorSymbolCollectionExprGeneratorI(env, cloneOf(env, _index), cloneOf(env, _set));
}

// ---- exceptions -------------------------------------------------------------------------

// Formats the printed text anew on every call.
const char* QorGenerator::Exception::getMessage() const {
  if (_message) return _message;
  std::ostringstream out;
  print(out);
  thread_local std::string held;
  held = out.str();
  return held.c_str();
}

void QorGenerator::OutOfScope::print(std::ostream& out) const {
  out << std::endl << "Out of Scope Index ";
  if (_index) _index->display(out);
  out << " out of scope in ";
  if (_context) _context->display(out);
}

void QorGenerator::MultipleDefinition::print(std::ostream& out) const {
  out << std::endl << "Multiple definition of index ";
  if (_index) _index->display(out);
  out << " in the scope of ";
  if (_context) _context->display(out);
}

void QorGenerator::InvalidFilter::print(std::ostream& out) const {
  out << "Unable to interpret filter: ";
  if (_filter) _filter->display(out);
  if (_context) {
    out << " in: ";
    _context->display(out);
  }
}
