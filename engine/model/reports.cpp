// Where the model meets the catalog and the error reporter. Until the
// catalog and the reporter are attached to a model, flavors follow the
// builders' rules and messages are kept in the model.
#include "engine/model/reports.h"

#include <cstdio>
#include <ostream>

#include "engine/core/base/exception.h"
#include "engine/model/model.h"

namespace {
std::string format1(const char* pattern, const char* arg) {
  int n = std::snprintf(nullptr, 0, pattern, arg);
  std::string s(std::size_t(n), '\0');
  std::snprintf(s.data(), s.size() + 1, pattern, arg);
  return s;
}
}  // namespace

const QacLaSignature* QacLaObject::getSignature() const { return nullptr; }

const char* QacLaObject::getFunctionName() const { return nullptr; }

void QacLaReportNotInMetaconstraint(QacLaModel* model, QacLaObject* child) {
  const char* name = child->getFunctionName();
  if (!name) name = QacLaGetTypeName(child->getType());
  model->getMessages().push_back(
      {112, format1("Constraint '%s' is a top level constraint, it cannot be used in an expression.", name)});
}

QacLaFlavor QacLaSignatureFlavor(const QacLaObject* node) { return QacLaBuilderFlavor(node); }

void QacLaThrowDuplicateName(QacLaModel*, const char* name) {
  throw QacException(1102, QacCopyString(format1("Duplicate model object name %s.", name).c_str()), 1);
}

void QacLaThrowNoSuchKPI(QacLaModel*, const char* name) {
  throw QacException(1139, QacCopyString(format1("KPI '%s' does not exist.", name).c_str()), 1);
}

void QacLaReportCycle(QacLaModel* model, QacLaObject* node, bool mutableOnCycle) {
  const char* name = model->getName(node);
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

void QacLaThrowPresolveException(QacLaModel*) { throw QacException(-1, nullptr); }

void QacLaObject::write(std::ostream& out) const {
  if (const char* name = _model->getName(this))
    out << name;
  else
    out << QacLaGetTypeName(getType()) << "_" << _id;
}

QacLaFlavor QacLaWantedChildFlavor(const QacLaObject* node, long index) {
  if (index >= node->getNbChildren() || !node->getChild(index)) return QacLaFlavor::Unknown;
  return node->getChild(index)->getFlavor();
}

void QacLaReportInvalidObjective(QacLaModel* model, bool multi) {
  model->setPendingLocation(QacLaLocation());
  if (multi)
    model->getMessages().push_back({249, "Multi objective must have at least 2 criteria."});
  else
    model->getMessages().push_back({260, "Simple objective must have exactly 1 criterion."});
}
