#include "language/messages/location.h"

#include <iostream>

#include "language/messages/exceptions.h"
#include "language/util/scoped_imbue.h"
#include "modelling/env/env.h"

const QorKalLocationI QorKalLocationI::UNKNOWN{QorKalLocationI::UnknownTag{}};
const QorKalLocation QorKalLocation::UNKNOWN{&QorKalLocationI::UNKNOWN};

QorKalLocationI::QorKalLocationI(UnknownTag)
    : QorRttiEnvObjectI(nullptr), _firstLine(-1), _firstColumn(-1), _lastLine(-1), _lastColumn(-1),
      _file(nullptr) {}

QorKalLocationI::QorKalLocationI(QorEnvI* env, int firstLine, int firstColumn, int lastLine,
                                 int lastColumn, const char* file)
    : QorRttiEnvObjectI(env), _firstLine(firstLine), _firstColumn(firstColumn), _lastLine(lastLine),
      _lastColumn(lastColumn), _file(file && env ? env->intern(file) : file) {}

QorKalLocationI::QorKalLocationI(const QorKalLocationI& other)
    : QorRttiEnvObjectI(other._env), _firstLine(other._firstLine), _firstColumn(other._firstColumn),
      _lastLine(other._lastLine), _lastColumn(other._lastColumn), _file(other._file) {}

QorKalLocationI& QorKalLocationI::operator=(const QorKalLocationI& other) {
  if (this != &other) {
    _env = other._env;
    _firstLine = other._firstLine;
    _firstColumn = other._firstColumn;
    _lastLine = other._lastLine;
    _lastColumn = other._lastColumn;
    _file = other._file;
  }
  return *this;
}

void QorKalLocationI::set(int firstLine, int firstColumn, int lastLine, int lastColumn,
                          const char* file) {
  _firstLine = firstLine;
  _firstColumn = firstColumn;
  _lastLine = lastLine;
  _lastColumn = lastColumn;
  _file = file && _env ? _env->intern(file) : file;
}

bool QorKalLocationI::isUnknown() const {
  if (this == &UNKNOWN) return true;
  return _firstLine == -1 && _firstColumn == -1 && _lastLine == -1 && _lastColumn == -1 &&
         _file == nullptr;
}

std::ostream& QorKalLocationI::printOn(std::ostream& out) const {
  if (_firstLine == -1 && _firstColumn == -1 && !_file) {
    out << "UNKNOWN";
    return out;
  }
  QorKalScopedImbue imbue(out, "C");
  auto clamp = [](int v) { return v < 0 ? 0 : v; };
  out << clamp(_firstLine) << ':' << clamp(_firstColumn);
  if (_firstLine == _lastLine) {
    if (_firstColumn != _lastColumn) out << '-' << clamp(_lastColumn);
  } else {
    out << '-' << clamp(_lastLine) << ':' << clamp(_lastColumn);
  }
  if (_file) out << ' ' << _file;
  return out;
}

std::ostream& operator<<(std::ostream& out, const QorKalLocationI& location) {
  return location.printOn(out);
}

QorKalLocationI* QorKalLocationI::GetLocation(QorEnvI* env, int firstLine, int firstColumn,
                                              int lastLine, int lastColumn, const char* file) {
  const char* symbol = file ? env->intern(file) : nullptr;
  return QorKalLocationFactory::GetInstance(env)->getLocation(firstLine, firstColumn, lastLine,
                                                              lastColumn, symbol, symbol);
}

QorKalLocationI* QorKalLocationI::CopyLocation(const QorKalLocationI& location, const char* context) {
  QorEnvI* env = location.getEnv();
  if (!env) return const_cast<QorKalLocationI*>(&location);  // the unknown location is never pooled
  const char* symbol = context ? env->intern(context) : nullptr;
  return QorKalLocationFactory::GetInstance(env)->getLocation(
      location._firstLine, location._firstColumn, location._lastLine, location._lastColumn,
      location._file, symbol);
}

void QorKalLocationI::PushLocations(QorEnvI* env, const char* context) {
  if (!context || !env || env->isEnding()) return;
  QorKalLocationFactory::GetInstance(env)->pushLocations(env->intern(context));
}

void QorKalLocationI::PopLocations(QorEnvI* env, const char* context) {
  if (!context || !env || env->isEnding()) return;
  QorKalLocationFactory::GetInstance(env)->popLocations(env->intern(context));
}

QorKalLocationI* QorKalLocation::impl() const {
  if (!_impl) throw QorKalImplMissing("qorkalerrorhandler", 41);
  return _impl;
}

std::ostream& operator<<(std::ostream& out, const QorKalLocation& location) {
  return location.impl()->printOn(out);
}

long QorLocationTupleHashFunction(const QorKalLocationTuple& t, long bucketCount) {
  uint32_t h = (static_cast<uint32_t>(t.lastColumn) << 22) + (static_cast<uint32_t>(t.lastLine) << 16) +
               (static_cast<uint32_t>(t.firstColumn) << 10) + static_cast<uint32_t>(t.lastLine);
  long signExtended = static_cast<int32_t>(h);
  return signExtended & (bucketCount - 1);
}

bool QorLocationTupleCompFunction(const QorKalLocationTuple& a, const QorKalLocationTuple& b) {
  return a == b;
}

namespace {
const char* const factoryProperty = "QorKalLocationFactory";
}

QorKalLocationFactory* QorKalLocationFactory::GetInstance(QorEnvI* env) {
  if (env->hasProperty(factoryProperty))
    return static_cast<QorKalLocationFactory*>(env->getAnyProperty(factoryProperty));
  QorKalLocationFactory* factory = new (env) QorKalLocationFactory(env);
  env->setAnyProperty(factoryProperty, factory);
  return factory;
}

namespace {

long tupleHash(QorKalLocationTuple t, long bucketCount) { return QorLocationTupleHashFunction(t, bucketCount); }
long tupleComp(QorKalLocationTuple a, QorKalLocationTuple b) { return a == b; }

}  // namespace

QorKalLocationFactory::QorKalLocationFactory(QorEnvI* env)
    : QorDestroyableI(env), _tables(nullptr), _depths(nullptr) {
  QorGenAlloc* alloc = env->getGeneralAllocator();
  _tables = new (alloc) QorStringHashTable<LocationTable*>(alloc, 31);
  _depths = new (alloc) QorStringHashTable<long>(alloc, 31);
}

QorKalLocationFactory::~QorKalLocationFactory() {
  // While the environment ends, the pooled locations and their tables go
  // with its memory; otherwise they are given back one by one.
  if (!_env->isEnding()) {
    for (QorStringHashTable<LocationTable*>::Iterator it(*_tables); it.ok(); ++it) destroyTable(it.getValue());
    if (_env->hasProperty(factoryProperty) && _env->getAnyProperty(factoryProperty) == this)
      _env->removeProperty(factoryProperty);
  }
  delete _tables;
  delete _depths;
}

void QorKalLocationFactory::destroyTable(LocationTable* table) {
  for (LocationTable::Iterator it(*table); it.ok(); ++it) delete it.getValue();
  delete table;
}

QorKalLocationFactory::LocationTable* QorKalLocationFactory::getLocationTable(const char* context,
                                                                              bool remove) {
  const char* key = context ? context : "";
  LocationTable* table = nullptr;
  if (_tables->find(key, table) == 0) {
    if (remove && _tables->remove(key) != 0) throw QorKalAssertFailed("qorkalerrorhandler", __LINE__);
    return table;
  }
  if (remove) return nullptr;
  QorGenAlloc* alloc = _env->getGeneralAllocator();
  table = new (alloc) LocationTable(alloc, 4048, &tupleHash, &tupleComp);
  _tables->addWithoutCheck(key, table);
  return table;
}

QorKalLocationI* QorKalLocationFactory::getLocation(int firstLine, int firstColumn, int lastLine,
                                                    int lastColumn, const char* file,
                                                    const char* context) {
  LocationTable* table = getLocationTable(context ? context : file, false);
  QorKalLocationTuple key{firstLine, firstColumn, lastLine, lastColumn};
  QorKalLocationI* location = nullptr;
  if (table->find(key, location) == 0) return location;
  location = new (_env) QorKalLocationI(_env, firstLine, firstColumn, lastLine, lastColumn, file);
  table->addWithoutCheck(key, location);
  return location;
}

long QorKalLocationFactory::updateDepth(const char* context, long change) {
  const char* key = context ? context : "";
  if (auto* entry = _depths->lookup(key)) {
    long depth = entry->value + change;
    if (depth != 0) {
      entry->value = depth;
      return depth;
    }
    if (_depths->remove(key) != 0) throw QorKalAssertFailed("qorkalerrorhandler", __LINE__);
    return 0;
  }
  if (change <= 0) return 0;
  _depths->addWithoutCheck(key, change);
  return change;
}

void QorKalLocationFactory::popLocations(const char* context) {
  if (updateDepth(context, -1) < 1) {
    LocationTable* table = getLocationTable(context, true);
    if (table) destroyTable(table);
  }
}

void QorKalLocationFactory::printSummary(const char* label, const LocationTable& table) const {
  long total = 0;
  for (QorStringHashTable<LocationTable*>::Iterator it(*_tables); it.ok(); ++it) total += it.getValue()->getCount();
  std::cout << "QorKalLocationFactory " << std::endl;
  std::cout << "  holds " << total << " locations for " << _tables->getCount() << " sources" << std::endl;
  std::cout << "  " << table.getCount() << "(mod=" << table.getBucketCount() << ") for source "
            << (label ? label : "") << std::endl;
}
