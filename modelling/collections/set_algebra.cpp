#include "modelling/collections/set_algebra.h"

#include <utility>

namespace {

// What differs per item kind.
template <class SetI>
struct Kind;
template <>
struct Kind<QorIntSetI> {
  using Array = QorIntArray;
  using Asc = QorAscSortedIntSetI;
  using Desc = QorDescSortedIntSetI;
  using Handle = QorIntSet;
  using Forward = QorNumberComparator<long>;
  using Reverse = QorReverseNumberComparator<long>;
  static QorIntSetI* plain(QorEnvI* env) { return new (env) QorIntSetI(env, true); }
};
template <>
struct Kind<QorNumSetI> {
  using Array = QorNumArray;
  using Asc = QorAscSortedNumSetI;
  using Desc = QorDescSortedNumSetI;
  using Handle = QorNumSet;
  using Forward = QorNumberComparator<double>;
  using Reverse = QorReverseNumberComparator<double>;
  static QorNumSetI* plain(QorEnvI* env) { return new (env) QorNumSetI(env, true); }
};
template <>
struct Kind<QorAnySetI> {
  using Array = QorAnyArray;
  using Asc = QorAscSortedSymbolSetI;
  using Desc = QorDescSortedSymbolSetI;
  using Handle = QorSymbolSet;
  using Forward = QorSymbolComparator;
  using Reverse = QorReverseSymbolComparator;
  static QorAnySetI* plain(QorEnvI* env) {
    auto* set = new (env) QorAnySetI(env, true);
    set->setItemKind(QorDataCollection::SymbolSet);
    return set;
  }
};

// 0 union, 1 inter, 2 exclude, 3 symExclude, in insertion order, in a's environment.
enum Op { UnionOp, InterOp, ExcludeOp, SymExcludeOp };

template <class SetI>
SetI* unsorted(Op op, const SetI* a, const SetI* b) {
  SetI* result = Kind<SetI>::plain(a->getEnv());
  for (long k = 0, n = a->getSize(); k < n; ++k) {
    auto v = a->getValue(k);
    const bool inB = b->getIndex(v) >= 0;
    if (op == UnionOp || (op == InterOp && inB) || (op >= ExcludeOp && !inB)) result->add(v);
  }
  if (op == UnionOp || op == SymExcludeOp)
    for (long k = 0, n = b->getSize(); k < n; ++k) {
      auto v = b->getValue(k);
      if (a->getIndex(v) < 0) result->add(v);
    }
  return result;
}

template <class SetI>
SetI* checkedImpl(SetI* impl, const char* text) {
  if (!impl) throw QorEmptyHandleException(text);
  return impl;
}

// A new empty set of the sorted class of sense S (11 ascending, else descending).
template <class SetI>
SetI* newSorted(QorEnvI* env, QorDataCollection::SortSense sense) {
  if (sense == QorDataCollection::Ascending) return new (env) typename Kind<SetI>::Asc(env);
  return new (env) typename Kind<SetI>::Desc(env);
}

// A new sorted set of the sense holding the given sets' items one after the
// other, in their order: the caller knows that order is the sense's.
template <class SetI>
SetI* concatenated(QorEnvI* env, QorDataCollection::SortSense sense, const SetI* first, const SetI* second) {
  SetI* result = newSorted<SetI>(env, sense);
  for (const SetI* s : {first, second})
    if (s)
      for (long k = 0, n = s->getSize(); k < n; ++k) result->addWithoutCheck(s->getValue(k));
  result->updateIndexes();
  return result;
}

// The unsorted answer copied into a new set of the sense, then sorted.
template <class SetI>
SetI* sortedOf(QorDataCollection::SortSense sense, SetI* a, SetI* unsortedAnswer) {
  SetI* result = newSorted<SetI>(a->getEnv(), sense);
  for (long k = 0, n = unsortedAnswer->getSize(); k < n; ++k) result->addWithoutCheck(unsortedAnswer->getValue(k));
  result->sort(1);
  delete unsortedAnswer;
  return result;
}

template <class Array, class T, class Comparator>
Array intersectSortedIndex(QorEnv env, Array a, Array b, Comparator comparator) {
  Array result;
  if (!a.getImpl() || !b.getImpl()) return result;
  Array longer = a, shorter = b;
  if (b.getSize() > a.getSize()) std::swap(longer, shorter);
  const long n = longer.getSize(), m = shorter.getSize();
  if (n == 0 || m == 0) return result;
  if (comparator.compare(longer[0], shorter[m - 1]) > 0 || comparator.compare(shorter[0], longer[n - 1]) > 0)
    return result;
  long i = 0;
  if (comparator.compare(longer[0], shorter[0]) < 0 && m * 100 < n) {
    long lo = 0, hi = n;
    while (hi - lo > m) {
      const long mid = lo + (hi - lo) / 2;
      const double c = comparator.compare(longer[mid], shorter[0]);
      if (c <= 0) {
        lo = mid;
        if (c == 0) break;
      } else {
        hi = mid;
      }
    }
    i = lo;
  }
  long j = 0;
  for (;;) {
    const double c = comparator.compare(longer[i], shorter[j]);
    if (c == 0) {
      if (!result.getImpl()) {
        QorEnvI* e = env.getImpl();
        result = Array(new (e) QorArrayI(e, 0, static_cast<long>(sizeof(T))));
      }
      result.add(longer[i]);
      if (++i == n || ++j == m) break;
    } else if (c < 0) {
      if (++i == n) break;
    } else {
      if (++j == m) break;
    }
  }
  return result;
}

// Both sorted in the result's sense: the merge of their item arrays.
template <class SetI, class Array, class Result>
SetI* merged(Result* result, SetI* f, SetI* g, bool ascending) {
  Array common = ascending ? intersectAscSortedIndex(QorEnv(f->getEnv()), f->getArray(), g->getArray())
                           : intersectDescSortedIndex(QorEnv(f->getEnv()), f->getArray(), g->getArray());
  if (common.getImpl()) {
    result->getArray().add(common);
    result->updateIndexes();
    common.end();
  }
  return result;
}

// The general intersection: f copied (the sorted add sorts it), kept where g
// holds (the intersection keeps the order).
template <class SetI, class Result>
SetI* general(Result* result, SetI* f, SetI* g) {
  result->add(f);
  result->setIntersection(g);
  return result;
}

bool sorted(const QorDiscreteDataCollectionI* s) { return s->isSortedAsc() || s->isSortedDesc(); }

}  // namespace

QorIntArray intersectAscSortedIndex(QorEnv env, QorIntArray a, QorIntArray b) {
  return intersectSortedIndex<QorIntArray, long>(env, a, b, QorNumberComparator<long>());
}
QorNumArray intersectAscSortedIndex(QorEnv env, QorNumArray a, QorNumArray b) {
  return intersectSortedIndex<QorNumArray, double>(env, a, b, QorNumberComparator<double>());
}
QorAnyArray intersectAscSortedIndex(QorEnv env, QorAnyArray a, QorAnyArray b) {
  return intersectSortedIndex<QorAnyArray, void*>(env, a, b, QorSymbolComparator());
}
QorIntArray intersectDescSortedIndex(QorEnv env, QorIntArray a, QorIntArray b) {
  return intersectSortedIndex<QorIntArray, long>(env, a, b, QorReverseNumberComparator<long>());
}
QorNumArray intersectDescSortedIndex(QorEnv env, QorNumArray a, QorNumArray b) {
  return intersectSortedIndex<QorNumArray, double>(env, a, b, QorReverseNumberComparator<double>());
}
QorAnyArray intersectDescSortedIndex(QorEnv env, QorAnyArray a, QorAnyArray b) {
  return intersectSortedIndex<QorAnyArray, void*>(env, a, b, QorReverseSymbolComparator());
}

template <class SetI, class Handle, class Comparator, QorDataCollection::SortSense S>
SetI* QorSortedUnion(SetI* a, SetI* b, Comparator comparator) {
  if (a->getSortSense() == S && b->getSortSense() == a->getSortSense()) {
    QorEnvI* env = a->getEnv();
    if (a->getSize() == 0) return concatenated<SetI>(env, S, b, nullptr);
    if (b->getSize() == 0) return concatenated<SetI>(env, S, a, nullptr);
    if (comparator.compare(a->getLast(), b->getFirst()) < 0) return concatenated<SetI>(env, S, a, b);
    if (comparator.compare(b->getLast(), a->getFirst()) < 0) return concatenated<SetI>(env, S, b, a);
  }
  SetI* larger = a->getSize() > b->getSize() ? a : b;
  SetI* smaller = larger == a ? b : a;
  auto* result = static_cast<SetI*>(QorAdvCollectionHelper::newSet(larger, S));
  result->add(smaller);  // a sorted add leaves the set sorted
  return result;
}

template <class SetI, class Array, class Result, class Comparator>
SetI* QorSortedAscInter(SetI* f, SetI* g, Comparator comparator) {
  auto* result = new (f->getEnv()) Result(f->getEnv());
  if (f->getSize() == 0 || g->getSize() == 0) return result;
  if (sorted(f) && sorted(g)) {
    if (f->isSortedAsc() && g->isSortedAsc()) {
      if (comparator.compare(f->getLast(), g->getFirst()) < 0) return result;
      return merged<SetI, Array>(result, f, g, true);
    }
    if (f->isSortedDesc() && g->isSortedDesc() && comparator.compare(f->getFirst(), g->getLast()) < 0) return result;
  }
  return general(result, f, g);
}

template <class SetI, class Array, class Result, class Comparator>
SetI* QorSortedDescInter(SetI* f, SetI* g, Comparator comparator) {
  auto* result = new (f->getEnv()) Result(f->getEnv());
  if (f->getSize() == 0 || g->getSize() == 0) return result;
  if (sorted(f) && sorted(g)) {
    if (f->isSortedDesc() && g->isSortedDesc()) {
      if (comparator.compare(f->getFirst(), g->getLast()) < 0) return result;
      return merged<SetI, Array>(result, f, g, false);
    }
    if (f->isSortedAsc() && g->isSortedAsc() && comparator.compare(f->getLast(), g->getFirst()) < 0) return result;
  }
  return general(result, f, g);
}

// ---- unsorted operations

QorIntSetI* QorUnion(QorIntSetI* a, QorIntSetI* b) { return unsorted(UnionOp, a, b); }
QorNumSetI* QorUnion(QorNumSetI* a, QorNumSetI* b) { return unsorted(UnionOp, a, b); }

#define QOR_HANDLE_OP(Handle, Name, OpValue)                                          \
  Handle Name(Handle a, Handle b) {                                                   \
    auto* x = checkedImpl(a.getImpl(), Handle::EmptyText);                            \
    auto* y = checkedImpl(b.getImpl(), Handle::EmptyText);                            \
    return Handle(unsorted(OpValue, x, y));                                           \
  }
QOR_HANDLE_OP(QorIntSet, QorInter, InterOp)
QOR_HANDLE_OP(QorIntSet, QorExclude, ExcludeOp)
QOR_HANDLE_OP(QorIntSet, QorSymExclude, SymExcludeOp)
QOR_HANDLE_OP(QorNumSet, QorInter, InterOp)
QOR_HANDLE_OP(QorNumSet, QorExclude, ExcludeOp)
QOR_HANDLE_OP(QorNumSet, QorSymExclude, SymExcludeOp)
#undef QOR_HANDLE_OP

#define QOR_SYMBOL_OP(Name, OpValue, Text)                                            \
  QorSymbolSet Name(QorSymbolSet a, QorSymbolSet b) {                                 \
    auto* x = checkedImpl(a.getImpl(), Text);                                         \
    auto* y = checkedImpl(b.getImpl(), Text);                                         \
    return QorSymbolSet(unsorted(OpValue, x, y));                                     \
  }
QOR_SYMBOL_OP(QorUnion, UnionOp, "Using empty QorSet handle.")
QOR_SYMBOL_OP(QorInter, InterOp, "Using empty QorSet handle.")
QOR_SYMBOL_OP(QorExclude, ExcludeOp, "QorSymbolSet: Using empty handle")
QOR_SYMBOL_OP(QorSymExclude, SymExcludeOp, "QorSymbolSet: Using empty handle")
#undef QOR_SYMBOL_OP

// ---- sorted operations and dispatchers, per item kind

namespace {
// Taking a symbol-set handle marks the set as holding symbols.
QorIntSet handleOf(QorIntSetI* s) { return QorIntSet(s); }
QorNumSet handleOf(QorNumSetI* s) { return QorNumSet(s); }
QorSymbolSet handleOf(QorAnySetI* s) {
  s->setItemKind(QorDataCollection::SymbolSet);
  return QorSymbolSet(s);
}
QorIntSetI* unionOfHandles(QorIntSetI* a, QorIntSetI* b) { return QorUnion(a, b); }
QorNumSetI* unionOfHandles(QorNumSetI* a, QorNumSetI* b) { return QorUnion(a, b); }
QorAnySetI* unionOfHandles(QorAnySetI* a, QorAnySetI* b) { return QorUnion(handleOf(a), handleOf(b)).getImpl(); }
}  // namespace

#define QOR_SET_ALGEBRA_IMPL(SetI)                                                                                \
  SetI* QorSortedAscUnion(SetI* a, SetI* b) {                                                                     \
    using K = Kind<SetI>;                                                                                         \
    return QorSortedUnion<SetI, K::Handle, K::Forward, QorDataCollection::Ascending>(a, b, K::Forward());         \
  }                                                                                                               \
  SetI* QorSortedDescUnion(SetI* a, SetI* b) {                                                                    \
    using K = Kind<SetI>;                                                                                         \
    return QorSortedUnion<SetI, K::Handle, K::Reverse, QorDataCollection::Descending>(a, b, K::Reverse());        \
  }                                                                                                               \
  SetI* QorSortedAscInter(SetI* a, SetI* b) {                                                                     \
    using K = Kind<SetI>;                                                                                         \
    if (b->getSize() < a->getSize()) std::swap(a, b);                                                             \
    return QorSortedAscInter<SetI, K::Array, K::Asc, K::Forward>(a, b, K::Forward());                             \
  }                                                                                                               \
  SetI* QorSortedDescInter(SetI* a, SetI* b) {                                                                    \
    using K = Kind<SetI>;                                                                                         \
    if (b->getSize() < a->getSize()) std::swap(a, b);                                                             \
    return QorSortedDescInter<SetI, K::Array, K::Desc, K::Forward>(a, b, K::Forward());                           \
  }                                                                                                               \
  SetI* QorSortedAscExclude(SetI* a, SetI* b) {                                                                   \
    return sortedOf(QorDataCollection::Ascending, a, QorExclude(handleOf(a), handleOf(b)).getImpl());            \
  }                                                                                                               \
  SetI* QorSortedDescExclude(SetI* a, SetI* b) {                                                                  \
    return sortedOf(QorDataCollection::Descending, a, QorExclude(handleOf(a), handleOf(b)).getImpl());           \
  }                                                                                                               \
  SetI* QorSortedAscSymExclude(SetI* a, SetI* b) {                                                                \
    return sortedOf(QorDataCollection::Ascending, a, QorSymExclude(handleOf(a), handleOf(b)).getImpl());         \
  }                                                                                                               \
  SetI* QorSortedDescSymExclude(SetI* a, SetI* b) {                                                               \
    return sortedOf(QorDataCollection::Descending, a, QorSymExclude(handleOf(a), handleOf(b)).getImpl());        \
  }                                                                                                               \
  SetI* QorUnion(SetI* a, SetI* b, QorDataCollection::SortSense sense) {                                          \
    if (sense == QorDataCollection::Unsorted) return unionOfHandles(a, b);                                        \
    return sense == QorDataCollection::Ascending ? QorSortedAscUnion(a, b) : QorSortedDescUnion(a, b);            \
  }                                                                                                               \
  SetI* QorInter(SetI* a, SetI* b, QorDataCollection::SortSense sense) {                                          \
    if (sense == QorDataCollection::Unsorted) return QorInter(handleOf(a), handleOf(b)).getImpl();                \
    return sense == QorDataCollection::Ascending ? QorSortedAscInter(a, b) : QorSortedDescInter(a, b);            \
  }                                                                                                               \
  SetI* QorExclude(SetI* a, SetI* b, QorDataCollection::SortSense sense) {                                        \
    if (sense == QorDataCollection::Unsorted) return QorExclude(handleOf(a), handleOf(b)).getImpl();              \
    return sense == QorDataCollection::Ascending ? QorSortedAscExclude(a, b) : QorSortedDescExclude(a, b);        \
  }                                                                                                               \
  SetI* QorSymExclude(SetI* a, SetI* b, QorDataCollection::SortSense sense) {                                     \
    if (sense == QorDataCollection::Unsorted) return QorSymExclude(handleOf(a), handleOf(b)).getImpl();           \
    return sense == QorDataCollection::Ascending ? QorSortedAscSymExclude(a, b) : QorSortedDescSymExclude(a, b);  \
  }
QOR_SET_ALGEBRA_IMPL(QorIntSetI)
QOR_SET_ALGEBRA_IMPL(QorNumSetI)
QOR_SET_ALGEBRA_IMPL(QorAnySetI)
#undef QOR_SET_ALGEBRA_IMPL
