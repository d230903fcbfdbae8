// Declarations of the model text format: variables and the objects that read
// their own argument lists.
#include <algorithm>

#include "engine/model/catalog/catalog.h"
#include "engine/model/catalog/number_writer.h"
#include "engine/model/errors/reporter.h"
#include "engine/model/model.h"
#include "engine/model/nodes.h"
#include "engine/model/var_nodes.h"

namespace {

bool isBoolKind(QacLaCatalog::IntVarKind kind) { return (kind & 2) != 0; }

bool isBit(int64_t v) { return uint64_t(v) <= 1; }

QacLaObject* buildIntVar(QacLaModel* model, QacLaCatalog::IntVarKind kind, const QacLaLocation& location, long lo,
                         long hi, long n, const long* values) {
  model->setPendingLocation(location);
  switch (kind) {
    case QacLaCatalog::IntVarKindPublic:
      return model->createPersistentIntVar(lo, hi, n, values);
    case QacLaCatalog::IntVarKindInternal:
      return model->createVerbatimIntermediateIntVar(lo, hi, n, values);
    case QacLaCatalog::BoolVarKindPublic:
      return model->createPersistentBoolVar(lo, hi);
    case QacLaCatalog::BoolVarKindInternal:
      break;
  }
  return model->createIntermediateBoolVar(lo, hi);
}

QacLaObject* refuse(QacLaModel* model, const QacLaLocation& location, void (QacLaErrorReporter::*error)(QacLaLocation)) {
  (model->getErrorReporter()->*error)(location);
  return nullptr;
}

}  // namespace

QacLaObject* QacLaCatalog::createIntVar(QacLaModel* model, IntVarKind kind, const char* functionName,
                                        const QacLaLocation& location, const QacLaParamList* args) {
  QacLaErrorReporter* reporter = model->getErrorReporter();
  if (args->getCount() == 0) {
    return isBoolKind(kind) ? buildIntVar(model, kind, location, 0, 1, 0, nullptr)
                            : buildIntVar(model, kind, location, QacIntMin, QacIntMax, 0, nullptr);
  }
  if (!args->verifyNotAttributes(reporter) || !args->verifyNotPairsOrTriplets(reporter)) return nullptr;
  if (args->getCount() == 1 && (*args)[0].kind == QacLaParameter::Range) {
    int64_t lo = (*args)[0].getMin(), hi = (*args)[0].getMax();
    if (isBoolKind(kind) && (!isBit(lo) || !isBit(hi))) {
      reporter->errorInvalidBoolVarDomain(location);
      return nullptr;
    }
    return buildIntVar(model, kind, location, lo, hi, 0, nullptr);
  }
  uint64_t n = 0;
  int64_t* values = args->getAsIntArray(model, functionName, n);
  if (!values) return nullptr;
  int64_t lo = QacIntMax, hi = QacIntMin;
  for (uint64_t i = 0; i < n; ++i) {
    lo = std::min(lo, values[i]);
    hi = std::max(hi, values[i]);
  }
  QacLaObject* var = nullptr;
  if (!isBoolKind(kind)) {
    static_assert(sizeof(long) == sizeof(int64_t), "engine integers are 64-bit longs");
    var = buildIntVar(model, kind, location, lo, hi, long(n), reinterpret_cast<const long*>(values));
  } else if (n == 0 || !isBit(lo) || !isBit(hi)) {
    reporter->errorInvalidBoolVarDomain(location);
  } else {
    var = buildIntVar(model, kind, location, lo, hi, 0, nullptr);
  }
  delete[] values;
  return var;
}

QacLaParamList* QacLaCatalog::getIntVarParameters(QacAllocator*, const QacLaObject* node) {
  QacLaParamList* list = new QacLaParamList;
  if (!node->isType(QacLaType::IntVar)) return list;
  const QacLaIntVar* var = static_cast<const QacLaIntVar*>(node);
  if (var->hasList()) {
    list->readArray(reinterpret_cast<const int64_t*>(var->getValues()), var->getValueCount());
  } else if (var->isFixed()) {
    list->append(QacLaParameter::number(double(var->getLB())));
  } else if (isBoolKind(IntVarKind(var->getSubtype() & 3))) {
    if (!(var->getLB() == 0 && var->getUB() == 1)) list->append(QacLaParameter::range(var->getLB(), var->getUB()));
  } else if (!(var->getLB() == QacIntMin && var->getUB() == QacIntMax)) {
    list->append(QacLaParameter::range(var->getLB(), var->getUB()));
  }
  return list;
}

QacLaObject* QacLaCatalog::createEqMarker(QacLaModel* model, const char* functionName,
                                          const QacLaLocation& location, const QacLaParamList* args) {
  QacLaErrorReporter* reporter = model->getErrorReporter();
  if (args->getCount() != 2) {
    reporter->errorWrongNbParams(location, functionName, 2);
    return nullptr;
  }
  const QacLaParameter& e = (*args)[0];
  const QacLaParameter& v = (*args)[1];
  QacLaObject* expr = e.kind == QacLaParameter::Number ? model->createConstant(e.getNumber())
                      : e.kind == QacLaParameter::Node ? e.getNode()
                                                         : nullptr;
  QacLaObject* marked = v.kind == QacLaParameter::Node ? v.getNode() : nullptr;
  // The marker needs both: anything else in their place builds nothing.
  if (!expr || !marked) {
    reporter->errorInvalidExpression(expr ? v.location : e.location);
    return nullptr;
  }
  return model->createEqMarker(expr, marked, functionName);
}

QacLaParamList* QacLaCatalog::getEqMarkerParameters(QacAllocator*, const QacLaObject* node) {
  QacLaParamList* list = new QacLaParamList;
  if (!node->isType(QacLaType::EqMarker)) return list;
  const QacLaEqMarker* marker = static_cast<const QacLaEqMarker*>(node);
  list->append(QacLaParameter::node(marker->getNbChildren() ? marker->getChild(0) : nullptr));
  list->append(QacLaParameter::node(marker->getMarked()));
  return list;
}

bool QacLaCatalog::checkEqMarker(const QacLaObject* node) {
  if (!node->isType(QacLaType::EqMarker)) return false;
  const QacLaEqMarker* marker = static_cast<const QacLaEqMarker*>(node);
  const QacLaObject* v = marker->getMarked();
  return v && (v->isType(QacLaType::IntVar) || v->isType(QacLaType::FloatVar)) && marker->getNbChildren() > 0 &&
         marker->getChild(0);
}

QacLaObject* QacLaCatalog::createCustomConstraint(QacLaModel* model, const char*, const QacLaLocation& location,
                                                  const QacLaParamList*) {
  return refuse(model, location, &QacLaErrorReporter::errorCustomConstraintInFile);
}

QacLaObject* QacLaCatalog::createBlackbox(QacLaModel* model, const char*, const QacLaLocation& location,
                                          const QacLaParamList*) {
  return refuse(model, location, &QacLaErrorReporter::errorCustomConstraintInFile);
}

QacLaObject* QacLaCatalog::createCustomVarEval(QacLaModel* model, const char*, const QacLaLocation& location,
                                               const QacLaParamList*) {
  return refuse(model, location, &QacLaErrorReporter::errorCustomVarEvaluatorInFile);
}

QacLaObject* QacLaCatalog::createCustomValueEval(QacLaModel* model, const char*, const QacLaLocation& location,
                                                 const QacLaParamList*) {
  return refuse(model, location, &QacLaErrorReporter::errorCustomValueEvaluatorInFile);
}

QacLaObject* QacLaCatalog::createCustomVarChooser(QacLaModel* model, const char*, const QacLaLocation& location,
                                                  const QacLaParamList*) {
  return refuse(model, location, &QacLaErrorReporter::errorCustomVarChooserInFile);
}

QacLaObject* QacLaCatalog::createCustomValueChooser(QacLaModel* model, const char*, const QacLaLocation& location,
                                                    const QacLaParamList*) {
  return refuse(model, location, &QacLaErrorReporter::errorCustomValueChooserInFile);
}

QacLaObject* QacLaCatalog::createTransitionMatrix(QacLaModel*, const char*, const QacLaLocation&,
                                                  const QacLaParamList*) {
  return nullptr;  // matrices have a syntax of their own in the reader
}

QacLaParamList* QacLaCatalog::getTransitionMatrixParameters(QacAllocator*, const QacLaObject*) { return nullptr; }

QacLaParamList* QacLaCatalog::getObjectParameters(QacAllocator*, const QacLaObject* node) {
  QacLaParamList* list = new QacLaParamList;
  for (long i = 0; i < node->getNbChildren(); ++i) list->append(QacLaParameter::node(node->getChild(i)));
  return list;
}
