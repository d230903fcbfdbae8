// Integer division, rounding, NaN helpers and number parsing shared by all layers.
#pragma once

inline constexpr long QorMaxInt = 9007199254740991L;  // 2^53 - 1

long QorDownDiv(long a, long b);
long QorUpDiv(long a, long b);
long QorTrunc(double x);
double QorRound(double x);
double QorKalRound(double x);
inline bool QorIsNAN(double x) { return x != x; }
double QorGetInfinity();
void QorEnableNANDetection();
void QorDisableNANDetection();

long QorParseInt(const char* text);
double QorParseNum(const char* text);
double QorStrtod(const char* text, char** end);
