#include "tests/script/runtime/script_fixture.h"

TEST_F(ScriptTest, Smoke) {
  EXPECT_EQ(run("1 + 2"), "3");
  EXPECT_EQ(run("var a = 'x'; a + 1"), "x1");
}
