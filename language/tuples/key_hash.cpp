#include "language/tuples/key_hash.h"

#include "modelling/env/hash.h"
#include "modelling/env/numeric.h"

namespace {

template <long N>
long intHash(long** key, long n) {
  unsigned long h = 0;
  for (long i = 0; i < N; ++i) h = QorKeyHashStep(h, *key[i]);
  return static_cast<long>(h % static_cast<unsigned long>(n));
}

template <long N>
long numHash(double** key, long n) {
  unsigned long h = 0;
  for (long i = 0; i < N; ++i) h = QorKeyHashStep(h, QorTrunc(*key[i]));
  return static_cast<long>(h % static_cast<unsigned long>(n));
}

// Each value enters reduced to a bucket, then everything so far shifts; the
// first value by N, the last by 1.
template <long N>
long anyHash(void*** key, long n) {
  unsigned long h = 0;
  for (long i = 0; i < N; ++i)
    h = (h + static_cast<unsigned long>(QorAddressHashFunction(*key[i], n))) << (N - i);
  return static_cast<long>(h % static_cast<unsigned long>(n));
}

template <long N, class T>
long same(T** a, T** b) {
  for (long i = 0; i < N; ++i)
    if (!(*a[i] == *b[i])) return 0;
  return 1;
}

long arityOf(const void* slot0) { return *static_cast<const long*>(slot0); }

}  // namespace

#define QOR_FIXED_KEY_IMPL(N)                                                                  \
  long Qor##N##IntHashFunction(long** key, long n) { return intHash<N>(key, n); }              \
  long Qor##N##IntCompFunction(long** a, long** b) { return same<N>(a, b); }                   \
  long Qor##N##NumHashFunction(double** key, long n) { return numHash<N>(key, n); }            \
  long Qor##N##NumCompFunction(double** a, double** b) { return same<N>(a, b); }               \
  long Qor##N##AnyHashFunction(void*** key, long n) { return anyHash<N>(key, n); }             \
  long Qor##N##AnyCompFunction(void*** a, void*** b) { return same<N>(a, b); }
QOR_FIXED_KEY_ARITIES(QOR_FIXED_KEY_IMPL)
#undef QOR_FIXED_KEY_IMPL

#define QOR_FIXED_KEY_PICK(Name, Type, Kind, Form)                                             \
  Type Name(long arity) {                                                                      \
    static const Type table[] = {                                                              \
        QOR_FIXED_KEY_ARITIES(QOR_FIXED_KEY_ENTRY_##Kind##Form)};                              \
    return arity >= 2 && arity <= 40 ? table[arity - 2] : nullptr;                             \
  }
#define QOR_FIXED_KEY_ENTRY_IntHash(N) &Qor##N##IntHashFunction,
#define QOR_FIXED_KEY_ENTRY_IntComp(N) &Qor##N##IntCompFunction,
#define QOR_FIXED_KEY_ENTRY_NumHash(N) &Qor##N##NumHashFunction,
#define QOR_FIXED_KEY_ENTRY_NumComp(N) &Qor##N##NumCompFunction,
#define QOR_FIXED_KEY_ENTRY_AnyHash(N) &Qor##N##AnyHashFunction,
#define QOR_FIXED_KEY_ENTRY_AnyComp(N) &Qor##N##AnyCompFunction,
QOR_FIXED_KEY_PICK(QorFixedIntHashFunction, QorIntKeyHash, Int, Hash)
QOR_FIXED_KEY_PICK(QorFixedIntCompFunction, QorIntKeyComp, Int, Comp)
QOR_FIXED_KEY_PICK(QorFixedNumHashFunction, QorNumKeyHash, Num, Hash)
QOR_FIXED_KEY_PICK(QorFixedNumCompFunction, QorNumKeyComp, Num, Comp)
QOR_FIXED_KEY_PICK(QorFixedAnyHashFunction, QorAnyKeyHash, Any, Hash)
QOR_FIXED_KEY_PICK(QorFixedAnyCompFunction, QorAnyKeyComp, Any, Comp)

long QorMultipleIntHashFunction(long** key, long n) {
  const long arity = arityOf(key[0]);
  if (arity <= 0) return 0;
  unsigned long h = 0;
  for (long i = 1; i <= arity; ++i) h = QorKeyHashStep(h, *key[i]);
  return static_cast<long>(h % static_cast<unsigned long>(n));
}

long QorMultipleNumHashFunction(double** key, long n) {
  const long arity = arityOf(key[0]);
  if (arity <= 0) return 0;
  unsigned long h = 0;
  for (long i = 1; i <= arity; ++i) h = QorKeyHashStep(h, QorTrunc(*key[i]));
  return static_cast<long>(h % static_cast<unsigned long>(n));
}

long QorMultipleAnyHashFunction(void*** key, long n) {
  const long arity = arityOf(key[0]);
  if (arity <= 0) return 0;
  unsigned long h = 0;
  for (long i = 1; i <= arity; ++i) {
    const long shift = arity - i + 1;
    h += static_cast<unsigned long>(QorAddressHashFunction(*key[i], n));
    h = shift >= 64 ? 0 : h << shift;
  }
  return static_cast<long>(h % static_cast<unsigned long>(n));
}

namespace {
template <class T>
long sameAnyArity(T** a, T** b) {
  const long arity = arityOf(a[0]);
  if (arity != arityOf(b[0])) return 0;
  for (long i = 1; i <= arity; ++i)
    if (!(*a[i] == *b[i])) return 0;
  return 1;
}
}  // namespace

long QorMultipleIntCompFunction(long** a, long** b) { return sameAnyArity(a, b); }
long QorMultipleNumCompFunction(double** a, double** b) { return sameAnyArity(a, b); }
long QorMultipleAnyCompFunction(void*** a, void*** b) { return sameAnyArity(a, b); }
