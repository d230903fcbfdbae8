// Set constraints of the modelling layer: builder checks and their messages,
// the fields each builder records, private copies of sets and arrays,
// display, clones, visits and the empty extraction hooks.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/setvars/set_constraints.h"
#include "modelling/setvars/set_functions.h"
#include "tests/modelling/constraints/refusals.h"

namespace {

// Collects the objects a constraint reports as its operands.
class Children : public QorExtractableVisitor {
 public:
  void visitChildren(QorExtractableI*, QorExtractableI* child) override { seen.push_back(child); }
  void visitChildren(QorExtractableI*, QorExtractableArray children) override {
    for (long i = 0; i < children.getSize(); ++i) seen.push_back(children[i]);
  }
  std::vector<QorExtractableI*> seen;
};

// The fields of the three inclusion and disjointness classes.
struct Sensed {
  QorIntSetVar var1, var2;
  QorIntSet set;
  long sense = -1;
};

template <class X>
bool readSensed(QorConstraintI* c, Sensed& out) {
  if (!c->isType(X::GetTypeInfo())) return false;
  auto* x = static_cast<X*>(c);
  out = Sensed{x->var1, x->var2, x->set, x->sense};
  return true;
}

Sensed sensedOf(QorConstraintI* c) {
  Sensed out;
  if (!readSensed<QorIntSubsetI>(c, out) && !readSensed<QorIntSubsetEqI>(c, out))
    EXPECT_TRUE(readSensed<QorIntNullIntersectI>(c, out));
  return out;
}

class SetConstraintsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    other.end();
    env.end();
  }
  QorIntArray ints(std::initializer_list<long> values) {
    QorIntArray a(env, 0);
    for (long v : values) a.add(v);
    return a;
  }
  QorIntSetVar var(std::initializer_list<long> values) { return QorIntSetVar(env, ints(values)); }
  QorIntSet set(std::initializer_list<long> values) { return QorIntSet(env.getImpl(), ints(values), 0); }
  static std::string text(const QorExtractableI* x) {
    std::ostringstream os;
    x->display(os);
    return os.str();
  }
  static std::vector<std::string> lines(const QorExtractableI* x) {
    std::vector<std::string> out;
    std::istringstream in(text(x));
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
  template <class X>
  static X* as(QorConstraint c) {
    EXPECT_TRUE(c.getImpl()->isType(X::GetTypeInfo())) << c.getImpl()->getRttiTypeName();
    return static_cast<X*>(c.getImpl());
  }
  static std::vector<QorExtractableI*> children(QorExtractableI* x) {
    Children v;
    x->visitSubExtractables(&v);
    return v.seen;
  }
  QorEnv env;
  QorEnv other;
};

TEST_F(SetConstraintsTest, InclusionBuildersRecordTheVariableFirstAndTheirSense) {
  QorIntSetVar a = var({1, 2}), b = var({1, 2, 3});
  QorIntSet s = set({1});
  QorNumSet floats = set({4}).toNumSet();
  struct Case {
    const char* title;
    QorConstraint c;
    QorIntSetVar var2;
    long sense;
    std::vector<QorInt> set;
  };
  const Case cases[] = {
      {"two variables", QorSubset(env, a, b), b, 1, {}},
      {"constant then variable", QorSubset(env, s, a), QorIntSetVar(), 1, {1}},
      {"variable then constant", QorSubsetEq(env, a, s), QorIntSetVar(), 0, {1}},
      {"floats then variable", QorNullIntersect(env, floats, a), QorIntSetVar(), 1, {4}},
      {"variable then floats", QorSubsetEq(env, a, floats), QorIntSetVar(), 0, {4}},
  };
  for (const Case& k : cases) {
    const Sensed c = sensedOf(k.c.getImpl());
    EXPECT_EQ(c.var1.getImpl(), a.getImpl()) << k.title;
    EXPECT_EQ(c.var2.getImpl(), k.var2.getImpl()) << k.title;
    EXPECT_EQ(c.sense, k.sense) << k.title;
    std::vector<QorInt> got;
    if (c.set.getImpl())
      for (QorIntSet::Iterator it(c.set); it.ok(); ++it) got.push_back(*it);
    EXPECT_EQ(got, k.set) << k.title;
    EXPECT_NE(c.set.getImpl(), s.getImpl()) << k.title;
  }
  EXPECT_STREQ(QorSubset(env, a, b).getImpl()->getRttiTypeName(), "QorIntSubsetI");
  EXPECT_STREQ(QorSubsetEq(env, a, b).getImpl()->getRttiTypeName(), "QorIntSubsetEqI");
  EXPECT_STREQ(QorNullIntersect(env, a, b).getImpl()->getRttiTypeName(), "QorIntNullIntersectI");
  // The constraint keeps its own copy and lives in the variables' environment.
  QorConstraint c = QorSubset(other, s, a);
  s.add(5);
  EXPECT_FALSE(as<QorIntSubsetI>(c)->set.contains(5));
  EXPECT_EQ(c.getImpl()->getEnv(), env.getImpl());
  c.getImpl()->end();
  EXPECT_EQ(s.getSize(), 2);
}

TEST_F(SetConstraintsTest, BuildersRefuseEmptyAndMixedOperandsInOrder) {
  QorIntSetVar a = var({1}), none;
  QorIntSetVar far(other, QorIntArray(other, 1, 1L));
  QorIntSet s = set({1});
  QorNumSet floats = s.toNumSet();
  int object = 0;
  QorAnyArray items(env, 0);
  items.add(&object);
  QorAnySetVar oa(env, items), noObjects;
  QorAnyArray farItems(other, 0);
  farItems.add(&object);
  QorAnySetVar ofar(other, farItems);
  ExpectRefusals({
      {"first variable", [&] { QorSubset(env, none, a); }, "Using empty QorIntSetVar handle."},
      {"set before variable", [&] { QorSubset(env, QorIntSet(), none); }, "Using empty QorIntSet handle."},
      {"float set", [&] { QorSubsetEq(env, QorNumSet(), a); }, "Using empty QorNumSet handle."},
      {"environments", [&] { QorNullIntersect(env, a, far); }, "Constraint mixing environments."},
      {"object variables", [&] { QorSubset(env, noObjects, oa); }, "Using empty QorAnySetVar handle."},
      {"object environments", [&] { QorSubset(env, oa, ofar); }, "Constraint mixing environements."},
      {"object set converted first", [&] { QorSubset(env, noObjects, QorAnySet()); }, "Using empty QorAnySet handle."},
      {"member variable first", [&] { QorMember(env, QorIntVar(), none); }, "Using empty QorIntVar handle."},
      {"member of an empty set variable", [&] { QorNotMember(env, 3, none); }, "Using empty QorIntSetVar handle."},
      {"disjoint array", [&] { QorAllNullIntersect(env, QorIntSetVarArray()); },
       "Using empty QorIntSetVarArray handle."},
      {"equality with a set of another environment", [&] { (void)(a == QorIntSet(other.getImpl(), 0)); },
       "Constraint mixing environments"},
      {"difference with a set of another environment", [&] { (void)(a != QorIntSet(other.getImpl(), 0)); },
       "Constraint mixing environments."},
      {"difference with an empty float set", [&] { (void)(a != QorNumSet()); }, "Using empty QorNunSet handle."},
      {"object equality goes to the integer checks", [&] { (void)(noObjects == oa); },
       "Using empty QorIntSetVar handle."},
      {"object difference checks its own handles", [&] { (void)(noObjects != oa); },
       "Using empty QorAnySetVar handle."},
      {"intersection with an environment argument of its own", [&] { QorEqIntersection(other, a, a, a); },
       "Constraint mixing environments."},
      {"union, empty third variable", [&] { QorEqUnion(other, a, a, none); }, "Using empty QorIntSetVar handle."},
      {"object union over an array elsewhere",
       [&] { QorEqUnion(env, oa, QorAnySetVarArray(other, 1, ofar)); }, "Constraint mixing environments."},
      {"partition array", [&] { QorPartition(env, QorAnySetVarArray()); }, "Using empty QorAnySetVarArray handle."},
      {"partition of a variable elsewhere", [&] { QorEqPartition(env, a, QorIntSetVarArray(other, 1, far)); },
       "Constraint mixing environments."},
      {"object partition of a variable elsewhere",
       [&] { QorEqPartition(env, oa, QorAnySetVarArray(other, 1, ofar)); }, "Constraint mixing environements."},
  });
}

TEST_F(SetConstraintsTest, EqualityPutsTheVariableFirstOnEitherSide) {
  QorIntSetVar a = var({1, 2});
  QorIntSet s = set({2});
  for (QorConstraint c : {a != s, s != a}) {
    auto* d = as<QorIntSetDiffI>(c);
    EXPECT_EQ(d->var1.getImpl(), a.getImpl());
    EXPECT_EQ(d->var2.getImpl(), nullptr);
    EXPECT_TRUE(d->set.contains(2));
    EXPECT_NE(d->set.getImpl(), s.getImpl());
  }
  QorConstraint eq = a == var({3});
  const std::vector<std::string> l = lines(eq.getImpl());
  EXPECT_EQ(l.front(), "QorIntSetEqI (" + std::to_string(eq.getImpl()->getId()) + ")");
  EXPECT_EQ(l.back(), "  set ");
}

TEST_F(SetConstraintsTest, MembershipDisplaysItsFieldsAndNameReplacesTheIdentifier) {
  QorIntSetVar a = var({5});
  QorConstraint m = QorMember(env, 5, a);
  auto* member = as<QorIntMemberI>(m);
  EXPECT_EQ(member->var.getImpl(), nullptr);
  EXPECT_EQ(member->val, 5);
  EXPECT_EQ(text(member), "QorIntMemberI (" + std::to_string(member->getId()) +
                              ")\n  setvar IntSetVar\npossibleSet{ 5 }\nrequiredSet{ }\n\n  var \n  val 5\n");
  member->setName("m");
  EXPECT_EQ(lines(member).front(), "QorIntMemberI (m)");
  QorIntVar x(env, 0, 9);
  auto* withVar = as<QorIntNotMemberI>(QorNotMember(env, x, a));
  EXPECT_EQ(withVar->val, 0);
  EXPECT_EQ(children(withVar), (std::vector<QorExtractableI*>{a.getImpl(), x.getImpl()}));
}

TEST_F(SetConstraintsTest, ArraysArePrivateCopiesPrintedTenToALine) {
  QorIntSetVarArray parts(env, 0);
  for (int i = 0; i < 11; ++i) parts.add(QorIntSetVar(env, ints({})).getImpl());
  QorConstraint disjoint = QorAllNullIntersect(env, parts);
  parts.add(var({1}).getImpl());
  auto* d = as<QorIntAllNullIntersectI>(disjoint);
  EXPECT_EQ(d->array.getSize(), 11);
  const std::string empty = "IntSetVar\npossibleSet{ }\nrequiredSet{ }\n";
  std::string expected = "  array [";
  for (int i = 0; i < 11; ++i) {
    if (i) expected += i == 10 ? ",\n" : ", ";
    expected += empty;
  }
  expected += "]\n";
  const std::string shown = text(d);
  EXPECT_EQ(shown.substr(shown.find('\n') + 1), expected);

  QorConstraint none = QorPartition(env, QorIntSetVarArray(env, 0));
  EXPECT_EQ(lines(none.getImpl()).back(), "  vars []");

  QorConstraint withValues = QorPartition(env, QorIntSetVarArray(env, 0), ints({1, 2, 3}));
  EXPECT_EQ(lines(withValues.getImpl()).back(), "  vals [1, 2, 3]");
  // Ending the constraint leaves the caller's variables alone.
  QorIntSetVar kept = var({4});
  QorConstraint eq = QorEqPartition(env, kept, QorIntSetVarArray(env, 1, kept));
  eq.getImpl()->end();
  EXPECT_EQ(kept.getPossibleSet().getFirst(), 4);
}

TEST_F(SetConstraintsTest, ClonesReplaceOperandsBySetsAndVariablesOfTheTarget) {
  QorIntSetVar a = var({1, 2}), b = var({3}), c = var({4});
  QorConstraint subset = QorSubset(env, a, set({1}));
  QorConstraint unionOf = QorEqUnion(env, a, b, c);
  QorConstraint partition = QorPartition(env, QorIntSetVarArray(env, 2, a, b), ints({7, 8}));
  // One cloning session: each variable has one clone in the target.
  const long took = other.getImpl()->lockCloning();
  auto* s = static_cast<QorIntSubsetI*>(other.getImpl()->getClone(subset.getImpl()));
  EXPECT_EQ(s->getEnv(), other.getImpl());
  EXPECT_EQ(s->getName(), nullptr);
  EXPECT_EQ(s->var2.getImpl(), nullptr);
  EXPECT_EQ(s->set.getEnv(), other.getImpl());
  EXPECT_EQ(s->sense, 0);
  auto* u = static_cast<QorIntEqUnionI*>(other.getImpl()->getClone(unionOf.getImpl()));
  EXPECT_EQ(u->var1.getImpl(), other.getImpl()->getClone(a.getImpl()));
  EXPECT_EQ(u->var3.getImpl(), other.getImpl()->getClone(c.getImpl()));
  auto* p = static_cast<QorIntPartition2I*>(other.getImpl()->getClone(partition.getImpl()));
  as<QorIntPartition2I>(partition)->vals[0] = 99;
  EXPECT_EQ(p->vals[0], 7);
  EXPECT_EQ(p->vars[1], other.getImpl()->getClone(b.getImpl()));
  if (took) other.getImpl()->unlockCloning();
}

TEST_F(SetConstraintsTest, FunctionConstraintsChooseTheirClassAndKeepTheMappingWord) {
  QorIntSetVar index = var({1, 2}), image = var({});
  QorIntVar total(env, 0, 100, "total");
  int mapping = 0;
  QorConstraint sum = QorEqSum(other, index, total, QorFunction<QorInt, QorIntVar>(&mapping));
  EXPECT_STREQ(sum.getImpl()->getRttiTypeName(), "QorEqIntToIntVarSumI");
  EXPECT_EQ(sum.getImpl()->getEnv(), env.getImpl());
  sum.getImpl()->setName("c1");
  EXPECT_EQ(lines(sum.getImpl()).front(), "QorEqIntToIntVarSumI (c1)");
  EXPECT_EQ(lines(sum.getImpl()).back(), "  f Function: QorInt->QorIntVar");

  QorConstraint unionOf = QorEqUnion(other, index, image, QorFunction<QorInt, QorInt>(&mapping));
  EXPECT_EQ(unionOf.getImpl()->getEnv(), other.getImpl());

  int a = 0;
  QorAnyArray items(env, 0);
  items.add(&a);
  QorAnySetVar objects(env, items);
  QorConstraint fromObjects = QorEqUnion(env, objects, objects, QorFunction<QorAny, QorAny>(&mapping));
  EXPECT_STREQ(fromObjects.getImpl()->getRttiTypeName(), "QorEqIntToIntUnionI");
  EXPECT_EQ(lines(fromObjects.getImpl()).back(), "  f Function: QorInt->QorInt");
  auto* clone = static_cast<QorEqIntToIntUnionI*>(other.getImpl()->getClone(fromObjects.getImpl()));
  EXPECT_EQ(clone->f.getImpl(), &mapping);

  ExpectRefusals({
      {"object union with another environment argument",
       [&] { QorEqUnion(other, objects, objects, QorFunction<QorAny, QorAnySetVar>(&mapping)); },
       "Constraint mixing environments"},
      {"object union, empty result", [&] { QorEqUnion(env, objects, QorIntSetVar(), QorFunction<QorAny, QorInt>()); },
       "Using empty QorIntSetVar handle"},
      {"object sum, empty result", [&] { QorEqMax(env, objects, QorIntVar(), QorFunction<QorAny, QorInt>()); },
       "Using empty QorIntVar handle"},
  });
  std::ostringstream os;
  os << QorFunction<QorNum, QorAnySetVar>();
  EXPECT_EQ(os.str(), "Function: QorNum->QorAnySetVar");
}

TEST_F(SetConstraintsTest, HooksAreEmptyUntilAnEngineFillsThem) {
  QorIntSetVar a = var({1});
  for (QorConstraint c : {QorSubset(env, a, a), QorMember(env, 1, a), QorEqUnion(env, a, a, a),
                          QorPartition(env, QorIntSetVarArray(env, 1, a)),
                          QorEqMin(env, a, QorIntVar(env, 0, 1), QorFunction<QorInt, QorInt>())}) {
    EXPECT_THROW(c.getImpl()->extractToCP(QorAlgorithm()), QorAlgorithm::ExtractFailure);
    EXPECT_THROW(c.getImpl()->unextractFromCP(QorAlgorithm(), nullptr), QorAlgorithm::RemoveFailure);
  }
}

}  // namespace
