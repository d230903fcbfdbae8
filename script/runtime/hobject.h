// Objects, property maps, ordered tables, variable sets, value arrays and
// property iterators.
#pragma once

#include "script/runtime/hvalue.h"

class QijHSymbol;

// Sorted table of (key, counted datum) pairs; one design, two key types.
template <class K>
class QijOTable {
 public:
  struct Pair {
    K key;
    QijHData* value;
  };
  QijOTable(QijVirtualMachine* vm, int capacity, double growth);
  ~QijOTable();
  QijOTable(const QijOTable&) = delete;
  QijOTable& operator=(const QijOTable&) = delete;

  int getPropertyIndex(K key) const;
  int getPropertyIndexCreate(K key);
  int removeProperty(K key);
  void map(QijMapFn fn);
  void copyFrom(const QijOTable& other);
  void debugCheckConsistency() const;
  void clear();

  int getCount() const { return _count; }
  int getCapacity() const { return _capacity; }
  double getGrowth() const { return _growth; }
  K getKey(int i) const { return _entries[i].key; }
  QijHData* getValue(int i) const { return _entries[i].value; }
  void setValue(int i, QijHData* v);
  Pair* getEntries() const { return _entries; }

 private:
  int search(K key, int& insertAt) const;
  void retainKey(K key);
  void releaseKey(K key);
  QijVirtualMachine* _vm;
  Pair* _entries;
  int _capacity;
  int _count;
  double _growth;
};

typedef QijOTable<QijHSymbol*> QijSymOTable;
typedef QijOTable<unsigned int> QijUIntOTable;

class QijHReference : public QijHValue {
 public:
  explicit QijHReference(QijVirtualMachine* vm) : QijHValue(vm) {}
};

class QijHObject : public QijHReference {
 public:
  explicit QijHObject(QijVirtualMachine* vm) : QijHReference(vm) {}
  const char* getClassName() const override { return "QijHObject"; }
  void getTypeOf(QijHStringPtr& result) override;
  QijStatus toStringDefault(QijHStringPtr& result) override;
};

class QijHSymbolMap : public QijHObject {
 public:
  QijHSymbolMap(QijVirtualMachine* vm, int capacity, double growth);
  explicit QijHSymbolMap(const QijHSymbolMapPtr& other);
  void map(QijMapFn fn) override;
  const char* getClassName() const override { return "QijHSymbolMap"; }
  QijStatus getNamedProperty(const QijHSymbolPtr& name, QijHValuePtr& result) override;
  QijStatus setNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr& value) override;
  QijStatus putNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr& value) override;
  QijStatus deleteNamedProperty(const QijHSymbolPtr& name) override;
  QijStatus getPropIterator(QijHPropIteratorPtr& result) override;
  void debugPrintContents(std::ostream& s) override;

  // Slot of a name (-1 when absent); the variable maps keep slot numbers.
  int getSymbolIndex(const QijHSymbolPtr& name);
  int getSize() const { return _table.getCount(); }
  QijSymOTable& getTable() { return _table; }
  // Fast look-up without status, null when absent.
  QijHValue* lookUp(QijHSymbol* name) const;

 private:
  QijSymOTable _table;
};

class QijHStdObject : public QijHObject {
 public:
  explicit QijHStdObject(QijVirtualMachine* vm);
  ~QijHStdObject() override;
  void map(QijMapFn fn) override;
  const char* getClassName() const override { return "QijHStdObject"; }
  QijStatus getNamedProperty(const QijHSymbolPtr& name, QijHValuePtr& result) override;
  QijStatus setNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr& value) override;
  QijStatus putNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr& value) override;
  QijStatus deleteNamedProperty(const QijHSymbolPtr& name) override;
  QijStatus getPropIterator(QijHPropIteratorPtr& result) override;

  const QijHValuePtr& getPrototype() const { return _prototype; }
  void setPrototype(const QijHValuePtr& p) { _prototype = p; }
  const QijHSymbolMapPtr& getProperties() const { return _properties; }

 protected:
  QijHValuePtr _prototype;
  QijHSymbolMapPtr _properties;
};

class QijHObjectObject : public QijHStdObject {
 public:
  explicit QijHObjectObject(QijVirtualMachine* vm);
  const char* getClassName() const override { return "QijHObjectObject"; }
};

class QijHUserObject : public QijHStdObject {
 public:
  QijHUserObject(QijVirtualMachine* vm, const QijHValuePtr& prototype);
  const char* getClassName() const override { return "QijHUserObject"; }
};

// Plain fixed-size array of values held outside the heap.
class QijValueArray {
 public:
  explicit QijValueArray(int n);
  explicit QijValueArray(const QijHValuePtr& value);
  ~QijValueArray();
  QijValueArray(const QijValueArray&) = delete;
  QijValueArray& operator=(const QijValueArray&) = delete;
  void map(QijMapFn fn);
  int getCount() const { return _count; }
  QijHValuePtr& operator[](int i) { return _values[i]; }
  const QijHValuePtr& operator[](int i) const { return _values[i]; }

 private:
  QijHValuePtr* _values;
  int _count;
};

class QijHVarSet : public QijHObject {
 public:
  QijHVarSet(QijVirtualMachine* vm, const QijHSymbolMapPtr& varMap, QijHValuePtr* slots,
             int count);
  void map(QijMapFn fn) override;
  const char* getClassName() const override { return "QijHObject"; }
  QijStatus getNamedProperty(const QijHSymbolPtr& name, QijHValuePtr& result) override;
  QijStatus setNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr& value) override;
  QijStatus putNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr& value) override;
  QijStatus deleteNamedProperty(const QijHSymbolPtr& name) override;
  QijStatus getPropIterator(QijHPropIteratorPtr& result) override;

  int getVarIndex(const QijHSymbolPtr& name, int& index);
  QijHSymbolMapPtr getVarMapCopy();
  const QijHSymbolMapPtr& getVarMap() const { return _varMap; }
  QijHValuePtr* getSlots() const { return _slots; }
  int getSlotCount() const { return _slotCount; }

 protected:
  QijHSymbolMapPtr _varMap;
  QijHValuePtr* _slots;
  int _slotCount;
};

class QijHFixedVarSet : public QijHVarSet {
 public:
  QijHFixedVarSet(QijVirtualMachine* vm, const QijHSymbolMapPtr& varMap, QijHValuePtr* slots,
                  int count)
      : QijHVarSet(vm, varMap, slots, count) {}
  const char* getClassName() const override { return "QijHFixedVarSet"; }
};

class QijHExtensibleVarSet : public QijHVarSet {
 public:
  explicit QijHExtensibleVarSet(QijVirtualMachine* vm);
  ~QijHExtensibleVarSet() override;
  const char* getClassName() const override { return "QijHExtensibleVarSet"; }
  void debugPrintContents(std::ostream& s) override;
  void resizeVars(int n);
  void setExtendedVarMap(QijHSymbolMapPtr& map);
  int addVar(const QijHSymbolPtr& name);
};

class QijHThisObject : public QijHObject {
 public:
  QijHThisObject(QijVirtualMachine* vm, const QijHValuePtr& object, const QijHVarSetPtr& vars);
  ~QijHThisObject() override;
  void map(QijMapFn fn) override;
  const char* getClassName() const override { return "QijHThisObject"; }
  QijStatus getNamedProperty(const QijHSymbolPtr& name, QijHValuePtr& result) override;
  QijStatus setNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr& value) override;
  QijStatus putNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr& value) override;
  QijStatus deleteNamedProperty(const QijHSymbolPtr& name) override;
  QijStatus getPropIterator(QijHPropIteratorPtr& result) override;

 private:
  QijHValuePtr _object;
  QijHVarSetPtr _variables;
};

class QijHPropIterator : public QijHData {
 public:
  explicit QijHPropIterator(QijVirtualMachine* vm) : QijHData(vm) {}
  virtual QijStatus getNextProperty(QijHValuePtr& name) = 0;
};

class QijHValueArrayIterator : public QijHPropIterator {
 public:
  // Takes ownership of names.
  QijHValueArrayIterator(QijVirtualMachine* vm, QijValueArray* names);
  ~QijHValueArrayIterator() override;
  void map(QijMapFn fn) override;
  const char* getClassName() const override { return "QijHValueArrayIterator"; }
  QijStatus getNextProperty(QijHValuePtr& name) override;

 private:
  QijValueArray* _names;
  int _position;
};

class QijHComposedIterator : public QijHPropIterator {
 public:
  QijHComposedIterator(QijVirtualMachine* vm, const QijHPropIteratorPtr& first,
                       const QijHPropIteratorPtr& second);
  QijHComposedIterator(QijVirtualMachine* vm, const QijHPropIteratorPtr& first,
                       const QijHPropIteratorPtr& second, const QijHPropIteratorPtr& third);
  void map(QijMapFn fn) override;
  const char* getClassName() const override { return "QijHComposedIterator"; }
  QijStatus getNextProperty(QijHValuePtr& name) override;

 private:
  QijHPropIteratorPtr _parts[3];
  int _current;
};

class QijHUniqueStringIterator : public QijHPropIterator {
 public:
  QijHUniqueStringIterator(QijVirtualMachine* vm, const QijHPropIteratorPtr& source);
  void map(QijMapFn fn) override;
  const char* getClassName() const override { return "QijHUniqueStringIterator"; }
  QijStatus getNextProperty(QijHValuePtr& name) override;

 private:
  QijHPropIteratorPtr _source;
  QijHValuePtr _seen;
};

// Own names first, then the prototype's, each name once.
QijStatus QijComposeOwnAndProto(QijVirtualMachine* vm, const QijHPropIteratorPtr& own,
                                const QijHPropIteratorPtr& proto, QijHPropIteratorPtr& result);
