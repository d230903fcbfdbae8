#include "language/tuples/map_collection.h"

#include <ostream>

#include "language/arrays/end_collection.h"
#include "language/arrays/map.h"
#include "modelling/collections/handles.h"
#include "modelling/collections/iterator.h"
#include "modelling/env/env.h"
#include "modelling/env/numeric.h"
#include "modelling/objects/typed_value.h"

namespace {

// "[1, 2, 3]", an end of line after every tenth item; nothing without items.
template <class T>
void displayItems(std::ostream& out, QorArrayI* items) {
  if (!items) return;
  const long n = items->getSize();
  out << "[";
  for (long i = 0; i < n; ++i) {
    out << items->at<T>(i);
    if (i + 1 < n) {
      out << ",";
      if ((i + 1) % 10 == 0) out << std::endl;
      else out << " ";
    }
  }
  out << "]";
}

template <class T>
bool holds(QorArrayI* items, T value) {
  for (long i = 0, n = items ? items->getSize() : 0; i < n; ++i)
    if (items->at<T>(i) == value) return true;
  return false;
}

template <class T>
T checkedItem(const QorMapI* map, QorInt position, const char* negative, const char* outside) {
  if (position < 0) throw QorWrongUsage(negative);
  if (position >= map->getSize()) throw QorWrongUsage(outside);
  return map->getItems()->at<T>(position);
}

void endMap(QorEnvI* env, QorMapI* map) {
  if (map && !QorEndCollectionCallbackI::HasInstance(env)) delete map;
}

}  // namespace

#define QOR_MAP_AS_COLLECTION_IMPL(X, Item, Array, Map, Code, NEGATIVE, OUTSIDE)                  \
  X::~X() {                                                                                       \
    if (!getEnv()->isEnding()) endMap(getEnv(), _map);                                            \
  }                                                                                               \
  QorDataCollectionI* X::copy() const {                                                           \
    auto* view = new (getEnv()) X(getEnv(), Map(_map->getCopy()));                                \
    copyNameTo(view);                                                                             \
    return view;                                                                                  \
  }                                                                                               \
  QorDataCollectionI* X::makeClone(QorEnvI* env) const {                                          \
    auto* view = new (env) X(env, Map(_map->makeClone(env)));                                     \
    copyNameTo(view);                                                                             \
    return view;                                                                                  \
  }                                                                                               \
  QorDataCollection::QorDataType X::getDataType() const { return QorDataCollection::Code; }       \
  void X::display(std::ostream& out) const { displayItems<Item>(out, _map->getItems()); }        \
  QorInt X::getSize() const { return _map->getSize(); }                                           \
  QorObjectBase X::getMapItem(QorInt position) const { return QorObjectBase(getValue(position)); } \
  Array X::getArray() const { return Array(_map->getItems()); }                                   \
  bool X::contains(Item value) const { return holds<Item>(_map->getItems(), value); }             \
  Item X::getValue(QorInt position) const { return checkedItem<Item>(_map, position, NEGATIVE, OUTSIDE); } \
  QorDiscreteDataCollectionI* X::getIndexer() const { return _map->getIndexer(); }

QOR_MAP_AS_COLLECTION_IMPL(QorIntMapAsCollectionI, QorInt, QorIntArray, QorIntMap, IntArrayCollection,
                           "QorIntMapAsCollectionI::getValue(QorInt index): index is negative",
                           "QorIntMapAsCollectionI::getValue(QorInt index): index is out of bound")
QOR_MAP_AS_COLLECTION_IMPL(QorNumMapAsCollectionI, QorNum, QorNumArray, QorNumMap, NumArrayCollection,
                           "QorNumMapAsCollectionI::getValue(QorInt index): index is negative",
                           "QorNumMapAsCollectionI::getValue(QorInt index): index is out of bound")
#undef QOR_MAP_AS_COLLECTION_IMPL

QorDataIterator* QorIntMapAsCollectionI::iterator(QorGenAlloc* alloc) const {
  return new (alloc) QorIntDefaultDataIterator(alloc, this, -QorMaxInt, QorMaxInt);
}

QorDataIterator* QorNumMapAsCollectionI::iterator(QorGenAlloc* alloc) const {
  return new (alloc) QorNumDefaultDataIterator(alloc, this);
}

// Any other collection is refused rather than read as a view.
template <class View, class Collection>
auto mapOf(const Collection& c) {
  QorDataCollectionI* impl = c.getImpl();
  if (!impl || !impl->isType(View::GetTypeInfo())) throw QorWrongUsage("QorCollectionUtil::getMap: not an array seen as a collection");
  return static_cast<View*>(impl)->getMap();
}

QorIntMap QorCollectionUtil::getMap(QorIntCollection c) { return mapOf<QorIntMapAsCollectionI>(c); }

QorNumMap QorCollectionUtil::getMap(QorNumCollection c) { return mapOf<QorNumMapAsCollectionI>(c); }
