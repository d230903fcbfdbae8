// The evaluator's label callback: which forall is being grounded, which
// instance constraint is handled, and the index values of the instance.
#pragma once

#include "modelling/env/evaluator.h"

class QorArrayI;
class QorForAllI;
class QorForAllRangeI;
class QorKalObject;

class QorAdvLabelCallbackI : public QorLabelCallbackI {
  QOR_RTTI_DECL(QorAdvLabelCallbackI, QorLabelCallbackI)
 public:
  static constexpr const char* CALLBACK_PROPERTY_NAME = "__ForAll_Callback";
  static constexpr const char* LABEL_PROPERTY_NAME = "__KAL_label";

  explicit QorAdvLabelCallbackI(QorEnvI* env);
  ~QorAdvLabelCallbackI() override;

  void initializeForAll(const QorForAllI* forall) override;
  void terminateForAll(const QorForAllI* forall) override;
  void initializeForAllIteration(QorConstraintI* constraint, QorForAllRangeI* range) override;
  virtual void resetForallRanges(void*) {}
  virtual long isMapping() const { return mapping; }

  // The index values of the current instantiation, rebuilt at most once per
  // instantiation; the callback keeps the array.
  void updateIndexes();
  QorArrayI* currentIndexArray();
  QorKalObject evaluate(const QorKalObject& value) const;

  const QorForAllI* getOutermostForAll() const { return outermost; }
  QorForAllRangeI* getRange() const { return _range; }
  long getFrameCount() const;

 private:
  struct Frame {
    const QorForAllI* forall;
    Frame* next;
  };
  Frame* frames = nullptr;
  const QorForAllI* outermost = nullptr;
  long indexArrayCounter = -1;
  QorArrayI* indexArray = nullptr;
  long mapping = 1;
};
