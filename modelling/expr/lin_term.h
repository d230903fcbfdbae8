// Linear and quadratic sums: pooled term cells, the quadratic list, the sum
// nodes with their normalisation, and the term change notices.
#pragma once

#include "modelling/expr/num_expr.h"
#include "modelling/objects/extractable_array.h"

class QorNumVarI;
class QorNumVar;
class QorNumVarArray;
class QorNumArray;
class QorNumLinExprTerm;

// Linear term cell: variable, next cell, coefficient (24 bytes, pooled).
class QorNumLinExprTermI {
 public:
  QorNumVarI* _var;
  QorNumLinExprTermI* _next;
  double _coef;
  QorNumVarI* getVar() const { return _var; }
  QorNumLinExprTermI* getNext() const { return _next; }
  double getCoef() const { return _coef; }
};

// Quadratic term cell: the variable with the larger identifier first (32 bytes).
class QorNumQuadExprTermI {
 public:
  QorNumVarI* _var1;
  QorNumVarI* _var2;
  QorNumQuadExprTermI* _next;
  double _coef;
  QorNumVarI* getVar1() const { return _var1; }
  QorNumVarI* getVar2() const { return _var2; }
  QorNumQuadExprTermI* getNext() const { return _next; }
  double getCoef() const { return _coef; }
  bool hasSameVars(const QorNumQuadExprTermI* o) const { return _var1 == o->_var1 && _var2 == o->_var2; }
};

// Term cells from the environment's pools.
QorNumLinExprTermI* QorNewTerm(QorEnvI* env, QorNumVarI* var, double coef);
QorNumQuadExprTermI* QorNewTerm(QorEnvI* env, QorNumVarI* a, QorNumVarI* b, double coef);
void QorRecycleTerm(QorEnvI* env, QorNumLinExprTermI* cell);
void QorRecycleTerm(QorEnvI* env, QorNumQuadExprTermI* cell);

// Sort order of quadratic cells: descending identifiers, first then second variable.
int _CompareQuadsByIds(const void* a, const void* b);
// c*x times y: a new quadratic cell; the linear cell goes back to its pool.
QorNumQuadExprTermI* prod(QorNumLinExprTermI* cell, QorNumVarI* y);

// Integer checks.
bool QorNumIsInteger(double x);
long QorSumOverflow(double a, double b);
long QorTimesOverflow(double a, double b);
long QorSubOverflow(double a, double b);
long QorDivOverflow(double a, double b);

// ---------------------------------------------------------------------------
// Quadratic list and nodes
// ---------------------------------------------------------------------------

class QorQuadExprI {
 public:
  QorQuadExprI() : _first(nullptr), _last(nullptr) {}
  QorNumQuadExprTermI* getFirst() const { return _first; }
  bool isEmpty() const { return _first == nullptr; }
  long getSize() const;

  void normalize(QorEnvI* env);
  void append(QorNumQuadExprTermI* t);
  double setQuadCoef(QorEnvI* env, QorNumVarI* a, QorNumVarI* b, double c);
  void scaleBy(double c, QorEnvI* env);
  void remove(QorNumVarI* v);
  void removeMarked(QorEnvI* env);
  void visitSubExtractables(QorNumExprI* owner, QorExtractableVisitor* v) const;
  double eval(QorAlgorithm a) const;
  void display(std::ostream& s);
  QorQuadExprI copy() const;
  QorQuadExprI makeClone(QorEnvI* env) const;
  // Returns every cell to env's pool and empties the list.
  void clear(QorEnvI* env);

 private:
  QorNumQuadExprTermI* _first;
  QorNumQuadExprTermI* _last;
};

class QorNumQuadExprI : public QorNumExprI {
  QOR_RTTI_DECL(QorNumQuadExprI, QorNumExprI)
  QOR_CP_HOOKS_DECL(QorNumQuadExprI)
 public:
  explicit QorNumQuadExprI(QorEnvI* env) : QorNumExprI(env) {}
  QorNumQuadExprI(QorEnvI* env, QorQuadExprI list) : QorNumExprI(env), _list(list) {}
  explicit QorNumQuadExprI(QorNumQuadExprTermI* t);
  ~QorNumQuadExprI() override;

  QorExtractableI* makeClone(QorEnvI* env) const override;
  void atRemove(QorExtractableI* removed = nullptr, void* data = nullptr) override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;
  QorNumExprI* copy() override;
  double eval(QorAlgorithm alg) const override;

  QorQuadExprI& getList() { return _list; }
  const QorQuadExprI& getList() const { return _list; }
  void scaleBy(double c) { _list.scaleBy(c, _env); }

 private:
  mutable QorQuadExprI _list;
};

class QorIntQuadExprI : public QorIntExprI {
  QOR_RTTI_DECL(QorIntQuadExprI, QorIntExprI)
  QOR_CP_HOOKS_DECL(QorIntQuadExprI)
 public:
  explicit QorIntQuadExprI(QorEnvI* env) : QorIntExprI(env) {}
  QorIntQuadExprI(QorEnvI* env, QorQuadExprI list) : QorIntExprI(env), _list(list) {}
  explicit QorIntQuadExprI(QorNumQuadExprTermI* t);
  ~QorIntQuadExprI() override;

  QorExtractableI* makeClone(QorEnvI* env) const override;
  void atRemove(QorExtractableI* removed = nullptr, void* data = nullptr) override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;
  QorIntExprI* intCopy() override;
  double eval(QorAlgorithm alg) const override;

  QorQuadExprI& getList() { return _list; }
  const QorQuadExprI& getList() const { return _list; }
  void scaleBy(double c) { _list.scaleBy(c, _env); }
  QorNumQuadExprI* toNumQuadExprI() const;

 private:
  mutable QorQuadExprI _list;
};

// ---------------------------------------------------------------------------
// Linear sums
// ---------------------------------------------------------------------------

// Cell of a listed expression part (holds one use of it).
struct QorExprCellI {
  QorNumExprI* _expr;
  QorExprCellI* _next;
};

// Shared part of the two sum kinds; Quad is the quadratic node class.
template <class Base, class Quad>
class QorLinTermBaseI : public Base {
 public:
  explicit QorLinTermBaseI(QorEnvI* env)
      : Base(env), _absorbedQuads(nullptr), _terms(nullptr), _lastTerm(nullptr), _quad(nullptr),
        _exprs(nullptr), _lastExpr(nullptr) {}

  QorNumLinExprTermI* getFirstTerm() const { return _terms; }
  QorNumLinExprTermI* getLastTerm() const { return _lastTerm; }
  QorExprCellI* getFirstExpr() const { return _exprs; }
  Quad* getQuad() const { return _quad; }
  bool hasTerms() const { return _terms != nullptr; }
  bool hasExprs() const { return _exprs != nullptr; }
  // No term cells and no parts.
  bool isConstantSum() const { return !_terms && !_exprs; }
  // Parts other than the quadratic one.
  bool hasNonQuadExprs() const {
    for (QorExprCellI* c = _exprs; c; c = c->_next)
      if (c->_expr != _quad) return true;
    return false;
  }
  long getNumTerms() const {
    long n = 0;
    for (QorNumLinExprTermI* t = _terms; t; t = t->_next) ++n;
    return n;
  }

  // Links a cell at the end or the front (the sum owns it from then on).
  void appendTerm(QorNumLinExprTermI* t) {
    t->_next = nullptr;
    if (_lastTerm)
      _lastTerm->_next = t;
    else
      _terms = t;
    _lastTerm = t;
  }
  void prependTerm(QorNumLinExprTermI* t) {
    t->_next = _terms;
    _terms = t;
    if (!_lastTerm) _lastTerm = t;
  }
  // Adds a list cell holding e with one use of it.
  void appendExprCell(QorNumExprI* e);
  void prependExprCell(QorNumExprI* e);
  // Takes the quadratic part's cell out of the list (quad unchanged).
  void removeQExpr();
  // Drops marked parts, quadratic terms and cells (no notice).
  void removeMarked();
  // Drops every occurrence of the array's elements (no notice).
  void remove(QorExtractableArray objs);
  bool containsAggregate() const;

 protected:
  void clearParts();
  void visitParts(QorExtractableVisitor* v);
  double evalParts(QorAlgorithm alg) const;
  void displayBody(std::ostream& os, double constant, bool intConstant, long iconst) const;

  QorArrayI* _absorbedQuads;
  QorNumLinExprTermI* _terms;
  QorNumLinExprTermI* _lastTerm;
  Quad* _quad;
  QorExprCellI* _exprs;
  QorExprCellI* _lastExpr;
};

class QorNumLinTermI : public QorLinTermBaseI<QorNumExprI, QorNumQuadExprI> {
  QOR_RTTI_DECL(QorNumLinTermI, QorNumExprI)
  QOR_CP_HOOKS_DECL(QorNumLinTermI)
 public:
  QorNumLinTermI(QorEnvI* env, double c = 0);
  // The cell becomes the only term; environment of its variable.
  explicit QorNumLinTermI(QorNumLinExprTermI* t);
  ~QorNumLinTermI() override;

  QorExtractableI* makeClone(QorEnvI* env) const override;
  void atRemove(QorExtractableI* removed = nullptr, void* data = nullptr) override { removeMarked(); }
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;
  bool isGround() const override { return QorExtractableI::isGround(); }
  bool isDecisionExpr() const override;
  bool isInteger() const override;
  double eval(QorAlgorithm alg) const override;
  double getNumConstant() const override { return _constant; }
  QorNumLinTermI* toNumLinTermI() override { return this; }
  QorNumExprI* copy() override;
  virtual bool displayTerm(std::ostream& os, QorNumLinExprTermI* cell) const;

  double getConstant() const { return _constant; }
  void setConstant(double c) { _constant = c; }
  bool isNormalized() const { return _normalized != 0; }
  void setNormalized(long f) { _normalized = f; }

  long prepend(QorNumLinExprTermI* t);
  void append(QorNumQuadExprTermI* t);
  long append(QorNumExprI* e);
  long prepend(QorNumExprI* e);
  // Moves everything of other into this sum, then ends other.
  void append(QorNumLinTermI* other);
  void replaceQExpr(QorNumExprI* old, QorNumQuadExprI* q);

  long normalize();
  double setCoef(QorNumVar v, double x);
  void setCoef(QorNumVarArray vars, QorNumArray coefs, QorNumArray previous);
  double setQuadCoef(QorNumVar p, QorNumVar q, double x);
  void kalNormalization();
  void clear();
  void multiply(double x);
  void divide(double x) { multiply(1.0 / x); }

 private:
  friend class QorIntLinTermI;
  void checkLinear() const;
  double _constant;
  long _normalized;
};

class QorIntLinTermI : public QorLinTermBaseI<QorIntExprI, QorIntQuadExprI> {
  QOR_RTTI_DECL(QorIntLinTermI, QorIntExprI)
  QOR_CP_HOOKS_DECL(QorIntLinTermI)
 public:
  QorIntLinTermI(QorEnvI* env, long c = 0);
  explicit QorIntLinTermI(QorNumLinExprTermI* t);
  ~QorIntLinTermI() override;

  QorExtractableI* makeClone(QorEnvI* env) const override;
  void atRemove(QorExtractableI* removed = nullptr, void* data = nullptr) override { removeMarked(); }
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;
  bool isDecisionExpr() const override;
  double eval(QorAlgorithm alg) const override;
  double getNumConstant() const override { return (double)_constant; }
  QorNumLinTermI* toNumLinTermI() override;
  QorIntLinTermI* toIntLinTermI() override { return this; }
  QorIntExprI* intCopy() override;
  virtual bool displayTerm(std::ostream& os, QorNumLinExprTermI* cell) const;

  long getConstant() const { return _constant; }
  void setConstant(long c) { _constant = c; }

  void append(QorNumLinExprTermI* t) { appendTerm(t); }
  void prepend(QorNumLinExprTermI* t) { prependTerm(t); }
  void append(QorNumQuadExprTermI* t);
  void append(QorIntExprI* e);
  void prepend(QorIntExprI* e);
  void append(QorIntLinTermI* other);
  void normalize(QorEnvI* env);
  double setQuadCoef(QorNumVar p, QorNumVar q, double x);
  void clear();
  void multiply(long k);

 private:
  long _constant;
};

bool QorLinTermDisplayTerm(std::ostream& os, QorNumLinExprTermI* cell);

// ---------------------------------------------------------------------------
// Term change notices
// ---------------------------------------------------------------------------

class QorNumLinTermAddVar : public QorChange {
  QOR_RTTI_DECL(QorNumLinTermAddVar, QorChange)
  QOR_CHANGE_HOOK_DECL(QorNumLinTermAddVar)
 public:
  QorNumLinTermAddVar(QorNumLinTermI* sum, QorNumVarI* var) : _sum(sum), _var(var) {}
  void visitChange(QorEnvI* env, QorExtractableI* target, QorChangeVisitor* visitor) const override;
  QorNumLinTermI* getExpr() const { return _sum; }
  QorNumVarI* getVar() const { return _var; }

 private:
  QorNumLinTermI* _sum;
  QorNumVarI* _var;
};

class QorNumLinTermRemoveVar : public QorChange {
  QOR_RTTI_DECL(QorNumLinTermRemoveVar, QorChange)
  QOR_CHANGE_HOOK_DECL(QorNumLinTermRemoveVar)
 public:
  QorNumLinTermRemoveVar(QorNumLinTermI* sum, QorNumVarI* var) : _sum(sum), _var(var) {}
  void visitChange(QorEnvI* env, QorExtractableI* target, QorChangeVisitor* visitor) const override;
  QorNumLinTermI* getExpr() const { return _sum; }
  QorNumVarI* getVar() const { return _var; }

 private:
  QorNumLinTermI* _sum;
  QorNumVarI* _var;
};

class QorIntLinTermRemoveVar : public QorChange {
  QOR_RTTI_DECL(QorIntLinTermRemoveVar, QorChange)
  QOR_CHANGE_HOOK_DECL(QorIntLinTermRemoveVar)
 public:
  QorIntLinTermRemoveVar(QorIntLinTermI* sum, QorNumVarI* var) : _sum(sum), _var(var) {}
  void visitChange(QorEnvI* env, QorExtractableI* target, QorChangeVisitor* visitor) const override;
  QorIntLinTermI* getExpr() const { return _sum; }
  QorNumVarI* getVar() const { return _var; }

 private:
  QorIntLinTermI* _sum;
  QorNumVarI* _var;
};

class QorNumQuadExprAddTerm : public QorChange {
  QOR_RTTI_DECL(QorNumQuadExprAddTerm, QorChange)
  QOR_CHANGE_HOOK_DECL(QorNumQuadExprAddTerm)
 public:
  QorNumQuadExprAddTerm(QorNumExprI* e, QorNumVarI* v1, QorNumVarI* v2, double c)
      : _expr(e), _var1(v1), _var2(v2), _coef(c) {}
  void visitChange(QorEnvI* env, QorExtractableI* target, QorChangeVisitor* visitor) const override;
  bool isInt() const { return _expr->isInteger(); }
  QorNumExprI* getExpr() const { return _expr; }
  QorNumVarI* getVar1() const { return _var1; }
  QorNumVarI* getVar2() const { return _var2; }
  double getCoef() const { return _coef; }

 private:
  QorNumExprI* _expr;
  QorNumVarI* _var1;
  QorNumVarI* _var2;
  double _coef;
};

class QorNumQuadExprRemoveTerm : public QorChange {
  QOR_RTTI_DECL(QorNumQuadExprRemoveTerm, QorChange)
  QOR_CHANGE_HOOK_DECL(QorNumQuadExprRemoveTerm)
 public:
  QorNumQuadExprRemoveTerm(QorNumExprI* e, QorNumVarI* v1, QorNumVarI* v2, double old)
      : _expr(e), _var1(v1), _var2(v2), _coef(old) {}
  void visitChange(QorEnvI* env, QorExtractableI* target, QorChangeVisitor* visitor) const override;
  bool isInt() const { return _expr->isInteger(); }
  QorNumExprI* getExpr() const { return _expr; }
  QorNumVarI* getVar1() const { return _var1; }
  QorNumVarI* getVar2() const { return _var2; }
  double getCoef() const { return _coef; }

 private:
  QorNumExprI* _expr;
  QorNumVarI* _var1;
  QorNumVarI* _var2;
  double _coef;
};

class QorNumQuadExprChangeTerm : public QorChange {
  QOR_RTTI_DECL(QorNumQuadExprChangeTerm, QorChange)
  QOR_CHANGE_HOOK_DECL(QorNumQuadExprChangeTerm)
 public:
  QorNumQuadExprChangeTerm(QorNumExprI* e, QorNumVarI* v1, QorNumVarI* v2, double old, double c)
      : _expr(e), _var1(v1), _var2(v2), _oldCoef(old), _newCoef(c) {}
  void visitChange(QorEnvI*, QorExtractableI*, QorChangeVisitor*) const override {}
  bool isInt() const { return _expr->isInteger(); }
  QorNumExprI* getExpr() const { return _expr; }
  QorNumVarI* getVar1() const { return _var1; }
  QorNumVarI* getVar2() const { return _var2; }
  double getOldCoef() const { return _oldCoef; }
  double getNewCoef() const { return _newCoef; }

 private:
  QorNumExprI* _expr;
  QorNumVarI* _var1;
  QorNumVarI* _var2;
  double _oldCoef;
  double _newCoef;
};

// Editable linear sum handle with copy on write.
class QorExpr : public QorNumExpr {
 public:
  class LinearIterator {
   public:
    explicit LinearIterator(QorNumLinExprTermI* cell = nullptr) : _cell(cell) {}
    bool ok() const { return _cell != nullptr; }
    LinearIterator& operator++() {
      _cell = _cell->_next;
      return *this;
    }
    double getCoef() const { return _cell->_coef; }
    QorNumVar getVar() const;
    QorNumVarI* getVarI() const { return _cell->_var; }

   private:
    QorNumLinExprTermI* _cell;
  };
  class QuadIterator {
   public:
    explicit QuadIterator(QorNumQuadExprTermI* cell = nullptr) : _cell(cell) {}
    bool ok() const { return _cell != nullptr; }
    QuadIterator& operator++() {
      _cell = _cell->_next;
      return *this;
    }
    double getCoef() const { return _cell->_coef; }
    QorNumVar getVar1() const;
    QorNumVar getVar2() const;

   private:
    QorNumQuadExprTermI* _cell;
  };

  QorExpr() {}
  // Holds sum without adding a use.
  QorExpr(QorNumLinTermI* sum) : QorNumExpr(sum) {}
  QorExpr(const QorEnv& env, double c = 0.0);
  // Takes the node (its copy when already used), as a linear sum, with one use.
  QorExpr(const QorNumExprArg& arg);
  QorExpr(const QorExpr& other) = default;
  QorExpr& operator=(const QorExpr& other) = default;

  QorNumLinTermI* getImpl() const { return static_cast<QorNumLinTermI*>(_impl); }
  QorNumExpr copy() const;

  QorExpr& operator+=(double c);
  QorExpr& operator-=(double c);
  QorExpr& operator+=(const QorNumVar& v);
  QorExpr& operator-=(const QorNumVar& v);
  QorExpr& operator+=(const QorNumExprArg& a);
  QorExpr& operator-=(const QorNumExprArg& a);
  // The term's own cell is linked at the end of the sum.
  QorExpr& operator+=(const QorNumLinExprTerm& t);
  QorExpr& operator-=(const QorNumLinExprTerm& t);
  QorExpr& operator*=(double c);
  QorExpr& operator/=(double c);

  bool isNormalized() const;
  // True when no two terms had to be merged.
  bool normalize() const;
  void clear();
  void remove(QorExtractableArray objs);
  LinearIterator getLinearIterator() const;
  QuadIterator getQuadIterator() const;
  void setLinearCoef(const QorNumVar& v, double c) const;
  void setLinearCoefs(const QorNumVarArray& vs, const QorNumArray& cs) const;
  void setQuadCoef(const QorNumVar& x, const QorNumVar& y, double c) const;
  void setNumConstant(double c);

 private:
  void copyOnWrite();
};
