// Tuple objects: a reference to one row of a tuple collection, and the tuple
// buffer, which carries its own values until it is committed.
#pragma once

#include <iosfwd>

#include "language/tuples/tupleset.h"

class QorIntSetI;
class QorNumSetI;
class QorAnySetI;

class QorTupleI : public QorRttiEnvObjectI {
  QOR_RTTI_DECL(QorTupleI, QorRttiEnvObjectI)
 public:
  // Registers with the collection when there is one.
  QorTupleI(QorEnvI* env, QorTupleCollectionI* collection, long index);
  // Registers nothing.
  QorTupleI(QorEnvI* env, QorTupleCollectionI* collection, long index, long);
  ~QorTupleI() override;
  QorRttiEnvObjectI* makeKalClone(QorEnvI* env) const override { return makeClone(env); }

  QorTupleCollectionI* getCollection() const { return _collection; }
  long getIndex() const { return _index; }
  void setIndex(long index);
  void setCollection(QorTupleCollectionI* collection, long reregister);
  virtual bool isEnvAllocated() const { return true; }
  virtual bool isTupleBuffer() const { return false; }
  virtual void clear() {}
  const QorTupleSchemaI* getSchema() const { return _collection->getSchema(); }
  long getColumnIndex(const char* name) const;
  long getColumnIndex(const QorSymbolI* name) const;

  virtual long getIntValue(long c) const;
  virtual double getNumValue(long c) const;
  virtual void* getAnyValue(long c) const;
  virtual QorSymbolI* getSymbolValue(long c) const;
  virtual const char* getStringValue(long c) const;
  virtual void* getCollectionValue(long c) const;
  virtual QorTupleI* makeTupleValue(long c) const;
  long getIntValue(const char* name) const { return getIntValue(getColumnIndex(name)); }
  double getNumValue(const char* name) const { return getNumValue(getColumnIndex(name)); }
  QorSymbolI* getSymbolValue(const char* name) const { return getSymbolValue(getColumnIndex(name)); }
  const char* getStringValue(const char* name) const { return getStringValue(getColumnIndex(name)); }
  QorTupleI* makeTupleValue(const char* name) const;
  // By path of column indexes (outermost first): the cell at that position.
  virtual QorTupleCell getCell(const QorIntArray& path) const;

  virtual QorTupleCellArrayI* makeTupleCells() const;
  QorTupleBufferI* makeTupleBuffer() const;
  virtual QorTupleI* makeClone(QorEnvI* env) const;
  virtual void display(std::ostream& os) const;
  bool equal(const QorTupleI* other) const;

 protected:
  [[noreturn]] void refuseColumn(const char* text) const;
  QorDataCollectionI* readColumn(long c) const;
  QorTupleCollectionI* _collection;
  long _index;
};

class QorTuple {
 public:
  QorTuple(QorTupleI* impl = nullptr) : _impl(impl) {}
  QorTupleI* getImpl() const { return _impl; }
  long getIndex() const;
  void setIndex(long i) const;
  QorTupleCollection getCollection() const;
  QorEnvI* getEnv() const;
  QorTupleBuffer makeTupleBuffer() const;
  void display(std::ostream& os) const;
  // Schema-typed readers ("Column is not int" and the like).
  long getIntValue(long c) const;
  double getNumValue(long c) const;
  QorSymbolI* getSymbolValue(long c) const;
  const char* getStringValue(long c) const;
  QorTuple makeTupleValue(long c) const;
  QorIntCollectionI* getIntCollectionValue(long c) const;
  QorNumCollectionI* getNumCollectionValue(long c) const;
  QorAnyCollectionI* getAnyCollectionValue(long c) const;
  QorIntSetI* getIntSetValue(long c) const;
  QorNumSetI* getNumSetValue(long c) const;
  // The set is marked as a set of symbols.
  QorAnySetI* getSymbolSetValue(long c) const;
  long getIntValue(const char* name) const;
  double getNumValue(const char* name) const;
  QorSymbolI* getSymbolValue(const char* name) const;
  const char* getStringValue(const char* name) const;
  long getIntValue(const QorIntArray& path) const;
  double getNumValue(const QorIntArray& path) const;
  void end();

 protected:
  QorTupleI* checkValue() const;
  int typeOf(long c) const;
  QorTupleI* _impl;
};

std::ostream& operator<<(std::ostream& os, const QorTuple& t);

class QorTupleBufferI : public QorTupleI {
  QOR_RTTI_DECL(QorTupleBufferI, QorTupleI)
 public:
  QorTupleBufferI(QorEnvI* env, QorTupleCollectionI* collection, long index);
  QorTupleBufferI(QorEnvI* env, QorTupleCollectionI* collection, QorTupleCellArray cells);
  ~QorTupleBufferI() override;

  bool isTupleBuffer() const override { return true; }
  void clear() override;
  long getIntValue(long c) const override;
  double getNumValue(long c) const override;
  void* getAnyValue(long c) const override;
  QorSymbolI* getSymbolValue(long c) const override;
  const char* getStringValue(long c) const override;
  void* getCollectionValue(long c) const override;
  QorTupleI* makeTupleValue(long c) const override;
  QorTupleCell getCell(const QorIntArray& path) const override;
  QorTupleCellArrayI* makeTupleCells() const override;
  QorTupleI* makeClone(QorEnvI* env) const override;
  void display(std::ostream& os) const override;

  void setIntValue(long c, long v) { _local->addOnce(c, v); }
  void setNumValue(long c, double v) { _local->addOnce(c, v); }
  void setAnyValue(long c, void* v) { _local->addOnce(c, v); }
  void setSymbolValue(long c, QorSymbolI* s) { _local->addOnce(c, static_cast<void*>(s)); }
  void setIntValue(const QorIntArray& path, long v) { _local->addOnce(path, 0, v); }
  void setNumValue(const QorIntArray& path, double v) { _local->addOnce(path, 0, v); }
  void setAnyValue(const QorIntArray& path, void* v) { _local->addOnce(path, 0, v); }
  void setIntValue(const char* name, long v) { setIntValue(columnOf(name), v); }
  void setNumValue(const char* name, double v) { setNumValue(columnOf(name), v); }
  void setSymbolValue(const char* name, QorSymbolI* s) { setSymbolValue(columnOf(name), s); }
  void setTupleValue(long c, const QorTupleI* t) { _local->import(c, t); }

  QorTuplePathBufferI* getLocalBuffer() const { return _local; }
  long commit();
  void import(const QorTupleI* tuple);
  void add(const QorTupleBufferI* other) { _local->import(other->_local, -1); }

 private:
  long columnOf(const char* name) const;
  const QorTuplePath* pathAt(long c) const;
  QorTuplePathBufferI* _local;
};

class QorTupleBuffer : public QorTuple {
 public:
  QorTupleBuffer(QorTupleBufferI* impl = nullptr) : QorTuple(impl) {}
  QorTupleBufferI* getImpl() const { return static_cast<QorTupleBufferI*>(_impl); }
  QorTuplePathBufferI* getLocalBuffer() const;
  long commit() const;
  void clear() const;
  void setIntValue(long c, long v) const { check()->setIntValue(c, v); }
  void setNumValue(long c, double v) const { check()->setNumValue(c, v); }
  void setSymbolValue(long c, QorSymbolI* s) const { check()->setSymbolValue(c, s); }
  void setIntValue(const char* name, long v) const { check()->setIntValue(name, v); }
  void setNumValue(const char* name, double v) const { check()->setNumValue(name, v); }
  void setSymbolValue(const char* name, QorSymbolI* s) const { check()->setSymbolValue(name, s); }

 private:
  QorTupleBufferI* check() const;
};

long QorTupleHashCodeFunction(QorTuple t);
bool QorTupleCompFunction(QorTuple a, QorTuple b);
