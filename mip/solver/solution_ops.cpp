// The solver's solution manager: a modelling-layer solution stores the values
// of the variables and the objective this solver extracted.
#include "mip/solver/solver.h"
#include "modelling/env/solution.h"
#include "modelling/expr/num_var.h"
#include "modelling/objects/objective.h"
#include "modelling/objects/solution.h"

namespace {

const char* const kManagerName = "VoraxSolutionManger";

// Variables (objective == false) or objectives: store reads the solver's value;
// a solver cannot take values back.
class QorVoraxSolutionOperations : public QorSolutionOperationsI {
 public:
  QorVoraxSolutionOperations(QorGenAlloc* alloc, long typeIndex, bool objective)
      : QorSolutionOperationsI(alloc, typeIndex), _objective(objective) {}
  QorSolutionOperationsI* makeClone(QorGenAlloc* alloc) const override {
    auto* c = new (alloc) QorVoraxSolutionOperations(alloc, _typeIndex, _objective);
    c->setFlags(_flags);
    return c;
  }
  void store(QorAlgorithmI* a, QorSolutionElementI* e) const override {
    const QorExtractableI* x = e->getExtractable();
    if (!concerns(a, x, ForceStore)) return;
    if (_objective)
      static_cast<QorSavedObjectiveI*>(e)->setValue(a->getObjValue());
    else
      static_cast<QorSavedNumVarI*>(e)->setValue(a->getValue(static_cast<const QorNumVarI*>(x)));
  }
  void restore(QorAlgorithmI* a, const QorSolutionElementI* e) const override {
    if (!concerns(a, e->getExtractable(), ForceRestore)) return;
    throw QorSolution::OperationNotSupportedException(a, "restore", _objective ? "QorObjective" : "QorNumVar");
  }
  bool isFeasible(QorAlgorithmI* a, const QorSolutionElementI* e) const override {
    if (!concerns(a, e->getExtractable(), ForceIsFeasible)) return true;
    if (_objective) return true;
    throw QorSolution::OperationNotSupportedException(a, "isFeasible", "QorNumVar");
  }

 private:
  bool concerns(QorAlgorithmI* a, const QorExtractableI* x, int force) const {
    return (_flags & force) || (x && a->uses(x->getId()));
  }
  bool _objective;
};

}  // namespace

void QorVoraxI::initSolutionManager() {
  createSolutionManager(kManagerName);
  QorSolutionManagerI* manager = getSolutionManager();
  if (!manager) return;
  QorGenAlloc* alloc = getEnv()->getGeneralAllocator();
  manager->setSolutionOps(new (alloc) QorVoraxSolutionOperations(alloc, QorNumVarI::GetTypeIndex(), false));
  manager->setSolutionOps(new (alloc) QorVoraxSolutionOperations(alloc, QorObjectiveI::GetTypeIndex(), true));
}

void QorVoraxI::finitSolutionManager() { destroySolutionManager(kManagerName); }
