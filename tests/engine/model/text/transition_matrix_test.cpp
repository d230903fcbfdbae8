// Transition matrices in model text: the simple and the modifier forms,
// every check with its message, and recovery that leaves no node behind.
#include <gtest/gtest.h>

#include "engine/model/transition_matrix.h"
#include "tests/engine/model/text/text_fixture.h"

namespace {

using ztrtest::Loaded;

std::vector<const QacLaTransitionMatrix*> Matrices(const Loaded& l) {
  std::vector<const QacLaTransitionMatrix*> out;
  for (const QacLaObject* n : l.model.getNodeTable())
    if (n && n->isType(QacLaType::TransitionMatrix)) out.push_back(static_cast<const QacLaTransitionMatrix*>(n));
  return out;
}

std::vector<long> Values(const QacTransitionMatrix* m) {
  std::vector<long> v;
  for (long r = 0; r < m->getSize(); ++r)
    for (long c = 0; c < m->getSize(); ++c) v.push_back(m->getIdxValue(r, c));
  return v;
}

TEST(TransitionMatrix, TheSimpleFormFillsRowByRow) {
  Loaded l;
  l.readText("m = transitionMatrix(1, 2, 3, 4, 5, 6, 7, 8, 9);\ne = transitionMatrix();\n");
  ASSERT_TRUE(l.ok) << l.errors();
  auto ms = Matrices(l);
  ASSERT_EQ(ms.size(), 2u);
  const QacTransitionMatrix* m = ms[0]->getMatrix();
  EXPECT_EQ(m->getSize(), 3);
  EXPECT_EQ(Values(m), (std::vector<long>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(m->flags & QacTransitionMatrix::Fresh, 0u);
  EXPECT_TRUE(m->hasType(2));
  EXPECT_EQ(ms[1]->getMatrix()->getSize(), 0);
  EXPECT_STREQ(l.model.getName(ms[0]), "m");
}

TEST(TransitionMatrix, TheModifierFormAppliesEveryModifier) {
  Loaded l;
  l.readText(R"(m = transitionMatrix(matrixSize = 2, compacted = yes, semiConvex = no, lMinForTI = -3,
  wildcardIndex = 1, lMinForTIUsingWildcard = 7, matrix = [0, 5, -5, 0], mapping = [(10, 1), (20, 0)]);
matrix = intVar(0..3);
mapping = matrix + 1;
)");
  ASSERT_TRUE(l.ok) << l.errors();
  auto ms = Matrices(l);
  ASSERT_EQ(ms.size(), 1u);
  const QacTransitionMatrix* m = ms[0]->getMatrix();
  EXPECT_EQ(Values(m), (std::vector<long>{0, 5, -5, 0}));
  const uint64_t expected = QacTransitionMatrix::Compacted | QacTransitionMatrix::SemiConvexityChecked |
                            QacTransitionMatrix::TriangleInequalityComputed;
  EXPECT_EQ(m->flags, expected);
  EXPECT_EQ(m->getLMinForTI(), -3);
  EXPECT_EQ(m->getLMinForTIUsingWildcard(), 7);
  EXPECT_EQ(m->getWildcardIndex(), 1);
  EXPECT_EQ(m->getTypeIndex(10), 1);
  EXPECT_EQ(m->getTypeIndex(20), 0);
  EXPECT_FALSE(m->hasType(0));
}

TEST(TransitionMatrix, ASizeWithoutValuesKeepsAFreshMatrix) {
  Loaded l;
  l.readText("m = transitionMatrix(matrixSize = 0);\nbig = transitionMatrix(matrixSize = 9007199254740991);\n");
  ASSERT_TRUE(l.ok) << l.errors();
  auto ms = Matrices(l);
  ASSERT_EQ(ms.size(), 2u);
  EXPECT_EQ(ms[0]->getMatrix()->getSize(), 0);
  EXPECT_EQ(ms[1]->getMatrix()->getIdxValue(5, 5), 0);
  EXPECT_EQ(ms[1]->getMatrix()->flags, uint64_t(QacTransitionMatrix::TypesAreIndices));
}

struct BrokenCase {
  const char* name;
  const char* matrix;  // the text inside "m = transitionMatrix(...);"
  const char* error;   // "code line:column text"
};
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class BrokenMatrix : public ::testing::TestWithParam<BrokenCase> {};

// Each broken matrix is reported once, leaves no node, and the next matrix
// starts from the defaults.
TEST_P(BrokenMatrix, ReportsAndLeavesNoNode) {
  const BrokenCase& c = GetParam();
  Loaded l;
  l.readText(std::string("m = transitionMatrix(") + c.matrix + ");\nn = transitionMatrix(matrixSize = 1, matrix = [4]);\n");
  EXPECT_FALSE(l.ok);
  EXPECT_EQ(l.errors(), c.error);
  // Only the named matrix is kept by the collection of unused nodes.
  for (QacLaObject* n : l.model.getNodeTable())
    if (n && n->isType(QacLaType::TransitionMatrix) && l.model.getName(n)) l.model.makePersistent(n);
  l.model.collect();
  auto ms = Matrices(l);
  ASSERT_EQ(ms.size(), 1u);
  EXPECT_EQ(Values(ms[0]->getMatrix()), std::vector<long>{4});
  EXPECT_EQ(ms[0]->getMatrix()->flags, uint64_t(QacTransitionMatrix::TypesAreIndices));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenMatrix,
    ::testing::Values(
        BrokenCase{"NotSquare", "1, 2, 3, 4, 5, 6, 7, 8", "258 1:22 The matrix is not square, found 8 values.\n"},
        BrokenCase{"NotIntegers", "1, 2.5, 3, 4", "23 1:25 Only integer values are allowed in transitionMatrix.\n"},
        BrokenCase{"NegativeSize", "matrixSize = -1", "19 1:35 Value of parameter matrixSize is out of required range [0, 9007199254740991].\n"},
        BrokenCase{"FractionalSize", "matrixSize = 1.5", "15 1:35 Expecting integer value for parameter matrixSize.\n"},
        BrokenCase{"SizeTwice", "matrixSize = 2, matrixSize = 2", "29 1:51 Parameter matrixSize appears more than once.\n"},
        BrokenCase{"TooFewValues", "matrixSize = 2, matrix = [1, 2, 3]", "130 1:55 Wrong number of values in the matrix. Expected 4, found 3.\n"},
        BrokenCase{"TooManyValues", "matrixSize = 2, matrix = [1, 2, 3, 4, 5]", "133 1:60 Too many values in the matrix. Expected only 4 values.\n"},
        BrokenCase{"FractionalValue", "matrixSize = 1, matrix = [0.5]", "46 1:48 Expected integer value.\n"},
        BrokenCase{"ValuesBeforeSize", "matrix = [1]", "129 1:31 Parameter matrixSize must be specified before parameter matrix.\n"},
        BrokenCase{"WildcardBeforeSize", "wildcardIndex = 2", "129 1:38 Parameter matrixSize must be specified before parameter wildcardIndex.\n"},
        BrokenCase{"WildcardOutOfRange", "matrixSize = 2, wildcardIndex = 2", "19 1:54 Value of parameter wildcardIndex is out of required range [0, 1].\n"},
        BrokenCase{"WildcardLMinBeforeLMin", "matrixSize = 2, wildcardIndex = 1, lMinForTIUsingWildcard = 3", "129 1:82 Parameter lMinForTI must be specified before parameter lMinForTIUsingWildcard.\n"},
        BrokenCase{"WildcardLMinMissing", "matrixSize = 2, wildcardIndex = 1, lMinForTI = 3", "134 1:70 Parameter lMinForTIUsingWildcard was not specified.\n"},
        BrokenCase{"CompactedTwice", "matrixSize = 2, compacted = yes, compacted = no", "29 1:67 Parameter compacted appears more than once.\n"},
        BrokenCase{"TypeMappedTwice", "matrixSize = 2, mapping = [(5, 0), (5, 1)]", "132 1:58 Type 5 was already specified in the mapping.\n"},
        BrokenCase{"MappingIndexTooLarge", "matrixSize = 2, mapping = [(5, 2)]", "17 1:53 Value 2 is out of range [0, 1].\n"},
        BrokenCase{"NoSize", "compacted = no", "131 1:36 Matrix values were not specified.\n"}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

struct WrittenCase {
  const char* matrix;  // the text inside "m = transitionMatrix(...);"
  long brief;
  const char* written;
};

// The matrix writes itself; the full form says everything the reader took,
// and a matrix given only its size is not written value by value.
TEST(TransitionMatrix, WritesItsTextForm) {
  const WrittenCase cases[] = {
      {"matrixSize = 2, compacted = yes, matrix = [1, 2, 3, 4]", 1, "transitionMatrix(\n             1, 2,\n             3, 4)"},
      {"", 1,
       "transitionMatrix(\n  matrixSize             = 0,\n  compacted              = no,\n  matrix = [  ]\n"
       "  // contiguous: 1\n  // static:     1\n)"},
      {"matrixSize = 0, compacted = yes", 1, "transitionMatrix(\n)"},
      {"matrixSize = 2, compacted = yes, semiConvex = no, lMinForTI = -3, wildcardIndex = 1, "
       "lMinForTIUsingWildcard = 7, matrix = [0, 5, -5, 0], mapping = [(10, 1), (20, 0)]",
       1,
       "transitionMatrix(\n  matrixSize             = 2,\n  compacted              = yes,\n"
       "  semiConvex             = no,\n  lMinForTI              = -3, \n  wildcardIndex          = 1, \n"
       "  lMinForTIUsingWildcard = 7, \n  mapping  = [ (10, 1), (20, 0) ],\n  matrix = [ 0, 5,\n             -5, 0 ]\n"
       "  // contiguous: 0\n  // static:     1\n)"},
      {"matrixSize = 9007199254740991", 0,
       "transitionMatrix(\n  matrixSize             = 9007199254740991,\n  compacted              = no\n"
       "  // contiguous: 1\n  // static:     0\n)"},
  };
  for (const WrittenCase& c : cases) {
    SCOPED_TRACE(c.matrix);
    Loaded l;
    l.readText(std::string("m = transitionMatrix(") + c.matrix + ");\n");
    ASSERT_TRUE(l.ok) << l.errors();
    auto ms = Matrices(l);
    ASSERT_EQ(ms.size(), 1u);
    std::ostringstream out;
    ms[0]->getMatrix()->display(out, c.brief);
    EXPECT_EQ(out.str(), c.written);
  }
}

}  // namespace
