// The line-prefix stream writes its prefix before the first character of every line.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "language/instance/prefix_stream.h"

namespace {

std::string Prefixed(const std::string& text) {
  std::ostringstream target;
  {
    prefix_ostream out(target.rdbuf(), "// ", 3);
    out << text;
    out.flush();
  }
  return target.str();
}

TEST(PrefixStream, PrefixesEveryLineThatHasText) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"", ""},
      {"\n", "// \n"},
      {"a\nb\n", "// a\n// b\n"},
      {"a\n\nb", "// a\n// \n// b"},
      {"solution (optimal) with objective 3", "// solution (optimal) with objective 3"},
  };
  for (const Case& c : cases) EXPECT_EQ(Prefixed(c.in), c.out) << "input: " << c.in;
}

TEST(PrefixStream, NumbersAndManipulatorsPassThrough) {
  std::ostringstream target;
  target << "x";
  prefix_ostream out(target.rdbuf(), "# ", 2);
  out << std::endl << 12 << ' ' << 2.5 << std::endl;
  EXPECT_EQ(target.str(), "x# \n# 12 2.5\n");
}

}  // namespace
