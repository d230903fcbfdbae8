// union, inter, diff and symdiff of two integer, float or symbol sets, in a
// requested sort sense: unsorted (insertion order), ascending or descending.
// Every answer is a new set that the caller owns.
#pragma once

#include <cstring>

#include "modelling/collections/sorted_set.h"
#include "modelling/collections/symbol_set.h"
#include "modelling/env/env.h"
#include "modelling/env/symbol.h"
#include "modelling/setvars/set_handles.h"

// Stateless comparators: negative, 0 or positive as x orders before, with or
// after y.
template <class T>
struct QorNumberComparator {
  double compare(T x, T y) const;
};
template <>
inline double QorNumberComparator<double>::compare(double x, double y) const {
  return x - y;
}
// The sign over the whole 64-bit range; the difference where it fits.
template <>
inline double QorNumberComparator<long>::compare(long x, long y) const {
  long d = 0;
  if (!__builtin_sub_overflow(x, y, &d)) return static_cast<double>(d);
  return x < y ? -1.0 : 1.0;
}
template <class T>
struct QorReverseNumberComparator {
  double compare(T x, T y) const { return QorNumberComparator<T>().compare(y, x); }
};
// Symbols by the collation of their texts; their addresses play no part.
struct QorSymbolComparator {
  double compare(const void* x, const void* y) const {
    return std::strcoll(static_cast<const QorSymbolI*>(x)->getName(), static_cast<const QorSymbolI*>(y)->getName());
  }
};
struct QorReverseSymbolComparator {
  double compare(const void* x, const void* y) const { return QorSymbolComparator().compare(y, x); }
};

// The values two arrays sorted the same way share, in their order; an empty
// handle when they share none.
QorIntArray intersectAscSortedIndex(QorEnv env, QorIntArray a, QorIntArray b);
QorNumArray intersectAscSortedIndex(QorEnv env, QorNumArray a, QorNumArray b);
QorAnyArray intersectAscSortedIndex(QorEnv env, QorAnyArray a, QorAnyArray b);
QorIntArray intersectDescSortedIndex(QorEnv env, QorIntArray a, QorIntArray b);
QorNumArray intersectDescSortedIndex(QorEnv env, QorNumArray a, QorNumArray b);
QorAnyArray intersectDescSortedIndex(QorEnv env, QorAnyArray a, QorAnyArray b);

// Unsorted operations: the first operand's items in its order, then (union,
// symdiff) the second's that the first lacks.
QorIntSetI* QorUnion(QorIntSetI* a, QorIntSetI* b);
QorNumSetI* QorUnion(QorNumSetI* a, QorNumSetI* b);
QorIntSet QorInter(QorIntSet a, QorIntSet b);
QorNumSet QorInter(QorNumSet a, QorNumSet b);
QorIntSet QorExclude(QorIntSet a, QorIntSet b);
QorNumSet QorExclude(QorNumSet a, QorNumSet b);
QorIntSet QorSymExclude(QorIntSet a, QorIntSet b);
QorNumSet QorSymExclude(QorNumSet a, QorNumSet b);
QorSymbolSet QorUnion(QorSymbolSet a, QorSymbolSet b);
QorSymbolSet QorInter(QorSymbolSet a, QorSymbolSet b);
QorSymbolSet QorExclude(QorSymbolSet a, QorSymbolSet b);
QorSymbolSet QorSymExclude(QorSymbolSet a, QorSymbolSet b);

// Dispatchers: sense 10 to the unsorted operations, 11 to the ascending
// sorted ones, anything else to the descending ones.
#define QOR_SET_ALGEBRA_DECL(SetI)                                                  \
  SetI* QorUnion(SetI* a, SetI* b, QorDataCollection::SortSense sense);             \
  SetI* QorInter(SetI* a, SetI* b, QorDataCollection::SortSense sense);             \
  SetI* QorExclude(SetI* a, SetI* b, QorDataCollection::SortSense sense);           \
  SetI* QorSymExclude(SetI* a, SetI* b, QorDataCollection::SortSense sense);        \
  SetI* QorSortedAscUnion(SetI* a, SetI* b);                                        \
  SetI* QorSortedDescUnion(SetI* a, SetI* b);                                       \
  SetI* QorSortedAscInter(SetI* a, SetI* b);                                        \
  SetI* QorSortedDescInter(SetI* a, SetI* b);                                       \
  SetI* QorSortedAscExclude(SetI* a, SetI* b);                                      \
  SetI* QorSortedDescExclude(SetI* a, SetI* b);                                     \
  SetI* QorSortedAscSymExclude(SetI* a, SetI* b);                                   \
  SetI* QorSortedDescSymExclude(SetI* a, SetI* b);
QOR_SET_ALGEBRA_DECL(QorIntSetI)
QOR_SET_ALGEBRA_DECL(QorNumSetI)
QOR_SET_ALGEBRA_DECL(QorAnySetI)
#undef QOR_SET_ALGEBRA_DECL

// The sorted union of sense S: a copy or a concatenation when both operands
// are sorted in S and their ranges are disjoint, else the larger operand
// copied in S with the smaller one added.
template <class SetI, class Handle, class Comparator, QorDataCollection::SortSense S>
SetI* QorSortedUnion(SetI* a, SetI* b, Comparator comparator);
// The sorted intersection, F having no more items than G: a linear merge
// when both are sorted in the result's sense.
template <class SetI, class Array, class Result, class Comparator>
SetI* QorSortedAscInter(SetI* f, SetI* g, Comparator comparator);
template <class SetI, class Array, class Result, class Comparator>
SetI* QorSortedDescInter(SetI* f, SetI* g, Comparator comparator);
