#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "language/types/operator.h"
#include "language/types/type.h"
#include "modelling/env/env.h"

namespace {

using T = QorKalType;

QorEnvI* envA() {
  static QorEnvI* a = new QorEnvI();
  return a;
}
QorEnvI* envB() {
  static QorEnvI* b = new QorEnvI();
  return b;
}

struct Owned {
  std::vector<QorKalType*> types;
  ~Owned() {
    for (auto it = types.rbegin(); it != types.rend(); ++it) delete *it;
  }
  template <class X>
  X* keep(X* t) {
    types.push_back(t);
    return t;
  }
  QorKalSetType* set(const QorKalType* item, QorKalSetType::Modifier m = QorKalSetType::NONE, QorEnvI* env = envA()) {
    auto* s = keep(new QorKalSetType(env, item, m));
    s->init();
    return s;
  }
  QorKalArrayType* array(const QorKalType* item, const QorKalType* index) {
    auto* a = keep(new QorKalArrayType(envA(), item, index));
    a->init();
    return a;
  }
};

TEST(LanguageTypes, PredefinedKindsAndIds) {
  EXPECT_TRUE(T::INT.isInt());
  EXPECT_TRUE(T::INT_PLUS.isInt());
  EXPECT_TRUE(T::FLOAT_PLUS.isFloat());
  EXPECT_FALSE(T::RANGE_INT.isInt());
  EXPECT_TRUE(T::RANGE_INT.isRange());
  EXPECT_TRUE(T::DVAR_BOOLEAN.isInt());
  EXPECT_TRUE(T::DVAR_BOOLEAN.isBoolean());
  EXPECT_TRUE(T::DEXPR_FLOAT.isDecisionExpression());
  EXPECT_FALSE(T::DVAR_FLOAT.isDecisionExpression());
  EXPECT_TRUE(T::DVAR_INTERVAL.isInterval());
  EXPECT_TRUE(T::DVAR_SEQUENCE.isSequence());
  EXPECT_TRUE(T::FUNCTION.isGenericFunction());
  EXPECT_FALSE(T::CUMUL_FUNCTION.isGenericFunction());
  EXPECT_TRUE(T::STEP_FUNCTION.isStepwiseFunction());
  EXPECT_STREQ(GetTypeName(T::SET), "{*}");
  EXPECT_STREQ(GetTypeName(T::TUPLE), "<*>");
  EXPECT_STREQ(GetTypeName(T::FUNCTION), "userFunction");
  EXPECT_STREQ(GetTypeName(T::ALL_INT_ARRAY), "int[ ]");
  EXPECT_STREQ(T::STEP_FUNCTION.getInvokeFunctionName(), "InvokePwlFunction");
  EXPECT_STREQ(T::PWL_FUNCTION.getInvokeFunctionName(), "InvokePwlFunction");
  EXPECT_EQ(T::CUMUL_FUNCTION.getInvokeFunctionName(), nullptr);
  EXPECT_TRUE(T::INT.isPrimitive());
  EXPECT_FALSE(T::DVAR_INT.isPrimitive());
}

TEST(LanguageTypes, PredefinedAssignability) {
  struct Case {
    const QorKalType& target;
    const QorKalType& source;
    bool accepted;
  };
  const Case cases[] = {
      {T::FLOAT, T::INT, true},           {T::FLOAT, T::INT_PLUS, true},
      {T::FLOAT, T::BOOLEAN, true},       {T::INT, T::BOOLEAN, true},
      {T::INT, T::FLOAT, false},          {T::BOOLEAN, T::INT, false},
      {T::BOOLEAN, T::DVAR_BOOLEAN, false}, {T::INT, T::DVAR_BOOLEAN, true},
      {T::DVAR_INT, T::DVAR_BOOLEAN, true}, {T::DVAR_BOOLEAN, T::DVAR_INT, false},
      {T::DVAR_FLOAT, T::DVAR_INT_PLUS, true}, {T::DVAR_INT, T::DEXPR_INT, false},
      {T::DEXPR_INT, T::DVAR_INT, true},  {T::DEXPR_INT, T::DEXPR_INT, true},
      {T::DEXPR_INT, T::DVAR_FLOAT, false}, {T::DVAR_INT, T::INT, false},
      {T::STRING, T::JOKER, true},        {T::JOKER, T::SET, true},
      {T::DVAR_INT, T::JOKER, true},      {T::STRING, T::INT, false},
      {T::RANGE_INT, T::RANGE_INT, true}, {T::RANGE_INT, T::RANGE_FLOAT, false},
      {T::RANGE_INT_OPEN, T::RANGE_INT, true}, {T::RANGE_INT_OPEN, T::RANGE_FLOAT, false},
      {T::INTERVAL, T::DVAR_INTERVAL, true}, {T::SEQUENCE, T::DVAR_SEQUENCE, true},
      {T::CONSTRAINT, T::BOOLEAN, false}, {T::SET, T::INT_SET, true},
      {T::SET, T::INT, false},            {T::FUNCTION, T::PWL_FUNCTION, true},
      {T::PWL_FUNCTION, T::STEP_FUNCTION, false}, {T::CUMUL_FUNCTION, T::FUNCTION, false},
      {T::STATE_FUNCTION, T::STATE_FUNCTION, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.target.isAssignableFrom(c.source), c.accepted)
        << c.target.getId() << " <- " << c.source.getId();
}

TEST(LanguageTypes, SetTypes) {
  Owned own;
  QorKalSetType* sortedInts = own.set(&T::INT, QorKalSetType::SORTED);
  QorKalSetType* floats = own.set(&T::FLOAT);
  QorKalSetType* voids = own.set(&T::VOID_TYPE);
  EXPECT_STREQ(sortedInts->getId(), "sorted {int}");
  EXPECT_STREQ(own.set(&T::STRING, QorKalSetType::REVERSED)->getId(), "reversed {string}");
  EXPECT_TRUE(sortedInts->isAssignableFrom(T::INT_SET));
  EXPECT_TRUE(T::INT_SET.isAssignableFrom(*sortedInts));
  EXPECT_FALSE(floats->isAssignableFrom(T::INT_SET));
  EXPECT_FALSE(T::INT_SET.isAssignableFrom(*floats));
  EXPECT_TRUE(floats->isAssignableFrom(*voids));
  EXPECT_TRUE(T::STRING_SET.isAssignableFrom(*voids));
  EXPECT_FALSE(T::INT_SET.isAssignableFrom(T::RANGE_INT));

  // The index set of an array comprehension also takes an integer range.
  QorKalSetType* marked = own.set(&T::INT);
  marked->setAcceptsRange(1);
  EXPECT_TRUE(marked->isAssignableFrom(T::RANGE_INT));
  EXPECT_FALSE(marked->isAssignableFrom(T::RANGE_FLOAT));
}

TEST(LanguageTypes, EqualityComparesIdsAcrossEnvironments) {
  Owned own;
  EXPECT_TRUE(T::INT_SET == T::INT_SET_ORDERED);
  EXPECT_TRUE(T::INT_SET == T::INT_SET_SORTED);
  QorKalSetType* sortedInts = own.set(&T::INT, QorKalSetType::SORTED);
  EXPECT_FALSE(*sortedInts == T::INT_SET_SORTED);
  QorKalSetType* intsA = own.set(&T::INT);
  QorKalSetType* intsA2 = own.set(&T::INT);
  QorKalSetType* stringsA = own.set(&T::STRING);
  QorKalSetType* intsB = own.set(&T::INT, QorKalSetType::NONE, envB());
  EXPECT_TRUE(*intsA == T::INT_SET);
  EXPECT_TRUE(*intsA == *intsA2);
  EXPECT_EQ(intsA->getId(), intsA2->getId());
  EXPECT_TRUE(*intsA == *intsB);
  EXPECT_FALSE(*intsA == *stringsA);
}

TEST(LanguageTypes, ArrayIdsAndDimensions) {
  Owned own;
  QorKalSetType* strings = own.set(&T::STRING);
  QorKalArrayType* inner = own.keep(new QorKalArrayType(envA(), &T::INT, strings));
  inner->init();
  EXPECT_STREQ(inner->getId(), "int[{string}]");
  QorKalArrayType* outer = own.array(inner, &T::RANGE_INT);
  EXPECT_STREQ(outer->getId(), "int[range][{string}]");
  EXPECT_STREQ(inner->getId(), "int[][{string}]");
  EXPECT_EQ(inner->getParentArray(), outer);
  EXPECT_EQ(outer->getDimensions(), "[range][{string}]");
  EXPECT_EQ(outer->getTargetItemType(), &T::INT);
  EXPECT_EQ(outer->getDimensionCount(), 2);
  EXPECT_EQ(T::ALL_FLOAT_ARRAY.getTargetItemType(), &T::FLOAT);
}

TEST(LanguageTypes, ArrayAssignability) {
  Owned own;
  QorKalArrayType* ints = own.array(&T::INT, &T::RANGE_INT);
  QorKalArrayType* floats = own.array(&T::FLOAT, &T::RANGE_INT);
  QorKalArrayType* dvars = own.array(&T::DVAR_INT, &T::RANGE_INT);
  QorKalArrayType* byStrings = own.array(&T::FLOAT, own.set(&T::STRING));
  QorKalArrayType* inner = own.keep(new QorKalArrayType(envA(), &T::INT, &T::RANGE_INT));
  inner->init();
  QorKalArrayType* twoD = own.array(inner, &T::RANGE_INT);

  EXPECT_TRUE(T::INT_ARRAY.isAssignableFrom(*ints));
  EXPECT_FALSE(T::INT_ARRAY.isAssignableFrom(*floats));
  EXPECT_TRUE(T::FLOAT_ARRAY.isAssignableFrom(*ints));
  EXPECT_FALSE(T::INT_ARRAY.isAssignableFrom(*twoD));
  EXPECT_TRUE(T::ALL_INT_ARRAY.isAssignableFrom(*twoD));
  EXPECT_FALSE(T::ALL_INT_ARRAY.isAssignableFrom(*inner));  // an inner dimension
  EXPECT_TRUE(T::ALL_INT_ARRAY.isAssignableFrom(*dvars));
  EXPECT_TRUE(T::DVAR_INT_ARRAY.isAssignableFrom(*dvars));
  EXPECT_FALSE(T::DVAR_INT_ARRAY.isAssignableFrom(*ints));
  EXPECT_FALSE(T::DEXPR_INT_ARRAY.isAssignableFrom(*ints));
  EXPECT_TRUE(T::ARRAY_BY_RANGE.isAssignableFrom(*floats));
  EXPECT_FALSE(T::ARRAY_BY_RANGE.isAssignableFrom(*byStrings));
  EXPECT_TRUE(floats->isAssignableFrom(*ints));
  EXPECT_FALSE(ints->isAssignableFrom(*floats));
}

TEST(LanguageTypes, IndexTypesAndSolutionTypes) {
  Owned own;
  EXPECT_EQ(QorKalArrayType::GetIndexType(T::RANGE_INT), &T::INT);
  EXPECT_EQ(QorKalArrayType::GetIndexType(T::RANGE_FLOAT), &T::FLOAT);
  EXPECT_EQ(QorKalArrayType::GetIndexType(T::STRING_SET), &T::STRING);
  EXPECT_THROW(QorKalArrayType::GetIndexType(T::INT), QorKalInternal);

  EXPECT_EQ(T::DVAR_BOOLEAN.getSolutionType(0), &T::INT);
  EXPECT_EQ(T::DVAR_BOOLEAN.getSolutionType(1), &T::FLOAT);
  EXPECT_EQ(T::DVAR_FLOAT.getSolutionType(0), &T::FLOAT);
  EXPECT_EQ(T::DVAR_INTERVAL.getSolutionType(0), &T::TUPLE);
  EXPECT_EQ(T::DVAR_SEQUENCE.getSolutionType(0), &T::TUPLE_SET);
  EXPECT_EQ(T::CUMUL_FUNCTION.getSolutionType(0), &T::STEP_FUNCTION);
  EXPECT_THROW(T::PWL_FUNCTION.getSolutionType(0), QorKalInternal);
  EXPECT_THROW(T::INT.getSolutionType(0), QorKalInternal);

  QorKalArrayType* dvars = own.array(&T::DVAR_INT, &T::RANGE_INT);
  const QorKalType* solution = dvars->getSolutionType(0);
  EXPECT_STREQ(solution->getId(), "int[range]");
  EXPECT_EQ(dvars->getSolutionType(0), solution);
  EXPECT_STREQ(dvars->getSolutionType(1)->getId(), "float[range]");
}

TEST(LanguageTypes, TupleIdsAndKeys) {
  Owned own;
  auto* t = own.keep(new QorKalTupleType(envA()));
  EXPECT_STREQ(t->getId(), "INCOMPLETE");
  t->addComponent(T::STRING, "a", 1);
  t->addComponent(T::FLOAT, "b", 0);
  t->addComponent(T::INT, "c", 1);
  t->close();
  EXPECT_STREQ(t->getId(), "<!a:string,b:float,!c:int>");
  const QorKalTupleType* key = t->getKeyType();
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->getComponentCount(), 2);
  EXPECT_STREQ(key->getId(), "<a:string,c:int>");
  EXPECT_EQ(key->getKeyOf(), t);
  ASSERT_NE(key->getKeyIndexes(), nullptr);
  EXPECT_EQ(*key->getKeyIndexes(), (std::vector<long>{0, 2}));
  EXPECT_TRUE(t->isIndexableAs(*t));
  EXPECT_TRUE(key->isIndexableAs(*t) == false);

  auto* plain = own.keep(new QorKalTupleType(envA()));
  plain->addComponent(T::INT, "x", 0);
  plain->addComponent(T::INT, "y", 0);
  plain->close();
  EXPECT_STREQ(plain->getId(), "<x:int,y:int>");
  ASSERT_NE(plain->getKeyType(), nullptr);
  EXPECT_EQ(plain->getKeyType()->getComponentCount(), 2);
  EXPECT_EQ(plain->getKeyType()->getId(), plain->getId());
  EXPECT_EQ(*plain->getKeyType()->getKeyIndexes(), (std::vector<long>{0, 1}));

  auto* empty = own.keep(new QorKalTupleType(envA()));
  empty->close();
  EXPECT_STREQ(empty->getId(), "<>");
  ASSERT_NE(empty->getKeyType(), nullptr);
  EXPECT_EQ(empty->getKeyType()->getComponentCount(), 0);
}

TEST(LanguageTypes, TupleComponentLookup) {
  Owned own;
  auto* t = own.keep(new QorKalTupleType(envA()));
  t->addComponent(T::STRING, "name", 1);
  t->addComponent(T::FLOAT, "cap", 0);
  t->close();
  EXPECT_EQ(t->findComponentIndex("cap"), 1);
  EXPECT_EQ(t->findComponentIndex(""), -1);
  EXPECT_EQ(t->findComponentIndex(nullptr), -1);
  EXPECT_TRUE(t->hasComponent("name"));
  EXPECT_EQ(t->getComponent("cap"), &T::FLOAT);
  try {
    t->getComponentIndex("size");
    FAIL();
  } catch (const QorKalTupleType::NoComponent& e) {
    EXPECT_STREQ(e.getKalMessage().getLocalized(), "Expecting component in tuple <!name:string,cap:float>, found size.");
  }
  try {
    t->checkComponentIndex(2);
    FAIL();
  } catch (const QorKalTupleType::NoComponent& e) {
    EXPECT_STREQ(e.getKalMessage().getLocalized(), "Expecting component in tuple <!name:string,cap:float>, found 2.");
  }
  EXPECT_THROW(t->checkComponentIndex(-1), QorKalTupleType::NoComponent);

  // A named declaration gives its name to messages.
  QorKalNamedType named(envA(), *t, "Site");
  t->setSchemaType(&named);
  EXPECT_STREQ(GetTypeName(*t), "Site");
  t->setSchemaType(nullptr);
}

TEST(LanguageTypes, TupleAssignabilityAndKeyIndexing) {
  Owned own;
  auto make = [&](std::initializer_list<std::tuple<const QorKalType*, const char*, long>> comps) {
    auto* t = own.keep(new QorKalTupleType(envA()));
    for (auto& [type, name, key] : comps) t->addComponent(*type, name, key);
    t->close();
    return t;
  };
  QorKalTupleType* route = make({{&T::STRING, "orig", 1}, {&T::STRING, "dest", 1}, {&T::FLOAT, "cost", 0}});
  QorKalTupleType* sameShape = make({{&T::STRING, "o", 0}, {&T::STRING, "d", 0}, {&T::INT, "c", 0}});
  QorKalTupleType* pair = make({{&T::STRING, "", 0}, {&T::STRING, "", 0}});
  EXPECT_TRUE(route->isAssignableFrom(*sameShape));  // float accepts int, no schema on the source
  EXPECT_FALSE(sameShape->isAssignableFrom(*route));
  EXPECT_FALSE(route->isAssignableFrom(*pair));
  EXPECT_TRUE(T::TUPLE.isAssignableFrom(*route));
  EXPECT_TRUE(route->isAssignableFrom(T::TUPLE));
  EXPECT_FALSE(route->isIndexableAs(*pair));
  EXPECT_TRUE(route->getKeyType()->isIndexableAs(*pair));

  QorKalSetType* routes = own.set(route);
  EXPECT_TRUE(routes->isIndexableWith(*pair));
  EXPECT_TRUE(routes->isIndexableWith(*route));
  // An array indexed by the set of routes accepts one whose index tuples are key tuples.
  QorKalArrayType* byRoute = own.array(&T::FLOAT, routes);
  QorKalArrayType* byPair = own.array(&T::FLOAT, own.set(pair));
  EXPECT_TRUE(byRoute->isAssignableFrom(*byPair));

  // A schema on the source makes key components count.
  QorKalTupleType* keyless = make({{&T::STRING, "a", 0}, {&T::STRING, "b", 0}, {&T::FLOAT, "c", 0}});
  keyless->useAnonymousSchema();
  EXPECT_STREQ(keyless->getSchemaType()->getId(), "anonymoustuple<a:string,b:string,c:float>");
  EXPECT_FALSE(route->isAssignableFrom(*keyless));
  EXPECT_TRUE(keyless->isAssignableFrom(*route));
}

TEST(LanguageTypes, TupleReferences) {
  Owned own;
  auto* site = own.keep(new QorKalTupleType(envA()));
  site->addComponent(T::STRING, "id", 1);
  site->addComponent(T::FLOAT, "cap", 0);
  site->close();
  auto* link = own.keep(new QorKalTupleType(envA()));
  link->addComponent(*site, "from", 0);
  link->addComponent(T::INT, "w", 0);
  link->close();
  auto* byKey = own.keep(new QorKalTupleType(envA()));
  byKey->addComponent(T::STRING, "", 0);
  byKey->addComponent(T::INT, "", 0);
  byKey->close();
  QorKalSetType* links = own.set(link);
  EXPECT_FALSE(links->isReferencingAs(*byKey));
  links->setTupleReference(0);
  EXPECT_TRUE(links->isTupleReference(0));
  EXPECT_FALSE(links->isReferencingAs(*byKey));  // the key is a string, not a tuple
  auto* siteKey = own.keep(new QorKalTupleType(envA()));
  siteKey->addComponent(T::STRING, "", 0);
  siteKey->close();
  auto* byKeyTuple = own.keep(new QorKalTupleType(envA()));
  byKeyTuple->addComponent(*siteKey, "", 0);
  byKeyTuple->addComponent(T::INT, "", 0);
  byKeyTuple->close();
  EXPECT_TRUE(links->isReferencingAs(*byKeyTuple));
  EXPECT_TRUE(links->isAssignableFrom(*own.set(byKeyTuple)));
  EXPECT_THROW(links->setTupleReference(-1), QorWrongUsage);
  EXPECT_THROW(links->setTupleReference(2), QorWrongUsage);
}

TEST(LanguageTypes, NamedTypeForwards) {
  Owned own;
  QorKalSetType* ints = own.set(&T::INT);
  QorKalNamedType named(envA(), *ints, "S");
  EXPECT_STREQ(named.getName(), "S");
  EXPECT_STREQ(GetTypeName(named), "S");
  EXPECT_TRUE(named.isSet());
  EXPECT_EQ(named.asSet(), ints);
  EXPECT_TRUE(T::INT_SET.isAssignableFrom(named));
  QorKalNamedType range(envA(), T::RANGE_INT, "R");
  EXPECT_TRUE(T::RANGE_INT.isAssignableFrom(range));
  EXPECT_EQ(QorKalArrayType::GetIndexType(range), &T::INT);
  QorKalNamedType pwl(envA(), T::PWL_FUNCTION, "f");
  EXPECT_TRUE(T::PWL_FUNCTION.isAssignableFrom(pwl));
  EXPECT_FALSE(pwl.isGenericFunction());
}

TEST(LanguageOperators, NamesAndRangeOperators) {
  using O = QorKalOperator;
  EXPECT_EQ(O::MINUS.getName(), O::NEG.getName());
  EXPECT_NE(&O::MINUS, &O::NEG);
  EXPECT_EQ(O::DIVINT.getName(), "DIV");
  EXPECT_EQ(O::IN_OPER.getName(), "IN");
  struct Case {
    const O& first;
    const O& second;
    const O& combined;
  };
  const Case cases[] = {{O::LE, O::LE, O::LELE}, {O::LE, O::LT, O::LELT}, {O::LT, O::LE, O::LTLE},
                        {O::LT, O::LT, O::LTLT}, {O::GE, O::GE, O::GEGE}, {O::GE, O::GT, O::GEGT},
                        {O::GT, O::GE, O::GTGE}, {O::GT, O::GT, O::GTGT}, {O::LE, O::GE, O::NO_RANGE_OP},
                        {O::GT, O::LT, O::NO_RANGE_OP}, {O::EQ, O::LE, O::NO_RANGE_OP}};
  for (const Case& c : cases)
    EXPECT_EQ(&O::GetRangeOp(c.first, c.second), &c.combined) << c.first.getName() << c.second.getName();
  EXPECT_EQ(O::LELT.getName(), "<=.<");
}

}  // namespace
