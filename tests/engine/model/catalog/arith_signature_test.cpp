// Arithmetic calls build their nodes, and nodes are checked against the
// flavors their overload expects.
#include <string>
#include <vector>

#include "engine/model/var_nodes.h"
#include "tests/engine/model/catalog/catalog_fixture.h"

namespace {

using F = QacLaFlavor;
using T = QacLaType;

class ArithSignatureTest : public CatalogFixture {
 protected:
  QacLaObject* call(const char* name, std::vector<QacLaParameter> args, int64_t version = kCurrent) {
    const QacLaOperation* op = catalog.findOperation(name);
    if (!op) return nullptr;
    QacLaParamList* list = new QacLaParamList;
    for (const QacLaParameter& p : args) list->append(p);
    return catalog.parseFunction(QacLaLocation("f.ztr", 1, 1), &reader, *op, list, version);
  }
};

TEST_F(ArithSignatureTest, CallsBuildTheirNodes) {
  QacLaObject* x = model.createFloatVar(0, 4);
  QacLaObject* y = model.createFloatVar(1, 2);
  QacLaObject* b = node(F::BoolExpr);
  const struct {
    const char* name;
    std::vector<QacLaParameter> args;
    int64_t version;
    T type;
    long children;
  } cases[] = {
      {"log", {QacLaParameter::node(x)}, kCurrent, T::Log, 1},
      {"exponent", {QacLaParameter::node(x)}, kCurrent, T::Exponent, 1},
      {"abs", {QacLaParameter::node(x)}, kCurrent, T::Abs, 1},
      {"square", {QacLaParameter::node(x)}, kCurrent, T::Square, 1},
      {"min", {QacLaParameter::node(x), QacLaParameter::node(y)}, kCurrent, T::BinaryMin, 2},
      {"max", {QacLaParameter::node(x), QacLaParameter::number(2.5)}, kCurrent, T::BinaryMax, 2},
      {"_ceil", {QacLaParameter::node(x)}, kCurrent, T::Ceil, 1},
      {"_floatToInt", {QacLaParameter::node(x)}, kCurrent, T::FloatToInt, 1},
      {"_fract", {QacLaParameter::node(x)}, kCurrent, T::Fract, 1},
      {"ceil", {QacLaParameter::node(x)}, 12609, T::Ceil, 1},
      {"distToInt", {QacLaParameter::node(x)}, 12609, T::DistToInt, 1},
      {"conditional", {QacLaParameter::node(b), QacLaParameter::node(x), QacLaParameter::node(y)}, 12609,
       T::Conditional, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QacLaObject* n = call(c.name, c.args, c.version);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->getType(), c.type);
    ASSERT_EQ(n->getNbChildren(), c.children);
    EXPECT_EQ(n->getChild(0), c.args[0].kind == QacLaParameter::Number ? nullptr : c.args[0].getNode());
    EXPECT_TRUE(errors().empty());
  }
  // A number operand becomes the shared constant.
  QacLaObject* m = call("max", {QacLaParameter::node(x), QacLaParameter::number(2.5)});
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->getChild(1), model.createConstant(2.5));
}

TEST_F(ArithSignatureTest, ChecksReportTheFirstMisfit) {
  QacLaObject* fe = node(F::FloatExpr);
  QacLaObject* itv = node(F::IntervalVar);
  QacLaObject* unknown = node(F::Unknown);
  int64_t count = 0;
  const QacLaSignature* const* logs = catalog.getSignaturesOfType(T::Log, count);
  ASSERT_GE(count, 1);
  const QacLaSignature* log = logs[0];
  const QacLaSignature* const* mins = catalog.getSignaturesOfType(T::BinaryMin, count);
  const QacLaSignature* floatMin = nullptr;
  for (int64_t i = 0; i < count; ++i)
    if (mins[i]->getResultFlavor() == F::FloatExpr) floatMin = mins[i];
  ASSERT_NE(floatMin, nullptr);
  const struct {
    const char* what;
    const QacLaSignature* signature;
    QacLaObject* node;
    bool ok;
    std::vector<std::string> errors;
  } cases[] = {
      {"fits", log, node(F::FloatExpr, T::Log, 0, {fe}), true, {}},
      {"integer fits float", log, node(F::FloatExpr, T::Log, 0, {node(F::IntExpr)}), true, {}},
      {"interval", log, node(F::FloatExpr, T::Log, 0, {itv}), false,
       {"122 Cannot convert parameter 1 of function log from intervalVar to floatExpr."}},
      {"unknown is silent", log, node(F::FloatExpr, T::Log, 0, {unknown}), false, {}},
      {"second operand", floatMin, node(F::FloatExpr, T::BinaryMin, 0, {fe, itv}), false,
       {"122 Cannot convert parameter 2 of function min from intervalVar to floatExpr."}},
      {"first misfit only", floatMin, node(F::FloatExpr, T::BinaryMin, 0, {itv, itv}), false,
       {"122 Cannot convert parameter 1 of function min from intervalVar to floatExpr."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    reporter._errors->reset();
    EXPECT_EQ(c.signature->doCheckObject(c.node), c.ok);
    EXPECT_EQ(errors(), c.errors);
  }
}

}  // namespace
