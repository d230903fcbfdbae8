// The loader's evaluation of expressions: literals, operators, calls, ranges
// and range constraints. Every visit leaves its result in the current value;
// built-in functions build the modelling objects through the factory.
#include <vector>

#include "language/builder/factory.h"
#include "language/builder/loader.h"
#include "language/builder/loader_scope.h"
#include "language/builder/loader_expr_support.h"
#include "language/builtins/function.h"
#include "language/messages/location.h"
#include "language/tuples/set_expr_args.h"
#include "language/tuples/set_exprs.h"
#include "modelling/collections/collection.h"
#include "modelling/constraints/constraint.h"
#include "modelling/env/evaluator.h"
#include "modelling/expr/lin_term.h"
#include "modelling/expr/num_var.h"

using kalexpr::ExtractableOf;
using kalexpr::ValueList;

namespace {

// The most negative integer of the modelling layer: upper bound of an open range.
constexpr long OPEN_RANGE_UPPER = -9007199254740991L;

using ScopeGuard = QorKalScopeGuard;

bool isNumericType(const QorKalExpression* e) {
  const QorKalType* t = e ? e->getTypeOrNull() : nullptr;
  return t && (t->isInt() || t->isFloat());
}

QorNumExprI* numOrNull(const QorKalKorvelFactory& factory, const QorKalValue& value) {
  if (kalexpr::IsNullObject(value)) return nullptr;
  return factory.getLiteralNum(value);
}

}  // namespace

// A function result becomes the current value: extractables through
// currentExtractable, other objects by payload only, plain values whole.
static void settle(QorKalLoader& loader, const QorKalValue& result, const QorKalNode& node) {
  if (result.getTag() == QorKalValue::POINTER) {
    if (QorExtractableI* x = ExtractableOf(result)) {
      loader.currentExtractable(x, node);
      return;
    }
    loader.setCurrentValue(QorKalValue::Pointer(result.getPointer()));
    return;
  }
  loader.setCurrentValue(result);
}

void QorKalLoader::visitExpression(const QorKalExpressionNode& node) {
  checkAbort();
  QorKalExpression* e = node.getExpression();
  e->acceptVisitor(static_cast<QorKalExpressionVisitor&>(*this));
  if (const QorKalType* type = e->getTypeOrNull()) _currentValue.setType(type);
}

void QorKalLoader::visitLiteral(const QorKalLiteralExpression& e) {
  QorEnvI* env = getFactory().getModelEnv();
  QorKalValue parsed;
  QorExtractableI* object = nullptr;
  switch (e.getTypeCode()) {
    case QorKalTypeCode::INT:
      parsed.ParseInt(e.getText());
      object = new (env) QorIntLinTermI(env, parsed.getLong());
      break;
    case QorKalTypeCode::FLOAT:
      parsed.ParseNum(e.getText());
      object = new (env) QorNumLinTermI(env, parsed.getDouble());
      break;
    case QorKalTypeCode::STRING:
      try {
        object = getFactory().symbolExpr(e.getText());
      } catch (const QorKalInternal&) {
        // TEMPORARY: without string expressions in the modelling layer a
        // string literal stays a plain text value.
        QorKalValue text = QorKalValue::String(QorKalMakeSymbol(getEnv(), e.getText()));
        text.setType(e.getTypeOrNull());
        _currentValue = text;
        return;
      }
      break;
    case QorKalTypeCode::BOOLEAN:
      parsed.ParseInt(e.getText());
      object = getFactory().literalCt(parsed.getLong());
      break;
    default:
      throw QorKalInternal("unsupported literal", __FILE__, __LINE__);
  }
  QorKalValue value = QorKalValue::Pointer(object);
  value.setType(e.getTypeOrNull());
  _currentValue = value;
}

void QorKalLoader::visitUnary(const QorKalUnaryExpression& e) {
  QorKalValue operand = getValue(*e.getExpression()->getNode());
  ValueList arguments{operand};
  QorKalValue result = kalexpr::Invoke(*e.getFunction(), getFactory(), arguments);
  settle(*this, result, *e.getNode());
}

void QorKalLoader::visitBinary(const QorKalBinaryExpression& e) {
  QorKalPolishExpressionWalker walker;
  walker.init(e);
  std::vector<QorKalValue> stack;
  const QorKalKorvelFactory& factory = getFactory();
  while (walker.next()) {
    if (!walker.isOperator()) {
      const QorKalExpression* leaf = walker.getExpression();
      bool pending = _labelPending;
      _labelPending = false;
      try {
        leaf->getNode()->acceptVisitor(static_cast<QorKalAstVisitor&>(*this));
      } catch (...) {
        _labelPending = pending;
        throw;
      }
      _labelPending = pending;
      stack.push_back(_currentValue);
      continue;
    }
    const QorKalBinaryExpression* op = walker.getOperator();
    if (stack.size() < 2) throw QorKalAssertFailed(__FILE__, __LINE__);
    QorKalValue right = stack.back();
    stack.pop_back();
    QorKalValue left = stack.back();
    stack.pop_back();
    bool lock = _labelPending && op == &e && isNumericType(e.getLeft()) && isNumericType(e.getRight());
    QorKalValue lockedLeft, lockedRight;
    if (lock) {
      lockedLeft = QorKalValue::Pointer(factory.getLiteralNum(left));
      lockedRight = QorKalValue::Pointer(factory.getLiteralNum(right));
      LockLeftMidRight(factory, lockedLeft, QorKalValue(), lockedRight);
    }
    ValueList arguments{lock ? lockedLeft : left, lock ? lockedRight : right};
    QorKalValue result = kalexpr::Invoke(*op->getFunction(), factory, arguments);
    if (lock) MarkLeftMidRight(factory, result, lockedLeft, QorKalValue(), lockedRight);
    // A quotient or remainder keeps its place even without the setting: a zero
    // divisor known only when the model is generated is reported there.
    const QorKalOperator* kind = op->getOperator();
    if (!_withLocations && (kind == &QorKalOperator::DIV || kind == &QorKalOperator::MOD ||
                            kind == &QorKalOperator::DIVINT || kind == &QorKalOperator::MOD2))
      if (QorExtractableI* x = ExtractableOf(result))
        if (!QorKalKorvelFactory::HasLocation(x)) QorKalKorvelFactory::addLocation(x, getLocation(*op->getNode()));
    settle(*this, result, *op->getNode());
    stack.push_back(_currentValue);
  }
}

void QorKalLoader::visitNary(const QorKalNaryExpression& e) {
  _labelPending = false;
  ScopeGuard scope(*this);
  ValueList operands;
  for (int i = 0; i < e.getSize(); ++i) operands.push_back(getValue(*e.getExpression(i)->getNode()));
  if (operands.empty()) {
    resetCurrentValue();
    _currentGenerators = nullptr;
    return;
  }
  _currentValue = kalexpr::Invoke(*e.getFunction(), getFactory(), operands);
}

void QorKalLoader::visitFunctionCall(const QorKalFunctionCallExpression& call) {
  _labelPending = false;
  ScopeGuard scope(*this);
  ValueList arguments;
  if (call.isExprCall()) {
    arguments.push_back(getValue(*call.getExpr()->getNode()));
  } else if (const char* name = call.getId()) {
    QorKalValue named;
    if (getCurrentScope()->find(name, named)) arguments.push_back(named);
  }
  for (int i = 0; i < call.getSize(); ++i) arguments.push_back(getValue(*call.getArgument(i)->getNode()));
  QorKalFunction* function = call.getFunctionOrNull();
  if (!function) throw QorKalAssertFailed(__FILE__, __LINE__);
  QorKalValue result = kalexpr::Invoke(*function, getFactory(), arguments);
  if (QorExtractableI* x = ExtractableOf(result)) {
    if (_withLocations && !QorKalKorvelFactory::HasLocation(x))
      QorKalKorvelFactory::addLocation(x, getLocation(*call.getNode()));
  }
  if (!result.hasType()) result.setType(call.getTypeOrNull());
  _currentValue = result;
}

void QorKalLoader::visitRange(const QorKalRangeExpression& e) {
  const QorKalKorvelFactory& factory = getFactory();
  QorKalValue lower = getValue(*e.getLower()->getNode());
  QorKalValue upper = e.hasUpper() ? getValue(*e.getUpper()->getNode()) : QorKalValue();
  const QorKalType* type = e.getType();
  if (!type->isRange()) throw QorKalAssertFailed(__FILE__, __LINE__);
  const QorKalRangeType* rangeType = type->asRange();
  QorExtractableI* built = nullptr;
  if (!rangeType->getItemType()->isInt()) {
    QorNumCollectionExprArg range{QorNumExprArg(factory.getLiteralNum(lower)), QorNumExprArg(factory.getLiteralNum(upper))};
    built = range.getImpl();
    if (!built || !built->isType(QorNumRangeExprI::GetTypeInfo())) throw QorKalAssertFailed(__FILE__, __LINE__);
  } else {
    QorIntCollectionExprArg range =
        rangeType->isOpen() ? QorIntCollectionExprArg(QorIntExprArg(factory.getLiteralInt(lower)), OPEN_RANGE_UPPER)
                            : QorIntCollectionExprArg(QorIntExprArg(factory.getLiteralInt(lower)),
                                                      QorIntExprArg(factory.getLiteralInt(upper)));
    built = range.getImpl();
    if (!built || !built->isType(QorIntRangeExprI::GetTypeInfo())) throw QorKalAssertFailed(__FILE__, __LINE__);
  }
  _currentValue = QorKalValue::Pointer(built);
}

void QorKalLoader::visitRangeCt(const QorKalRangeCtExpression& e) {
  bool labelled = _labelPending;
  _labelPending = false;
  const QorKalKorvelFactory& factory = getFactory();
  QorKalValue a = getValue(*e.getLeft()->getNode());
  QorKalValue b = getValue(*e.getArg()->getNode());
  QorKalValue c = getValue(*e.getRight()->getNode());
  QorKalValue l, m, r;
  if (labelled) {
    l = QorKalValue::Pointer(factory.getLiteralNum(a));
    m = QorKalValue::Pointer(factory.getLiteralNum(b));
    r = QorKalValue::Pointer(factory.getLiteralNum(c));
    LockLeftMidRight(factory, l, m, r);
    a = l;
    b = m;
    c = r;
  }
  ValueList arguments{a, b, c};
  QorKalValue result = kalexpr::Invoke(*e.getFunction(), factory, arguments);
  if (labelled) MarkLeftMidRight(factory, result, l, m, r);
  settle(*this, result, *e.getNode());
}

// ---- marks of the bounds of a labelled comparison ----

void LockLeftMidRight(const QorKalKorvelFactory& factory, const QorKalValue& left, const QorKalValue& mid,
                      const QorKalValue& right) {
  for (const QorKalValue* v : {&left, &mid, &right})
    if (v->getTag() != QorKalValue::POINTER) throw QorKalAssertFailed(__FILE__, __LINE__);
  (void)factory;
  QorKalKorvelFactory::LockLeftMidRight(numOrNull(factory, left), numOrNull(factory, mid), numOrNull(factory, right));
}

void MarkLeftMidRight(const QorKalKorvelFactory& factory, QorKalValue& result, const QorKalValue& left,
                      const QorKalValue& mid, const QorKalValue& right) {
  if (!ExtractableOf(result)) {
    QorKalValue constant = QorKalValue::Pointer(kalexpr::ConstantConstraint(factory, result));
    constant.setType(result.hasType() ? result.getType() : nullptr);
    result = constant;
  }
  for (const QorKalValue* v : {&left, &mid, &right})
    if (v->getTag() != QorKalValue::POINTER) throw QorKalAssertFailed(__FILE__, __LINE__);
  QorExtractableI* x = ExtractableOf(result);
  if (!x->isType(QorConstraintI::GetTypeInfo())) throw QorKalAssertFailed(__FILE__, __LINE__);
  QorKalKorvelFactory::MarkLeftMidRight(static_cast<QorConstraintI*>(x), numOrNull(factory, left),
                                        numOrNull(factory, mid), numOrNull(factory, right));
}

// ---- value services ----

void ReleaseExpr(const QorKalKorvelFactory& factory, const QorKalValue& value) {
  QorExtractableI* x = ExtractableOf(value);
  if (!x) return;
  if (x->isType(QorNumExprI::GetTypeInfo()))
    factory.recordExpr(static_cast<QorNumExprI*>(x));
  else if (x->isAnyExpr())
    factory.recordAnyExpr(x);
}

void ReleaseAllResources(const QorKalKorvelFactory& factory, const QorKalValue& value) {
  if (QorExtractableI* x = ExtractableOf(value)) factory.releaseAllResources(x);
}

QorKalValue SnapshotDVar(const QorKalKorvelFactory& factory, const QorKalValue& value) {
  if (value.getTag() != QorKalValue::POINTER) throw QorKalAssertFailed(__FILE__, __LINE__);
  QorExtractableI* x = ExtractableOf(value);
  if (!x || !x->isType(QorNumExprI::GetTypeInfo())) throw QorKalAssertFailed(__FILE__, __LINE__);
  if (x->isNumVar()) return value;
  QorModelEvaluatorI* evaluator = factory.getEvaluator();
  if (!evaluator) throw QorKalAssertFailed(__FILE__, __LINE__);
  QorNumExprI* frozen = evaluator->evaluateToNumExpr(static_cast<QorNumExprI*>(x));
  QorKalValue result = QorKalValue::Pointer(frozen);
  result.setType(value.getType());
  return result;
}

void SetName(const char* name, const QorKalValue& value) {
  if (!name || value.getTag() != QorKalValue::POINTER) throw QorKalAssertFailed(__FILE__, __LINE__);
  QorRttiEnvObjectI* object = kalexpr::ObjectOf(value);
  if (!object) return;
  if (object->isType(QorDiscreteDataCollectionI::GetTypeInfo())) {
    static_cast<QorDataCollectionI*>(static_cast<QorDiscreteDataCollectionI*>(object))->setName(name);
    return;
  }
  if (object->isType(QorExtractableI::GetTypeInfo())) static_cast<QorExtractableI*>(object)->setNameNoNotif(name);
}
