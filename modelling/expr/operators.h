// Term handles and the arithmetic operators that build linear sums,
// quadratic sums and operator nodes.
#pragma once

#include "modelling/expr/lin_term.h"
#include "modelling/expr/nodes.h"
#include "modelling/expr/num_var.h"

// One free-standing linear term cell (spent by its first use).
class QorNumLinExprTerm {
 public:
  explicit QorNumLinExprTerm(QorNumLinExprTermI* cell = nullptr) : _cell(cell) {}
  QorNumLinExprTermI* getImpl() const { return _cell; }
  // A new float sum whose term list is the cell.
  operator QorNumExprArg() const;

 protected:
  QorNumLinExprTermI* _cell;
};

class QorIntLinExprTerm : public QorNumLinExprTerm {
 public:
  explicit QorIntLinExprTerm(QorNumLinExprTermI* cell = nullptr) : QorNumLinExprTerm(cell) {}
  operator QorIntExprArg() const;
};

class QorNumQuadExprTerm {
 public:
  explicit QorNumQuadExprTerm(QorNumQuadExprTermI* cell = nullptr) : _cell(cell) {}
  QorNumQuadExprTermI* getImpl() const { return _cell; }
  // A new quadratic node holding the cell.
  operator QorNumExprArg() const;

 protected:
  QorNumQuadExprTermI* _cell;
};

class QorIntQuadExprTerm : public QorNumQuadExprTerm {
 public:
  explicit QorIntQuadExprTerm(QorNumQuadExprTermI* cell = nullptr) : QorNumQuadExprTerm(cell) {}
  operator QorIntExprArg() const;
};

// --- float expressions ---------------------------------------------------------------
QorNumExprArg operator+(const QorNumExprArg& a, const QorNumExprArg& b);
QorNumExprArg operator-(const QorNumExprArg& a, const QorNumExprArg& b);
QorNumExprArg operator+(const QorNumExprArg& a, double c);
QorNumExprArg operator+(double c, const QorNumExprArg& a);
QorNumExprArg operator-(const QorNumExprArg& a, double c);
QorNumExprArg operator-(double c, const QorNumExprArg& a);
QorNumExprArg operator-(const QorNumExprArg& a);
QorNumExprArg operator*(const QorNumExprArg& a, double c);
QorNumExprArg operator*(double c, const QorNumExprArg& a);
QorNumExprArg operator*(const QorNumExprArg& a, const QorNumExprArg& b);
QorNumExprArg operator/(const QorNumExprArg& a, double c);
QorNumExprArg operator/(double c, const QorNumExprArg& a);
QorNumExprArg operator/(const QorNumExprArg& a, const QorNumExprArg& b);

// --- integer expressions -------------------------------------------------------------
QorIntExprArg operator+(const QorIntExprArg& a, const QorIntExprArg& b);
QorIntExprArg operator-(const QorIntExprArg& a, const QorIntExprArg& b);
QorIntExprArg operator+(const QorIntExprArg& a, long n);
QorIntExprArg operator+(long n, const QorIntExprArg& a);
QorIntExprArg operator-(const QorIntExprArg& a, long n);
QorIntExprArg operator-(long n, const QorIntExprArg& a);
QorIntExprArg operator+(const QorIntExprArg& a, int n);
QorIntExprArg operator+(int n, const QorIntExprArg& a);
QorIntExprArg operator-(const QorIntExprArg& a, int n);
QorIntExprArg operator-(int n, const QorIntExprArg& a);
QorIntExprArg operator-(const QorIntExprArg& a);
QorIntExprArg operator*(const QorIntExprArg& a, long n);
QorIntExprArg operator*(long n, const QorIntExprArg& a);
QorIntExprArg operator*(const QorIntExprArg& a, int n);
QorIntExprArg operator*(int n, const QorIntExprArg& a);
QorIntExprArg operator*(const QorIntExprArg& a, const QorIntExprArg& b);
QorIntExprArg operator%(const QorIntExprArg& a, const QorIntExprArg& b);
QorIntExprArg operator%(const QorIntExprArg& a, long n);
QorIntExprArg operator%(long n, const QorIntExprArg& a);
// Integer expressions with a float constant are float expressions.
QorNumExprArg operator+(const QorIntExprArg& a, double c);
QorNumExprArg operator+(double c, const QorIntExprArg& a);
QorNumExprArg operator-(const QorIntExprArg& a, double c);
QorNumExprArg operator-(double c, const QorIntExprArg& a);
QorNumExprArg operator*(const QorIntExprArg& a, double c);
QorNumExprArg operator*(double c, const QorIntExprArg& a);
QorNumExprArg operator/(const QorIntExprArg& a, double c);
QorNumExprArg operator/(double c, const QorIntExprArg& a);

// --- products of variables and constants that make term cells --------------------------
QorNumLinExprTerm operator*(const QorNumVar& v, long n);
QorNumLinExprTerm operator*(long n, const QorNumVar& v);
QorNumLinExprTerm operator*(const QorNumVar& v, int n);
QorNumLinExprTerm operator*(int n, const QorNumVar& v);
QorNumExprArg operator*(const QorNumVar& v, double c);
QorNumExprArg operator*(double c, const QorNumVar& v);
QorNumLinExprTerm operator*(const QorIntVar& v, double c);
QorNumLinExprTerm operator*(double c, const QorIntVar& v);
QorIntLinExprTerm operator*(const QorIntVar& v, long n);
QorIntLinExprTerm operator*(long n, const QorIntVar& v);
QorIntLinExprTerm operator*(const QorIntVar& v, int n);
QorIntLinExprTerm operator*(int n, const QorIntVar& v);
QorNumLinExprTerm operator-(const QorNumVar& v);
QorIntLinExprTerm operator-(const QorIntVar& v);
QorNumQuadExprTerm operator*(const QorNumVar& a, const QorNumVar& b);
QorNumQuadExprTerm operator*(const QorNumVar& a, const QorIntVar& b);
QorNumQuadExprTerm operator*(const QorIntVar& a, const QorNumVar& b);
QorIntQuadExprTerm operator*(const QorIntVar& a, const QorIntVar& b);
QorNumQuadExprTerm operator*(const QorNumLinExprTerm& t, const QorNumVar& v);
QorNumQuadExprTerm operator*(const QorNumVar& v, const QorNumLinExprTerm& t);
QorNumQuadExprTerm operator*(const QorNumLinExprTerm& a, const QorNumLinExprTerm& b);

// --- term handles ----------------------------------------------------------------------
QorNumLinExprTerm operator*(const QorNumLinExprTerm& t, long n);
QorNumLinExprTerm operator*(long n, const QorNumLinExprTerm& t);
QorNumLinExprTerm operator*(const QorNumLinExprTerm& t, int n);
QorNumLinExprTerm operator*(int n, const QorNumLinExprTerm& t);
QorNumLinExprTerm operator*(const QorNumLinExprTerm& t, double c);
QorNumLinExprTerm operator*(double c, const QorNumLinExprTerm& t);
QorNumLinExprTerm operator-(const QorNumLinExprTerm& t);
QorNumExprArg operator+(const QorNumLinExprTerm& t, double c);
QorNumExprArg operator+(double c, const QorNumLinExprTerm& t);
QorNumExprArg operator-(const QorNumLinExprTerm& t, double c);
QorNumExprArg operator-(double c, const QorNumLinExprTerm& t);
QorNumExprArg operator+(const QorNumLinExprTerm& a, const QorNumLinExprTerm& b);
QorNumExprArg operator-(const QorNumLinExprTerm& a, const QorNumLinExprTerm& b);
QorNumExprArg operator+(const QorNumExprArg& a, const QorNumLinExprTerm& t);
QorNumExprArg operator+(const QorNumLinExprTerm& t, const QorNumExprArg& a);
QorNumExprArg operator-(const QorNumExprArg& a, const QorNumLinExprTerm& t);
QorNumExprArg operator-(const QorNumLinExprTerm& t, const QorNumExprArg& a);
QorIntExprArg operator+(const QorIntLinExprTerm& t, long n);
QorIntExprArg operator+(const QorIntLinExprTerm& a, const QorIntLinExprTerm& b);
QorIntExprArg operator+(const QorIntExprArg& a, const QorIntLinExprTerm& t);
QorIntExprArg operator+(const QorIntLinExprTerm& t, const QorIntExprArg& a);

QorNumQuadExprTerm operator*(const QorNumQuadExprTerm& q, double c);
QorNumQuadExprTerm operator*(double c, const QorNumQuadExprTerm& q);
QorNumQuadExprTerm operator-(const QorNumQuadExprTerm& q);
QorNumExprArg operator+(const QorNumQuadExprTerm& q, double c);
QorNumExprArg operator+(double c, const QorNumQuadExprTerm& q);
QorNumExprArg operator-(const QorNumQuadExprTerm& q, double c);
QorNumExprArg operator+(const QorNumQuadExprTerm& a, const QorNumQuadExprTerm& b);
QorNumExprArg operator-(const QorNumQuadExprTerm& a, const QorNumQuadExprTerm& b);
QorNumExprArg operator+(const QorNumExprArg& a, const QorNumQuadExprTerm& q);
QorNumExprArg operator+(const QorNumQuadExprTerm& q, const QorNumExprArg& a);
QorNumExprArg operator-(const QorNumExprArg& a, const QorNumQuadExprTerm& q);
QorNumExprArg operator+(const QorNumLinExprTerm& t, const QorNumQuadExprTerm& q);
QorNumExprArg operator+(const QorNumQuadExprTerm& q, const QorNumLinExprTerm& t);

// --- integer term handles ------------------------------------------------------------
// Products of integer terms and variables make integer quadratic cells.
QorIntQuadExprTerm operator*(const QorIntLinExprTerm& t, const QorIntVar& v);
QorIntQuadExprTerm operator*(const QorIntVar& v, const QorIntLinExprTerm& t);
QorNumQuadExprTerm operator*(const QorIntLinExprTerm& t, const QorNumVar& v);
QorNumQuadExprTerm operator*(const QorNumVar& v, const QorIntLinExprTerm& t);
QorNumQuadExprTerm operator*(const QorNumLinExprTerm& t, const QorIntVar& v);
QorNumQuadExprTerm operator*(const QorIntVar& v, const QorNumLinExprTerm& t);
QorIntQuadExprTerm operator*(const QorIntLinExprTerm& a, const QorIntLinExprTerm& b);
QorNumQuadExprTerm operator*(const QorIntLinExprTerm& a, const QorNumLinExprTerm& b);
QorNumQuadExprTerm operator*(const QorNumLinExprTerm& a, const QorIntLinExprTerm& b);
// Scaling an integer term makes a new cell; the operand's cell is left as it was.
QorIntLinExprTerm operator*(const QorIntLinExprTerm& t, long n);
QorIntLinExprTerm operator*(long n, const QorIntLinExprTerm& t);
QorIntLinExprTerm operator*(const QorIntLinExprTerm& t, int n);
QorIntLinExprTerm operator*(int n, const QorIntLinExprTerm& t);
QorNumLinExprTerm operator*(const QorIntLinExprTerm& t, double c);
QorNumLinExprTerm operator*(double c, const QorIntLinExprTerm& t);
QorIntLinExprTerm operator-(const QorIntLinExprTerm& t);
QorNumExprArg operator+(const QorIntLinExprTerm& t, double c);
QorNumExprArg operator+(double c, const QorIntLinExprTerm& t);
QorNumExprArg operator-(const QorIntLinExprTerm& t, double c);
QorNumExprArg operator-(double c, const QorIntLinExprTerm& t);
QorIntExprArg operator+(long n, const QorIntLinExprTerm& t);
QorIntExprArg operator+(const QorIntLinExprTerm& t, int n);
QorIntExprArg operator+(int n, const QorIntLinExprTerm& t);
QorIntExprArg operator-(const QorIntLinExprTerm& t, long n);
QorIntExprArg operator-(const QorIntLinExprTerm& t, int n);
QorIntExprArg operator-(long n, const QorIntLinExprTerm& t);
QorIntExprArg operator-(int n, const QorIntLinExprTerm& t);
QorIntExprArg operator-(const QorIntLinExprTerm& a, const QorIntLinExprTerm& b);
QorNumExprArg operator+(const QorIntLinExprTerm& a, const QorNumLinExprTerm& b);
QorNumExprArg operator+(const QorNumLinExprTerm& a, const QorIntLinExprTerm& b);
QorNumExprArg operator-(const QorIntLinExprTerm& a, const QorNumLinExprTerm& b);
QorNumExprArg operator-(const QorNumLinExprTerm& a, const QorIntLinExprTerm& b);
QorNumExprArg operator+(const QorNumExprArg& a, const QorIntLinExprTerm& t);
QorNumExprArg operator+(const QorIntLinExprTerm& t, const QorNumExprArg& a);
QorNumExprArg operator-(const QorNumExprArg& a, const QorIntLinExprTerm& t);
QorNumExprArg operator-(const QorIntLinExprTerm& t, const QorNumExprArg& a);
QorIntExprArg operator-(const QorIntExprArg& a, const QorIntLinExprTerm& t);
QorIntExprArg operator-(const QorIntLinExprTerm& t, const QorIntExprArg& a);

// --- quadratic term handles with integer constants and integer kinds ---------------------
QorNumQuadExprTerm operator*(const QorNumQuadExprTerm& q, long n);
QorNumQuadExprTerm operator*(long n, const QorNumQuadExprTerm& q);
QorNumQuadExprTerm operator*(const QorNumQuadExprTerm& q, int n);
QorNumQuadExprTerm operator*(int n, const QorNumQuadExprTerm& q);
QorNumQuadExprTerm operator*(const QorIntQuadExprTerm& q, double c);
QorNumQuadExprTerm operator*(double c, const QorIntQuadExprTerm& q);
QorIntQuadExprTerm operator*(const QorIntQuadExprTerm& q, long n);
QorIntQuadExprTerm operator*(long n, const QorIntQuadExprTerm& q);
QorIntQuadExprTerm operator*(const QorIntQuadExprTerm& q, int n);
QorIntQuadExprTerm operator*(int n, const QorIntQuadExprTerm& q);
QorIntQuadExprTerm operator-(const QorIntQuadExprTerm& q);
QorNumExprArg operator-(double c, const QorNumQuadExprTerm& q);
QorNumExprArg operator+(const QorNumQuadExprTerm& q, long n);
QorNumExprArg operator+(long n, const QorNumQuadExprTerm& q);
QorNumExprArg operator+(const QorNumQuadExprTerm& q, int n);
QorNumExprArg operator+(int n, const QorNumQuadExprTerm& q);
QorNumExprArg operator-(const QorNumQuadExprTerm& q, long n);
QorNumExprArg operator-(const QorNumQuadExprTerm& q, int n);
QorNumExprArg operator-(long n, const QorNumQuadExprTerm& q);
QorNumExprArg operator-(int n, const QorNumQuadExprTerm& q);
QorNumExprArg operator+(const QorIntQuadExprTerm& q, double c);
QorNumExprArg operator+(double c, const QorIntQuadExprTerm& q);
QorNumExprArg operator-(const QorIntQuadExprTerm& q, double c);
QorNumExprArg operator-(double c, const QorIntQuadExprTerm& q);
QorIntExprArg operator+(const QorIntQuadExprTerm& q, long n);
QorIntExprArg operator+(long n, const QorIntQuadExprTerm& q);
QorIntExprArg operator+(const QorIntQuadExprTerm& q, int n);
QorIntExprArg operator+(int n, const QorIntQuadExprTerm& q);
QorIntExprArg operator-(const QorIntQuadExprTerm& q, long n);
QorIntExprArg operator-(const QorIntQuadExprTerm& q, int n);
QorIntExprArg operator-(long n, const QorIntQuadExprTerm& q);
QorIntExprArg operator-(int n, const QorIntQuadExprTerm& q);
QorNumExprArg operator+(const QorNumQuadExprTerm& a, const QorIntQuadExprTerm& b);
QorNumExprArg operator+(const QorIntQuadExprTerm& a, const QorNumQuadExprTerm& b);
QorNumExprArg operator-(const QorNumQuadExprTerm& a, const QorIntQuadExprTerm& b);
QorNumExprArg operator-(const QorIntQuadExprTerm& a, const QorNumQuadExprTerm& b);
QorIntExprArg operator+(const QorIntQuadExprTerm& a, const QorIntQuadExprTerm& b);
QorIntExprArg operator-(const QorIntQuadExprTerm& a, const QorIntQuadExprTerm& b);
QorIntExprArg operator+(const QorIntLinExprTerm& t, const QorIntQuadExprTerm& q);
QorIntExprArg operator+(const QorIntQuadExprTerm& q, const QorIntLinExprTerm& t);
QorIntExprArg operator-(const QorIntLinExprTerm& t, const QorIntQuadExprTerm& q);
QorIntExprArg operator-(const QorIntQuadExprTerm& q, const QorIntLinExprTerm& t);
QorNumExprArg operator-(const QorNumLinExprTerm& t, const QorNumQuadExprTerm& q);
QorNumExprArg operator-(const QorNumQuadExprTerm& q, const QorNumLinExprTerm& t);
QorIntExprArg operator+(const QorIntQuadExprTerm& q, const QorIntExprArg& a);
QorIntExprArg operator+(const QorIntExprArg& a, const QorIntQuadExprTerm& q);
QorIntExprArg operator-(const QorIntQuadExprTerm& q, const QorIntExprArg& a);
QorIntExprArg operator-(const QorIntExprArg& a, const QorIntQuadExprTerm& q);
QorNumExprArg operator-(const QorNumQuadExprTerm& q, const QorNumExprArg& a);

// Linear sum times a variable as quadratic and linear cells (the sum is not changed).
QorNumLinTermI* QorExpandNum(QorEnvI* env, QorNumLinTermI* sum, QorNumVarI* var, long flag);
QorIntLinTermI* QorExpandInt(QorEnvI* env, QorIntLinTermI* sum, QorNumVarI* var, long flag);
