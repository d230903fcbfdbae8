// Source spans of the language runtime, pooled per source context.
#pragma once

#include <cstdint>
#include <ostream>
#include <unordered_map>

#include "modelling/env/destroyable.h"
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
  struct TupleHash {
    size_t operator()(const QorKalLocationTuple& t) const {
      return static_cast<size_t>(QorLocationTupleHashFunction(t, 1L << 30));
    }
  };
  using LocationTable = std::unordered_map<QorKalLocationTuple, QorKalLocationI*, TupleHash>;

  static QorKalLocationFactory* GetInstance(QorEnvI* env);

  explicit QorKalLocationFactory(QorEnvI* env);
  ~QorKalLocationFactory() override;
  QorKalLocationFactory(const QorKalLocationFactory&) = delete;
  QorKalLocationFactory& operator=(const QorKalLocationFactory&) = delete;

  // Contexts and files are interned texts, so they are keyed by address.
  LocationTable* getLocationTable(const char* context, bool remove);
  QorKalLocationI* getLocation(int firstLine, int firstColumn, int lastLine, int lastColumn,
                               const char* file, const char* context);
  long updateDepth(const char* context, long change);
  void pushLocations(const char* context) { updateDepth(context, 1); }
  void popLocations(const char* context);
  void printSummary(const char* label, const LocationTable& table) const;

  size_t getContextCount() const { return _tables.size(); }

private:
  static void destroyTable(LocationTable* table);

  std::unordered_map<const char*, LocationTable*> _tables;
  std::unordered_map<const char*, long> _depths;
};
