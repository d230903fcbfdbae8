#include "engine/model/catalog/float_interval.h"

#include <cmath>

double QacZTRPower(double base, double exponent) { return std::pow(base, exponent); }
