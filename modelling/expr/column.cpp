#include "modelling/expr/column.h"

#include <new>

#include "modelling/constraints/range.h"
#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/objects/objective.h"

QOR_CHANGE_HOOK_IMPL(QorAddNumVar)
QOR_CHANGE_HOOK_IMPL(QorAddValueToObj)
QOR_CHANGE_HOOK_IMPL(QorAddValueToRange)
QOR_CHANGE_HOOK_IMPL(QorAddNumColumn)

namespace {
template <class T>
void destroyIn(T* x, QorEnvI* env) {
  x->~T();
  env->free(x, sizeof(T));
}
}  // namespace

// ---- Objective element ----

QorEnvI* QorAddValueToObj::getEnv() const { return _objective->getEnv(); }
QorAddExtractable* QorAddValueToObj::getCopy(QorEnvI* env) const {
  return new (env) QorAddValueToObj(_objective, _value);
}
void QorAddValueToObj::destroy(QorEnvI* env) { destroyIn(this, env); }
QorExtractableI* QorAddValueToObj::what() const { return _objective; }
void QorAddValueToObj::apply() {
  _objective->addVar(const_cast<QorNumVarI*>(static_cast<const QorNumVarI*>(getObj())), _value);
}

// ---- Range element ----

QorEnvI* QorAddValueToRange::getEnv() const { return _range->getEnv(); }
QorAddExtractable* QorAddValueToRange::getCopy(QorEnvI* env) const {
  return new (env) QorAddValueToRange(_range, _value);
}
void QorAddValueToRange::destroy(QorEnvI* env) { destroyIn(this, env); }
QorExtractableI* QorAddValueToRange::what() const { return _range; }
void QorAddValueToRange::apply() {
  if (_value != 0.0) _range->addVar(const_cast<QorNumVarI*>(static_cast<const QorNumVarI*>(getObj())), _value);
}

// ---- Column ----

QorAddNumColumn::~QorAddNumColumn() { clear(); }

void QorAddNumColumn::push(QorAddExtractable*& head, const QorAddExtractable* chain) {
  for (const QorAddExtractable* e = chain; e; e = e->getNext()) {
    QorAddExtractable* copy = e->getCopy(_env);
    copy->setNext(head);
    head = copy;
  }
}

void QorAddNumColumn::add(const QorAddExtractable& chain) {
  // Range elements met in a chain go to the range chain all the same.
  for (const QorAddExtractable* e = &chain; e; e = e->getNext()) {
    QorAddExtractable* copy = e->getCopy(_env);
    if (e->isType(QorAddValueToRange::GetTypeInfo())) {
      copy->setNext(_ranges);
      _ranges = static_cast<QorAddValueToRange*>(copy);
    } else {
      copy->setNext(_vars);
      _vars = copy;
    }
  }
}

void QorAddNumColumn::add(const QorAddValueToRange& chain) {
  QorAddExtractable* head = _ranges;
  push(head, &chain);
  _ranges = static_cast<QorAddValueToRange*>(head);
}

void QorAddNumColumn::addCopy(const QorAddNumColumn& other) {
  if (other._vars) add(*other._vars);
  if (other._ranges) add(*other._ranges);
}

void QorAddNumColumn::clear() {
  if (!_sharesChains) {
    for (QorAddExtractable* e = _vars; e;) {
      QorAddExtractable* next = e->getNext();
      e->destroy(_env);
      e = next;
    }
    for (QorAddExtractable* e = _ranges; e;) {
      QorAddExtractable* next = e->getNext();
      _env->free(e, sizeof(QorAddValueToRange));
      e = next;
    }
  }
  _vars = nullptr;
  _ranges = nullptr;
}

void QorAddNumColumn::setObj(const QorExtractableI* object) {
  QorAddExtractable::setObj(object);
  for (QorAddExtractable* e = _vars; e; e = e->getNext()) e->setObj(object);
}

void QorAddNumColumn::apply() {
  for (QorAddExtractable* e = _vars; e; e = e->getNext()) e->apply();
  auto* var = const_cast<QorNumVarI*>(static_cast<const QorNumVarI*>(getObj()));
  for (QorAddExtractable* e = _ranges; e; e = e->getNext()) {
    auto* r = static_cast<QorAddValueToRange*>(e);
    if (r->getValue() != 0.0) r->getRange()->addVar(var, r->getValue());
  }
}

void QorAddNumColumn::visitChange(QorEnvI*, QorExtractableI*, QorChangeVisitor* visitor) const {
  auto* var = const_cast<QorExtractableI*>(getObj());
  for (QorAddExtractable* e = _ranges; e; e = e->getNext()) {
    auto* r = static_cast<QorAddValueToRange*>(e);
    if (r->getValue() != 0.0) visitor->addSubExtractable(r->getRange(), var);
  }
}

// The copy shares the chains; the copied column keeps them and destroys them.
QorAddExtractable* QorAddNumColumn::getCopy(QorEnvI* env) const {
  auto* c = new (env) QorAddNumColumn(_env);
  c->_vars = _vars;
  c->_ranges = _ranges;
  c->_sharesChains = true;
  return c;
}

void QorAddNumColumn::destroy(QorEnvI* env) { destroyIn(this, env); }

// ---- Column object and handle ----

QorNumColumnI::QorNumColumnI(QorEnvI* env) : QorEnvObjectI(env), _column(new (env) QorAddNumColumn(env)) {}

QorNumColumnI::~QorNumColumnI() {
  if (_column) _column->destroy(_env);
  _column = nullptr;
}

QorNumColumn::QorNumColumn(const QorEnv& env) : _impl(new (env.getImpl()) QorNumColumnI(env.getImpl())) {}

QorNumColumn::QorNumColumn(const QorAddExtractable& element)
    : _impl(new (element.getEnv()) QorNumColumnI(element.getEnv())) {
  _impl->getColumn()->add(element);
}

QorNumColumn::QorNumColumn(const QorAddValueToRange& element)
    : _impl(new (element.getEnv()) QorNumColumnI(element.getEnv())) {
  _impl->getColumn()->add(element);
}

QorAddNumColumn* QorNumColumn::column() const {
  if (!_impl) throw QorEmptyHandleException("Using empty QorNumColumn handle.");
  return _impl->getColumn();
}

QorNumColumn& QorNumColumn::operator+=(const QorAddExtractable& element) {
  column()->add(element);
  return *this;
}

QorNumColumn& QorNumColumn::operator+=(const QorAddValueToRange& element) {
  column()->add(element);
  return *this;
}

QorNumColumn& QorNumColumn::operator+=(const QorNumColumn& other) {
  column()->addCopy(*other.column());
  return *this;
}

void QorNumColumn::end() {
  delete _impl;
  _impl = nullptr;
}

namespace {
QorNumVar installed(QorEnvI* env, const QorAddExtractable& chain, double lb, double ub, QorNumVarType type,
                    const char* name) {
  QorNumVar var(new (env) QorNumVarI(env, type, lb, ub, name));
  chain.install(var.getImpl());
  return var;
}
}  // namespace

QorNumVar QorNumVarFromColumn(const QorNumColumn& column, double lb, double ub, QorNumVarType type,
                              const char* name) {
  if (!column.getImpl()) throw QorEmptyHandleException("Using empty QorNumColumn handle.");
  QorAddNumColumn* c = column.getImpl()->getColumn();
  return installed(c->getEnv(), *c, lb, ub, type, name);
}

QorNumVar QorNumVarFromColumn(const QorAddExtractable& element, double lb, double ub, QorNumVarType type,
                              const char* name) {
  return installed(element.getEnv(), element, lb, ub, type, name);
}
