// Cells of tuples: one typed value, arrays of them laid out by absolute
// column position, and path buffers that describe a tuple field by field.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "language/arrays/tuple_cells.h"
#include "modelling/collections/handles.h"
#include "modelling/env/arrays.h"
#include "modelling/env/env.h"
#include "modelling/env/memory.h"
#include "modelling/env/rtti.h"

class QorTupleCollectionI;
class QorTupleSchemaI;
class QorTupleI;
class QorSymbolI;

// Texts of the position tests of cell arrays, path lists and fixed arrays.
extern const char* const QorTupleNegativeIndexText;
extern const char* const QorTupleIndexTooBigText;
extern const char* const QorTupleAnyIndexTooBigText;
// Raises QorWrongUsage unless 0 <= i < n.
void QorTupleCheckPosition(long i, long n);
void QorTupleCheckAnyPosition(long i, long n);

// One value of a tuple addressed by a column path (outermost column first).
class QorTuplePath : public QorEnvObjectI {
 public:
  typedef QorTupleCellArrayI::Cell QorTupleCell;
  enum QorTupleRequestType { Equal = 0, GreaterOrEqual = 32, LessOrEqual = 64 };

  // Cell readers with the system's texts (the cell type lives elsewhere).
  static long GetIntValue(const QorTupleCell& c);
  static double GetNumValue(const QorTupleCell& c);
  static QorTupleCell MakeIntCell(long v);
  static QorTupleCell MakeNumCell(double v);
  static QorTupleCell MakeAnyCell(const void* v);
  static double NumOf(const QorTupleCell& c);  // the bits of a float cell
  static void* AnyOf(const QorTupleCell& c) { return reinterpret_cast<void*>(c.value); }

  // Takes the index array (owned from now on); a null one raises
  // QorEmptyHandleException "QorTuplePath: path is empty".
  QorTuplePath(QorEnvI* env, QorArrayI* path, QorTupleCell cell, QorTupleRequestType type = Equal);
  ~QorTuplePath() override;

  QorIntArray getPath() const { return QorIntArray(_path); }
  long getLength() const { return _path->getSize(); }
  long getIndex(long i) const { return _path->at<long>(i); }
  const QorTupleCell& getCell() const { return _cell; }
  void setCell(QorTupleCell c) { _cell = c; }
  QorTupleRequestType getRequestType() const { return _requestType; }
  void setRequestType(QorTupleRequestType t) { _requestType = t; }
  bool isPath(const QorArrayI* other) const;
  bool isPath(long n, const long* idx) const;
  void display(std::ostream& os) const;

 private:
  QorTupleCell _cell;
  QorArrayI* _path;
  QorTupleRequestType _requestType;
};

typedef QorTuplePath::QorTupleCell QorTupleCell;

// Equality of two cells (integers and floats across kinds, symbols by
// identity, sets by contents).
bool compareCells(QorTupleCell a, QorTupleCell b);

// Handle of a cell array; copied freely, never checked for emptiness.
class QorTupleCellArray {
 public:
  QorTupleCellArray(QorTupleCellArrayI* impl = nullptr) : _impl(impl) {}
  QorTupleCellArray(const QorMemoryManager& mm, long n);
  QorTupleCellArrayI* getImpl() const { return _impl; }
  long getSize() const { return _impl->getSize(); }
  QorTupleCell& operator[](long i) const;

  long getIntValue(long i) const { return QorTuplePath::GetIntValue((*this)[i]); }
  double getNumValue(long i) const { return QorTuplePath::GetNumValue((*this)[i]); }
  QorSymbolI* getSymbolValue(long i) const { return static_cast<QorSymbolI*>(QorTuplePath::AnyOf((*this)[i])); }
  void* getAnyValue(long i) const { return QorTuplePath::AnyOf((*this)[i]); }
  bool isIntValue(long i) const { return (*this)[i].type == 7; }
  bool isNumValue(long i) const { return (*this)[i].type == 8; }
  bool isSymbolValue(long i) const;
  void setIntValue(long i, long v) const { (*this)[i] = QorTuplePath::MakeIntCell(v); }
  void setNumValue(long i, double v) const { (*this)[i] = QorTuplePath::MakeNumCell(v); }
  void setSymbolValue(long i, QorSymbolI* s) const { (*this)[i] = QorTuplePath::MakeAnyCell(s); }
  void setAnyValue(long i, void* p) const { (*this)[i] = QorTuplePath::MakeAnyCell(p); }

  // Appends with a reallocation at exactly the new size.
  void add(QorTupleCell c) const;
  void add(const QorTupleCellArrayI* other) const;
  // Exactly n cells, the leading ones kept.
  void resize(long n) const;
  void endAll() const;
  QorTupleCellArray makeSlice(long index, long count) const;
  void fillSlice(QorTupleCellArray dst, long a, long count) const;
  void display(std::ostream& os) const;
  // Symbols of the array made in env.
  void convertTo(const QorTupleCollectionI* collection, QorEnvI* env) const;
  // Cells brought to the collection's column types and environment; nothing
  // when schema is the collection's own.
  void convertTo(const QorTupleCollectionI* collection, const QorTupleSchemaI* schema) const;
  void end();

 private:
  QorTupleCellArrayI* _impl;
};

// Cell by cell over the first array: numbers by value, symbols by identity
// (or text across environments), sets by contents.
bool operator==(QorTupleCellArray a, QorTupleCellArray b);
// The same items in the same order (tuple sets row by row); the sort sense
// plays no part.
bool operator==(QorAnyCollection a, QorAnyCollection b);
bool operator==(QorDiscreteDataCollection a, QorDiscreteDataCollection b);
inline bool operator!=(QorTupleCellArray a, QorTupleCellArray b) { return !(a == b); }
std::ostream& operator<<(std::ostream& os, const QorTupleCellArray& cells);

class QorTuplePathListI : public QorEnvObjectI {
 public:
  explicit QorTuplePathListI(QorEnvI* env) : QorEnvObjectI(env) {}
  ~QorTuplePathListI() override;
  long getSize() const { return _count; }
  void add(QorTuplePath* p);
  // n slots of undefined contents; the old paths are not deleted.
  void setSize(long n);
  QorTuplePath*& operator[](long i);
  QorTuplePath* get(long i) const { return _paths[i]; }

 private:
  long _count = 0;
  QorTuplePath** _paths = nullptr;
};

class QorTuplePathBufferI : public QorEnvObjectI {
 public:
  explicit QorTuplePathBufferI(QorEnvI* env);
  ~QorTuplePathBufferI() override;
  virtual void display(std::ostream& os) const;

  void clear();
  long getSize() const { return _paths->getSize(); }
  QorTuplePath* getPath(long i) const { return (*_paths)[i]; }
  QorTuplePathListI* getPaths() const { return _paths; }
  long isSorted() const { return _sorted; }
  void setSorted(long f) { _sorted = f; }

  QorTuplePath* contains(const QorIntArray& path) const;
  QorTuplePath* contains(long c) const;
  QorTuplePath* contains(long n, const long* idx) const;
  void sort(const QorTupleCollectionI* collection);

  // The buffer takes path itself.
  QorTuplePath* add(const QorIntArray& path, long v);
  QorTuplePath* add(const QorIntArray& path, double v);
  QorTuplePath* add(const QorIntArray& path, void* v);
  QorTuplePath* addCell(const QorIntArray& path, QorTupleCell cell);
  void modify(QorTuplePath* p, long v) { p->setCell(QorTuplePath::MakeIntCell(v)); }
  void modify(QorTuplePath* p, double v) { p->setCell(QorTuplePath::MakeNumCell(v)); }
  void modify(QorTuplePath* p, void* v) { p->setCell(QorTuplePath::MakeAnyCell(v)); }

  QorTuplePath* addOnce(long c, long v) { return addOnceCell(c, QorTuplePath::MakeIntCell(v)); }
  QorTuplePath* addOnce(long c, double v) { return addOnceCell(c, QorTuplePath::MakeNumCell(v)); }
  QorTuplePath* addOnce(long c, void* v) { return addOnceCell(c, QorTuplePath::MakeAnyCell(v)); }
  QorTuplePath* addOnce(const QorIntArray& path, long own, long v) {
    return addOnceCell(path, own, QorTuplePath::MakeIntCell(v));
  }
  QorTuplePath* addOnce(const QorIntArray& path, long own, double v) {
    return addOnceCell(path, own, QorTuplePath::MakeNumCell(v));
  }
  QorTuplePath* addOnce(const QorIntArray& path, long own, void* v) {
    return addOnceCell(path, own, QorTuplePath::MakeAnyCell(v));
  }
  QorTuplePath* addOnce(long n, const long* idx, long v) { return addOnceCell(n, idx, QorTuplePath::MakeIntCell(v)); }
  QorTuplePath* addOnce(long n, const long* idx, double v) {
    return addOnceCell(n, idx, QorTuplePath::MakeNumCell(v));
  }
  QorTuplePath* addOnce(long n, const long* idx, void* v) {
    return addOnceCell(n, idx, QorTuplePath::MakeAnyCell(v));
  }
  QorTuplePath* addOnceCell(long c, QorTupleCell cell);
  QorTuplePath* addOnceCell(const QorIntArray& path, long own, QorTupleCell cell);
  QorTuplePath* addOnceCell(long n, const long* idx, QorTupleCell cell);

  void import(const QorIntArray& prefix, const QorTupleI* t);
  void import(long c, const QorTupleI* t);
  void import(long n, const long* idx, const QorTupleI* t);
  void import(const QorTuplePathBufferI* other, long c);

 private:
  QorArrayI* newPath(long n, const long* idx) const;
  long _sorted = 0;
  QorTuplePathListI* _paths;
};

class QorTuplePathBuffer {
 public:
  QorTuplePathBuffer(QorTuplePathBufferI* impl = nullptr) : _impl(impl) {}
  explicit QorTuplePathBuffer(const QorEnv& env);
  QorTuplePathBufferI* getImpl() const { return _impl; }
  // An empty handle raises "ASSERT FAILED: QorTuplePathBuffer: Using empty handle".
  long getSize() const { return check()->getSize(); }
  QorTuplePathBufferI* check() const;
  void end();

 private:
  QorTuplePathBufferI* _impl;
};

std::ostream& operator<<(std::ostream& os, const QorTuplePathBuffer& b);
