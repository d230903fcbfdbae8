#include "language/arrays/map_handles.h"

#include <cmath>
#include <ostream>

#include "language/arrays/end_collection.h"
#include "modelling/collections/set.h"
#include "modelling/collections/sorted_set.h"
#include "modelling/expr/expr_arrays.h"
#include "modelling/objects/extractable_array.h"

QorDiscreteDataCollectionArray::QorDiscreteDataCollectionArray(const QorEnv& env, long n)
    : QorTypedArrayBase(new (env.getImpl()) QorArrayI(env.getImpl(), n, sizeof(void*))) {}

void QorMapCheckHandle(const QorMapI* impl, const char* text) {
  if (!impl) throw QorWrongUsage(text);
}

void QorMapThrowOutOfBound(const QorMapI* impl, long p) {
  QorDiscreteDataCollectionI* s = impl->getIndexer();
  QorKalObject item = (s && p >= 0 && p < s->getSize()) ? QorKalObject(s->getMapItem(p)) : QorKalObject(p);
  throw QorMapOutOfBoundException(impl, item);
}

namespace {

template <class F>
bool allItems(const QorMapI* impl, F test) {
  QorMap<double>::Iterator it(impl);
  for (; it.ok(); it.next())
    if (!test(*it)) return false;
  return true;
}

}  // namespace

bool QorNumMap::areElementsInteger() const {
  getEnv();
  return allItems(_impl, [](double v) { return std::floor(v) == v; });
}

bool QorNumMap::areElementsBoolean() const {
  getEnv();
  return allItems(_impl, [](double v) { return std::floor(v) == v && (v == 0 || v == 1); });
}

QorExtractableArray QorExtractableMap::asNewExtractableArray() const {
  QorEnv env(getEnv());
  long total = _impl->getTotalSize();
  if (total == 0) return QorExtractableArray(env, 0);
  QorExtractableArray result(env, total);
  long k = 0;
  Iterator it(_impl);
  for (; it.ok() && k < total; it.next()) result[k++] = (*it).getImpl();
  if (k < total) result.getImpl()->setSize(k);
  return result;
}

void QorExtractableMap::endElements() {
  getNbDim();
  struct Walk {
    static void run(QorMapI* level) {
      if (level->getNbDim() > 1) {
        for (long i = 0; i < level->getItems()->getSize(); ++i)
          if (QorMapI* sub = level->getSubMap(i)) run(sub);
        return;
      }
      QorExtractableArray slots(level->getItems());
      slots.endElements();
    }
  };
  Walk::run(_impl);
}

void QorExtractableMap::visitSubExtractables(QorExtractableVisitor* visitor, QorExtractableI* owner, QorMapI* array) {
  if (!array || !array->getIndexer() || array->getIndexer()->getSize() == 0) return;
  if (getTotalSize() == 0) return;
  if (array->getNbDim() == 1) {
    if (array->getItems()->getSize() > 0) visitor->visitChildren(owner, QorExtractableArray(array->getItems()));
    return;
  }
  for (long i = 0; i < array->getItems()->getSize(); ++i) {
    visitSubExtractables(visitor, owner, array->getSubMap(i));
    if (visitor->stop()) return;
  }
}

QorExtractableMap QorExtractableMap::getClone(QorEnvI* env) const {
  getNbDim();
  if (_impl->getTotalSize() != 0) return QorExtractableMap(getClone(env, 0, _impl));
  QorArrayI* sets = _impl->makeMapIndexer();
  QorDiscreteDataCollectionArray indexSets(sets);
  QorExtractableMap copy(QorEnv(_impl->getEnv()), indexSets);
  delete sets;
  copy.getImpl()->setType(_impl->getLastItemType());
  copy.setName(_impl->getName());
  return copy;
}

QorMapI* QorExtractableMap::getClone(QorEnvI* env, long depth, QorMapI* array) const {
  QorDiscreteDataCollectionI* s = _impl->getIndexer(depth);
  long m = s ? s->getSize() : 0;
  QorMapI* level;
  if (depth < _impl->getNbDim() - 1) {
    auto* slots = new (env) QorArrayI(env, m, 8);
    slots->setSize(m);
    for (long i = 0; i < m; ++i)
      slots->at<QorMapI*>(i) = getClone(env, depth + 1, array ? array->getSubMap(i) : nullptr);
    level = new (env) QorMapI(env, _impl->getNbDim() - depth, s, slots);
    level->setType(QorObjectBase::Map);
  } else {
    level = new (env) QorMapI(env, 1, s, 8);
    level->setType(array ? array->getItemType() : QorObjectBase::Object);
    if (array && array->getTotalSize() != 0)
      for (long i = 0; i < m && i < array->getItems()->getSize(); ++i) {
        auto* x = array->getItems()->at<QorExtractableI*>(i);
        if (!x) continue;
        QorEnvI* target = env ? env : x->getEnv();
        level->getItems()->at<QorExtractableI*>(i) = target->getClone(x);
      }
  }
  level->setName(_impl->getName());
  return level;
}

QorIntVarArray QorIntVarMap::asNewIntVarArray() const { return QorIntVarArray(asNewExtractableArray().getImpl()); }

QorNumVarArray QorNumVarMap::asNewNumVarArray() const { return QorNumVarArray(asNewExtractableArray().getImpl()); }

QorExtractableArray QorConstraintMap::asNewConstraintArray() const { return asNewExtractableArray(); }

std::ostream& operator<<(std::ostream& os, const QorMap<QorExtractable>& map) {
  QorMapI* impl = map.getImpl();
  if (!impl) return os;
  long nbDim = impl->getNbDim();
  if (nbDim < 1) return os << "[]";
  long total = impl->getTotalSize();
  os << "[";
  long n = impl->getItems()->getSize();
  if (nbDim > 1) {
    for (long i = 0; i < n; ++i) {
      if (i > 0) {
        os << ",";
        if (total <= 15)
          os << " ";
        else
          os << std::endl;
      }
      os << QorMap<QorExtractable>(impl->getSubMap(i));
    }
    os << "]";
    if (total > 15) os << std::endl;
    return os;
  }
  for (long i = 0; i < n; ++i) {
    auto* x = impl->getItems()->at<QorExtractableI*>(i);
    if (x) x->display(os);
    if (i < n - 1) {
      os << ",";
      if ((i + 1) % 10 == 0)
        os << std::endl;
      else
        os << " ";
    }
  }
  return os << "]";
}

// ---------------------------------------------------------------------------
// Arrays of sets
// ---------------------------------------------------------------------------

namespace {

const char* wrongSetText(QorObjectBase::Type tag) {
  if (tag == QorObjectBase::IntCollection) return "ASSERT FAILED: Map Item is not a collection of int.";
  if (tag == QorObjectBase::NumCollection) return "ASSERT FAILED: Map Item is not a collection of num.";
  return "ASSERT FAILED: Map Item is not a collection of any.";
}

bool holdsKind(QorObjectBase::Type want, uint32_t tag) {
  if (want == QorObjectBase::SymbolCollection) return tag == 512 || tag == 1024;
  return tag == (uint32_t)want;
}

// Without a callback nobody else holds the set: end it.
void endOwnedSet(void* old) {
  if (old) QorDataCollection(static_cast<QorDataCollectionI*>(old)).end();
}

// Applies f to every slot of the last levels, in index order.
template <class F>
void forEachLastSlot(QorMapI* level, F f) {
  QorForEachLastLevel(level, [&](QorMapI* last) {
    for (long i = 0; i < last->getItems()->getSize(); ++i) f(last, i);
  });
}

template <class Make>
void fillWithSets(QorMapI* impl, Make make) {
  QorEnvI* env = impl->getEnv();
  forEachLastSlot(impl, [&](QorMapI* level, long i) {
    QorDiscreteDataCollectionI* set = make(env);
    level->getItems()->at<QorDiscreteDataCollectionI*>(i) = set;
    if (QorEndCollectionCallbackI* cb = QorEndCollectionCallbackI::GetInstance(env)) cb->shareCollection(set);
  });
}

}  // namespace

template <class C>
void QorCollectionMap<C>::setAtAbsoluteIndex(long p, C set) const {
  C& slot = this->eltAtAbsoluteIndex(p);
  QorMapI* impl = this->_impl;
  // Share first, so that storing the set a slot already holds never ends it.
  if (QorEndCollectionCallbackI* cb = QorEndCollectionCallbackI::GetInstance(impl->getEnv())) {
    cb->shareCollection(set.getImpl());
    if (slot.getImpl()) cb->endCollection(slot.getImpl());
  } else if (slot.getImpl() != set.getImpl()) {
    endOwnedSet(slot.getImpl());
  }
  impl->setAtAbsoluteIndex(p, QorKalObject(set));
}

template <class C>
void QorCollectionMap<C>::setAt(QorMapIndexArray index, C set) const {
  QorMapI* impl = this->_impl;
  QorMapCheckHandle(impl, "ASSERT FAILED: Empty Handle in QorMap::getAt");
  if (!index.isConstant()) throw QorWrongUsage("ASSERT FAILED: QorMap::getAt does not accept non constant indices.");
  QorKalObject old = impl->getAt(index);
  if (!holdsKind(QorMapItemTag<C>::value, old.getType())) throw QorWrongUsage(wrongSetText(QorMapItemTag<C>::value));
  // With a callback the array's own store moves the shares; doing it here too
  // would count every store twice.
  if (!QorEndCollectionCallbackI::HasInstance(impl->getEnv())) {
    impl->setAt(index, QorKalObject(set));
    if (old.getPointer() != set.getImpl()) endOwnedSet(old.getPointer());
    return;
  }
  impl->setAt(index, QorKalObject(set));
}

template class QorCollectionMap<QorIntCollection>;
template class QorCollectionMap<QorNumCollection>;
template class QorCollectionMap<QorAnyCollection>;

void QorIntSetMap::initCollections(QorDataCollection::SortSense sense) const {
  getEnv();
  fillWithSets(_impl, [sense](QorEnvI* env) {
    return QorAdvCollectionHelper::newIntSet(env, sense);
  });
}

void QorNumSetMap::initCollections(QorDataCollection::SortSense sense) const {
  getEnv();
  fillWithSets(_impl, [sense](QorEnvI* env) {
    return QorAdvCollectionHelper::newNumSet(env, sense);
  });
}

void QorSymbolSetMap::initCollections(QorDataCollection::SortSense sense) const {
  getEnv();
  QorEnvI* env = _impl->getEnv();
  auto* first = QorAdvCollectionHelper::newSymbolSet(env, sense);
  fillWithSets(_impl, [first](QorEnvI*) { return static_cast<QorDiscreteDataCollectionI*>(first->copy()); });
  delete first;
}
