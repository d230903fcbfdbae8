// Usage errors of engine objects inside a tree-search engine come out as
// exceptions carrying the whole message.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/base/exception.h"
#include "engine/core/engine/error_reporter.h"
#include "engine_fixture.h"

namespace {

using kal_test::EngineTest;

struct ReportCase {
  const char* name;
  std::function<void(QacZTRErrorReporter*)> report;
  long code;
  const char* text;
};

void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.name; }

const ReportCase reportCases[] = {
    {"integer", [](QacZTRErrorReporter* r) { r->error(39, "empty handle", "add", int64_t(5)); }, 39,
     "Zentra Error (39), function empty handle, add 5"},
    {"range", [](QacZTRErrorReporter* r) { r->error(67, "setFilterLevel", nullptr, int64_t(-2), int64_t(9)); }, 67,
     "Zentra Error (67), function setFilterLevel -2..9"},
    {"double", [](QacZTRErrorReporter* r) { r->error(12, nullptr, "bad value", 2.5); }, 12,
     "Zentra Error (12), bad value 2.5"},
    {"no code", [](QacZTRErrorReporter* r) { r->error(0, "f", nullptr, static_cast<const QacZTRExprI*>(nullptr)); }, 0,
     "Zentra Error, function f"},
    {"warning", [](QacZTRErrorReporter* r) { r->warn(7, "w", "d", nullptr); }, 7, "Zentra Error (7), function w, d"},
};

class ReporterTest : public EngineTest, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(ReporterTest, RaisesTheWholeMessage) {
  makeEngine({}, nullptr);
  const ReportCase& c = GetParam();
  QacZTRErrorReporter* reporter = engine->getManager()->getErrorReporter();
  ASSERT_TRUE(reporter->isType(QacEngineErrorReporter::GetTypeInfo()));
  try {
    c.report(reporter);
    ADD_FAILURE() << "the report returned";
  } catch (const QacException& e) {
    EXPECT_EQ(e.getCode(), c.code);
    EXPECT_STREQ(e.getMessage(), c.text);
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, ReporterTest, ::testing::ValuesIn(reportCases));

}  // namespace
