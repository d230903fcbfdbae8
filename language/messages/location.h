// Source spans of the language runtime, pooled per source context.
#pragma once

#include <cstdint>
#include <ostream>
#include <unordered_map>  // kept: some users reach it through this header

#include "modelling/env/destroyable.h"
#include "modelling/env/hash.h"
#include "modelling/env/rtti.h"

class QorKalLocationI : public QorRttiEnvObjectI {
  QOR_RTTI_DECL(QorKalLocationI, QorRttiEnvObjectI)
public:
  static const QorKalLocationI UNKNOWN;

  QorKalLocationI(QorEnvI* env, int firstLine, int firstColumn, int lastLine, int lastColumn,
                  const char* file);
  QorKalLocationI(const QorKalLocationI& other);
  QorKalLocationI& operator=(const QorKalLocationI& other);
  ~QorKalLocationI() override = default;

  void set(int firstLine, int firstColumn, int lastLine, int lastColumn, const char* file);
  bool isUnknown() const;
  std::ostream& printOn(std::ostream& out) const;

  int getFirstLine() const { return _firstLine; }
  int getFirstColumn() const { return _firstColumn; }
  int getLastLine() const { return _lastLine; }
  int getLastColumn() const { return _lastColumn; }
  const char* getFile() const { return _file; }

  // The pooled location of the environment's factory, the file being its context.
  static QorKalLocationI* GetLocation(QorEnvI* env, int firstLine, int firstColumn, int lastLine,
                                      int lastColumn, const char* file);
  // The same span and file, pooled under another context.
  static QorKalLocationI* CopyLocation(const QorKalLocationI& location, const char* context);
  static void PushLocations(QorEnvI* env, const char* context);
  static void PopLocations(QorEnvI* env, const char* context);

private:
  struct UnknownTag {};
  explicit QorKalLocationI(UnknownTag);

  int _firstLine;
  int _firstColumn;
  int _lastLine;
  int _lastColumn;
  const char* _file;
};

std::ostream& operator<<(std::ostream& out, const QorKalLocationI& location);

// Handle of a location; an empty handle raises QorKalImplMissing.
class QorKalLocation {
public:
  static const QorKalLocation UNKNOWN;

  QorKalLocation(const QorKalLocationI* impl = nullptr) : _impl(const_cast<QorKalLocationI*>(impl)) {}
  QorKalLocationI* getImpl() const { return _impl; }
  QorKalLocationI* impl() const;
  bool isUnknown() const { return impl()->isUnknown(); }

private:
  QorKalLocationI* _impl;
};

std::ostream& operator<<(std::ostream& out, const QorKalLocation& location);

// The pool key: the four numbers of a span, without the file.
struct QorKalLocationTuple {
  int32_t firstLine;
  int32_t firstColumn;
  int32_t lastLine;
  int32_t lastColumn;
  bool operator==(const QorKalLocationTuple& o) const {
    return firstLine == o.firstLine && firstColumn == o.firstColumn && lastLine == o.lastLine &&
           lastColumn == o.lastColumn;
  }
};

long QorLocationTupleHashFunction(const QorKalLocationTuple& tuple, long bucketCount);
bool QorLocationTupleCompFunction(const QorKalLocationTuple& a, const QorKalLocationTuple& b);

// One per environment (its property "QorKalLocationFactory").
class QorKalLocationFactory : public QorDestroyableI {
public:
  using LocationTable = QorEnvHashTable<QorKalLocationTuple, QorKalLocationI*>;

  static QorKalLocationFactory* GetInstance(QorEnvI* env);

  explicit QorKalLocationFactory(QorEnvI* env);
  ~QorKalLocationFactory() override;
  QorKalLocationFactory(const QorKalLocationFactory&) = delete;
  QorKalLocationFactory& operator=(const QorKalLocationFactory&) = delete;

  // With remove set, the table leaves the factory and belongs to the caller.
  LocationTable* getLocationTable(const char* context, bool remove);
  QorKalLocationI* getLocation(int firstLine, int firstColumn, int lastLine, int lastColumn,
                               const char* file, const char* context);
  long updateDepth(const char* context, long change);
  void pushLocations(const char* context) { updateDepth(context, 1); }
  void popLocations(const char* context);
  void printSummary(const char* label, const LocationTable& table) const;

  long getContextCount() const { return _tables->getCount(); }

private:
  void destroyTable(LocationTable* table);

  QorStringHashTable<LocationTable*>* _tables;
  QorStringHashTable<long>* _depths;
};
