// Test statements: a statement and its check clause.
#include <memory>

#include "script/runtime/tester.h"
#include "tests/script/runtime/script_fixture.h"

class Tester : public ScriptTest {
 protected:
  // Type of the failure, or -1 when the test passes.
  int outcome(const char* text, int* line = nullptr) {
    std::unique_ptr<QijTestError> e(vm->getTester()->test(text, 10));
    if (line && e) *line = e->getLine();
    return e ? e->getType() : -1;
  }
};

TEST_F(Tester, ChecksAndTheirFailures) {
  struct {
    const char* text;
    int type;
  } cases[] = {
      {"x = 1 + 1\nreturn 2", -1},
      {"x = 1 + 1\nreturn 3", 2},
      {"x = 5\nfinally this > 1", -1},
      {"x = 0\nfinally this > 1", 3},
      {"nothing(1)\nthrow RT_UNKNOWN_FUNCTION", -1},
      {"nothing\nthrow RT_UNKNOWN_FUNCTION", 1},
      {"nothing(1)\nthrow *", -1},
      {"nothing(1)\nvoid", 1},
      {"1 +\nthrow *", -1},
      {"1 + (\nvoid", 0},
      {"x = 1\n throw *", 0},
      {"x = 1\ny = 2", 0},
      {"x = 1\nthrow 5", 0},
      {"x = 1\nthrow *", 4},
      {" x = 1\nvoid", 0},
      {"x = 1\nvoid;", -1},
  };
  for (auto& c : cases) EXPECT_EQ(outcome(c.text), c.type) << c.text;
}

TEST_F(Tester, FailuresKeepTheirDetails) {
  std::unique_ptr<QijTestError> e(vm->getTester()->test("x = 1 + 1\nreturn 3", 4));
  ASSERT_TRUE(e);
  auto* r = static_cast<QijReturnTestError*>(e.get());
  EXPECT_EQ(r->getLine(), 4);
  double d;
  r->getExpected()->toNumber(d);
  EXPECT_EQ(d, 3);
  r->getReturned()->toNumber(d);
  EXPECT_EQ(d, 2);
  std::unique_ptr<QijTestError> rt(vm->getTester()->test("x = 1\nreturn y", 4));
  ASSERT_TRUE(rt);
  EXPECT_EQ(rt->getLine(), 5);  // the check statement failed
  EXPECT_EQ(static_cast<QijRuntimeTestError*>(rt.get())->getError()->getText(), "unknown variable 'y'");
  EXPECT_EQ(ide.errors, "");  // captured, not trapped
}
