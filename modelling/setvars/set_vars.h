// Set variables: a required and a possible set of integers (or of objects,
// held by their pointer bits), the cardinality variable, the change notices
// their edits post, and the handles and arrays over them.
#pragma once

#include <iosfwd>

#include "modelling/expr/num_var.h"
#include "modelling/objects/extractable.h"
#include "modelling/objects/extractable_array.h"
#include "modelling/setvars/set_handles.h"

class QorIntSetCardVarI;

class QorIntSetVarI : public QorExtractableI {
  QOR_RTTI_DECL(QorIntSetVarI, QorExtractableI)
  QOR_CP_HOOKS_DECL(QorIntSetVarI)
 public:
  // Takes both sets over.
  QorIntSetVarI(QorEnvI* env, QorIntSet possible, QorIntSet required, const char* name = nullptr);
  QorIntSetVarI(QorEnvI* env, QorIntArray possible, const char* name = nullptr);
  QorIntSetVarI(QorEnvI* env, QorIntArray possible, QorIntArray required, const char* name = nullptr);
  QorIntSetVarI(QorEnvI* env, QorNumArray possible, const char* name = nullptr);
  QorIntSetVarI(QorEnvI* env, QorNumArray possible, QorNumArray required, const char* name = nullptr);
  QorIntSetVarI(QorEnvI* env, QorAnyArray possible, const char* name = nullptr);
  QorIntSetVarI(QorEnvI* env, QorAnyArray possible, QorAnyArray required, const char* name = nullptr);
  QorIntSetVarI(const QorIntCollectionI* possible, const char* name = nullptr);
  QorIntSetVarI(const QorIntCollectionI* possible, const QorIntCollectionI* required, const char* name = nullptr);
  QorIntSetVarI(const QorNumCollectionI* possible, const char* name = nullptr);
  QorIntSetVarI(const QorNumCollectionI* possible, const QorNumCollectionI* required, const char* name = nullptr);
  QorIntSetVarI(const QorAnyCollectionI* possible, const char* name = nullptr);
  QorIntSetVarI(const QorAnyCollectionI* possible, const QorAnyCollectionI* required, const char* name = nullptr);
  ~QorIntSetVarI() override;

  QorExtractableI* makeClone(QorEnvI* env) const override;
  void atRemove(QorExtractableI* = nullptr, void* = nullptr) override {}
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;
  // Each changes its set when needed and posts its notice in every case.
  virtual void addRequired(QorInt value);
  virtual void removeRequired(QorInt value);
  virtual void addPossible(QorInt value);
  virtual void removePossible(QorInt value);

  const QorIntSet& getPossibleSet() const { return possibleSet; }
  const QorIntSet& getRequiredSet() const { return requiredSet; }
  // Made on the first call, in the variable's environment.
  QorIntSetCardVarI* getCardVar();

  QorIntSet possibleSet;
  QorIntSet requiredSet;
  QorIntSetCardVarI* cardVar = nullptr;
};

// The number of elements of a set variable, as an integer variable 0..2^53-1.
class QorIntSetCardVarI : public QorNumVarI {
  QOR_RTTI_DECL(QorIntSetCardVarI, QorNumVarI)
  QOR_CP_HOOKS_DECL(QorIntSetCardVarI)
 public:
  QorIntSetCardVarI(QorEnvI* env, QorIntSetVarI* setVar);
  ~QorIntSetCardVarI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;
  double eval(QorAlgorithm alg) const override;

  QorIntSetVarI* setVar;
};

// The four edits of a set variable's domain.
#define QOR_INT_SET_VAR_CHANGE(X)                                                                   \
  class X : public QorChange {                                                                      \
    QOR_RTTI_DECL(X, QorChange)                                                                     \
    QOR_CHANGE_HOOK_DECL(X)                                                                         \
   public:                                                                                          \
    X(QorIntSetVarI* setVar, QorInt value) : setVar(setVar), value(value) {}                        \
    ~X() override {}                                                                                \
    void visitChange(QorEnvI*, QorExtractableI*, QorChangeVisitor*) const override {}               \
    QorExtractableI* getChangedExtractable() const override { return setVar; }                      \
    QorIntSetVarI* setVar;                                                                          \
    QorInt value;                                                                                   \
  };
QOR_INT_SET_VAR_CHANGE(QorIntSetVarAddRequired)
QOR_INT_SET_VAR_CHANGE(QorIntSetVarRemoveRequired)
QOR_INT_SET_VAR_CHANGE(QorIntSetVarAddPossible)
QOR_INT_SET_VAR_CHANGE(QorIntSetVarRemovePossible)
#undef QOR_INT_SET_VAR_CHANGE

class QorIntSetVar {
 public:
  QorIntSetVar(QorIntSetVarI* impl = nullptr) : _impl(impl) {}
  QorIntSetVar(const QorEnv& env, QorIntArray possible, const char* name = nullptr);
  QorIntSetVar(const QorEnv& env, QorIntArray possible, QorIntArray required, const char* name = nullptr);
  QorIntSetVar(const QorEnv& env, QorNumArray possible, const char* name = nullptr);
  QorIntSetVar(const QorEnv& env, QorNumArray possible, QorNumArray required, const char* name = nullptr);
  QorIntSetVar(const QorIntCollection& possible, const char* name = nullptr);
  QorIntSetVar(const QorIntCollection& possible, const QorIntCollection& required, const char* name = nullptr);
  QorIntSetVar(const QorNumCollection& possible, const char* name = nullptr);
  QorIntSetVar(const QorNumCollection& possible, const QorNumCollection& required, const char* name = nullptr);

  QorIntSetVarI* getImpl() const { return _impl; }
  QorIntSetVarI* operator->() const { return impl(); }
  QorIntSet getPossibleSet() const { return impl()->possibleSet; }
  QorIntSet getRequiredSet() const { return impl()->requiredSet; }
  // Adds the variable's values to s.
  void getPossibleSet(QorIntSet s) const;
  void getRequiredSet(QorIntSet s) const;
  QorIntSet::Iterator getPossibleSetIterator() const { return QorIntSet::Iterator(impl()->possibleSet); }
  QorIntSet::Iterator getRequiredSetIterator() const { return QorIntSet::Iterator(impl()->requiredSet); }
  void addRequired(QorInt value) const { impl()->addRequired(value); }
  void removeRequired(QorInt value) const { impl()->removeRequired(value); }
  void addPossible(QorInt value) const { impl()->addPossible(value); }
  void removePossible(QorInt value) const { impl()->removePossible(value); }

 private:
  QorIntSetVarI* impl() const;
  QorIntSetVarI* _impl;
};

// Object set variables: the same implementation over pointer bits.
class QorAnySetVar {
 public:
  QorAnySetVar(QorIntSetVarI* impl = nullptr) : _impl(impl) {}
  QorAnySetVar(const QorAnyCollection& possible, const char* name = nullptr);
  QorAnySetVar(const QorAnyCollection& possible, const QorAnyCollection& required, const char* name = nullptr);
  QorAnySetVar(const QorEnv& env, QorAnyArray possible, const char* name = nullptr);
  QorAnySetVar(const QorEnv& env, QorAnyArray possible, QorAnyArray required, const char* name = nullptr);

  QorIntSetVarI* getImpl() const { return _impl; }
  QorIntSetVarI* operator->() const { return impl(); }
  // New object sets, snapshots of the variable's sets.
  QorAnySet getPossibleSet() const { return impl()->possibleSet.toAnySet(); }
  QorAnySet getRequiredSet() const { return impl()->requiredSet.toAnySet(); }
  void getPossibleSet(QorAnySet s) const;
  void getRequiredSet(QorAnySet s) const;
  QorAnySet::Iterator getPossibleSetIterator() const { return QorAnySet::Iterator(getPossibleSet()); }
  QorAnySet::Iterator getRequiredSetIterator() const { return QorAnySet::Iterator(getRequiredSet()); }
  void addRequired(QorAny item) const { impl()->addRequired(reinterpret_cast<QorInt>(item)); }
  void removeRequired(QorAny item) const { impl()->removeRequired(reinterpret_cast<QorInt>(item)); }
  void addPossible(QorAny item) const { impl()->addPossible(reinterpret_cast<QorInt>(item)); }
  void removePossible(QorAny item) const { impl()->removePossible(reinterpret_cast<QorInt>(item)); }

 private:
  QorIntSetVarI* impl() const;
  QorIntSetVarI* _impl;
};

// The cardinality variable of a set variable, the same one on every call.
QorIntVar QorCard(QorIntSetVar var);
QorIntVar QorCard(QorAnySetVar var);

class QorIntSetVarArray : public QorExtractableArray {
 public:
  QorIntSetVarArray(QorArrayI* impl = nullptr) : QorExtractableArray(impl) {}
  QorIntSetVarArray(const QorEnv& env, long n = 0) : QorExtractableArray(env, n) {}
  // n must equal the number of variables given (1 to 10).
  template <class... More>
  QorIntSetVarArray(const QorEnv& env, long n, QorIntSetVar x1, More... more) : QorExtractableArray(env, 0) {
    static_assert(sizeof...(More) < 10, "at most ten set variables");
    constexpr long k = 1 + sizeof...(More);
    if (n != k) wrongSetCount("QorIntSetVarArray::QorIntSetVarArray: n !=", k);
    add(x1.getImpl());
    (add(QorIntSetVar(more).getImpl()), ...);
  }
  QorIntSetVarI* operator[](long i) const { return static_cast<QorIntSetVarI*>(QorExtractableArray::operator[](i)); }
  QorIntSetVarArray getClone(QorEnvI* env) const;

 protected:
  [[noreturn]] static void wrongSetCount(const char* text, long k);
};

class QorAnySetVarArray : public QorIntSetVarArray {
 public:
  QorAnySetVarArray(QorArrayI* impl = nullptr) : QorIntSetVarArray(impl) {}
  QorAnySetVarArray(const QorEnv& env, long n = 0) : QorIntSetVarArray(env, n) {}
  template <class... More>
  QorAnySetVarArray(const QorEnv& env, long n, QorAnySetVar x1, More... more) : QorIntSetVarArray(env, 0) {
    static_assert(sizeof...(More) < 10, "at most ten set variables");
    constexpr long k = 1 + sizeof...(More);
    if (n != k) wrongSetCount("QorAnySetVarArray::QorAnySetVarArray: n != ", k);
    add(x1.getImpl());
    (add(QorAnySetVar(more).getImpl()), ...);
  }
  QorAnySetVarArray getClone(QorEnvI* env) const { return QorAnySetVarArray(QorIntSetVarArray::getClone(env).getImpl()); }
};
