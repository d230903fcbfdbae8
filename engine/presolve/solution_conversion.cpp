// Only integer variables and objectives have engine objects in this build;
// records of the other kinds have no engine counterpart and are skipped.
#include "engine/presolve/solution_conversion.h"

#include "engine/core/vars/int_exp.h"
#include "engine/model/convert/converter.h"
#include "engine/model/model.h"
#include "engine/presolve/layer_solution.h"
#include "engine/presolve/stored_solution.h"

namespace {

constexpr long kIntVar = 0, kObjective = 5;

// The storable index of a node's engine variable, or -1.
long storableIndex(const QacLaCPConverter* converter, const QacLaObject* node) {
  if (!node || !converter->getConversion(node)) return -1;
  const QacZTRIntVarI* var = converter->getConvertedIntVar(node);
  return var ? long(var->_searchIndex) : -1;
}

void place(QacLaSolution* to, long id, const QacStoredObject* record) {
  QacStoredObject* copy = QacCopyStoredObject(to->getAllocator(), record);
  if (copy) to->setRecord(id, copy);
}

const QacLaObject* layerNode(const QacLaModel* layer, long id) {
  const std::vector<QacLaObject*>& nodes = layer->getNodeTable();
  return id < long(nodes.size()) ? nodes[size_t(id)] : nullptr;
}

void toEngine(const QacLaCPConverter* converter, const QacLaModel* layer, const QacLaSolution* from, QacSolution* to,
              const QacSolutionStorables* storables, bool merge) {
  for (long k = 0; k < from->getSize(); ++k) {
    const QacStoredObject* r = from->getRecord(k);
    if (!r || !r->isValued()) continue;
    switch (r->getKind()) {
      case kIntVar: {
        const long index = storableIndex(converter, layerNode(layer, k));
        if (index < 0 || index >= storables->getCount(kIntVar)) continue;
        const QacStoredIntVar* in = static_cast<const QacStoredIntVar*>(r);
        if (merge && to->contains(kIntVar, index)) {
          QacStoredIntVar* target = static_cast<QacStoredIntVar*>(to->getRecord(kIntVar, index));
          if (in->min > target->min) target->min = in->min;
          if (in->max < target->max) target->max = in->max;
          target->flags |= in->flags & QacStoredObject::RestoreAll;
        } else {
          static_cast<QacStoredIntVar*>(to->getOrAdd(kIntVar, index, storables))->copy(in);
        }
        break;
      }
      case kObjective: {
        const QacStoredObjective* in = static_cast<const QacStoredObjective*>(r);
        QacStoredObjective* target = to->hasObjective()
                                         ? static_cast<QacStoredObjective*>(to->getRecord(kObjective, 0))
                                         : to->getOrAddObjective(in->count);
        target->copy(in);
        break;
      }
      default: break;
    }
  }
}

}  // namespace

void QacConvertSolution(const QacLaCPConverter* converter, const QacLaModel* layer, const QacSolution* from,
                        QacLaSolution* to) {
  const std::vector<QacLaObject*>& nodes = layer->getNodeTable();
  for (const QacLaObject* node : nodes) {
    if (!node || !node->isPersistent()) continue;
    if (node->isType(QacLaType::IntVar)) {
      if (node->getSubtype() & 1) continue;
      const long index = storableIndex(converter, node);
      if (index < 0 || !from->contains(kIntVar, index)) continue;
      place(to, node->getId(), from->getRecord(kIntVar, index));
    } else if (node->isType(QacLaType::Objective)) {
      if (!node->isAdded() || !from->hasObjective()) continue;
      place(to, node->getId(), from->getRecord(kObjective, 0));
    }
  }
}

void QacConvertSolution(const QacLaCPConverter* converter, const QacLaModel* layer, const QacLaSolution* from,
                        QacSolution* to, const QacSolutionStorables* storables) {
  toEngine(converter, layer, from, to, storables, true);
}

void QacConvertInternalSolution(const QacLaCPConverter* converter, const QacLaModel* layer, const QacLaSolution* from,
                                QacSolution* to, const QacSolutionStorables* storables) {
  toEngine(converter, layer, from, to, storables, false);
}
