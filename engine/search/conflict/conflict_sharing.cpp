// Sharing clauses between parallel workers: short clauses travel as
// worker-independent copies whose literals name variables by index.
#include <cmath>
#include <iostream>

#include "engine/core/memory/allocators.h"
#include "engine/core/vars/int_exp.h"
#include "engine/search/conflict/conflict_aggregator.h"

using Agg = QacConflictAggregator;

void QacConflictHost::sendConflict(QacConflictAggregator::BroadcastedConflictClause* clause) { clause->destroy(); }

void Agg::BroadcastedConflictClause::destroy() {
  QacAllocator* a = allocator;
  if (literals) a->freeBlock(literals, static_cast<unsigned long>(size) * sizeof(BroadcastedLiteral));
  a->freeBlock(this, sizeof(BroadcastedConflictClause));
}

namespace {

// Whether the conflict variable is one of the objective's bounds.
bool isObjectiveVar(const Agg::ConflictVarBounds* obj, const Agg::ConflictVar* cv) {
  if (!obj || cv->relation != Agg::ConflictVar::IntLe) return false;
  long index;
  return obj->leRange.computeIndex(cv->bound, index) && obj->leRange.get(index) == cv;
}

}  // namespace

void Agg::broadcast(ConflictClause* c) {
  if (_host->getWorkerId() == -1) return;
  // Equality literals have no faithful form in a record: such clauses stay here.
  for (long i = 0; i < c->length; ++i) {
    const ConflictVar* cv = c->literals[i].var;
    if (cv->relation != ConflictVar::Diff && cv->relation != ConflictVar::IntLe) return;
  }
  QacAllocator* a = _host->getParallelAllocator();
  auto* b = static_cast<BroadcastedConflictClause*>(a->allocBlock(sizeof(BroadcastedConflictClause)));
  b->allocator = a;
  b->workerId = _host->getWorkerId();
  b->size = c->length;
  b->literals = static_cast<BroadcastedConflictClause::BroadcastedLiteral*>(
      a->allocBlock(static_cast<unsigned long>(c->length) * sizeof(BroadcastedConflictClause::BroadcastedLiteral)));
  for (long i = 0; i < c->length; ++i) {
    const Literal& l = c->literals[i];
    const bool objective = isObjectiveVar(_intObjBounds, l.var);
    b->literals[i] = {1, objective ? -1 : l.var->getIndex(), l.var->relation, l.var->bound, l.falseValue};
  }
  _host->sendConflict(b);
}

void Agg::broadcastAndReceive() {
  for (long i = 0; i < _clauses.getSize(); ++i) {
    ConflictClause* c = _clauses[i];
    if (c->length <= _broadcastMaxSize && c->shareState == 0) {
      c->shareState = 2;
      broadcast(c);
    }
  }
  if (_broadcastMaxSize >= 1) {
    for (long i = 0; i < _unaryClauses.getSize(); ++i) {
      ConflictClause* c = _unaryClauses[i];
      if (c->shareState == 0 && c->literals[0].var->expr) {
        c->shareState = 2;
        broadcast(c);
      }
    }
  }
  const bool dropAll = _host->getWorkerId() != 0 && _host->getParameters().ParallelDoNotDisturbFirst == 1;
  while (const BroadcastedConflictClause* b = _host->receiveConflict())
    if (!dropAll) receive(b);
  _host->releaseReceivedConflict();
}

void Agg::receive(const BroadcastedConflictClause* b) {
  resetConflictAddition();
  for (long i = 0; i < b->size; ++i) {
    const BroadcastedConflictClause::BroadcastedLiteral& l = b->literals[i];
    if (l.index >= 0 && l.byVariable == 1) {
      QacZTRIntVarI* x = _host->getIntVarOfIndex(l.index);
      if (!x) {
        // A variable this worker does not know: the clause cannot be kept whole.
        _unexpressible = true;
        continue;
      }
      if (l.relation == ConflictVar::Diff) {
        ConflictVar* cv = getConflictVar(x);
        if (cv)
          addLiteral(cv, l.falseValue);
        else
          _unexpressible = true;
      } else if (l.relation == ConflictVar::IntLe) {
        const double bound = std::trunc(l.bound);
        if (bound <= static_cast<double>(IntMax - 1)) {
          ConflictVar* cv = getConflictVar(x, LeRelation, bound);
          if (cv)
            addLiteral(cv, l.falseValue);
          else
            _unexpressible = true;
        }
      }
    } else {
      addUpperBoundOnObjectiveFails(l.bound);
    }
  }
  if (ConflictClause* c = addClause(0)) c->shareState = 1;
  resetConflictAddition();
}

// ---------------------------------------------------------------------------
// Text forms

void Agg::BroadcastedConflictClause::BroadcastedLiteral::display(std::ostream& os) const {
  if (index < 0)
    os << "[obj]";
  else
    os << "#" << index;
  switch (relation) {
    case ConflictVar::Diff:
      os << " != " << falseValue;
      break;
    case ConflictVar::IntLe:
      if (falseValue)
        os << " i>=  " << bound + 1;
      else
        os << " i<=  " << bound;
      break;
    case ConflictVar::FloatLe:
      if (falseValue)
        os << " f>= " << std::nextafter(bound, HUGE_VAL);
      else
        os << " f<= " << bound;
      break;
    case ConflictVar::Eq:
      os << " == " << bound;
      break;
  }
}

void Agg::BroadcastedConflictClause::display(std::ostream& os) const {
  os << " B/Ced conflict from wid = " << workerId;
  for (long i = 0; i < size; ++i)
    if (literals[i].index < 0) os << ", OBJ <= " << literals[i].bound;
  os << ", " << size << " Literals : ";
  for (long i = 0; i < size; ++i) {
    if (i) os << ", ";
    literals[i].display(os);
  }
  os << std::endl;
}
