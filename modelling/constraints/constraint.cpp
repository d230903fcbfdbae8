#include "modelling/constraints/constraint.h"

#include <ostream>

#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"

QOR_CP_HOOKS_IMPL(QorConstraintI)
QOR_CP_HOOKS_IMPL(QorConstConstraintI)

void* QorConstraintI::whenAddedToCP(QorAlgorithm alg, void* data) const {
  if (_addToCP) return _addToCP(alg, this, data);
  throw QorAlgorithm::ExtractFailure(nullptr);
}

void* QorConstraintI::whenRemovedFromCP(QorAlgorithm alg, void* data) const {
  if (_removeFromCP) return _removeFromCP(alg, this, data);
  throw QorAlgorithm::ExtractFailure(nullptr);
}

double QorConstraintI::eval(QorAlgorithm alg) const {
  // No model evaluator in this layer yet: the algorithm answers.
  return alg.getImpl()->getValue(this);
}

QorExtractableI* QorConstConstraintI::makeClone(QorEnvI* env) const {
  return new (env) QorConstConstraintI(env, _value);
}

void QorConstConstraintI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  v->endVisit(this);
}

double QorConstConstraintI::eval(QorAlgorithm) const { return isTrue() ? 1.0 : 0.0; }

void QorConstConstraintI::display(std::ostream& os) const { os << (isTrue() ? "TrueConstraint " : "FalseConstraint "); }

void QorConstraintArray::wrongConstraintCount(long k) {
  static const char* const texts[] = {"QorConstraintArray::QorConstraintArray: n !=0",
                                      "QorConstraintArray::QorConstraintArray: n !=1",
                                      "QorConstraintArray::QorConstraintArray: n !=2",
                                      "QorConstraintArray::QorConstraintArray: n !=3",
                                      "QorConstraintArray::QorConstraintArray: n !=4",
                                      "QorConstraintArray::QorConstraintArray: n !=5",
                                      "QorConstraintArray::QorConstraintArray: n !=6",
                                      "QorConstraintArray::QorConstraintArray: n !=7",
                                      "QorConstraintArray::QorConstraintArray: n !=8",
                                      "QorConstraintArray::QorConstraintArray: n !=9",
                                      "QorConstraintArray::QorConstraintArray: n !=10"};
  throw QorWrongUsage(texts[k]);
}
