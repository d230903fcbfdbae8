// Set constraints over set variables: relations with another set variable or
// a constant set, membership, disjointness, union and intersection, and
// partitions. They record their operands; an engine gives them a meaning
// through the extraction hooks.
#pragma once

#include <iosfwd>

#include "modelling/constraints/constraint.h"
#include "modelling/setvars/set_vars.h"

// ---- a set variable against a set variable or a constant set ----

// var1 = var2 (or set), var1 != var2 (or set).
#define QOR_SET_PAIR_CT(X)                                                                           \
  class X : public QorConstraintI {                                                                  \
    QOR_RTTI_DECL(X, QorConstraintI)                                                                 \
    QOR_CP_HOOKS_DECL(X)                                                                             \
   public:                                                                                           \
    /* Takes the set over. */                                                                        \
    X(QorEnvI* env, QorIntSetVar var1, QorIntSetVar var2, QorIntSet set, const char* name = nullptr) \
        : QorConstraintI(env, name), var1(var1), var2(var2), set(set) {}                             \
    ~X() override;                                                                                   \
    QorExtractableI* makeClone(QorEnvI* env) const override;                                         \
    void visitSubExtractables(QorExtractableVisitor* v) override;                                    \
    void display(std::ostream& os) const override;                                                   \
    QorIntSetVar var1;                                                                               \
    QorIntSetVar var2;                                                                               \
    QorIntSet set;                                                                                   \
  };
QOR_SET_PAIR_CT(QorIntSetEqI)
QOR_SET_PAIR_CT(QorIntSetDiffI)
#undef QOR_SET_PAIR_CT

// Inclusion (strict, or with equality) and disjointness; sense 1 when the
// builder got the variable (or the constant set) first and the other set
// variable second, 0 for a variable then a constant set.
#define QOR_SET_SENSED_CT(X)                                                                          \
  class X : public QorConstraintI {                                                                   \
    QOR_RTTI_DECL(X, QorConstraintI)                                                                  \
    QOR_CP_HOOKS_DECL(X)                                                                              \
   public:                                                                                            \
    X(QorEnvI* env, QorIntSetVar var1, QorIntSetVar var2, QorIntSet set, long sense,                  \
      const char* name = nullptr)                                                                     \
        : QorConstraintI(env, name), var1(var1), var2(var2), set(set), sense(sense) {}                \
    ~X() override;                                                                                    \
    QorExtractableI* makeClone(QorEnvI* env) const override;                                          \
    void visitSubExtractables(QorExtractableVisitor* v) override;                                     \
    void display(std::ostream& os) const override;                                                    \
    QorIntSetVar var1;                                                                                \
    QorIntSetVar var2;                                                                                \
    QorIntSet set;                                                                                    \
    long sense;                                                                                       \
  };
QOR_SET_SENSED_CT(QorIntSubsetI)
QOR_SET_SENSED_CT(QorIntSubsetEqI)
QOR_SET_SENSED_CT(QorIntNullIntersectI)
#undef QOR_SET_SENSED_CT

// var (or the constant val) is, or is not, an element of setvar.
#define QOR_SET_MEMBER_CT(X)                                                                            \
  class X : public QorConstraintI {                                                                     \
    QOR_RTTI_DECL(X, QorConstraintI)                                                                    \
    QOR_CP_HOOKS_DECL(X)                                                                                \
   public:                                                                                              \
    X(QorEnvI* env, QorIntSetVar setvar, QorIntVar var, long val, const char* name = nullptr)           \
        : QorConstraintI(env, name), setvar(setvar), var(var), val(val) {}                              \
    ~X() override {}                                                                                    \
    QorExtractableI* makeClone(QorEnvI* env) const override;                                            \
    void visitSubExtractables(QorExtractableVisitor* v) override;                                       \
    void display(std::ostream& os) const override;                                                      \
    QorIntSetVar setvar;                                                                                \
    QorIntVar var;                                                                                      \
    long val;                                                                                           \
  };
QOR_SET_MEMBER_CT(QorIntMemberI)
QOR_SET_MEMBER_CT(QorIntNotMemberI)
#undef QOR_SET_MEMBER_CT

// No two set variables of the array share an element.
class QorIntAllNullIntersectI : public QorConstraintI {
  QOR_RTTI_DECL(QorIntAllNullIntersectI, QorConstraintI)
  QOR_CP_HOOKS_DECL(QorIntAllNullIntersectI)
 public:
  // Takes the array object over.
  QorIntAllNullIntersectI(QorEnvI* env, QorIntSetVarArray array, const char* name = nullptr)
      : QorConstraintI(env, name), array(array) {}
  ~QorIntAllNullIntersectI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;
  QorIntSetVarArray array;
};

// ---- union and intersection ----

#define QOR_SET_TRIPLE_CT(X)                                                                           \
  class X : public QorConstraintI {                                                                    \
    QOR_RTTI_DECL(X, QorConstraintI)                                                                   \
    QOR_CP_HOOKS_DECL(X)                                                                               \
   public:                                                                                             \
    X(QorEnvI* env, QorIntSetVar var1, QorIntSetVar var2, QorIntSetVar var3, const char* name = nullptr) \
        : QorConstraintI(env, name), var1(var1), var2(var2), var3(var3) {}                             \
    ~X() override {}                                                                                   \
    QorExtractableI* makeClone(QorEnvI* env) const override;                                           \
    void visitSubExtractables(QorExtractableVisitor* v) override;                                      \
    void display(std::ostream& os) const override;                                                     \
    QorIntSetVar var1;                                                                                 \
    QorIntSetVar var2;                                                                                 \
    QorIntSetVar var3;                                                                                 \
  };
QOR_SET_TRIPLE_CT(QorIntEqIntersectionI)
QOR_SET_TRIPLE_CT(QorIntEqUnionI)
#undef QOR_SET_TRIPLE_CT

// var is the union of the set variables of the array.
class QorIntArrayEqUnionI : public QorConstraintI {
  QOR_RTTI_DECL(QorIntArrayEqUnionI, QorConstraintI)
  QOR_CP_HOOKS_DECL(QorIntArrayEqUnionI)
 public:
  QorIntArrayEqUnionI(QorEnvI* env, QorIntSetVar var, QorIntSetVarArray array, const char* name = nullptr)
      : QorConstraintI(env, name), var(var), array(array) {}
  ~QorIntArrayEqUnionI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;
  QorIntSetVar var;
  QorIntSetVarArray array;
};

// ---- partitions ----

// The parts are pairwise disjoint.
class QorIntPartition1I : public QorConstraintI {
  QOR_RTTI_DECL(QorIntPartition1I, QorConstraintI)
  QOR_CP_HOOKS_DECL(QorIntPartition1I)
 public:
  QorIntPartition1I(QorEnvI* env, QorIntSetVarArray vars, const char* name = nullptr)
      : QorConstraintI(env, name), vars(vars) {}
  ~QorIntPartition1I() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;
  QorIntSetVarArray vars;
};

// ... and their union is the set of the values.
class QorIntPartition2I : public QorConstraintI {
  QOR_RTTI_DECL(QorIntPartition2I, QorConstraintI)
  QOR_CP_HOOKS_DECL(QorIntPartition2I)
 public:
  QorIntPartition2I(QorEnvI* env, QorIntSetVarArray vars, QorIntArray vals, const char* name = nullptr)
      : QorConstraintI(env, name), vars(vars), vals(vals) {}
  ~QorIntPartition2I() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;
  QorIntSetVarArray vars;
  QorIntArray vals;
};

// ... and their union is var.
class QorIntEqPartitionI : public QorConstraintI {
  QOR_RTTI_DECL(QorIntEqPartitionI, QorConstraintI)
  QOR_CP_HOOKS_DECL(QorIntEqPartitionI)
 public:
  QorIntEqPartitionI(QorEnvI* env, QorIntSetVar var, QorIntSetVarArray vars, const char* name = nullptr)
      : QorConstraintI(env, name), var(var), vars(vars) {}
  ~QorIntEqPartitionI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;
  QorIntSetVar var;
  QorIntSetVarArray vars;
};

// ---- handles: they build the object and check nothing ----

class QorIntSubset : public QorConstraint {
 public:
  QorIntSubset(QorIntSetVar a, QorIntSetVar b, const char* name = nullptr);
  QorIntSubset(QorIntSet s, QorIntSetVar a, const char* name = nullptr);
  QorIntSubset(QorIntSetVar a, QorIntSet s, const char* name = nullptr);
  QorIntSubset(QorNumSet s, QorIntSetVar a, const char* name = nullptr);
  QorIntSubset(QorIntSetVar a, QorNumSet s, const char* name = nullptr);
};

class QorIntSubsetEq : public QorConstraint {
 public:
  QorIntSubsetEq(QorIntSetVar a, QorIntSetVar b, const char* name = nullptr);
  QorIntSubsetEq(QorIntSet s, QorIntSetVar a, const char* name = nullptr);
  QorIntSubsetEq(QorIntSetVar a, QorIntSet s, const char* name = nullptr);
  QorIntSubsetEq(QorNumSet s, QorIntSetVar a, const char* name = nullptr);
  QorIntSubsetEq(QorIntSetVar a, QorNumSet s, const char* name = nullptr);
};

class QorIntNullIntersect : public QorConstraint {
 public:
  QorIntNullIntersect(QorIntSetVar a, QorIntSetVar b, const char* name = nullptr);
  QorIntNullIntersect(QorIntSet s, QorIntSetVar a, const char* name = nullptr);
  QorIntNullIntersect(QorIntSetVar a, QorIntSet s, const char* name = nullptr);
  QorIntNullIntersect(QorNumSet s, QorIntSetVar a, const char* name = nullptr);
  QorIntNullIntersect(QorIntSetVar a, QorNumSet s, const char* name = nullptr);
};

class QorIntMember : public QorConstraint {
 public:
  QorIntMember(QorIntVar x, QorIntSetVar a, const char* name = nullptr);
  QorIntMember(long v, QorIntSetVar a, const char* name = nullptr);
};

class QorIntNotMember : public QorConstraint {
 public:
  QorIntNotMember(QorIntVar x, QorIntSetVar a, const char* name = nullptr);
  QorIntNotMember(long v, QorIntSetVar a, const char* name = nullptr);
};

class QorIntAllNullIntersect : public QorConstraint {
 public:
  QorIntAllNullIntersect(const QorEnv& env, QorIntSetVarArray arr, const char* name = nullptr);
};

class QorIntArrayEqUnion : public QorConstraint {
 public:
  QorIntArrayEqUnion(QorIntSetVar var, QorIntSetVarArray arr, const char* name = nullptr);
};

class QorIntPartition1 : public QorConstraint {
 public:
  explicit QorIntPartition1(QorIntSetVarArray vars, const char* name = nullptr);
};

class QorIntPartition2 : public QorConstraint {
 public:
  QorIntPartition2(QorIntSetVarArray vars, QorIntArray vals, const char* name = nullptr);
};

class QorIntEqPartition : public QorConstraint {
 public:
  QorIntEqPartition(QorIntSetVar var, QorIntSetVarArray vars, const char* name = nullptr);
};

// ---- builders: they check their operands first, in the order listed ----

QorConstraint QorSubset(const QorEnv& env, QorIntSetVar a, QorIntSetVar b);
QorConstraint QorSubset(const QorEnv& env, QorIntSet s, QorIntSetVar a);
QorConstraint QorSubset(const QorEnv& env, QorIntSetVar a, QorIntSet s);
QorConstraint QorSubset(const QorEnv& env, QorNumSet s, QorIntSetVar a);
QorConstraint QorSubset(const QorEnv& env, QorIntSetVar a, QorNumSet s);
QorConstraint QorSubset(const QorEnv& env, QorAnySetVar a, QorAnySetVar b);
QorConstraint QorSubset(const QorEnv& env, QorAnySet s, QorAnySetVar a);
QorConstraint QorSubset(const QorEnv& env, QorAnySetVar a, QorAnySet s);

QorConstraint QorSubsetEq(const QorEnv& env, QorIntSetVar a, QorIntSetVar b);
QorConstraint QorSubsetEq(const QorEnv& env, QorIntSet s, QorIntSetVar a);
QorConstraint QorSubsetEq(const QorEnv& env, QorIntSetVar a, QorIntSet s);
QorConstraint QorSubsetEq(const QorEnv& env, QorNumSet s, QorIntSetVar a);
QorConstraint QorSubsetEq(const QorEnv& env, QorIntSetVar a, QorNumSet s);
QorConstraint QorSubsetEq(const QorEnv& env, QorAnySetVar a, QorAnySetVar b);
QorConstraint QorSubsetEq(const QorEnv& env, QorAnySet s, QorAnySetVar a);
QorConstraint QorSubsetEq(const QorEnv& env, QorAnySetVar a, QorAnySet s);

QorConstraint QorNullIntersect(const QorEnv& env, QorIntSetVar a, QorIntSetVar b);
QorConstraint QorNullIntersect(const QorEnv& env, QorIntSet s, QorIntSetVar a);
QorConstraint QorNullIntersect(const QorEnv& env, QorIntSetVar a, QorIntSet s);
QorConstraint QorNullIntersect(const QorEnv& env, QorNumSet s, QorIntSetVar a);
QorConstraint QorNullIntersect(const QorEnv& env, QorIntSetVar a, QorNumSet s);
QorConstraint QorNullIntersect(const QorEnv& env, QorAnySetVar a, QorAnySetVar b);
QorConstraint QorNullIntersect(const QorEnv& env, QorAnySet s, QorAnySetVar a);
QorConstraint QorNullIntersect(const QorEnv& env, QorAnySetVar a, QorAnySet s);

QorConstraint QorMember(const QorEnv& env, QorIntVar x, QorIntSetVar a);
QorConstraint QorMember(const QorEnv& env, long v, QorIntSetVar a);
QorConstraint QorMember(const QorEnv& env, QorAny object, QorAnySetVar a);
QorConstraint QorNotMember(const QorEnv& env, QorIntVar x, QorIntSetVar a);
QorConstraint QorNotMember(const QorEnv& env, long v, QorIntSetVar a);
QorConstraint QorNotMember(const QorEnv& env, QorAny object, QorAnySetVar a);

QorConstraint QorAllNullIntersect(const QorEnv& env, QorIntSetVarArray arr);
QorConstraint QorAllNullIntersect(const QorEnv& env, QorAnySetVarArray arr);

QorConstraint operator==(QorIntSetVar a, QorIntSetVar b);
QorConstraint operator==(QorIntSetVar a, QorIntSet s);
QorConstraint operator==(QorIntSet s, QorIntSetVar a);
QorConstraint operator==(QorIntSetVar a, QorNumSet s);
QorConstraint operator==(QorNumSet s, QorIntSetVar a);
QorConstraint operator==(QorAnySetVar a, QorAnySetVar b);
QorConstraint operator==(QorAnySetVar a, QorAnySet s);
QorConstraint operator==(QorAnySet s, QorAnySetVar a);
QorConstraint operator!=(QorIntSetVar a, QorIntSetVar b);
QorConstraint operator!=(QorIntSetVar a, QorIntSet s);
QorConstraint operator!=(QorIntSet s, QorIntSetVar a);
QorConstraint operator!=(QorIntSetVar a, QorNumSet s);
QorConstraint operator!=(QorNumSet s, QorIntSetVar a);
QorConstraint operator!=(QorAnySetVar a, QorAnySetVar b);
QorConstraint operator!=(QorAnySetVar a, QorAnySet s);
QorConstraint operator!=(QorAnySet s, QorAnySetVar a);

QorConstraint QorEqIntersection(const QorEnv& env, QorIntSetVar a, QorIntSetVar b, QorIntSetVar c);
QorConstraint QorEqIntersection(const QorEnv& env, QorAnySetVar a, QorAnySetVar b, QorAnySetVar c);
QorConstraint QorEqUnion(const QorEnv& env, QorIntSetVar a, QorIntSetVar b, QorIntSetVar c);
QorConstraint QorEqUnion(const QorEnv& env, QorAnySetVar a, QorAnySetVar b, QorAnySetVar c);
QorConstraint QorEqUnion(const QorEnv& env, QorIntSetVar a, QorIntSetVarArray arr);
QorConstraint QorEqUnion(const QorEnv& env, QorAnySetVar a, QorAnySetVarArray arr);

QorConstraint QorPartition(const QorEnv& env, QorIntSetVarArray vars);
QorConstraint QorPartition(const QorEnv& env, QorIntSetVarArray vars, QorIntArray vals);
QorConstraint QorPartition(const QorEnv& env, QorAnySetVarArray vars);
QorConstraint QorPartition(const QorEnv& env, QorAnySetVarArray vars, QorAnyArray vals);
QorConstraint QorEqPartition(const QorEnv& env, QorIntSetVar var, QorIntSetVarArray vars);
QorConstraint QorEqPartition(const QorEnv& env, QorAnySetVar var, QorAnySetVarArray vars);
