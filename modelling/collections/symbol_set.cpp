#include "modelling/collections/symbol_set.h"

#include <ostream>

#include "modelling/env/env.h"

namespace {
QorAnySetI* newSymbols(QorEnvI* env, long withIndex) {
  auto* set = new (env) QorAnySetI(env, withIndex != 0);
  set->setItemKind(QorDataCollection::SymbolSet);
  return set;
}
QorAnySetI* checkedCollection(QorAnySetI* impl) {
  if (!impl) throw QorEmptyHandleException("Using empty QorSet handle.");
  return impl;
}
}  // namespace

template <class Item, class ItemI>
void QorHandleSet<Item, ItemI>::display(std::ostream& out) const {
  out << "[ ";
  QorAnySetI* set = checkedCollection(getImpl());
  for (long i = 0; i < set->getSize(); ++i) {
    static_cast<ItemI*>(set->getValue(i))->display(out);
    out << " ";
  }
  out << "]";
}

template class QorHandleSet<QorSymbol, QorSymbolI>;

QorSymbolSet::QorSymbolSet(QorEnv env, QorAnyArray items, long withIndex)
    : QorHandleSet(newSymbols(env.getImpl(), withIndex)) {
  QorAnySetI* set = checkedCollection(getImpl());
  for (long i = 0, n = items.getSize(); i < n; ++i) set->add(items[i]);
}

QorSymbolSet::QorSymbolSet(QorEnv env, QorSymbolSet other)
    : QorHandleSet(new (env.getImpl()) QorAnySetI(env.getImpl(), other.getImpl())) {
  getImpl()->setItemKind(QorDataCollection::SymbolSet);
}

QorSymbolSet::QorSymbolSet(QorEnv env, long withIndex) : QorHandleSet(newSymbols(env.getImpl(), withIndex)) {}

QorSymbolSet::QorSymbolSet(QorEnv env, QorDataCollection::SortSense sense)
    : QorHandleSet(QorAdvCollectionHelper::newSymbolSet(
          env.getImpl(), sense == QorDataCollection::Unsorted || sense == QorDataCollection::Ascending
                             ? sense
                             : QorDataCollection::Descending)) {}

QorAnySetI* QorSymbolSet::checked() const {
  if (!getImpl()) throw QorEmptyHandleException("QorSymbolSet: Using empty handle");
  return getImpl();
}

void QorSymbolSet::add(const char* text) const {
  QorAnySetI* set = checked();
  set->add(static_cast<QorAny>(set->getEnv()->makeSymbol(text)));
}

void QorSymbolSet::addWithoutCheck(const char* text) const {
  QorAnySetI* set = checked();
  set->addWithoutCheck(static_cast<QorAny>(set->getEnv()->makeSymbol(text)));
}

void QorSymbolSet::remove(const char* text) const {
  QorAnySetI* set = checked();
  set->remove(static_cast<QorAny>(set->getEnv()->makeSymbol(text)));
}

void QorSymbolSet::setIntersection(const char* text) const {
  QorAnySetI* set = checked();
  set->setIntersection(static_cast<QorAny>(set->getEnv()->makeSymbol(text)));
}

bool QorSymbolSet::contains(const char* text) const {
  QorAnySetI* set = checked();
  QorEnvI* env = set->getEnv();
  if (!text || !env->hasSymbol(text)) return false;
  return set->contains(static_cast<QorAny>(env->makeSymbol(text)));
}

void QorSymbolSet::display(std::ostream& out) const {
  out << "[";
  QorAnySetI* set = checkedCollection(getImpl());
  for (long i = 0; i < set->getSize(); ++i) {
    if (i) out << ", ";
    static_cast<QorSymbolI*>(set->getValue(i))->display(out);
  }
  out << "]";
}

std::ostream& operator<<(std::ostream& out, const QorSymbolSet& symbols) {
  out << "[ ";
  QorAnySetI* set = checkedCollection(symbols.getImpl());
  for (long i = 0; i < set->getSize(); ++i) {
    const char* text = static_cast<QorSymbolI*>(set->getValue(i))->getName();
    if (text) out << text;
    else out.setstate(std::ios::badbit);
    out << " ";
  }
  return out << "]";
}

namespace {
QorSymbol symbolOf(QorAny item) { return QorSymbol(static_cast<QorSymbolI*>(item)); }
}  // namespace

QorSymbol QorNext(QorSymbolSet set, QorSymbol s, long n) { return symbolOf(set.getImpl()->getNext(s.getImpl(), n)); }
QorSymbol QorPrevious(QorSymbolSet set, QorSymbol s, long n) {
  return symbolOf(set.getImpl()->getPrevious(s.getImpl(), n));
}
QorSymbol QorNextC(QorSymbolSet set, QorSymbol s, long n) { return symbolOf(set.getImpl()->getNextC(s.getImpl(), n)); }
QorSymbol QorPreviousC(QorSymbolSet set, QorSymbol s, long n) {
  return symbolOf(set.getImpl()->getPreviousC(s.getImpl(), n));
}
QorSymbol QorFirst(QorSymbolSet set) { return symbolOf(set.getImpl()->getFirst()); }
QorSymbol QorLast(QorSymbolSet set) { return symbolOf(set.getImpl()->getLast()); }

QorSymbolSet QorAdvCollectionHelper::asSymbolSet(QorDiscreteDataCollection collection) {
  QorDiscreteDataCollectionI* impl = collection.getImpl();
  if (!impl->isAnySet() || impl->isTupleSet()) throw QorWrongUsage("Collection is not of the correct type");
  auto* set = static_cast<QorAnySetI*>(impl);
  set->setItemKind(QorDataCollection::SymbolSet);
  return QorSymbolSet(set);
}
