// Decision variables, their domains (own or shared), handles and bound notices.
#pragma once

#include <iosfwd>

#include "modelling/env/arrays.h"
#include "modelling/env/numeric.h"
#include "modelling/expr/num_expr.h"


class QorNumVar;
class QorNumVarArray;

// Types of variables.
enum QorNumVarType { QORINT = 1, QORFLOAT = 2, QORBOOL = 3 };

// ---------------------------------------------------------------------------
// Domains (not extractables)
// ---------------------------------------------------------------------------

class QorVarDomainI {
 public:
  virtual ~QorVarDomainI() {}
  virtual double getLB() const = 0;
  virtual void setLB(double x) = 0;
  virtual double getUB() const = 0;
  virtual void setUB(double x) = 0;
  virtual QorNumVarType getType() const = 0;
  virtual long getMin() const { return 0; }
  virtual long getMax() const { return 0; }
  virtual bool isEnumerated() const { return false; }
  virtual bool isAny() const { return false; }
  virtual QorNumArray getNumValues() const { return QorNumArray(); }
  virtual QorIntArray getIntValues() const { return QorIntArray(); }
  virtual void setNumValues(QorNumArray) {}
  virtual void setIntValues(QorIntArray) {}
  // Releases the values array and gives the domain's memory back to env.
  virtual void suicide(QorEnvI* env, void* where) = 0;
  virtual void display(std::ostream& os) const = 0;
  virtual QorVarDomainI* makeClone(QorEnvI* env) const = 0;
  virtual bool isShared() const { return false; }
  virtual bool isIntDomain() const { return false; }
  virtual bool isNumDomain() const { return false; }
  virtual bool isBoolDomain() const { return false; }
};

class QorNumVarDomainI : public QorVarDomainI {
 public:
  QorNumVarDomainI(double lb, double ub) : _lb(lb), _ub(ub), _values(nullptr) {}
  // Takes the array (callers pass a private copy); bounds from its extremes.
  explicit QorNumVarDomainI(QorNumArray values);
  double getLB() const override { return _lb; }
  void setLB(double x) override;
  double getUB() const override { return _ub; }
  void setUB(double x) override;
  QorNumVarType getType() const override { return QORFLOAT; }
  bool isEnumerated() const override { return _values != nullptr; }
  QorNumArray getNumValues() const override { return QorNumArray(_values); }
  void setNumValues(QorNumArray a) override;
  void suicide(QorEnvI* env, void* where) override;
  void display(std::ostream& os) const override;
  QorVarDomainI* makeClone(QorEnvI* env) const override;
  bool isNumDomain() const override { return true; }

 protected:
  double _lb;
  double _ub;
  QorArrayI* _values;
};

class QorIntVarDomainI : public QorVarDomainI {
 public:
  QorIntVarDomainI(long min, long max, long any = 0) : _min(min), _max(max), _values(nullptr), _any(any) {}
  QorIntVarDomainI(QorIntArray values, long any);
  double getLB() const override { return (double)_min; }
  void setLB(double x) override;
  double getUB() const override { return (double)_max; }
  void setUB(double x) override;
  QorNumVarType getType() const override { return isBoolDomain() ? QORBOOL : QORINT; }
  long getMin() const override { return _min; }
  long getMax() const override { return _max; }
  bool isEnumerated() const override { return _values != nullptr; }
  bool isAny() const override { return _any != 0; }
  QorIntArray getIntValues() const override { return QorIntArray(_values); }
  void setIntValues(QorIntArray a) override;
  void cleanArray(long newMin, long newMax);
  void suicide(QorEnvI* env, void* where) override;
  void display(std::ostream& os) const override;
  QorVarDomainI* makeClone(QorEnvI* env) const override;
  bool isIntDomain() const override { return true; }
  bool isBoolDomain() const override { return _min == 0 && _max == 1; }

 protected:
  long _min;
  long _max;
  QorArrayI* _values;
  long _any;
};

class QorBoolVarDomainI : public QorVarDomainI {
 public:
  QorBoolVarDomainI(long lb, long ub) : _lb(lb), _ub(ub) {}
  double getLB() const override { return (double)_lb; }
  void setLB(double x) override;
  double getUB() const override { return (double)_ub; }
  void setUB(double x) override;
  QorNumVarType getType() const override { return QORBOOL; }
  long getMin() const override { return _lb; }
  long getMax() const override { return _ub; }
  void suicide(QorEnvI* env, void* where) override;
  void display(std::ostream& os) const override;
  QorVarDomainI* makeClone(QorEnvI* env) const override;
  bool isBoolDomain() const override { return true; }

 protected:
  long _lb;
  long _ub;
};

class QorNumSharedVarDomainI : public QorNumVarDomainI {
 public:
  QorNumSharedVarDomainI(double lb, double ub) : QorNumVarDomainI(lb, ub) {}
  void suicide(QorEnvI* env, void* where) override;
  bool isShared() const override { return true; }
};

class QorIntSharedVarDomainI : public QorIntVarDomainI {
 public:
  QorIntSharedVarDomainI(long min, long max) : QorIntVarDomainI(min, max, 0) {}
  void suicide(QorEnvI* env, void* where) override;
  bool isShared() const override { return true; }
};

class QorBoolSharedVarDomainI : public QorBoolVarDomainI {
 public:
  QorBoolSharedVarDomainI() : QorBoolVarDomainI(0, 1) {}
  void suicide(QorEnvI* env, void* where) override;
  bool isShared() const override { return true; }
};

// Shared domains of an environment: one per pair of bounds and kind. A
// numeric request for [0, +inf] answers null (the default domain).
QorVarDomainI* QorGetOrMakeSharedDomain(QorEnvI* env, double lb, double ub);
QorVarDomainI* QorGetOrMakeSharedDomain(QorEnvI* env, long min, long max);

// ---------------------------------------------------------------------------
// Variables
// ---------------------------------------------------------------------------

class QorNumVarI : public QorIntExprI {
  QOR_RTTI_DECL(QorNumVarI, QorIntExprI)
  QOR_CP_HOOKS_DECL(QorNumVarI)
 public:
  QorNumVarI(QorEnvI* env, QorVarDomainI* domain, const char* name = nullptr);
  QorNumVarI(QorEnvI* env, const char* name = nullptr);
  // Bounds-first rule.
  QorNumVarI(QorEnvI* env, double lb, double ub, QorNumVarType type, const char* name = nullptr);
  // Type-first rule.
  QorNumVarI(QorEnvI* env, QorNumVarType type, double lb, double ub, const char* name = nullptr);
  QorNumVarI(QorEnvI* env, QorNumArray values, QorNumVarType type, const char* name = nullptr);
  QorNumVarI(QorEnvI* env, QorIntArray values, QorNumVarType type, const char* name = nullptr);
  ~QorNumVarI() override;

  QorExtractableI* makeClone(QorEnvI* env) const override;
  void atRemove(QorExtractableI*, void*) override {}
  void visitSubExtractables(QorExtractableVisitor* v) override;
  bool isRefCountedExpr() const override { return false; }
  void end() override { QorExtractableI::end(); }
  void display(std::ostream& os) const override;
  bool isGround() const override { return true; }
  bool isDecisionExpr() const override { return true; }
  bool isNumVar() const override { return true; }
  void release() override {}
  QorNumLinTermI* toNumLinTermI() override;
  QorIntLinTermI* toIntLinTermI() override;
  bool isInteger() const override;
  double eval(QorAlgorithm alg) const override;
  virtual void setUB(double ub);
  virtual void setLB(double lb);
  virtual void setBounds(double lb, double ub) { setBounds(lb, ub, 1); }

  void setBounds(double lb, double ub, long notify);
  QorVarDomainI* getDomain() const { return _domain; }
  QorNumVarType getType() const { return _domain ? _domain->getType() : QORFLOAT; }
  double getLB() const { return _domain ? _domain->getLB() : 0.0; }
  double getUB() const;
  bool isEnumerated() const { return _domain && _domain->isEnumerated(); }
  QorNumArray getNumValues() const { return _domain ? _domain->getNumValues() : QorNumArray(); }
  QorIntArray getIntValues() const { return _domain ? _domain->getIntValues() : QorIntArray(); }
  void setPossibleValues(QorNumArray values);
  void setPossibleValues(QorIntArray values);
  void makeDomain(double lb, double ub);

  // Scratch word of the normalisation of linear sums.
  void* _termMark;

 private:
  void releaseDomain();
  void setDomain(QorVarDomainI* d);
  QorVarDomainI* _domain;
};

class QorNumVar : public QorNumExprArg {
 public:
  typedef QorNumVarType Type;

  QorNumVar(QorNumVarI* impl = nullptr) : QorNumExprArg(impl) {}
  QorNumVar(const QorEnv& env, double lb, double ub, Type type = QORFLOAT, const char* name = nullptr);
  QorNumVar(const QorEnv& env, double lb, double ub, const char* name);
  QorNumVar(const QorEnv& env, QorNumArray values, Type type = QORFLOAT, const char* name = nullptr);
  QorNumVarI* getImpl() const { return static_cast<QorNumVarI*>(_impl); }
  QorNumVarI* operator->() const { return getImpl(); }

  Type getType() const;
  double getLB() const;
  double getUB() const;
  void setLB(double lb) const;
  void setUB(double ub) const;
  void setBounds(double lb, double ub) const;
  void setPossibleValues(QorNumArray values) const;
  void getPossibleValues(QorNumArray out) const;
};

class QorIntVar : public QorIntExprArg {
 public:
  QorIntVar(QorNumVarI* impl = nullptr) : QorIntExprArg(impl) {}
  QorIntVar(const QorEnv& env, const char* name = nullptr);
  QorIntVar(const QorEnv& env, long lb, long ub, const char* name = nullptr);
  QorIntVar(const QorEnv& env, QorIntArray values, const char* name = nullptr);
  // Raises QorBadConversion for a float variable.
  explicit QorIntVar(const QorNumVar& v);
  QorNumVarI* getImpl() const { return static_cast<QorNumVarI*>(_impl); }
  QorNumVarI* operator->() const { return getImpl(); }
  operator QorNumVar() const { return QorNumVar(getImpl()); }

  QorNumVarType getType() const;
  long getMin() const;
  long getMax() const;
  double getLB() const { return (double)getMin(); }
  double getUB() const { return (double)getMax(); }
  void setMin(long v) const;
  void setMax(long v) const;
  void setBounds(long lb, long ub) const;
};

class QorBoolVar : public QorIntVar {
 public:
  QorBoolVar(QorNumVarI* impl = nullptr) : QorIntVar(impl) {}
  QorBoolVar(const QorEnv& env, const char* name = nullptr);
  QorBoolVar(const QorEnv& env, long lb, long ub, const char* name = nullptr);
};

// ---------------------------------------------------------------------------
// Bound notices
// ---------------------------------------------------------------------------

class QorSetNumVarBounds : public QorChange {
  QOR_RTTI_DECL(QorSetNumVarBounds, QorChange)
  QOR_CHANGE_HOOK_DECL(QorSetNumVarBounds)
 public:
  QorSetNumVarBounds(QorNumVarI* var, double lb, double ub) : _var(var), _lb(lb), _ub(ub) {}
  void visitChange(QorEnvI*, QorExtractableI*, QorChangeVisitor*) const override {}
  QorNumVarI* getVar() const { return _var; }
  double getLB() const { return _lb; }
  double getUB() const { return _ub; }

 private:
  QorNumVarI* _var;
  double _lb;
  double _ub;
};

class QorSetNumVarPossibleValues : public QorChange {
  QOR_RTTI_DECL(QorSetNumVarPossibleValues, QorChange)
  QOR_CHANGE_HOOK_DECL(QorSetNumVarPossibleValues)
 public:
  QorSetNumVarPossibleValues(QorNumVarI* var, QorArrayI* nums, QorArrayI* ints)
      : _var(var), _nums(nums), _ints(ints) {}
  void visitChange(QorEnvI*, QorExtractableI*, QorChangeVisitor*) const override {}
  QorNumVarI* getVar() const { return _var; }
  QorNumArray getNumValues() const { return QorNumArray(_nums); }
  QorIntArray getIntValues() const { return QorIntArray(_ints); }

 private:
  QorNumVarI* _var;
  QorArrayI* _nums;
  QorArrayI* _ints;
};

class QorSetNumVarArrayBounds : public QorChange {
  QOR_RTTI_DECL(QorSetNumVarArrayBounds, QorChange)
  QOR_CHANGE_HOOK_DECL(QorSetNumVarArrayBounds)
 public:
  QorSetNumVarArrayBounds(QorArrayI* vars, QorArrayI* lbs, QorArrayI* ubs) : _vars(vars), _lbs(lbs), _ubs(ubs) {}
  void visitChange(QorEnvI*, QorExtractableI*, QorChangeVisitor*) const override {}
  QorArrayI* getVars() const { return _vars; }
  QorNumArray getLBs() const { return QorNumArray(_lbs); }
  QorNumArray getUBs() const { return QorNumArray(_ubs); }

 private:
  QorArrayI* _vars;
  QorArrayI* _lbs;
  QorArrayI* _ubs;
};
