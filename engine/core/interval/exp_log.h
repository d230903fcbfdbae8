// Guaranteed bounds of e^x, ln x and x^y: each Low / Down function never
// exceeds the true value and each Up function never falls below it.
#pragma once

#include <cstdint>

// Widening factors, bounds of log2 e and of the split ln 2 = C1 - C2, the
// range of the exponential and the reduced argument, and the results past it.
extern double E_EPSL, E_EPSU, N_LOGEL, N_LOGEU, N_EC1L, N_EC1U, N_EC2L, N_EC2U, N_MAXLOG, ErangeLow, ErangeUp,
    N_MINEXP_V, N_MAXEXP_V, L_EPSL, L_EPSU;
// The logarithm's rational approximations.
extern double p6, p5, p4, p3, p2, p1, p0, q5, q4, q3, q2, q1, q0, r2, r1, r0, s2, s1, s0;

// Start-up: store the constants (they also hold before, as the same values).
void QacZTRInitExp();
void QacZTRInitLog();
void QacZTRInitTrigo();

// Bounds of e^x for -N_MAXLOG <= x <= N_MAXLOG. N_ExpLow returns with
// downward rounding in force; N_ExpUp restores the caller's direction.
double N_ExpLow(double x);
double N_ExpUp(double x);

// ln m, to nearest, for a mantissa m in [0.5, 1) of base-2 exponent e;
// e is decremented when m is below the square root of 1/2.
double QacZTR_NlogApp(double m, int32_t& e);
// Bounds of ln x for a positive finite x.
double QacZTR_LlogLow(double x);
double QacZTR_LlogUp(double x);

// Bounds of x^y for x >= 0 and y >= 0, over a point exponent or over
// [ylo, yhi]; they leave the direction of their last step in force.
double QacZTRFloatPowerDown(double x, double y);
double QacZTRFloatPowerUp(double x, double y);
double QacZTRFloatPowerDown(double x, double ylo, double yhi);
double QacZTRFloatPowerUp(double x, double ylo, double yhi);
