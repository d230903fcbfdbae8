// Registration of the collected maps' evaluator nodes.
#include "engine/api/kalcp_map_eval.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/api/kalcp_globals.h"

#include "language/evaluator/adv_evaluator.h"
#include "language/evaluator/extract_common.h"
#include "language/evaluator/extract_registry.h"

// ---- nodes of the global constructs ----

namespace {

// The values of a map's elements, in order: its data, or its decision
// expressions read in the solution the evaluator stands for.
std::vector<double> groundElements(QorAdvModelEvaluatorI* evaluator, const QorNumCollectedMapI* map) {
  std::vector<double> values;
  const QorNumCollectedMap::Type type = map->getType();
  QorForEachCollectedElement(map->getIterator(evaluator), [&](QorNumCollectedMapIteratorI& it) {
    switch (type) {
      case QorNumCollectedMap::Int:
        values.push_back(double(it.getSubstitutionAsInt()));
        break;
      case QorNumCollectedMap::Num:
        values.push_back(it.getSubstitutionAsNum());
        break;
      case QorNumCollectedMap::IntVar:
        values.push_back(double(evaluator->evaluate(it.getSubstitutionAsIntVar().getImpl())));
        break;
      default:
        values.push_back(evaluator->evaluate(it.getSubstitutionAsNumVar().getImpl()));
    }
    return true;
  });
  map->checkRange(evaluator, long(values.size()));
  return values;
}

// Whether a construct has a value now: it uses no decision, or the
// evaluator reads a solution.
bool hasValue(const QorEvalExprI* node) {
  return !node->isDecision() || node->evaluator->getSolutionGetter() != nullptr;
}

long groundInt(QorAdvModelEvaluatorI* evaluator, QorIntExprI* e) { return evaluator->evaluate(e); }

// The element at index of a ground map, or the map's out-of-bound error
// naming the element expression.
template <class E>
double groundElement(QorAdvModelEvaluatorI* evaluator, const E* e) {
  QorNumCollectedMapI* map = e->getCollectedMap();
  const long index = groundInt(evaluator, e->getIndex());
  const std::vector<double> values = groundElements(evaluator, map);
  const long position = index - map->getMinIndex(evaluator);
  if (position < 0 || position >= long(values.size()))
    throw QorNumCollectedMapOutOfBoundException(map, QorObjectBase(index), e);
  return values[size_t(position)];
}

double groundCount(QorAdvModelEvaluatorI* evaluator, const QorCountCollectedMapI* c) {
  const double value = double(groundInt(evaluator, c->getValue()));
  long n = 0;
  for (double v : groundElements(evaluator, c->getCollectedMap())) n += v == value;
  return double(n);
}

double groundCountDifferent(QorAdvModelEvaluatorI* evaluator, const QorCountDiffCollectedMapI* c) {
  std::vector<double> values = groundElements(evaluator, c->getCollectedMap());
  std::sort(values.begin(), values.end());
  return double(std::unique(values.begin(), values.end()) - values.begin());
}

double groundStandardDeviation(QorAdvModelEvaluatorI* evaluator, const QorStandardDeviationCollectedMapI* c) {
  const std::vector<double> values = groundElements(evaluator, c->getCollectedMap());
  if (values.empty()) return 0;
  double mean = 0;
  for (double v : values) mean += v;
  mean /= double(values.size());
  double squares = 0;
  for (double v : values) squares += (v - mean) * (v - mean);
  return std::sqrt(squares / double(values.size()));
}

// A ground construct is read again at each instantiation of the indexes
// it may use.
template <class Node>
void observeBindings(Node* node) {
  if (hasValue(node)) QorEvalObserveCount(node->evaluator, node);
}

}  // namespace

QorEvalCPIntExprI::QorEvalCPIntExprI(QorAdvModelEvaluatorI* evaluator, QorIntExprI* construct)
    : QorEvalIntExprI(evaluator, construct) {
  observeBindings(this);
}

void QorEvalCPIntExprI::computeRange() {
  if (!hasValue(this)) {
    min = -QorEvalIntInf;
    max = QorEvalIntInf;
    return;
  }
  min = max = computeGroundValue();
}

QorIntExprI* QorEvalCPIntExprI::getSubstitutionAsIntExpr() const { return static_cast<QorIntExprI*>(extractable); }
QorNumExprI* QorEvalCPIntExprI::getSubstitutionAsNumExpr() const { return static_cast<QorNumExprI*>(extractable); }

QorEvalCPFloatExprI::QorEvalCPFloatExprI(QorAdvModelEvaluatorI* evaluator, QorNumExprI* construct)
    : QorEvalFloatExprI(evaluator, construct) {
  observeBindings(this);
}

void QorEvalCPFloatExprI::computeRange() {
  if (!hasValue(this)) {
    lb = -INFINITY;
    ub = INFINITY;
    return;
  }
  lb = ub = computeGroundValue();
}

QorNumExprI* QorEvalCPFloatExprI::getSubstitutionAsNumExpr() const { return static_cast<QorNumExprI*>(extractable); }

QorEvalElementCollectedMapIntExprI::QorEvalElementCollectedMapIntExprI(QorAdvModelEvaluatorI* evaluator,
                                                                       const QorElementCollectedMapIntExprI* e)
    : QorEvalCPIntExprI(evaluator, const_cast<QorElementCollectedMapIntExprI*>(e)) {}

long QorEvalElementCollectedMapIntExprI::computeGroundValue() {
  return long(groundElement(evaluator, static_cast<const QorElementCollectedMapIntExprI*>(extractable)));
}

QorEvalElementCollectedMapFloatExprI::QorEvalElementCollectedMapFloatExprI(QorAdvModelEvaluatorI* evaluator,
                                                                           const QorElementCollectedMapNumExprI* e)
    : QorEvalCPFloatExprI(evaluator, const_cast<QorElementCollectedMapNumExprI*>(e)) {}

double QorEvalElementCollectedMapFloatExprI::computeGroundValue() {
  return groundElement(evaluator, static_cast<const QorElementCollectedMapNumExprI*>(extractable));
}

namespace {

// The numeric maps a construct holds, in its visiting order.
class MapCollector : public QorExtractableVisitor {
 public:
  void visitChildren(QorExtractableI*, QorExtractableI* child) override {
    if (child && child->isType(QorNumCollectedMapI::GetTypeInfo())) maps.push_back(static_cast<QorNumCollectedMapI*>(child));
  }
  void visitChildren(QorExtractableI*, QorExtractableArray) override {}
  std::vector<QorNumCollectedMapI*> maps;
};

bool allDistinct(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return std::adjacent_find(values.begin(), values.end()) == values.end();
}

// Whether two ground lists are each other's inverse, positions counted
// from each map's first index.
bool areInverse(const std::vector<double>& f, long fFirst, const std::vector<double>& g, long gFirst) {
  for (size_t i = 0; i < f.size(); ++i) {
    const long at = long(f[i]) - gFirst;
    if (at < 0 || at >= long(g.size()) || long(g[size_t(at)]) != long(i) + fFirst) return false;
  }
  return true;
}

}  // namespace

QorEvalCPConstraintI::QorEvalCPConstraintI(QorAdvModelEvaluatorI* evaluator, QorConstraintI* construct)
    : QorEvalConstraintI(evaluator, construct) {
  if (!isDecision()) QorEvalObserveCount(evaluator, this);
}

// Over data, the maps are checked against their ranges and the constraints
// whose truth is plain are decided; the others are left to the engine.
void QorEvalCPConstraintI::computeRange() {
  if (isDecision()) return;
  MapCollector collector;
  extractable->visitSubExtractables(&collector);
  std::vector<std::vector<double>> values;
  for (QorNumCollectedMapI* map : collector.maps) values.push_back(groundElements(evaluator, map));
  long truth = -1;
  if (extractable->isType(QorAllDiffCollectedMapI::GetTypeInfo())) {
    truth = allDistinct(values[0]);
  } else if (extractable->isType(QorStrongCollectedMapI::GetTypeInfo()) ||
             extractable->isType(QorInferredCollectedMapI::GetTypeInfo())) {
    truth = 1;
  } else if (extractable->isType(QorInverseCollectedMapI::GetTypeInfo())) {
    const long first1 = collector.maps[0]->getMinIndex(evaluator), first2 = collector.maps[1]->getMinIndex(evaluator);
    truth = values[0].size() == values[1].size() && areInverse(values[0], first1, values[1], first2) &&
            areInverse(values[1], first2, values[0], first1);
  }
  if (truth >= 0) min = max = truth;
}

QorEvalLexCollectedMapI::QorEvalLexCollectedMapI(QorAdvModelEvaluatorI* evaluator, const QorLexCollectedMapI* lex)
    : QorEvalCPConstraintI(evaluator, const_cast<QorLexCollectedMapI*>(lex)) {
  // the sizes are checked at every instantiation, decisions or not
  if (isDecision()) QorEvalObserveCount(evaluator, this);
}

void QorEvalLexCollectedMapI::computeRange() {
  const auto* lex = static_cast<const QorLexCollectedMapI*>(extractable);
  auto count = [&](QorNumCollectedMapI* map) {
    return QorForEachCollectedElement(map->getIterator(evaluator), [](auto&) { return true; });
  };
  const long n1 = count(lex->getCollectedMap1()), n2 = count(lex->getCollectedMap2());
  if (n1 != n2) throw QorNumCollectedMapMismatchSizeException(lex->getCollectedMap1(), n1, lex->getCollectedMap2(), n2, lex);
  if (isDecision()) return;
  const std::vector<double> a = groundElements(evaluator, lex->getCollectedMap1());
  const std::vector<double> b = groundElements(evaluator, lex->getCollectedMap2());
  const bool holds = lex->isStrict() ? a < b : a <= b;
  min = max = holds;
}

namespace {

// Expressions whose ground value one function computes.
template <class X, double (*Ground)(QorAdvModelEvaluatorI*, const X*)>
class QorEvalGroundIntExpr final : public QorEvalCPIntExprI {
 public:
  QorEvalGroundIntExpr(QorAdvModelEvaluatorI* evaluator, const X* x)
      : QorEvalCPIntExprI(evaluator, const_cast<X*>(x)) {}
  long computeGroundValue() override { return long(Ground(evaluator, static_cast<const X*>(extractable))); }
};

template <class X, double (*Ground)(QorAdvModelEvaluatorI*, const X*)>
class QorEvalGroundFloatExpr final : public QorEvalCPFloatExprI {
 public:
  QorEvalGroundFloatExpr(QorAdvModelEvaluatorI* evaluator, const X* x)
      : QorEvalCPFloatExprI(evaluator, const_cast<X*>(x)) {}
  double computeGroundValue() override { return Ground(evaluator, static_cast<const X*>(extractable)); }
};

template <class Node, class X>
QorEvalExprI* extractConstruct(QorAdvModelEvaluatorI* evaluator, const X* x) {
  return QorEvalMake<Node>(evaluator, x);
}

template <class X>
QorEvalExprI* extractConstraint(QorAdvModelEvaluatorI* evaluator, const X* x) {
  return QorEvalMake<QorEvalCPConstraintI>(evaluator, static_cast<QorConstraintI*>(const_cast<X*>(x)));
}

template <class X, class Node>
void registerConstruct(QorEvalExtractorTable& table) {
  QorEvalRegisterExtractor<X, &extractConstruct<Node, X>>(table);
}

template <class X>
void registerConstraint(QorEvalExtractorTable& table) {
  QorEvalRegisterExtractor<X, &extractConstraint<X>>(table);
}

template <class Node, class Map>
QorEvalExprI* extractMap(QorAdvModelEvaluatorI* evaluator, const Map* map) {
  return QorEvalMake<Node>(evaluator, const_cast<Map*>(map));
}

template <class X, class Node>
void registerMap(QorEvalExtractorTable& table) {
  QorEvalRegisterExtractor<X, &extractMap<Node, X>>(table);
}

void registerInto(QorModelEvaluatorI* evaluator) {
  if (auto* advanced = dynamic_cast<QorAdvModelEvaluatorI*>(evaluator))
    QorModelEvaluatorCPExtractor::RegisterOn(advanced);
}

}  // namespace

void QorModelEvaluatorCPExtractor::RegisterOn(QorAdvModelEvaluatorI* evaluator) {
  QorEvalExtractorTable& table = evaluator->getExtractorTable();
  registerMap<QorRealNumCollectedMapI, QorEvalRealNumCollectedMapI>(table);
  registerMap<QorMapAsNumCollectedMapI, QorEvalNumCollectedMapI>(table);
  registerMap<QorMapExprAsNumCollectedMapI, QorEvalNumCollectedMapI>(table);
  registerMap<QorAppendedNumCollectedMapI, QorEvalNumCollectedMapI>(table);
  registerMap<QorRealExtractableCollectedMapI, QorEvalRealExtractableCollectedMapI>(table);
  registerMap<QorMapAsExtractableCollectedMapI, QorEvalExtractableCollectedMapI>(table);
  registerMap<QorMapExprAsExtractableCollectedMapI, QorEvalExtractableCollectedMapI>(table);
  registerMap<QorAppendedExtractableCollectedMapI, QorEvalExtractableCollectedMapI>(table);
  registerConstruct<QorElementCollectedMapIntExprI, QorEvalElementCollectedMapIntExprI>(table);
  registerConstruct<QorElementCollectedMapNumExprI, QorEvalElementCollectedMapFloatExprI>(table);
  registerConstruct<QorCountCollectedMapI, QorEvalGroundIntExpr<QorCountCollectedMapI, &groundCount>>(table);
  registerConstruct<QorCountDiffCollectedMapI,
                    QorEvalGroundIntExpr<QorCountDiffCollectedMapI, &groundCountDifferent>>(table);
  registerConstruct<QorStandardDeviationCollectedMapI,
                    QorEvalGroundFloatExpr<QorStandardDeviationCollectedMapI, &groundStandardDeviation>>(table);
  registerConstruct<QorLexCollectedMapI, QorEvalLexCollectedMapI>(table);
  registerConstraint<QorAllDiffCollectedMapI>(table);
  registerConstraint<QorAllMinDistanceCollectedMapI>(table);
  registerConstraint<QorStrongCollectedMapI>(table);
  registerConstraint<QorStrongExprArrayI>(table);
  registerConstraint<QorInferredCollectedMapI>(table);
  registerConstraint<QorInferredExprArrayI>(table);
  registerConstraint<QorSubCircuitCollectedMapI>(table);
  registerConstraint<QorInverseCollectedMapI>(table);
  registerConstraint<QorPackCollectedMapI>(table);
  registerConstraint<QorTableConstraintMapI>(table);
}

void QorModelEvaluatorCPExtractor::RegisterOn(QorEnvI* env) { QorEvalChainRegistration(env, &registerInto); }
