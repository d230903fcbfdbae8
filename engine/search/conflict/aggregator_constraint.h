// The link between the engine's domains and a conflict aggregator: demons
// report the changes of the decision variables and of the objective, and
// the constraint propagates the clauses they woke.
#pragma once

#include <iosfwd>

#include "engine/core/arith/int_arrays.h"
#include "engine/core/propagation/constraint.h"

class QacConflictAggregator;
class QacZTRIntVarI;
class QacZTRManagerI;

class QacConflictAggregatorConstraintI : public QacZTRConstraintI {
 public:
  // objective: the objective variable, or null.
  QacConflictAggregatorConstraintI(QacZTRManagerI* manager, QacConflictAggregator* aggregator,
                                   QacZTRIntVarArray vars, QacZTRIntVarI* objective);
  void post() override;
  void propagate() override;
  void display(std::ostream& out) const override;
  QacConflictAggregator* getAggregator() const { return _aggregator; }

 private:
  QacConflictAggregator* _aggregator;
  QacZTRIntVarArray _vars;
  QacZTRIntVarI* _objective;
};

// Made on the manager's heap.
QacConflictAggregatorConstraintI* QacConflictAggregatorConstraint(QacZTRManagerI* manager,
                                                                  QacConflictAggregator* aggregator,
                                                                  QacZTRIntVarArray vars, QacZTRIntVarI* objective);
