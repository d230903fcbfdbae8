// Shared pieces of the parameter tests: a counting allocator, one catalog for
// the read-only cases, and concrete sets that record their hooks.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/core/base/exception.h"
#include "engine/core/memory/allocators.h"
#include "engine/core/params/catalog.h"
#include "engine/core/params/engine_parameter_set.h"
#include "engine/core/params/instance_parameter_access.h"
#include "engine/core/params/interpreted_parameter_set.h"
#include "engine/model/errors/reporter.h"

// Checks every free against its allocation; can be told to fail the n-th
// allocation from now.
class CountingAllocator : public QacAllocator {
 public:
  ~CountingAllocator() override {
    for (auto& b : _live) std::free(b.first);
  }
  void* allocBlock(unsigned long size) override {
    if (_failIn >= 0 && _failIn-- == 0) QacThrowExceptionNoMoreMemory();
    void* p = std::malloc(size ? size : 1);
    _live[p] = size;
    ++_allocations;
    return p;
  }
  void freeBlock(void* block, unsigned long size) override {
    auto it = _live.find(block);
    ASSERT_NE(it, _live.end()) << "block not from this allocator";
    EXPECT_EQ(it->second, size) << "freed with another size";
    _live.erase(it);
    std::free(block);
  }
  const char* getAllocatorName() const override { return "CountingAllocator"; }
  long getRttiTypeSize() const override { return sizeof(*this); }
  size_t liveBlocks() const { return _live.size(); }
  long allocations() const { return _allocations; }
  void failAfter(long n) { _failIn = n; }

 private:
  std::map<void*, unsigned long> _live;
  long _allocations = 0;
  long _failIn = -1;
};

// One catalog for every test that only reads it.
inline const QacCatalog& SharedCatalog() {
  static CountingAllocator allocator;
  static QacCatalog catalog(&allocator);
  return catalog;
}
inline const QacParameterCatalog* Catalog() { return SharedCatalog().getParameterCatalog(); }
inline const QacParameterCatalog::Descriptor* Descriptor(const char* name) {
  return Catalog()->getDescriptorByName(name);
}
inline long IdOf(const char* name) { return long(Descriptor(name)->id); }

// Runs f and answers the code and text of the engine exception it raised.
template <class F>
std::string RaisedText(F&& f) {
  try {
    f();
  } catch (const QacException& e) {
    return std::to_string(e.getCode()) + " " + e.getMessage();
  }
  return "nothing raised";
}

// The hooks of an interpreting set, in call order.
struct HookLog {
  std::vector<std::string> calls;
  void add(const char* kind, long id) { calls.push_back(std::string(kind) + " " + std::to_string(id)); }
};

class TestEngineSet : public QacInterpretedParameterSet<QacEngineParameterSet> {
 public:
  explicit TestEngineSet(const QacParameterCatalog* catalog = Catalog())
      : QacInterpretedParameterSet<QacEngineParameterSet>(catalog), _catalog(catalog) {}
  const QacParameterCatalog* getParameterCatalog() const override { return _catalog; }
  QacLaErrorReporter* getLayerErrorReporter() const override { return reporter; }
  void interpretCallbackMapParameter(long id, const QacEngineCallbackMapI*) override { log.add("engine map", id); }
  void interpretIntParameter(long id, long) override { log.add("engine int", id); }
  void interpretNumParameter(long id, double) override { log.add("engine num", id); }

  HookLog log;
  QacLaErrorReporter* reporter = nullptr;

 private:
  const QacParameterCatalog* _catalog;
};

// The instance side: its own compact set routed together with an engine set.
class TestInstance : public QacInstanceParameterAccess {
 public:
  explicit TestInstance(const QacParameterCatalog* catalog = Catalog())
      : QacInstanceParameterAccess(catalog), engine(catalog), _catalog(catalog) {}
  const QacParameterCatalog* getParameterCatalog() const override { return _catalog; }
  QacParameterSet* getEngineParameterSet() const override { return const_cast<TestEngineSet*>(&engine); }
  QacLaErrorReporter* getLayerErrorReporter() const override { return reporter; }
  void interpretLayerModelParameter(long id, QacLaModel*) override { log.add("instance model", id); }
  void interpretLayerSolutionParameter(long id, const QacLaSolution*) override { log.add("instance solution", id); }
  void interpretIntParameter(long id, long) override { log.add("instance int", id); }
  void interpretNumParameter(long id, double) override { log.add("instance num", id); }

  TestEngineSet engine;
  HookLog log;
  QacLaErrorReporter* reporter = nullptr;

 private:
  const QacParameterCatalog* _catalog;
};

// The compact set alone, without hooks.
class TestCompactSet : public QacCPParameterSet {
 public:
  explicit TestCompactSet(const QacParameterCatalog* catalog = Catalog()) : QacCPParameterSet(catalog) {}
  explicit TestCompactSet(const QacParameterSet& source) : QacCPParameterSet(source) {}
  const QacParameterCatalog* getParameterCatalog() const override { return Catalog(); }
};

// The engine set alone, without hooks.
class TestPlainEngineSet : public QacEngineParameterSet {
 public:
  explicit TestPlainEngineSet(const QacParameterCatalog* catalog = Catalog()) : QacEngineParameterSet(catalog) {}
  explicit TestPlainEngineSet(const QacParameterSet& source) : QacEngineParameterSet(source) {}
  const QacParameterCatalog* getParameterCatalog() const override { return Catalog(); }
};
