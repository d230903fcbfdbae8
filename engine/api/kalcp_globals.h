// Global constraints and expressions of the language over collected maps:
// they hold their operands only; the language's extractor, evaluation nodes
// and printer give them their meaning.
#pragma once

#include <iosfwd>

#include "engine/api/kalcp_hooks.h"
#include "modelling/constraints/constraint.h"
#include "modelling/expr/expr_arrays.h"

class QorNumCollectedMapI;
class QorTupleSetExprI;
class QorTupleSetExprArg;

// Shared pieces of the constructs (defined in kalcp_globals.cpp).
namespace QorKalConstruct {
// Class name, " (", name or identifier, ")", line end.
void WriteHeader(std::ostream& os, const char* type, const QorExtractableI* x);
// Two spaces, the field name, one space, the address, line end; nothing on
// a stream that hides addresses.
void WriteField(std::ostream& os, const char* field, const void* address);
// The object's display for a user: operands written as addresses left out.
void DisplayWithoutAddresses(std::ostream& os, const QorExtractableI* x);
void WriteField(std::ostream& os, const char* field, long value);
void WriteField(std::ostream& os, const char* field, const QorExtractableArray& array);
void VisitMap(QorExtractableVisitor* v, QorExtractableI* parent, QorNumCollectedMapI* map);
// The clone of a map, or of an expression, in the current cloning level.
QorNumCollectedMapI* CloneMap(QorEnvI* env, QorNumCollectedMapI* map);
QorIntExprI* CloneIntExpr(QorEnvI* env, QorIntExprI* expr);
// One more use of an optional operand; giving it back.
void Lock(QorNumExprI* expr);
void Release(QorEnvI* env, QorNumExprI* expr);
// A new array object with the same elements, from the allocator of the given one.
QorIntExprArray CopyArray(const QorIntExprArray& exprs);
// The expression of a required handle, or QorWrongUsage with the text.
QorIntExprI* Required(const QorIntExprArg& handle, const char* emptyText);
// The slot first, then the model evaluator's solution getter, else the failure.
double EvalThroughHook(const QorNumExprI* expr, QorCPEvalFunction hook, QorAlgorithm alg, const char* notImplemented);
}  // namespace QorKalConstruct

// One collected map and nothing else; X is the concrete class.
template <class X, class Base>
class QorSingleCollectedMapI : public Base {
 public:
  QorNumCollectedMapI* getCollectedMap() const { return _collectedMap; }
  QorExtractableI* makeClone(QorEnvI* env) const override {
    return new (env) X(env, QorKalConstruct::CloneMap(env, _collectedMap), nullptr);
  }
  void visitSubExtractables(QorExtractableVisitor* v) override {
    v->beginVisit(this);
    QorKalConstruct::VisitMap(v, this, _collectedMap);
    v->endVisit(this);
  }
  void display(std::ostream& os) const override {
    QorKalConstruct::WriteHeader(os, X::GetRttiTypeName(), this);
    QorKalConstruct::WriteField(os, "_collectedMap", static_cast<const void*>(_collectedMap));
  }

 protected:
  QorSingleCollectedMapI(QorEnvI* env, QorNumCollectedMapI* map, const char* name)
      : Base(env, name), _collectedMap(map) {}
  QorNumCollectedMapI* _collectedMap;
};

// A copy of an integer expression array, every element counted.
template <class X>
class QorExprArrayConstraintI : public QorConstraintI {
 public:
  ~QorExprArrayConstraintI() override {
    _exprs.releaseExprs();
    _exprs.end();
    _exprs = QorIntExprArray();
  }
  QorIntExprArray getExprs() const { return _exprs; }
  bool isDecisionExpr() const override { return true; }
  QorExtractableI* makeClone(QorEnvI* env) const override {
    QorIntExprArray clones = _exprs.getClone(env);
    X* x = new (env) X(env, clones, nullptr);
    clones.end();
    return x;
  }
  void visitSubExtractables(QorExtractableVisitor* v) override {
    v->beginVisit(this);
    v->visitChildren(this, _exprs);
    v->endVisit(this);
  }
  void display(std::ostream& os) const override {
    QorKalConstruct::WriteHeader(os, X::GetRttiTypeName(), this);
    QorKalConstruct::WriteField(os, "_exprs", _exprs);
  }

 protected:
  QorExprArrayConstraintI(QorEnvI* env, QorIntExprArray exprs, const char* name)
      : QorConstraintI(env, name), _exprs(QorKalConstruct::CopyArray(exprs)) {
    _exprs.lockExprs();
  }
  QorIntExprArray _exprs;
};

class QorAllDiffCollectedMapI : public QorSingleCollectedMapI<QorAllDiffCollectedMapI, QorConstraintI> {
  QOR_KAL_CP_DECL(QorAllDiffCollectedMapI, QorConstraintI)
 public:
  QorAllDiffCollectedMapI(QorEnvI* env, QorNumCollectedMapI* map, const char* name = nullptr)
      : QorSingleCollectedMapI(env, map, name) {}
};

class QorStrongCollectedMapI : public QorSingleCollectedMapI<QorStrongCollectedMapI, QorConstraintI> {
  QOR_KAL_CP_DECL(QorStrongCollectedMapI, QorConstraintI)
 public:
  QorStrongCollectedMapI(QorEnvI* env, QorNumCollectedMapI* map, const char* name = nullptr)
      : QorSingleCollectedMapI(env, map, name) {}
};

class QorInferredCollectedMapI : public QorSingleCollectedMapI<QorInferredCollectedMapI, QorConstraintI> {
  QOR_KAL_CP_DECL(QorInferredCollectedMapI, QorConstraintI)
 public:
  QorInferredCollectedMapI(QorEnvI* env, QorNumCollectedMapI* map, const char* name = nullptr)
      : QorSingleCollectedMapI(env, map, name) {}
};

class QorSubCircuitCollectedMapI : public QorSingleCollectedMapI<QorSubCircuitCollectedMapI, QorConstraintI> {
  QOR_KAL_CP_DECL(QorSubCircuitCollectedMapI, QorConstraintI)
 public:
  QorSubCircuitCollectedMapI(QorEnvI* env, QorNumCollectedMapI* map, const char* name = nullptr)
      : QorSingleCollectedMapI(env, map, name) {}
};

class QorCountDiffCollectedMapI : public QorSingleCollectedMapI<QorCountDiffCollectedMapI, QorIntExprI> {
  QOR_KAL_CP_DECL(QorCountDiffCollectedMapI, QorIntExprI)
 public:
  QOR_KAL_CP_EVAL_DECL
  QorCountDiffCollectedMapI(QorEnvI* env, QorNumCollectedMapI* map, const char* name = nullptr)
      : QorSingleCollectedMapI(env, map, name) {}
  double eval(QorAlgorithm alg) const override;
};

class QorStandardDeviationCollectedMapI
    : public QorSingleCollectedMapI<QorStandardDeviationCollectedMapI, QorNumExprI> {
  QOR_KAL_CP_DECL(QorStandardDeviationCollectedMapI, QorNumExprI)
 public:
  QOR_KAL_CP_EVAL_DECL
  QorStandardDeviationCollectedMapI(QorEnvI* env, QorNumCollectedMapI* map, const char* name = nullptr)
      : QorSingleCollectedMapI(env, map, name) {}
  double eval(QorAlgorithm alg) const override;
};

class QorAllMinDistanceCollectedMapI : public QorConstraintI {
  QOR_KAL_CP_DECL(QorAllMinDistanceCollectedMapI, QorConstraintI)
 public:
  // An empty offset handle leaves the offset absent.
  QorAllMinDistanceCollectedMapI(QorEnvI* env, QorNumCollectedMapI* map, QorIntExprArg offset,
                                 const char* name = nullptr);
  ~QorAllMinDistanceCollectedMapI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;
  QorNumCollectedMapI* getCollectedMap() const { return _collectedMap; }
  QorIntExprI* getOffset() const { return _offset; }

 private:
  QorNumCollectedMapI* _collectedMap;
  QorIntExprI* _offset;
};

class QorStrongExprArrayI : public QorExprArrayConstraintI<QorStrongExprArrayI> {
  QOR_KAL_CP_DECL(QorStrongExprArrayI, QorConstraintI)
 public:
  // Keeps a copy of the array: the caller's array stays the caller's.
  QorStrongExprArrayI(QorEnvI* env, QorIntExprArray exprs, const char* name = nullptr)
      : QorExprArrayConstraintI(env, exprs, name) {}
};

class QorInferredExprArrayI : public QorExprArrayConstraintI<QorInferredExprArrayI> {
  QOR_KAL_CP_DECL(QorInferredExprArrayI, QorConstraintI)
 public:
  QorInferredExprArrayI(QorEnvI* env, QorIntExprArray exprs, const char* name = nullptr)
      : QorExprArrayConstraintI(env, exprs, name) {}
};

// Two maps of the same length; inverse and lexicographic order.
template <class X>
class QorTwoCollectedMapsI : public QorConstraintI {
 public:
  QorNumCollectedMapI* getCollectedMap1() const { return _collectedMap1; }
  QorNumCollectedMapI* getCollectedMap2() const { return _collectedMap2; }
  void visitSubExtractables(QorExtractableVisitor* v) override {
    v->beginVisit(this);
    QorKalConstruct::VisitMap(v, this, _collectedMap1);
    QorKalConstruct::VisitMap(v, this, _collectedMap2);
    v->endVisit(this);
  }
  void display(std::ostream& os) const override {
    QorKalConstruct::WriteHeader(os, X::GetRttiTypeName(), this);
    QorKalConstruct::WriteField(os, "_collectedMap1", static_cast<const void*>(_collectedMap1));
    QorKalConstruct::WriteField(os, "_collectedMap2", static_cast<const void*>(_collectedMap2));
  }

 protected:
  QorTwoCollectedMapsI(QorEnvI* env, QorNumCollectedMapI* map1, QorNumCollectedMapI* map2, const char* name)
      : QorConstraintI(env, name), _collectedMap1(map1), _collectedMap2(map2) {}
  QorNumCollectedMapI* _collectedMap1;
  QorNumCollectedMapI* _collectedMap2;
};

class QorInverseCollectedMapI : public QorTwoCollectedMapsI<QorInverseCollectedMapI> {
  QOR_KAL_CP_DECL(QorInverseCollectedMapI, QorConstraintI)
 public:
  QorInverseCollectedMapI(QorEnvI* env, QorNumCollectedMapI* map1, QorNumCollectedMapI* map2,
                          const char* name = nullptr)
      : QorTwoCollectedMapsI(env, map1, map2, name) {}
  QorExtractableI* makeClone(QorEnvI* env) const override;
};

class QorLexCollectedMapI : public QorTwoCollectedMapsI<QorLexCollectedMapI> {
  QOR_KAL_CP_DECL(QorLexCollectedMapI, QorConstraintI)
 public:
  QorLexCollectedMapI(QorEnvI* env, QorNumCollectedMapI* map1, QorNumCollectedMapI* map2, long strict,
                      const char* name = nullptr)
      : QorTwoCollectedMapsI(env, map1, map2, name), _strict(strict) {}
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void display(std::ostream& os) const override;
  long isStrict() const { return _strict; }

 private:
  long _strict;
};

class QorPackCollectedMapI : public QorConstraintI {
  QOR_KAL_CP_DECL(QorPackCollectedMapI, QorConstraintI)
 public:
  QorPackCollectedMapI(QorEnvI* env, QorNumCollectedMapI* load, QorNumCollectedMapI* where,
                       QorNumCollectedMapI* weight, const char* name = nullptr);
  QorPackCollectedMapI(QorEnvI* env, QorNumCollectedMapI* load, QorNumCollectedMapI* where,
                       QorNumCollectedMapI* weight, QorIntExprArg numBinUsed, const char* name = nullptr);
  ~QorPackCollectedMapI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;
  QorNumCollectedMapI* getLoad() const { return _load; }
  QorNumCollectedMapI* getWhere() const { return _where; }
  QorNumCollectedMapI* getWeight() const { return _weight; }
  QorIntExprI* getNumBinUsed() const { return _numBinUsed; }

 private:
  QorNumCollectedMapI* _load;
  QorNumCollectedMapI* _where;
  QorNumCollectedMapI* _weight;
  QorIntExprI* _numBinUsed;
};

class QorTableConstraintMapI : public QorConstraintI {
  QOR_KAL_CP_DECL(QorTableConstraintMapI, QorConstraintI)
 public:
  // Takes over the array object behind exprs; compatible 1: allowed tuples,
  // 0: forbidden ones.
  QorTableConstraintMapI(QorEnvI* env, QorIntExprArray exprs, QorTupleSetExprArg values, long compatible,
                         const char* name = nullptr);
  ~QorTableConstraintMapI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;
  QorIntExprArray getExprs() const { return _exprs; }
  QorTupleSetExprI* getValues() const { return _values; }
  long isCompatible() const { return _compatible; }

 private:
  QorIntExprArray _exprs;
  QorTupleSetExprI* _values;
  long _compatible;
};

class QorCountCollectedMapI : public QorIntExprI {
  QOR_KAL_CP_DECL(QorCountCollectedMapI, QorIntExprI)
 public:
  QOR_KAL_CP_EVAL_DECL
  QorCountCollectedMapI(QorEnvI* env, QorNumCollectedMapI* map, QorIntExprArg value, const char* name = nullptr);
  ~QorCountCollectedMapI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;
  double eval(QorAlgorithm alg) const override;
  QorNumCollectedMapI* getCollectedMap() const { return _collectedMap; }
  QorIntExprI* getValue() const { return _value; }

 private:
  QorNumCollectedMapI* _collectedMap;
  QorIntExprI* _value;
};

// Element of a map at an index; X is the concrete class.
template <class X, class Base>
class QorElementCollectedMapExprI : public Base {
 public:
  ~QorElementCollectedMapExprI() override { QorKalConstruct::Release(this->_env, _index); }
  QorExtractableI* makeClone(QorEnvI* env) const override {
    return new (env) X(env, QorKalConstruct::CloneMap(env, _collectedMap),
                       QorIntExprArg(QorKalConstruct::CloneIntExpr(env, _index)), _asArraySlot, nullptr);
  }
  void visitSubExtractables(QorExtractableVisitor* v) override {
    v->beginVisit(this);
    v->visitChildren(this, _index);
    QorKalConstruct::VisitMap(v, this, _collectedMap);
    v->endVisit(this);
  }
  void display(std::ostream& os) const override {
    QorKalConstruct::WriteHeader(os, X::GetRttiTypeName(), this);
    QorKalConstruct::WriteField(os, "_collectedMap", static_cast<const void*>(_collectedMap));
    QorKalConstruct::WriteField(os, "_index", static_cast<const void*>(_index));
  }
  QorNumCollectedMapI* getCollectedMap() const { return _collectedMap; }
  QorIntExprI* getIndex() const { return _index; }
  long isAsArraySlot() const { return _asArraySlot; }

 protected:
  QorElementCollectedMapExprI(QorEnvI* env, QorNumCollectedMapI* map, const QorIntExprArg& index, long asArraySlot,
                              const char* emptyText, const char* name)
      : Base(env, name),
        _collectedMap(map),
        _index(QorKalConstruct::Required(index, emptyText)),
        _asArraySlot(asArraySlot) {
    QorKalConstruct::Lock(_index);
  }
  QorNumCollectedMapI* _collectedMap;
  QorIntExprI* _index;
  long _asArraySlot;
};

class QorElementCollectedMapIntExprI
    : public QorElementCollectedMapExprI<QorElementCollectedMapIntExprI, QorIntExprI> {
  QOR_KAL_CP_DECL(QorElementCollectedMapIntExprI, QorIntExprI)
 public:
  // asArraySlot 1: written m[i] by the printer; 0: a call of element.
  QorElementCollectedMapIntExprI(QorEnvI* env, QorNumCollectedMapI* map, QorIntExprArg index, long asArraySlot,
                                 const char* name = nullptr)
      : QorElementCollectedMapExprI(env, map, index, asArraySlot,
                                    "QorElementCollectedMapIntExprI constructor :index empty", name) {}
  double eval(QorAlgorithm alg) const override;
};

class QorElementCollectedMapNumExprI
    : public QorElementCollectedMapExprI<QorElementCollectedMapNumExprI, QorNumExprI> {
  QOR_KAL_CP_DECL(QorElementCollectedMapNumExprI, QorNumExprI)
 public:
  QorElementCollectedMapNumExprI(QorEnvI* env, QorNumCollectedMapI* map, QorIntExprArg index, long asArraySlot,
                                 const char* name = nullptr)
      : QorElementCollectedMapExprI(env, map, index, asArraySlot,
                                    "QorElementCollectedMapNumtExprI constructor :index empty", name) {}
  double eval(QorAlgorithm alg) const override;
};

// Installs the language's road to these constructs (its built-ins sit below
// this library); done at start-up, and again harmlessly on request.
void QorKalInstallGlobalConstructs();
