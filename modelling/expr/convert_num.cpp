#include "modelling/expr/convert_num.h"

#include <cstdio>
#include <cstring>

int convertQorNum(char* out, unsigned long size, double x, int precision, int* status) {
  int p = precision;
  if (p > 14 || p == -1)
    p = 14;
  else if (p <= 0)
    p = 1;
  *status = 0;

  char buf[34];
  std::snprintf(buf, sizeof buf, "%22.*e", p, x);
  int len = (int)std::strlen(buf);

  int e = -1;
  for (int i = len - 1; i >= 0; --i)
    if (buf[i] == 'e') { e = i; break; }
  if (e <= 0) {
    out[0] = '?';
    out[1] = 0;
    *status = -1;
    return 1;
  }

  // Exponent.
  char sign = buf[e + 1];
  int n = 0;
  for (int i = e + 2; i < len && buf[i] >= '0' && buf[i] <= '9'; ++i) n = n * 10 + (buf[i] - '0');
  int exponent = sign == '-' ? -n : n;

  // Mantissa: first digit at d, decimal point right after it.
  int d = 0;
  while (d < e && !(buf[d] >= '0' && buf[d] <= '9')) ++d;
  if (d + 1 < e) buf[d + 1] = '.';

  // End of the mantissa once trailing zeros (and a bare point) are cut.
  auto cutZeros = [&]() {
    int k = e - 1;
    while (k > d && buf[k] == '0') --k;
    return buf[k] == '.' ? k : k + 1;
  };

  if (exponent > p || exponent < -6) {
    int end = cutZeros();
    char mant[34];
    std::memcpy(mant, buf + d, end - d);
    mant[end - d] = 0;
    int written = std::snprintf(out, size, "%s%c%c%d", mant, 'e', exponent >= 0 ? '+' : '-',
                                exponent >= 0 ? exponent : -exponent);
    if (written < 0) written = 0;
    if ((unsigned long)written >= size) written = size ? (int)size - 1 : 0;
    return written;
  }

  // Digits of the mantissa without the point: buf[d], then buf[d+2 .. e-1].
  char digits[34];
  int nd = 0;
  digits[nd++] = buf[d];
  for (int i = d + 2; i < e; ++i) digits[nd++] = buf[i];

  int o = 0;
  if (exponent == 0) {
    int end = cutZeros();
    std::memcpy(out, buf + d, end - d);
    o = end - d;
  } else if (exponent > 0) {
    for (int i = 0; i <= exponent; ++i) out[o++] = digits[i];
    if (exponent < p) {
      int last = nd - 1;
      while (last > exponent && digits[last] == '0') --last;
      if (last > exponent) {
        out[o++] = '.';
        for (int i = exponent + 1; i <= last; ++i) out[o++] = digits[i];
      }
    }
  } else {
    out[o++] = '0';
    out[o++] = '.';
    for (int i = 0; i < -exponent - 1; ++i) out[o++] = '0';
    out[o++] = digits[0];
    int last = nd - 1;
    while (last > 0 && digits[last] == '0') --last;
    for (int i = 1; i <= last; ++i) out[o++] = digits[i];
  }
  out[o] = 0;
  return o;
}
