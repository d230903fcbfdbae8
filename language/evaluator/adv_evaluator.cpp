#include "language/evaluator/adv_evaluator.h"
#include "language/evaluator/tuple_generator.h"

#include "language/arrays/map.h"
#include "modelling/objects/model.h"

QorEvalQueue* QorAdvModelEvaluatorI::makeQueue() const {
  return new (workAllocator->allocate(sizeof(QorEvalQueue))) QorEvalQueue(workAllocator);
}

QorEvalTrail* QorAdvModelEvaluatorI::makeTrail() {
  return new (workAllocator->allocate(sizeof(QorEvalTrail))) QorEvalTrail(workAllocator);
}

// --- states of a comprehension ---

QorEvalState QorAdvModelEvaluatorI::pushState(QorEvalComprehensionI* comprehension) {
  QorEvalState state;
  state.level = stateLevel;
  queue->restore();
  ++currentStamp;
  indexStack.updateStamps(currentStamp);
  activateTrail();
  state.trailTop = trail->top;
  state.trailCount = trail->count;
  try {
    for (long i = 0; i < comprehension->getSize(); ++i) {
      QorEvalGeneratorI* g = comprehension->getGenerator(i);
      indexStack.push(reinterpret_cast<long>(g->indexKey), g);
      if (g->isPatternGenerator()) static_cast<QorEvalTupleGeneratorI*>(g)->pushItemKeys(indexStack);
      postingFilters = 1;
      try {
        g->postFilters();
      } catch (...) {
        postingFilters = 0;
        throw;
      }
      postingFilters = 0;
    }
  } catch (...) {
    inhibitTrail();
    throw;
  }
  inhibitTrail();
  stateLevel = indexStack.getTop() + 1;
  return state;
}

void QorAdvModelEvaluatorI::restoreState(QorEvalState state) {
  trail->restore(state.trailTop, state.trailCount);
  stateLevel = state.level;
  indexStack.setTop(state.level - 1);
}

void QorAdvModelEvaluatorI::restart() {
  status = 0;
  queue->restore();
  trail->restore(0, 0);
  ++currentStamp;
}

void QorAdvModelEvaluatorI::updateStampsUpToGenerator(QorEvalGeneratorI* generator) {
  ++currentStamp;
  for (long i = 0; i <= indexStack.getTop(); ++i) {
    QorEvalGeneratorI* g = indexStack.getEntry(i).generator;
    if (g == generator) break;
    g->updateIndexStamp(currentStamp);
  }
}

// --- entry points ---
// A failure inside the work is a QorEvalFailJump thrown by fail() while
// jumpArmed is set; each entry point turns it into a status and a result.

namespace {
struct QorEvalWork {
  QorEvalQueue* queue;
  long mode;
  template <class F>
  void run(F&& work) {
    ++queue->depth;
    work();
    if (--queue->depth == 0) queue->process(mode);
  }
};
}  // namespace

bool QorAdvModelEvaluatorI::check(QorEvalIndexAssignment& a) {
  overflowSeen = 0;
  jumpArmed = 1;
  try {
    QorEvalWork{queue, 1}.run([&] {
      switch (a.type) {
        case QorEvalIndexAssignment::Int:
          static_cast<QorEvalIntExprI*>(a.node)->substituteTo(a.value.intValue);
          break;
        case QorEvalIndexAssignment::Float:
          static_cast<QorEvalFloatExprI*>(a.node)->substituteTo(a.value.floatValue);
          break;
        case QorEvalIndexAssignment::Symbol:
        case QorEvalIndexAssignment::Tuple:
          static_cast<QorEvalAnyExprI*>(a.node)->substituteTo(a.value.pointer);
          break;
        default:
          break;
      }
    });
  } catch (const QorEvalFailJump&) {
    status = 3;
    queue->restore();
    jumpArmed = 0;
    return false;
  } catch (const QorAdvModelEvaluator::Overflow&) {
    overflowSeen = 1;
    status = 6;
    queue->restore();
    jumpArmed = 0;
    return true;
  } catch (const QorFailureJump&) {
    status = 3;
    queue->restore();
    jumpArmed = 0;
    return true;
  } catch (...) {
    queue->restore();
    jumpArmed = 0;
    throw;
  }
  // An overflow noted while the queue ran still accepts the value, with status Error.
  status = overflowSeen ? 6 : 1;
  jumpArmed = 0;
  return true;
}

bool QorAdvModelEvaluatorI::check(QorEvalIntExprI* node, long value) {
  QorEvalIndexAssignment a;
  a.node = node;
  a.value.intValue = value;
  a.type = QorEvalIndexAssignment::Int;
  return check(a);
}

bool QorAdvModelEvaluatorI::check(QorEvalFloatExprI* node, double value) {
  QorEvalIndexAssignment a;
  a.node = node;
  a.value.floatValue = value;
  a.type = QorEvalIndexAssignment::Float;
  return check(a);
}

bool QorAdvModelEvaluatorI::check(QorEvalAnyExprI* node, QorSymbolI* value) {
  QorEvalIndexAssignment a;
  a.node = node;
  a.value.pointer = value;
  a.type = QorEvalIndexAssignment::Symbol;
  return check(a);
}

bool QorAdvModelEvaluatorI::propagate(QorEvalConstraintI* ct) {
  overflowSeen = 0;
  jumpArmed = 1;
  try {
    QorEvalWork{queue, 0}.run([&] { ct->propagate(); });
  } catch (const QorEvalFailJump&) {
    status = 3;
    queue->restore();
    jumpArmed = 0;
    return false;
  } catch (const QorAdvModelEvaluator::Overflow&) {
    overflowSeen = 1;
    status = 6;
    queue->restore();
    jumpArmed = 0;
    return false;
  } catch (const QorFailureJump&) {
    status = 3;
    queue->restore();
    jumpArmed = 0;
    throw;
  } catch (const QorMapOutOfBoundException&) {
    status = 6;
    queue->restore();
    jumpArmed = 0;
    throw;
  } catch (const QorMapUnboundIndexException&) {
    status = 6;
    queue->restore();
    jumpArmed = 0;
    throw;
  } catch (const QorInvalidExpression&) {
    status = 6;
    queue->restore();
    jumpArmed = 0;
    throw;
  } catch (...) {
    queue->restore();
    jumpArmed = 0;
    throw;
  }
  status = 1;
  jumpArmed = 0;
  return true;
}

bool QorAdvModelEvaluatorI::propagateBounds(QorEvalIntExprI* node, long min, long max) {
  overflowSeen = 0;
  jumpArmed = 1;
  try {
    QorEvalWork{queue, 0}.run([&] { node->setRange(min, max); });
  } catch (const QorEvalFailJump&) {
    status = 3;
    queue->restore();
    jumpArmed = 0;
    return false;
  } catch (const QorAdvModelEvaluator::Overflow&) {
    overflowSeen = 1;
    status = 6;
    queue->restore();
    jumpArmed = 0;
    return false;
  } catch (const QorFailureJump&) {
    status = 3;
    queue->restore();
    jumpArmed = 0;
    return false;
  } catch (...) {
    queue->restore();
    jumpArmed = 0;
    throw;
  }
  status = 1;
  jumpArmed = 0;
  return true;
}

void QorAdvModelEvaluatorI::postModel(QorEvalModelI* model) {
  for (QorEvalExprCell* c = model->members; c; c = c->next) {
    if (c->node->isConstraint()) {
      auto* ct = static_cast<QorEvalConstraintI*>(c->node);
      ct->post();
      ct->posted = 1;
    } else if (c->node->isModel()) {
      postModel(static_cast<QorEvalModelI*>(c->node));
    }
  }
}

void QorAdvModelEvaluatorI::propagateModel(QorEvalModelI* model) {
  for (QorEvalExprCell* c = model->members; c; c = c->next) {
    if (c->node->isConstraint())
      static_cast<QorEvalConstraintI*>(c->node)->propagate();
    else if (c->node->isModel())
      propagateModel(static_cast<QorEvalModelI*>(c->node));
  }
}

long QorAdvModelEvaluatorI::solve() {
  if (!getModel()) throw QorAlgorithm::Exception("QorAdvModelEvaluatorI::solve : no loaded model.", 0);
  if (modelChanged) {
    modelChanged = 0;
    load(getModel());
  }
  QorEvalModelI* node = modelNode;
  if (!node) {
    // The loaded model's node, as its extractor made it.
    QorEvalExprI* made = getExpr(static_cast<const QorExtractableI*>(getModel()));
    if (made && made->isModel()) node = static_cast<QorEvalModelI*>(made);
  }
  return solveModel(node) ? 1 : 0;
}

bool QorAdvModelEvaluatorI::solveModel(QorEvalModelI* model) {
  if (!model) throw QorAlgorithm::Exception("QorAdvModelEvaluatorI::solve : no loaded model.", 0);
  postModel(model);
  overflowSeen = 0;
  jumpArmed = 1;
  try {
    QorEvalWork{queue, 0}.run([&] { propagateModel(model); });
  } catch (const QorEvalFailJump&) {
    status = 3;
    queue->restore();
    jumpArmed = 0;
    return false;
  } catch (const QorAdvModelEvaluator::Overflow&) {
    overflowSeen = 1;
    status = 6;
    queue->restore();
    jumpArmed = 0;
    return false;
  } catch (...) {
    queue->restore();
    jumpArmed = 0;
    throw;
  }
  status = 1;
  jumpArmed = 0;
  return true;
}
