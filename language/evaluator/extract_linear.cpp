// Extractors of linear and quadratic sums and of decision variables.
#include <vector>

#include "language/evaluator/extract_common.h"
#include "language/evaluator/float_nodes.h"
#include "language/evaluator/int_nodes.h"
#include "language/evaluator/leaf_nodes.h"
#include "modelling/expr/lin_term.h"
#include "modelling/expr/num_var.h"

namespace {

// One item of a linear sum: a part (node only) or a cell with a non-zero coefficient.
struct Item {
  QorEvalNumExprI* node;
  double coef;
  bool isCell;
};

// Extracts the listed parts (the quadratic part among them), then the
// variables of the cells whose coefficient is not 0, in that order.
template <class Term>
std::vector<Item> extractItems(QorAdvModelEvaluatorI* ev, const Term* term) {
  std::vector<Item> items;
  for (QorExprCellI* c = term->getFirstExpr(); c; c = c->_next) items.push_back(Item{QorEvalNumChild(ev, c->_expr), 1.0, false});
  for (QorNumLinExprTermI* t = term->getFirstTerm(); t; t = t->getNext()) {
    if (t->getCoef() == 0) continue;
    items.push_back(Item{QorEvalNumChild(ev, t->getVar()), t->getCoef(), true});
  }
  return items;
}

QorEvalIntExprI* intContribution(QorAdvModelEvaluatorI* ev, const QorExtractableI* term, const Item& item) {
  auto* node = static_cast<QorEvalIntExprI*>(item.node);
  if (!item.isCell || item.coef == 1) return node;
  return QorEvalBuildIntTimes(ev, term, node, QorEvalIntConst(ev, static_cast<long>(item.coef), nullptr));
}

QorEvalExprI* extractIntLinTerm(QorAdvModelEvaluatorI* ev, const QorIntLinTermI* term) {
  std::vector<Item> items = extractItems(ev, term);
  long c = term->getConstant();
  long k = static_cast<long>(items.size());
  if (k == 0) return QorEvalIntConst(ev, c, term);
  QorEvalIntExprI* part;
  if (k == 1) {
    part = intContribution(ev, term, items[0]);
  } else {
    QorEvalIntExprI** array = QorEvalNodeArray<QorEvalIntExprI>(ev, k);
    for (long i = 0; i < k; ++i) array[i] = intContribution(ev, term, items[i]);
    part = QorEvalBuildIntSumArray(ev, term, k, array);
  }
  if (c == 0) return part;
  return QorEvalBuildIntSum(ev, term, part, QorEvalIntConst(ev, c, nullptr));
}

QorEvalExprI* extractNumLinTerm(QorAdvModelEvaluatorI* ev, const QorNumLinTermI* term) {
  std::vector<Item> items = extractItems(ev, term);
  double c = term->getConstant();
  std::vector<QorEvalIntExprI*> ints;
  std::vector<QorEvalNumExprI*> floats;
  for (const Item& item : items) {
    bool integer = item.node->isInteger() && (!item.isCell || QorNumIsInteger(item.coef));
    if (integer) {
      ints.push_back(intContribution(ev, term, item));
    } else if (!item.isCell || item.coef == 1) {
      floats.push_back(item.node);
    } else {
      floats.push_back(QorEvalBuildNumTimes(ev, term, QorEvalNumConst(ev, item.coef, nullptr), item.node));
    }
  }
  if (ints.empty() && floats.empty()) {
    if (QorNumIsInteger(c)) return QorEvalIntConst(ev, static_cast<long>(c), term);
    return QorEvalNumConst(ev, c, term);
  }
  QorEvalIntExprI* intPart = nullptr;
  if (ints.size() == 1) {
    intPart = ints[0];
  } else if (ints.size() > 1) {
    long n = static_cast<long>(ints.size());
    QorEvalIntExprI** array = QorEvalNodeArray<QorEvalIntExprI>(ev, n);
    for (long i = 0; i < n; ++i) array[i] = ints[i];
    intPart = QorEvalBuildIntSumArray(ev, term, n, array);
  }
  QorEvalNumExprI* floatPart = nullptr;
  if (floats.size() == 1) {
    floatPart = floats[0];
  } else if (floats.size() > 1) {
    long n = static_cast<long>(floats.size());
    QorEvalNumExprI** array = QorEvalNodeArray<QorEvalNumExprI>(ev, n);
    for (long i = 0; i < n; ++i) array[i] = floats[i];
    floatPart = QorEvalBuildFloatSumArray(ev, term, n, array);
  }
  if (!floatPart) {
    if (c == 0) return intPart;
    if (QorNumIsInteger(c)) return QorEvalBuildIntSum(ev, term, intPart, QorEvalIntConst(ev, static_cast<long>(c), nullptr));
    return QorEvalBuildNumSum(ev, term, intPart, QorEvalNumConst(ev, c, nullptr));
  }
  QorEvalNumExprI* part = floatPart;
  if (intPart) {
    bool sumArray = floatPart->isType(QorEvalFloatSumArrayI::GetTypeInfo()) ||
                    floatPart->isType(QorEvalIntSumArrayI::GetTypeInfo()) ||
                    intPart->isType(QorEvalFloatSumArrayI::GetTypeInfo()) ||
                    intPart->isType(QorEvalIntSumArrayI::GetTypeInfo());
    if (sumArray) {
      QorEvalNumExprI** array = QorEvalNodeArray<QorEvalNumExprI>(ev, 2);
      array[0] = floatPart;
      array[1] = intPart;
      part = QorEvalBuildFloatSumArray(ev, term, 2, array);
    } else {
      part = QorEvalBuildNumSum(ev, term, floatPart, intPart);
    }
  }
  if (c == 0) return part;
  return QorEvalBuildNumSum(ev, term, part, QorEvalNumConst(ev, c, nullptr));
}

template <class Quad, bool Integer>
QorEvalExprI* extractQuad(QorAdvModelEvaluatorI* ev, const Quad* q) {
  std::vector<QorEvalNumExprI*> summands;
  for (QorNumQuadExprTermI* t = q->getList().getFirst(); t; t = t->getNext()) {
    if (t->getCoef() == 0) continue;
    auto* a = QorEvalNumChild(ev, t->getVar1());
    auto* b = QorEvalNumChild(ev, t->getVar2());
    if (Integer) {
      QorEvalIntExprI* product =
          QorEvalBuildIntTimes(ev, q, static_cast<QorEvalIntExprI*>(a), static_cast<QorEvalIntExprI*>(b));
      summands.push_back(
          QorEvalBuildIntTimes(ev, q, QorEvalIntConst(ev, static_cast<long>(t->getCoef()), nullptr), product));
    } else {
      summands.push_back(
          QorEvalBuildNumTimes(ev, q, QorEvalBuildNumTimes(ev, q, a, b), QorEvalNumConst(ev, t->getCoef(), nullptr)));
    }
  }
  long n = static_cast<long>(summands.size());
  if (n == 0) return nullptr;
  if (Integer) {
    QorEvalIntExprI** array = QorEvalNodeArray<QorEvalIntExprI>(ev, n);
    for (long i = 0; i < n; ++i) array[i] = static_cast<QorEvalIntExprI*>(summands[i]);
    return QorEvalBuildIntSumArray(ev, q, n, array);
  }
  QorEvalNumExprI** array = QorEvalNodeArray<QorEvalNumExprI>(ev, n);
  for (long i = 0; i < n; ++i) array[i] = summands[i];
  return QorEvalBuildFloatSumArray(ev, q, n, array);
}

QorEvalExprI* extractNumVar(QorAdvModelEvaluatorI* ev, const QorNumVarI* var) {
  // With a solution installed, a variable is the constant of its value.
  const QorModelEvaluatorSolutionGetterBaseI* getter = ev->getSolutionGetter();
  QorEvalSolutionValueReader reader = QorEvalGetSolutionValueReader();
  bool integer = var->getType() != QORFLOAT;
  double value = 0;
  if (getter && reader && reader(getter, var, integer, &value)) {
    if (integer) return QorEvalIntConst(ev, static_cast<long>(value), var);
    return QorEvalNumConst(ev, value, var);
  }
  if (var->getType() == QORFLOAT) return QorEvalMake<QorEvalFloatVarI>(ev, var);
  return QorEvalMake<QorEvalIntVarI>(ev, var);
}

}  // namespace

void QorEvalRegisterLinearExtractors(QorEvalExtractorTable& t) {
  QorEvalRegisterExtractor<QorIntLinTermI, extractIntLinTerm>(t);
  QorEvalRegisterExtractor<QorNumLinTermI, extractNumLinTerm>(t);
  QorEvalRegisterExtractor<QorNumVarI, extractNumVar>(t);
  QorEvalRegisterExtractor<QorIntQuadExprI, extractQuad<QorIntQuadExprI, true>>(t);
  QorEvalRegisterExtractor<QorNumQuadExprI, extractQuad<QorNumQuadExprI, false>>(t);
}
