#include <gtest/gtest.h>

#include "language/messages/exceptions.h"
#include "language/types/element_definition.h"
#include "modelling/env/env.h"

namespace {

using T = QorKalType;
using K = QorKalElementDefinitionType;

TEST(ElementTable, EmptyTableAndNestedLookups) {
  QorEnvI env;
  QorKalElementDefinitionTable model(&env);
  EXPECT_FALSE(model.makeElementDefinitionIterator().ok());
  EXPECT_EQ(model.getElementDefinitionOrNull("x"), nullptr);
  EXPECT_THROW(model.getElementDefinition("x"), QorKalAssertFailed);

  QorKalNamedType n(&env, T::INT, "n");
  QorKalNamedType m(&env, T::FLOAT, "m");
  const QorKalElementDefinitionI* outerN = model.addElementDefinition(n, nullptr, 0, 0);
  model.addElementDefinition(m, nullptr, 1, 0);
  EXPECT_THROW(model.addElementDefinition("n", n, outerN), QorKalAssertFailed);

  QorKalElementDefinitionTable inner(&env, model);
  QorKalNamedType innerN(&env, T::STRING, "n");
  const QorKalElementDefinitionI* ownN = inner.addElementDefinition(innerN, nullptr, 0, 0);
  EXPECT_EQ(inner.getElementDefinitionOrNull("n"), ownN);  // hides the enclosing one
  EXPECT_EQ(inner.getElementDefinitionOrNull("m"), model.getElementDefinition("m"));
  EXPECT_EQ(inner.getSize(), 1);
  EXPECT_EQ(inner.getElementDefinition(0L), ownN);
  EXPECT_EQ(model.getElementDefinition("m")->getKind(), K::FLOAT);
  EXPECT_TRUE(model.getElementDefinition("m")->isExternalData());
  EXPECT_FALSE(model.getElementDefinition("m")->isInternalData());
  EXPECT_EQ(model.getElementDefinition("n")->getType(), &n);
}

TEST(ElementTable, KindsOfTypes) {
  struct Case {
    const QorKalType& type;
    int kind;
  };
  const Case cases[] = {{T::DVAR_BOOLEAN, K::BOOLEAN}, {T::DVAR_INT, K::INT},        {T::FLOAT, K::FLOAT},
                        {T::STRING, K::STRING},        {T::INT_SET, K::SET},         {T::RANGE_INT, K::RANGE},
                        {T::CONSTRAINT, K::CONSTRAINT}, {T::DVAR_INTERVAL, K::INTERVAL}, {T::DVAR_SEQUENCE, K::SEQUENCE},
                        {T::CUMUL_FUNCTION, K::CUMUL_FUNCTION}, {T::STATE_FUNCTION, K::STATE_FUNCTION},
                        {T::PWL_FUNCTION, K::FUNCTION}, {T::TEMPLATE, K::TEMPLATE}, {T::VOID_TYPE, K::UNKNOWN}};
  for (const Case& c : cases)
    EXPECT_EQ(QorKalElementDefinitionTable::GetElementDefinitionType(c.type), c.kind) << c.type.getId();
  QorEnvI env;
  QorKalElementDefinitionTable table(&env);
  EXPECT_THROW(table.makeElementDefinition("v", T::VOID_TYPE, nullptr, 0, 0), QorKalInternal);
  EXPECT_THROW(table.makeElementDefinition("t", T::TEMPLATE, nullptr, 0, 0), QorKalInternal);
}

TEST(ElementTable, SharedDefinitionsAndArraySurgery) {
  QorEnvI env;
  QorKalElementDefinitionTable table(&env);
  // Two components of one type object share one definition, named after the first.
  auto* tuple = new QorKalTupleType(&env);
  tuple->addComponent(T::INT, "a", 0);
  tuple->addComponent(T::INT, "b", 0);
  tuple->close();
  auto* schema = new QorKalSchemaType(tuple);
  table.adoptType(schema);
  const QorKalTupleSchemaDefinitionI* s = table.findOrMake(*schema, nullptr)->asTupleSchema();
  ASSERT_EQ(s->getComponents().size(), 2u);
  EXPECT_EQ(s->getComponents()[0], s->getComponents()[1]);
  EXPECT_STREQ(s->getComponents()[0]->getName(), "a");
  EXPECT_EQ(s->getKeySchema(), nullptr);
  EXPECT_TRUE(s->isKey(nullptr));  // no declared key: every component counts

  // A reversed set of strings; an array over two index sets.
  auto* reversed = new QorKalSetType(&env, &T::STRING, QorKalSetType::REVERSED);
  reversed->init();
  table.adoptType(reversed);
  QorKalElementDefinitionI* r = table.makeElementDefinition("r", *reversed, nullptr, 0, 0);
  EXPECT_EQ(r->asSet()->getOrdering(), 2);
  delete r;  // made without registering: the caller ends it
  delete table.makeElementDefinition("r2", T::STRING_SET, nullptr, 0, 0);

  auto* inner = new QorKalArrayType(&env, &T::INT, &T::STRING_SET);
  auto* outer = new QorKalArrayType(&env, inner, &T::RANGE_INT);
  outer->setOwnedItemType(inner);
  outer->init();
  table.adoptType(outer);
  QorKalNamedType named(&env, *outer, "w");
  auto* w = const_cast<QorKalArrayDefinitionI*>(table.addElementDefinition(named, nullptr, 0, 0)->asArray());
  ASSERT_EQ(w->getIndexers().size(), 2u);
  EXPECT_EQ(w->getIndexers()[0]->getKind(), K::RANGE);
  EXPECT_EQ(w->getIndexers()[1]->getKind(), K::SET);
  EXPECT_EQ(w->getItem()->getKind(), K::INT);
  EXPECT_TRUE(w->isInternalData());
  // Replacing an indexer twice ends the first replacement.
  const QorKalRangeDefinitionI* first = table.setMutableRangeIndexer(*w, 0);
  const QorKalRangeDefinitionI* second = table.setMutableRangeIndexer(*w, 0);
  EXPECT_NE(first, second);
  EXPECT_EQ(w->getIndexers()[0], second);
  EXPECT_EQ(w->getIndexers()[0]->getLeaf()->getKind(), K::INT);
}

TEST(ElementTable, ConstraintArraysAndExpansions) {
  QorEnvI env;
  QorKalElementDefinitionTable table(&env);
  QorKalArrayDefinitionI* cts = table.addLabeledConstraintDefinition("cts", nullptr, {&T::RANGE_INT, &T::STRING_SET},
                                                                     {"i", "s"}, {&T::INT, &T::STRING},
                                                                     {&T::RANGE_INT, nullptr});
  const QorKalConstraintDefinitionI* item = cts->getLeaf()->asConstraint();
  ASSERT_TRUE(item->hasIndexInfo());
  EXPECT_EQ(item->getIndexCollections()[1], nullptr);
  EXPECT_EQ(item->getIndexTypes()[0]->getKind(), K::INT);
  EXPECT_FALSE(cts->isInternalData());
  EXPECT_EQ(item->getForm(), -1);

  QorKalNamedType e(&env, T::DEXPR_FLOAT, "e");
  table.addElementDefinition(e, nullptr, 0, 0);
  table.setExpandIndexInfo("e", {"i"}, {&T::INT}, {&T::RANGE_INT});
  const QorKalDecisionExprDefinitionI* d = table.getElementDefinition("e")->asDecisionExpression();
  EXPECT_TRUE(d->hasExpandIndexInfo());
  table.setExpandIndexInfo("e", {"i"}, {&T::INT}, {&T::RANGE_INT});
  EXPECT_FALSE(d->hasExpandIndexInfo());  // a second expansion leaves none
}

}  // namespace
