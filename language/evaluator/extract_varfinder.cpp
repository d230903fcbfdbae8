#include "language/evaluator/extract_varfinder.h"

#include "language/arrays/sub_map.h"
#include "modelling/objects/extractable_array.h"

void QorMyVarFinder2::beginVisit(QorExtractableI* object) {
  if (object->isNumVar() || object->isType(QorIntExprSubMapExprI::GetTypeInfo()) ||
      object->isType(QorNumExprSubMapExprI::GetTypeInfo()))
    found = true;
}

void QorMyVarFinder2::visitChildren(QorExtractableI*, QorExtractableI* child) {
  if (found || !child) return;
  child->visitSubExtractables(this);
}

void QorMyVarFinder2::visitChildren(QorExtractableI*, QorExtractableArray children) {
  if (found) return;
  long n = children.getSize();
  for (long i = 0; i < n && !found; ++i) {
    QorExtractableI* element = children[i];
    if (element) element->visitSubExtractables(this);
  }
}

bool QorEvalHasVariable(const QorExtractableI* expr) {
  if (!expr) return false;
  QorMyVarFinder2 finder;
  const_cast<QorExtractableI*>(expr)->visitSubExtractables(&finder);
  return finder.found;
}
