// Element definitions, model definitions and sources answer the own run-time
// type tests: their class names, their bases, and the checked casts.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "language/elements/model_definition.h"
#include "language/elements/model_source.h"
#include "language/messages/error_handler.h"
#include "language/messages/exceptions.h"
#include "language/types/element_definition.h"
#include "modelling/env/env.h"

namespace {

using T = QorKalType;

TEST(DefinitionRtti, DefinitionsNameTheirClassAndPassTheirBases) {
  QorEnvI env;
  QorKalElementDefinitionTable table(&env);
  struct Case {
    const char* name;
    const QorKalType& type;
    const char* className;
  };
  const Case cases[] = {{"i", T::INT, "QorKalSimpleDefinitionI"},
                        {"s", T::INT_SET, "QorKalSetDefinitionI"},
                        {"r", T::RANGE_INT, "QorKalRangeDefinitionI"},
                        {"c", T::CONSTRAINT, "QorKalConstraintDefinitionI"}};
  const QorKalElementDefinitionI* made[4] = {};
  int at = 0;
  for (const Case& c : cases) {
    const QorKalElementDefinitionI* d = made[at++] = table.makeElementDefinition(c.name, c.type, nullptr, 0, 0);
    ASSERT_NE(d, nullptr) << c.name;
    EXPECT_STREQ(d->getRttiTypeName(), c.className);
    EXPECT_TRUE(d->isType(QorKalElementDefinitionI::GetTypeInfo())) << c.className;
    EXPECT_TRUE(d->isType(QorRtti::GetTypeInfo())) << c.className;
    EXPECT_EQ(d->getBaseTypeInfo(), QorKalElementDefinitionI::GetTypeInfo()) << c.className;
  }
  const QorKalElementDefinitionI* set = made[1];
  EXPECT_FALSE(set->isType(QorKalArrayDefinitionI::GetTypeInfo()));
  EXPECT_EQ(set->asSet(), static_cast<const QorKalSetDefinitionI*>(set));
  // The kind decides first: the wrong kind is the language's own error.
  EXPECT_THROW(set->asArray(), QorKalExceptionImpl);
  EXPECT_THROW(made[0]->asRange(), QorKalExceptionImpl);
  EXPECT_NE(made[2]->asRange(), nullptr);
  for (const QorKalElementDefinitionI* d : made) delete d;
}

TEST(DefinitionRtti, TypeIndexesAreDenseAndStable) {
  long a = QorKalArrayDefinitionI::GetTypeIndex();
  long s = QorKalSetDefinitionI::GetTypeIndex();
  EXPECT_GT(a, 0);
  EXPECT_GT(s, 0);
  EXPECT_NE(a, s);
  EXPECT_EQ(QorKalArrayDefinitionI::GetTypeIndex(), a);
}

TEST(DefinitionRtti, ModelSourcesAndDefinitions) {
  QorEnvI env;
  std::istringstream in("int n = 1;\n");
  QorKalModelSourceI source(&env, in, "m.mod");
  EXPECT_STREQ(source.getRttiTypeName(), "QorKalModelSourceI");
  EXPECT_TRUE(source.isType(QorKalInputSourceI::GetTypeInfo()));
  EXPECT_EQ(source.getBaseTypeInfo(), QorKalInputSourceI::GetTypeInfo());
  QorKalInputSourceI plain(&env, in, "d.dat");
  EXPECT_FALSE(plain.isType(QorKalModelSourceI::GetTypeInfo()));
  QorKalCompilerI compiler(&env);
  EXPECT_STREQ(compiler.getRttiTypeName(), "QorKalCompilerI");

  std::ostringstream out;
  QorKalDefaultErrorHandlerI handler(&env, out);
  QorKalModelDefinitionI def(source, handler);
  EXPECT_STREQ(def.getRttiTypeName(), "QorKalModelDefinitionI");
  EXPECT_EQ(def.getBaseTypeInfo(), QorRtti::GetTypeInfo());
  EXPECT_FALSE(def.isType(QorKalTemplateDefinitionI::GetTypeInfo()));
}

}  // namespace
