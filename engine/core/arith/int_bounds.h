// Bounds of engine integers and the arithmetic on them. Every bound lies in
// [-QacIntMax, QacIntMax]; where overflow matters a lower bound at -QacIntMax
// stands for minus infinity and an upper bound at QacIntMax for plus infinity.
#pragma once

#include <cstdint>

inline constexpr int64_t QacIntMax = 9007199254740991LL;  // 2^53 - 1
inline constexpr int64_t QacIntMin = -QacIntMax;

inline constexpr int64_t QacClampInt(int64_t v) { return v < QacIntMin ? QacIntMin : v > QacIntMax ? QacIntMax : v; }

// Saturated sums and differences of bounds. Finite operands lie within
// +-(2^53 - 2), so the exact 64-bit sum never wraps.
inline constexpr int64_t QacLowerSum(int64_t a, int64_t b) {
  return a < -(QacIntMax - 1) || b < -(QacIntMax - 1) ? QacIntMin : QacClampInt(a + b);
}
inline constexpr int64_t QacUpperSum(int64_t a, int64_t b) {
  return a > QacIntMax - 1 || b > QacIntMax - 1 ? QacIntMax : QacClampInt(a + b);
}
// A lower bound minus an upper bound.
inline constexpr int64_t QacLowerDiff(int64_t a, int64_t b) {
  return a < -(QacIntMax - 1) || b > QacIntMax - 1 ? QacIntMin : QacClampInt(a - b);
}
// An upper bound minus a lower bound.
inline constexpr int64_t QacUpperDiff(int64_t a, int64_t b) {
  return a > QacIntMax - 1 || b < -(QacIntMax - 1) ? QacIntMax : QacClampInt(a - b);
}

inline constexpr bool QacIsFiniteInt(int64_t v) { return v >= -(QacIntMax - 1) && v <= QacIntMax - 1; }

// Whether a + b or a - b may leave the finite range: the overflow-safe
// expression classes are then used.
inline bool possibleIntOverflowIfAdd(int64_t a, int64_t b) {
  if (!QacIsFiniteInt(a) || !QacIsFiniteInt(b)) return true;
  double s = double(a) + double(b);
  return s <= double(QacIntMin) || s >= double(QacIntMax);
}
inline bool possibleIntOverflowIfSub(int64_t a, int64_t b) {
  if (!QacIsFiniteInt(a) || !QacIsFiniteInt(b)) return true;
  double s = double(a) - double(b);
  return s <= double(QacIntMin) || s >= double(QacIntMax);
}

// Quotients of engine integers rounded down and up; b != 0.
inline constexpr int64_t QacZTRDownDiv(int64_t a, int64_t b) {
  if (b < 0) a = -a, b = -b;
  return a >= 0 ? a / b : (a + 1) / b - 1;
}
inline constexpr int64_t QacZTRUpDiv(int64_t a, int64_t b) {
  if (b < 0) a = -a, b = -b;
  return a <= 0 ? a / b : (a - 1) / b + 1;
}
