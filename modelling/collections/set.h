// Ordered hashed sets of integers, floats and items: distinct items in
// insertion order, with a position index once a set passes 30 items.
#pragma once

#include "modelling/collections/handles.h"
#include "modelling/collections/iterator.h"
#include "modelling/collections/position_index.h"

class QorIntSetI;
class QorNumSetI;
class QorAnySetI;
struct QorSetOps;

// Storage and index shared by the three set kinds.
template <class T, class Array, class Index>
class QorSetCore {
public:
  static constexpr long IndexThreshold = 30;

  QorSetCore(QorEnvI* env, bool indexed);
  QorSetCore(QorEnvI* env, const QorSetCore& other);
  ~QorSetCore();

  long size() const { return _items.getSize(); }
  T at(long p) const { return _items[p]; }
  Array array() const { return _items; }
  long find(T v) const;
  // Appends v when absent; answers whether it was added.
  bool add(T v);
  void addWithoutCheck(T v) { _items.add(v); }
  void createHashTable();
  void updateIndexes();
  Index* getOrMakeHashTable();
  void removeIndexes();
  void empty();
  void removeAt(long p);
  // Replaces the items by those of `keep` in this set's order.
  void replaceItems(Array fresh);
  Index* index() const { return _index; }
  bool indexed() const { return _indexed; }
  void setIndexed(bool on) { _indexed = on; }
  QorEnvI* env() const { return _env; }

private:
  QorEnvI* _env;
  bool _indexed;
  Array _items;
  Index* _index = nullptr;
};

class QorIntSetI : public QorIntAbstractSetI {
  QOR_RTTI_DECL(QorIntSetI, QorIntAbstractSetI)
public:
  QorIntSetI(QorEnvI* env, bool indexed = true);
  QorIntSetI(QorEnvI* env, QorIntArray values, bool indexed);
  QorIntSetI(QorEnvI* env, const QorIntSetI* other);

  QorDataCollectionI* copy() const override { return makeClone(getEnv()); }
  QorDataCollectionI* makeClone(QorEnvI* env) const override;
  QorDataCollection::QorDataType getDataType() const override { return QorDataCollection::IntSet; }
  bool isIntSet() const override { return true; }
  void display(std::ostream& out) const override;
  void clearAllCaches() override { removeIndexes(); }
  void empty() override;
  QorInt getSize() const override { return _core.size(); }
  QorDataIterator* iterator(QorGenAlloc* alloc) const override;
  using QorIntCollectionI::getIndex;
  QorInt getIndex(QorInt value) const override { return _core.find(value); }
  QorInt getIndex(QorAny value) const override { return _core.find(reinterpret_cast<QorInt>(value)); }
  QorInt getIntValue(QorInt position) const override { return getValue(position); }
  QorObjectBase getMapItem(QorInt position) const override;
  QorInt getMapItemIndex(const QorObjectBase& cell) const override { return getIntCellIndex(cell); }
  QorIntArray getArray() const override { return _core.array(); }
  bool contains(QorInt value) const override { return getIndex(value) != -1; }
  QorInt getValue(QorInt position) const override;
  QorInt getNext(QorInt value, QorInt offset) const override;
  QorInt getPrevious(QorInt value, QorInt offset) const override;
  QorInt getNextC(QorInt value, QorInt offset) const override;
  QorInt getPreviousC(QorInt value, QorInt offset) const override;
  QorInt getFirst() const override;
  QorInt getLast() const override;

  virtual void removeIndexes() { _core.removeIndexes(); }
  virtual void add(QorInt value);
  virtual void addWithoutSort(QorInt value) { QorIntSetI::add(value); }
  virtual void add(const QorIntSetI* other);
  virtual void setIntersection(const QorIntSetI* other);
  virtual bool intersects(const QorIntSetI* other) const;
  virtual QorIntSetI* makeDiff(const QorIntSetI* first, const QorIntSetI* second) const;

  void addWithoutCheck(QorInt value) { _core.addWithoutCheck(value); }
  void updateIndexes() { _core.updateIndexes(); }
  void createHashTable() { _core.createHashTable(); }
  QorIntPositionIndex* getOrMakeHashTable() { return _core.getOrMakeHashTable(); }
  QorIntPositionIndex* getHashTable() const { return _core.index(); }
  void removeFromArray(QorInt value);
  void remove(QorInt value);
  void remove(const QorIntSetI* other);
  void setIntersection(QorInt value);
  bool contains(const QorIntSetI* other) const;
  QorNumSetI* toNumSet() const;
  QorAnySetI* toAnySet() const;

private:
  friend struct QorSetOps;
  QorSetCore<QorInt, QorIntArray, QorIntPositionIndex> _core;
};

class QorNumSetI : public QorNumAbstractSetI {
  QOR_RTTI_DECL(QorNumSetI, QorNumAbstractSetI)
public:
  QorNumSetI(QorEnvI* env, bool indexed = true);
  QorNumSetI(QorEnvI* env, QorNumArray values, bool indexed);
  QorNumSetI(QorEnvI* env, const QorNumSetI* other);

  QorDataCollectionI* copy() const override { return makeClone(getEnv()); }
  QorDataCollectionI* makeClone(QorEnvI* env) const override;
  QorDataCollection::QorDataType getDataType() const override { return QorDataCollection::NumSet; }
  bool isNumSet() const override { return true; }
  void display(std::ostream& out) const override;
  void clearAllCaches() override { removeIndexes(); }
  void empty() override;
  QorInt getSize() const override { return _core.size(); }
  QorDataIterator* iterator(QorGenAlloc* alloc) const override;
  using QorNumCollectionI::getIndex;
  QorInt getIndex(QorInt value) const override { return _core.find(static_cast<QorNum>(value)); }
  QorInt getIndex(QorNum value) const override { return _core.find(value); }
  QorNum getNumValue(QorInt position) const override { return getValue(position); }
  QorObjectBase getMapItem(QorInt position) const override;
  QorInt getMapItemIndex(const QorObjectBase& cell) const override;
  QorNumArray getArray() const override { return _core.array(); }
  bool contains(QorNum value) const override { return getIndex(value) != -1; }
  QorNum getValue(QorInt position) const override;
  QorNum getNext(QorNum value, QorInt offset) const override;
  QorNum getPrevious(QorNum value, QorInt offset) const override;
  QorNum getNextC(QorNum value, QorInt offset) const override;
  QorNum getPreviousC(QorNum value, QorInt offset) const override;
  QorNum getFirst() const override;
  QorNum getLast() const override;

  virtual void removeIndexes() { _core.removeIndexes(); }
  virtual void add(QorNum value);
  virtual void addWithoutSort(QorNum value) { QorNumSetI::add(value); }
  virtual void add(const QorNumSetI* other);
  virtual void setIntersection(const QorNumSetI* other);
  virtual bool contains(const QorNumSetI* other) const;
  virtual bool intersects(const QorNumSetI* other) const;
  virtual QorNumSetI* makeDiff(const QorNumSetI* first, const QorNumSetI* second) const;

  void add(const QorIntSetI* other);
  void addWithoutCheck(QorNum value) { _core.addWithoutCheck(value); }
  void updateIndexes() { _core.updateIndexes(); }
  void createHashTable() { _core.createHashTable(); }
  QorNumPositionIndex* getOrMakeHashTable() { return _core.getOrMakeHashTable(); }
  QorNumPositionIndex* getHashTable() const { return _core.index(); }
  void removeFromArray(QorNum value);
  void remove(QorNum value);
  void remove(const QorNumSetI* other);
  void setIntersection(QorNum value);
  QorIntSetI* toIntSet() const;

private:
  friend struct QorSetOps;
  QorSetCore<QorNum, QorNumArray, QorNumPositionIndex> _core;
};

class QorAnySetI : public QorAnyAbstractSetI {
  QOR_RTTI_DECL(QorAnySetI, QorAnyAbstractSetI)
public:
  QorAnySetI(QorEnvI* env, bool indexed = true);
  QorAnySetI(QorEnvI* env, QorAnyArray values, bool indexed);
  QorAnySetI(QorEnvI* env, const QorAnySetI* other);

  QorDataCollectionI* copy() const override { return makeClone(getEnv()); }
  QorDataCollectionI* makeClone(QorEnvI* env) const override;
  QorDataCollection::QorDataType getDataType() const override {
    return static_cast<QorDataCollection::QorDataType>(_itemKind);
  }
  bool isAnySet() const override { return true; }
  bool isSymbolSet() const override { return _itemKind == QorDataCollection::SymbolSet; }
  void setItemKind(int kind) { _itemKind = kind; }
  int getItemKind() const { return _itemKind; }
  void display(std::ostream& out) const override;
  void clearAllCaches() override { removeIndexes(); }
  void empty() override;
  QorInt getSize() const override { return _core.size(); }
  QorDataIterator* iterator(QorGenAlloc* alloc) const override;
  using QorAnyCollectionI::getIndex;
  QorInt getIndex(QorInt value) const override { return _core.find(reinterpret_cast<QorAny>(value)); }
  QorInt getIndex(QorAny value) const override { return _core.find(value); }
  QorAny getAnyValue(QorInt position) const override { return getValue(position); }
  QorObjectBase getMapItem(QorInt position) const override;
  QorInt getMapItemIndex(const QorObjectBase& cell) const override;
  QorAnyArray getArray() const override { return _core.array(); }
  bool contains(QorAny value) const override { return getIndex(value) != -1; }
  QorAny getValue(QorInt position) const override;
  QorAny getNext(QorAny value, QorInt offset) const override;
  QorAny getPrevious(QorAny value, QorInt offset) const override;
  QorAny getNextC(QorAny value, QorInt offset) const override;
  QorAny getPreviousC(QorAny value, QorInt offset) const override;
  QorAny getFirst() const override;
  QorAny getLast() const override;

  virtual void removeIndexes() { _core.removeIndexes(); }
  virtual void add(QorAny item);
  virtual void add(const QorAnySetI* other);
  virtual void setIntersection(const QorAnySetI* other);
  virtual QorAnySetI* makeDiff(const QorAnySetI* first, const QorAnySetI* second) const;
  virtual void addWithoutSort(QorAny item) { QorAnySetI::add(item); }

  void addWithoutCheck(QorAny item) { _core.addWithoutCheck(item); }
  void updateIndexes() { _core.updateIndexes(); }
  void createHashTable() { _core.createHashTable(); }
  QorAnyPositionIndex* getOrMakeHashTable() { return _core.getOrMakeHashTable(); }
  QorAnyPositionIndex* getHashTable() const { return _core.index(); }
  void removeFromArray(QorAny item);
  void remove(QorAny item);
  void remove(const QorAnySetI* other);
  void setIntersection(QorAny item);
  bool contains(const QorAnySetI* other) const;
  bool intersects(const QorAnySetI* other) const;
  QorNumSetI* toNumSet() const;
  QorIntSetI* toIntSet() const;

private:
  friend struct QorSetOps;
  int _itemKind = QorDataCollection::AnySet;
  QorSetCore<QorAny, QorAnyArray, QorAnyPositionIndex> _core;
};
