// The solver object's kept solution: a copy of the integer domains and the
// objective taken at each solution, answering value queries afterwards.
#include "engine/api/qorsolver_kept.h"

#include <algorithm>
#include <limits>
#include <ostream>

#include "engine/api/qorsolver_internal.h"
#include "engine/core/base/exception.h"
#include "engine/core/engine/allocators.h"
#include "engine/core/instance/cpi.h"
#include "engine/core/service/service_engine.h"
#include "engine/core/util/printf.h"
#include "engine/model/errors/reporter.h"
#include "engine/model/model.h"
#include "engine/model/node.h"

namespace {

constexpr long kMaxDomainSize = 9007199254740991;

class NodeFormatter : public QacFormatter {
 public:
  explicit NodeFormatter(const QacLaObject* node) : _node(node) {}
  void write(std::ostream& os) const override { _node->write(os); }

 private:
  const QacLaObject* _node;
};

// A walk over kept values; `step` is +1 upwards, -1 downwards.
class KeptDomainIterator : public QacIntDomainIteratorI {
 public:
  KeptDomainIterator(QacAllocator* allocator, long min, long max, const long* values, long count, long from,
                     int step)
      : _allocator(allocator), _min(min), _max(max), _values(values), _count(count), _step(step) {
    if (values) {
      _index = step > 0 ? long(std::lower_bound(values, values + count, from) - values)
                        : long(std::upper_bound(values, values + count, from) - values) - 1;
    } else {
      _value = step > 0 ? std::max(from, min) : std::min(from, max);
    }
  }
  long getValue() const override { return _values ? _values[_index] : _value; }
  bool ok() const override {
    return _values ? (_index >= 0 && _index < _count) : (_value >= _min && _value <= _max);
  }
  void advance() override {
    if (_values)
      _index += _step;
    else
      _value += _step;
  }
  void ref() override { ++_refs; }
  void unref() override {
    if (--_refs == 0) QacDestroyIn(_allocator, this);
  }

 private:
  QacAllocator* _allocator;
  long _min, _max;
  const long* _values;
  long _count;
  int _step;
  long _index = 0;
  long _value = 0;
  long _refs = 0;
};

}  // namespace

void QorCPKeptSolution::clear() {
  // Capacities stay: an optimising search keeps one solution after another.
  for (Entry& e : _entries) e.kept = false;
  _values.clear();
  _objective.clear();
  _hasObjective = false;
  _kept = false;
}

void QorCPKeptSolution::record(const QacLaModel* model, const QacEngineState* state, QacAllocator* allocator) {
  clear();
  const std::vector<QacLaObject*>& nodes = model->getNodeTable();
  if (_entries.size() < nodes.size()) _entries.resize(nodes.size());
  if (model != _varsModel || nodes.size() != _varsTableSize) {
    _varIds.clear();
    for (const QacLaObject* node : nodes)
      if (node && node->getType() == QacLaType::IntVar && node->isPersistent()) _varIds.push_back(node->getId());
    _varsModel = model;
    _varsTableSize = nodes.size();
  }
  // By id: a node released since the list was made is no longer in its slot.
  for (long id : _varIds) {
    const QacLaObject* node = size_t(id) < nodes.size() ? nodes[size_t(id)] : nullptr;
    if (!node || node->getType() != QacLaType::IntVar || !state->contains(node)) continue;
    Entry& e = _entries[size_t(node->getId())];
    state->getIntVarBounds(node, e.min, e.max);
    e.count = -1;
    e.kept = true;
    if (e.min == e.max || state->getUnsaturatedDomainSize(node) == e.max - e.min + 1) continue;
    e.first = long(_values.size());
    QacIntDomainIterator it;
    it._setImpl(state->forwardDomainIterator(allocator, node, e.min));
    for (; it._ok(); it._advance()) _values.push_back(it._getValue());
    e.count = long(_values.size()) - e.first;
  }
  _hasObjective = state->hasObjective();
  _minimizing = state->isMinimizing();
  if (_hasObjective)
    for (long i = 0; i < state->getNumberOfCriteria(); ++i) _objective.push_back(state->getObjValue(i));
  _kept = true;
}

const QorCPKeptSolution::Entry& QorCPKeptSolution::entryOf(const QacLaObject* var) const {
  const long id = var ? var->getId() : -1;
  if (id < 0 || size_t(id) >= _entries.size() || !_entries[size_t(id)].kept)
    throw QacException(-1, "Engine object was not created.");
  return _entries[size_t(id)];
}

bool QorCPKeptSolution::contains(const QacLaObject* node) const {
  const long id = node ? node->getId() : -1;
  return id >= 0 && size_t(id) < _entries.size() && _entries[size_t(id)].kept;
}

bool QorCPKeptSolution::isAllFixed() const {
  for (const Entry& e : _entries)
    if (e.kept && e.min != e.max) return false;
  return true;
}

double QorCPKeptSolution::getObjValue(long index) const {
  if (!_hasObjective) throw QacLaErrorReporter::exceptionModelHasNoObjective();
  if (index < 0 || index >= long(_objective.size())) throw QacLaErrorReporter::exceptionObjectiveCriterionNotFixed(index);
  return _objective[size_t(index)];
}

void QorCPKeptSolution::getIntVarBounds(const QacLaObject* var, long& min, long& max) const {
  const Entry& e = entryOf(var);
  min = e.min;
  max = e.max;
}

long QorCPKeptSolution::getMin(const QacLaObject* var) const { return entryOf(var).min; }
long QorCPKeptSolution::getMax(const QacLaObject* var) const { return entryOf(var).max; }
bool QorCPKeptSolution::isFixed(const QacLaObject* var) const {
  const Entry& e = entryOf(var);
  return e.min == e.max;
}

long QorCPKeptSolution::getValue(const QacLaObject* var) const {
  const Entry& e = entryOf(var);
  if (e.min != e.max) throw QacLaErrorReporter::exceptionIntVarNotFixed(NodeFormatter(var));
  return e.min;
}

long QorCPKeptSolution::getUnsaturatedDomainSize(const QacLaObject* var) const {
  const Entry& e = entryOf(var);
  if (e.count >= 0) return e.count;
  // Computed in unsigned arithmetic: a full 64-bit range must not overflow.
  const unsigned long width = static_cast<unsigned long>(e.max) - static_cast<unsigned long>(e.min);
  return width >= static_cast<unsigned long>(std::numeric_limits<long>::max()) ? std::numeric_limits<long>::max()
                                                                                 : long(width) + 1;
}

long QorCPKeptSolution::getDomainSize(const QacLaObject* var) const {
  return std::min(getUnsaturatedDomainSize(var), kMaxDomainSize);
}

bool QorCPKeptSolution::isInDomain(const QacLaObject* var, long value) const {
  const Entry& e = entryOf(var);
  if (value < e.min || value > e.max) return false;
  if (e.count < 0) return true;
  return std::binary_search(valuesOf(e), valuesOf(e) + e.count, value);
}

QacIntDomainIteratorI* QorCPKeptSolution::forwardDomainIterator(QacAllocator* allocator, const QacLaObject* var,
                                                                long from) const {
  const Entry& e = entryOf(var);
  return QacNewIn<KeptDomainIterator>(allocator, allocator, e.min, e.max, e.count >= 0 ? valuesOf(e) : nullptr,
                                      e.count, from, 1);
}

QacIntDomainIteratorI* QorCPKeptSolution::backwardDomainIterator(QacAllocator* allocator, const QacLaObject* var,
                                                                 long from) const {
  const Entry& e = entryOf(var);
  return QacNewIn<KeptDomainIterator>(allocator, allocator, e.min, e.max, e.count >= 0 ? valuesOf(e) : nullptr,
                                      e.count, from, -1);
}

// ---------------------------------------------------------------------------
// The solver object's side

void QorCPI::triggerSolutionCallback() {
  // The engine stands on the solution now (its state mode says "in a
  // callback"); once the search ends it will have backtracked, so the values
  // are copied while they can be read.
  _keptSolution->record(_layerModel, static_cast<const QacEngineState*>(_serviceEngine), _persistentAllocator);
  sendBack(0);
}

void QorCPI::forgetKeptSolution() {
  if (_keptSolution) _keptSolution->clear();
}

const QacEngineState* QorCPI::getSolutionState() const {
  if (!_serviceEngine) return nullptr;
  if (const QacEngineState* state = _serviceEngine->getEngineState()) return state;
  return _keptSolution->isEmpty() ? nullptr : _keptSolution;
}

const QacEngineState* QacGetEngineStateSafely(const QorCPI* cp) {
  QacCPEngineI* engine = cp->getEngineInstance()->getCurrentEngine();
  const QacEngineState* state = engine->getEngineState();
  if (!state && engine == cp->getServiceEngine()) state = cp->getSolutionState();
  if (!state) throw QacLaErrorReporter::exceptionEngineInUndeterminedState();
  return state;
}
