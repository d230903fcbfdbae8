// Number of instances each forall constraint of a generated model produced.
#pragma once

#include <vector>

class QorModelI;
class QorForAllI;

class QorCountForAllIterationVisitor {
 public:
  // Walks the model's foralls, then the live forall instances of its environment.
  explicit QorCountForAllIterationVisitor(QorModelI* model);

  QorModelI* getModel() const { return _model; }
  // The foralls of the model, top level or one and-constraint deep, in model order.
  const std::vector<QorForAllI*>& getForAlls() const { return _foralls; }
  // Those with instances, in the order their first instance was met.
  const std::vector<QorForAllI*>& getCountedForAlls() const { return _counted; }
  const std::vector<long>& getLastPositions() const { return _lastPositions; }
  // Position among the counted foralls, or -1.
  long getCountedIndex(const QorForAllI* forall) const;

 private:
  QorModelI* _model;
  std::vector<QorForAllI*> _foralls;
  std::vector<QorForAllI*> _counted;
  std::vector<long> _lastPositions;
};
