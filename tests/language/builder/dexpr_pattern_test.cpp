// Arrays of decision expressions whose dimensions are tuple patterns: one named
// expression per row of the set, and clear errors for the patterns they refuse.
#include <gtest/gtest.h>

#include <string>

#include "language/arrays/map.h"
#include "loader_fixture.h"
#include "modelling/objects/extractable.h"

using loadertest::LoadedModel;

namespace {

const char* kLanes =
    "tuple Pt { int k; float w; }\n"
    "tuple Lane { string o; Pt at; }\n"
    "{Lane} Lanes = {<\"a\", <1, 2.5>>, <\"b\", <2, 0.5>>, <\"c\", <3, 1>>};\n"
    "dvar float+ y[Lanes] in 0..4;\n";

std::string NameAt(QorMapI* array, long p) {
  auto* e = static_cast<QorExtractableI*>(array->getAtAbsoluteIndex(p).getPointer());
  return e && e->getName() ? e->getName() : "";
}

}  // namespace

TEST(DexprPatternArrays, EveryPatternFormGivesOneNamedExpressionPerRow) {
  // Flat and nested patterns, a pattern binding a whole tuple field, and an int target.
  const char* declarations[] = {
      "dexpr float d[<o, <k, w>> in Lanes] = k * w * y[<o, <k, w>>];\n",
      "dexpr float d[<o, p> in Lanes] = p.w / 2 * y[<o, p>];\n",
      "dexpr int d[<o, <k, w>> in Lanes] = 10 * k;\n",
      "dexpr float d[<o, p> in Lanes][i in 1..2] = i * p.k * y[<o, p>];\n",
  };
  for (const char* declaration : declarations) {
    LoadedModel m(std::string(kLanes) + declaration + "minimize sum(l in Lanes) y[l];\n");
    m.settings().setWithNames(1);
    ASSERT_TRUE(m.load()) << declaration << m.handler().all();
    QorMapI* d = m.object<QorMapI>("d");
    ASSERT_NE(d, nullptr) << declaration << m.handler().all();
    EXPECT_EQ(m.handler().count("error"), 0) << declaration << m.handler().all();
    ASSERT_EQ(d->getSize(), 3) << declaration;
    if (d->getNbDim() == 1) {
      for (long p = 0; p < 3; ++p) EXPECT_FALSE(NameAt(d, p).empty()) << declaration << p;
      EXPECT_NE(NameAt(d, 0), NameAt(d, 2)) << declaration;
    } else {
      EXPECT_EQ(d->getTotalSize(), 6) << declaration;
    }
  }
}

TEST(DexprPatternArrays, PatternsWithConstantItemsAreRefusedAtTheirDeclaration) {
  LoadedModel m(std::string(kLanes) +
                "dexpr float d[<\"a\", p> in Lanes] = 2 * y[<\"a\", <1, 2.5>>];\n"
                "minimize sum(l in Lanes) d[l];\n");
  m.load();
  EXPECT_TRUE(m.handler().has("constant items")) << m.handler().all();
  EXPECT_GT(m.handler().count("error"), 0);
}
