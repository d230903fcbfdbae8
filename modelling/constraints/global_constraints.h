// Global integer constraints over arrays: counting and channelling
// (distribute, sequence, abstractions, inverse, strong), ordering, spread,
// membership, sub-circuit and pack. The modelling layer only stores them;
// the engine's extraction gives them their meaning.
#pragma once

#include <iosfwd>

#include "modelling/constraints/constraint.h"
#include "modelling/env/arrays.h"
#include "modelling/expr/expr_arrays.h"

// ---- Counting and channelling: the constraint owns its array objects, not
// their elements (no use is taken). ----

class QorDistributeI : public QorConstraintI {
  QOR_RTTI_DECL(QorDistributeI, QorConstraintI)
  QOR_CP_HOOKS_DECL(QorDistributeI)
 public:
  QorDistributeI(QorEnvI* env, QorIntExprArray cards, QorIntExprArray vars, QorIntArray values,
                 const char* name = nullptr);
  // With an empty value array: the values are the indices of the cards.
  QorDistributeI(QorEnvI* env, QorIntExprArray cards, QorIntExprArray vars, const char* name = nullptr);
  ~QorDistributeI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;
  QorIntExprArray getVarArray() const { return _varArray; }
  QorIntExprArray getCardVarArray() const { return _cardVarArray; }
  QorIntArray getValueArray() const { return _valueArray; }

 private:
  QorIntExprArray _varArray;
  QorIntExprArray _cardVarArray;
  QorIntArray _valueArray;
};

class QorIntAbstractionI : public QorConstraintI {
  QOR_RTTI_DECL(QorIntAbstractionI, QorConstraintI)
  QOR_CP_HOOKS_DECL(QorIntAbstractionI)
 public:
  QorIntAbstractionI(QorEnvI* env, QorIntVarArray avars, QorIntVarArray vars, QorIntArray values, long abstractValue,
                     const char* name = nullptr);
  ~QorIntAbstractionI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;
  QorIntVarArray getAvarArray() const { return _avarArray; }
  QorIntVarArray getVarArray() const { return _varArray; }
  QorIntArray getValueArray() const { return _valueArray; }
  long getAbstractValue() const { return _abstractValue; }

 private:
  QorIntVarArray _avarArray;
  QorIntVarArray _varArray;
  QorIntArray _valueArray;
  long _abstractValue;
};

class QorBoolIntAbstractionI : public QorConstraintI {
  QOR_RTTI_DECL(QorBoolIntAbstractionI, QorConstraintI)
  QOR_CP_HOOKS_DECL(QorBoolIntAbstractionI)
 public:
  QorBoolIntAbstractionI(QorEnvI* env, QorBoolVarArray avars, QorIntVarArray vars, QorIntArray values,
                         const char* name = nullptr);
  ~QorBoolIntAbstractionI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;
  QorBoolVarArray getAvarArray() const { return _avarArray; }
  QorIntVarArray getVarArray() const { return _varArray; }
  QorIntArray getValueArray() const { return _valueArray; }

 private:
  QorBoolVarArray _avarArray;
  QorIntVarArray _varArray;
  QorIntArray _valueArray;
};

class QorSequenceI : public QorConstraintI {
  QOR_RTTI_DECL(QorSequenceI, QorConstraintI)
  QOR_CP_HOOKS_DECL(QorSequenceI)
 public:
  QorSequenceI(QorEnvI* env, long nbMin, long nbMax, long seqWidth, QorIntVarArray vars, QorIntArray values,
               QorIntVarArray cards, const char* name = nullptr);
  ~QorSequenceI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;
  long getNbMin() const { return _nbMin; }
  long getNbMax() const { return _nbMax; }
  long getSeqWidth() const { return _seqWidth; }
  QorIntVarArray getVarArray() const { return _varArray; }
  QorIntVarArray getCardVarArray() const { return _cardVarArray; }
  QorIntArray getValueArray() const { return _valueArray; }

 private:
  long _nbMin;
  long _nbMax;
  long _seqWidth;
  QorIntVarArray _varArray;
  QorIntVarArray _cardVarArray;
  QorIntArray _valueArray;
};

class QorInverseI : public QorConstraintI {
  QOR_RTTI_DECL(QorInverseI, QorConstraintI)
  QOR_CP_HOOKS_DECL(QorInverseI)
 public:
  QorInverseI(QorEnvI* env, QorIntExprArray f, QorIntExprArray invf, const char* name = nullptr);
  ~QorInverseI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;
  QorIntExprArray getF() const { return _f; }
  QorIntExprArray getInvF() const { return _invf; }

 private:
  QorIntExprArray _f;
  QorIntExprArray _invf;
};

class QorStrongI : public QorConstraintI {
  QOR_RTTI_DECL(QorStrongI, QorConstraintI)
  QOR_CP_HOOKS_DECL(QorStrongI)
 public:
  // Copies vars and owns the copy.
  QorStrongI(QorEnvI* env, QorIntVarArray vars, const char* name = nullptr);
  ~QorStrongI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;
  QorIntVarArray getVars() const { return _vars; }

 private:
  QorIntVarArray _vars;
};

// ---- Ordering, spread, membership, sub-circuit and pack: expression arrays
// hold one use of each element. ----

class QorLexicographicI : public QorConstraintI {
  QOR_RTTI_DECL(QorLexicographicI, QorConstraintI)
  QOR_CP_HOOKS_DECL(QorLexicographicI)
 public:
  QorLexicographicI(QorEnvI* env, QorIntExprArray first, QorIntExprArray second, long strict,
                    const char* name = nullptr);
  ~QorLexicographicI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void atRemove(QorExtractableI* removed = nullptr, void* data = nullptr) override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;
  QorIntExprArray getFirst() const { return _first; }
  QorIntExprArray getSecond() const { return _second; }
  long isStrict() const { return _strict; }

 private:
  QorIntExprArray _first;
  QorIntExprArray _second;
  long _strict;
};

class QorSpreadI : public QorConstraintI {
  QOR_RTTI_DECL(QorSpreadI, QorConstraintI)
  QOR_CP_HOOKS_DECL(QorSpreadI)
 public:
  QorSpreadI(QorEnvI* env, QorIntExprArray exprs, QorNumExprI* mean, QorNumExprI* standardDeviation,
             const char* name = nullptr);
  ~QorSpreadI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void atRemove(QorExtractableI* removed = nullptr, void* data = nullptr) override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;
  QorIntExprArray getExprArray() const { return _exprArray; }
  QorNumExprI* getMean() const { return _mean; }
  QorNumExprI* getStandardDeviation() const { return _standardDeviation; }

 private:
  QorIntExprArray _exprArray;
  QorNumExprI* _mean;
  QorNumExprI* _standardDeviation;
};

// Value in a constant array; the expression is referenced without a use.
template <class Expr, class Values>
class QorArrayMemberBaseI : public QorConstraintI {
 public:
  QorArrayMemberBaseI(QorEnvI* env, Expr* expr, Values elements, const char* name)
      : QorConstraintI(env, name), _expr(expr), _elements(elements) {}
  ~QorArrayMemberBaseI() override { _elements.end(); }
  void visitSubExtractables(QorExtractableVisitor* v) override;
  Expr* getExpr() const { return _expr; }
  Values getElements() const { return _elements; }

 protected:
  void displayFields(std::ostream& os) const;
  Expr* _expr;
  Values _elements;
};

class QorNumArrayMemberI : public QorArrayMemberBaseI<QorNumExprI, QorNumArray> {
  QOR_RTTI_DECL(QorNumArrayMemberI, QorConstraintI)
  QOR_CP_HOOKS_DECL(QorNumArrayMemberI)
 public:
  QorNumArrayMemberI(QorEnvI* env, QorNumExprI* expr, QorNumArray elements, const char* name = nullptr)
      : QorArrayMemberBaseI(env, expr, elements, name) {}
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void display(std::ostream& os) const override;
};

class QorIntArrayMemberI : public QorArrayMemberBaseI<QorIntExprI, QorIntArray> {
  QOR_RTTI_DECL(QorIntArrayMemberI, QorConstraintI)
  QOR_CP_HOOKS_DECL(QorIntArrayMemberI)
 public:
  QorIntArrayMemberI(QorEnvI* env, QorIntExprI* expr, QorIntArray elements, const char* name = nullptr)
      : QorArrayMemberBaseI(env, expr, elements, name) {}
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void display(std::ostream& os) const override;
};

class QorSubCircuitI : public QorConstraintI {
  QOR_RTTI_DECL(QorSubCircuitI, QorConstraintI)
  QOR_CP_HOOKS_DECL(QorSubCircuitI)
 public:
  QorSubCircuitI(QorEnvI* env, QorIntExprArray next, const char* name = nullptr);
  ~QorSubCircuitI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;
  QorIntExprArray getNext() const { return _next; }

 private:
  QorIntExprArray _next;
};

// Items of given sizes placed into bins: where[i] is the bin of item i,
// load[b] the total size in bin b, used (when set) the number of bins in use.
class QorPackI : public QorConstraintI {
  QOR_RTTI_DECL(QorPackI, QorConstraintI)
  QOR_CP_HOOKS_DECL(QorPackI)
 public:
  QorPackI(QorEnvI* env, QorIntExprArray load, QorIntExprArray where, QorIntArray weight, const char* name = nullptr);
  QorPackI(QorEnvI* env, QorIntExprArray load, QorIntExprArray where, QorIntArray weight, QorIntExprI* used,
           const char* name = nullptr);
  // The matrix is kept and handed to clones; nothing reads it.
  QorPackI(QorEnvI* env, QorIntExprArray load, QorIntExprArray where, QorIntArray weight, QorIntExprI* used,
           QorArrayI* matrix, const char* name = nullptr);
  ~QorPackI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;
  QorIntExprArray getLoad() const { return _load; }
  QorIntExprArray getWhere() const { return _where; }
  QorIntArray getWeight() const { return _weight; }
  QorIntExprI* getUsed() const { return _used; }
  QorArrayI* getMatrix() const { return _matrix; }

 private:
  QorIntExprArray _load;
  QorIntExprArray _where;
  QorIntArray _weight;
  QorIntExprI* _used;
  QorArrayI* _matrix;
};

// ---- Exceptions of the builders ----

#define QOR_ARRAY_SIZE_EXCEPTION(Name)                                \
  class Name : public QorException {                                  \
   public:                                                            \
    explicit Name(const char* message) : QorException(message, 0) {} \
  };

class QorDistribute : public QorConstraint {
 public:
  QOR_ARRAY_SIZE_EXCEPTION(InvalidArraysException)
  QorDistribute(QorDistributeI* impl = nullptr) : QorConstraint(impl) {}
  QorDistribute(const QorEnv& env, const QorIntExprArray& cards, const QorIntArray& values,
                const QorIntExprArray& vars, const char* name = nullptr);
  QorDistribute(const QorEnv& env, const QorIntExprArray& cards, const QorIntExprArray& vars,
                const char* name = nullptr);
  QorDistributeI* getImpl() const { return static_cast<QorDistributeI*>(_impl); }
};

class QorIntAbstraction : public QorConstraint {
 public:
  QOR_ARRAY_SIZE_EXCEPTION(InvalidArraysException)
  QorIntAbstraction(QorIntAbstractionI* impl = nullptr) : QorConstraint(impl) {}
  QorIntAbstraction(const QorEnv& env, const QorIntVarArray& avars, const QorIntVarArray& vars,
                    const QorIntArray& values, long abstractValue, const char* name = nullptr);
};

class QorBoolIntAbstraction : public QorConstraint {
 public:
  QOR_ARRAY_SIZE_EXCEPTION(InvalidArraysException)
  QorBoolIntAbstraction(QorBoolIntAbstractionI* impl = nullptr) : QorConstraint(impl) {}
  QorBoolIntAbstraction(const QorEnv& env, const QorBoolVarArray& avars, const QorIntVarArray& vars,
                        const QorIntArray& values, const char* name = nullptr);
};

class QorSequence : public QorConstraint {
 public:
  QOR_ARRAY_SIZE_EXCEPTION(InvalidArraysException)
  QorSequence(QorSequenceI* impl = nullptr) : QorConstraint(impl) {}
  QorSequence(const QorEnv& env, long nbMin, long nbMax, long seqWidth, const QorIntVarArray& vars,
              const QorIntArray& values, const QorIntVarArray& cards, const char* name = nullptr);
  QorSequenceI* getImpl() const { return static_cast<QorSequenceI*>(_impl); }
};

class QorInverse : public QorConstraint {
 public:
  QorInverse(QorInverseI* impl = nullptr) : QorConstraint(impl) {}
  QorInverse(const QorEnv& env, const QorIntExprArray& f, const QorIntExprArray& invf, const char* name = nullptr);
};

class QorPack : public QorConstraint {
 public:
  QOR_ARRAY_SIZE_EXCEPTION(QorDifferentSizeException)
  QorPack(QorPackI* impl = nullptr) : QorConstraint(impl) {}
  QorPack(const QorEnv& env, const QorIntExprArray& load, const QorIntExprArray& where, const QorIntArray& weight,
          const char* name = nullptr);
  QorPack(const QorEnv& env, const QorIntExprArray& load, const QorIntExprArray& where, const QorIntArray& weight,
          const QorIntExprArg& used, const char* name = nullptr);
  QorPack(const QorEnv& env, const QorIntExprArray& load, const QorIntExprArray& where, const QorIntArray& weight,
          const QorIntExprArg& used, QorArrayI* matrix, const char* name = nullptr);
  // Every item of the same size (1 when none is given).
  QorPack(const QorEnv& env, const QorIntExprArray& load, const QorIntExprArray& where, long size,
          const char* name = nullptr);
  QorPack(const QorEnv& env, const QorIntExprArray& load, const QorIntExprArray& where, const char* name = nullptr);
  QorPackI* getImpl() const { return static_cast<QorPackI*>(_impl); }

 private:
  void init(const QorEnv& env, const QorIntExprArray& load, const QorIntExprArray& where, const QorIntArray& weight,
            QorIntExprI* used, QorArrayI* matrix, const char* name);
};

class QorNumArrayMember : public QorConstraint {
 public:
  QorNumArrayMember(QorNumArrayMemberI* impl = nullptr) : QorConstraint(impl) {}
  QorNumArrayMember(const QorNumExprArg& expr, const QorNumArray& values, const char* name = nullptr);
};

class QorIntArrayMember : public QorConstraint {
 public:
  QorIntArrayMember(QorIntArrayMemberI* impl = nullptr) : QorConstraint(impl) {}
  QorIntArrayMember(const QorIntExprArg& expr, const QorIntArray& values, const char* name = nullptr);
};

// A new array with the same elements from the given array's allocator; an
// empty handle for an empty one.
QorIntArray CopyIfNonNull(const QorIntArray& a);
QorNumArray CopyIfNonNull(const QorNumArray& a);

QorConstraint QorAbstraction(const QorEnv& env, const QorIntVarArray& avars, const QorIntVarArray& vars,
                             const QorIntArray& values, long abstractValue);
QorConstraint QorBoolAbstraction(const QorEnv& env, const QorBoolVarArray& avars, const QorIntVarArray& vars,
                                 const QorIntArray& values);
QorConstraint QorStrong(const QorEnv& env, const QorIntVarArray& vars, const char* name = nullptr);
QorConstraint QorLexicographic(const QorEnv& env, const QorIntExprArray& first, const QorIntExprArray& second,
                               const char* name = nullptr);
QorConstraint QorStrictLexicographic(const QorEnv& env, const QorIntExprArray& first, const QorIntExprArray& second,
                                     const char* name = nullptr);
QorConstraint QorSpread(const QorEnv& env, const QorIntExprArray& exprs, const QorNumExprArg& mean,
                        const QorNumExprArg& standardDeviation, const char* name = nullptr);
QorConstraint QorMember(const QorEnv& env, const QorNumExprArg& expr, const QorNumArray& values);
QorConstraint QorMember(const QorEnv& env, const QorIntExprArg& expr, const QorIntArray& values);
QorConstraint QorNotMember(const QorEnv& env, const QorNumExprArg& expr, const QorNumArray& values);
QorConstraint QorNotMember(const QorEnv& env, const QorIntExprArg& expr, const QorIntArray& values);
QorConstraint QorAllowedAssignments(const QorEnv& env, const QorIntExprArg& expr, const QorIntArray& values);
QorConstraint QorForbiddenAssignments(const QorEnv& env, const QorIntExprArg& expr, const QorIntArray& values);
QorConstraint QorSubCircuit(const QorEnv& env, const QorIntExprArray& next, const char* name = nullptr);
