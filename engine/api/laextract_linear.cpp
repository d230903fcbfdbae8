// Extract functions of the model body: linear and quadratic sums, ranges,
// the objective, decision variables and the model itself, which decides
// which of its members become top-level objects of the engine model.
#include "engine/api/laextract.h"

#include <cfloat>

#include "engine/api/qorsolver.h"
#include "engine/model/errors/reporter.h"
#include "engine/model/linear_processor.h"
#include "engine/model/model.h"
#include "engine/model/objective.h"
#include "engine/model/var_nodes.h"
#include "modelling/constraints/range.h"
#include "modelling/expr/lin_term.h"
#include "modelling/expr/nodes.h"
#include "modelling/expr/num_var.h"
#include "modelling/objects/model.h"
#include "modelling/objects/objective.h"
#include "modelling/objects/objective_criteria.h"

namespace {
// The node of a sum once its terms are in the builder; a named sum names its
// node, even one the builder found already made.
QacLaObject* finishSum(QorLaExtractorI* x, QacLaLinearExprProcessor& sum, const QorExtractableI* object) {
  QacLaObject* node = sum.createExprInternal();
  if (object->getName()) x->getLayerModel()->setName(node, object->getName());
  return node;
}

template <class T>
QacLaObject* linearSum(QorLaExtractorI* x, const QorExtractableI* object, QacLaFlavor flavor) {
  const T* s = static_cast<const T*>(object);
  QacLaLinearExprProcessor sum;
  sum.prepare(x->getLayerModel(), flavor, s->getNumConstant());
  for (QorNumLinExprTermI* t = s->getFirstTerm(); t; t = t->getNext())
    sum.getTerms().push_back({t->getCoef(), x->extractObject(t->getVar())});
  for (QorExprCellI* c = s->getFirstExpr(); c; c = c->_next)
    sum.getTerms().push_back({1.0, x->extractObject(c->_expr)});
  return finishSum(x, sum, object);
}

template <class T>
QacLaObject* quadSum(QorLaExtractorI* x, const T* q, QacLaFlavor flavor) {
  QacLaModel* model = x->getLayerModel();
  QacLaLinearExprProcessor sum;
  sum.prepare(model, flavor, 0);
  for (QorNumQuadExprTermI* t = q->getList().getFirst(); t; t = t->getNext()) {
    QacLaObject* first = x->extractObject(t->getVar1());
    QacLaObject* second = x->extractObject(t->getVar2());
    sum.getTerms().push_back({t->getCoef(), model->createSmartTimes(first, second, nullptr)});
  }
  return finishSum(x, sum, q);
}

// Whether a member's node stands on its own in the engine model: constraints,
// objectives, annotations, and boolean expressions other than 0-1 variables.
bool isTopLevel(const QacLaObject* node) {
  switch (node->getFlavor()) {
    case QacLaFlavor::Constraint:
    case QacLaFlavor::Objective:
    case QacLaFlavor::Annotation:
      return true;
    case QacLaFlavor::BoolExpr:
      return !node->isType(QacLaType::IntVar);
    default:
      return false;
  }
}
}  // namespace

QacLaObject* QorLaZTRExtractorSet::extractQorIntLinTermI::extract(QorLaExtractorI* x, const QorExtractableI* object) {
  return linearSum<QorIntLinTermI>(x, object, QacLaFlavor::IntExpr);
}

QacLaObject* QorLaZTRExtractorSet::extractQorNumLinTermI::extract(QorLaExtractorI* x, const QorExtractableI* object) {
  return linearSum<QorNumLinTermI>(x, object, QacLaFlavor::FloatExpr);
}

QacLaObject* QorLaZTRExtractorSet::extractQorQuadExpr::extract(QorLaExtractorI* x, const QorExtractableI* object) {
  if (object->getTypeInfo() == QorIntQuadExprI::GetTypeInfo())
    return quadSum(x, static_cast<const QorIntQuadExprI*>(object), QacLaFlavor::IntExpr);
  return quadSum(x, static_cast<const QorNumQuadExprI*>(object), QacLaFlavor::FloatExpr);
}

// Infinite bounds turn a range into a one-sided comparison.
QacLaObject* QorLaZTRExtractorSet::extractQorRangeI::extract(QorLaExtractorI* x, const QorExtractableI* object) {
  const QorRangeI* r = static_cast<const QorRangeI*>(object);
  QacLaObject* expr = x->extractObject(r->getExpr());
  QacLaModel* model = x->getLayerModel();
  const double lb = r->getLB(), ub = r->getUB();
  const char* name = r->getName();
  if (lb == ub) return model->createEqual(expr, model->createConstant(lb), name);
  if (lb < -DBL_MAX) return model->createLessOrEqual(expr, model->createConstant(ub), name);
  if (ub > DBL_MAX) return model->createGreaterOrEqual(expr, model->createConstant(lb), name);
  return model->createRange(expr, lb, ub, name);
}

QacLaObject* QorLaZTRExtractorSet::extractQorObjectiveI::extract(QorLaExtractorI* x, const QorExtractableI* object) {
  QorObjectiveI* o = const_cast<QorObjectiveI*>(static_cast<const QorObjectiveI*>(object));
  QorMultiCriterionExprI* criteria = o->getMultiCriterionExpr();
  if (criteria) {
    if (criteria->getWeights().getSize() > 0)
      throw QorWrongUsage("Multi criteria objective are not allowed to have weights in Zentra!");
    if (criteria->getPriorities().getSize() > 0)
      throw QorWrongUsage("Multi criteria objective are not allowed to have priorities in Zentra!");
    if (criteria->getAbsTols().getSize() > 0 || criteria->getRelTols().getSize() > 0)
      throw QorWrongUsage("Multi criteria objective are not allowed to have tolerances in Zentra!");
  }
  x->setObjective(o);
  const long n = o->getNumCriteria();
  // Without a criterion there is nothing to optimise.
  if (n < 1) throw QorWrongUsage("Multi criteria objective without criterion");
  QacZTRExtArray<QacLaObject*> nodes(x->getAllocator());
  try {
    for (long i = 0; i < n; ++i) nodes.add(x->extractObject(o->getCriterion(i)));
    const long minimize = o->getSense() == QorObjectiveI::Minimize ? 1 : 0;
    QacLaModel* model = x->getLayerModel();
    QacLaObject* result;
    if (criteria && n > 1) {
      const long kind = criteria->getType() == QorMultiCriterionExprI::StaticLex    ? 1
                        : criteria->getType() == QorMultiCriterionExprI::DynamicLex ? 2
                                                                                    : 0;
      result = model->createObjective(minimize, kind, model->createFloatExprArray(n, nodes.getData(), nullptr),
                                      o->getName());
    } else {
      result = model->createObjective(minimize, nodes[0], o->getName());
    }
    nodes.reset();
    return result;
  } catch (...) {
    nodes.reset();
    throw;
  }
}

QacLaObject* QorLaZTRExtractorSet::extractQorNumVarI::extract(QorLaExtractorI* x, const QorExtractableI* object) {
  const QorNumVarI* v = static_cast<const QorNumVarI*>(object);
  QacLaModel* model = x->getLayerModel();
  const QorNumVarType type = v->getType();
  if (v->isEnumerated() && type != QORBOOL) {
    if (type == QORFLOAT) throw QorWrongUsage("Enumerated float var not supported");
    QorIntArray values = v->getIntValues();
    const long n = values.getSize();
    long* buffer = x->useIntBuffer(n);
    for (long i = 0; i < n; ++i) buffer[i] = values[i];
    return model->createPersistentIntVar(QorMin(values), QorMax(values), n, buffer, v->getName());
  }
  if (type != QORFLOAT) {
    const QorVarDomainI* d = v->getDomain();
    return model->createPersistentIntVar(d->getMin(), d->getMax(), 0, nullptr, v->getName());
  }
  return model->createPersistentFloatVar(v->getLB(), v->getUB(), v->getName());
}

// Walks the members in order; a member that cannot be extracted is counted
// and the walk goes on, so that every failure is known at the end.
QacLaObject* QorLaZTRExtractorSet::extractQorModelI::extract(QorLaExtractorI* x, const QorExtractableI* object) {
  const QorModelI* m = static_cast<const QorModelI*>(object);
  QacLaModel* model = x->getLayerModel();
  const QorExtractableI* saved = x->getCurrentModelMember();
  long failures = 0;
  try {
    for (QorModelI::Iterator it(m); it.ok(); ++it) {
      if (x->isTimeLimitReached()) break;
      QorExtractableI* member = *it;
      x->setCurrentModelMember(member);
      try {
        QacLaObject* node = x->extractObject(member);
        if (node && !member->isType(QorModelI::GetTypeInfo()) && isTopLevel(node)) model->add(node);
      } catch (QorAlgorithm::ExtractFailure&) {
        ++failures;
      }
    }
  } catch (...) {
    x->setCurrentModelMember(saved);
    throw;
  }
  x->setCurrentModelMember(saved);
  QacLaErrorReporter* reporter = model->getErrorReporter();
  if (reporter && reporter->_errors && reporter->_errors->getNbMessages() > 0) reporter->throwErrors();
  if (failures > 0) throw QorAlgorithm::ExtractFailure(nullptr);
  return QorLaExtractorI::ModelMarker();
}
