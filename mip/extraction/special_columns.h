// Columns of the special variables: semi-continuous variables (typed 'S' or
// 'N' with the semi-continuous bound as their lower bound) and the indicator
// variables of constraints (the truth column of their constraint). An
// expression extractor installed next to the truth-column extractor.
#pragma once

#include "mip/extraction/extractor.h"

class QorSemiContVarI;
class QorConstraintIndVarI;
class QorSetNumVarBounds;
class QorSetSemiContBound;
class QorSetNumVarArrayBounds;
class QorRemoveFromAllChange;
class QorSetNameChange;
class QorDestroyExtractable;
class QorLPExtractorManager;

class QorSpecialColumnExtractor : public QorExprExtractor {
  QOR_RTTI_DECL(QorSpecialColumnExtractor, QorExprExtractor)
 public:
  explicit QorSpecialColumnExtractor(QorEnv env);
  ~QorSpecialColumnExtractor() override;
  // Adds one to the manager unless it holds one already.
  static QorSpecialColumnExtractor* install(QorLPExtractorManager* m);

  int* extractSemiContVar(const QorSemiContVarI* v);
  int* extractIndVar(const QorConstraintIndVarI* v);

  long applySetNumVarBounds(const QorSetNumVarBounds* c, void** data);
  long applySetScBound(const QorSetSemiContBound* c, void** data);
  // Runs after the column extractor has set the plain bounds: puts the
  // semi-continuous columns of the change back to their code and bounds.
  long applySetNumVarArrayBounds(const QorSetNumVarArrayBounds* c, void** data);
  long applyRemoveFromAll(const QorRemoveFromAllChange* c, void** data);
  long applySetName(const QorSetNameChange* c, void** data);
  long applyDestroy(const QorDestroyExtractable* c, void** data);

  // Code and bounds of a semi-continuous column: the conversion code when
  // the column carries one, else the code of its type and bounds.
  void scTypeBounds(const QorSemiContVarI* v, const int* cell, double& lb, double sc, double& ub, char& code) const;
};
