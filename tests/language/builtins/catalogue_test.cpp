#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "language/builtins/builtin.h"
#include "language/builtins/context.h"
#include "modelling/env/env.h"

namespace {

using T = QorKalType;

QorEnvI* testEnv() {
  static QorEnvI* e = new QorEnvI();
  return e;
}

class FunctionCatalogue : public ::testing::Test {
protected:
  QorKalFunctionTable* table = QorKalFunctionTable::GetInstance(testEnv());

  const QorKalFunction* find(const char* name, QorKalTypeList types, long variadic = 0) {
    return table->find(QorKalFunctionId(name, QorKalSignature(testEnv(), types, variadic)));
  }
  std::string className(const char* name, QorKalTypeList types) {
    const QorKalFunction* f = find(name, types);
    return f ? f->getClassName() : "none";
  }
  bool available(QorKalFunctionContext* context, const char* name, QorKalTypeList types) {
    return context->isAvailable(QorKalFunctionId(name, QorKalSignature(testEnv(), types)));
  }

  std::vector<QorKalType*> made;
  ~FunctionCatalogue() override {
    for (auto it = made.rbegin(); it != made.rend(); ++it) delete *it;
  }
  const QorKalArrayType* array(const QorKalType* item, const QorKalType* index) {
    auto* a = new QorKalArrayType(testEnv(), item, index);
    a->init();
    made.push_back(a);
    return a;
  }
  const QorKalSetType* set(const QorKalType* item) {
    auto* s = new QorKalSetType(testEnv(), item, QorKalSetType::NONE);
    s->init();
    made.push_back(s);
    return s;
  }
  const QorKalTupleType* tuple(std::initializer_list<std::pair<const QorKalType*, long>> comps) {
    auto* t = new QorKalTupleType(testEnv());
    int i = 0;
    for (auto& [type, key] : comps) t->addComponent(*type, ("c" + std::to_string(i++)).c_str(), key);
    t->close();
    made.push_back(t);
    return t;
  }
};

TEST_F(FunctionCatalogue, CountsOfRegistrationsAndNames) {
  EXPECT_EQ(table->getFunctionCount(), 354);
  EXPECT_EQ(table->getMap().getNameCount(), 159u);
  EXPECT_EQ(table->getMap().get("operator?:")->size(), 11u);
  EXPECT_EQ(table->getMap().get("staticLex")->size(), 10u);
  EXPECT_EQ(table->getMap().get("prev")->size(), 9u);
  EXPECT_EQ(QorKalFunctionTable::GetInstance(testEnv()), table);
  EXPECT_TRUE(table->exists("operator+"));
  EXPECT_TRUE(table->exists("staticLex"));
  EXPECT_FALSE(table->exists("nosuchfunction"));
}

TEST_F(FunctionCatalogue, EveryRegistrationResolvesUnderItsName) {
  long count = 0;
  for (const std::string& name : table->getMap().getSortedNames()) {
    for (const QorKalFunction* f : *table->getMap().get(name.c_str())) {
      const QorKalFunction* found = table->find(f->getId());
      ASSERT_NE(found, nullptr) << f->getId().toString();
      EXPECT_STREQ(found->getName(), f->getName());
      EXPECT_TRUE(found->getSignature().isCallableAs(f->getSignature())) << f->getId().toString();
      EXPECT_NE(f->getClassName(), nullptr);
      ++count;
    }
  }
  EXPECT_EQ(count, 354);
}

TEST_F(FunctionCatalogue, ResolutionFollowsRegistrationOrder) {
  struct Case {
    const char* name;
    QorKalTypeList types;
    const char* className;
  };
  const T *I = &T::INT, *F = &T::FLOAT, *B = &T::BOOLEAN, *S = &T::STRING;
  const Case cases[] = {
      {"operator==", {I, I}, "EqInt"},
      {"operator!=", {I, I}, "NeNum"},
      {"operator<=", {I, F}, "LeNum"},
      {"operator<", {I, I}, "LtInt"},
      {"operator<", {S, S}, "LtSymbol"},
      {"operator%", {I, I}, "ModInt"},
      {"operatorMOD", {I, I}, "ModInt"},
      {"pow", {F, I}, "PowNum"},
      {"operator^", {I, I}, "PowNum"},
      {"operator+", {I, &T::DVAR_INT}, "PlusInt"},
      {"operator+", {I, F}, "PlusNum"},
      {"operator/", {I, I}, "DivNum"},
      {"operator-", {I}, "NegInt"},
      {"operator-", {&T::DVAR_FLOAT}, "NegNum"},
      {"rand", {&T::VOID_TYPE}, "RandInt0"},
      {"rand", {I}, "RandInt"},
      {"operator&&", {B, B}, "AndCt"},
      {"operator&&", {B, B, B}, "BooleanBlock"},
      // A boolean decision variable reads as an integer, not as a constraint.
      {"operator&&", {&T::DVAR_BOOLEAN, B}, "none"},
      {"prev", {&T::DVAR_SEQUENCE, &T::DVAR_INTERVAL, &T::DVAR_INTERVAL}, "PreviousCt"},
      {"prev", {&T::INT_SET, I}, "PrevInt"},
      {"prev", {&T::STRING_SET, S, I}, "PrevNSymbol"},
      {"maxl", {I, I, I}, "MaxlInt"},
      {"maxl", {I, F}, "MaxlNum"},
      {"append", {I, I, I}, "AppendScal"},
      {"append", {I}, "none"},
      {"operatorIN", {I, &T::RANGE_INT}, "InRangeInt"},
      {"operatorIN", {I, &T::INT_SET_SORTED}, "InInt"},
      {"operatorIN", {I, &T::FLOAT_SET}, "InNum"},
      {"operatorSUM", {&T::DVAR_FLOAT}, "SumNum"},
      {"operatorSUM", {&T::CUMUL_FUNCTION}, "SumCumulFct"},
      {"operator<=.<=", {I, &T::DVAR_INT, I}, "RangeCtLELEInt"},
      {"operator<=.<=", {I, &T::CUMUL_FUNCTION, I}, "RangeCtLELECumul"},
      {"operator>.>=", {F, F, F}, "RangeCtGTGENum"},
      {"operator?:", {B, I, I}, "ConditionalInt"},
      {"operator?:", {B, I, F}, "ConditionalNum"},
      {"operator?:", {B, &T::PWL_FUNCTION, &T::PWL_FUNCTION}, "ConditionalPwlFunction"},
      {"card", {&T::RANGE_INT}, "CardRange"},
      {"card", {&T::STRING_SET}, "Card"},
      {"staticLex", {F, F, F, F, F}, "StaticLexNumListMC"},
      {"staticLex", {I, I}, "StaticLex2MC"},
      {"ftoi", {F}, "FtoI"},
      {"startOf", {&T::DVAR_INTERVAL}, "StartOf"},
      {"startOf", {&T::DVAR_INTERVAL, I}, "StartOfBin"},
      {"noOverlap", {&T::DVAR_SEQUENCE}, "NoOverlapCt"},
      {"keySet", {&T::TUPLE_SET}, "KeySet"},
      {"alwaysEqual", {&T::STATE_FUNCTION, I, I, I, I, I}, "AlwaysEqualStateIntIntIntIntIntCt"},
      {"itoa", {F}, "none"},
      {"nosuch", {I}, "none"},
  };
  for (const Case& c : cases) EXPECT_EQ(className(c.name, c.types), c.className) << c.name;

  const QorKalFunction* mod = find("operator%", {I, I});
  const QorKalFunction* mod2 = find("operatorMOD", {I, I});
  EXPECT_NE(mod, mod2);
}

TEST_F(FunctionCatalogue, SignatureMatchingAndText) {
  const T *I = &T::INT, *B = &T::BOOLEAN;
  QorKalSignature boolVariadic(testEnv(), *B, 1);
  QorKalSignature intsVariadic(testEnv(), *I, *I, 1);
  EXPECT_FALSE(boolVariadic.isCallableAs(QorKalSignature(testEnv(), QorKalTypeList{})));
  EXPECT_TRUE(boolVariadic.isCallableAs(QorKalSignature(testEnv(), *B)));
  EXPECT_TRUE(boolVariadic.isCallableAs(QorKalSignature(testEnv(), QorKalTypeList(10, B))));
  EXPECT_FALSE(intsVariadic.isCallableAs(QorKalSignature(testEnv(), *I)));
  EXPECT_FALSE(QorKalSignature(testEnv(), *B).isCallableAs(boolVariadic));
  // A variadic call is matched on the declared last position only.
  QorKalSignature variadicCall(testEnv(), QorKalTypeList{I, I, &T::STRING}, 1);
  EXPECT_TRUE(intsVariadic.isCallableAs(variadicCall));

  EXPECT_EQ(QorKalSignature(testEnv(), *I, T::FLOAT).toString(), "(int,float)");
  EXPECT_EQ(boolVariadic.toString(), "(boolean, ...)");
  EXPECT_EQ(QorKalSignature(testEnv(), QorKalTypeList{}).toString(), "(void)");
  EXPECT_EQ(QorKalFunctionId("card", QorKalSignature(testEnv(), T::INT_SET)).toString(), "card({int})");
  QorKalFunctionId op = QorKalOperator::LELT.getFunctionId(QorKalSignature(testEnv(), *I, *I, *I));
  EXPECT_STREQ(op.getName(), "operator<=.<");
  EXPECT_STREQ(QorKalOperator::NEG.getFunctionId(QorKalSignature(testEnv(), *I)).getName(), "operator-");
}

TEST_F(FunctionCatalogue, ResultTypes) {
  const T *I = &T::INT, *F = &T::FLOAT, *DI = &T::DVAR_INT, *DF = &T::DVAR_FLOAT;
  struct Case {
    const char* name;
    QorKalTypeList lookup;
    QorKalTypeList args;
    const QorKalType* result;
  };
  const QorKalTypeList none;
  const Case cases[] = {
      {"operator+", {DI, I}, {DI, I}, &T::DEXPR_INT},
      {"operator+", {I, I}, {I, I}, &T::INT},
      {"operator+", {DF, I}, {DF, I}, &T::DEXPR_FLOAT},
      {"operator==", {DF, I}, {DF, I}, &T::BOOLEAN},
      {"operator-", {DI}, {DI}, &T::DEXPR_INT},
      {"abs", {DF}, {DF}, &T::DEXPR_FLOAT},
      {"ftoi", {DF}, {DF}, &T::DEXPR_INT},
      {"sgn", {DF}, {DF}, &T::DEXPR_INT},
      {"trunc", {F}, {F}, &T::FLOAT},
      {"itoa", {DI}, {DI}, &T::STRING},
      {"operatorSUM", {DI}, {&T::VOID_TYPE, DI}, &T::DEXPR_INT},
      {"operatorSUM", {DF}, {&T::VOID_TYPE, DF}, &T::DEXPR_FLOAT},
      {"operatorSUM", {I}, {&T::VOID_TYPE, I}, &T::INT},
      {"operatorALL", {I}, {&T::RANGE_INT_OPEN, I}, &T::INT_ARRAY},
      {"operatorALL", {DI}, {&T::RANGE_INT_OPEN, DI}, &T::DVAR_INT_ARRAY},
      {"operatorALL", {DF}, {&T::RANGE_INT, DF}, &T::DVAR_FLOAT_ARRAY},
      {"operatorALL", {&T::DEXPR_INT}, {&T::RANGE_INT_OPEN, &T::DEXPR_INT}, &T::ERROR_TYPE},
      {"operatorALL", {F}, {&T::RANGE_FLOAT, F}, &T::ERROR_TYPE},
      {"operatorALL", {&T::DVAR_INTERVAL}, {&T::RANGE_INT_OPEN, &T::DVAR_INTERVAL}, &T::DVAR_INTERVAL_ARRAY},
      {"append", {I, I}, {DI, DI}, &T::DVAR_INT_ARRAY},
      {"append", {I, I}, {I, I}, &T::INT_ARRAY},
      {"append", {I, I}, {&T::DEXPR_INT, DI}, &T::ERROR_TYPE},
      {"pulse", {I, I, I}, {I, DI, I}, &T::ERROR_TYPE},
      {"pulse", {I, I, I}, {I, I, I}, &T::CUMUL_FUNCTION},
      {"InvokePwlFunction", {&T::STEP_FUNCTION, F}, {&T::STEP_FUNCTION, F}, &T::FLOAT},
      {"InvokePwlFunction", {&T::CUMUL_FUNCTION, F}, {&T::CUMUL_FUNCTION, F}, &T::ERROR_TYPE},
      {"segmentValue", {&T::STATE_FUNCTION, I}, {&T::STATE_FUNCTION, I}, &T::INT},
      {"segmentValue", {&T::PWL_FUNCTION, I}, {&T::PWL_FUNCTION, I}, &T::ERROR_TYPE},
      {"alwaysIn", {&T::CUMUL_FUNCTION, &T::INTERVAL, I, I}, {&T::CUMUL_FUNCTION, &T::DVAR_INTERVAL, I, DI},
       &T::ERROR_TYPE},
      {"alwaysIn", {&T::CUMUL_FUNCTION, &T::INTERVAL, I, I}, {&T::CUMUL_FUNCTION, &T::DVAR_INTERVAL, I, I},
       &T::BOOLEAN},
      {"operator?:", {&T::BOOLEAN, &T::STEP_FUNCTION, &T::STEP_FUNCTION},
       {&T::BOOLEAN, &T::STEP_FUNCTION, &T::STEP_FUNCTION}, &T::STEP_FUNCTION},
      {"operator?:", {&T::BOOLEAN, &T::STEP_FUNCTION, &T::PWL_FUNCTION},
       {&T::BOOLEAN, &T::STEP_FUNCTION, &T::PWL_FUNCTION}, &T::ERROR_TYPE},
  };
  for (const Case& c : cases) {
    const QorKalFunction* f = find(c.name, c.lookup);
    ASSERT_NE(f, nullptr) << c.name;
    EXPECT_EQ(f->invokedType(c.args), c.result) << c.name << " " << f->getClassName();
  }
}

TEST_F(FunctionCatalogue, ResultTypesOverUserTypes) {
  const QorKalTupleType* route = tuple({{&T::STRING, 1}, {&T::STRING, 1}, {&T::FLOAT, 0}});
  const QorKalTupleType* other = tuple({{&T::INT, 0}});
  const QorKalTupleType* key = tuple({{&T::STRING, 0}, {&T::STRING, 0}});
  const QorKalSetType* routes = set(route);
  const QorKalSetType* others = set(other);
  const QorKalArrayType* ints = array(&T::INT, &T::RANGE_INT);
  const QorKalArrayType* inner = array(&T::INT, &T::RANGE_INT);
  array(inner, &T::RANGE_INT);
  const QorKalArrayType* dvars = array(&T::DVAR_INT, &T::RANGE_INT);

  auto type = [&](const char* name, QorKalTypeList args) -> const QorKalType* {
    const QorKalFunction* f = find(name, args);
    return f ? f->invokedType(args) : nullptr;
  };
  EXPECT_EQ(type("first", {routes}), route);
  EXPECT_EQ(type("next", {routes, key}), route);
  EXPECT_EQ(type("next", {routes, key, &T::INT}), &T::ERROR_TYPE);
  EXPECT_EQ(type("ord", {routes, route}), &T::INT);
  EXPECT_EQ(type("item", {routes, key}), route);
  EXPECT_EQ(type("operatorIN", {key, routes}), &T::BOOLEAN);
  EXPECT_EQ(type("operatorIN", {other, routes}), &T::ERROR_TYPE);
  EXPECT_EQ(type("operatorUNION", {routes, routes}), routes);
  EXPECT_EQ(type("operatorUNION", {routes, others}), &T::ERROR_TYPE);
  EXPECT_EQ(type("operator==", {route, other}), &T::ERROR_TYPE);
  EXPECT_EQ(type("operator==", {route, route}), &T::BOOLEAN);
  EXPECT_EQ(type("allDifferent", {ints}), &T::BOOLEAN);
  EXPECT_EQ(find("allDifferent", {inner}), nullptr);  // an inner dimension is no whole array
  EXPECT_EQ(type("element", {dvars, &T::INT}), &T::DVAR_INT);
  EXPECT_EQ(type("element", {ints, &T::DVAR_INT}), &T::INT);
  EXPECT_EQ(type("allowedAssignments", {routes, &T::INT, &T::INT}), &T::ERROR_TYPE);
  EXPECT_EQ(type("allowedAssignments", {routes, &T::INT, &T::INT, &T::INT}), &T::BOOLEAN);
  EXPECT_EQ(type("noOverlap", {&T::DVAR_SEQUENCE, routes}), &T::ERROR_TYPE);
  const QorKalTupleType* trans = tuple({{&T::INT, 0}, {&T::INT, 0}, {&T::INT, 0}});
  EXPECT_EQ(type("noOverlap", {&T::DVAR_SEQUENCE, set(trans)}), &T::BOOLEAN);
  EXPECT_STREQ(table->transitionSetType->getId(), "{<from:int,to:int,transition:int>}");
}

TEST_F(FunctionCatalogue, Contexts) {
  const T *I = &T::INT, *F = &T::FLOAT, *DI = &T::DVAR_INT, *DF = &T::DVAR_FLOAT;
  QorKalFunctionContext* vorax = table->voraxContext;
  QorKalFunctionContext* cp = table->cpContext;
  QorKalFunctionContext* eval = table->evalContext;
  QorKalFunctionContext* post = table->postEvalContext;
  EXPECT_STREQ(vorax->getName(), "VORAX");
  EXPECT_STREQ(post->getName(), "POSTEVAL");

  EXPECT_FALSE(available(vorax, "operator<", {DF, F}));
  EXPECT_FALSE(available(vorax, "operator<", {DI, I}));
  EXPECT_TRUE(available(vorax, "operator!=", {DI, I}));
  EXPECT_FALSE(available(vorax, "operator!=", {DF, I}));
  EXPECT_TRUE(available(vorax, "operator^", {DF, I}));
  EXPECT_FALSE(available(vorax, "operator^", {F, DF}));
  EXPECT_FALSE(available(vorax, "alternative", {&T::DVAR_INTERVAL, &T::DVAR_INTERVAL_ARRAY}));
  EXPECT_FALSE(available(vorax, "operator%", {DI, I}));
  EXPECT_TRUE(available(vorax, "operator%", {I, I}));
  EXPECT_TRUE(available(vorax, "operator<.<", {I, I, I}));
  EXPECT_FALSE(available(vorax, "sqrt", {DF}));
  EXPECT_TRUE(available(vorax, "sqrt", {F}));
  EXPECT_FALSE(available(vorax, "item", {&T::INT_SET, DI}));

  EXPECT_TRUE(available(cp, "allDifferent", {&T::DVAR_INT_ARRAY}));
  EXPECT_FALSE(available(cp, "allDifferent", {&T::DEXPR_INT_ARRAY}));
  EXPECT_TRUE(available(cp, "operator<", {DI, I}));
  EXPECT_FALSE(available(cp, "operator<", {F, F}));
  EXPECT_FALSE(available(cp, "slack", {&T::CONSTRAINT}));

  EXPECT_FALSE(available(eval, "segmentValue", {&T::STATE_FUNCTION, I}));
  EXPECT_TRUE(available(post, "segmentValue", {&T::STATE_FUNCTION, I}));
  // Allowed entries come first, and an int parameter takes an integer variable.
  EXPECT_TRUE(available(post, "segmentValue", {&T::STATE_FUNCTION, DI}));
  EXPECT_TRUE(available(post, "slack", {&T::CONSTRAINT}));
  EXPECT_FALSE(available(table->defaultContext, "nosuch", {I}));
  EXPECT_TRUE(available(table->defaultContext, "sqrt", {F}));

  EXPECT_FALSE(cp->supportDecisionVariable(T::DVAR_FLOAT));
  EXPECT_TRUE(cp->supportDecisionVariable(T::DVAR_BOOLEAN));
  EXPECT_TRUE(cp->supportDecisionVariable(T::DVAR_INTERVAL));
  EXPECT_TRUE(vorax->supportDecisionVariable(T::DVAR_FLOAT));
  EXPECT_FALSE(eval->supportDecisionVariable(T::DVAR_INT));
  EXPECT_FALSE(vorax->supportArraySlot(T::INT_ARRAY, T::DVAR_INT));
  EXPECT_TRUE(cp->supportArraySlot(T::INT_ARRAY, T::DVAR_INT));
  EXPECT_FALSE(table->defaultContext->allowDecisionVariables());
  EXPECT_FALSE(eval->allowDecisionVariables());
  EXPECT_TRUE(post->allowDecisionVariables());
  EXPECT_TRUE(vorax->allowDecisionVariables());

  std::ostringstream out;
  table->defaultContext->printOn(out);
  EXPECT_EQ(out.str(), "FunctionContext DEFAULT\n");
}

TEST_F(FunctionCatalogue, Listings) {
  std::vector<std::string> general{"stale"}, cpOnly;
  table->getFunctionNames(general);
  table->getFunctionNamesCP(cpOnly);
  std::set<std::string> all(general.begin(), general.end());
  for (const std::string& n : cpOnly) EXPECT_TRUE(all.insert(n).second) << n;
  EXPECT_EQ(all.count("stale"), 0u);
  EXPECT_EQ(all.count("InvokePwlFunction"), 0u);
  for (const std::string& n : all) EXPECT_NE(n.rfind("operator", 0), 0u) << n;
  auto has = [](const std::vector<std::string>& v, const char* n) {
    return std::find(v.begin(), v.end(), n) != v.end();
  };
  EXPECT_TRUE(has(cpOnly, "allDifferent"));
  EXPECT_TRUE(has(cpOnly, "noOverlap"));
  EXPECT_TRUE(has(general, "sqrt"));
  EXPECT_TRUE(has(general, "slack"));  // refused by both engines
  EXPECT_TRUE(std::is_sorted(general.begin(), general.end()));

  std::ostringstream out;
  table->printOn(out);
  std::string text = out.str();
  EXPECT_EQ(text.rfind("+++ QorKalFunctionTable START\n", 0), 0u);
  EXPECT_NE(text.find("  operator==(int,int):boolean DEFAULT EVAL VORAX CP POST\n"), std::string::npos);
  EXPECT_NE(text.find("+++ QorKalFunctionTable DONE\n"), std::string::npos);
}

TEST(CatalogueLifetime, ReleaseBuildsAnewAndEndsWithTheEnvironment) {
  QorEnvI env;
  QorKalFunctionTable* first = QorKalFunctionTable::GetInstance(&env);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(QorKalFunctionTable::GetInstance(&env), first);
  QorKalFunctionTable::ReleaseInstance(&env);
  QorKalFunctionTable* second = QorKalFunctionTable::GetInstance(&env);
  EXPECT_EQ(second->getFunctionCount(), 354);
  // A table deleted directly leaves no property behind.
  delete second;
  EXPECT_FALSE(env.hasProperty(QorKalFunctionTable::INSTANCE_NAME));
  EXPECT_NE(QorKalFunctionTable::GetInstance(&env), nullptr);  // ended with the environment
}

}  // namespace
