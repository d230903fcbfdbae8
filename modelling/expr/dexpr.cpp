#include "modelling/expr/dexpr.h"

#include <new>
#include <ostream>

#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/objects/env_services.h"

namespace {

// A numeric expression held as an index value: an object tag with a number kind.
QorNumExprI* numericObject(const QorObjectBase& v) {
  uint32_t t = v.getType();
  if (!(t & QorObjectBase::Object) || !(t & (QorObjectBase::Int | QorObjectBase::Num))) return nullptr;
  return static_cast<QorNumExprI*>(v.getPointer());
}

void displayItem(std::ostream& os, const char* name, const char* className, const QorDExprIndexValues& indexes,
                 const QorNumExprI* expr) {
  os << (name ? name : className);
  for (long i = 0; i < indexes.getSize(); ++i) os << "[" << "display of map item is not available" << "]";
  os << " = ";
  if (expr) expr->display(os);
}

// Clone of a decision expression: an item keeps its (cloned) index values; a
// scalar one over a decision expression of its class collapses one level.
template <class D, class E>
QorExtractableI* cloneDExpr(const D* self, QorEnvI* env) {
  const QorDExprIndexValues& indexes = self->getIndexValues();
  const char* name = self->getName();
  if (indexes.getSize() > 0) {
    long n = indexes.getSize();
    QorObjectBase* clones = static_cast<QorObjectBase*>(env->alloc(sizeof(QorObjectBase) * n));
    for (long i = 0; i < n; ++i) new (clones + i) QorObjectBase(indexes[i].getClone(env));
    D* c;
    try {
      c = new (env) D(env, QorCloneOf(env, self->getExpr()), clones, n, nullptr);
    } catch (...) {
      env->free(clones, sizeof(QorObjectBase) * n);
      throw;
    }
    env->free(clones, sizeof(QorObjectBase) * n);
    if (name) c->setName(name);
    return c;
  }
  if (self->getExpr()->isType(D::GetTypeInfo())) {
    E* inner = static_cast<D*>(self->getExpr())->getExpr();
    QorExtractableI* c = QorCloneIn(env, inner);
    if (name) c->setName(name);
    return c;
  }
  D* c = new (env) D(env, QorCloneOf(env, self->getExpr()), nullptr);
  if (name) c->setName(name);
  return c;
}

}  // namespace

void QorDExprIndexValues::assign(QorEnvI* env, const QorObjectBase* values, long n) {
  if (n <= 0 || !values) return;
  _values = static_cast<QorObjectBase*>(env->alloc(sizeof(QorObjectBase) * n));
  _size = n;
  for (long i = 0; i < n; ++i) {
    new (_values + i) QorObjectBase(values[i]);
    if (QorNumExprI* e = numericObject(values[i])) e->incrExprUsed();
  }
}

void QorDExprIndexValues::release(QorEnvI* env) {
  if (!_values) return;
  for (long i = 0; i < _size; ++i)
    if (QorNumExprI* e = numericObject(_values[i])) QorReleaseExpr(env, e);
  for (long i = 0; i < _size; ++i) _values[i].~QorObjectBase();
  if (!env->isEnding()) env->free(_values, sizeof(QorObjectBase) * _size);
  _values = nullptr;
  _size = 0;
}

QorNumExprI* QorDExprBody(const QorExtractableI* e) {
  if (!e) return nullptr;
  if (e->isType(QorNumDExprI::GetTypeInfo())) return static_cast<const QorNumDExprI*>(e)->getExpr();
  if (e->isType(QorIntDExprI::GetTypeInfo())) return static_cast<const QorIntDExprI*>(e)->getExpr();
  return nullptr;
}

// ---- integer ----

QOR_CP_HOOKS_IMPL(QorIntDExprI)

QorIntDExprI::QorIntDExprI(QorEnvI* env, QorIntExprI* expr, const char* name) : QorIntExprI(env, name), _expr(expr) {
  if (_expr) _expr->incrExprUsed();
}

QorIntDExprI::QorIntDExprI(QorEnvI* env, QorIntExprI* expr, const QorObjectBase* indices, long n, const char* name)
    : QorIntExprI(env, name), _expr(expr) {
  if (_expr) _expr->incrExprUsed();
  _indexValues.assign(env, indices, n);
}

QorIntDExprI::~QorIntDExprI() {
  if (_expr) QorReleaseExpr(_env, _expr);
  _indexValues.release(_env);
}

QorExtractableI* QorIntDExprI::makeClone(QorEnvI* env) const { return cloneDExpr<QorIntDExprI, QorIntExprI>(this, env); }

void QorIntDExprI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  v->visitChildren(this, _expr);
  v->endVisit(this);
}

void QorIntDExprI::display(std::ostream& os) const { displayItem(os, getName(), "QorIntDExprI", _indexValues, _expr); }

double QorIntDExprI::eval(QorAlgorithm alg) const { return _expr->eval(alg); }

// ---- float ----

QOR_CP_HOOKS_IMPL(QorNumDExprI)

QorNumDExprI::QorNumDExprI(QorEnvI* env, QorNumExprI* expr, const char* name) : QorNumExprI(env, name), _expr(expr) {
  if (_expr) _expr->incrExprUsed();
}

QorNumDExprI::QorNumDExprI(QorEnvI* env, QorNumExprI* expr, const QorObjectBase* indices, long n, const char* name)
    : QorNumExprI(env, name), _expr(expr) {
  if (_expr) _expr->incrExprUsed();
  _indexValues.assign(env, indices, n);
}

QorNumDExprI::~QorNumDExprI() {
  if (_expr) QorReleaseExpr(_env, _expr);
  _indexValues.release(_env);
}

QorExtractableI* QorNumDExprI::makeClone(QorEnvI* env) const { return cloneDExpr<QorNumDExprI, QorNumExprI>(this, env); }

void QorNumDExprI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  v->visitChildren(this, _expr);
  v->endVisit(this);
}

void QorNumDExprI::display(std::ostream& os) const { displayItem(os, getName(), "QorNumDExprI", _indexValues, _expr); }

double QorNumDExprI::eval(QorAlgorithm alg) const { return _expr->eval(alg); }
