// Objectives: a sense and one expression (a linear sum with optional parts).
#pragma once

#include "modelling/expr/lin_term.h"
#include "modelling/objects/change.h"

class QorMultiCriterionExprI;
class QorMultiCriterionExpr;
class QorNumVarArray;
class QorNumArray;

class QorObjective;

class QorObjectiveI : public QorExtractableI {
  QOR_RTTI_DECL(QorObjectiveI, QorExtractableI)
  QOR_CP_HOOKS_DECL(QorObjectiveI)
 public:
  enum Sense { Minimize = 1, Maximize = -1 };
  typedef void* (*AddToCPHook)(QorAlgorithm, const QorObjectiveI*, void*);
  inline static AddToCPHook _addToCP = nullptr;
  inline static AddToCPHook _removeFromCP = nullptr;

  QorObjectiveI(QorEnvI* env, double constant, int sense, const char* name = nullptr);
  QorObjectiveI(QorEnvI* env, QorNumExprI* expr, int sense, const char* name = nullptr);
  // Keeps a duplicate of the criteria of its own; no expression.
  QorObjectiveI(QorEnvI* env, QorMultiCriterionExprI* criteria, int sense, const char* name = nullptr);
  ~QorObjectiveI() override;

  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;
  void* whenAddedToCP(QorAlgorithm alg, void* data) const override;
  void* whenRemovedFromCP(QorAlgorithm alg, void* data) const override;

  int getSense() const { return _sense; }
  bool isMultiCrit() const { return _criteria != nullptr; }
  long getNumCriteria() const;
  QorNumExprI* getCriterion(long i) const;
  QorNumLinTermI* getExpr() const;
  QorMultiCriterionExprI* getMultiCriterionExpr() const { return _criteria; }

  void setSense(int sense);
  void setConst(double value);
  double setCoef(QorNumVar var, double coef);
  double setQuadCoef(QorNumVar first, QorNumVar second, double coef);
  void setCoef(QorNumVarArray vars, QorNumArray coefs);
  void setExpr(QorNumExprArg expr);
  void addVar(QorNumVarI* var, double value);
  void normalize();

 private:
  void copyOnWrite();
  void checkAggregate() const;
  void refuseMulti(const char* what) const;
  int _sense;
  QorNumLinTermI* _expr;
  QorMultiCriterionExprI* _criteria;
};

// Raised by the edits that a multi-criterion objective refuses.
class QorNotAllowedWithMultiCriterionException : public QorException {
 public:
  explicit QorNotAllowedWithMultiCriterionException(const char* what) : QorException(what, 0) {}
  void print(std::ostream& os) const override;
};

class QorObjective : public QorExtractable {
 public:
  typedef QorObjectiveI::Sense Sense;
  static constexpr Sense Minimize = QorObjectiveI::Minimize;
  static constexpr Sense Maximize = QorObjectiveI::Maximize;

  QorObjective(QorObjectiveI* impl = nullptr) : QorExtractable(impl) {}
  QorObjective(const QorEnv& env, double constant = 0.0, Sense sense = Minimize, const char* name = nullptr);
  QorObjective(const QorEnv& env, const QorNumExprArg& expr, Sense sense = Minimize, const char* name = nullptr);
  QorObjective(const QorEnv& env, const QorMultiCriterionExpr& criteria, Sense sense = Minimize,
               const char* name = nullptr);
  QorObjectiveI* getImpl() const { return static_cast<QorObjectiveI*>(_impl); }

  Sense getSense() const;
  QorNumExprArg getExpr() const;
  operator QorNumExprArg() const { return getExpr(); }
  double getConst() const;
  QorExpr::LinearIterator getLinearIterator() const;
  QorExpr::QuadIterator getQuadIterator() const;
  bool isMultiCrit() const;
  long getNumCriteria() const;
  QorNumExprArg getCriterion(long i) const;
  // Weight of criterion i of a multi-criterion objective (1.0 without weights).
  double getWeight(long i) const;

  void setSense(Sense sense) const;
  void setConst(double value) const;
  void setLinearCoef(const QorNumVar& var, double value) const;
  void setQuadCoef(const QorNumVar& a, const QorNumVar& b, double value) const;
  void setLinearCoefs(const QorNumVarArray& vars, const QorNumArray& values) const;
  void setExpr(const QorNumExprArg& expr) const;
};

// Objective change notices.
class QorSetObjSense : public QorChange {
  QOR_RTTI_DECL(QorSetObjSense, QorChange)
  QOR_CHANGE_HOOK_DECL(QorSetObjSense)
 public:
  QorSetObjSense(QorObjectiveI* obj, int sense) : _obj(obj), _sense(sense) {}
  void visitChange(QorEnvI*, QorExtractableI*, QorChangeVisitor*) const override {}
  QorExtractableI* getChangedExtractable() const override { return _obj; }
  int getSense() const { return _sense; }

 private:
  QorObjectiveI* _obj;
  int _sense;
};

class QorSetObjConst : public QorChange {
  QOR_RTTI_DECL(QorSetObjConst, QorChange)
  QOR_CHANGE_HOOK_DECL(QorSetObjConst)
 public:
  QorSetObjConst(QorObjectiveI* obj, double value) : _obj(obj), _value(value) {}
  void visitChange(QorEnvI*, QorExtractableI*, QorChangeVisitor*) const override {}
  QorExtractableI* getChangedExtractable() const override { return _obj; }
  double getValue() const { return _value; }

 private:
  QorObjectiveI* _obj;
  double _value;
};

class QorSetObjCoef : public QorChange {
  QOR_RTTI_DECL(QorSetObjCoef, QorChange)
  QOR_CHANGE_HOOK_DECL(QorSetObjCoef)
 public:
  QorSetObjCoef(QorObjectiveI* obj, QorNumVarI* var, double coef, double old)
      : _obj(obj), _var(var), _coef(coef), _old(old) {}
  void visitChange(QorEnvI*, QorExtractableI* target, QorChangeVisitor* visitor) const override;
  QorExtractableI* getChangedExtractable() const override { return _obj; }
  QorNumVarI* getVar() const { return _var; }
  double getCoef() const { return _coef; }
  double getOldCoef() const { return _old; }

 private:
  QorObjectiveI* _obj;
  QorNumVarI* _var;
  double _coef;
  double _old;
};

class QorSetObjQuadCoef : public QorChange {
  QOR_RTTI_DECL(QorSetObjQuadCoef, QorChange)
  QOR_CHANGE_HOOK_DECL(QorSetObjQuadCoef)
 public:
  QorSetObjQuadCoef(QorObjectiveI* obj, QorNumVarI* a, QorNumVarI* b, double coef, double old)
      : _obj(obj), _var1(a), _var2(b), _coef(coef), _old(old) {}
  void visitChange(QorEnvI*, QorExtractableI*, QorChangeVisitor*) const override {}
  QorExtractableI* getChangedExtractable() const override { return _obj; }
  QorNumVarI* getVar1() const { return _var1; }
  QorNumVarI* getVar2() const { return _var2; }
  double getCoef() const { return _coef; }
  double getOldCoef() const { return _old; }

 private:
  QorObjectiveI* _obj;
  QorNumVarI* _var1;
  QorNumVarI* _var2;
  double _coef;
  double _old;
};

class QorSetObjCoefs : public QorChange {
  QOR_RTTI_DECL(QorSetObjCoefs, QorChange)
  QOR_CHANGE_HOOK_DECL(QorSetObjCoefs)
 public:
  QorSetObjCoefs(QorObjectiveI* obj, QorArrayI* vars, QorArrayI* coefs, QorArrayI* olds)
      : _obj(obj), _vars(vars), _coefs(coefs), _olds(olds) {}
  void visitChange(QorEnvI*, QorExtractableI*, QorChangeVisitor*) const override {}
  QorExtractableI* getChangedExtractable() const override { return _obj; }
  QorArrayI* getVars() const { return _vars; }
  QorArrayI* getCoefs() const { return _coefs; }
  QorArrayI* getOldCoefs() const { return _olds; }

 private:
  QorObjectiveI* _obj;
  QorArrayI* _vars;
  QorArrayI* _coefs;
  QorArrayI* _olds;
};

class QorSetObjExpr : public QorChange {
  QOR_RTTI_DECL(QorSetObjExpr, QorChange)
  QOR_CHANGE_HOOK_DECL(QorSetObjExpr)
 public:
  QorSetObjExpr(QorObjectiveI* obj, QorNumLinTermI* old, QorNumLinTermI* fresh) : _obj(obj), _old(old), _new(fresh) {}
  void visitChange(QorEnvI*, QorExtractableI* target, QorChangeVisitor* visitor) const override;
  QorExtractableI* getChangedExtractable() const override { return _obj; }
  QorNumLinTermI* getOldExpr() const { return _old; }
  QorNumLinTermI* getNewExpr() const { return _new; }

 private:
  QorObjectiveI* _obj;
  QorNumLinTermI* _old;
  QorNumLinTermI* _new;
};
