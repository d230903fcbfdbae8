#include "language/instance/forall_count.h"

#include <unordered_map>
#include <unordered_set>

#include "modelling/constraints/forall.h"
#include "modelling/constraints/logical.h"
#include "modelling/env/env.h"
#include "modelling/env/ids.h"
#include "modelling/objects/model.h"

QorCountForAllIterationVisitor::QorCountForAllIterationVisitor(QorModelI* model) : _model(model) {
  if (!model) return;
  std::unordered_set<const QorForAllI*> known;
  auto take = [&](QorExtractableI* x) {
    if (auto* forall = dynamic_cast<QorForAllI*>(x)) {
      if (known.insert(forall).second) _foralls.push_back(forall);
    }
  };
  for (QorModelI::Iterator it(model); it.ok(); ++it) {
    QorExtractableI* x = *it;
    if (auto* block = dynamic_cast<QorAndI*>(x)) {
      for (QorExtractableList::Cell* cell = block->getList().getFirst(); cell; cell = cell->next) take(cell->elem);
    } else {
      take(x);
    }
  }
  if (_foralls.empty()) return;
  QorIdManager* ids = model->getEnv()->getIdManager();
  if (!ids) return;
  std::unordered_map<const QorForAllI*, long> counted;
  for (QorIdManager::Iterator it(ids); it.ok(); ++it) {
    auto* range = dynamic_cast<QorForAllRangeI*>(static_cast<QorExtractableI*>(*it));
    if (!range || !known.count(range->getForAll())) continue;
    QorForAllI* forall = range->getForAll();
    long position = range->getPosition();
    auto found = counted.find(forall);
    if (found == counted.end()) {
      counted.emplace(forall, (long)_counted.size());
      _counted.push_back(forall);
      _lastPositions.push_back(position);
    } else if (position > _lastPositions[found->second]) {
      _lastPositions[found->second] = position;
    }
  }
}

long QorCountForAllIterationVisitor::getCountedIndex(const QorForAllI* forall) const {
  for (size_t i = 0; i < _counted.size(); ++i)
    if (_counted[i] == forall) return (long)i;
  return -1;
}
