// Forall constraints over a comprehension, conditional constraints, and the
// forall ranges that stand for single extracted instances of a forall.
#pragma once

#include "modelling/constraints/logical.h"
#include "modelling/expr/generator.h"

class QorForAllI : public QorConstraintI {
  QOR_RTTI_DECL(QorForAllI, QorConstraintI)
  QOR_CP_HOOKS_DECL(QorForAllI)
 public:
  QorForAllI(QorEnvI* env, QorComprehensionI* comprehension, QorConstraintI* templateConstraint,
             const char* name = nullptr);
  ~QorForAllI() override;

  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;
  void* whenAddedToCP(QorAlgorithm alg, void* data) const override;
  bool hasNongroundType() const override { return true; }
  QorConstraintI* getInnerConstraint() const override { return _inner; }

  QorComprehensionI* getComprehension() const { return _comprehension; }
  QorConstraintI* getTemplate() const { return _template; }
  QorConstraintI* findConstraint(const char* property, const char* value) const;
  QorConstraintI* focusOnConstraint(const char* property, const char* value) const;

 private:
  QorComprehensionI* _comprehension;
  QorConstraintI* _template;
  QorConstraintI* _inner;
};

class QorConditionalConstraintI : public QorConstraintI {
  QOR_RTTI_DECL(QorConditionalConstraintI, QorConstraintI)
  QOR_CP_HOOKS_DECL(QorConditionalConstraintI)
 public:
  QorConditionalConstraintI(QorEnvI* env, QorIntExprI* condition, QorConstraintI* thenPart, QorConstraintI* elsePart,
                            const char* name = nullptr);
  ~QorConditionalConstraintI() override;

  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;
  double eval(QorAlgorithm alg) const override;

  QorIntExprI* getCondition() const { return _condition; }
  QorConstraintI* getThen() const { return _then; }
  QorConstraintI* getElse() const { return _else; }
  QorConstraintI* findConstraint(const char* property, const char* value) const;
  QorConstraintI* focusOnConstraint(const char* property, const char* value) const;

 private:
  QorIntExprI* _condition;
  QorConstraintI* _then;
  QorConstraintI* _else;
};

QorConstraint QorForAll(QorComprehensionI* comprehension, const QorConstraint& templateConstraint,
                        const char* name = nullptr);
QorConstraint QorConditionalConstraint(const QorEnv& env, const QorIntExprArg& condition, const QorConstraint& thenPart,
                                       const QorConstraint& elsePart, const char* name = nullptr);

// One extracted instance of a forall.
class QorForAllRangeI : public QorConstraintI {
  QOR_RTTI_DECL(QorForAllRangeI, QorConstraintI)
  QOR_CP_HOOKS_DECL(QorForAllRangeI)
 public:
  QorForAllRangeI(QorEnvI* env, QorForAllI* forall, long position, const char* name = nullptr)
      : QorConstraintI(env, name), _forall(forall), _position(position) {}
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;
  bool hasEditableBounds() const override { return true; }

  QorForAllI* getForAll() const { return _forall; }
  long getPosition() const { return _position; }
  void setLb(double lb);
  void setUb(double ub);

 private:
  QorForAllI* _forall;
  long _position;
};

class QorForAllRange : public QorConstraint {
 public:
  QorForAllRange(QorForAllRangeI* impl = nullptr) : QorConstraint(impl) {}
  QorForAllRange(const QorEnv& env, QorForAllI* forall, long position, const char* name = nullptr);
  // Raises QorWrongUsage when ct is not a forall range.
  explicit QorForAllRange(const QorConstraint& ct);
  QorForAllRangeI* getImpl() const { return static_cast<QorForAllRangeI*>(_impl); }
};

// Notices about one instance: the changed extractable is the forall.
#define QOR_FORALL_RANGE_NOTICE(X, Fields, Init, Args)                                   \
  class X : public QorChange {                                                           \
    QOR_RTTI_DECL(X, QorChange)                                                          \
    QOR_CHANGE_HOOK_DECL(X)                                                              \
   public:                                                                               \
    X(QorForAllRangeI* range, Args) : _range(range), Init {}                             \
    void visitChange(QorEnvI*, QorExtractableI*, QorChangeVisitor*) const override {}    \
    QorExtractableI* getChangedExtractable() const override { return _range->getForAll(); } \
    QorForAllRangeI* getRange() const { return _range; }                                 \
                                                                                         \
   public:                                                                               \
    QorForAllRangeI* _range;                                                             \
    Fields                                                                               \
  };

#define QOR_COMMA ,
QOR_FORALL_RANGE_NOTICE(QorSetForAllRangeBounds, double _lb; double _ub;, _lb(lb) QOR_COMMA _ub(ub),
                        double lb QOR_COMMA double ub)
QOR_FORALL_RANGE_NOTICE(QorSetForAllRangeLB, double _lb;, _lb(lb), double lb)
QOR_FORALL_RANGE_NOTICE(QorSetForAllRangeUB, double _ub;, _ub(ub), double ub)
QOR_FORALL_RANGE_NOTICE(QorSetForAllRangeLinearCoef, QorNumVarI* _var; double _coef;, _var(var) QOR_COMMA _coef(coef),
                        QorNumVarI* var QOR_COMMA double coef)
#undef QOR_COMMA

class QorSetForAllRangeLinearCoefs : public QorChange {
  QOR_RTTI_DECL(QorSetForAllRangeLinearCoefs, QorChange)
  QOR_CHANGE_HOOK_DECL(QorSetForAllRangeLinearCoefs)
 public:
  QorSetForAllRangeLinearCoefs(QorForAllRangeI* range, QorArrayI* vars, QorArrayI* coefs)
      : _range(range), _vars(vars), _coefs(coefs) {}
  void visitChange(QorEnvI*, QorExtractableI*, QorChangeVisitor*) const override {}
  QorExtractableI* getChangedExtractable() const override { return _range->getForAll(); }
  QorForAllRangeI* getRange() const { return _range; }
  QorArrayI* getVars() const { return _vars; }
  QorNumArray getCoefs() const { return QorNumArray(_coefs); }

 private:
  QorForAllRangeI* _range;
  QorArrayI* _vars;
  QorArrayI* _coefs;
};

// Notices about the bounds of many instances at once (applying on an array).
#define QOR_FORALL_RANGE_ARRAY_NOTICE(X)                                                      \
  class X : public QorChange {                                                                \
    QOR_RTTI_DECL(X, QorChange)                                                               \
    QOR_CHANGE_HOOK_DECL(X)                                                                   \
   public:                                                                                    \
    X(QorArrayI* ranges, QorArrayI* lbs, QorArrayI* ubs) : _ranges(ranges), _lbs(lbs), _ubs(ubs) {} \
    void visitChange(QorEnvI*, QorExtractableI*, QorChangeVisitor*) const override {}         \
    bool isApplyingOnArray() const override { return true; }                                  \
    QorExtractableArray getChangedExtractableArray() const override { return QorExtractableArray(_ranges); } \
    QorNumArray getLbs() const { return QorNumArray(_lbs); }                                  \
    QorNumArray getUbs() const { return QorNumArray(_ubs); }                                  \
                                                                                              \
   private:                                                                                   \
    QorArrayI* _ranges;                                                                       \
    QorArrayI* _lbs;                                                                          \
    QorArrayI* _ubs;                                                                          \
  };

QOR_FORALL_RANGE_ARRAY_NOTICE(QorSetForAllRangeArrayBounds)
QOR_FORALL_RANGE_ARRAY_NOTICE(QorSetForAllRangeArrayLBs)
QOR_FORALL_RANGE_ARRAY_NOTICE(QorSetForAllRangeArrayUBs)

// Broadcast one array notice to every algorithm of env; the arrays are shared.
void QorKalSetForAllRangeArrayBounds(const QorEnv& env, const QorExtractableArray& ranges, const QorNumArray& lbs,
                                     const QorNumArray& ubs);
void QorKalSetForAllRangeArrayLBs(const QorEnv& env, const QorExtractableArray& ranges, const QorNumArray& lbs);
void QorKalSetForAllRangeArrayUBs(const QorEnv& env, const QorExtractableArray& ranges, const QorNumArray& ubs);
