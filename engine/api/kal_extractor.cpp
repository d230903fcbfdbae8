// The language's engine-model extractor: lookup order, evaluation services,
// instance expansion of foralls and aggregates, map reading, and the
// fallbacks of the constructs no extract object knows.
#include "engine/api/kal_extractor.h"

#include <cmath>
#include <new>
#include <vector>

#include "engine/api/kalcp_globals.h"
#include "engine/api/kalcp_maps.h"
#include "engine/api/qorsolver.h"
#include "engine/model/model.h"
#include "engine/model/nodes.h"
#include "language/arrays/map.h"
#include "language/arrays/sub_map.h"
#include "language/evaluator/adv_evaluator.h"
#include "language/evaluator/extract_submap_nodes.h"
#include "language/evaluator/label_callback.h"
#include "language/evaluator/substitution.h"
#include "language/tuples/aggregate.h"
#include "modelling/constraints/forall.h"
#include "modelling/expr/dexpr.h"
#include "modelling/constraints/logical.h"
#include "modelling/constraints/range.h"
#include "modelling/collections/range.h"
#include "modelling/constraints/range_expr_bounds.h"
#include "modelling/env/algorithm.h"
#include "modelling/objects/extractable_array.h"
#include "modelling/objects/symbol_expr.h"

// ---------------------------------------------------------------------------
// Construction and lookup
// ---------------------------------------------------------------------------

QorLaKalExtractorI::QorLaKalExtractorI(QorCPI* solver)
    : QorLaExtractorI(solver), kalSet(nullptr), labelledForAlls(0) {
  registerKalSet();
}

QorLaKalExtractorI::QorLaKalExtractorI(QorAlgorithmI* algorithm, QacLaModel* model, QacAllocator* persistent)
    : QorLaExtractorI(algorithm, model, persistent), kalSet(nullptr), labelledForAlls(0) {
  registerKalSet();
}

QorLaKalExtractorI::~QorLaKalExtractorI() {
  if (!kalSet) return;
  kalSet->~QorLaKalExtractorSet();
  getAllocator()->freeBlock(kalSet, sizeof(QorLaKalExtractorSet));
  kalSet = nullptr;
}

void QorLaKalExtractorI::registerKalSet() {
  void* block = getAllocator()->allocBlock(sizeof(QorLaKalExtractorSet));
  kalSet = new (block) QorLaKalExtractorSet(this);
  // Fills the set, then lists it after the built-in one.
  registerExtractor(kalSet);
}

QorLaObjectExtractor* QorLaKalExtractorI::getObjectExtractor(const QorExtractableI* e) const {
  long type = e->getTypeIndex();
  if (QorLaObjectExtractor* x = kalSet->getObjectExtractor(type)) return x;
  if (QorLaObjectExtractor* x = getObjectExtractor(type)) return x;
  if (e->isType(QorConstraintI::GetTypeInfo())) return kalSet->getObjectExtractor(QorConstraintI::GetTypeIndex());
  if (e->isType(QorNumExprI::GetTypeInfo())) return kalSet->getObjectExtractor(QorNumExprI::GetTypeIndex());
  return nullptr;
}

void QorLaKalExtractorI::callLabelCallback(QorConstraintI* ct) {
  // The labelled forall around the constraint reports its instances itself.
  if (labelledForAlls > 0) return;
  QorLaExtractorI::callLabelCallback(ct);
}

// ---------------------------------------------------------------------------
// Evaluation services
// ---------------------------------------------------------------------------

QorAdvModelEvaluatorI* QorLaKalExtractorI::getEvaluator() const {
  QorAlgorithmI* alg = getAlgorithm();
  auto* ev = alg ? dynamic_cast<QorAdvModelEvaluatorI*>(alg->getModelEvaluator()) : nullptr;
  if (!ev) throw QorWrongUsage("QorLaKalExtractorI: no model evaluator", 0);
  return ev;
}

bool QorLaKalExtractorI::isDecisionExpr(QorNumExprI* e) const { return getEvaluator()->isDecisionExpr(e); }

bool QorLaKalExtractorI::dependsOnDecisions(const QorExtractableI* e) const {
  QorAdvModelEvaluatorI* ev = getEvaluator();
  try {
    return ev->isDecisionExpr(e);
  } catch (const QorInvalidExpression&) {
    throw;
  } catch (const QorException&) {
    return true;
  }
}

long QorLaKalExtractorI::evaluate(QorIntExprI* e) const { return getEvaluator()->evaluate(e); }

double QorLaKalExtractorI::evaluate(QorNumExprI* e) const { return getEvaluator()->evaluate(e); }

// ---------------------------------------------------------------------------
// Instances
// ---------------------------------------------------------------------------

namespace {

// Puts the algorithm on the evaluator's substitution data while one
// instance is extracted; what the instance added is dropped afterwards.
class SubstitutionScope {
 public:
  SubstitutionScope(QorAlgorithmI* alg, QorAdvModelEvaluatorI* ev)
      : alg(alg), ev(ev), saved(alg->getDataVector()) {
    ev->saveSubstitutionState(state);
    alg->setDataVector(ev->substitutionDataVector);
  }
  ~SubstitutionScope() {
    alg->setDataVector(saved);
    ev->restoreSubstitutionState(state);
  }
  SubstitutionScope(const SubstitutionScope&) = delete;
  SubstitutionScope& operator=(const SubstitutionScope&) = delete;

 private:
  QorAlgorithmI* alg;
  QorAdvModelEvaluatorI* ev;
  QorAlgorithmDataVectorI* saved;
  QorSubstitutionState state;
};

// Label callbacks off while an aggregate expands, back as they were after.
class LabelsOff {
 public:
  explicit LabelsOff(QorLaExtractorI* x) : x(x), was(x->isLabelCallbackEnabled()) {
    x->setLabelCallbackEnabled(false);
  }
  ~LabelsOff() { x->setLabelCallbackEnabled(was); }

 private:
  QorLaExtractorI* x;
  bool was;
};

}  // namespace

QacLaObject* QorLaKalExtractorI::extractInstance(const QorExtractableI* x) {
  if (x->isGround()) return extractObject(x);
  QorAdvModelEvaluatorI* ev = getEvaluator();
  if (!ev->substitutionDataVector) throw QorAlgorithm::ExtractFailure(nullptr);
  QorAlgorithmI* alg = getAlgorithm();
  SubstitutionScope scope(alg, ev);
  alg->extract(x);
  return static_cast<QacLaObject*>(ev->substitutionDataVector->getData(x->getId()));
}

void QorLaKalExtractorI::extractInstances(QorComprehensionI* comprehension, const QorExtractableI* body,
                                          std::vector<QacLaObject*>& nodes) {
  QorAdvModelEvaluatorI* ev = getEvaluator();
  LabelsOff labels(this);
  QorAdvModelEvaluator::Iterator it(ev, comprehension);
  for (; it.ok(); ++it) {
    QacLaObject* node = extractInstance(body);
    if (!node) throw QorAlgorithm::ExtractFailure(nullptr);
    nodes.push_back(node);
  }
}

// ---------------------------------------------------------------------------
// Collected maps
// ---------------------------------------------------------------------------

void QorLaKalExtractorI::readMap(QorNumCollectedMapI* map, const QorExtractableI* context, MapItems& items) {
  QorAdvModelEvaluatorI* ev = getEvaluator();
  items.values.clear();
  items.nodes.clear();
  items.type = map->getType();
  try {
    long count = QorForEachCollectedElement(map->getIterator(ev), [&](QorNumCollectedMapIteratorI& it) {
      // The element type is read before every access: a concatenation may
      // hand over to a map of another kind.
      switch (map->getType()) {
        case QorNumCollectedMap::Int:
          items.values.push_back(double(it.getSubstitutionAsInt()));
          break;
        case QorNumCollectedMap::Num:
          items.values.push_back(it.getSubstitutionAsNum());
          break;
        case QorNumCollectedMap::IntVar: {
          QorIntExprArg x = it.getSubstitutionAsIntVar();
          items.nodes.push_back(extractInstance(x.getImpl()));
          break;
        }
        case QorNumCollectedMap::NumVar: {
          QorNumExprArg x = it.getSubstitutionAsNumVar();
          items.nodes.push_back(extractInstance(x.getImpl()));
          break;
        }
        default:
          throw QorWrongUsage("QorNumCollectedMap::Iterator : Bad type of item.", 0);
      }
      return true;
    });
    map->checkRange(ev, count);
  } catch (QorNumCollectedMapUnboundException& x) {
    x.setContext(context);
    throw;
  } catch (QorNumCollectedMapRangeException& x) {
    x.setContext(context);
    throw;
  }
  for (QacLaObject* n : items.nodes)
    if (!n) throw QorAlgorithm::ExtractFailure(nullptr);
}

QacLaObject* QorLaKalExtractorI::getMapExprArray(QorNumCollectedMapI* map, const QorExtractableI* context,
                                                 bool integer, long* size, long shift) {
  MapItems items;
  readMap(map, context, items);
  QacLaModel* model = getLayerModel();
  std::vector<QacLaObject*> nodes;
  if (items.isExpr()) {
    nodes = items.nodes;
    if (shift != 0)
      for (QacLaObject*& n : nodes) n = model->createMinus(n, model->createConstant(double(shift)));
  } else {
    nodes.reserve(items.values.size());
    for (double v : items.values) nodes.push_back(model->createConstant(v - double(shift)));
  }
  if (size) *size = long(nodes.size());
  long n = long(nodes.size());
  return integer ? static_cast<QacLaObject*>(model->createIntExprArray(n, nodes.data()))
                 : static_cast<QacLaObject*>(model->createFloatExprArray(n, nodes.data()));
}

QacLaObject* QorLaKalExtractorI::getMapValueArray(QorNumCollectedMapI* map, const QorExtractableI* context,
                                                  bool integer, long* size) {
  MapItems items;
  readMap(map, context, items);
  std::vector<double> values;
  if (items.isExpr()) {
    for (QacLaObject* n : items.nodes) {
      if (n->getType() != QacLaType::Constant) throw QorAlgorithm::ExtractFailure(nullptr);
      values.push_back(static_cast<QacLaConstant*>(n)->getValue());
    }
  } else {
    values = items.values;
  }
  if (size) *size = long(values.size());
  QacLaModel* model = getLayerModel();
  long n = long(values.size());
  if (integer) return model->createIntArray(n, values.data());
  return model->createFloatArray(n, values.data());
}

// ---------------------------------------------------------------------------
// Foralls and aggregates
// ---------------------------------------------------------------------------

namespace {

QorLaKalExtractorI* kalOf(QorLaExtractorI* x) { return static_cast<QorLaKalExtractorI*>(x); }

bool hasLabel(const QorExtractableI* x) { return x->hasProperty(QorAdvLabelCallbackI::LABEL_PROPERTY_NAME); }

// The value of an expression that holds no decision, as an engine constant.
QacLaObject* constantOf(QorLaKalExtractorI* x, const QorExtractableI* e) {
  QorAdvModelEvaluatorI* ev = x->getEvaluator();
  double v;
  if (e->isType(QorIntExprI::GetTypeInfo()))
    v = double(ev->evaluate(static_cast<QorIntExprI*>(const_cast<QorExtractableI*>(e))));
  else
    v = ev->evaluate(static_cast<QorNumExprI*>(const_cast<QorExtractableI*>(e)));
  return x->getLayerModel()->createConstant(v);
}

template <class Aggregate>
QacLaObject* extractAggregate(QorLaKalExtractorI* x, const Aggregate* e, bool integer) {
  QacLaModel* model = x->getLayerModel();
  if (!x->dependsOnDecisions(e)) return constantOf(x, e);
  std::vector<QacLaObject*> nodes;
  x->extractInstances(e->getComprehension(), e->getBody(), nodes);
  if (nodes.empty()) return model->createConstant(double(e->getDefaultValue()));
  long n = long(nodes.size());
  auto array = [&] {
    return integer ? static_cast<QacLaObject*>(model->createIntExprArray(n, nodes.data()))
                   : static_cast<QacLaObject*>(model->createFloatExprArray(n, nodes.data()));
  };
  switch (e->getOperator()) {
    case QorAggregateSum:
      return n == 1 ? nodes[0] : model->createSum(array());
    case QorAggregateMin:
      return n == 1 ? nodes[0] : model->createMin(array());
    case QorAggregateMax:
      return n == 1 ? nodes[0] : model->createMax(array());
    case QorAggregateProd: {
      QacLaObject* product = nodes[0];
      for (long i = 1; i < n; ++i) product = model->createTimes(product, nodes[i]);
      return product;
    }
    default:
      return nullptr;
  }
}

}  // namespace

QacLaObject* QorLaKalExtractorSet::extractQorIntAggregateExprI::extract(QorLaExtractorI* x, const QorExtractableI* o) {
  return extractAggregate(kalOf(x), static_cast<const QorIntAggregateExprI*>(o), true);
}

QacLaObject* QorLaKalExtractorSet::extractQorNumAggregateExprI::extract(QorLaExtractorI* x, const QorExtractableI* o) {
  return extractAggregate(kalOf(x), static_cast<const QorNumAggregateExprI*>(o), false);
}

QacLaObject* QorLaKalExtractorSet::extractQorAggregateConstraintI::extract(QorLaExtractorI* xi,
                                                                           const QorExtractableI* o) {
  QorLaKalExtractorI* x = kalOf(xi);
  const auto* a = static_cast<const QorAggregateConstraintI*>(o);
  QacLaModel* model = x->getLayerModel();
  QorAggregateOperator op = a->getOperator();
  if (op != QorAggregateOr && op != QorAggregateAnd) return nullptr;
  std::vector<QacLaObject*> nodes;
  x->extractInstances(a->getComprehension(), a->getBody(), nodes);
  if (nodes.empty()) return op == QorAggregateOr ? model->createFalse() : model->createTrue();
  if (nodes.size() == 1) return nodes[0];
  QacLaObject* array = model->createBoolExprArray(long(nodes.size()), nodes.data());
  return op == QorAggregateOr ? model->createArrayOr(array) : model->createArrayAnd(array);
}

namespace {

// How the labelled instances of one forall are reported: each gets a range
// family of the forall at its position, which the label stands for and
// which this solver counts as used (so that changes to it reach the solver,
// which refuses them).
struct ForAllLabels {
  QorLaKalExtractorI* x;
  QorLabelCallbackI* labels;
  QorForAllI* forall;
  long position = 0;

  void report(const QorConstraintI* instance) {
    if (!labels || !hasLabel(instance)) return;
    QorAlgorithmI* alg = x->getAlgorithm();
    QorForAllRange range(QorEnv(alg->getEnv()), forall, position++, nullptr);
    if (auto* cp = dynamic_cast<QorCPI*>(alg))
      cp->useForAllRange(range.getImpl()->getId());
    labels->initializeForAllIteration(const_cast<QorConstraintI*>(instance), range.getImpl());
    labels->callmain(instance->getStringProperty(QorAdvLabelCallbackI::LABEL_PROPERTY_NAME));
  }
};

// The instance of a forall's body under the current bindings: a conjunction
// gives one constraint per part, as the same body written as several
// foralls would.
void forAllInstance(QorLaKalExtractorI* x, const QorConstraintI* body, bool topLevel,
                    std::vector<QacLaObject*>& nodes, ForAllLabels& labels) {
  if (body->isType(QorAndI::GetTypeInfo())) {
    for (QorExtractableList::Cell* c = static_cast<const QorAndI*>(body)->getList().getFirst(); c; c = c->next)
      forAllInstance(x, static_cast<const QorConstraintI*>(c->elem), topLevel, nodes, labels);
    return;
  }
  const QorExtractableI* saved = x->getNestedTopForAll();
  x->setNestedTopForAll(topLevel && body->isType(QorForAllI::GetTypeInfo()) ? body : nullptr);
  QacLaObject* node;
  try {
    node = x->extractInstance(body);
  } catch (...) {
    x->setNestedTopForAll(saved);
    throw;
  }
  x->setNestedTopForAll(saved);
  if (!node) throw QorAlgorithm::ExtractFailure(nullptr);
  nodes.push_back(node);
  labels.report(body);
}

}  // namespace

QacLaObject* QorLaKalExtractorSet::extractQorForAllI::extract(QorLaExtractorI* xi, const QorExtractableI* o) {
  QorLaKalExtractorI* x = kalOf(xi);
  const auto* forall = static_cast<const QorForAllI*>(o);
  QacLaModel* model = x->getLayerModel();
  // A model member (or a forall directly inside one) stands for its
  // instances as top-level constraints; anywhere else it is their
  // conjunction.
  const QorExtractableI* member = x->getCurrentModelMember();
  bool topLevel = !member || member == forall || x->getNestedTopForAll() == forall;
  // With a label callback the forall reports its labelled instances itself.
  QorLabelCallbackI* labels = x->getActiveLabelCallback();
  bool labelled = hasLabel(forall) || labels;
  ForAllLabels reporter{x, labels, const_cast<QorForAllI*>(forall)};
  std::vector<QacLaObject*> nodes;
  x->enterForAll(labelled);
  if (labels) labels->initializeForAll(forall);
  try {
    QorAdvModelEvaluator::Iterator it(x->getEvaluator(), forall->getComprehension());
    for (; it.ok(); ++it) forAllInstance(x, forall->getTemplate(), topLevel, nodes, reporter);
  } catch (...) {
    if (labels) labels->terminateForAll(forall);
    x->leaveForAll(labelled);
    throw;
  }
  if (labels) labels->terminateForAll(forall);
  x->leaveForAll(labelled);
  if (topLevel) {
    // Each instance is linked to the template it came from; an inner
    // top-level forall answers true like this one.
    for (QacLaObject* node : nodes)
      if (node->getType() != QacLaType::True && !node->isAdded()) model->add(node);
    return model->createTrue();
  }
  if (nodes.empty()) return model->createTrue();
  if (nodes.size() == 1) return nodes[0];
  return model->createArrayAnd(model->createBoolExprArray(long(nodes.size()), nodes.data()));
}

// ---------------------------------------------------------------------------
// Fallbacks by kind
// ---------------------------------------------------------------------------

namespace {

// The chain link of a sub-map expression's evaluation node, and its last
// subscript's expression; false for another node.
bool subMapParts(QorEvalExprI* node, const QorNumExprI* e, const QorEvalSubMapLink*& link,
                 QorMapExtractIndexI*& index, bool& intItems) {
  if (!node) return false;
  if (node->isType(QorEvalIntSubMapExprI::GetTypeInfo()) && e->isType(QorIntSubMapExprI::GetTypeInfo())) {
    link = &static_cast<QorEvalIntSubMapExprI*>(node)->link;
    index = static_cast<const QorIntSubMapExprI*>(e)->getIndex();
    intItems = true;
  } else if (node->isType(QorEvalNumSubMapExprI::GetTypeInfo()) && e->isType(QorNumSubMapExprI::GetTypeInfo())) {
    link = &static_cast<QorEvalNumSubMapExprI*>(node)->link;
    index = static_cast<const QorNumSubMapExprI*>(e)->getIndex();
    intItems = false;
  } else if (node->isType(QorEvalIntExprSubMapExprI::GetTypeInfo()) &&
             e->isType(QorIntExprSubMapExprI::GetTypeInfo())) {
    link = &static_cast<QorEvalIntExprSubMapExprI*>(node)->link;
    index = static_cast<const QorIntExprSubMapExprI*>(e)->getIndex();
    intItems = true;
  } else if (node->isType(QorEvalNumExprSubMapExprI::GetTypeInfo()) &&
             e->isType(QorNumExprSubMapExprI::GetTypeInfo())) {
    link = &static_cast<QorEvalNumExprSubMapExprI*>(node)->link;
    index = static_cast<const QorNumExprSubMapExprI*>(e)->getIndex();
    intItems = false;
  } else {
    return false;
  }
  return true;
}

// The model expression of the link one level up in a sub-map chain, or null
// at the root.
const QorNumExprI* parentOf(const QorNumExprI* e) {
  if (e->isType(QorIntSubMapSubI::GetTypeInfo())) return static_cast<const QorIntSubMapSubI*>(e)->getParent();
  if (e->isType(QorNumSubMapSubI::GetTypeInfo())) return static_cast<const QorNumSubMapSubI*>(e)->getParent();
  if (e->isType(QorIntExprSubMapSubI::GetTypeInfo())) return static_cast<const QorIntExprSubMapSubI*>(e)->getParent();
  if (e->isType(QorNumExprSubMapSubI::GetTypeInfo())) return static_cast<const QorNumExprSubMapSubI*>(e)->getParent();
  return nullptr;
}

// The subscript of one link of a sub-map chain.
QorMapExtractIndexI* indexOf(const QorNumExprI* e) {
  if (e->isType(QorIntSubMapExprI::GetTypeInfo())) return static_cast<const QorIntSubMapExprI*>(e)->getIndex();
  if (e->isType(QorNumSubMapExprI::GetTypeInfo())) return static_cast<const QorNumSubMapExprI*>(e)->getIndex();
  if (e->isType(QorIntExprSubMapExprI::GetTypeInfo())) return static_cast<const QorIntExprSubMapExprI*>(e)->getIndex();
  if (e->isType(QorNumExprSubMapExprI::GetTypeInfo())) return static_cast<const QorNumExprSubMapExprI*>(e)->getIndex();
  return nullptr;
}

// An array item one of whose subscripts depends on decisions, the others
// being bound: an engine element over the items that subscript selects
// (a row, a column or any other line of the array), the subscript shifted
// by the first index of its dimension. Null when the item has another shape.
QacLaObject* subMapElement(QorLaKalExtractorI* x, QorNumExprI* e) {
  QorAdvModelEvaluatorI* ev = x->getEvaluator();
  const QorEvalSubMapLink* link = nullptr;
  QorMapExtractIndexI* lastIndex = nullptr;
  bool intItems = false;
  if (!subMapParts(ev->extractExpr(e), e, link, lastIndex, intItems)) return nullptr;
  if (!link->lastDim || link->areIndexesBound()) return nullptr;
  // The links and their subscripts from the first dimension to the last.
  std::vector<const QorEvalSubMapLink*> links;
  std::vector<QorMapExtractIndexI*> indexes;
  for (const QorEvalSubMapLink* l = link; l; l = l->parent) links.insert(links.begin(), l);
  for (const QorNumExprI* m = e; m; m = parentOf(m)) indexes.insert(indexes.begin(), indexOf(m));
  if (links.size() != indexes.size()) return nullptr;
  long free = -1;
  for (size_t j = 0; j < links.size(); ++j) {
    if (links[j]->index->isBound()) continue;
    if (free >= 0) return nullptr;  // two decision subscripts
    free = long(j);
  }
  if (free < 0 || !indexes[size_t(free)]) return nullptr;
  QorIntExprI* at = indexes[size_t(free)]->getIntExprIndex();
  QorMapI* level = links[size_t(free)]->evaluatedMap();
  if (!at || !level) return nullptr;
  QorDiscreteDataCollectionI* indexer = level->getIndexer(0);
  if (!indexer || !indexer->isType(QorIntRangeI::GetTypeInfo())) return nullptr;
  long first = static_cast<QorIntRangeI*>(indexer)->getLB();
  QacLaModel* model = x->getLayerModel();
  std::vector<QacLaObject*> items;
  const long size = level->getSize();
  for (long p = 0; p < size; ++p) {
    // Down from the chosen slot through the bound subscripts.
    QorMapI* map = level;
    long position = p;
    for (size_t j = size_t(free) + 1; j < links.size(); ++j) {
      map = map->getSubMap(position);
      if (!map) return nullptr;
      position = links[j]->index->getAbsoluteIndex(map);
    }
    QorKalObject item = map->getAtAbsoluteIndex(position);
    if (item.getType() == QorObjectBase::Int) {
      items.push_back(model->createConstant(double(item.getInt())));
    } else if (item.getType() == QorObjectBase::Num) {
      items.push_back(model->createConstant(item.getNum()));
    } else if (auto* expr = static_cast<QorExtractableI*>(item.getPointer())) {
      QacLaObject* n = x->extractInstance(expr);
      if (!n) return nullptr;
      items.push_back(n);
    } else {
      return nullptr;
    }
  }
  QacLaObject* position = x->extractInstance(at);
  if (!position) return nullptr;
  if (first != 0) position = model->createMinus(position, model->createConstant(double(first)));
  long n = long(items.size());
  // a row of numbers is a constant array, one of expressions an expression array
  bool constants = true;
  std::vector<double> values;
  for (QacLaObject* item : items) {
    if (item->getType() != QacLaType::Constant) {
      constants = false;
      break;
    }
    values.push_back(static_cast<QacLaConstant*>(item)->getValue());
  }
  if (intItems) {
    if (constants) return model->createIntElement(model->createIntArray(n, values.data()), position);
    return model->createObjectElement(model->createIntExprArray(n, items.data()), position);
  }
  QacLaObject* array = constants ? static_cast<QacLaObject*>(model->createFloatArray(n, values.data()))
                                 : static_cast<QacLaObject*>(model->createFloatExprArray(n, items.data()));
  return model->createFloatElement(array, position);
}

}  // namespace

QacLaObject* QorLaKalExtractorSet::extractGroundNumExpr::extract(QorLaExtractorI* xi, const QorExtractableI* o) {
  QorLaKalExtractorI* x = kalOf(xi);
  if (!o->isType(QorNumExprI::GetTypeInfo())) return nullptr;
  auto* e = static_cast<QorNumExprI*>(const_cast<QorExtractableI*>(o));
  QorAdvModelEvaluatorI* ev = x->getEvaluator();
  if (!ev->isDecisionExpr(e)) return constantOf(x, e);
  // A decision expression stands for the expression it names.
  if (QorNumExprI* body = QorDExprBody(e)) return x->extractInstance(body);
  // A slice, a conditional or an index expression stands for another model
  // expression under the current bindings.
  if (QacLaObject* element = subMapElement(x, e)) return element;
  QorNumExprI* sub = ev->evaluateToNumExpr(e);
  if (!sub || sub == e) return nullptr;
  return x->extractInstance(sub);
}

QacLaObject* QorLaKalExtractorSet::extractGroundConstraint::extract(QorLaExtractorI* xi, const QorExtractableI* o) {
  QorLaKalExtractorI* x = kalOf(xi);
  if (!o->isType(QorConstraintI::GetTypeInfo())) return nullptr;
  QorAdvModelEvaluatorI* ev = x->getEvaluator();
  if (o->isType(QorRangeWithExprBoundsI::GetTypeInfo())) {
    auto* r = static_cast<QorRangeWithExprBoundsI*>(const_cast<QorExtractableI*>(o));
    if (!r->updateBounds(ev)) return nullptr;
    QorLaObjectExtractor* plain = x->getDefaultSet()->getObjectExtractor(QorRangeI::GetTypeIndex());
    return plain ? plain->extract(x, o) : nullptr;
  }
  auto* ct = static_cast<QorConstraintI*>(const_cast<QorExtractableI*>(o));
  if (ev->isDecisionExpr(ct)) return nullptr;
  return ev->evaluate(static_cast<QorIntExprI*>(ct)) != 0 ? x->getLayerModel()->createTrue()
                                                          : x->getLayerModel()->createFalse();
}

// ---------------------------------------------------------------------------
// Registration
// ---------------------------------------------------------------------------

QorLaKalExtractorSet::QorLaKalExtractorSet(QorLaKalExtractorI* owner) : QorLaExtractorSet(owner) {}

void QorLaKalExtractorSet::registerAll() {
  add<QorAllDiffCollectedMapI, extractQorAllDiffCollectedMapI>();
  add<QorAllMinDistanceCollectedMapI, extractQorAllMinDistanceCollectedMapI>();
  add<QorStrongCollectedMapI, extractQorStrongCollectedMapI>();
  add<QorStrongExprArrayI, extractQorStrongExprArrayI>();
  add<QorInferredCollectedMapI, extractQorInferredCollectedMapI>();
  add<QorInferredExprArrayI, extractQorInferredExprArrayI>();
  add<QorSubCircuitCollectedMapI, extractQorSubCircuitCollectedMapI>();
  add<QorInverseCollectedMapI, extractQorInverseCollectedMapI>();
  add<QorPackCollectedMapI, extractQorPackCollectedMapI>();
  add<QorTableConstraintMapI, extractQorTableConstraintMapI>();
  add<QorLexCollectedMapI, extractQorLexCollectedMapI>();
  add<QorCountCollectedMapI, extractQorCountCollectedMapI>();
  add<QorCountDiffCollectedMapI, extractQorCountDiffCollectedMapI>();
  add<QorElementCollectedMapIntExprI, extractQorElementCollectedMapIntExprI>();
  add<QorElementCollectedMapNumExprI, extractQorElementCollectedMapNumExprI>();
  add<QorStandardDeviationCollectedMapI, extractQorStandardDeviationCollectedMapI>();
  add<QorForAllI, extractQorForAllI>();
  add<QorIntAggregateExprI, extractQorIntAggregateExprI>();
  add<QorNumAggregateExprI, extractQorNumAggregateExprI>();
  add<QorAggregateConstraintI, extractQorAggregateConstraintI>();
  add<QorConstraintI, extractGroundConstraint>();
  add<QorNumExprI, extractGroundNumExpr>();
}
