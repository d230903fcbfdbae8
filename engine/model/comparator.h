// Comparison of up to four pairs of numbers in turn: the first unequal pair
// decides, 1 when its first number is the greater, -1 when the smaller.
#pragma once

class QacComparator {
 public:
  QacComparator(long a1, long b1, long a2 = 0, long b2 = 0, long a3 = 0, long b3 = 0, long a4 = 0, long b4 = 0)
      : _value(cmp(a1, b1)) {
    if (_value == 0) _value = cmp(a2, b2);
    if (_value == 0) _value = cmp(a3, b3);
    if (_value == 0) _value = cmp(a4, b4);
  }
  int getValue() const { return _value; }
  operator int() const { return _value; }

 private:
  static int cmp(long a, long b) { return a > b ? 1 : a < b ? -1 : 0; }
  int _value;
};
