// Information sets for tests: every getter answers a value made from the
// info's identifier, so that a query answered by the wrong getter shows.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/base/exception.h"
#include "engine/core/info/info_interfaces.h"
#include "tests/engine/core/bits/bits_test_support.h"

// A catalog of every info, shared by the tests.
const QacInfoCatalog* TestInfoCatalog();

inline long TestIntValue(long id) { return id * 10 + 1; }
inline double TestNumValue(long id) { return double(id) + 0.25; }

// The fields a test sets; every other getter answers from the identifier.
struct TestInfoValues {
  const char* decisionDescription = "x1 = 3";
  const QacLaObjectiveValue* lowerBound = nullptr;
  const QacLaObjectiveValue* upperBound = nullptr;
  const QacLaSolution* solution = nullptr;
  long failDepthSum = TestIntValue(2010);
  long failDepthCount = TestIntValue(2009);
  long idleTimeSum = TestIntValue(2022);
  long idleTimeCount = TestIntValue(2023);
  double gap = TestNumValue(2000);
  long searchInfoType = TestIntValue(2007);
  long engineSearchType = TestIntValue(2001);
  long workerId = TestIntValue(26);
};

#define TEST_INFO_GETTER_(n, i, type) \
  QAC_INFO_CTYPE_##type get##n() const override { return value(QacCommon::InfoType::type, i, static_cast<QAC_INFO_CTYPE_##type>(0)); }
#define TEST_INFO_CP_(n, i, type, sym, master, engine, eng, srch, stat, mast, extr, idle, derived) \
  QAC_INFO_UNLESS_##derived(TEST_INFO_GETTER_(n, i, type))
#define TEST_INFO_ENGINE_(n, i, type, sym, master, engine, eng, srch, stat, mast, extr, idle, derived) \
  QAC_INFO_IF_##eng(QAC_INFO_UNLESS_##derived(TEST_INFO_GETTER_(n, i, type)))
#define TEST_INFO_SEARCH_(n, i, type, sym, master, engine, eng, srch, stat, mast, extr, idle, derived) \
  QAC_INFO_IF_##srch(QAC_INFO_UNLESS_##derived(TEST_INFO_GETTER_(n, i, type)))

class TestInfoValueSource {
 public:
  TestInfoValues values;
  mutable int getterCalls = 0;

 protected:
  long value(QacCommon::InfoType, long id, long) const {
    ++getterCalls;
    switch (id) {
      case 2010: return values.failDepthSum;
      case 2009: return values.failDepthCount;
      case 2022: return values.idleTimeSum;
      case 2023: return values.idleTimeCount;
      case 2007: return values.searchInfoType;
      case 2001: return values.engineSearchType;
      case 26: return values.workerId;
      default: return TestIntValue(id);
    }
  }
  double value(QacCommon::InfoType, long id, double) const {
    ++getterCalls;
    return id == 2000 ? values.gap : TestNumValue(id);
  }
  const char* value(QacCommon::InfoType, long, const char*) const {
    ++getterCalls;
    return values.decisionDescription;
  }
  const QacLaObjectiveValue* value(QacCommon::InfoType, long id, const QacLaObjectiveValue*) const {
    ++getterCalls;
    return id == 2006 ? values.lowerBound : values.upperBound;
  }
  const QacLaSolution* value(QacCommon::InfoType, long, const QacLaSolution*) const {
    ++getterCalls;
    return values.solution;
  }
};

class TestCPInfoSet : public QacCPInfoSetInterface, public TestInfoValueSource {
 public:
  const QacInfoCatalog* getInfoCatalog() const override { return TestInfoCatalog(); }
  QAC_INFO_LIST(TEST_INFO_CP_)
};

class TestEngineInfoSet : public QacEngineInfoSetInterface, public TestInfoValueSource {
 public:
  const QacInfoCatalog* getInfoCatalog() const override { return TestInfoCatalog(); }
  QAC_INFO_LIST(TEST_INFO_ENGINE_)
};

class TestEngineSearchInfoSet : public QacEngineSearchInfoSetInterface, public TestInfoValueSource {
 public:
  const QacInfoCatalog* getInfoCatalog() const override { return TestInfoCatalog(); }
  QAC_INFO_LIST(TEST_INFO_SEARCH_)
};

// The message of the exception f raises, with its code; "" when none.
template <class F>
std::string TestInfoError(F f, long* code = nullptr) {
  try {
    f();
  } catch (const QacException& e) {
    if (code) *code = e.getCode();
    return e.getMessage() ? e.getMessage() : "";
  }
  return "";
}
