// Tuple schemas: typed, named columns (some of them keys, some nested
// tuples) and the flattened tables that tuple sets read per row.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <vector>

#include "modelling/collections/collection.h"
#include "modelling/env/arrays.h"
#include "modelling/env/env.h"
#include "modelling/env/env_allocator.h"
#include "modelling/env/hash.h"
#include "modelling/env/rtti.h"
#include "modelling/env/symbol.h"

class QorTupleCellArrayI;

class QorTupleSchemaI;

// Bounded formatted print; answers the length of the whole formatted text.
int QorSPrintf(char* buffer, size_t size, const char* format, ...);

// Column type codes of schemas (QorDataCollection::QorDataType values).
constexpr int QorColInt = 7;
constexpr int QorColNum = 8;
constexpr int QorColAny = 9;
constexpr int QorColSymbol = 10;
constexpr int QorColTuple = 12;
constexpr int QorColIntCollection = 13;
constexpr int QorColNumCollection = 14;
constexpr int QorColAnyCollection = 15;

// Symbol address to column index.
class QorAny2IndexHashTable : public QorAddressHashTable<long> {
 public:
  QorAny2IndexHashTable(QorGenAlloc* alloc, long n) : QorAddressHashTable<long>(alloc, n) {}
};

class QorColumnDefinitionI : public QorEnvObjectI {
 public:
  QorColumnDefinitionI(QorEnvI* env, QorDataCollection::QorDataType type, QorSymbolI* name)
      : QorEnvObjectI(env), _type(type), _name(name) {}
  ~QorColumnDefinitionI() override {}
  virtual bool isTuple() const { return false; }
  virtual void display(std::ostream& os) const;

  QorDataCollection::QorDataType getType() const { return _type; }
  QorSymbolI* getName() const { return _name; }
  const char* getNameText() const { return _name ? _name->getName() : nullptr; }
  long getKeyProperty() const { return _keyProperty; }
  void setKeyProperty(long flag) { _keyProperty = flag ? 1 : 0; }
  QorArrayI* getData() const { return _data; }
  void setData(QorArrayI* data) { _data = data; }
  QorDataCollection::SortSense getSortSense() const { return _sortSense; }
  void setSortSense(QorDataCollection::SortSense s) { _sortSense = s; }

 protected:
  QorDataCollection::QorDataType _type;
  QorSymbolI* _name;
  long _keyProperty = 0;
  QorArrayI* _data = nullptr;  // owned by the schema
  QorDataCollection::SortSense _sortSense = QorDataCollection::Unsorted;
};

// A column holding a nested tuple; shares (never owns) its nested schema.
class QorTupleDefinitionI : public QorColumnDefinitionI {
 public:
  QorTupleDefinitionI(QorEnvI* env, QorSymbolI* name, QorTupleSchemaI* schema);
  ~QorTupleDefinitionI() override;
  bool isTuple() const override { return true; }
  void display(std::ostream& os) const override;
  QorTupleSchemaI* getSchema() const { return _schema; }

 private:
  QorTupleSchemaI* _schema;
};

using QorColumnList = QorEnvVector<QorColumnDefinitionI*>;

class QorTupleSchemaI : public QorRttiEnvObjectI {
  QOR_RTTI_DECL(QorTupleSchemaI, QorRttiEnvObjectI)
 public:
  QorTupleSchemaI(QorEnvI* env, const char* name = nullptr);
  ~QorTupleSchemaI() override;
  bool isKalRefCounted() const override { return true; }
  QorRttiEnvObjectI* makeKalClone(QorEnvI* env) const override;

  // --- columns and names ---
  void setName(const char* name);
  QorSymbolI* getName() const { return _name; }
  const char* getNameText() const { return _name ? _name->getName() : nullptr; }
  QorColumnDefinitionI* addIntColumn(const char* name = nullptr);
  QorColumnDefinitionI* addNumColumn(const char* name = nullptr);
  QorColumnDefinitionI* addAnyColumn(const char* name = nullptr);
  QorColumnDefinitionI* addSymbolColumn(const char* name = nullptr);
  QorColumnDefinitionI* addIntCollectionColumn(const char* name = nullptr);
  QorColumnDefinitionI* addNumCollectionColumn(const char* name = nullptr);
  QorColumnDefinitionI* addAnyCollectionColumn(const char* name = nullptr);
  QorTupleDefinitionI* addTupleColumn(QorTupleSchemaI* schema, const char* name = nullptr);
  void clear() { _columns.clear(); }

  long getSize() const { return static_cast<long>(_columns.size()); }
  QorColumnDefinitionI* getColumn(long i) const { return _columns[static_cast<size_t>(i)]; }
  long getKeyPropertyFlag() const { return _keyPropertyFlag; }
  long hasNestedTuple() const { return _nestedTuple; }

  void setKeyProperty(const char* name);
  void setKeyProperty(QorSymbolI* name);
  void setKeyProperty(long index);
  bool hasKeyProperty(const char* name) const;
  bool hasKeyProperty(QorSymbolI* name) const;
  bool hasKeyProperty(long index) const;

  long getColumnIndex(QorSymbolI* name) const;
  long getColumnIndex(const char* name) const;
  long getTotalColumnIndex(QorSymbolI* name) const;
  long getTotalColumnIndex(const char* name) const;

  QorDataCollection::QorDataType getColumnType(const QorIntArray& path) const;
  bool isAny(long index) const;
  bool isAny(const QorIntArray& path) const;
  QorTupleSchemaI* getTupleColumn(long index) const;
  QorTupleSchemaI* getTupleColumn(const QorIntArray& path) const;
  QorTupleSchemaI* getTupleColumn(long n, const long* path) const;
  QorColumnDefinitionI* getMutableColumn(const QorIntArray& path, long n) const;
  QorColumnDefinitionI* getMutableColumn(const QorIntArray& path) const;
  QorColumnDefinitionI* getMutableColumn(long n, const long* path) const;
  void setData(const QorIntArray& path, QorArrayI* data);
  QorArrayI* getData(const QorIntArray& path) const;
  bool isNamed() const;
  void display(std::ostream& os) const;
  QorAny2IndexHashTable* getOrMakeHash() const;
  QorAny2IndexHashTable* getOrMakeTotalHash() const;

  // --- flattened layout ---
  long getTotalColumnNumber() const;
  void makeTotalColumnDefinitionArray() const;
  const QorColumnList& getTotalColumnDefinitions() const;
  QorIntArray makePathFromAbsolutePosition(long p) const;
  void makeSharedPaths() const;
  bool hasSharedPaths() const { return _hasSharedPaths; }
  QorIntArray getSharedPath(long p) const { return _sharedPaths[static_cast<size_t>(p)]; }
  QorIntArray getTopLevelPositions() const { return _topLevelPositions; }
  long getIndexFromTotalIndex(long p) const { return getSharedPath(p)[0]; }
  long getInternalId(const QorIntArray& path) const;
  QorIntArray getOrMakeKeyIndexes() const;
  QorIntArray getOrMakeTotalKeyIndexes() const;
  long getIndexFromKey(long k) const;
  long getTotalIndexFromKey(long k) const;
  QorTupleSchemaI* getOrMakeSharedKeySchema() const;
  void buildSharedIntColsAbsIdx() const { buildSharedColsAbsIdx(0); }
  void buildSharedNumColsAbsIdx() const { buildSharedColsAbsIdx(1); }
  void buildSharedSymbolColsAbsIdx() const { buildSharedColsAbsIdx(2); }
  // Absent tables answer an empty handle.
  QorIntArray getIntColsAbsIdx() const { return _typePositions[0]; }
  QorIntArray getNumColsAbsIdx() const { return _typePositions[1]; }
  QorIntArray getSymbolColsAbsIdx() const { return _typePositions[2]; }
  QorIntArray getIntKeyRanks() const { return _typeKeyRanks[0]; }
  QorIntArray getNumKeyRanks() const { return _typeKeyRanks[1]; }
  QorIntArray getSymbolKeyRanks() const { return _typeKeyRanks[2]; }
  void makeCollectionColumnIndexes() const;
  QorIntArray getCollectionColumnIndexes() const { return _collectionColumns; }
  // The shared empty select answer; callers neither change nor delete it.
  QorIntArray getEmptyAnswer() const { return _emptyAnswer; }
  // A scratch cell array without cells, emptied again on every call.
  QorTupleCellArrayI* getOrMakeEmptyCells() const;
  // Every table at once, as a new collection or a copy needs them.
  void buildAllTables() const;

  // --- comparison and copies ---
  bool isCompatibleWith(const QorTupleSchemaI* other) const;
  static bool equals(const QorTupleSchemaI* p, const QorTupleSchemaI* q);
  bool isSimpleTypedSchema() const;
  QorTupleSchemaI* copy() const;

 private:
  QorColumnDefinitionI* addColumn(int type, const char* name);
  QorSymbolI* symbolHere(QorSymbolI* s) const;
  long findColumn(const char* name) const;
  long findColumn(QorSymbolI* name) const;
  void discardHashes();
  void buildSharedColsAbsIdx(int which) const;
  QorTupleSchemaI* copyInto(QorEnvI* env, bool clone) const;
  QorIntArray newIntArray() const;

  long _keyPropertyFlag = 0;
  mutable QorTupleSchemaI* _sharedKeySchema = nullptr;
  mutable QorIntArray _totalKeyIndexes;
  mutable QorIntArray _keyIndexes;
  long _nestedTuple = 0;
  QorSymbolI* _name = nullptr;
  // From the environment, like the schema: nothing outlives it when it ends.
  QorColumnList _columns;
  mutable QorColumnList _totalColumns;
  mutable bool _hasTotalColumns = false;
  mutable QorEnvVector<QorIntArray> _sharedPaths;
  mutable bool _hasSharedPaths = false;
  mutable QorIntArray _topLevelPositions;
  mutable QorIntArray _typePositions[3];
  mutable QorIntArray _typeKeyRanks[3];
  mutable QorAny2IndexHashTable* _nameHash = nullptr;
  mutable QorAny2IndexHashTable* _totalNameHash = nullptr;
  QorIntArray _emptyAnswer;
  mutable QorIntArray _collectionColumns;
  mutable QorTupleCellArrayI* _emptyCells = nullptr;
};

class QorTupleSchema {
 public:
  QorTupleSchema(QorTupleSchemaI* impl = nullptr) : _impl(impl) {}
  QorTupleSchemaI* getImpl() const { return _impl; }
  void end();
  QorEnvI* getEnv() const { return check()->getEnv(); }
  const char* getName() const { return check()->getNameText(); }
  void setName(const char* name) const { check()->setName(name); }
  long getSize() const { return check()->getSize(); }
  long getTotalColumnNumber() const { return check()->getTotalColumnNumber(); }
  const char* getColumnName(long i) const { return check()->getColumn(i)->getNameText(); }
  long getColumnIndex(const char* name) const { return check()->getColumnIndex(name); }
  bool isInt(long i) const { return typeAt(i) == QorColInt; }
  bool isNum(long i) const { return typeAt(i) == QorColNum; }
  bool isSymbol(long i) const { return typeAt(i) == QorColSymbol; }
  bool isIntCollection(long i) const { return typeAt(i) == QorColIntCollection; }
  bool isNumCollection(long i) const { return typeAt(i) == QorColNumCollection; }
  bool isAnyCollection(long i) const { return typeAt(i) == QorColAnyCollection; }
  bool isTuple(long i) const { return check()->getColumn(i)->isTuple(); }
  bool isInt(const QorIntArray& p) const { return check()->getColumnType(p) == QorColInt; }
  bool isNum(const QorIntArray& p) const { return check()->getColumnType(p) == QorColNum; }
  bool isSymbol(const QorIntArray& p) const { return check()->getColumnType(p) == QorColSymbol; }
  bool isTuple(const QorIntArray& p) const { return check()->getColumnType(p) == QorColTuple; }
  bool isIntCollection(const QorIntArray& p) const {
    return check()->getColumnType(p) == QorColIntCollection;
  }
  bool isNumCollection(const QorIntArray& p) const {
    return check()->getColumnType(p) == QorColNumCollection;
  }
  QorTupleSchema getTupleColumn(long i) const { return QorTupleSchema(check()->getTupleColumn(i)); }
  QorIntArray getSharedPathFromAbsolutePosition(long p) const { return check()->getSharedPath(p); }
  bool operator==(const QorTupleSchema& o) const { return QorTupleSchemaI::equals(_impl, o._impl); }
  bool operator!=(const QorTupleSchema& o) const { return !(*this == o); }

 private:
  QorTupleSchemaI* check() const;
  int typeAt(long i) const { return check()->getColumn(i)->getType(); }
  QorTupleSchemaI* _impl;
};

std::ostream& operator<<(std::ostream& os, const QorTupleSchema& s);
