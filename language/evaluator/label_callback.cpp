#include "language/evaluator/label_callback.h"

#include <new>

#include "language/arrays/kal_object.h"
#include "language/arrays/map.h"
#include "language/evaluator/adv_evaluator.h"
#include "modelling/env/arrays.h"
#include "modelling/env/env.h"

QorAdvLabelCallbackI::QorAdvLabelCallbackI(QorEnvI* env) : QorLabelCallbackI(env) {}

QorAdvLabelCallbackI::~QorAdvLabelCallbackI() {
  if (indexArray) QorMapIndexArray(indexArray).end();
  indexArray = nullptr;
  while (frames) {
    Frame* next = frames->next;
    delete frames;
    frames = next;
  }
}

void QorAdvLabelCallbackI::initializeForAll(const QorForAllI* forall) {
  Frame* f = new (std::nothrow) Frame{forall, frames};
  if (!f) throw QorMemoryException();
  if (!frames) outermost = forall;
  frames = f;
  indexArrayCounter = -1;
}

void QorAdvLabelCallbackI::terminateForAll(const QorForAllI*) {
  if (frames) {
    Frame* f = frames;
    frames = f->next;
    delete f;
  }
  if (!frames) outermost = nullptr;
  _constraint = nullptr;
  _range = nullptr;
}

void QorAdvLabelCallbackI::initializeForAllIteration(QorConstraintI* constraint, QorForAllRangeI* range) {
  _constraint = constraint;
  _range = range;
}

long QorAdvLabelCallbackI::getFrameCount() const {
  long n = 0;
  for (Frame* f = frames; f; f = f->next) ++n;
  return n;
}

void QorAdvLabelCallbackI::updateIndexes() {
  auto* ev = static_cast<QorAdvModelEvaluatorI*>(_evaluator);
  if (indexArray) {
    if (ev && static_cast<long>(ev->instantiationCounter) == indexArrayCounter) return;
    QorMapIndexArray(indexArray).end();
    indexArray = nullptr;
  }
  if (frames && ev) {
    indexArray = ev->makeMapIndexArray().getImpl();
    indexArrayCounter = static_cast<long>(ev->instantiationCounter);
    return;
  }
  indexArray = QorMapIndexArray(getEnv(), 0).getImpl();
}

QorArrayI* QorAdvLabelCallbackI::currentIndexArray() {
  updateIndexes();
  return indexArray;
}

QorKalObject QorAdvLabelCallbackI::evaluate(const QorKalObject& value) const {
  return QorAdvModelEvaluator(static_cast<QorAdvModelEvaluatorI*>(_evaluator)).evaluate(value, nullptr);
}
