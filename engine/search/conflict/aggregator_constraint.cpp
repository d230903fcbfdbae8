// Demons of the conflict aggregator's constraint.
#include "engine/search/conflict/aggregator_constraint.h"

#include <iostream>

#include "engine/core/manager/demons.h"
#include "engine/core/manager/manager.h"
#include "engine/core/vars/int_exp.h"
#include "engine/search/conflict/conflict_aggregator.h"

namespace {

// A decision variable changed: its conflict variables follow, and the
// constraint runs when some of them moved.
class QacConflictVarDemonI : public QacIDemonI {
 public:
  QacConflictVarDemonI(QacConflictAggregatorConstraintI* ct, QacZTRIntVarI* x, bool objective)
      : _ct(ct), _x(x), _objective(objective) {}
  void propagate() override {
    QacConflictAggregator* a = _ct->getAggregator();
    if (_objective ? a->objChanged(_x) : a->domainChanged(_x)) _ct->push();
  }
  void display(std::ostream& out) const override { out << "QacConflictVarDemon"; }

 private:
  QacConflictAggregatorConstraintI* _ct;
  QacZTRIntVarI* _x;
  bool _objective;
};

}  // namespace

QacConflictAggregatorConstraintI::QacConflictAggregatorConstraintI(QacZTRManagerI* manager,
                                                                   QacConflictAggregator* aggregator,
                                                                   QacZTRIntVarArray vars, QacZTRIntVarI* objective)
    : QacZTRConstraintI(manager), _aggregator(aggregator), _vars(vars), _objective(objective) {}

void QacConflictAggregatorConstraintI::post() {
  const long n = _vars.getImpl() ? _vars._getSize() : 0;
  for (long i = 0; i < n; ++i)
    if (_vars[i] && !_vars[i]->isBound()) _vars[i]->whenDomain(new (_manager) QacConflictVarDemonI(this, _vars[i], false));
  if (_objective && !_objective->isBound()) _objective->whenRange(new (_manager) QacConflictVarDemonI(this, _objective, true));
}

void QacConflictAggregatorConstraintI::propagate() { _aggregator->propagate(); }

void QacConflictAggregatorConstraintI::display(std::ostream& out) const { out << "QacConflictAggregatorConstraint"; }

QacConflictAggregatorConstraintI* QacConflictAggregatorConstraint(QacZTRManagerI* manager,
                                                                  QacConflictAggregator* aggregator,
                                                                  QacZTRIntVarArray vars, QacZTRIntVarI* objective) {
  return new (manager) QacConflictAggregatorConstraintI(manager, aggregator, vars, objective);
}
