#include <cmath>
#include <cstring>
#include <map>

#include "catalog_fixture.h"
#include "engine/model/catalog/signature_table.h"
#include "engine/model/var_nodes.h"

namespace {

using F = QacLaFlavor;
using S = QacLaSignature;

TEST_F(CatalogFixture, BuildsEveryRowSortedAndIndexedByType) {
  ASSERT_EQ(catalog.getNbSignatures(), 366);
  for (int64_t i = 1; i < catalog.getNbSignatures(); ++i) {
    EXPECT_LT(QacLaCmpSignatures(catalog.getSignature(i - 1), catalog.getSignature(i)), 0) << i;
  }
  int64_t total = 0;
  for (int t = 0; t < QacLaNbTypes; ++t) {
    int64_t n;
    const QacLaSignature* const* slice = catalog.getSignaturesOfType(QacLaType(t), n);
    for (int64_t k = 0; k < n; ++k) { EXPECT_EQ(slice[k]->objectType, t); }
    total += n;
  }
  EXPECT_EQ(total, 366);
  int64_t n;
  catalog.getSignaturesOfType(QacLaType::None, n);
  EXPECT_EQ(n, 0);
  catalog.getSignaturesOfType(QacLaType::UserObject, n);
  EXPECT_EQ(n, 0);
  for (int64_t i = 1; i <= 366; ++i) { EXPECT_EQ(catalog.getSignatureByIndex(i)->index, i); }
}

TEST_F(CatalogFixture, GroupsFunctionsOperatorsAndTypedArrays) {
  ASSERT_EQ(catalog.getNbOperations(), 245);
  std::map<int64_t, int> bySize;
  int64_t overloads = 0;
  for (int64_t i = 0; i < catalog.getNbOperations(); ++i) {
    const QacLaOperation& op = catalog.getOperation(i);
    ++bySize[op.overloadCount];
    overloads += op.overloadCount;
    EXPECT_EQ(catalog.findOperation(op.getName()), &op);
    for (int64_t k = 1; k < op.overloadCount; ++k) { EXPECT_LT(op.overloads[k - 1]->index, op.overloads[k]->index); }
  }
  EXPECT_EQ(overloads, 313);
  EXPECT_EQ(bySize, (std::map<int64_t, int>{{1, 206}, {2, 27}, {3, 4}, {4, 3}, {5, 1}, {6, 4}}));
  // Old capitalised names are operations of their own.
  ASSERT_NE(catalog.findOperation("Value"), nullptr);
  ASSERT_NE(catalog.findOperation("value"), nullptr);
  EXPECT_NE(catalog.findOperation("Value"), catalog.findOperation("value"));
  EXPECT_EQ(catalog.findOperation("nosuch"), nullptr);
  EXPECT_EQ(catalog.findOperation("+"), nullptr);

  const struct {
    const QacLaOperation& op;
    const char* symbol;
    int64_t count;
  } ops[] = {{catalog.greaterOp, ">", 2},    {catalog.equalOp, "==", 2},         {catalog.plusOp, "+", 3},
             {catalog.timesOp, "*", 2},      {catalog.andOp, "&&", 1},          {catalog.lessOrEqualOp, "<=", 6},
             {catalog.diffOp, "!=", 2},      {catalog.greaterOrEqualOp, ">=", 6}, {catalog.notOp, "!", 1},
             {catalog.floatDivOp, "/", 1},   {catalog.ifThenOp, "=>", 1},       {catalog.lessOp, "<", 2},
             {catalog.orOp, "||", 1},        {catalog.modOp, "%", 1},           {catalog.minusOp, "-", 6},
             {catalog.powerOp, "^", 1},      {catalog.intDivOp, "div", 1}};
  for (const auto& o : ops) {
    EXPECT_EQ(o.op.overloadCount, o.count) << o.symbol;
    EXPECT_STREQ(o.op.getName(), o.symbol);
    EXPECT_EQ(catalog.findOperator(o.symbol), &o.op);
  }
  int arrays = 0;
  for (int64_t i = 1; i <= 366; ++i) {
    const QacLaSignature* s = catalog.getSignatureByIndex(i);
    if (s->elementFlavor == 0) continue;
    ++arrays;
    if (std::strcmp(s->name, "_cumulAtomArray") != 0 || catalog.findTypedArray(s->name) == s) {
      EXPECT_EQ(catalog.findTypedArray(s->name), s) << s->name;
    }
  }
  EXPECT_EQ(arrays, 12);
  EXPECT_STREQ(catalog.intArraySignature->name, "intArray");
  EXPECT_STREQ(catalog.floatArraySignature->name, "floatArray");
  EXPECT_STREQ(catalog.intervalVarArraySignature->name, "intervalVarArray");
  EXPECT_STREQ(catalog.tupleSetSignature->name, "tupleSet");
}

const QacLaSignature* firstNamed(const QacLaCatalog& c, const char* name, int64_t nbParams = -1) {
  const QacLaOperation* op = c.findOperation(name);
  if (!op) return nullptr;
  for (int64_t k = 0; k < op->overloadCount; ++k) {
    if (nbParams < 0 || op->overloads[k]->maxParams == nbParams) return op->overloads[k];
  }
  return nullptr;
}

TEST_F(CatalogFixture, RecordsFollowTheirPrototypes) {
  const struct {
    int64_t index;
    const char* name;
    int64_t minParams, maxParams, minChildren, maxChildren;
    int priority;
    F result;
  } cases[] = {
      {1, "", 1, 1, 0, 0, 0, F::Int},
      {2, "", 1, 1, 0, 0, 0, F::Float},
      {3, "true", 0, 0, 0, 0, -1, F::BoolExpr},
      {5, "intVar", 0, 0, 0, S::AnyNumberOfChildren, -1, F::IntExpr},
      {11, "intArray", 0, 0, 0, S::AnyNumberOfChildren, -1, F::IntArray},
      {19, "+", 2, 2, 2, 2, 4, F::IntExpr},
      {21, "-", 1, 1, 1, 1, 1, F::IntExpr},
      {251, "_stateCondition", 6, 8, 2, 2, -1, F::Constraint},
      {252, "_stateCondition", 7, 9, 1, 1, -1, F::Constraint},
      {366, "_neighborhood", 3, 3, 2, 2, -1, F::Annotation},
  };
  for (const auto& c : cases) {
    const QacLaSignature* s = catalog.getSignatureByIndex(c.index);
    EXPECT_STREQ(s->name, c.name) << c.index;
    EXPECT_EQ(s->minParams, c.minParams) << c.index;
    EXPECT_EQ(s->maxParams, c.maxParams) << c.index;
    EXPECT_EQ(s->minChildren, c.minChildren) << c.index;
    EXPECT_EQ(s->maxChildren, c.maxChildren) << c.index;
    EXPECT_EQ(s->priority, c.priority) << c.index;
    EXPECT_EQ(s->getResultFlavor(), c.result) << c.index;
  }
  EXPECT_EQ(catalog.getSignatureByIndex(3)->paramSpecs, nullptr);
  EXPECT_EQ(catalog.getSignatureByIndex(1)->variant, 1);
  EXPECT_EQ(catalog.getSignatureByIndex(2)->variant, 0);
  for (int64_t i = 5; i <= 8; ++i) {
    EXPECT_EQ(catalog.getSignatureByIndex(i)->variant, i - 5);
    EXPECT_EQ(catalog.getSignatureByIndex(i)->hasFlag(S::SetTimesMark), i >= 7);
  }

  const QacLaSignature* pack = firstNamed(catalog, "pack");
  ASSERT_NE(pack, nullptr);
  EXPECT_EQ(pack->minParams, 3);
  EXPECT_EQ(pack->maxParams, 4);
  EXPECT_EQ(pack->minChildren, 3);
  EXPECT_EQ(pack->maxChildren, 4);
  EXPECT_EQ(pack->getDefault(3), 0);

  const QacLaSignature* sd = firstNamed(catalog, "standardDeviation");
  ASSERT_NE(sd, nullptr);
  EXPECT_EQ(sd->minChildren, 1);
  EXPECT_EQ(sd->maxChildren, 1);
  EXPECT_EQ(sd->getDefault(1), -INFINITY);
  EXPECT_EQ(sd->getDefault(2), INFINITY);

  const QacLaSignature* affine = firstNamed(catalog, "_affine");
  ASSERT_NE(affine, nullptr);
  EXPECT_EQ(affine->maxParams, 3);
  EXPECT_EQ(affine->maxChildren, 1);
  EXPECT_EQ(affine->childPosition(1), 0);
  EXPECT_EQ(affine->childPosition(0), -1);

  const QacLaSignature* noOverlap = firstNamed(catalog, "noOverlap");
  ASSERT_NE(noOverlap, nullptr);
  while (std::strstr(noOverlap->prototype, "sequenceVar sequence") == nullptr) {
    noOverlap = catalog.getSignatureByIndex(noOverlap->index + 1);
  }
  EXPECT_EQ(noOverlap->minChildren, 1);
  EXPECT_EQ(noOverlap->maxChildren, 2);

  EXPECT_EQ(catalog.getSignatureByIndex(165)->getDefault(2), 1);  // alternative's cardinality

  const struct {
    int64_t index;
    int32_t minVersion, maxVersion;
  } windows[] = {{60, 12630, 99999}, {100, 12630, 99999}, {311, 0, 99999}, {315, 0, 12609},
                 {317, 0, 12619},    {319, 0, 12599},     {364, 0, 12609}, {365, 0, 99999}};
  for (const auto& w : windows) {
    EXPECT_EQ(catalog.getSignatureByIndex(w.index)->minVersion, w.minVersion) << w.index;
    EXPECT_EQ(catalog.getSignatureByIndex(w.index)->maxVersion, w.maxVersion) << w.index;
  }
}

TEST_F(CatalogFixture, EveryRowKeepsTheRecordInvariants) {
  for (int64_t i = 1; i <= 366; ++i) {
    const QacLaSignature* s = catalog.getSignatureByIndex(i);
    SCOPED_TRACE(s->prototype);
    EXPECT_LE(0, s->minParams);
    EXPECT_LE(s->minParams, s->maxParams);
    EXPECT_LE(s->minChildren, s->maxChildren);
    EXPECT_EQ(s->paramSpecs != nullptr, s->maxParams > 0);
    if (s->elementFlavor) { EXPECT_EQ(s->maxParams, 0); }
    if (s->hasFlag(S::FreeArguments)) {
      EXPECT_TRUE(s->hasFlag(S::TrailingCommaAllowed));
      EXPECT_EQ(s->maxChildren, S::AnyNumberOfChildren);
    }
    EXPECT_EQ(s->hasFlag(S::TrailingCommaAllowed), s->hasFlag(S::FreeArguments) || s->elementFlavor != 0);
    for (int64_t p = 0; p < s->maxParams; ++p) {
      F f = s->getParamFlavor(p);
      EXPECT_EQ(s->isChildParam(p), f != F::Int && f != F::Float);
    }
  }
}

// A call of each overload with arguments of exactly its parameter flavors
// finds the overload, or an earlier one of the same name that accepts them.
TEST_F(CatalogFixture, EveryPrototypeResolvesByNameAndFlavors) {
  int self = 0;
  for (int64_t i = 1; i <= 366; ++i) {
    const QacLaSignature* s = catalog.getSignatureByIndex(i);
    SCOPED_TRACE(s->prototype);
    int64_t version = s->maxVersion == 99999 ? std::max<int64_t>(s->minVersion, kCurrent) : s->maxVersion;
    if (s->name[0] == '\0') {
      EXPECT_EQ(s->objectType, uint8_t(QacLaType::Constant));
      continue;
    }
    if (s->elementFlavor) {
      if (s->index != 310) { EXPECT_EQ(catalog.findTypedArray(s->name), s); }
      continue;
    }
    const QacLaOperation* op = s->isFunction() ? catalog.findOperation(s->name) : catalog.findOperator(s->name);
    ASSERT_NE(op, nullptr);
    if (s->hasFlag(S::FreeArguments)) {
      ASSERT_EQ(op->overloadCount, 1);
      EXPECT_EQ(op->overloads[0], s);
      continue;
    }
    for (int64_t required = s->minParams; required <= s->maxParams; ++required) {
      QacLaParamList list;
      for (int64_t p = 0; p < required; ++p) {
        F f = s->getParamFlavor(p);
        if (f == F::Int) {
          list.append(QacLaParameter::number(3));
        } else if (f == F::Float) {
          list.append(QacLaParameter::number(2.5));
        } else {
          list.append(QacLaParameter::node(node(f)));
        }
      }
      int64_t unfit;
      const QacLaSignature* chosen = QacLaCatalog::chooseOverload(*op, list, version, unfit);
      ASSERT_NE(chosen, nullptr) << "with " << required << " arguments";
      EXPECT_LE(chosen->index, s->index);
      EXPECT_STREQ(chosen->name, s->name);
      if (chosen == s && required == s->maxParams) ++self;
    }
  }
  // Overloads shadowed by an earlier one of the same name are the exception.
  EXPECT_GT(self, 300);
}

struct BadCall {
  const char* name;
  std::vector<QacLaParameter> args;
  int64_t version;
  std::vector<std::string> errors;
};

TEST_F(CatalogFixture, FailedCallsReportTheirErrors) {
  QacLaObject* ie = node(F::IntExpr);
  QacLaObject* ct = node(F::Constraint);
  QacLaObject* unknown = node(F::Unknown);
  QacLaParameter named = QacLaParameter::number(1);
  named.setAttribute(QacLaLocation("f.ztr", 1, 9), "n");
  const std::vector<BadCall> calls = {
      {"Value", {}, kCurrent, {"7 'Value' is not a function."}},
      {"allDiff", {QacLaParameter::node(ie)}, 12609, {"7 'allDiff' is not a function."}},
      {"abs", {QacLaParameter::node(ie), QacLaParameter::node(ie)}, kCurrent,
       {"38 No matching function to call 'abs(intExpr, intExpr)'. Candidates are:",
        "41    intExpr abs(intExpr x)", "41    floatExpr abs(floatExpr x)"}},
      {"sizeOf", {QacLaParameter::node(ie)}, kCurrent,
       {"36 Cannot convert parameter 1 of function sizeOf from intExpr to intervalVar."}},
      {"count", {QacLaParameter::node(ie)}, kCurrent, {"12 Function count requires 2 parameter(s)."}},
      {"sizeOf", {}, kCurrent, {"13 Function sizeOf requires 1-2 parameters."}},
      {"abs", {named}, kCurrent, {"26 Named parameters are not supported here."}},
      {"abs", {QacLaParameter::range(1, 3)}, kCurrent, {"21 Range syntax 'a..b' is not allowed here."}},
      {"abs", {QacLaParameter::pair(1, 2)}, kCurrent, {"263 Invalid expression."}},
      {"abs", {QacLaParameter::node(ct)}, kCurrent,
       {"112 Constraint 'UserObject' is a top level constraint, it cannot be used in an expression."}},
      {"abs", {QacLaParameter::node(unknown)}, kCurrent, {}},
  };
  for (const BadCall& c : calls) {
    SCOPED_TRACE(c.name);
    reporter._errors->reset();
    const QacLaOperation* op = catalog.findOperation(c.name);
    ASSERT_NE(op, nullptr);
    QacLaParamList* list = new QacLaParamList;
    for (const QacLaParameter& p : c.args) list->append(p);
    EXPECT_EQ(catalog.parseFunction(QacLaLocation("f.ztr", 1, 1), &reader, *op, list, c.version), nullptr);
    EXPECT_EQ(errors(), c.errors);
  }
}

TEST_F(CatalogFixture, TrailingCommaIsRefusedWhereNotAllowed) {
  QacLaParamList* list = new QacLaParamList;
  list->append(QacLaParameter::number(1.5));
  list->append(QacLaParameter::number(2.5));
  list->trailingComma = QacLaLocation("f.ztr", 2, 17);
  EXPECT_EQ(catalog.parseFunction(QacLaLocation("f.ztr", 2, 1), &reader, *catalog.findOperation("floatVar"), list,
                                  kCurrent),
            nullptr);
  EXPECT_EQ(errors(), std::vector<std::string>{"256 Trailing comma is not allowed here."});
  EXPECT_EQ(reporter._errors->getMessage(0).location.column, 17);
}

TEST_F(CatalogFixture, OperatorFailuresDescribeTheirOperands) {
  QacLaObject* ie = node(F::IntExpr);
  QacLaObject* itv = node(F::IntervalVar);
  const struct {
    const QacLaOperation& op;
    std::vector<QacLaParameter> args;
    std::vector<std::string> errors;
  } cases[] = {
      {catalog.minusOp,
       {QacLaParameter::node(itv)},
       {"40 No matching operator for '-intervalVar'. Candidates are:", "41    intExpr = intExpr - intExpr",
        "41    intExpr = - intExpr", "41    floatExpr = floatExpr - floatExpr", "41    floatExpr = - floatExpr",
        "41    cumulExpr = cumulExpr - cumulExpr", "41    cumulExpr = - cumulExpr"}},
      {catalog.plusOp,
       {QacLaParameter::node(ie), QacLaParameter::node(itv)},
       {"40 No matching operator for 'intExpr + intervalVar'. Candidates are:", "41    intExpr = intExpr + intExpr",
        "41    floatExpr = floatExpr + floatExpr", "41    cumulExpr = cumulExpr + cumulExpr"}},
      {catalog.plusOp, {QacLaParameter::node(ie), QacLaParameter::node(node(F::Constraint))},
       {"112 Constraint 'UserObject' is a top level constraint, it cannot be used in an expression."}},
  };
  for (const auto& c : cases) {
    reporter._errors->reset();
    QacLaParamList list;
    for (const QacLaParameter& p : c.args) list.append(p);
    EXPECT_EQ(catalog.parseOperator(QacLaLocation(), &reader, c.op, &list, kCurrent), nullptr);
    EXPECT_EQ(errors(), c.errors);
  }
}

TEST_F(CatalogFixture, GroupsOfCandidatesCountOnceAgainstTheLimit) {
  reporter._sameMessageLimit = 1;
  QacLaObject* ie = node(F::IntExpr);
  for (int i = 0; i < 3; ++i) {
    QacLaParamList* list = new QacLaParamList;
    list->append(QacLaParameter::node(ie));
    list->append(QacLaParameter::node(ie));
    catalog.parseFunction(QacLaLocation(), &reader, *catalog.findOperation("abs"), list, kCurrent);
  }
  EXPECT_EQ(errors(), (std::vector<std::string>{
                          "38 No matching function to call 'abs(intExpr, intExpr)'. Candidates are:",
                          "41    intExpr abs(intExpr x)", "41    floatExpr abs(floatExpr x)",
                          "38    Too many errors of this type. Suppressing further errors of this type."}));
}

TEST_F(CatalogFixture, OverloadsAreTriedInCreationOrder) {
  const struct {
    const char* name;
    std::vector<QacLaParameter> args;
    const char* prototype;
  } cases[] = {
      {"abs", {QacLaParameter::number(2)}, "intExpr abs(intExpr x)"},
      {"abs", {QacLaParameter::number(2.5)}, "floatExpr abs(floatExpr x)"},
      {"element", {QacLaParameter::node(nullptr), QacLaParameter::node(nullptr)}, nullptr},
  };
  for (const auto& c : cases) {
    QacLaParamList list;
    for (const QacLaParameter& p : c.args) list.append(p);
    int64_t unfit;
    const QacLaSignature* s = QacLaCatalog::chooseOverload(*catalog.findOperation(c.name), list, kCurrent, unfit);
    if (c.prototype) {
      ASSERT_NE(s, nullptr);
      EXPECT_STREQ(s->prototype, c.prototype);
    } else {
      EXPECT_EQ(s, nullptr);
    }
  }
}

TEST_F(CatalogFixture, CompletionFillsNumbersAndDefaults) {
  const QacLaSignature* pack = firstNamed(catalog, "pack");
  QacLaObject* arr = node(F::IntExprArray);
  QacLaParamList list;
  list.append(QacLaParameter::node(arr));
  list.append(QacLaParameter::node(arr));
  list.append(QacLaParameter::node(node(F::IntArray)));
  ASSERT_EQ(list.tryMatch(pack), -1);
  list.prepareForCall(pack);
  ASSERT_EQ(list.getCount(), 4);
  EXPECT_EQ(list[3].kind, QacLaParameter::Node);
  EXPECT_EQ(list[3].getNode(), nullptr);

  const QacLaSignature* count = firstNamed(catalog, "count");
  QacLaParamList c;
  c.append(QacLaParameter::node(arr));
  c.append(QacLaParameter::node(model.createConstant(4)));
  ASSERT_EQ(c.tryMatch(count), -1);
  c.prepareForCall(count);
  EXPECT_EQ(c[1].kind, QacLaParameter::Number);
  EXPECT_EQ(c[1].getNumber(), 4);

  QacLaParamList big;
  big.append(QacLaParameter::number(9007199254740992.0));
  EXPECT_EQ(big.tryMatch(catalog.getSignatureByIndex(1)), 0);  // beyond 2^53 - 1 counts as float
  EXPECT_EQ(big.tryMatch(catalog.getSignatureByIndex(2)), -1);
  QacLaParamList none;
  EXPECT_EQ(none.tryMatch(count), 9007199254740991);
}

TEST_F(CatalogFixture, UnbuiltFamiliesStopNamingTheFunction) {
  QacLaObject* ie = node(F::IntExpr);
  QacLaParamList* list = new QacLaParamList;
  list->append(QacLaParameter::node(ie));
  try {
    catalog.parseFunction(QacLaLocation(), &reader, *catalog.findOperation("mutableIntExpr"), list, kCurrent);
    FAIL() << "mutableIntExpr has no construction yet";
  } catch (const QacException& e) {
    EXPECT_EQ(e.getCode(), 1000);
    EXPECT_STREQ(e.getMessage(), "Not implemented: 'intExpr mutableIntExpr(intExpr expr)'.");
  }
  const QacLaSignature* pending = firstNamed(catalog, "mutableIntExpr");
  EXPECT_THROW(pending->doCheckObject(ie), QacException);
  EXPECT_THROW(pending->evaluate(ie, nullptr), QacException);
  EXPECT_THROW(pending->convert(nullptr, ie), QacException);
}

TEST_F(CatalogFixture, DataObjectsAreBuiltFromCalls) {
  QacLaParamList* fv = new QacLaParamList;
  fv->append(QacLaParameter::number(-1.5));
  fv->append(QacLaParameter::number(4));
  QacLaObject* x = catalog.parseFunction(QacLaLocation("m.ztr", 4, 3), &reader, *catalog.findOperation("floatVar"),
                                         fv, kCurrent);
  ASSERT_NE(x, nullptr);
  ASSERT_TRUE(x->isType(QacLaType::FloatVar));
  EXPECT_EQ(static_cast<QacLaFloatVar*>(x)->getLB(), -1.5);
  EXPECT_EQ(model.getLocation(x->getId()).line, 4);
  EXPECT_EQ(catalog.getSignatureFor(x, 0)->index, 9);
  QacLaParamList* back = catalog.getSignatureFor(x, 0)->getParameters(nullptr, x);
  ASSERT_EQ(back->getCount(), 2);
  EXPECT_EQ((*back)[1].getNumber(), 4);
  delete back;

  QacLaParamList* ia = new QacLaParamList;
  ia->append(QacLaParameter::range(1, 3));
  ia->append(QacLaParameter::number(7));
  QacLaObject* a = catalog.parseArray(QacLaLocation(), &reader, catalog.intArraySignature, ia);
  ASSERT_NE(a, nullptr);
  ASSERT_TRUE(a->isType(QacLaType::IntArray));
  const QacLaIntArray* values = static_cast<const QacLaIntArray*>(a);
  ASSERT_EQ(values->getSize(), 4);
  EXPECT_EQ(values->getValue(3), 7);
  QacLaParamList* written = catalog.getSignatureFor(a, 0)->getParameters(nullptr, a);
  ASSERT_EQ(written->getCount(), 2);
  EXPECT_EQ((*written)[0].kind, QacLaParameter::Range);
  EXPECT_EQ((*written)[0].getMax(), 3);
  EXPECT_EQ((*written)[1].getNumber(), 7);
  delete written;

  QacLaParamList* k = new QacLaParamList;
  k->append(QacLaParameter::number(2.9));
  QacLaParamList* kf = new QacLaParamList;
  kf->append(QacLaParameter::number(-2.9));
  QacLaObject* c = catalog.getSignatureByIndex(1)->constructObject(QacLaLocation(), &reader, k);
  QacLaObject* cn = catalog.getSignatureByIndex(1)->constructObject(QacLaLocation(), &reader, kf);
  double v;
  ASSERT_TRUE(QacLaConstantValue(c, v));
  EXPECT_EQ(v, 2);
  ASSERT_TRUE(QacLaConstantValue(cn, v));
  EXPECT_EQ(v, -2);
  delete k;
  delete kf;
}

TEST_F(CatalogFixture, ArrayLiteralsCheckTheirElements) {
  QacLaParameter named = QacLaParameter::number(1);
  named.setAttribute(QacLaLocation(), "a");
  const struct {
    std::vector<QacLaParameter> args;
    std::vector<std::string> errors;
    bool built;
  } cases[] = {
      {{}, {}, true},
      {{named}, {"27 Array values cannot be named."}, false},
      {{QacLaParameter::pair(1, 2)}, {"263 Invalid expression."}, false},
      {{QacLaParameter::node(node(F::IntExpr)), QacLaParameter::node(node(F::IntervalVar))},
       {"37 Cannot convert element 2 of array intExprArray from intervalVar to intExpr."},
       false},
      {{QacLaParameter::node(node(F::BoolExpr)), QacLaParameter::number(3)}, {}, true},
  };
  for (const auto& c : cases) {
    reporter._errors->reset();
    QacLaParamList* list = new QacLaParamList;
    for (const QacLaParameter& p : c.args) list->append(p);
    QacLaObject* a = catalog.parseArray(QacLaLocation(), &reader, catalog.findTypedArray("intExprArray"), list);
    EXPECT_EQ(a != nullptr, c.built);
    EXPECT_EQ(errors(), c.errors);
    if (a) { EXPECT_EQ(a->getNbChildren(), int64_t(c.args.size())); }
  }
}

TEST_F(CatalogFixture, NodeLookupFollowsTheSliceOrder) {
  QacLaObject* b = node(F::BoolExpr);
  QacLaObject* i = node(F::IntExpr);
  QacLaObject* f = node(F::FloatExpr);
  const struct {
    QacLaObject* n;
    int64_t index;  // 0: none
  } cases[] = {
      {model.createConstant(3), 1},
      {model.createConstant(2.5), 2},
      {node(F::IntExprArray, QacLaType::ObjectArray, 0, {b, b}), 14},
      {node(F::IntExprArray, QacLaType::ObjectArray, 0, {b, i}), 15},
      {node(F::FloatExprArray, QacLaType::ObjectArray, 0, {i, f}), 16},
      {node(F::IntExprArray, QacLaType::ObjectArray, 0, {}), 14},
      {node(F::CumulExprArray, QacLaType::ObjectArray, 28, {}), 147},
      {node(F::IntExpr, QacLaType::Plus, 0, {i, i}), 19},
      {node(F::FloatExpr, QacLaType::Plus, 0, {i, f}), 25},
      {node(F::IntExpr, QacLaType::IntVar, 1, {}), 6},
      {node(F::Unknown, QacLaType::IntVar, 9, {}), 0},
  };
  for (const auto& c : cases) {
    const QacLaSignature* s = catalog.getSignatureFor(c.n, 0);
    if (c.index) {
      ASSERT_NE(s, nullptr) << c.index;
      EXPECT_EQ(s->index, c.index);
    } else {
      EXPECT_EQ(s, nullptr);
    }
  }
  EXPECT_EQ(reporter._errors->getNbMessages(), 0);
}

TEST_F(CatalogFixture, NodeLookupFailuresReportOnceAndQuietlyNot) {
  QacLaObject* itv = node(F::IntervalVar);
  QacLaObject* bad = node(F::IntExpr, QacLaType::Plus, 0, {itv, itv});
  EXPECT_EQ(catalog.getSignatureFor(bad, 1), nullptr);
  EXPECT_EQ(reporter._errors->getNbMessages(), 0);
  EXPECT_EQ(catalog.getSignatureFor(bad, 0), nullptr);
  EXPECT_EQ(errors(), (std::vector<std::string>{"53 Invalid arguments for operator +. Candidates are:",
                                                "41    intExpr = intExpr + intExpr",
                                                "41    floatExpr = floatExpr + floatExpr",
                                                "41    cumulExpr = cumulExpr + cumulExpr"}));
  const struct {
    QacLaObject* n;
    std::vector<std::string> errors;
  } cases[] = {
      {node(F::IntExpr, QacLaType::Abs, 0, {itv}),
       {"52 Invalid parameters for function abs. Candidates are:", "41    intExpr abs(intExpr x)",
        "41    floatExpr abs(floatExpr x)"}},
      {node(F::IntExpr, QacLaType::Abs, 0, {node(F::Unknown)}), {}},
      {node(F::IntExpr, QacLaType::Abs, 0, {node(F::Constraint)}),
       {"112 Constraint 'UserObject' is a top level constraint, it cannot be used in an expression."}},
      {node(F::IntExprArray, QacLaType::ObjectArray, 0, {itv}), {"51 Invalid combination on types inside the array."}},
  };
  for (const auto& c : cases) {
    reporter._errors->reset();
    EXPECT_EQ(catalog.getSignatureFor(c.n, 0), nullptr);
    EXPECT_EQ(errors(), c.errors);
  }
}

TEST(CatalogPrototypes, ParseEveryForm) {
  QacLaPrototype p;
  ASSERT_TRUE(QacLaParsePrototype("int =  int", p));
  EXPECT_EQ(p.name, "");
  EXPECT_EQ(p.specs, (std::vector<uint8_t>{uint8_t(F::Int)}));
  ASSERT_TRUE(QacLaParsePrototype("constraint = uint >= cumulExpr", p));
  EXPECT_EQ(p.name, ">=");
  EXPECT_EQ(p.specs, (std::vector<uint8_t>{uint8_t(F::Int), uint8_t(uint8_t(F::CumulExpr) | S::ChildBit)}));
  ASSERT_TRUE(QacLaParsePrototype("boolExpr = ! boolExpr", p));
  EXPECT_EQ(p.name, "!");
  EXPECT_EQ(p.minParams, 1);
  ASSERT_TRUE(QacLaParsePrototype("intVarEval VarIndexEval(intExprArray, float defaultEval = -1)", p));
  EXPECT_EQ(p.minParams, 1);
  EXPECT_EQ(p.defaults, std::vector<double>{-1});
  ASSERT_TRUE(QacLaParsePrototype("cumulExprArray _cumulAtomArray[cumulExpr,..]", p));
  EXPECT_EQ(p.elementFlavor, F::CumulExpr);
  ASSERT_TRUE(QacLaParsePrototype("intExpr intVar(...)", p));
  EXPECT_TRUE(p.freeArguments);
  const char* bad[] = {"nosuch f(int)", "intExpr f(nosuch x)", "intExpr f(int a = 1, int b)", "intExpr f(int",
                       "intExpr = intExpr + intExpr + intExpr"};
  for (const char* b : bad) { EXPECT_FALSE(QacLaParsePrototype(b, p)) << b; }
}

TEST(CatalogFlavors, ConversionRelation) {
  const struct {
    F given, wanted;
    bool ok;
  } cases[] = {
      {F::Int, F::FloatExpr, true},          {F::Int, F::IntVar, true},           {F::Float, F::IntExpr, false},
      {F::BoolExpr, F::Constraint, true},    {F::Constraint, F::BoolExpr, false}, {F::IntArray, F::FloatArray, true},
      {F::IntArray, F::IntExprArray, true},  {F::FloatArray, F::IntArray, false}, {F::IntVarArray, F::FloatExprArray, true},
      {F::CumulAtom, F::CumulExpr, true},    {F::IntValueSelector, F::IntValueChooser, true},
      {F::Unknown, F::IntExpr, false},       {F::IntervalVar, F::IntervalVar, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(QacLaCatalog::convertsTo(c.given, c.wanted), c.ok)
        << QacLaGetFlavorName(c.given) << " -> " << QacLaGetFlavorName(c.wanted);
  }
}

}  // namespace

namespace {

TEST_F(CatalogFixture, NumberArgumentsKeepTheirRangeRules) {
  const QacLaSignature* s = catalog.getSignatureByIndex(250);  // alwaysEqual with sint, uint and bit numbers
  ASSERT_STREQ(s->name, "alwaysEqual");
  const struct {
    double start, end, min, aligned;
    const char* error;
    int64_t column;
  } cases[] = {
      {0, 10, 2, 1, nullptr, 0},
      {-4503599627370495.0, 10, 2, 0,
       "16 Parameter 2 of function alwaysEqual is out of required range [-4503599627370494, 4503599627370494].", 2},
      {0, 10, -1, 0, "16 Parameter 4 of function alwaysEqual is out of required range [0, 9007199254740991].", 4},
      {0, 10, 2, 2, "16 Parameter 5 of function alwaysEqual is out of required range [0, 1].", 5},
      {0, 10, 2, 0.5, "16 Parameter 5 of function alwaysEqual is out of required range [0, 1].", 5},
  };
  for (const auto& c : cases) {
    reporter._errors->reset();
    QacLaParamList l;
    l.append(QacLaParameter::node(node(QacLaFlavor::StateFunction), QacLaLocation("r.ztr", 1, 1)));
    const double numbers[] = {c.start, c.end, c.min, c.aligned};
    for (int k = 0; k < 4; ++k) l.append(QacLaParameter::number(numbers[k], QacLaLocation("r.ztr", 1, k + 2)));
    l.prepareForCall(s);
    EXPECT_EQ(s->checkNumberRanges(&reader, &l), c.error == nullptr);
    EXPECT_EQ(errors(), c.error ? std::vector<std::string>{c.error} : std::vector<std::string>{});
    if (c.error) { EXPECT_EQ(reporter._errors->getMessage(0).location.column, c.column); }
  }
  EXPECT_EQ(catalog.getSignatureByIndex(19)->rangeRules, nullptr);
}

}  // namespace

namespace {

TEST_F(CatalogFixture, BothCumulArrayFormsBuildTheNodeWrittenByTheFirst) {
  for (const char* form : {"cumulExprArray", "_cumulAtomArray"}) {
    QacLaParamList* list = new QacLaParamList;
    list->append(QacLaParameter::node(node(QacLaFlavor::CumulAtom)));
    list->append(QacLaParameter::node(node(QacLaFlavor::CumulExpr)));
    const QacLaSignature* s = catalog.getSignatureByIndex(std::strcmp(form, "cumulExprArray") == 0 ? 147 : 310);
    ASSERT_STREQ(s->name, form);
    QacLaObject* a = catalog.parseArray(QacLaLocation(), &reader, s, list);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->isType(QacLaType::ObjectArray));
    EXPECT_EQ(a->getSubtype(), 28u);
    EXPECT_EQ(a->getFlavor(), QacLaFlavor::CumulExprArray);
    EXPECT_EQ(catalog.getSignatureFor(a, 0)->index, 147);
  }
}

}  // namespace
