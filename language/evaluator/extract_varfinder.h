// Searches an expression for a decision variable or an indexed access into
// an array of expressions, stopping at the first one met.
#pragma once

#include "modelling/objects/extractable.h"

class QorMyVarFinder2 : public QorExtractableVisitor {
 public:
  QorMyVarFinder2() : found(false) {}
  void beginVisit(QorExtractableI* object) override;
  void visitChildren(QorExtractableI* parent, QorExtractableI* child) override;
  void visitChildren(QorExtractableI* parent, QorExtractableArray children) override;
  bool stop() const override { return found; }
  bool hasFound() const { return found; }

  bool found;
};

// Whether the expression holds a variable or such an access (null: false).
bool QorEvalHasVariable(const QorExtractableI* expr);
