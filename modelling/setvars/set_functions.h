// Constraints of a mapping over the elements of an index set variable: the
// image or union of the mapping, or its sum, least or greatest value. The
// mapping is only carried: this layer never reads what it designates.
#pragma once

#include <iosfwd>

#include "modelling/constraints/constraint.h"
#include "modelling/setvars/set_vars.h"

class QorNumVar;

// The display names of the key and value kinds.
template <class T>
struct QorFunctionKind;
template <>
struct QorFunctionKind<QorInt> {
  static constexpr const char* name = "Int";
};
template <>
struct QorFunctionKind<QorAny> {
  static constexpr const char* name = "Any";
};
template <>
struct QorFunctionKind<QorNum> {
  static constexpr const char* name = "Num";
};
template <>
struct QorFunctionKind<QorIntVar> {
  static constexpr const char* name = "IntVar";
};
template <>
struct QorFunctionKind<QorNumVar> {
  static constexpr const char* name = "NumVar";
};
template <>
struct QorFunctionKind<QorIntSetVar> {
  static constexpr const char* name = "IntSetVar";
};
template <>
struct QorFunctionKind<QorAnySetVar> {
  static constexpr const char* name = "AnySetVar";
};
// Object variables have no handle class here; the tag names their kind.
struct QorAnyVarKind;
template <>
struct QorFunctionKind<QorAnyVarKind> {
  static constexpr const char* name = "AnyVar";
};

// A mapping from keys of kind K to values of kind V, held as one word.
template <class K, class V>
class QorFunction {
 public:
  explicit QorFunction(void* impl = nullptr) : _impl(impl) {}
  void* getImpl() const { return _impl;}

 private:
  void* _impl;
};

template <class K, class V>
std::ostream& operator<<(std::ostream& out, const QorFunction<K, V>&) {
  return out << "Function: Qor" << QorFunctionKind<K>::name << "->Qor" << QorFunctionKind<V>::name;
}

// var1 is the index set; var2 the result (a set variable for the unions, an
// integer variable otherwise); f the mapping.
#define QOR_SET_FUNCTION_CT(X, Result, V)                                                           \
  class X : public QorConstraintI {                                                                 \
    QOR_RTTI_DECL(X, QorConstraintI)                                                                \
    QOR_CP_HOOKS_DECL(X)                                                                            \
   public:                                                                                          \
    X(QorEnvI* env, QorIntSetVar var1, Result var2, QorFunction<QorInt, V> f, const char* name = nullptr) \
        : QorConstraintI(env, name), var1(var1), var2(var2), f(f) {}                                \
    ~X() override {}                                                                                \
    QorExtractableI* makeClone(QorEnvI* env) const override;                                        \
    void visitSubExtractables(QorExtractableVisitor* v) override;                                   \
    void display(std::ostream& os) const override;                                                  \
    QorIntSetVar var1;                                                                              \
    Result var2;                                                                                    \
    QorFunction<QorInt, V> f;                                                                       \
  };
QOR_SET_FUNCTION_CT(QorEqIntToIntUnionI, QorIntSetVar, QorInt)
QOR_SET_FUNCTION_CT(QorEqIntToIntVarUnionI, QorIntSetVar, QorIntVar)
QOR_SET_FUNCTION_CT(QorEqIntToIntSetVarUnionI, QorIntSetVar, QorIntSetVar)
QOR_SET_FUNCTION_CT(QorEqIntToIntSumI, QorIntVar, QorInt)
QOR_SET_FUNCTION_CT(QorEqIntToIntVarSumI, QorIntVar, QorIntVar)
QOR_SET_FUNCTION_CT(QorEqIntToIntMinI, QorIntVar, QorInt)
QOR_SET_FUNCTION_CT(QorEqIntToIntVarMinI, QorIntVar, QorIntVar)
QOR_SET_FUNCTION_CT(QorEqIntToIntMaxI, QorIntVar, QorInt)
QOR_SET_FUNCTION_CT(QorEqIntToIntVarMaxI, QorIntVar, QorIntVar)
#undef QOR_SET_FUNCTION_CT

// Integer set variables: nothing is checked. The unions live in env, the
// others in the index set's environment.
QorConstraint QorEqUnion(const QorEnv& env, QorIntSetVar var1, QorIntSetVar var2, QorFunction<QorInt, QorInt> f);
QorConstraint QorEqUnion(const QorEnv& env, QorIntSetVar var1, QorIntSetVar var2, QorFunction<QorInt, QorIntVar> f);
QorConstraint QorEqUnion(const QorEnv& env, QorIntSetVar var1, QorIntSetVar var2,
                         QorFunction<QorInt, QorIntSetVar> f);
QorConstraint QorEqSum(const QorEnv& env, QorIntSetVar var1, QorIntVar var2, QorFunction<QorInt, QorInt> f);
QorConstraint QorEqSum(const QorEnv& env, QorIntSetVar var1, QorIntVar var2, QorFunction<QorInt, QorIntVar> f);
QorConstraint QorEqMin(const QorEnv& env, QorIntSetVar var1, QorIntVar var2, QorFunction<QorInt, QorInt> f);
QorConstraint QorEqMin(const QorEnv& env, QorIntSetVar var1, QorIntVar var2, QorFunction<QorInt, QorIntVar> f);
QorConstraint QorEqMax(const QorEnv& env, QorIntSetVar var1, QorIntVar var2, QorFunction<QorInt, QorInt> f);
QorConstraint QorEqMax(const QorEnv& env, QorIntSetVar var1, QorIntVar var2, QorFunction<QorInt, QorIntVar> f);

// Set variables of objects: the handles are checked, then the integer
// builders above make the constraint from the same handles and mapping word.
QorConstraint QorEqUnion(const QorEnv& env, QorIntSetVar var1, QorAnySetVar var2, QorFunction<QorInt, QorAny> f);
QorConstraint QorEqUnion(const QorEnv& env, QorIntSetVar var1, QorAnySetVar var2,
                         QorFunction<QorInt, QorAnyVarKind> f);
QorConstraint QorEqUnion(const QorEnv& env, QorIntSetVar var1, QorAnySetVar var2,
                         QorFunction<QorInt, QorAnySetVar> f);
QorConstraint QorEqUnion(const QorEnv& env, QorAnySetVar var1, QorIntSetVar var2, QorFunction<QorAny, QorInt> f);
QorConstraint QorEqUnion(const QorEnv& env, QorAnySetVar var1, QorIntSetVar var2, QorFunction<QorAny, QorIntVar> f);
QorConstraint QorEqUnion(const QorEnv& env, QorAnySetVar var1, QorIntSetVar var2,
                         QorFunction<QorAny, QorIntSetVar> f);
QorConstraint QorEqUnion(const QorEnv& env, QorAnySetVar var1, QorAnySetVar var2, QorFunction<QorAny, QorAny> f);
QorConstraint QorEqUnion(const QorEnv& env, QorAnySetVar var1, QorAnySetVar var2,
                         QorFunction<QorAny, QorAnyVarKind> f);
QorConstraint QorEqUnion(const QorEnv& env, QorAnySetVar var1, QorAnySetVar var2,
                         QorFunction<QorAny, QorAnySetVar> f);
QorConstraint QorEqSum(const QorEnv& env, QorAnySetVar var1, QorIntVar var2, QorFunction<QorAny, QorInt> f);
QorConstraint QorEqSum(const QorEnv& env, QorAnySetVar var1, QorIntVar var2, QorFunction<QorAny, QorIntVar> f);
QorConstraint QorEqMin(const QorEnv& env, QorAnySetVar var1, QorIntVar var2, QorFunction<QorAny, QorInt> f);
QorConstraint QorEqMin(const QorEnv& env, QorAnySetVar var1, QorIntVar var2, QorFunction<QorAny, QorIntVar> f);
QorConstraint QorEqMax(const QorEnv& env, QorAnySetVar var1, QorIntVar var2, QorFunction<QorAny, QorInt> f);
QorConstraint QorEqMax(const QorEnv& env, QorAnySetVar var1, QorIntVar var2, QorFunction<QorAny, QorIntVar> f);
