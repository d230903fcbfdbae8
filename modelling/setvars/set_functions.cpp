#include "modelling/setvars/set_functions.h"

#include <ostream>

#include "modelling/constraints/constraint_fields.h"
#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"

namespace {

QorIntSetVar cloneOf(QorEnvI* env, QorIntSetVar v) {
  return v.getImpl() ? static_cast<QorIntSetVarI*>(env->getClone(v.getImpl())) : nullptr;
}

QorIntVar cloneOf(QorEnvI* env, QorIntVar v) {
  return v.getImpl() ? static_cast<QorNumVarI*>(env->getClone(v.getImpl())) : nullptr;
}

void showOperand(std::ostream& os, const char* label, const QorExtractableI* x) {
  os << "  " << label << " ";
  if (x) x->display(os);
  os << std::endl;
}

}  // namespace

#define QOR_SET_FUNCTION_CT_IMPL(X)                                             \
  QOR_CP_HOOKS_IMPL(X)                                                          \
  QorExtractableI* X::makeClone(QorEnvI* env) const {                           \
    return new (env) X(env, cloneOf(env, var1), cloneOf(env, var2), f);         \
  }                                                                             \
  void X::visitSubExtractables(QorExtractableVisitor* v) {                      \
    v->beginVisit(this);                                                        \
    v->visitChildren(this, var1.getImpl());                                     \
    v->visitChildren(this, var2.getImpl());                                     \
    v->endVisit(this);                                                          \
  }                                                                             \
  void X::display(std::ostream& os) const {                                     \
    QorDisplayHeader(os, #X, this);                                             \
    showOperand(os, "var1", var1.getImpl());                                    \
    showOperand(os, "var2", var2.getImpl());                                    \
    os << "  f " << f << std::endl;                                             \
  }
QOR_SET_FUNCTION_CT_IMPL(QorEqIntToIntUnionI)
QOR_SET_FUNCTION_CT_IMPL(QorEqIntToIntVarUnionI)
QOR_SET_FUNCTION_CT_IMPL(QorEqIntToIntSetVarUnionI)
QOR_SET_FUNCTION_CT_IMPL(QorEqIntToIntSumI)
QOR_SET_FUNCTION_CT_IMPL(QorEqIntToIntVarSumI)
QOR_SET_FUNCTION_CT_IMPL(QorEqIntToIntMinI)
QOR_SET_FUNCTION_CT_IMPL(QorEqIntToIntVarMinI)
QOR_SET_FUNCTION_CT_IMPL(QorEqIntToIntMaxI)
QOR_SET_FUNCTION_CT_IMPL(QorEqIntToIntVarMaxI)
#undef QOR_SET_FUNCTION_CT_IMPL

// ---- integer set variables ----

namespace {

template <class X, class Result, class V>
QorConstraint make(QorEnvI* env, QorIntSetVar var1, Result var2, QorFunction<QorInt, V> f) {
  return QorConstraint(new (env) X(env, var1, var2, f));
}

QorEnvI* envOf(QorIntSetVar v) { return v.getImpl()->getEnv(); }

}  // namespace

QorConstraint QorEqUnion(const QorEnv& env, QorIntSetVar var1, QorIntSetVar var2, QorFunction<QorInt, QorInt> f) {
  return make<QorEqIntToIntUnionI>(env.getImpl(), var1, var2, f);
}
QorConstraint QorEqUnion(const QorEnv& env, QorIntSetVar var1, QorIntSetVar var2, QorFunction<QorInt, QorIntVar> f) {
  return make<QorEqIntToIntVarUnionI>(env.getImpl(), var1, var2, f);
}
QorConstraint QorEqUnion(const QorEnv& env, QorIntSetVar var1, QorIntSetVar var2,
                         QorFunction<QorInt, QorIntSetVar> f) {
  return make<QorEqIntToIntSetVarUnionI>(env.getImpl(), var1, var2, f);
}
QorConstraint QorEqSum(const QorEnv&, QorIntSetVar var1, QorIntVar var2, QorFunction<QorInt, QorInt> f) {
  return make<QorEqIntToIntSumI>(envOf(var1), var1, var2, f);
}
QorConstraint QorEqSum(const QorEnv&, QorIntSetVar var1, QorIntVar var2, QorFunction<QorInt, QorIntVar> f) {
  return make<QorEqIntToIntVarSumI>(envOf(var1), var1, var2, f);
}
QorConstraint QorEqMin(const QorEnv&, QorIntSetVar var1, QorIntVar var2, QorFunction<QorInt, QorInt> f) {
  return make<QorEqIntToIntMinI>(envOf(var1), var1, var2, f);
}
QorConstraint QorEqMin(const QorEnv&, QorIntSetVar var1, QorIntVar var2, QorFunction<QorInt, QorIntVar> f) {
  return make<QorEqIntToIntVarMinI>(envOf(var1), var1, var2, f);
}
QorConstraint QorEqMax(const QorEnv&, QorIntSetVar var1, QorIntVar var2, QorFunction<QorInt, QorInt> f) {
  return make<QorEqIntToIntMaxI>(envOf(var1), var1, var2, f);
}
QorConstraint QorEqMax(const QorEnv&, QorIntSetVar var1, QorIntVar var2, QorFunction<QorInt, QorIntVar> f) {
  return make<QorEqIntToIntVarMaxI>(envOf(var1), var1, var2, f);
}

// ---- set variables of objects ----

namespace {

const char* emptyText(const QorIntSetVar&) { return "Using empty QorIntSetVar handle"; }
const char* emptyText(const QorAnySetVar&) { return "Using empty QorAnySetVar handle"; }

// The union forms: both set variables present and in the environment given.
template <class A, class B>
void checkUnion(const QorEnv& env, const A& var1, const B& var2) {
  if (!var1.getImpl()) throw QorEmptyHandleException(emptyText(var1));
  if (!var2.getImpl()) throw QorEmptyHandleException(emptyText(var2));
  if (var1.getImpl()->getEnv() != env.getImpl()) throw QorWrongUsage("Constraint mixing environments");
  if (var2.getImpl()->getEnv() != env.getImpl()) throw QorWrongUsage("Constraint mixing environments");
}

// The sum, least and greatest forms: the two variables in one environment.
void checkAggregate(const QorAnySetVar& var1, const QorIntVar& var2) {
  if (!var1.getImpl()) throw QorEmptyHandleException("Using empty QorAnySetVar handle");
  if (!var2.getImpl()) throw QorEmptyHandleException("Using empty QorIntVar handle");
  if (var1.getImpl()->getEnv() != var2.getImpl()->getEnv()) throw QorWrongUsage("Constraint mixing environments");
}

QorIntSetVar asInt(const QorIntSetVar& v) { return v; }
QorIntSetVar asInt(const QorAnySetVar& v) { return QorIntSetVar(v.getImpl()); }

// The value kind decides the class: plain values, variables, set variables.
template <class K>
QorConstraint unionOf(const QorEnv& env, QorIntSetVar a, QorIntSetVar b, QorFunction<K, QorInt> f) {
  return QorEqUnion(env, a, b, QorFunction<QorInt, QorInt>(f.getImpl()));
}
template <class K>
QorConstraint unionOf(const QorEnv& env, QorIntSetVar a, QorIntSetVar b, QorFunction<K, QorAny> f) {
  return QorEqUnion(env, a, b, QorFunction<QorInt, QorInt>(f.getImpl()));
}
template <class K>
QorConstraint unionOf(const QorEnv& env, QorIntSetVar a, QorIntSetVar b, QorFunction<K, QorIntVar> f) {
  return QorEqUnion(env, a, b, QorFunction<QorInt, QorIntVar>(f.getImpl()));
}
template <class K>
QorConstraint unionOf(const QorEnv& env, QorIntSetVar a, QorIntSetVar b, QorFunction<K, QorAnyVarKind> f) {
  return QorEqUnion(env, a, b, QorFunction<QorInt, QorIntVar>(f.getImpl()));
}
template <class K>
QorConstraint unionOf(const QorEnv& env, QorIntSetVar a, QorIntSetVar b, QorFunction<K, QorIntSetVar> f) {
  return QorEqUnion(env, a, b, QorFunction<QorInt, QorIntSetVar>(f.getImpl()));
}
template <class K>
QorConstraint unionOf(const QorEnv& env, QorIntSetVar a, QorIntSetVar b, QorFunction<K, QorAnySetVar> f) {
  return QorEqUnion(env, a, b, QorFunction<QorInt, QorIntSetVar>(f.getImpl()));
}

template <class A, class B, class F>
QorConstraint objectUnion(const QorEnv& env, const A& var1, const B& var2, F f) {
  checkUnion(env, var1, var2);
  return unionOf(env, asInt(var1), asInt(var2), f);
}

}  // namespace

QorConstraint QorEqUnion(const QorEnv& env, QorIntSetVar var1, QorAnySetVar var2, QorFunction<QorInt, QorAny> f) {
  return objectUnion(env, var1, var2, f);
}
QorConstraint QorEqUnion(const QorEnv& env, QorIntSetVar var1, QorAnySetVar var2,
                         QorFunction<QorInt, QorAnyVarKind> f) {
  return objectUnion(env, var1, var2, f);
}
QorConstraint QorEqUnion(const QorEnv& env, QorIntSetVar var1, QorAnySetVar var2,
                         QorFunction<QorInt, QorAnySetVar> f) {
  return objectUnion(env, var1, var2, f);
}
QorConstraint QorEqUnion(const QorEnv& env, QorAnySetVar var1, QorIntSetVar var2, QorFunction<QorAny, QorInt> f) {
  return objectUnion(env, var1, var2, f);
}
QorConstraint QorEqUnion(const QorEnv& env, QorAnySetVar var1, QorIntSetVar var2, QorFunction<QorAny, QorIntVar> f) {
  return objectUnion(env, var1, var2, f);
}
QorConstraint QorEqUnion(const QorEnv& env, QorAnySetVar var1, QorIntSetVar var2,
                         QorFunction<QorAny, QorIntSetVar> f) {
  return objectUnion(env, var1, var2, f);
}
QorConstraint QorEqUnion(const QorEnv& env, QorAnySetVar var1, QorAnySetVar var2, QorFunction<QorAny, QorAny> f) {
  return objectUnion(env, var1, var2, f);
}
QorConstraint QorEqUnion(const QorEnv& env, QorAnySetVar var1, QorAnySetVar var2,
                         QorFunction<QorAny, QorAnyVarKind> f) {
  return objectUnion(env, var1, var2, f);
}
QorConstraint QorEqUnion(const QorEnv& env, QorAnySetVar var1, QorAnySetVar var2,
                         QorFunction<QorAny, QorAnySetVar> f) {
  return objectUnion(env, var1, var2, f);
}

QorConstraint QorEqSum(const QorEnv& env, QorAnySetVar var1, QorIntVar var2, QorFunction<QorAny, QorInt> f) {
  checkAggregate(var1, var2);
  return QorEqSum(env, asInt(var1), var2, QorFunction<QorInt, QorInt>(f.getImpl()));
}
QorConstraint QorEqSum(const QorEnv& env, QorAnySetVar var1, QorIntVar var2, QorFunction<QorAny, QorIntVar> f) {
  checkAggregate(var1, var2);
  return QorEqSum(env, asInt(var1), var2, QorFunction<QorInt, QorIntVar>(f.getImpl()));
}
QorConstraint QorEqMin(const QorEnv& env, QorAnySetVar var1, QorIntVar var2, QorFunction<QorAny, QorInt> f) {
  checkAggregate(var1, var2);
  return QorEqMin(env, asInt(var1), var2, QorFunction<QorInt, QorInt>(f.getImpl()));
}
QorConstraint QorEqMin(const QorEnv& env, QorAnySetVar var1, QorIntVar var2, QorFunction<QorAny, QorIntVar> f) {
  checkAggregate(var1, var2);
  return QorEqMin(env, asInt(var1), var2, QorFunction<QorInt, QorIntVar>(f.getImpl()));
}
QorConstraint QorEqMax(const QorEnv& env, QorAnySetVar var1, QorIntVar var2, QorFunction<QorAny, QorInt> f) {
  checkAggregate(var1, var2);
  return QorEqMax(env, asInt(var1), var2, QorFunction<QorInt, QorInt>(f.getImpl()));
}
QorConstraint QorEqMax(const QorEnv& env, QorAnySetVar var1, QorIntVar var2, QorFunction<QorAny, QorIntVar> f) {
  checkAggregate(var1, var2);
  return QorEqMax(env, asInt(var1), var2, QorFunction<QorInt, QorIntVar>(f.getImpl()));
}
