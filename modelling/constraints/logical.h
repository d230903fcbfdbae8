// Conjunctions, disjunctions, negations and implications of constraints.
#pragma once

#include "modelling/constraints/constraint.h"
#include "modelling/objects/change.h"

// Editable list of member constraints (shared by conjunction and disjunction).
class QorLogicalListI : public QorConstraintI {
 public:
  QorLogicalListI(QorEnvI* env, const char* name) : QorConstraintI(env, name) {}
  ~QorLogicalListI() override;
  void atRemove(QorExtractableI* removed = nullptr, void* data = nullptr) override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  const QorExtractableList& getList() const { return _list; }

  void add(QorConstraintI* c);
  void add(QorConstraintArray array);
  void remove(QorConstraintI* c);
  void remove(QorConstraintArray array);
  void flatDisplay(long& first, std::ostream& out) const;

 protected:
  virtual void notifyAdd(QorConstraintArray array, long owns) = 0;
  virtual void notifyRemove(QorConstraintArray array, long owns) = 0;
  virtual const char* separator() const = 0;
  QorExtractableList _list;
};

class QorAndI : public QorLogicalListI {
  QOR_RTTI_DECL(QorAndI, QorConstraintI)
  QOR_CP_HOOKS_DECL(QorAndI)
 public:
  explicit QorAndI(QorEnvI* env, const char* name = nullptr) : QorLogicalListI(env, name) {}
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void display(std::ostream& os) const override;
  double eval(QorAlgorithm alg) const override;
  QorConstraintI* findConstraint(const char* property, const char* value) const;
  QorConstraintI* focusOnConstraint(const char* property, const char* value) const;

 protected:
  void notifyAdd(QorConstraintArray array, long owns) override;
  void notifyRemove(QorConstraintArray array, long owns) override;
  const char* separator() const override { return " && "; }
};

class QorOrI : public QorLogicalListI {
  QOR_RTTI_DECL(QorOrI, QorConstraintI)
  QOR_CP_HOOKS_DECL(QorOrI)
 public:
  explicit QorOrI(QorEnvI* env, const char* name = nullptr) : QorLogicalListI(env, name) {}
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void display(std::ostream& os) const override;
  double eval(QorAlgorithm alg) const override;

 protected:
  void notifyAdd(QorConstraintArray array, long owns) override;
  void notifyRemove(QorConstraintArray array, long owns) override;
  const char* separator() const override { return " || "; }
};

class QorNotI : public QorConstraintI {
  QOR_RTTI_DECL(QorNotI, QorConstraintI)
  QOR_CP_HOOKS_DECL(QorNotI)
 public:
  QorNotI(QorEnvI* env, QorConstraintI* negated, const char* name = nullptr)
      : QorConstraintI(env, name), _negated(negated) {}
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;
  double eval(QorAlgorithm alg) const override;
  QorConstraintI* getConstraint() const { return _negated; }

 private:
  QorConstraintI* _negated;
};

class QorIfThenI : public QorConstraintI {
  QOR_RTTI_DECL(QorIfThenI, QorConstraintI)
  QOR_CP_HOOKS_DECL(QorIfThenI)
 public:
  QorIfThenI(QorEnvI* env, QorConstraintI* left, QorConstraintI* right, const char* name = nullptr)
      : QorConstraintI(env, name), _left(left), _right(right) {}
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;
  double eval(QorAlgorithm alg) const override;
  QorConstraintI* getLeft() const { return _left; }
  QorConstraintI* getRight() const { return _right; }

 private:
  QorConstraintI* _left;
  QorConstraintI* _right;
};

// Member notices of conjunctions and disjunctions.
#define QOR_LOGICAL_NOTICE(X, Target, Adds)                                                \
  class X : public QorChange {                                                             \
    QOR_RTTI_DECL(X, QorChange)                                                            \
    QOR_CHANGE_HOOK_DECL(X)                                                                \
   public:                                                                                 \
    X(Target* target, QorConstraintArray array, long owns)                                 \
        : _target(target), _array(array), _owns(owns) {}                                   \
    ~X() override {                                                                        \
      if (_owns && _array.getImpl()) _array.end();                                         \
    }                                                                                      \
    void visitChange(QorEnvI*, QorExtractableI* changed, QorChangeVisitor* v) const override { \
      if (Adds)                                                                            \
        v->addSubExtractable(changed, _array);                                             \
      else                                                                                 \
        v->removeSubExtractable(changed, _array);                                          \
    }                                                                                      \
    QorExtractableI* getChangedExtractable() const override { return _target; }            \
    QorConstraintArray getConstraints() const { return _array; }                           \
                                                                                           \
   private:                                                                                \
    Target* _target;                                                                       \
    QorConstraintArray _array;                                                             \
    long _owns;                                                                            \
  };

QOR_LOGICAL_NOTICE(QorAddToAnd, QorAndI, true)
QOR_LOGICAL_NOTICE(QorRemoveFromAnd, QorAndI, false)
QOR_LOGICAL_NOTICE(QorAddToOr, QorOrI, true)
QOR_LOGICAL_NOTICE(QorRemoveFromOr, QorOrI, false)

class QorAnd : public QorConstraint {
 public:
  QorAnd(QorAndI* impl = nullptr) : QorConstraint(impl) {}
  QorAnd(const QorEnv& env, const char* name = nullptr);
  QorAndI* getImpl() const { return static_cast<QorAndI*>(_impl); }
  void add(const QorConstraint& c) const;
  void remove(const QorConstraint& c) const;
};

class QorOr : public QorConstraint {
 public:
  QorOr(QorOrI* impl = nullptr) : QorConstraint(impl) {}
  QorOr(const QorEnv& env, const char* name = nullptr);
  QorOrI* getImpl() const { return static_cast<QorOrI*>(_impl); }
  void add(const QorConstraint& c) const;
  void remove(const QorConstraint& c) const;
};

QorConstraint QorIfThen(const QorEnv& env, const QorConstraint& left, const QorConstraint& right,
                        const char* name = nullptr);
QorConstraint QorNot(const QorConstraint& c);
QorAnd operator&&(const QorConstraint& a, const QorConstraint& b);
QorOr operator||(const QorConstraint& a, const QorConstraint& b);
