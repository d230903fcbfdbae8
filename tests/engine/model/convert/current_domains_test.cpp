// A dump during search: variables with the domains they have in the engine
// and the objective's current bounds, readable as a model again.
#include <sstream>

#include "convert_fixture.h"
#include "engine/model/text/writer.h"

namespace {

std::string Written(convtest::Converted& c, bool current) {
  QacLaModelWriterI writer(&c.model);
  writer.setComments(false);
  writer.setVersionBlock(false);
  writer.setWriteLocations(false);
  if (current) writer.setCurrentDomains(&c.converter);
  std::ostringstream out;
  writer.write(out);
  return out.str();
}

TEST(CurrentDomains, VariablesAndObjectiveBoundsComeFromTheEngine) {
  convtest::Converted c("x = intVar(0..9);\ny = intVar(0..9);\nz = intVar(0..9);\nx + y == 12;\nx != 5;\n"
                        "z == 4;\nminimize(x + z);\n");
  ASSERT_TRUE(c.converted) << c.error;
  const std::string text = Written(c, true);
  EXPECT_NE(text.find("x = intVar(3..4, 6..9);"), std::string::npos) << text;
  EXPECT_NE(text.find("z = intVar(4);"), std::string::npos) << text;
  EXPECT_NE(text.find("range(Plus_"), std::string::npos) << text;
  EXPECT_NE(text.find(", 7, 13);"), std::string::npos) << text;
  // Without the engine's domains the model's are written.
  const std::string model = Written(c, false);
  EXPECT_NE(model.find("x = intVar(0..9);"), std::string::npos) << model;
  EXPECT_EQ(model.find("range("), std::string::npos) << model;

  // The dump reads back, its bounds as one more constraint.
  convtest::Converted back(text);
  ASSERT_TRUE(back.read) << back.readErrors() << text;
  EXPECT_EQ(back.model.getNbAdded(), c.model.getNbAdded() + 1);
}

TEST(CurrentDomains, EachCriterionOfALexicographicObjectiveIsNamed) {
  convtest::Converted c("x = intVar(0..9);\ny = intVar(2..5);\nminimizeStaticLex([x + 1, 2 * y]);\n");
  ASSERT_TRUE(c.converted) << c.error;
  const std::string text = Written(c, true);
  EXPECT_NE(text.find(", 1, 10);\n"), std::string::npos) << text;
  EXPECT_NE(text.find(", 4, 10);\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("range(x + 1"), std::string::npos) << text;
}

}  // namespace
