// Printed forms of arrays: whole arrays, their dimensions, slot accesses over
// one or more levels and the constant indexes between the brackets.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "language/arrays/map.h"
#include "language/arrays/map_index.h"
#include "language/arrays/sub_map.h"
#include "language/printer/forms_arrays.h"
#include "language/printer/printer.h"
#include "modelling/collections/range.h"
#include "modelling/collections/set.h"
#include "modelling/env/env.h"
#include "modelling/env/exceptions.h"
#include "modelling/env/symbol.h"

namespace {

// A float array whose further dimensions are given directly.
class GridMapI : public QorMapI {
 public:
  GridMapI(QorEnvI* env, std::vector<QorDiscreteDataCollectionI*> sets)
      : QorMapI(env, 1, sets[0], 8L), _sets(std::move(sets)) {}
  long getNbDim() const override { return (long)_sets.size(); }
  QorDiscreteDataCollectionI* getIndexer(long level) const override { return _sets[level]; }

 private:
  std::vector<QorDiscreteDataCollectionI*> _sets;
};

class FormsArraysTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (QorMapI* m : maps) delete m;
    env.end();
  }
  QorEnvI* e() const { return env.getImpl(); }
  QorMapI* map(const char* name, QorDiscreteDataCollectionI* set) {
    auto* m = new (e()) QorMapI(e(), 1, set, 8L);
    m->setType(QorObjectBase::Num);
    if (name) m->setName(name);
    maps.push_back(m);
    return m;
  }
  QorIntRangeI* range(const char* name, long lb, long ub) {
    auto* r = new (e()) QorIntRangeI(e(), lb, ub);
    if (name) r->setName(name);
    return r;
  }
  template <class F>
  std::string written(F f) {
    QorKalPrinterI printer(e());
    std::ostringstream os;
    printer.setStream(&os);
    f(printer);
    printer.setStream(nullptr);
    return os.str();
  }
  std::string operand(const QorRttiEnvObjectI* object) {
    return written([&](QorKalPrinterI& p) { p.print(object); });
  }
  std::string address(const QorRttiEnvObjectI* object) {
    std::ostringstream os;
    os << object->getRttiTypeName() << "#" << static_cast<const void*>(object);
    return os.str();
  }
  QorEnv env;
  std::vector<QorMapI*> maps;
};

TEST_F(FormsArraysTest, WholeArraysAndDimensions) {
  QorMapI* named = map("cost", range("R", 1, 3));
  QorMapI* anonymous = map(nullptr, range(nullptr, 1, 3));
  EXPECT_EQ(operand(named), "cost");
  EXPECT_EQ(operand(anonymous), address(anonymous));
  EXPECT_EQ(written([&](QorKalPrinterI& p) { QorKalPrintMap(p, named); }), "cost");
  EXPECT_EQ(written([&](QorKalPrinterI& p) { QorKalPrintMap(p, anonymous); }), "[*]");

  auto* cities = new (e()) QorAnySetI(e());
  cities->setName("Cities");
  auto* unnamed = new (e()) QorIntSetI(e());
  auto* grid = new (e()) GridMapI(e(), {range("R", 1, 3), cities, unnamed});
  maps.push_back(grid);
  EXPECT_EQ(written([&](QorKalPrinterI& p) { QorKalPrintDimensions(p, grid); }), "[R][Cities][{*}]");
}

TEST_F(FormsArraysTest, ConstantIndexes) {
  struct Case {
    QorMapExtractIndexI* index;
    const char* text;
  } cases[] = {
      {new (e()) QorMapIntIndexI(e(), 7), "7"},
      {new (e()) QorMapIntIndexI(e(), -2), "(-2)"},
      {new (e()) QorMapNumIndexI(e(), 3.0), "3"},
      {new (e()) QorMapNumIndexI(e(), 0.25), "0.25"},
      {new (e()) QorMapSymbolIndexI(e(), e()->makeSymbol("Paris")), "\"Paris\""},
  };
  for (const Case& c : cases) EXPECT_EQ(operand(c.index), c.text);
  auto* any = new (e()) QorMapAnyIndexI(e(), e()->makeSymbol("x"));
  try {
    operand(any);
    ADD_FAILURE() << "no exception";
  } catch (QorWrongUsage& ex) {
    EXPECT_STREQ(ex.getMessage(), "can not call printer for QorMapAnyIndexI");
  }
}

TEST_F(FormsArraysTest, SlotAccessesNest) {
  QorMapI* m = map("m", range("I", 1, 3));
  auto* root = new (e()) QorNumSubMapRootI(e(), new (e()) QorMapIntIndexI(e(), 1), m);
  EXPECT_EQ(operand(root), "m[1]");
  QorNumSubMapSubI* second = root->makeSubMap(new (e()) QorMapSymbolIndexI(e(), e()->makeSymbol("a")));
  EXPECT_EQ(operand(second), "m[1][\"a\"]");
  QorNumSubMapSubI* third = second->makeSubMap(new (e()) QorMapNumIndexI(e(), 2.5));
  EXPECT_EQ(operand(third), "m[1][\"a\"][2.5]");

  QorMapI* ints = map("n", range("J", 0, 1));
  auto* intRoot = new (e()) QorIntExprSubMapRootI(e(), new (e()) QorMapIntIndexI(e(), 0), ints);
  EXPECT_EQ(operand(intRoot->makeSubMap(new (e()) QorMapIntIndexI(e(), 4))), "n[0][4]");

  QorMapI* anonymous = map(nullptr, range(nullptr, 1, 2));
  auto* slot = new (e()) QorIntSubMapRootI(e(), new (e()) QorMapIntIndexI(e(), 2), anonymous);
  EXPECT_EQ(operand(slot), address(anonymous) + "[2]");
}

TEST_F(FormsArraysTest, ArraySlotWriter) {
  QorMapI* m = map("m", range("I", 1, 3));
  auto* index = new (e()) QorMapIntIndexI(e(), 2);
  EXPECT_EQ(written([&](QorKalPrinterI& p) { QorKalPrintArraySlot(p, m, nullptr, index); }), "m[2]");
  auto* parent = new (e()) QorNumSubMapRootI(e(), new (e()) QorMapIntIndexI(e(), 1), m);
  EXPECT_EQ(written([&](QorKalPrinterI& p) { QorKalPrintArraySlot(p, m, parent, index); }), "m[1][2]");
}

}  // namespace
