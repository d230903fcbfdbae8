// Whole arrays into one sum: scalar products of coefficients, variables or
// expressions, quadratic products and sums of arrays.
#pragma once

#include "modelling/env/arrays.h"
#include "modelling/env/exceptions.h"
#include "modelling/expr/expr_arrays.h"
#include "modelling/expr/num_expr.h"

class QorInvalidScalProdArraysException : public QorException {
 public:
  explicit QorInvalidScalProdArraysException(const char* message) : QorException(message, 0) {}
};

// Coefficients times variables: one term cell per index, in order, neither
// merged nor dropped.
QorNumExprArg QorScalProd(const QorNumArray& c, const QorNumVarArray& x);
QorNumExprArg QorScalProd(const QorNumVarArray& x, const QorNumArray& c);
QorNumExprArg QorScalProd(const QorIntArray& c, const QorNumVarArray& x);
QorNumExprArg QorScalProd(const QorNumVarArray& x, const QorIntArray& c);
QorNumExprArg QorScalProd(const QorNumArray& c, const QorIntVarArray& x);
QorNumExprArg QorScalProd(const QorIntVarArray& x, const QorNumArray& c);
QorIntExprArg QorScalProd(const QorIntArray& c, const QorIntVarArray& x);
QorIntExprArg QorScalProd(const QorIntVarArray& x, const QorIntArray& c);

// Variables times variables: quadratic cells x[i]·y[i] with coefficient 1.
QorNumExprArg QorScalProd(const QorNumVarArray& x, const QorNumVarArray& y);
QorNumExprArg QorScalProd(const QorIntVarArray& x, const QorNumVarArray& y);
QorNumExprArg QorScalProd(const QorNumVarArray& x, const QorIntVarArray& y);
QorIntExprArg QorScalProd(const QorIntVarArray& x, const QorIntVarArray& y);
QorNumExprArg QorQuadProd(const QorNumVarArray& x, const QorNumVarArray& y, const QorNumArray& c);
QorIntExprArg QorQuadProd(const QorIntVarArray& x, const QorIntVarArray& y, const QorIntArray& c);

// Expressions times expressions: the products as parts of one sum.
QorNumExprArg QorScalProd(const QorNumExprArray& a, const QorNumExprArray& b);
QorIntExprArg QorScalProd(const QorIntExprArray& a, const QorIntExprArray& b);

// Numbers times numbers, added left to right.
double QorScalProd(const QorNumArray& a, const QorNumArray& b);
double QorScalProd(const QorIntArray& a, const QorNumArray& b);
double QorScalProd(const QorNumArray& a, const QorIntArray& b);
long QorScalProd(const QorIntArray& a, const QorIntArray& b);

QorNumExprArg QorSum(const QorNumExprArray& a);
QorNumExprArg QorSum(const QorNumVarArray& a);
QorIntExprArg QorSum(const QorIntExprArray& a);
QorIntExprArg QorSum(const QorIntVarArray& a);
double QorSum(const QorNumArray& a);
long QorSum(const QorIntArray& a);
