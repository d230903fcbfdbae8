// Ranges lb <= linear sum <= ub, their handle and their change notices.
#pragma once

#include "modelling/constraints/constraint.h"
#include "modelling/expr/lin_term.h"
#include "modelling/expr/num_var.h"

class QorNumVarArray;

class QorRangeI : public QorConstraintI {
  QOR_RTTI_DECL(QorRangeI, QorConstraintI)
  QOR_CP_HOOKS_DECL(QorRangeI)
 public:
  QorRangeI(QorEnvI* env, double lb, double ub, const char* name = nullptr);
  // Over the linear form of expr; with a finite bound the constant moves into the bounds.
  QorRangeI(QorEnvI* env, double lb, QorNumExprI* expr, double ub, const char* name = nullptr);
  ~QorRangeI() override;

  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;
  double eval(QorAlgorithm alg) const override;
  bool hasEditableBounds() const override { return true; }

  QorNumLinTermI* getExpr() const { return _expr; }
  double getLB() const { return _lb; }
  double getUB() const { return _ub; }
  // Stores the bounds; notifies when a value changed.
  void setBounds(double lb, double ub);
  void setLB(double lb) { setBounds(lb, _ub); }
  void setUB(double ub) { setBounds(_lb, ub); }
  void addVar(QorNumVarI* var, double coef);
  void setExpr(QorNumExprArg expr);
  void setCoef(QorNumVar var, double coef);
  void setCoef(QorNumVarArray vars, QorNumArray coefs);
  void normalize() { _expr->normalize(); }

 protected:
  // Bounds computed for the instance being extracted: no notice, since no
  // algorithm that holds the range must change.
  void setBoundsNoNotif(double lb, double ub) {
    _lb = lb;
    _ub = ub;
  }

 public:

  class LinearIterator {
   public:
    explicit LinearIterator(const QorNumLinTermI* sum);
    explicit LinearIterator(const QorIntLinTermI* sum) : _cell(sum ? sum->getFirstTerm() : nullptr) {}
    bool ok() const { return _cell != nullptr; }
    LinearIterator& operator++() {
      _cell = _cell->_next;
      return *this;
    }
    QorNumVarI* getVar() const { return _cell->_var; }
    double getVal() const { return _cell->_coef; }

   private:
    QorNumLinExprTermI* _cell;
  };

 private:
  void makePrivate();
  QorNumLinTermI* _expr;
  double _lb;
  double _ub;
};

class QorRange : public QorConstraint {
 public:
  QorRange(QorRangeI* impl = nullptr) : QorConstraint(impl) {}
  QorRange(const QorEnv& env, double lb, const QorNumExprArg& expr, double ub, const char* name = nullptr);
  QorRange(const QorEnv& env, double lb, double ub, const char* name = nullptr);
  QorRangeI* getImpl() const { return static_cast<QorRangeI*>(_impl); }
  QorRangeI* operator->() const { return getImpl(); }
  double getLB() const;
  double getUB() const;
  QorNumExprArg getExpr() const;
  void setBounds(double lb, double ub) const;
  void setLB(double lb) const;
  void setUB(double ub) const;
  void setExpr(const QorNumExprArg& e) const;
  void setLinearCoef(const QorNumVar& v, double c) const;
  QorExpr::LinearIterator getLinearIterator() const;
  QorExpr::QuadIterator getQuadIterator() const;
};

// --- notices ---------------------------------------------------------------------

class QorSetRangeBounds : public QorChange {
  QOR_RTTI_DECL(QorSetRangeBounds, QorChange)
  QOR_CHANGE_HOOK_DECL(QorSetRangeBounds)
 public:
  QorSetRangeBounds(QorRangeI* r, double lb, double ub, double oldLb, double oldUb)
      : _range(r), _lb(lb), _ub(ub), _oldLb(oldLb), _oldUb(oldUb) {}
  void visitChange(QorEnvI*, QorExtractableI*, QorChangeVisitor*) const override {}
  QorExtractableI* getChangedExtractable() const override { return _range; }
  QorRangeI* getRange() const { return _range; }
  double getLB() const { return _lb; }
  double getUB() const { return _ub; }
  double getOldLB() const { return _oldLb; }
  double getOldUB() const { return _oldUb; }

 private:
  QorRangeI* _range;
  double _lb, _ub, _oldLb, _oldUb;
};

class QorSetRangeCoef : public QorChange {
  QOR_RTTI_DECL(QorSetRangeCoef, QorChange)
  QOR_CHANGE_HOOK_DECL(QorSetRangeCoef)
 public:
  QorSetRangeCoef(QorRangeI* r, QorNumVarI* v, double coef, double old) : _range(r), _var(v), _coef(coef), _old(old) {}
  void visitChange(QorEnvI*, QorExtractableI*, QorChangeVisitor*) const override {}
  QorExtractableI* getChangedExtractable() const override { return _range; }
  QorNumVarI* getVar() const { return _var; }
  double getCoef() const { return _coef; }
  double getOldCoef() const { return _old; }

 private:
  QorRangeI* _range;
  QorNumVarI* _var;
  double _coef, _old;
};

class QorSetRangeCoefs : public QorChange {
  QOR_RTTI_DECL(QorSetRangeCoefs, QorChange)
  QOR_CHANGE_HOOK_DECL(QorSetRangeCoefs)
 public:
  QorSetRangeCoefs(QorRangeI* r, QorArrayI* vars, QorArrayI* coefs, QorArrayI* olds)
      : _range(r), _vars(vars), _coefs(coefs), _olds(olds) {}
  void visitChange(QorEnvI*, QorExtractableI*, QorChangeVisitor*) const override {}
  QorExtractableI* getChangedExtractable() const override { return _range; }
  QorArrayI* getVars() const { return _vars; }
  QorArrayI* getCoefs() const { return _coefs; }
  QorArrayI* getOldCoefs() const { return _olds; }

 private:
  QorRangeI* _range;
  QorArrayI* _vars;
  QorArrayI* _coefs;
  QorArrayI* _olds;
};

class QorSetRangeExpr : public QorChange {
  QOR_RTTI_DECL(QorSetRangeExpr, QorChange)
  QOR_CHANGE_HOOK_DECL(QorSetRangeExpr)
 public:
  QorSetRangeExpr(QorRangeI* r, QorNumLinTermI* old, QorNumLinTermI* fresh) : _range(r), _old(old), _new(fresh) {}
  void visitChange(QorEnvI* env, QorExtractableI* target, QorChangeVisitor* visitor) const override;
  QorExtractableI* getChangedExtractable() const override { return _range; }
  QorNumLinTermI* getOldExpr() const { return _old; }
  QorNumLinTermI* getNewExpr() const { return _new; }

 private:
  QorRangeI* _range;
  QorNumLinTermI* _old;
  QorNumLinTermI* _new;
};

// Array notices: the bounds of many ranges at once.
class QorSetRangeArrayBounds : public QorChange {
  QOR_RTTI_DECL(QorSetRangeArrayBounds, QorChange)
  QOR_CHANGE_HOOK_DECL(QorSetRangeArrayBounds)
 public:
  QorSetRangeArrayBounds(QorArrayI* ranges, QorArrayI* lbs, QorArrayI* ubs, QorArrayI* oldLbs, QorArrayI* oldUbs)
      : _ranges(ranges), _lbs(lbs), _ubs(ubs), _oldLbs(oldLbs), _oldUbs(oldUbs) {}
  void visitChange(QorEnvI*, QorExtractableI*, QorChangeVisitor*) const override {}
  bool isApplyingOnArray() const override { return true; }
  QorExtractableArray getChangedExtractableArray() const override { return QorExtractableArray(_ranges); }

 private:
  QorArrayI *_ranges, *_lbs, *_ubs, *_oldLbs, *_oldUbs;
};

class QorSetRangeArrayLbs : public QorChange {
  QOR_RTTI_DECL(QorSetRangeArrayLbs, QorChange)
  QOR_CHANGE_HOOK_DECL(QorSetRangeArrayLbs)
 public:
  QorSetRangeArrayLbs(QorArrayI* ranges, QorArrayI* lbs, QorArrayI* oldLbs) : _ranges(ranges), _lbs(lbs), _oldLbs(oldLbs) {}
  void visitChange(QorEnvI*, QorExtractableI*, QorChangeVisitor*) const override {}
  bool isApplyingOnArray() const override { return true; }
  QorExtractableArray getChangedExtractableArray() const override { return QorExtractableArray(_ranges); }
  QorNumArray getLbs() const { return QorNumArray(_lbs); }
  QorNumArray getOldLbs() const { return QorNumArray(_oldLbs); }

 private:
  QorArrayI *_ranges, *_lbs, *_oldLbs;
};

class QorSetRangeArrayUbs : public QorChange {
  QOR_RTTI_DECL(QorSetRangeArrayUbs, QorChange)
  QOR_CHANGE_HOOK_DECL(QorSetRangeArrayUbs)
 public:
  QorSetRangeArrayUbs(QorArrayI* ranges, QorArrayI* ubs, QorArrayI* oldUbs) : _ranges(ranges), _ubs(ubs), _oldUbs(oldUbs) {}
  void visitChange(QorEnvI*, QorExtractableI*, QorChangeVisitor*) const override {}
  bool isApplyingOnArray() const override { return true; }
  QorExtractableArray getChangedExtractableArray() const override { return QorExtractableArray(_ranges); }
  QorNumArray getUbs() const { return QorNumArray(_ubs); }
  QorNumArray getOldUbs() const { return QorNumArray(_oldUbs); }

 private:
  QorArrayI *_ranges, *_ubs, *_oldUbs;
};
