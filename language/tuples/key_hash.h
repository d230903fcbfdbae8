// Hash and compare functions over key vectors (one pointer per key value):
// one pair per arity from 2 to 40 and per kind (integer, float, object
// address), and the any-arity pair whose slot 0 points at the arity.
#pragma once

// h = (h << 4) + |v|, folding bits 28..31 into bits 4..7, in 64-bit words.
inline unsigned long QorKeyHashStep(unsigned long h, long v) {
  const unsigned long magnitude = v < 0 ? 0UL - static_cast<unsigned long>(v) : static_cast<unsigned long>(v);
  h = (h << 4) + magnitude;
  const unsigned long g = h & 0xF0000000UL;
  if (g) h = (h & ~0xF0000000UL) ^ (g >> 24);
  return h;
}

#define QOR_FIXED_KEY_DECL(N)                                 \
  long Qor##N##IntHashFunction(long** key, long n);           \
  long Qor##N##IntCompFunction(long** a, long** b);           \
  long Qor##N##NumHashFunction(double** key, long n);         \
  long Qor##N##NumCompFunction(double** a, double** b);       \
  long Qor##N##AnyHashFunction(void*** key, long n);          \
  long Qor##N##AnyCompFunction(void*** a, void*** b);

#define QOR_FIXED_KEY_ARITIES(X)                                                                     \
  X(2) X(3) X(4) X(5) X(6) X(7) X(8) X(9) X(10) X(11) X(12) X(13) X(14) X(15) X(16) X(17) X(18) X(19) \
  X(20) X(21) X(22) X(23) X(24) X(25) X(26) X(27) X(28) X(29) X(30) X(31) X(32) X(33) X(34) X(35)     \
  X(36) X(37) X(38) X(39) X(40)

QOR_FIXED_KEY_ARITIES(QOR_FIXED_KEY_DECL)
#undef QOR_FIXED_KEY_DECL

// The pair of an arity from 2 to 40, null outside.
typedef long (*QorIntKeyHash)(long**, long);
typedef long (*QorIntKeyComp)(long**, long**);
typedef long (*QorNumKeyHash)(double**, long);
typedef long (*QorNumKeyComp)(double**, double**);
typedef long (*QorAnyKeyHash)(void***, long);
typedef long (*QorAnyKeyComp)(void***, void***);
QorIntKeyHash QorFixedIntHashFunction(long arity);
QorIntKeyComp QorFixedIntCompFunction(long arity);
QorNumKeyHash QorFixedNumHashFunction(long arity);
QorNumKeyComp QorFixedNumCompFunction(long arity);
QorAnyKeyHash QorFixedAnyHashFunction(long arity);
QorAnyKeyComp QorFixedAnyCompFunction(long arity);

// Any arity: slot 0 points at the arity n (an integer for every kind),
// slots 1..n at the values.
long QorMultipleIntHashFunction(long** key, long n);
long QorMultipleNumHashFunction(double** key, long n);
long QorMultipleAnyHashFunction(void*** key, long n);
long QorMultipleIntCompFunction(long** a, long** b);
long QorMultipleNumCompFunction(double** a, double** b);
long QorMultipleAnyCompFunction(void*** a, void*** b);
