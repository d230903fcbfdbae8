// Where the model meets the catalog and the error reporter. A model built
// without them (tests, scratch models) keeps its messages itself and gives
// nodes the flavors that the builders give.
#include "engine/model/reports.h"

#include <cstdio>
#include <ostream>

#include "engine/core/base/exception.h"
#include "engine/model/catalog/catalog.h"
#include "engine/model/catalog/signature.h"
#include "engine/model/errors/reporter.h"
#include "engine/model/model.h"

namespace {
std::string format1(const char* pattern, const char* arg) {
  int n = std::snprintf(nullptr, 0, pattern, arg);
  std::string s(std::size_t(n), '\0');
  std::snprintf(s.data(), s.size() + 1, pattern, arg);
  return s;
}
}  // namespace

const QacLaSignature* QacLaObject::getSignature() const {
  QacLaCatalog* catalog = _model->getCatalog();
  return catalog ? catalog->getSignatureFor(this, 0) : nullptr;
}

const char* QacLaObject::getFunctionName() const {
  const QacLaSignature* s = getSignature();
  return s ? s->getName() : nullptr;
}

void QacLaReportNotInMetaconstraint(QacLaModel* model, QacLaObject* child) {
  QacLaCatalog* catalog = model->getCatalog();
  const QacLaSignature* s = catalog ? catalog->getSignatureFor(child, 1) : nullptr;
  const char* name = s ? s->getName() : QacLaGetTypeName(child->getType());
  if (QacLaErrorReporter* reporter = model->getErrorReporter()) {
    reporter->errorNotInMetaconstraint(child, name);
    return;
  }
  model->getMessages().push_back(
      {112, format1("Constraint '%s' is a top level constraint, it cannot be used in an expression.", name)});
}

QacLaFlavor QacLaSignatureFlavor(const QacLaObject* node) {
  QacLaCatalog* catalog = node->getModel()->getCatalog();
  if (!catalog) return QacLaBuilderFlavor(node);
  const QacLaSignature* s = catalog->getSignatureFor(node, 1);
  return s ? s->getResultFlavor() : QacLaFlavor::Unknown;
}

QacLaFlavor QacLaWantedChildFlavor(const QacLaObject* node, long index) {
  QacLaCatalog* catalog = node->getModel()->getCatalog();
  if (!catalog) {
    if (index >= node->getNbChildren() || !node->getChild(index)) return QacLaFlavor::Unknown;
    return node->getChild(index)->getFlavor();
  }
  const QacLaSignature* s = catalog->getSignatureFor(node, 0);
  if (!s) return QacLaFlavor::Unknown;
  if (s->getElementFlavor() != QacLaFlavor::Unknown) return s->getElementFlavor();
  if (!s->paramSpecs) return QacLaFlavor::Unknown;
  long seen = 0;
  for (int64_t i = 0; i < s->maxParams && i < 256; ++i) {
    if (!s->isChildParam(i)) continue;
    if (seen++ == index) return s->getParamFlavor(i);
  }
  return QacLaFlavor::Unknown;
}

void QacLaThrowDuplicateName(QacLaModel*, const char* name) {
  throw QacLaErrorReporter::exceptionDuplicateModelObjectName(name);
}

void QacLaThrowNoSuchKPI(QacLaModel*, const char* name) { throw QacLaErrorReporter::exceptionNoSuchKPI(name); }

void QacLaReportCycle(QacLaModel* model, QacLaObject* node, bool mutableOnCycle) {
  const char* name = model->getName(node);
  QacLaLocation location = model->getLocation(node->getId());
  if (QacLaErrorReporter* reporter = model->getErrorReporter()) {
    if (mutableOnCycle) {
      if (name)
        reporter->errorCycleWithMutable(location, name);
      else
        reporter->errorCycleWithUnnamedMutable(location);
    } else if (name) {
      reporter->errorCycleExpression(location, name);
    } else {
      reporter->errorCycleUnnamedExpression(location, QacLaGetTypeName(node->getType()));
    }
    return;
  }
  if (mutableOnCycle) {
    if (name)
      model->getMessages().push_back({335, format1("   .. The cycle contains mutable expression '%s'.", name)});
    else
      model->getMessages().push_back({336, "   .. The cycle contains unnamed mutable expression."});
    return;
  }
  if (name)
    model->getMessages().push_back(
        {333, format1("There is cycle in the model: expression '%s' is using itself as a subexpression.", name)});
  else
    model->getMessages().push_back(
        {334, format1("There is cycle in the model: unnamed expression of type %s is using itself as a subexpression.",
                      QacLaGetTypeName(node->getType()))});
}

void QacLaThrowPresolveException(QacLaModel* model) {
  if (QacLaErrorReporter* reporter = model->getErrorReporter()) reporter->throwErrors();
  throw QacException(-1, nullptr);
}

void QacLaReportInvalidObjective(QacLaModel* model, bool multi) {
  QacLaLocation location = model->getPendingLocation();
  model->setPendingLocation(QacLaLocation());
  if (QacLaErrorReporter* reporter = model->getErrorReporter()) {
    if (multi)
      reporter->errorInvalidMultiObjective(location);
    else
      reporter->errorInvalidSimpleObjective(location);
    return;
  }
  if (multi)
    model->getMessages().push_back({249, "Multi objective must have at least 2 criteria."});
  else
    model->getMessages().push_back({260, "Simple objective must have exactly 1 criterion."});
}

void QacLaObject::write(std::ostream& out) const {
  if (const char* name = _model->getName(this))
    out << name;
  else
    out << QacLaGetTypeName(getType()) << "_" << _id;
}
