// The object factory's piecewise-linear builders that the loader reaches
// directly: the generated form over the loader's generators, and the
// function values without argument (not available in this build).
#pragma once

#include <vector>

class QorKalKorvelFactory;
class QorNumExprI;
class QorGeneratorI;

// piecewise(generators){ s -> b; ls }(x0, y0) x: a slopes-form aggregate over a
// comprehension of the generators. x0 and y0 may be null (the constant 0).
QorNumExprI* QorKalPiecewiseAggregate(const QorKalKorvelFactory& factory, const std::vector<QorGeneratorI*>& generators,
                                      QorNumExprI* x, QorNumExprI* breakpoint, QorNumExprI* slope,
                                      QorNumExprI* lastSlope, QorNumExprI* x0, QorNumExprI* y0);

// Piecewise and step functions as values (without argument) need the
// segmented functions of the scheduling layer: an internal error.
[[noreturn]] void QorKalPiecewiseFunctionNotAvailable(const char* what);
