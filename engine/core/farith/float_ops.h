// Operators and builders on float expression handles. They fold the cases
// whose result is known (a zero operand, the same operand twice, a fixed
// operand) and otherwise build the nodes of float_nodes.h. Integer operands
// are seen as floats; the forms with a double and an integer expression are
// templates, so that an integer literal keeps to the integer operators.
#pragma once

#include <concepts>

#include "engine/core/farith/float_nodes.h"
#include "engine/core/floats/float_arrays.h"
#include "engine/core/floats/float_exp.h"
#include "engine/core/vars/int_handles.h"

// From the products by a constant.
QacZTRFloatExp operator*(double c, QacZTRFloatExp x);
QacZTRFloatExp operator*(QacZTRFloatExp x, double c);
QacZTRFloatExp QacDivide(QacZTRFloatExp x, double c);
QacZTRFloatExpI* QacMul(double c, QacZTRFloatExpI* x);

QacZTRFloatExp operator+(QacZTRFloatExp x, QacZTRFloatExp y);
QacZTRFloatExp operator-(QacZTRFloatExp x, QacZTRFloatExp y);
QacZTRFloatExp operator-(QacZTRFloatExp x);
QacZTRFloatExp operator+(QacZTRIntExp i, QacZTRFloatExp y);
QacZTRFloatExp operator+(QacZTRFloatExp x, QacZTRIntExp i);
QacZTRFloatExp operator-(QacZTRIntExp i, QacZTRFloatExp y);
QacZTRFloatExp operator-(QacZTRFloatExp x, QacZTRIntExp i);

QacZTRFloatExp operator+(QacZTRFloatExp x, double c);
QacZTRFloatExp operator+(double c, QacZTRFloatExp x);
QacZTRFloatExp operator-(QacZTRFloatExp x, double c);
QacZTRFloatExp operator-(double c, QacZTRFloatExp x);

QacZTRFloatExp operator*(QacZTRFloatExp x, QacZTRFloatExp y);
QacZTRFloatExp operator*(QacZTRIntExp a, QacZTRFloatExp x);
QacZTRFloatExp operator*(QacZTRFloatExp x, QacZTRIntExp a);

QacZTRFloatExp QacDiv(double c, QacZTRFloatExp x);
QacZTRFloatExp operator/(double c, QacZTRFloatExp x);
QacZTRFloatExp operator/(QacZTRFloatExp x, QacZTRFloatExp y);
QacZTRFloatExp operator/(QacZTRIntExp a, QacZTRFloatExp x);
QacZTRFloatExp operator/(QacZTRFloatExp x, QacZTRIntExp a);

// Integer expressions with doubles.
QacZTRFloatExp QacFloatOf(QacZTRIntExp i);
template <std::floating_point D>
QacZTRFloatExp operator+(QacZTRIntExp i, D c) { return QacFloatOf(i) + double(c); }
template <std::floating_point D>
QacZTRFloatExp operator+(D c, QacZTRIntExp i) { return double(c) + QacFloatOf(i); }
template <std::floating_point D>
QacZTRFloatExp operator-(QacZTRIntExp i, D c) { return QacFloatOf(i) - double(c); }
template <std::floating_point D>
QacZTRFloatExp operator-(D c, QacZTRIntExp i) { return double(c) - QacFloatOf(i); }
template <std::floating_point D>
QacZTRFloatExp operator*(QacZTRIntExp i, D c) { return QacFloatOf(i) * double(c); }
template <std::floating_point D>
QacZTRFloatExp operator*(D c, QacZTRIntExp i) { return double(c) * QacFloatOf(i); }
template <std::floating_point D>
QacZTRFloatExp operator/(D c, QacZTRIntExp i) { return double(c) / QacFloatOf(i); }
template <std::floating_point D>
QacZTRFloatExp operator/(QacZTRIntExp i, D c) { return QacDivide(QacFloatOf(i), double(c)); }

// |x|, x^2, and the maximum and minimum with a constant or of two expressions.
QacZTRFloatExp QacZTRAbs(QacZTRFloatExp x);
QacZTRFloatExp QacSquare(QacZTRFloatExp x);
QacZTRFloatExp QacZTRMax(QacZTRFloatExp x, double c);
QacZTRFloatExp QacZTRMax(double c, QacZTRFloatExp x);
QacZTRFloatExp QacZTRMin(QacZTRFloatExp x, double c);
QacZTRFloatExp QacZTRMin(double c, QacZTRFloatExp x);
QacZTRFloatExp QacZTRMax(QacZTRFloatExp x, QacZTRFloatExp y);
QacZTRFloatExp QacZTRMin(QacZTRFloatExp x, QacZTRFloatExp y);

// The maximum / minimum of an array of variables, or of a constant array.
QacZTRFloatExp QacZTRMax(QacZTRFloatVarArray a);
QacZTRFloatExp QacZTRMin(QacZTRFloatVarArray a);
double QacZTRMax(QacZTRFloatArray a);
double QacZTRMin(QacZTRFloatArray a);

// Powers with a constant exponent, e^x, ln x, and powers with a variable
// exponent built from them.
QacZTRFloatExp QacZTRPower(QacZTRFloatExp x, double p);
QacZTRFloatExp QacZTRPower(QacZTRFloatExp x, long n);
QacZTRFloatExp QacZTRExponent(QacZTRFloatExp x);
QacZTRFloatExp QacZTRLog(QacZTRFloatExp x);
// a^y, a >= 0; a negative a fails the current propagation.
QacZTRFloatExp QacZTRPower(double a, QacZTRFloatExp y);
QacZTRFloatExp QacZTRPower(QacZTRFloatExp x, QacZTRFloatExp y);
// e^x with the bound of the caller's rounding direction where exp
// underflows or overflows; ln x with ln 0 = -inf and ln +inf = +inf.
double QacZTRExponent(double x);
double QacZTRLog(double x);
