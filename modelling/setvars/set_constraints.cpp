#include "modelling/setvars/set_constraints.h"

#include <ostream>

#include "modelling/constraints/constraint_fields.h"
#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"

QOR_CP_HOOKS_IMPL(QorIntSetEqI)
QOR_CP_HOOKS_IMPL(QorIntSetDiffI)
QOR_CP_HOOKS_IMPL(QorIntSubsetI)
QOR_CP_HOOKS_IMPL(QorIntSubsetEqI)
QOR_CP_HOOKS_IMPL(QorIntNullIntersectI)
QOR_CP_HOOKS_IMPL(QorIntMemberI)
QOR_CP_HOOKS_IMPL(QorIntNotMemberI)
QOR_CP_HOOKS_IMPL(QorIntAllNullIntersectI)
QOR_CP_HOOKS_IMPL(QorIntEqIntersectionI)
QOR_CP_HOOKS_IMPL(QorIntEqUnionI)
QOR_CP_HOOKS_IMPL(QorIntArrayEqUnionI)
QOR_CP_HOOKS_IMPL(QorIntPartition1I)
QOR_CP_HOOKS_IMPL(QorIntPartition2I)
QOR_CP_HOOKS_IMPL(QorIntEqPartitionI)

namespace {

// One field line: two blanks, the label, a blank, the value, a flushed end.
template <class Show>
void field(std::ostream& os, const char* label, Show show) {
  os << "  " << label << " ";
  show();
  os << std::endl;
}

void showObject(std::ostream& os, const char* label, const QorExtractableI* x) {
  field(os, label, [&] {
    if (x) x->display(os);
  });
}

void showSet(std::ostream& os, const char* label, const QorIntSet& s) {
  field(os, label, [&] {
    if (s.getImpl()) os << static_cast<const QorDataCollection&>(s);
  });
}

void showArray(std::ostream& os, const char* label, const QorExtractableArray& a) {
  field(os, label, [&] { os << a; });
}

void showValues(std::ostream& os, const char* label, const QorIntArray& a) {
  field(os, label, [&] {
    if (a.getImpl()) QorPrintArrayItems(os, a.getSize(), [&](long i) { os << a[i]; });
  });
}

QorIntSetVar cloneOf(QorEnvI* env, QorIntSetVar v) {
  return v.getImpl() ? static_cast<QorIntSetVarI*>(env->getClone(v.getImpl())) : nullptr;
}

QorIntVar cloneOf(QorEnvI* env, QorIntVar v) {
  return v.getImpl() ? static_cast<QorNumVarI*>(env->getClone(v.getImpl())) : nullptr;
}

QorIntSet cloneOf(QorEnvI* env, QorIntSet s) {
  QorReplaceByClone(&s, env);
  return s;
}

QorIntSetVarArray cloneOf(QorEnvI* env, QorIntSetVarArray a) {
  if (a.getImpl()) a.replaceByClone(env);
  return a;
}

QorIntArray cloneOf(QorEnvI* env, QorIntArray a) {
  if (!a.getImpl()) return a;
  QorIntArray copy(QorEnv(env), 0);
  for (long i = 0, n = a.getSize(); i < n; ++i) copy.add(a[i]);
  return copy;
}

void visitVar(QorExtractableVisitor* v, QorExtractableI* self, QorIntSetVar x) { v->visitChildren(self, x.getImpl()); }

// ---- operand checks ----

const char* const EmptyIntSetVar = "Using empty QorIntSetVar handle.";
const char* const EmptyAnySetVar = "Using empty QorAnySetVar handle.";
const char* const EmptyIntSet = "Using empty QorIntSet handle.";
const char* const EmptyNumSet = "Using empty QorNumSet handle.";
const char* const EmptyAnySet = "Using empty QorAnySet handle.";
const char* const EmptyIntVar = "Using empty QorIntVar handle.";
const char* const EmptyIntSetVarArray = "Using empty QorIntSetVarArray handle.";
const char* const EmptyAnySetVarArray = "Using empty QorAnySetVarArray handle.";
const char* const MixedDot = "Constraint mixing environments.";
const char* const MixedBare = "Constraint mixing environments";
const char* const MixedTypo = "Constraint mixing environements.";

void need(const void* impl, const char* text) {
  if (!impl) throw QorEmptyHandleException(text);
}

void sameEnv(const QorEnvI* a, const QorEnvI* b, const char* text) {
  if (a != b) throw QorWrongUsage(text);
}

QorEnvI* envOf(QorIntSetVar v) { return v.getImpl()->getEnv(); }
QorEnvI* envOf(QorAnySetVar v) { return v.getImpl()->getEnv(); }
QorEnvI* envOf(const QorDataCollection& s) { return s.getEnv(); }
QorEnvI* envOf(QorIntVar v) { return v.getImpl()->getEnv(); }
QorEnvI* envOf(const QorIntSetVarArray& a) { return a.getEnvI(); }

// Two operands present, first a then b, then in one environment.
template <class A, class B>
void checkPair(const A& a, const char* emptyA, const B& b, const char* emptyB, const char* mixed) {
  need(a.getImpl(), emptyA);
  need(b.getImpl(), emptyB);
  sameEnv(envOf(a), envOf(b), mixed);
}

}  // namespace

// ---- relations with a set variable or a constant set ----

#define QOR_SET_PAIR_CT_IMPL(X)                                                           \
  X::~X() {                                                                               \
    if (set.getImpl() && !_env->isEnding()) set.end();                                    \
  }                                                                                       \
  QorExtractableI* X::makeClone(QorEnvI* env) const {                                     \
    return new (env) X(env, cloneOf(env, var1), cloneOf(env, var2), cloneOf(env, set));   \
  }                                                                                       \
  void X::visitSubExtractables(QorExtractableVisitor* v) {                                \
    v->beginVisit(this);                                                                  \
    visitVar(v, this, var1);                                                              \
    if (var2.getImpl()) visitVar(v, this, var2);                                          \
    v->endVisit(this);                                                                    \
  }                                                                                       \
  void X::display(std::ostream& os) const {                                               \
    QorDisplayHeader(os, #X, this);                                                       \
    showObject(os, "var1", var1.getImpl());                                               \
    showObject(os, "var2", var2.getImpl());                                               \
    showSet(os, "set", set);                                                              \
  }
QOR_SET_PAIR_CT_IMPL(QorIntSetEqI)
QOR_SET_PAIR_CT_IMPL(QorIntSetDiffI)
#undef QOR_SET_PAIR_CT_IMPL

#define QOR_SET_SENSED_CT_IMPL(X)                                                                \
  X::~X() {                                                                                      \
    if (set.getImpl() && !_env->isEnding()) set.end();                                           \
  }                                                                                              \
  QorExtractableI* X::makeClone(QorEnvI* env) const {                                            \
    return new (env) X(env, cloneOf(env, var1), cloneOf(env, var2), cloneOf(env, set), sense);   \
  }                                                                                              \
  void X::visitSubExtractables(QorExtractableVisitor* v) {                                       \
    v->beginVisit(this);                                                                         \
    visitVar(v, this, var1);                                                                     \
    if (var2.getImpl()) visitVar(v, this, var2);                                                 \
    v->endVisit(this);                                                                           \
  }                                                                                              \
  void X::display(std::ostream& os) const {                                                      \
    QorDisplayHeader(os, #X, this);                                                              \
    showObject(os, "var1", var1.getImpl());                                                      \
    showObject(os, "var2", var2.getImpl());                                                      \
    showSet(os, "set", set);                                                                     \
    field(os, "sense", [&] { os << sense; });                                                    \
  }
QOR_SET_SENSED_CT_IMPL(QorIntSubsetI)
QOR_SET_SENSED_CT_IMPL(QorIntSubsetEqI)
QOR_SET_SENSED_CT_IMPL(QorIntNullIntersectI)
#undef QOR_SET_SENSED_CT_IMPL

#define QOR_SET_MEMBER_CT_IMPL(X)                                                   \
  QorExtractableI* X::makeClone(QorEnvI* env) const {                               \
    return new (env) X(env, cloneOf(env, setvar), cloneOf(env, var), val);          \
  }                                                                                 \
  void X::visitSubExtractables(QorExtractableVisitor* v) {                          \
    v->beginVisit(this);                                                            \
    visitVar(v, this, setvar);                                                      \
    if (var.getImpl()) v->visitChildren(this, var.getImpl());                       \
    v->endVisit(this);                                                              \
  }                                                                                 \
  void X::display(std::ostream& os) const {                                         \
    QorDisplayHeader(os, #X, this);                                                 \
    showObject(os, "setvar", setvar.getImpl());                                     \
    showObject(os, "var", var.getImpl());                                           \
    field(os, "val", [&] { os << val; });                                           \
  }
QOR_SET_MEMBER_CT_IMPL(QorIntMemberI)
QOR_SET_MEMBER_CT_IMPL(QorIntNotMemberI)
#undef QOR_SET_MEMBER_CT_IMPL

QorIntAllNullIntersectI::~QorIntAllNullIntersectI() {
  if (!_env->isEnding()) array.end();
}

QorExtractableI* QorIntAllNullIntersectI::makeClone(QorEnvI* env) const {
  return new (env) QorIntAllNullIntersectI(env, cloneOf(env, array));
}

void QorIntAllNullIntersectI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  v->visitChildren(this, array);
  v->endVisit(this);
}

void QorIntAllNullIntersectI::display(std::ostream& os) const {
  QorDisplayHeader(os, "QorIntAllNullIntersectI", this);
  showArray(os, "array", array);
}

// ---- union and intersection ----

#define QOR_SET_TRIPLE_CT_IMPL(X)                                                              \
  QorExtractableI* X::makeClone(QorEnvI* env) const {                                          \
    return new (env) X(env, cloneOf(env, var1), cloneOf(env, var2), cloneOf(env, var3));      \
  }                                                                                            \
  void X::visitSubExtractables(QorExtractableVisitor* v) {                                     \
    v->beginVisit(this);                                                                       \
    visitVar(v, this, var1);                                                                   \
    visitVar(v, this, var2);                                                                   \
    visitVar(v, this, var3);                                                                   \
    v->endVisit(this);                                                                         \
  }                                                                                            \
  void X::display(std::ostream& os) const {                                                    \
    QorDisplayHeader(os, #X, this);                                                            \
    showObject(os, "var1", var1.getImpl());                                                    \
    showObject(os, "var2", var2.getImpl());                                                    \
    showObject(os, "var3", var3.getImpl());                                                    \
  }
QOR_SET_TRIPLE_CT_IMPL(QorIntEqIntersectionI)
QOR_SET_TRIPLE_CT_IMPL(QorIntEqUnionI)
#undef QOR_SET_TRIPLE_CT_IMPL

QorIntArrayEqUnionI::~QorIntArrayEqUnionI() {
  if (!_env->isEnding()) array.end();
}

QorExtractableI* QorIntArrayEqUnionI::makeClone(QorEnvI* env) const {
  return new (env) QorIntArrayEqUnionI(env, cloneOf(env, var), cloneOf(env, array));
}

void QorIntArrayEqUnionI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  visitVar(v, this, var);
  v->visitChildren(this, array);
  v->endVisit(this);
}

void QorIntArrayEqUnionI::display(std::ostream& os) const {
  QorDisplayHeader(os, "QorIntArrayEqUnionI", this);
  showObject(os, "var", var.getImpl());
  showArray(os, "array", array);
}

// ---- partitions ----

QorIntPartition1I::~QorIntPartition1I() {
  if (!_env->isEnding()) vars.end();
}

QorExtractableI* QorIntPartition1I::makeClone(QorEnvI* env) const {
  return new (env) QorIntPartition1I(env, cloneOf(env, vars));
}

void QorIntPartition1I::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  v->visitChildren(this, vars);
  v->endVisit(this);
}

void QorIntPartition1I::display(std::ostream& os) const {
  QorDisplayHeader(os, "QorIntPartition1I", this);
  showArray(os, "vars", vars);
}

QorIntPartition2I::~QorIntPartition2I() {
  if (!_env->isEnding()) {
    vars.end();
    vals.end();
  }
}

QorExtractableI* QorIntPartition2I::makeClone(QorEnvI* env) const {
  return new (env) QorIntPartition2I(env, cloneOf(env, vars), cloneOf(env, vals));
}

void QorIntPartition2I::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  v->visitChildren(this, vars);
  v->endVisit(this);
}

void QorIntPartition2I::display(std::ostream& os) const {
  QorDisplayHeader(os, "QorIntPartition2I", this);
  showArray(os, "vars", vars);
  showValues(os, "vals", vals);
}

QorIntEqPartitionI::~QorIntEqPartitionI() {
  if (!_env->isEnding()) vars.end();
}

QorExtractableI* QorIntEqPartitionI::makeClone(QorEnvI* env) const {
  return new (env) QorIntEqPartitionI(env, cloneOf(env, var), cloneOf(env, vars));
}

void QorIntEqPartitionI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  visitVar(v, this, var);
  v->visitChildren(this, vars);
  v->endVisit(this);
}

void QorIntEqPartitionI::display(std::ostream& os) const {
  QorDisplayHeader(os, "QorIntEqPartitionI", this);
  showObject(os, "var", var.getImpl());
  showArray(os, "vars", vars);
}

// ---- handles ----

namespace {
QorIntSet copyOf(QorIntSet s) { return s.copy(); }
QorIntSet copyOf(QorNumSet s) { return s.toIntSet(); }
}  // namespace

#define QOR_SET_SENSED_HANDLE(H, X)                                                                      \
  H::H(QorIntSetVar a, QorIntSetVar b, const char* name)                                                 \
      : QorConstraint(new (envOf(a)) X(envOf(a), a, b, QorIntSet(), 1, name)) {}                         \
  H::H(QorIntSet s, QorIntSetVar a, const char* name)                                                    \
      : QorConstraint(new (envOf(a)) X(envOf(a), a, QorIntSetVar(), copyOf(s), 1, name)) {}              \
  H::H(QorIntSetVar a, QorIntSet s, const char* name)                                                    \
      : QorConstraint(new (envOf(a)) X(envOf(a), a, QorIntSetVar(), copyOf(s), 0, name)) {}              \
  H::H(QorNumSet s, QorIntSetVar a, const char* name)                                                    \
      : QorConstraint(new (envOf(a)) X(envOf(a), a, QorIntSetVar(), copyOf(s), 1, name)) {}              \
  H::H(QorIntSetVar a, QorNumSet s, const char* name)                                                    \
      : QorConstraint(new (envOf(a)) X(envOf(a), a, QorIntSetVar(), copyOf(s), 0, name)) {}
QOR_SET_SENSED_HANDLE(QorIntSubset, QorIntSubsetI)
QOR_SET_SENSED_HANDLE(QorIntSubsetEq, QorIntSubsetEqI)
QOR_SET_SENSED_HANDLE(QorIntNullIntersect, QorIntNullIntersectI)
#undef QOR_SET_SENSED_HANDLE

#define QOR_SET_MEMBER_HANDLE(H, X)                                                  \
  H::H(QorIntVar x, QorIntSetVar a, const char* name)                                \
      : QorConstraint(new (envOf(a)) X(envOf(a), a, x, 0, name)) {}                  \
  H::H(long v, QorIntSetVar a, const char* name)                                     \
      : QorConstraint(new (envOf(a)) X(envOf(a), a, QorIntVar(), v, name)) {}
QOR_SET_MEMBER_HANDLE(QorIntMember, QorIntMemberI)
QOR_SET_MEMBER_HANDLE(QorIntNotMember, QorIntNotMemberI)
#undef QOR_SET_MEMBER_HANDLE

QorIntAllNullIntersect::QorIntAllNullIntersect(const QorEnv& env, QorIntSetVarArray arr, const char* name)
    : QorConstraint(new (env.getImpl()) QorIntAllNullIntersectI(env.getImpl(), QorCopyArray(arr), name)) {}

QorIntArrayEqUnion::QorIntArrayEqUnion(QorIntSetVar var, QorIntSetVarArray arr, const char* name)
    : QorConstraint(new (envOf(var)) QorIntArrayEqUnionI(envOf(var), var, QorCopyArray(arr), name)) {}

QorIntPartition1::QorIntPartition1(QorIntSetVarArray vars, const char* name)
    : QorConstraint(new (vars.getEnvI()) QorIntPartition1I(vars.getEnvI(), QorCopyArray(vars), name)) {}

QorIntPartition2::QorIntPartition2(QorIntSetVarArray vars, QorIntArray vals, const char* name)
    : QorConstraint(new (vars.getEnvI())
                        QorIntPartition2I(vars.getEnvI(), QorCopyArray(vars), QorCopyArray(vals), name)) {}

QorIntEqPartition::QorIntEqPartition(QorIntSetVar var, QorIntSetVarArray vars, const char* name)
    : QorConstraint(new (envOf(var)) QorIntEqPartitionI(envOf(var), var, QorCopyArray(vars), name)) {}

// ---- builders ----

// Inclusion and disjointness: the integer forms check, then build; the object
// forms check their own handles and go through the integer ones.
#define QOR_SET_SENSED_BUILDER(B, H)                                                          \
  QorConstraint B(const QorEnv&, QorIntSetVar a, QorIntSetVar b) {                            \
    checkPair(a, EmptyIntSetVar, b, EmptyIntSetVar, MixedDot);                                \
    return H(a, b);                                                                           \
  }                                                                                           \
  QorConstraint B(const QorEnv&, QorIntSet s, QorIntSetVar a) {                               \
    checkPair(s, EmptyIntSet, a, EmptyIntSetVar, MixedDot);                                   \
    return H(s, a);                                                                           \
  }                                                                                           \
  QorConstraint B(const QorEnv&, QorIntSetVar a, QorIntSet s) {                               \
    checkPair(a, EmptyIntSetVar, s, EmptyIntSet, MixedDot);                                   \
    return H(a, s);                                                                           \
  }                                                                                           \
  QorConstraint B(const QorEnv&, QorNumSet s, QorIntSetVar a) {                               \
    checkPair(s, EmptyNumSet, a, EmptyIntSetVar, MixedDot);                                   \
    return H(s, a);                                                                           \
  }                                                                                           \
  QorConstraint B(const QorEnv&, QorIntSetVar a, QorNumSet s) {                               \
    checkPair(a, EmptyIntSetVar, s, EmptyNumSet, MixedDot);                                   \
    return H(a, s);                                                                           \
  }                                                                                           \
  QorConstraint B(const QorEnv& env, QorAnySetVar a, QorAnySetVar b) {                        \
    checkPair(a, EmptyAnySetVar, b, EmptyAnySetVar, MixedTypo);                               \
    return B(env, QorIntSetVar(a.getImpl()), QorIntSetVar(b.getImpl()));                      \
  }                                                                                           \
  QorConstraint B(const QorEnv& env, QorAnySet s, QorAnySetVar a) {                           \
    checkPair(s, EmptyAnySet, a, EmptyAnySetVar, MixedTypo);                                  \
    QorIntSet items = s.toIntSet();                                                           \
    return withItems(items, [&] { return B(env, items, QorIntSetVar(a.getImpl())); });        \
  }

namespace {
// The integer set converted from an object set serves the builder, which copies it.
template <class Build>
QorConstraint withItems(QorIntSet items, Build build) {
  try {
    QorConstraint ct = build();
    items.end();
    return ct;
  } catch (...) {
    items.end();
    throw;
  }
}
}  // namespace

QOR_SET_SENSED_BUILDER(QorSubset, QorIntSubset)
QOR_SET_SENSED_BUILDER(QorSubsetEq, QorIntSubsetEq)
QOR_SET_SENSED_BUILDER(QorNullIntersect, QorIntNullIntersect)
#undef QOR_SET_SENSED_BUILDER

QorConstraint QorSubset(const QorEnv& env, QorAnySetVar a, QorAnySet s) {
  QorIntSet items = s.toIntSet();
  return withItems(items, [&] { return QorSubset(env, QorIntSetVar(a.getImpl()), items); });
}

QorConstraint QorSubsetEq(const QorEnv& env, QorAnySetVar a, QorAnySet s) {
  QorIntSet items = s.toIntSet();
  return withItems(items, [&] { return QorSubsetEq(env, QorIntSetVar(a.getImpl()), items); });
}

QorConstraint QorNullIntersect(const QorEnv& env, QorAnySetVar a, QorAnySet s) {
  checkPair(a, EmptyAnySetVar, s, EmptyAnySet, MixedTypo);
  QorIntSet items = s.toIntSet();
  return withItems(items, [&] { return QorNullIntersect(env, QorIntSetVar(a.getImpl()), items); });
}

#define QOR_SET_MEMBER_BUILDER(B, H)                                       \
  QorConstraint B(const QorEnv&, QorIntVar x, QorIntSetVar a) {            \
    checkPair(x, EmptyIntVar, a, EmptyIntSetVar, MixedDot);                                   \
    return H(x, a);                                                        \
  }                                                                        \
  QorConstraint B(const QorEnv&, long v, QorIntSetVar a) {                 \
    need(a.getImpl(), EmptyIntSetVar);                                     \
    return H(v, a);                                                        \
  }                                                                        \
  QorConstraint B(const QorEnv& env, QorAny object, QorAnySetVar a) {      \
    need(a.getImpl(), EmptyAnySetVar);                                     \
    return B(env, reinterpret_cast<long>(object), QorIntSetVar(a.getImpl())); \
  }
QOR_SET_MEMBER_BUILDER(QorMember, QorIntMember)
QOR_SET_MEMBER_BUILDER(QorNotMember, QorIntNotMember)
#undef QOR_SET_MEMBER_BUILDER

QorConstraint QorAllNullIntersect(const QorEnv& env, QorIntSetVarArray arr) {
  need(arr.getImpl(), EmptyIntSetVarArray);
  return QorIntAllNullIntersect(env, arr);
}

QorConstraint QorAllNullIntersect(const QorEnv& env, QorAnySetVarArray arr) {
  need(arr.getImpl(), EmptyAnySetVarArray);
  return QorAllNullIntersect(env, static_cast<QorIntSetVarArray>(arr));
}

// ---- equality and difference ----

namespace {

template <class X>
QorConstraint pairOf(QorIntSetVar a, QorIntSetVar b, QorIntSet s) {
  QorEnvI* env = envOf(a);
  return QorConstraint(new (env) X(env, a, b, s));
}

template <class X>
QorConstraint pairOfVars(QorIntSetVar a, QorIntSetVar b) {
  checkPair(a, EmptyIntSetVar, b, EmptyIntSetVar, MixedDot);
  return pairOf<X>(a, b, QorIntSet());
}

template <class X>
QorConstraint pairOfSet(QorIntSetVar a, QorIntSet s, const char* mixed) {
  checkPair(a, EmptyIntSetVar, s, EmptyIntSet, mixed);
  return pairOf<X>(a, QorIntSetVar(), s.copy());
}

template <class X>
QorConstraint pairOfNums(QorIntSetVar a, QorNumSet s, const char* empty, const char* mixed) {
  checkPair(a, EmptyIntSetVar, s, empty, mixed);
  return pairOf<X>(a, QorIntSetVar(), s.toIntSet());
}

}  // namespace

QorConstraint operator==(QorIntSetVar a, QorIntSetVar b) { return pairOfVars<QorIntSetEqI>(a, b); }
QorConstraint operator==(QorIntSetVar a, QorIntSet s) { return pairOfSet<QorIntSetEqI>(a, s, MixedBare); }
QorConstraint operator==(QorIntSet s, QorIntSetVar a) { return pairOfSet<QorIntSetEqI>(a, s, MixedBare); }
QorConstraint operator==(QorIntSetVar a, QorNumSet s) {
  return pairOfNums<QorIntSetEqI>(a, s, EmptyNumSet, MixedBare);
}
QorConstraint operator==(QorNumSet s, QorIntSetVar a) {
  return pairOfNums<QorIntSetEqI>(a, s, EmptyNumSet, MixedBare);
}
QorConstraint operator==(QorAnySetVar a, QorAnySetVar b) {
  return QorIntSetVar(a.getImpl()) == QorIntSetVar(b.getImpl());
}
QorConstraint operator==(QorAnySetVar a, QorAnySet s) {
  QorIntSet items = s.toIntSet();
  return withItems(items, [&] { return QorIntSetVar(a.getImpl()) == items; });
}
QorConstraint operator==(QorAnySet s, QorAnySetVar a) { return a == s; }

QorConstraint operator!=(QorIntSetVar a, QorIntSetVar b) { return pairOfVars<QorIntSetDiffI>(a, b); }
QorConstraint operator!=(QorIntSetVar a, QorIntSet s) { return pairOfSet<QorIntSetDiffI>(a, s, MixedDot); }
QorConstraint operator!=(QorIntSet s, QorIntSetVar a) { return pairOfSet<QorIntSetDiffI>(a, s, MixedDot); }
QorConstraint operator!=(QorIntSetVar a, QorNumSet s) {
  return pairOfNums<QorIntSetDiffI>(a, s, "Using empty QorNunSet handle.", MixedDot);
}
QorConstraint operator!=(QorNumSet s, QorIntSetVar a) {
  return pairOfNums<QorIntSetDiffI>(a, s, "Using empty QorNunSet handle.", MixedDot);
}
QorConstraint operator!=(QorAnySetVar a, QorAnySetVar b) {
  checkPair(a, EmptyAnySetVar, b, EmptyAnySetVar, MixedDot);
  return QorIntSetVar(a.getImpl()) != QorIntSetVar(b.getImpl());
}
QorConstraint operator!=(QorAnySetVar a, QorAnySet s) {
  checkPair(a, EmptyAnySetVar, s, EmptyAnySet, MixedDot);
  QorIntSet items = s.toIntSet();
  return withItems(items, [&] { return QorIntSetVar(a.getImpl()) != items; });
}
QorConstraint operator!=(QorAnySet s, QorAnySetVar a) { return a != s; }

// ---- union and intersection ----

namespace {

template <class X>
QorConstraint tripleOf(const QorEnv& env, QorIntSetVar a, QorIntSetVar b, QorIntSetVar c) {
  need(a.getImpl(), EmptyIntSetVar);
  need(b.getImpl(), EmptyIntSetVar);
  need(c.getImpl(), EmptyIntSetVar);
  sameEnv(env.getImpl(), envOf(a), MixedDot);
  sameEnv(envOf(a), envOf(b), MixedDot);
  sameEnv(envOf(b), envOf(c), MixedDot);
  return QorConstraint(new (envOf(a)) X(envOf(a), a, b, c));
}

void checkAnyTriple(QorAnySetVar a, QorAnySetVar b, QorAnySetVar c) {
  need(a.getImpl(), EmptyAnySetVar);
  need(b.getImpl(), EmptyAnySetVar);
  need(c.getImpl(), EmptyAnySetVar);
  sameEnv(envOf(a), envOf(b), MixedDot);
  sameEnv(envOf(a), envOf(c), MixedDot);
}

}  // namespace

QorConstraint QorEqIntersection(const QorEnv& env, QorIntSetVar a, QorIntSetVar b, QorIntSetVar c) {
  return tripleOf<QorIntEqIntersectionI>(env, a, b, c);
}

QorConstraint QorEqIntersection(const QorEnv& env, QorAnySetVar a, QorAnySetVar b, QorAnySetVar c) {
  checkAnyTriple(a, b, c);
  return QorEqIntersection(env, QorIntSetVar(a.getImpl()), QorIntSetVar(b.getImpl()), QorIntSetVar(c.getImpl()));
}

QorConstraint QorEqUnion(const QorEnv& env, QorIntSetVar a, QorIntSetVar b, QorIntSetVar c) {
  return tripleOf<QorIntEqUnionI>(env, a, b, c);
}

QorConstraint QorEqUnion(const QorEnv& env, QorAnySetVar a, QorAnySetVar b, QorAnySetVar c) {
  checkAnyTriple(a, b, c);
  return QorEqUnion(env, QorIntSetVar(a.getImpl()), QorIntSetVar(b.getImpl()), QorIntSetVar(c.getImpl()));
}

QorConstraint QorEqUnion(const QorEnv&, QorIntSetVar a, QorIntSetVarArray arr) {
  need(a.getImpl(), EmptyIntSetVar);
  need(arr.getImpl(), EmptyIntSetVarArray);
  return QorIntArrayEqUnion(a, arr);
}

QorConstraint QorEqUnion(const QorEnv& env, QorAnySetVar a, QorAnySetVarArray arr) {
  checkPair(a, EmptyAnySetVar, arr, EmptyAnySetVarArray, MixedDot);
  return QorEqUnion(env, QorIntSetVar(a.getImpl()), static_cast<QorIntSetVarArray>(arr));
}

// ---- partitions ----

QorConstraint QorPartition(const QorEnv&, QorIntSetVarArray vars) {
  need(vars.getImpl(), EmptyIntSetVarArray);
  return QorIntPartition1(vars);
}

QorConstraint QorPartition(const QorEnv&, QorIntSetVarArray vars, QorIntArray vals) {
  need(vars.getImpl(), EmptyIntSetVarArray);
  return QorIntPartition2(vars, vals);
}

QorConstraint QorPartition(const QorEnv& env, QorAnySetVarArray vars) {
  need(vars.getImpl(), EmptyAnySetVarArray);
  return QorPartition(env, static_cast<QorIntSetVarArray>(vars));
}

// The objects' pointer bits are the values.
QorConstraint QorPartition(const QorEnv& env, QorAnySetVarArray vars, QorAnyArray vals) {
  need(vars.getImpl(), EmptyAnySetVarArray);
  return QorPartition(env, static_cast<QorIntSetVarArray>(vars), QorIntArray(vals.getImpl()));
}

QorConstraint QorEqPartition(const QorEnv&, QorIntSetVar var, QorIntSetVarArray vars) {
  checkPair(var, EmptyIntSetVar, vars, EmptyIntSetVarArray, MixedDot);
  return QorIntEqPartition(var, vars);
}

QorConstraint QorEqPartition(const QorEnv& env, QorAnySetVar var, QorAnySetVarArray vars) {
  checkPair(var, EmptyAnySetVar, vars, EmptyAnySetVarArray, MixedTypo);
  return QorEqPartition(env, QorIntSetVar(var.getImpl()), static_cast<QorIntSetVarArray>(vars));
}
