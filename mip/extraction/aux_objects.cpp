#include "mip/extraction/aux_objects.h"

#include <ostream>

#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/expr/piecewise.h"
#include "modelling/objects/env_services.h"

QOR_CP_HOOKS_IMPL(QorRangeIndicatorI)
QOR_CP_HOOKS_IMPL(QorOneWayIndicatorI)
QOR_CP_HOOKS_IMPL(QorNumEqIndicatorI)
QOR_CP_HOOKS_IMPL(QorNumGeIndicatorI)
QOR_CP_HOOKS_IMPL(QorNumLeIndicatorI)
QOR_CP_HOOKS_IMPL(QorNoExtractI)
QOR_CP_HOOKS_IMPL(QorPWLconI)
QOR_CP_HOOKS_IMPL(QorMinConI)
QOR_CP_HOOKS_IMPL(QorMaxConI)
QOR_CP_HOOKS_IMPL(QorAbsConI)
QOR_CP_HOOKS_IMPL(QorExprConI)

namespace {
void header(std::ostream& os, const char* type, const QorExtractableI* x) {
  os << type << " (";
  if (x->getName())
    os << x->getName();
  else
    os << x->getId();
  os << ")" << std::endl;
}

void field(std::ostream& os, const char* label) { os << "  " << label << " "; }

void visitOne(QorExtractableVisitor* v, QorExtractableI* self, QorExtractableI* child) {
  v->beginVisit(self);
  v->visitChildren(self, child);
  v->endVisit(self);
}

// "[a, b, ...]" with a line break after every tenth comma.
void displayArray(std::ostream& os, QorArrayI* args) {
  if (!args) return;
  QorNumExprArray a(args);
  os << "[";
  long n = a.getSize();
  for (long i = 0; i < n; ++i) {
    if (QorNumExprI* e = a.get(i)) e->display(os);
    if (i + 1 < n) {
      os << ",";
      if ((i + 1) % 10 == 0)
        os << std::endl;
      else
        os << " ";
    }
  }
  os << "]";
}

QorArrayI* cloneArgs(QorEnvI* env, QorArrayI* args) {
  if (!args) return nullptr;
  QorNumExprArray src(args);
  QorNumExprArray copy(QorEnv(env), 0);
  for (long i = 0; i < src.getSize(); ++i) copy.add(QorNumExprArg(src.get(i)));
  copy.replaceByClone(env);
  return copy.getImpl();
}
}  // namespace

// ---- Range indicator ----

QorRangeIndicatorI::QorRangeIndicatorI(QorEnvI* env, int* indvar, QorNumVar var, double lb, QorNumLinTermI* expr,
                                       double ub, const char* name)
    : QorConstraintI(env, name), indvar(indvar), var(var.getImpl()), lb(lb), expr(expr), ub(ub) {}

QorRangeIndicatorI::~QorRangeIndicatorI() {
  if (expr) _env->release(expr);
  expr = nullptr;
}

QorExtractableI* QorRangeIndicatorI::makeClone(QorEnvI* env) const {
  if (expr) expr->incrExprUsed();
  QorNumVarI* v = var ? static_cast<QorNumVarI*>(env->getClone(var)) : nullptr;
  return new (env) QorRangeIndicatorI(env, indvar, QorNumVar(v), lb, expr, ub);
}

void QorRangeIndicatorI::visitSubExtractables(QorExtractableVisitor* v) { visitOne(v, this, expr); }

void QorRangeIndicatorI::display(std::ostream& os) const {
  header(os, "QorRangeIndicatorI", this);
  field(os, "indvar");
  os << static_cast<const void*>(indvar) << std::endl;
  field(os, "var");
  if (var) var->display(os);
  os << std::endl;
  field(os, "lb");
  os << lb << std::endl;
  field(os, "expr");
  os << static_cast<const void*>(expr) << std::endl;
  field(os, "ub");
  os << ub << std::endl;
}

// ---- One-way indicator ----

QorOneWayIndicatorI::QorOneWayIndicatorI(QorEnvI* env, int* indvar, double lb, QorNumLinTermI* expr, double ub,
                                         const char* name)
    : QorConstraintI(env, name), indvar(indvar), lb(lb), expr(expr), ub(ub) {}

QorOneWayIndicatorI::~QorOneWayIndicatorI() {
  if (expr) _env->release(expr);
  expr = nullptr;
}

QorExtractableI* QorOneWayIndicatorI::makeClone(QorEnvI* env) const {
  if (expr) expr->incrExprUsed();
  return new (env) QorOneWayIndicatorI(env, indvar, lb, expr, ub);
}

void QorOneWayIndicatorI::visitSubExtractables(QorExtractableVisitor* v) { visitOne(v, this, expr); }

void QorOneWayIndicatorI::display(std::ostream& os) const {
  header(os, "QorOneWayIndicatorI", this);
  field(os, "indvar");
  os << static_cast<const void*>(indvar) << std::endl;
  field(os, "lb");
  os << lb << std::endl;
  field(os, "expr");
  os << static_cast<const void*>(expr) << std::endl;
  field(os, "ub");
  os << ub << std::endl;
}

// ---- Comparison indicators ----

#define QOR_COMPARISON_INDICATOR_IMPL(X)                                          \
  QorExtractableI* X::makeClone(QorEnvI* env) const {                             \
    return new (env) X(env, indvar, constraint);                                  \
  }                                                                               \
  void X::visitSubExtractables(QorExtractableVisitor* v) { visitOne(v, this, constraint); } \
  void X::display(std::ostream& os) const {                                       \
    header(os, #X, this);                                                         \
    field(os, "indvar");                                                          \
    os << static_cast<const void*>(indvar) << std::endl;                          \
    field(os, "constraint");                                                      \
    os << static_cast<const void*>(constraint) << std::endl;                      \
  }

QOR_COMPARISON_INDICATOR_IMPL(QorNumEqIndicatorI)
QOR_COMPARISON_INDICATOR_IMPL(QorNumGeIndicatorI)
QOR_COMPARISON_INDICATOR_IMPL(QorNumLeIndicatorI)

// ---- Keeper ----

QorNoExtractI::~QorNoExtractI() {
  if (obj) {
    QorExtractableI* kept = obj;
    obj = nullptr;
    if (!kept->isEnded()) kept->end();
  }
}

QorExtractableI* QorNoExtractI::makeClone(QorEnvI* env) const {
  return new (env) QorNoExtractI(env, QorExtractable(obj ? env->getClone(obj) : nullptr));
}

void QorNoExtractI::visitSubExtractables(QorExtractableVisitor* v) { visitOne(v, this, obj); }

void QorNoExtractI::display(std::ostream& os) const {
  header(os, "QorNoExtractI", this);
  field(os, "obj");
  if (obj) obj->display(os);
  os << std::endl;
}

// ---- Piecewise linear ----

QorPWLconI::~QorPWLconI() {
  // The function goes before the extraction's own columns, which it reads.
  if (pwl) _env->release(pwl);
  pwl = nullptr;
}

QorExtractableI* QorPWLconI::makeClone(QorEnvI* env) const {
  if (pwl) pwl->incrExprUsed();
  return new (env) QorPWLconI(env, pwlvar, pwl);
}

void QorPWLconI::visitSubExtractables(QorExtractableVisitor* v) {
  visitOne(v, this, reinterpret_cast<QorExtractableI*>(pwl));
}

void QorPWLconI::display(std::ostream& os) const {
  header(os, "QorPWLconI", this);
  field(os, "pwlvar");
  os << static_cast<const void*>(pwlvar) << std::endl;
  field(os, "pwl");
  os << static_cast<const void*>(pwl) << std::endl;
}

// ---- Minimum and maximum ----

#define QOR_MINMAX_CONSTRAINT_IMPL(X, cell, label)                                   \
  X::~X() {                                                                          \
    if (args) QorNumExprArray(args).end();                                           \
    args = nullptr;                                                                  \
  }                                                                                  \
  QorExtractableI* X::makeClone(QorEnvI* env) const {                                \
    return new (env) X(env, cell, QorNumExprArray(cloneArgs(env, args)), cnst);      \
  }                                                                                  \
  void X::visitSubExtractables(QorExtractableVisitor* v) {                           \
    v->beginVisit(this);                                                             \
    v->visitChildren(this, QorExtractableArray(args));                               \
    v->endVisit(this);                                                               \
  }                                                                                  \
  void X::display(std::ostream& os) const {                                          \
    header(os, #X, this);                                                            \
    field(os, label);                                                                \
    os << static_cast<const void*>(cell) << std::endl;                               \
    field(os, "args");                                                               \
    displayArray(os, args);                                                          \
    os << std::endl;                                                                 \
    field(os, "cnst");                                                               \
    os << cnst << std::endl;                                                         \
  }

QOR_MINMAX_CONSTRAINT_IMPL(QorMinConI, minvar, "minvar")
QOR_MINMAX_CONSTRAINT_IMPL(QorMaxConI, maxvar, "maxvar")

// ---- Absolute value ----

QorExtractableI* QorAbsConI::makeClone(QorEnvI* env) const {
  return new (env) QorAbsConI(env, absvar, QorNumExprArg(arg ? QorCloneOf(env, arg) : nullptr));
}

void QorAbsConI::visitSubExtractables(QorExtractableVisitor* v) { visitOne(v, this, arg); }

void QorAbsConI::display(std::ostream& os) const {
  header(os, "QorAbsConI", this);
  field(os, "absvar");
  os << static_cast<const void*>(absvar) << std::endl;
  field(os, "arg");
  if (arg) arg->display(os);
  os << std::endl;
}

// ---- Expression equality ----

QorExtractableI* QorExprConI::makeClone(QorEnvI* env) const { return new (env) QorExprConI(env, var, expr); }

void QorExprConI::visitSubExtractables(QorExtractableVisitor* v) { visitOne(v, this, expr); }

void QorExprConI::display(std::ostream& os) const {
  header(os, "QorExprConI", this);
  field(os, "var");
  os << static_cast<const void*>(var) << std::endl;
  field(os, "expr");
  os << static_cast<const void*>(expr) << std::endl;
}
