#include "engine/core/util/usage_error.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/base/exception.h"
#include "engine/core/vars/expr.h"

namespace {

// An expression that writes a fixed text.
class Named : public QacZTRExprI {
public:
  Named() : QacZTRExprI(nullptr) {}
  bool hasEventHandler() const override { return false; }
  void display(std::ostream& out) const override { out << "x[1..3]"; }
};

struct Case {
  const char* name;
  std::function<void(QacZTRErrorReporter&)> call;
  const char* line;  // what reaches standard error
  long code;         // the thrown code, or -1 when nothing is thrown
};

TEST(QacZTRErrorReporter, FixedTexts) {
  const QacZTRExprI* none = nullptr;
  static const Named named;
  const QacZTRExprI* some = &named;
  const Case cases[] = {
      {"integer", [](QacZTRErrorReporter& r) { r.error(50, "QacDistribute", "repeated element in array", int64_t(-7)); },
       "Zentra Error : QacDistribute : repeated element in array : -7\n", 50},
      {"real", [](QacZTRErrorReporter& r) { r.error(51, "m", "d", 2.5); }, "Zentra Error : m : d : 2.5\n", 51},
      {"pair", [](QacZTRErrorReporter& r) { r.error(52, "m", "d", int64_t(2), int64_t(5)); },
       "Zentra Error : m : d : 2..5\n", 52},
      {"pointer", [](QacZTRErrorReporter& r) { r.error(53, "m", "d", reinterpret_cast<const void*>(0x20)); },
       "Zentra Error : m : d : 0x20\n", 53},
      {"null expression", [none](QacZTRErrorReporter& r) { r.error(54, "m", "d", none); }, "Zentra Error : m : d\n", 54},
      {"two null expressions", [none](QacZTRErrorReporter& r) { r.error(55, "m", "d", none, none); },
       "Zentra Error : m : d\n", 55},
      {"only second expression", [none, some](QacZTRErrorReporter& r) { r.error(56, "m", "d", none, some); },
       "Zentra Error : m : d, x[1..3]\n", 56},
      {"assertion", [](QacZTRErrorReporter& r) { r.assertionFailed("x > 0", "vars.cpp", 12); },
       "Zentra Error : Assertion failed: x > 0, file vars.cpp, line 12\n\n", 60},
      {"not in process", [](QacZTRErrorReporter& r) { r.notInProcess("x"); },
       "Zentra Error : variable not in process : x\n", 43},
      {"null detail stops the text", [](QacZTRErrorReporter& r) { r.error(57, "m", nullptr, int64_t(3)); },
       "Zentra Error : m : \n", 57},
      {"warning returns", [none](QacZTRErrorReporter& r) { r.warn(9, "m", "d", none); }, "Zentra Error : m : d\n", -1},
  };
  for (const Case& c : cases) {
    QacZTRErrorReporter reporter;
    long thrown = -1;
    std::string message;
    testing::internal::CaptureStderr();
    try {
      c.call(reporter);
    } catch (const QacException& e) {
      thrown = e.getCode();
      message = e.getMessage();
    }
    EXPECT_EQ(c.line, testing::internal::GetCapturedStderr()) << c.name;
    EXPECT_EQ(c.code, thrown) << c.name;
    if (thrown != -1) {
      EXPECT_EQ("internal error", message) << c.name;
    }
  }
}

TEST(QacZTRErrorReporter, RunTimeType) {
  QacZTRErrorReporter r;
  EXPECT_EQ("QacZTRErrorReporter", QacGetRttiTypeName(&r));
  EXPECT_TRUE(r.isType(QacZTRErrorReporter::GetTypeInfo()));
  EXPECT_TRUE(r.isType(nullptr));
}

TEST(QacZTRReportErrorDeathTest, PrintsAndAborts) {
  EXPECT_DEATH(QacZTRReportError(39, "empty manager", "QacManager::add"),
               "Zentra Error : empty manager : QacManager::add");
}

}  // namespace
