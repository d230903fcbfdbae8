// Special ordered sets of type 1 and 2: ordered variables with weights, their
// handles and arrays, the notice of a removed variable and the column element
// that adds a new variable to a set.
#pragma once

#include <iosfwd>

#include "modelling/constraints/constraint.h"
#include "modelling/expr/expr_arrays.h"
#include "modelling/expr/num_var.h"
#include "modelling/objects/change.h"

// Both kinds share everything but their names; one macro writes each kind.
#define QOR_SOS_IMPL_CLASS(N)                                                                          \
  class QorSOS##N##I : public QorConstraintI {                                                         \
    QOR_RTTI_DECL(QorSOS##N##I, QorConstraintI)                                                        \
    QOR_CP_HOOKS_DECL(QorSOS##N##I)                                                                    \
   public:                                                                                             \
    QorSOS##N##I(QorEnvI* env, const char* name = nullptr);                                            \
    /* Keeps vars (and weights) as they are. */                                                        \
    QorSOS##N##I(QorEnvI* env, QorNumVarArray vars, const char* name = nullptr);                       \
    QorSOS##N##I(QorEnvI* env, QorNumVarArray vars, QorNumArray weights, const char* name = nullptr);  \
    ~QorSOS##N##I() override;                                                                          \
    QorExtractableI* makeClone(QorEnvI* env) const override;                                           \
    void atRemove(QorExtractableI* removed = nullptr, void* data = nullptr) override;                   \
    void visitSubExtractables(QorExtractableVisitor* v) override;                                      \
    void display(std::ostream& os) const override;                                                     \
    void addVar(QorNumVar var);                                                                        \
    void addVal(double weight);                                                                        \
    double getMaxVal() const;                                                                          \
    void removeVar(QorNumVar var);                                                                     \
    QorNumVarArray getVarArray() const { return _varArray; }                                           \
    QorNumArray getValArray() const { return _valArray; }                                              \
                                                                                                       \
   private:                                                                                            \
    QorNumVarArray _varArray;                                                                          \
    QorNumArray _valArray;                                                                             \
  };                                                                                                   \
                                                                                                       \
  class QorSOS##N##RemoveVar : public QorChange {                                                      \
    QOR_RTTI_DECL(QorSOS##N##RemoveVar, QorChange)                                                     \
    QOR_CHANGE_HOOK_DECL(QorSOS##N##RemoveVar)                                                         \
   public:                                                                                             \
    QorSOS##N##RemoveVar(QorNumVarI* var, QorSOS##N##I* set) : _var(var), _set(set) {}                 \
    void visitChange(QorEnvI*, QorExtractableI*, QorChangeVisitor* visitor) const override {           \
      visitor->removeSubExtractable(_set, _var);                                                       \
    }                                                                                                  \
    QorExtractableI* getChangedExtractable() const override { return _set; }                           \
    QorNumVarI* getVar() const { return _var; }                                                        \
    QorSOS##N##I* getSet() const { return _set; }                                                      \
                                                                                                       \
   private:                                                                                            \
    QorNumVarI* _var;                                                                                  \
    QorSOS##N##I* _set;                                                                                \
  };                                                                                                   \
                                                                                                       \
  /* Column element: the new variable joins the set with a weight. */                                  \
  class QorAddVarToSOS##N : public QorAddExtractable {                                                 \
    QOR_RTTI_DECL(QorAddVarToSOS##N, QorAddExtractable)                                                \
    QOR_CHANGE_HOOK_DECL(QorAddVarToSOS##N)                                                            \
   public:                                                                                             \
    QorAddVarToSOS##N(QorSOS##N##I* set, double weight) : _set(set), _weight(weight) {}                \
    void visitChange(QorEnvI*, QorExtractableI*, QorChangeVisitor* visitor) const override;            \
    QorExtractableI* getChangedExtractable() const override { return _set; }                           \
    QorEnvI* getEnv() const override;                                                                  \
    QorAddExtractable* getCopy(QorEnvI* env) const override;                                           \
    void destroy(QorEnvI* env) override;                                                               \
    void destroy() { destroy(getEnv()); }                                                              \
    QorExtractableI* what() const override { return _set; }                                            \
    void apply() override;                                                                             \
    QorSOS##N##I* getSet() const { return _set; }                                                      \
    double getWeight() const { return _weight; }                                                       \
    QorNumVarI* getVar() const { return static_cast<QorNumVarI*>(const_cast<QorExtractableI*>(_obj)); } \
                                                                                                       \
   private:                                                                                            \
    QorSOS##N##I* _set;                                                                                \
    double _weight;                                                                                    \
  };                                                                                                   \
                                                                                                       \
  class QorSOS##N : public QorConstraint {                                                             \
   public:                                                                                             \
    QorSOS##N(QorSOS##N##I* impl = nullptr) : QorConstraint(impl) {}                                   \
    explicit QorSOS##N(const QorEnv& env, const char* name = nullptr);                                 \
    QorSOS##N(const QorEnv& env, QorNumVarArray vars, const char* name = nullptr);                     \
    QorSOS##N(const QorEnv& env, QorNumVarArray vars, QorNumArray weights, const char* name = nullptr); \
    QorSOS##N##I* getImpl() const { return static_cast<QorSOS##N##I*>(_impl); }                        \
    QorSOS##N##I* operator->() const { return getImpl(); }                                             \
    /* Column element adding a new variable with this weight. */                                       \
    QorAddVarToSOS##N* operator()(double weight) const;                                                \
  };                                                                                                   \
                                                                                                       \
  class QorSOS##N##Array : public QorConstraintArray {                                                 \
   public:                                                                                             \
    QorSOS##N##Array(QorArrayI* impl = nullptr) : QorConstraintArray(impl) {}                          \
    QorSOS##N##Array(const QorEnv& env, long n = 0) : QorConstraintArray(env, n) {}                    \
    /* n must equal the number of sets given (1 to 10). */                                             \
    template <class... More>                                                                           \
      requires(sizeof...(More) < 10 && (std::is_convertible_v<More, QorSOS##N> && ...))                \
    QorSOS##N##Array(const QorEnv& env, long n, QorSOS##N s1, More... more) : QorConstraintArray(env, 0) { \
      constexpr long k = 1 + sizeof...(More);                                                          \
      if (n != k) wrongCount(k);                                                                       \
      add(QorExtractable(s1.getImpl()));                                                               \
      (add(QorExtractable(QorSOS##N(more).getImpl())), ...);                                           \
    }                                                                                                  \
    QorSOS##N operator[](long i) const { return QorSOS##N(static_cast<QorSOS##N##I*>(get(i))); }       \
                                                                                                       \
   private:                                                                                            \
    [[noreturn]] static void wrongCount(long k);                                                       \
  };

QOR_SOS_IMPL_CLASS(1)
QOR_SOS_IMPL_CLASS(2)

#undef QOR_SOS_IMPL_CLASS
