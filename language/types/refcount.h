// Reference counting of the data objects that several holders share: arrays,
// data collections, tuple schemas. One manager per environment keeps one
// counter per shared object; the object ends when its last holder lets go.
#pragma once

#include <cstdint>
#include <ostream>
#include <span>
#include <unordered_set>

#include "language/arrays/end_collection.h"
#include "modelling/env/hash.h"
#include "modelling/env/rtti.h"

class QorEnvI;
class QorKalObject;
class QorDataCollectionI;
class QorDiscreteDataCollection;
class QorKalRefCounter;
class QorKalRefCountManager;

// The counters an object holds: exactly as many slots as entries.
class QorKalRefCounterArrayI : public QorEnvObjectI {
 public:
  explicit QorKalRefCounterArrayI(QorEnvI* env) : QorEnvObjectI(env), _size(0), _block(nullptr) {}
  ~QorKalRefCounterArrayI() override;
  int64_t getSize() const { return _size; }
  QorKalRefCounter* get(int64_t i) const { return _block[i]; }
  bool contains(const QorKalRefCounter* c) const;
  void removeAt(int64_t i);
  // Grows the block by one slot (copy) and appends c.
  void add(QorKalRefCounter* c);

 private:
  int64_t _size;
  QorKalRefCounter** _block;
};

class QorKalRefCounter : public QorEnvObjectI {
 public:
  QorKalRefCounter(QorEnvI* env, const QorRttiEnvObjectI* object)
      : QorEnvObjectI(env), _object(object), _count(0), _dependencies(nullptr) {}
  ~QorKalRefCounter() override;

  const QorRttiEnvObjectI* getObject() const { return _object; }
  // Holders change the count directly; at 0 or below they call remove(1).
  int64_t getCount() const { return _count; }
  void setCount(int64_t c) { _count = c; }
  int64_t incrementCount() { return ++_count; }
  int64_t decrementCount() { return --_count; }
  QorKalRefCounterArrayI* getDependencies() const { return _dependencies; }

  // Lists other (again if already there) and counts this counter as its holder.
  void addDependency(QorKalRefCounter& other);
  // The same unless other is already listed.
  void addDependencyIfNeeded(QorKalRefCounter& other);
  // Takes the counter away: end 1 ends the object, 0 keeps it; the listed
  // dependencies lose one holder each, last first. Deletes this counter.
  void remove(long end);
  void handleMapAsCollection(QorKalRefCountManager& manager, long end);
  // Deletes the counter of an object whose environment goes away, releasing
  // the listed counters that are not gone too; the object is kept.
  void forget(const std::unordered_set<const QorKalRefCounter*>& gone);

  void printIdOn(std::ostream& os) const;
  void printOn(std::ostream& os) const;

 private:
  const QorRttiEnvObjectI* _object;
  int64_t _count;
  QorKalRefCounterArrayI* _dependencies;
};

// The environment's end-collection hook, answered by the counting.
class QorKalRefCountEndCollectionCallbackI : public QorEndCollectionCallbackI {
  QOR_RTTI_DECL(QorKalRefCountEndCollectionCallbackI, QorEndCollectionCallbackI)
 public:
  QorKalRefCountEndCollectionCallbackI(QorEnvI* env, QorKalRefCountManager* manager)
      : QorEndCollectionCallbackI(env), _manager(manager) {}
  ~QorKalRefCountEndCollectionCallbackI() override;
  void shareCollection(const QorRttiEnvObjectI* object) override;
  void endCollection(const QorRttiEnvObjectI* object) override;
  bool isSharing(const QorRttiEnvObjectI* object) const override;
  bool isSharingSpecial(const QorRttiEnvObjectI* object) const override;
  void addDependency(const QorRttiEnvObjectI* object, const QorRttiEnvObjectI* other) override;
  QorKalRefCountManager* getManager() const { return _manager; }

 private:
  QorKalRefCountManager* _manager;
};

// Walks a counter and, while visit answers true, its dependencies in list order.
class QorKalRefCounterWalker {
 public:
  virtual ~QorKalRefCounterWalker() {}
  virtual bool visit(const QorKalRefCounter* counter) { return counter != nullptr; }
  void process(const QorKalRefCounter* counter);
};

// Temporary, until tuple schemas, tuples, tuple sets, their columns and the
// array-as-collection adapters live in this tree: the few things the counting
// needs of them, installed by the layer that defines them. Unset entries mean
// "no such objects": schema and tuple types then fall back to the run-time type
// names "QorTupleSchemaI" and "QorTupleI".
struct QorKalRefCountTupleHooks {
  static QorTypeInfo TupleSchemaType;
  static QorTypeInfo TupleType;
  static const char* (*SchemaName)(const QorRttiEnvObjectI* schema);
  static long (*ColumnCount)(const QorDataCollectionI* tupleCollection);
  // The implementation of a column (any run-time type; null when empty).
  static const QorRttiEnvObjectI* (*ColumnImpl)(const QorDataCollectionI* tupleCollection, long column);
  // The collection a data or tuple-reference column refers to, or null.
  static const QorRttiEnvObjectI* (*ReferredCollection)(const QorDataCollectionI* column);
  // The array an array-as-collection adapter presents, or null.
  static const QorRttiEnvObjectI* (*AdapterMap)(const QorDataCollectionI* adapter);
};

class QorKalRefCountManager : public QorEnvObjectI {
 public:
  typedef QorAddressHashTable<QorKalRefCounter*> Table;
  typedef std::span<const QorDiscreteDataCollection> Indexes;

  explicit QorKalRefCountManager(QorEnvI* env);
  ~QorKalRefCountManager() override;

  // --- per environment ---
  static QorKalRefCountManager* Init(QorEnvI* env);
  // QorWrongUsage "no refcounter: calling on bad env" when env has none.
  static QorKalRefCountManager* GetInstance(QorEnvI* env);
  // Deletes a manager given as the environment keeps it (the runner's hook).
  static void DeleteInstance(void* manager);

  // --- static operations: nothing for objects that do not count ---
  static bool IsCounting(const QorRttiEnvObjectI& object) { return object.isKalRefCounted(); }
  static bool IsCounting(const QorKalObject& value);
  static QorKalRefCounter* NewObject(const QorRttiEnvObjectI& object);
  static QorKalRefCounter* NewObjectIfNeeded(const QorRttiEnvObjectI& object);
  static QorKalRefCounter* NewObjectIfNeeded(const QorKalObject& value);
  static void IncrementOrNew(const QorRttiEnvObjectI& object);
  static void Increment(const QorRttiEnvObjectI& object);
  static QorKalRefCounter* NewObject(const QorRttiEnvObjectI& object, const QorRttiEnvObjectI& other);
  static QorKalRefCounter* NewObject(const QorRttiEnvObjectI& object, Indexes indexes);
  static QorKalRefCounter* NewObject(const QorRttiEnvObjectI& object, Indexes indexes, const QorRttiEnvObjectI& other);
  static QorKalRefCounter* NewObjectIfNeeded(const QorRttiEnvObjectI& object, const QorRttiEnvObjectI& other);
  static void AddDependency(const QorRttiEnvObjectI& object, const QorRttiEnvObjectI& other);
  static void AddDependencyIfNeeded(const QorRttiEnvObjectI& object, const QorRttiEnvObjectI& other);
  static void AddDependencies(const QorRttiEnvObjectI& object, Indexes indexes);
  static void AddSetReferenceDependencies(const QorRttiEnvObjectI& object);
  static void Decrement(const QorRttiEnvObjectI& object);
  static void DecrementOrEnd(const QorRttiEnvObjectI& object);
  static void DecrementWithoutEnd(const QorRttiEnvObjectI& object);
  static void DecrementWithoutEnd(const QorKalObject& value);

  // --- members ---
  QorKalRefCounter* newObject(const QorRttiEnvObjectI& object);
  QorKalRefCounter* newObjectIfNeeded(const QorRttiEnvObjectI& object);
  void incrementOrNew(const QorRttiEnvObjectI& object);
  void decrementOrEnd(const QorRttiEnvObjectI& object);
  void decrementWithoutEnd(const QorRttiEnvObjectI& object);
  QorKalRefCounter* getCounter(const QorRttiEnvObjectI& object) const { return getCounterOrNull(object); }
  QorKalRefCounter* getCounterOrNull(const QorRttiEnvObjectI& object) const;
  QorKalRefCounter* getCounterOrNullForCollections(const QorRttiEnvObjectI& object) const;
  void removeCounter(QorKalRefCounter* counter);
  void removeEnv(QorEnvI* env);
  void printOn(std::ostream& os) const;
  void printExternalReferences(std::ostream& os) const;

  const Table& getTable() const { return _table; }
  const Table& getSchemaTable() const { return _schemaTable; }
  QorKalRefCountEndCollectionCallbackI* getCallback() const { return _callback; }
  // The environment ended the callback itself (it is one of its service objects).
  void forgetCallback(const QorKalRefCountEndCollectionCallbackI* cb) {
    if (_callback == cb) _callback = nullptr;
  }

  // Whether the object goes to the schema table.
  static bool IsSchema(const QorRttiEnvObjectI& object);

 private:
  Table& tableOf(const QorRttiEnvObjectI& object) { return IsSchema(object) ? _schemaTable : _table; }
  const Table& tableOf(const QorRttiEnvObjectI& object) const { return IsSchema(object) ? _schemaTable : _table; }
  // The counter an operation needs, made when missing.
  QorKalRefCounter* required(const QorRttiEnvObjectI& object) { return newObjectIfNeeded(object); }

  Table _table;
  Table _schemaTable;
  QorKalRefCountEndCollectionCallbackI* _callback;
};
