// Printed forms of tuples, tuple sets, tuple collections, tuple constants,
// tuple buffers and tuple schemas.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "language/printer/forms_tuples.h"
#include "language/printer/printer.h"
#include "language/tuples/tuple_expr.h"
#include "language/tuples/sorted_tupleset.h"
#include "language/tuples/tupleset.h"
#include "modelling/env/env.h"
#include "modelling/env/symbol.h"

namespace {

class TupleForms : public ::testing::Test {
 protected:
  void SetUp() override {
    inner = new (e()) QorTupleSchemaI(e(), "P");
    inner->addIntColumn("x");
    inner->addIntColumn("y");
    schema = new (e()) QorTupleSchemaI(e(), "T");
    schema->addIntColumn("a");
    schema->addNumColumn("b");
    schema->addSymbolColumn("s");
    schema->addTupleColumn(inner, "p");
    schema->setKeyProperty("a");
    set = new (e()) QorTupleSetI(e(), schema);
    QorGenAlloc* alloc = e()->getGeneralAllocator();
    QorTupleCellArray cells(QorMemoryManager(alloc), 5);
    cells.setIntValue(0, 1);
    cells.setNumValue(1, 2.5);
    cells.setSymbolValue(2, e()->makeSymbol("w"));
    cells.setIntValue(3, 2);
    cells.setIntValue(4, 3);
    set->commit(cells, 1);
    cells.end();
  }
  void TearDown() override {
    delete set;
    env.end();
  }
  QorEnvI* e() const { return env.getImpl(); }
  std::string printed(const QorRttiEnvObjectI* object) {
    std::ostringstream out;
    QorKalPrinterI printer(e());
    printer.printOther(out, object);
    return out.str();
  }

  QorEnv env;
  QorTupleSchemaI* inner = nullptr;
  QorTupleSchemaI* schema = nullptr;
  QorTupleSetI* set = nullptr;
};

TEST_F(TupleForms, TupleRowsWithNestedFields) {
  QorTupleI* row = new (e()) QorTupleI(e(), set, 0);
  EXPECT_EQ(printed(row), "<1,2.5,\"w\",<2,3>>");
  QorTupleConstI constant(e(), row);
  EXPECT_EQ(printed(&constant), "<1,2.5,\"w\",<2,3>>");
  QorEvalTupleI beyond(e(), set, 5);
  EXPECT_EQ(printed(&beyond).rfind("<UNKNOWN> in ", 0), 0u);
}

TEST_F(TupleForms, SetsByNameOrByTheirTuplesAndCollections) {
  EXPECT_NE(printed(set).find("{"), std::string::npos);
  set->setName("Ts");
  EXPECT_EQ(printed(set), "Ts");
  QorTupleCollectionI collection(e(), schema, 0);
  EXPECT_EQ(printed(&collection), "[*]");
  collection.setName("C");
  EXPECT_EQ(printed(&collection), "C");
}

TEST_F(TupleForms, SortedSetsWriteTheirOrderingWord) {
  QorTupleSetI* ascending = QorNewTupleSet(e(), inner, QorDataCollection::Ascending);
  QorTupleSetI* descending = QorNewTupleSet(e(), inner, QorDataCollection::Descending);
  EXPECT_EQ(printed(ascending), "sorted {}");
  EXPECT_EQ(printed(descending), "reversed {}");
  descending->setName("Down");
  EXPECT_EQ(printed(descending), "Down");
  delete ascending;
  delete descending;
}

TEST_F(TupleForms, SchemasListTheirColumns) {
  EXPECT_EQ(printed(inner), "tuple P { int x; int y; }");
  EXPECT_EQ(printed(schema), "tuple T { key int a; float b; string s; tuple? p; }");
}

TEST_F(TupleForms, DetachedBuffersAreWrittenFromTheirCells) {
  QorTupleBufferI buffer(e(), set, -1);
  buffer.setIntValue(0L, 7L);
  buffer.setNumValue(1L, 0.5);
  EXPECT_EQ(printed(&buffer), "<7, 0.5>");
}

}  // namespace
