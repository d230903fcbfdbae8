// Registry of extract objects: a table indexed by modelling type index.
#include "engine/api/laextract.h"

#include "modelling/constraints/alldiff.h"
#include "modelling/constraints/comparison.h"
#include "modelling/constraints/constraint.h"
#include "modelling/constraints/diff.h"
#include "modelling/constraints/forall.h"
#include "modelling/constraints/global_constraints.h"
#include "modelling/constraints/logical.h"
#include "modelling/constraints/path_length.h"
#include "modelling/constraints/range.h"
#include "modelling/constraints/table_constraints.h"
#include "modelling/expr/count_nodes.h"
#include "modelling/expr/element.h"
#include "modelling/expr/func_nodes.h"
#include "modelling/expr/lin_term.h"
#include "modelling/expr/minmax_arrays.h"
#include "modelling/expr/nodes.h"
#include "modelling/expr/num_var.h"
#include "modelling/expr/semicont.h"
#include "modelling/objects/model.h"
#include "modelling/objects/objective.h"

QorLaExtractorSet::QorLaExtractorSet(QorLaExtractorI* owner)
    : owner(owner), extractors(owner->getAllocator()) {}

QorLaExtractorSet::~QorLaExtractorSet() {
  QacFastAllocator* alloc = getAllocator();
  for (long i = 0; i < extractors.getSize(); ++i) {
    QorLaObjectExtractor* x = extractors[i];
    if (!x) continue;
    long size = x->getMemorySize();
    x->~QorLaObjectExtractor();
    alloc->freeBlock(x, static_cast<unsigned long>(size));
  }
  extractors.reset();
}

QacFastAllocator* QorLaExtractorSet::getAllocator() const { return owner->getAllocator(); }

void QorLaExtractorSet::registerExtractor(long typeIndex, QorLaObjectExtractor* extractor) {
  if (typeIndex < 0) return;
  long size = extractors.getSize();
  if (typeIndex >= size) {
    if (typeIndex >= extractors.getCapacity()) {
      long capacity = 1;
      while (capacity <= typeIndex) capacity <<= 1;
      extractors.reallocToSize(capacity);
    }
    for (long i = size; i <= typeIndex; ++i) extractors.add(nullptr);
  }
  extractors[typeIndex] = extractor;
}

// The built-in table, one block per family. Each family's extract functions
// live in their own file; a class missing here finds no extract object.
void QorLaZTRExtractorSet::registerAll() {
  // Model body, linear and quadratic terms, ranges, variables.
  add<QorModelI, extractQorModelI>();
  add<QorNumVarI, extractQorNumVarI>();
  add<QorIntLinTermI, extractQorIntLinTermI>();
  add<QorNumLinTermI, extractQorNumLinTermI>();
  add<QorIntQuadExprI, extractQorQuadExpr>();
  add<QorNumQuadExprI, extractQorQuadExpr>();
  add<QorRangeI, extractQorRangeI>();

  // Comparisons.
  add<QorNumEqI, extractQorNumEqI>();
  add<QorNumLeI, extractQorNumLeI>();
  add<QorNumGeI, extractQorNumGeI>();
  add<QorNumLTI, extractQorNumLTI>();
  add<QorNumGTI, extractQorNumGTI>();
  add<QorDiffI, extractQorDiffI>();

  // Constant, indicator and conditional constraints.
  add<QorConstConstraintI, extractQorConstConstraintI>();
  add<QorConstraintIndVarI, extractQorConstraintIndVarI>();
  add<QorConditionalConstraintI, extractQorConditionalConstraintI>();

  // Arithmetic.
  add<QorIntTimesI, extractQorIntTimesI>();
  add<QorNumTimesI, extractQorNumTimesI>();
  add<QorIntTimesCstI, extractQorIntTimesCstI>();
  add<QorNumTimesCstI, extractQorNumTimesCstI>();
  add<QorIntDivI, extractQorIntDivI>();
  add<QorNumDivI, extractQorNumDivI>();
  add<QorIntDivCstI, extractQorIntDivCstI>();
  add<QorNumDivCstI, extractQorNumDivCstI>();
  add<QorIntRecDivCstI, extractQorIntRecDivCstI>();
  add<QorNumRecDivCstI, extractQorNumRecDivCstI>();
  add<QorIntModuloI, extractQorIntModuloI>();
  add<QorIntModuloCstI, extractQorIntModuloCstI>();
  add<QorIntRecModuloCstI, extractQorIntRecModuloCstI>();
  add<QorNumPowerI, extractQorNumPowerI>();
  add<QorNumPowerCstI, extractQorNumPowerCstI>();
  add<QorNumRecPowerCstI, extractQorNumRecPowerCstI>();
  add<QorIntMinI, extractQorIntMinI>();
  add<QorNumMinI, extractQorNumMinI>();
  add<QorIntMinCstI, extractQorIntMinCstI>();
  add<QorNumMinCstI, extractQorNumMinCstI>();
  add<QorIntMaxI, extractQorIntMaxI>();
  add<QorNumMaxI, extractQorNumMaxI>();
  add<QorIntMaxCstI, extractQorIntMaxCstI>();
  add<QorNumMaxCstI, extractQorNumMaxCstI>();
  add<QorIntSquareI, extractQorIntSquareI>();
  add<QorNumSquareI, extractQorNumSquareI>();
  add<QorIntAbsI, extractQorIntAbsI>();
  add<QorNumAbsI, extractQorNumAbsI>();
  add<QorLogI, extractQorLogI>();
  add<QorExponentI, extractQorExponentI>();
  add<QorSgnI, extractQorSgnI>();
  add<QorNumToIntI, extractQorNumToIntI>();
  add<QorNumCeilI, extractQorNumCeilI>();
  add<QorNumFloorI, extractQorNumFloorI>();
  add<QorNumTruncI, extractQorNumTruncI>();
  add<QorNumFractI, extractQorNumFractI>();
  add<QorNumRoundI, extractQorNumRoundI>();
  add<QorDistToIntI, extractQorDistToIntI>();

  // Logical constraints.
  add<QorNotI, extractQorNotI>();
  add<QorInferredI, extractQorInferredI>();
  add<QorAndI, extractQorAndI>();
  add<QorOrI, extractQorOrI>();
  add<QorIfThenI, extractQorIfThenI>();

  // Arrays, elements, memberships.
  add<QorIntArrayElementI, extractQorIntArrayElementI>();
  add<QorNumArrayElementI, extractQorNumArrayElementI>();
  add<QorIntExprArrayElementI, extractQorIntExprArrayElementI>();
  add<QorNumExprArrayElementI, extractQorNumExprArrayElementI>();
  add<QorIntMinArrayI, extractQorIntMinArrayI>();
  add<QorNumMinArrayI, extractQorNumMinArrayI>();
  add<QorIntMaxArrayI, extractQorIntMaxArrayI>();
  add<QorNumMaxArrayI, extractQorNumMaxArrayI>();
  add<QorIntArrayMemberI, extractQorIntArrayMemberI>();
  add<QorNumArrayMemberI, extractQorNumArrayMemberI>();

  // Global constraints.
  add<QorCountI, extractQorCountI>();
  add<QorCountDifferentI, extractQorCountDifferentI>();
  add<QorStandardDeviationI, extractQorStandardDeviationI>();
  add<QorAllDiffI, extractQorAllDiffI>();
  add<QorAllMinDistanceI, extractQorAllMinDistanceI>();
  add<QorDistributeI, extractQorDistributeI>();
  add<QorInverseI, extractQorInverseI>();
  add<QorPackI, extractQorPackI>();
  add<QorSequenceI, extractQorSequenceI>();
  add<QorSpreadI, extractQorSpreadI>();
  add<QorIntAbstractionI, extractQorIntAbstractionI>();
  add<QorBoolIntAbstractionI, extractQorBoolIntAbstractionI>();
  add<QorLexicographicI, extractQorLexicographicI>();
  add<QorIntTupleSetI, extractQorIntTupleSetI>();
  add<QorIntTableSetConstraintI, extractQorIntTableSetConstraintI>();
  add<QorIntTableElementConstraint2I, extractQorIntTableElementConstraint2I>();
  add<QorStrongI, extractQorStrongI>();
  add<QorSubCircuitI, extractQorSubCircuitI>();

  // Objective.
  add<QorObjectiveI, extractQorObjectiveI>();
}
